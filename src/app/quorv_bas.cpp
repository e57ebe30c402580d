#include "app/quorv_bas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

#include "base/profile.h"
#include "platform/controls.h"
#include "platform/printers.h"
#include "platform/windowservices.h"

qint16 BALL_CNT = 0;
Database DB_CONN;
std::array<QVariant, 43> KAKUTEI_NUM;
qint16 FROM_MAIN = FALSE_FLG;
std::array<qint16, 5> KOSIN_FLG{};

namespace {
QString g_settingsOverride;
}

QString settingsFilePath() {
  if (!g_settingsOverride.isEmpty()) return g_settingsOverride;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/_Lumarix.ini");
}

void setSettingsFilePath(const QString& path) { g_settingsOverride = path; }

QString Get_INI(const QString& section, const QString& key) {
  return profile::getString(settingsFilePath(), section, key);
}

int Put_INI(const QString& section, const QString& key, const QString& value) {
  return profile::writeString(settingsFilePath(), section, key, value) ? 1 : 0;
}

bool DB_OPEN(const QString& path) {
  DB_CONN.close();
  return DB_CONN.open(path);
}

void SEL_PRINTER(const QString& deviceName) {
  if (deviceName.isEmpty()) return;
  // The first printer of the system's list with exactly this name.
  for (const PrinterInfo& p : printers::list()) {
    if (p.deviceName == deviceName) {
      SET_DEFPRINTER(p.deviceName, p.driverName, p.port);
      return;
    }
  }
}

void SET_DEFPRINTER(const QString& deviceName, const QString&, const QString&) {
  // The user's default printer lives in CUPS; every program reads it afresh
  // when it prints, so there is no one to notify. Failures leave the old
  // default in place and are not reported.
  printers::setDefaultPrinter(deviceName);
}

void TOPMOST_ON(QWidget* window) {
  if (window) windowservices::keepOnTop(window, true);
}

void TOPMOST_OFF(QWidget* window) {
  if (window) windowservices::keepOnTop(window, false);
}

void keepOnTopAsChecked(QWidget* window, int checkValue) {
  if (checkValue == 1)
    TOPMOST_ON(window);
  else
    TOPMOST_OFF(window);
}

void SET_COMBO_ROWS(QComboBox* combo, int rows) {
  if (combo) windowservices::setComboRows(combo, rows);
}

void KEY_MOVE(int& keyCode, int shift) {
  if (shift != 0) return;
  if (keyCode == keys::Key::Return || keyCode == keys::Key::Down) {
    SEND_TAB(0);
    keyCode = 0;
  } else if (keyCode == keys::Key::Up) {
    SEND_TAB(1);
    keyCode = 0;
  }
}

void SEND_TAB(int backward) { windowservices::sendTab(backward == 1); }
