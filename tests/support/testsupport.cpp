/*
 * Makes draw databases for tests and reads them back as text. Row maps, such as those from
 * oneDrawOfEachGame, go to makeDrawDatabase, which creates the empty tables before filling them;
 * drawsOf then turns the file into lines to compare. The functions share nothing but the file at
 * the path.
 */
#include "testsupport.h"

#include "base/database.h"
#include "base/games.h"
#include "base/sample_db.h"

namespace testsupport {
QString drawsDir() { return QStringLiteral(LUMARIX_DRAWS_DIR); }

bool buildSampleDatabase(const QString& path) {
  QString error;
  return createSampleDatabase(drawsDir(), path, &error);
}

bool makeDrawDatabase(const QString& path, const QMap<int, QList<QList<int>>>& rows) {
  if (!createEmptyDrawDatabase(path, nullptr)) return false;
  Database db;
  if (!db.open(path)) return false;
  // One transaction: the file is written once, not once a row.
  Transaction t(db);
  if (!t.begun()) return false;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    const GameInfo& g = gameByIndex(it.key());
    for (const QList<int>& row : it.value()) {
      // One placeholder per value, so the row's length must match the table's columns: {1, 1, 2,
      // 3} gives VALUES (?,?,?,?).
      QStringList marks;
      QVariantList values;
      for (int v : row) {
        marks << QStringLiteral("?");
        values << v;
      }
      if (!db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(g.table, marks.join(',')), values))
        return false;
    }
  }
  return t.commit();
}

QMap<int, QList<QList<int>>> oneDrawOfEachGame(const QMap<int, QList<QList<int>>>& own) {
  QMap<int, QList<QList<int>>> draws{{0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
                                     {1, {{1, 1, 2, 3, 4, 5, 6, 7}}},
                                     {2, {{1, 1, 2, 3, 4, 5, 6}}},
                                     {3, {{1, 1, 2, 3, 4}}},
                                     {4, {{1, 1, 2, 3}}}};
  // Replaces a game's whole list, not single draws: an empty list in `own` leaves that game
  // without rows.
  for (auto it = own.begin(); it != own.end(); ++it) draws[it.key()] = it.value();
  return draws;
}

QStringList drawsOf(const QString& path) {
  Database db;
  // A failure comes back as a single text in angle brackets, so it can't pass for an empty
  // database.
  if (!db.open(path)) return {QStringLiteral("<cannot open %1>").arg(path)};
  QStringList out;
  for (const GameInfo& g : kGames) {
    QueryResult r;
    // Sorted by draw number, so the order of insertion doesn't affect a comparison.
    if (!db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 回数;").arg(QString::fromLatin1(g.table)), &r))
      return {QStringLiteral("<cannot read %1>").arg(QString::fromLatin1(g.table))};
    for (const auto& row : r.rows) {
      QStringList values{QString::fromLatin1(g.table)};
      for (const QVariant& v : row) values << v.toString();
      out << values.join(',');
    }
  }
  return out;
}
}  // namespace testsupport
