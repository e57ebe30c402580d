#pragma once

// Bringing the draws of the update server into the user's draw database
// without ever losing one: the downloaded file is only read, through a
// connection of its own that trusts and runs nothing in it, and its draws are
// checked; then, under the live database's write lock, a copy of the live
// database becomes "<database>.bak" and each game's rows are replaced by the
// file's rows, in one transaction of the program's own connection. The live
// file keeps its schema, journal mode, permissions and path.

#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <vector>

#include "base/database.h"

namespace drawupdate {

// The address of the complete draw database on the server named by the
// setting (scheme and host, for example "https://example.org"): the setting
// followed by "/loto/Tessaly.db". An invalid address comes back with the
// reason: none set, not http or https, no host.
QUrl downloadUrl(const QString& serverSetting, QString* error);

// What keeps the file at `path` from giving its draws: "" when it is an
// SQLite file (read through a connection that trusts and runs nothing in
// it and creates nothing beside it) that passes its own check, holds the
// five games' tables (found by name as SQLite finds them, whatever the
// letter case) with the game's columns (回数 first, then the numbers; the
// declared types do not matter, none computed) and nothing meant to run (no
// trigger, view or other table of its own; indexes and SQLite's own tables
// are passed over), and whose every value is a whole number: 回数 from 1 to
// 2,147,483,647 and each once, every row passing the check of a draw stored
// by hand, no game without draws. Otherwise a sentence for the user that
// names the game, the draw or the reason and never the file.
QString databaseProblem(const QString& path);

// The draw numbers of `stored` (per game, ascending) that `file` (the
// same) lacks, as a sentence naming the game and the first of them; ""
// when the file holds every one.
QString missingDraws(const std::array<std::vector<qint64>, 5>& stored,
                     const std::array<std::vector<qint64>, 5>& file);

// Fetches the download into `path` (a file the caller may create or
// replace); false with the reason for the user.
using Fetch = std::function<bool(const QString& path, QString* error)>;

struct Result {
  bool ok = false;           // the draws were taken
  QString error;             // for the user when !ok
  bool reconnected = false;  // `db` is open (it stays open throughout)
};

// The update on `db`, the connection to the draw database at `dbPath`:
// refuses a read-only database; fetches into a file in a folder of its own
// under the system's temporary folder (never beside the database) and
// checks it as databaseProblem() does; takes the write lock (BEGIN IMMEDIATE, waiting once
// for another program; a database still held is refused with nothing
// changed); refuses a file that lacks a stored draw; writes a copy of the
// live database to dbPath + ".bak.part"; replaces each game's rows; moves the
// copy over dbPath + ".bak" and commits. A refused or failed attempt leaves
// the database as it was and an earlier backup too (only when the commit
// itself fails, the backup is already the copy of the unchanged database);
// `db` stays open throughout.
Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch);

}  // namespace drawupdate
