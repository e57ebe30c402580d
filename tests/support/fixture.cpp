#include "fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QDir>
#include <QFile>

#include "app/quorv_bas.h"
#include "app/windows.h"
#include "main_window/frm_main.h"
#include "testsupport.h"
#include "base/draw_list.h"
#include "base/markcard.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/xls_report.h"

namespace testsupport {
void resetProgramGlobals(const QString& settingsPath) {
  BALL_CNT = 0;
  KOSIN_FLG.fill(FALSE_FLG);
  DB_CONN.close();
  KAKUTEI_NUM.fill(QVariant());
  FROM_MAIN = FALSE_FLG;
  MsgBoxService::clearCalls();
  MsgBoxService::clearResponder();
  XlsReport::setPreviewHook(nullptr);
  for (Window w : {Window::Main, Window::Analysis, Window::Interval, Window::MarkCard, Window::Entry,
                   Window::History})
    windows::provide(w, nullptr);
  windows::provideIntervalGame(nullptr);
  markcard::seedPickGenerator(kPickSeed);
  setSystemDateForTesting(QDate());
  setSettingsFilePath(settingsPath);
}

frmMAIN* startMainOn(const QString& dbPath, const QMap<int, QList<QList<int>>>& draws, int game, const QDate& day) {
  QFile::remove(dbPath);
  if (!makeDrawDatabase(dbPath, draws)) return nullptr;
  if (day.isValid()) setSystemDateForTesting(day);
  frmMAIN* m = mainWindow();
  if (!m || !m->started()) return nullptr;
  m->Option1(game)->setValue(true);
  MsgBoxService::clearCalls();
  return m;
}
}  // namespace testsupport

QString testsupport::spriteCells(const Picture& p, bool withPlace) {
  QStringList out;
  if (p.isNull()) return QString();
  for (const PictureCopy& c : p.copies())
    out << (withPlace ? QStringLiteral("%1,%2@%3").arg(c.sx).arg(c.sy).arg(c.dx)
                      : QStringLiteral("%1,%2").arg(c.sx).arg(c.sy));
  return out.join(' ');
}

QString testsupport::expectedCells(const QList<SpriteCell>& cells, bool withPlace) {
  QStringList out;
  int dx = 0;
  for (const SpriteCell& c : cells) {
    out << (withPlace ? QStringLiteral("%1,%2@%3").arg(c.x).arg(c.y).arg(dx) : QStringLiteral("%1,%2").arg(c.x).arg(c.y));
    dx += c.w;
  }
  return out.join(' ');
}

bool testsupport::showActive(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

QString testsupport::useDataFolder(const QString& folder) {
  qputenv("APPDATA", folder.toUtf8());
  QDir().mkpath(folder + QStringLiteral("/Quorvane/Lumarix/data"));
  return folder + QStringLiteral("/Quorvane/Lumarix/data/Tessaly.db");
}

QString ProgramTest::scratchPath(const QString& name) const {
  return scratch_ ? scratch_->filePath(name) : QString();
}

void ProgramTest::init() {
  delete scratch_;
  scratch_ = new QTemporaryDir();
  testsupport::resetProgramGlobals(scratch_->filePath(QStringLiteral("_Lumarix.ini")));
  setUp();
}

void ProgramTest::cleanup() {
  tearDown();
  // Whatever the test left loaded goes, also a window that would refuse.
  for (Form* f : Forms::loaded()) f->unloadWithoutAsking();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete scratch_;
  scratch_ = nullptr;
}
