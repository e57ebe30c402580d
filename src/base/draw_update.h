#pragma once

// Bringing the draws of the update server into the user's draw database
// without ever losing one: the downloaded file is only read, through a
// connection of its own that trusts and runs nothing in it, and its draws are
// checked; then, under the live database's write lock, a copy of the live
// database becomes "<database>.bak" and the file's draws are merged into
// each game's table, in one transaction of the program's own connection:
// the file's draws are added, a stored draw with the same number takes the
// file's numbers, and a stored draw that the file lacks stays. The live
// file keeps its schema, journal mode, permissions and path.

#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "base/database.h"

namespace drawupdate {

// The address of the complete draw database on the server named by the
// setting (scheme and host, for example "https://example.org"): the setting
// followed by "/loto/Tessaly.db". An invalid address comes back with the
// reason: none set, not http or https, no host.
QUrl downloadUrl(const QString& serverSetting, QString* error);

// The most draws one update adds to a game. A game gains a few hundred
// draws a year; a file that would add more is no draw database to take.
constexpr qint64 kMaxAddedDraws = 10000;

// What keeps the file at `path` from giving its draws: "" when it is an
// SQLite file (read through a connection that trusts and runs nothing in
// it and creates nothing beside it) that passes its own check (values of
// another type than their column's are left to the check of each value,
// which names their place), holds the five games' tables (found by name as
// SQLite finds them: the same name but for the letter case of A to Z) with
// the game's columns, and nothing meant to run (no trigger, view or other
// table of its own; indexes and SQLite's own tables are passed over), and
// whose every value is a whole number: 回数 from 1 to
// drawentry::kMaxDrawNumber and each once, every row passing the check of a
// draw stored by hand, no game without draws. A table whose columns are
// named exactly as the game's own (回数, N1.., B1.., in any order and any
// letter case) is read by those names; any other is read by place, 回数
// first. Otherwise a sentence for the user that names the game, the draw or
// the reason and never the file; a name from the file is shown as
// Database::shownName() shows it.
QString databaseProblem(const QString& path);

// What an update changed in the stored draws.
struct Changes {
  std::array<qint64, 5> added{};  // per game (game index order): draws added
  qint64 changedCount = 0;        // stored draws that took other numbers
  // The first few of them: game index and draw number, in game order and
  // then in the file's order.
  std::vector<std::pair<int, qint64>> changed;
};
// How many of the changed draws Changes names.
constexpr size_t kNamedChanges = 5;
// What changed, for the user, in a few short lines: per game the count of
// draws added ("LOTO6: 2回分を追加しました。"), then the stored draws that
// took other numbers, the first few named ("LOTO6 第2146回") and the rest
// counted; "新しい当選番号はありませんでした。" when nothing changed.
QString changesText(const Changes& changes);

// The result of fetching the download into a file.
struct Fetched {
  bool ok = false;
  bool cancelled = false;  // stopped by the user
  QString error;           // for the user when !ok
  bool noSpace = false;    // the file could not be written for want of space
};
// Fetches the download into `path` (a file the caller may create or
// replace).
using Fetch = std::function<Fetched(const QString& path)>;

struct Result {
  bool ok = false;           // the draws were taken
  bool cancelled = false;    // the fetch was stopped by the user; nothing changed, nothing left behind
  QString error;             // for the user when !ok && !cancelled
  QString changes;           // when ok: changesText() of what was taken
  bool reconnected = false;  // `db` is open (it stays open throughout)
};

// The update on `db`, the connection to the draw database at `dbPath`:
// refuses a read-only database; removes the folders that killed attempts
// left under the system's temporary folder; fetches into a file in a
// folder of its own there (never beside the database; a folder that cannot
// be made is named with the reason) and checks it as databaseProblem()
// does; takes the write lock (BEGIN IMMEDIATE, waiting once for another
// program; a database still held is refused with nothing changed); refuses
// a file that would add more than kMaxAddedDraws draws to a game; writes a
// copy of the live database to dbPath + ".bak.part"; merges each game's
// draws (the live tables' columns taken by place); moves the copy over
// dbPath + ".bak" and commits. A refused or failed attempt leaves the
// database as it was and an earlier backup too (only when the commit itself
// fails, the backup is already the copy of the unchanged database); a
// backup that cannot be written says why. `db` stays open throughout.
Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch);

}  // namespace drawupdate
