#pragma once

// Replacing the whole draw database by a downloaded one without ever losing
// it: the previous file is copied to "<database>.bak" first, the download
// goes to a file of its own beside the database, and only a download that
// proves to be a sound draw database replaces the file, in one rename.

#include <QString>
#include <QUrl>
#include <functional>

#include "base/database.h"

namespace drawupdate {

// The address of the complete draw database on the server named by the
// setting (scheme and host, for example "https://example.org"): the setting
// followed by "/loto/Tessaly.db". An invalid address comes back with the
// reason: none set, not http or https, no host.
QUrl downloadUrl(const QString& serverSetting, QString* error);

// What keeps the file at `path` from being used as the draw database: ""
// when it is an SQLite file that passes its own integrity check and holds
// the five games' tables with their columns, every value a whole number, the
// draw numbers from 1 and every number within its game's range. Otherwise a
// sentence for the user.
QString databaseProblem(const QString& path);

// Fetches the download into `path` (a file the caller may create or
// replace); false with the reason for the user.
using Fetch = std::function<bool(const QString& path, QString* error)>;

struct Result {
  bool ok = false;           // the database was replaced and reopened
  QString error;             // for the user when !ok
  bool reconnected = false;  // `db` is open again (on the new or the old file)
};

// The update: closes `db`, copies `dbPath` to dbPath + ".bak" (replacing an
// earlier backup; nothing goes on when that fails), fetches into
// dbPath + ".download", checks the fetched file, moves it over `dbPath` and
// opens `db` on it. Any failure leaves (or puts back) the previous file at
// `dbPath`, throws the fetched file away and opens `db` on the previous file.
Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch);

}  // namespace drawupdate
