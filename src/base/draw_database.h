#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <vector>

#include "base/database.h"

// Where the program keeps its database files and what it sends to the draw
// database.
namespace drawdb {

// $APPDATA/Quorvane/Lumarix/data when APPDATA is set, else the user's data
// folder (…/Quorvane/Lumarix/data below it).
QString dataFolder();
QString drawDatabasePath();     // dataFolder() + "/Tessaly.db"
QString historyDatabasePath();  // dataFolder() + "/Tessaly_h.db"

// The whole table of a game, newest draw first, as GET_ALLDATA sends it.
QString allDrawsStatement(int gameIndex);
// The same read as the list loaders send it (MiniLOTO with two blanks after
// SELECT; the same rows).
QString listStatement(int gameIndex);

// Reads one draw by its number (bound as an integer). Returns false on a
// failing statement (error in db.lastError()); on success `found` tells
// whether the draw exists and `numbers` holds columns 1.. of the row, by place.
bool readDraw(Database& db, int gameIndex, int drawNumber, bool* found, std::vector<int>* numbers);

// Largest draw number of a game's table (0 for an empty table), as the
// mark-card window asks for it; false on error.
bool maxDrawNumber(Database& db, int gameIndex, int* result);

// Whether two names of tables or columns are the same name to SQLite: the
// same text but for the letter case of A to Z (no other letter folds: a
// long s is no s).
bool sameSqlName(QStringView a, QStringView b);

// The columns of a game's table as this program makes it: 回数, the main
// numbers N1.., the bonus numbers B1...
QStringList columnNames(int gameIndex);

// What keeps each game's table (game index order) from being read as that
// game's draws: "" when the table is there with the game's count of
// columns, the first named 回数, none computed and no second 回数 (the
// declared types do not matter); otherwise a sentence for the user that
// names the table and what is wrong with it (missing, too few or too many
// columns, 回数 missing, a computed column, unreadable). A column's name is
// shown as Database::shownName() shows it. `unread`, when given, gets per
// game the reason (as Database::lastError() words it) when the table could
// not be looked at (the file held by another program, damaged, ...) rather
// than was found wrong, and "" otherwise.
std::array<QString, 5> tableProblems(Database& db, std::array<QString, 5>* unread = nullptr);

// About the last failure on `db`: another program holds the file; the file
// was replaced (renamed over) since the connection opened it; the reason in
// a few Japanese words for the user (busy, damaged, read-only ...).
bool isBusy(const Database& db);
bool wasReplaced(const Database& db);
QString readFailure(const Database& db);

// The stored draw numbers of a game, ascending; false on error.
bool storedDrawNumbers(Database& db, int gameIndex, std::vector<qint64>* numbers);

// Every draw of a game's table in ascending draw order, as the interval
// window reads it: the draw number of each place in `drawNumbers`, columns
// 1.. of each row by place in `draws` (-1 for a value that is no number).
// False on a failing statement (error in db.lastError()), both lists then
// left as they were.
bool drawsInOrder(Database& db, int gameIndex, std::vector<qint64>* drawNumbers, std::vector<std::vector<int>>* draws);

// What the entry window lists of a game: the largest stored draw number
// (0 for an empty table) and, when that is too large to list every number
// below it, every stored draw number, newest first.
struct DrawNumbers {
  bool read = false;  // false: the read failed
  qint64 newest = 0;
  std::vector<qint64> stored;
};
// Reads the draw numbers of every game (game index order) for the entry
// window's lists. A game whose read fails is left unread, with the reason
// in `why`; once the file is found held by another program the games after
// it are not tried, so that the wait for it is waited once.
std::array<DrawNumbers, 5> readEntryDrawNumbers(Database& db, QString* why);

// CREATE TABLE statement of a game's table: 回数 as the integer key, then the
// main numbers, then the bonus numbers.
QString createTableStatement(int gameIndex);

}  // namespace drawdb
