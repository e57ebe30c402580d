#pragma once

// Replacing the whole draw database by a downloaded one without ever losing
// it: the download goes to a file of its own beside the database, and only
// a download that proves to be a sound draw database with every draw kept
// replaces the file, in one rename, after the previous file was copied to
// "<database>.bak".

#include <QString>
#include <QUrl>
#include <array>
#include <functional>

#include "base/database.h"

namespace drawupdate {

// The address of the complete draw database on the server named by the
// setting (scheme and host, for example "https://example.org"): the setting
// followed by "/loto/Tessaly.db". An invalid address comes back with the
// reason: none set, not http or https, no host.
QUrl downloadUrl(const QString& serverSetting, QString* error);

// What keeps the file at `path` from being used as the draw database: ""
// when it is an SQLite file (opened read-only, nothing in it trusted) that
// passes its own integrity check, holds nothing but the five games' tables
// (and their indexes: no trigger, view or other table), each with 回数 and
// the game's integer number columns, every value a whole number, the draw
// numbers from 1 and each once, every number within its game's range, and
// of each game at least one draw and at least `atLeast` of it. Otherwise a
// sentence for the user that never names the file.
QString databaseProblem(const QString& path, const std::array<qint64, 5>& atLeast = {});

// Fetches the download into `path` (a file the caller may create or
// replace); false with the reason for the user.
using Fetch = std::function<bool(const QString& path, QString* error)>;

struct Result {
  bool ok = false;           // the database was replaced and reopened
  QString error;             // for the user when !ok
  bool reconnected = false;  // `db` is open again (on the new or the old file)
};

// The update: refuses a read-only database and one that another program
// holds, counts the stored draws, closes `db`, fetches into
// dbPath + ".download" and checks the fetched file (it must hold at least as
// many draws of every game); only then copies `dbPath` to dbPath + ".bak"
// (through a file of its own, replacing an earlier backup; nothing goes on
// when that fails), moves the fetched file over `dbPath` and opens `db` on
// it. Any failure leaves (or puts back) the previous file at `dbPath` and
// the earlier backup as they were, throws the fetched file away and opens
// `db` on the previous file.
Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch);

}  // namespace drawupdate
