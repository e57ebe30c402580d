#pragma once

// Bringing the draws of the update server into the user's draw database
// without ever losing one: the downloaded file is only read, through a
// connection of its own that trusts and runs nothing in it, and its draws are
// checked; then, under the live database's write lock, the file's draws
// are merged into each game's table, in one transaction of the program's
// own connection: the file's draws are added, a stored draw with the same
// number takes the file's numbers, and a stored draw that the file lacks
// stays; once that has committed, the copy of the database from before it
// becomes "<database>.bak". The live file keeps its schema, journal mode,
// permissions and path.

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

// The most stored draws of a game one update gives other numbers. A real
// correction changes a few; a file that would change more is no draw
// database to take.
constexpr qint64 kMaxChangedDraws = 100;

// What an update changed in the stored draws of one game.
struct GameChanges {
  qint64 added = 0;         // draws added
  qint64 changedCount = 0;  // stored draws that took other numbers
  // The first few of them (draw numbers, in the file's order).
  std::vector<qint64> changed;
};
// What an update changed, per game (game index order).
using Changes = std::array<GameChanges, 5>;
// How many of a game's changed draws GameChanges names.
constexpr size_t kNamedChanges = 5;
// What changed, for the user, in a few short lines of plain text: per game
// one line with the count of draws added and the count of stored draws that
// took other numbers, the first few of those named and the rest counted,
// each sentence ending in "。"
// ("LOTO6: 2回分を追加しました。登録済みの当選番号を7回分更新しました: 第2146回、… ほか2回分。");
// "新しい当選番号はありませんでした。" when nothing changed. (The message
// box keeps each draw's name and count whole on a line.)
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
  bool changed = false;      // draws were written: the stored draws are not those of before
};

// The update on `db`, the connection to the draw database at `dbPath`:
// refuses a read-only database; removes the folders that killed attempts
// left under the system's temporary folder; fetches into a file in a
// folder of its own there (never beside the database; a folder that cannot
// be made is named with the reason) and checks it as databaseProblem()
// does; takes the write lock (BEGIN IMMEDIATE; the transaction waits for
// another program once, Database::kBusyTimeoutMs in all, and a database
// still held is refused with nothing changed); finds what the file changes:
// the draws it adds and the stored draws it gives other numbers (a LOTO
// draw's main numbers and bonus numbers each compared as a set, a Numbers
// draw's digits in order), refusing a file that would add more than
// kMaxAddedDraws or change more than kMaxChangedDraws draws of a game.
// Under the lock it refuses a database made read-only meanwhile, and
// settles what stands at dbPath + ".bak.part": the copy of an attempt
// killed between its commit and its rename becomes the backup, proven by
// the mark that attempt wrote into the copy and whose complement it wrote
// into the database in its own transaction (SQLite's user_version); a
// folder stays; anything else goes, by its name only, and the backup
// stays. An update that changes nothing writes nothing, the backup
// neither. Otherwise a copy of the live database, read through a
// read-only connection, is written to dbPath + ".bak.part" with the
// database's owner, group and permissions (a group the user may not give
// is given nothing) and a new mark, and synced; the draws are merged (the
// live tables' columns taken by place) and the mark's complement written
// in the same transaction; once that has committed the copy moves over
// dbPath + ".bak".
// A refused or failed attempt leaves the database and an earlier backup as
// they were; a backup that cannot be written says why, and whatever stands
// in the way of the backup or its copy is named. `db` stays open
// throughout.
Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch);

}  // namespace drawupdate
