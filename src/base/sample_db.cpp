#include "base/sample_db.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sqlite3.h>

#include "base/database.h"
#include "base/draw_database.h"
#include "base/games.h"

namespace {
const char* const kCsvNames[5] = {"loto7.csv", "loto6.csv", "miniloto.csv", "numbers4.csv",
                                  "numbers3.csv"};

bool loadGame(Database& db, const QString& csvPath, int gameIndex, QString* error) {
  const GameInfo& g = gameByIndex(gameIndex);
  QFile f(csvPath);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = QStringLiteral("cannot read %1").arg(csvPath);
    return false;
  }
  QTextStream in(&f);
  in.readLine();  // header
  QStringList marks;
  for (int i = 0; i < g.columnCount(); ++i) marks << QStringLiteral("?");
  const QString insert =
      QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(QString::fromLatin1(g.table), marks.join(','));
  int lineNo = 1;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++lineNo;
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(',');
    // draw, date, then the numbers
    if (parts.size() != g.columnCount() + 1) {
      *error = QStringLiteral("%1 line %2: expected %3 fields").arg(csvPath).arg(lineNo).arg(g.columnCount() + 1);
      return false;
    }
    QVariantList values;
    for (int i = 0; i < parts.size(); ++i) {
      if (i == 1) continue;  // the date is not stored
      bool ok = false;
      const int v = parts[i].trimmed().toInt(&ok);
      const bool inRange = i == 0 ? v >= 1 : (v >= g.minNumber && v <= g.maxNumber);
      if (!ok || !inRange) {
        *error = QStringLiteral("%1 line %2: bad value \"%3\"").arg(csvPath).arg(lineNo).arg(parts[i]);
        return false;
      }
      values << v;
    }
    if (!db.exec(insert, values)) {
      *error = db.lastError();
      return false;
    }
  }
  return true;
}
}  // namespace

namespace {
// Creates the file (which must not exist yet) and runs `fill` on it inside
// one transaction; the file exists afterwards only when everything worked.
template <class Fill>
bool buildDatabase(const QString& dbPath, QString* error, Fill fill) {
  QString dummy;
  if (!error) error = &dummy;
  if (QFileInfo::exists(dbPath)) {
    *error = QStringLiteral("%1 already exists").arg(dbPath);
    return false;
  }
  const QString tmp = dbPath + QStringLiteral(".part");
  QFile::remove(tmp);
  {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(tmp.toUtf8().constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      *error = QStringLiteral("cannot create %1").arg(tmp);
      sqlite3_close(raw);
      return false;
    }
    sqlite3_close(raw);
  }
  bool ok = true;
  {
    Database db;
    ok = db.open(tmp) && db.execScript(QStringLiteral("BEGIN;"));
    for (int gi = 0; ok && gi < 5; ++gi) ok = db.execScript(drawdb::createTableStatement(gi));
    if (ok) ok = fill(db);
    if (ok) ok = db.execScript(QStringLiteral("COMMIT;"));
    if (!ok && error->isEmpty()) *error = db.lastError();
  }
  if (!ok || !QFile::rename(tmp, dbPath)) {
    if (ok) *error = QStringLiteral("cannot create %1").arg(dbPath);
    QFile::remove(tmp);
    return false;
  }
  return true;
}
}  // namespace

bool createSampleDatabase(const QString& csvDir, const QString& dbPath, QString* error) {
  QString loadError;
  const bool ok = buildDatabase(dbPath, error, [&](Database& db) {
    for (int gi = 0; gi < 5; ++gi)
      if (!loadGame(db, csvDir + '/' + QString::fromLatin1(kCsvNames[gi]), gi, &loadError)) return false;
    return true;
  });
  if (!ok && error && !loadError.isEmpty()) *error = loadError;
  return ok;
}

bool createEmptyDrawDatabase(const QString& dbPath, QString* error) {
  return buildDatabase(dbPath, error, [](Database&) { return true; });
}
