#pragma once

// The shared module: the globals that the windows set for one another and
// the small services every window uses (settings file, draw-database
// connection, default printer, keep-on-top, drop-down height, key moves).

#include <QString>
#include <QVariant>
#include <array>

#include "base/database.h"

class QWidget;
class QComboBox;

// Flags hold -1 for true and 0 for false.
constexpr qint16 TRUE_FLG = -1;
constexpr qint16 FALSE_FLG = 0;

// Current game by its count of numbers per draw: 7 LOTO7 .. 3 Numbers3.
extern qint16 BALL_CNT;
// The one connection to the draw database.
extern Database DB_CONN;
// Chosen numbers handed to the mark-card window: entries 0..41 a number (as
// text or integer) or 99 for none; entry 42 stays empty.
extern std::array<QVariant, 43> KAKUTEI_NUM;
// Set by the main window's mark-card and history buttons.
extern qint16 FROM_MAIN;
// Per game (game index 0..4): set means the main window re-reads the list.
extern std::array<qint16, 5> KOSIN_FLG;

// Settings file "_Lumarix.ini" in the program's own folder.
QString settingsFilePath();
// Points the settings file elsewhere (tests); an empty path restores the default.
void setSettingsFilePath(const QString& path);

// One key of the settings file; "" when the file, section or key is missing.
// A long value comes back cut to 254 bytes.
QString Get_INI(const QString& section, const QString& key);
// Writes one key; nonzero on success. Other keys and sections are kept.
int Put_INI(const QString& section, const QString& key, const QString& value);

// Opens DB_CONN on an existing draw database; false (and DB_CONN closed) when
// the file is missing or not a database. Never creates a file.
bool DB_OPEN(const QString& path);

// Makes the printer with this exact device name the user's default printer;
// a name that no printer has changes nothing.
void SEL_PRINTER(const QString& deviceName);
void SET_DEFPRINTER(const QString& deviceName, const QString& driverName, const QString& port);

void TOPMOST_ON(QWidget* window);
void TOPMOST_OFF(QWidget* window);
// What the keep-on-top box of a window does when clicked: TOPMOST_ON while
// it is checked (value 1), TOPMOST_OFF otherwise.
void keepOnTopAsChecked(QWidget* window, int checkValue);
void SET_COMBO_ROWS(QComboBox* combo, int rows);

// Enter and Down act as Tab, Up as Shift+Tab, only with no Shift, Ctrl or Alt
// held; the key itself is then swallowed (keyCode = 0).
void KEY_MOVE(int& keyCode, int shift);
// 1: Shift+Tab, anything else: Tab.
void SEND_TAB(int backward);
