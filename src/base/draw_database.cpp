/*
 * Builds the SQL for the games' tables, runs it on the caller's Database and turns the rows into
 * plain numbers. A game index picks the table through gameByIndex(); its name is pasted into the
 * statement, while a draw number to look up is bound as a parameter. Rows are read by place, the
 * draw number in column 0 and the other numbers after it, and tableProblems() tells whether a
 * table has that shape. After a failure the reason stays on the connection, where isBusy(),
 * wasReplaced() and readFailure() look for it, so ask them before running another statement.
 */
#include "base/draw_database.h"

#include <QDir>
#include <QStandardPaths>
#include <sqlite3.h>

#include "base/draw_number_model.h"
#include "base/games.h"

namespace drawdb {

// An APPDATA that is set but empty counts as unset, or the path would start at the root.
// cleanPath() leaves forward slashes and no trailing one, which is why the two file paths add "/"
// themselves. The folder is not created here.
QString dataFolder() {
  const QByteArray appdata = qgetenv("APPDATA");
  QString base;
  if (!appdata.isEmpty())
    base = QString::fromLocal8Bit(appdata);
  else
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir::cleanPath(base + QStringLiteral("/Quorvane/Lumarix/data"));
}

QString drawDatabasePath() { return dataFolder() + QStringLiteral("/Tessaly.db"); }
QString historyDatabasePath() { return dataFolder() + QStringLiteral("/Tessaly_h.db"); }

QString allDrawsStatement(int gameIndex) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  return QStringLiteral(" SELECT * from %1 ORDER BY %1.回数 DESC;").arg(t);
}

QString listStatement(int gameIndex) {
  if (gameIndex == 2) return QStringLiteral(" SELECT  * from MiniLOTO ORDER BY MiniLOTO.回数 DESC;");
  return allDrawsStatement(gameIndex);
}

// Both outputs are reset before the query, so a failed read leaves `found` false and `numbers`
// empty instead of holding an earlier draw.
bool readDraw(Database& db, int gameIndex, int drawNumber, bool* found, std::vector<int>* numbers) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  QueryResult r;
  if (found) *found = false;
  if (numbers) numbers->clear();
  if (!db.query(QStringLiteral(" SELECT * from %1 WHERE %1.回数 =?").arg(t), {drawNumber}, &r))
    return false;
  // No row is a successful answer: the draw is not stored, and `found` stays false.
  if (r.atEnd()) return true;
  if (found) *found = true;
  // Starts at 1 to skip the draw number: a row 1200, 3, 7 gives {3, 7}. A value that is no number
  // becomes 0 here, where drawsInOrder() gives -1.
  if (numbers)
    for (size_t c = 1; c < r.rows[0].size(); ++c) numbers->push_back(r.rows[0][c].toInt());
  return true;
}

bool maxDrawNumber(Database& db, int gameIndex, int* result) {
  const GameInfo& g = gameByIndex(gameIndex);
  const QString t = QString::fromLatin1(g.table);
  // The mark-card window's statements, word for word (LOTO7 and LOTO6 without the closing semicolon).
  const QString sql = g.isNumbers || g.ballCnt == 5 ? QStringLiteral(" SELECT MAX(%1.回数) from %1;").arg(t)
                                                    : QStringLiteral(" SELECT MAX(%1.回数) from %1").arg(t);
  QueryResult r;
  // MAX over an empty table still returns one row, holding NULL, and toInt() makes that 0. On a
  // failure `*result` is left untouched.
  if (!db.query(sql, &r)) return false;
  *result = r.rows.empty() ? 0 : r.rows[0][0].toInt();
  return true;
}

bool sameSqlName(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (qsizetype i = 0; i < a.size(); ++i)
    if (lower(a[i].unicode()) != lower(b[i].unicode())) return false;
  return true;
}

// The order matters, since rows are read by place. With ballCnt 5 and bonusCount 1 the list is 回数,
// N1 to N5, B1.
QStringList columnNames(int gameIndex) {
  const GameInfo& g = gameByIndex(gameIndex);
  QStringList names{QStringLiteral("回数")};
  for (int k = 1; k <= g.ballCnt; ++k) names << QStringLiteral("N%1").arg(k);
  for (int k = 1; k <= g.bonusCount; ++k) names << QStringLiteral("B%1").arg(k);
  return names;
}

// The checks run from coarse to fine and the first one that fails gives a table its sentence. A
// problem with one table does not stop the look at the next.
std::array<QString, 5> tableProblems(Database& db, std::array<QString, 5>* unread) {
  std::array<QString, 5> problems;
  if (unread) unread->fill(QString());
  for (int gi = 0; gi < 5; ++gi) {
    const GameInfo& g = gameByIndex(gi);
    const QString table = QString::fromLatin1(g.table);
    QString& problem = problems[size_t(gi)];
    // Every column that "SELECT *" returns, generated ones included.
    // What a column holds is told by its values, not by its declared type
    // (no type, NUMERIC or LONG hold whole numbers as well as INTEGER).
    QueryResult r;
    if (!db.query(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?) ORDER BY cid;"), {table}, &r)) {
      problem = QStringLiteral("テーブル %1 を調べられません（%2）。").arg(table, db.lastError());
      if (unread) (*unread)[size_t(gi)] = readFailure(db);
      continue;
    }
    const int cols = int(r.rows.size());
    if (cols == 0) {
      problem = QStringLiteral("テーブル %1 がありません。").arg(table);
      continue;
    }
    if (cols != g.columnCount()) {
      problem = QStringLiteral("テーブル %1 の列が %2 列あります（回数と番号の %3 列のはずです）。")
                    .arg(table)
                    .arg(cols)
                    .arg(g.columnCount());
      continue;
    }
    // The draw number is read by its name, the numbers by their places.
    if (r.rows[0][0].toString() != QStringLiteral("回数")) {
      problem = QStringLiteral("テーブル %1 の最初の列が回数ではありません（%2）。")
                    .arg(table, Database::shownName(r.rows[0][0].toString()));
      continue;
    }
    // Stops at the first bad column, so a later one cannot overwrite its sentence. A nonzero
    // `hidden` marks a generated or hidden column; c > 0 keeps the key column from being counted
    // as its own double.
    for (int c = 0; c < cols && problem.isEmpty(); ++c) {
      const QString name = r.rows[size_t(c)][0].toString();
      if (r.rows[size_t(c)][1].toLongLong() != 0)
        problem = QStringLiteral("テーブル %1 の列 %2 は計算で作られる列です。").arg(table, Database::shownName(name));
      else if (c > 0 && sameSqlName(name, u"回数"))
        problem = QStringLiteral("テーブル %1 に回数の列が二つあります。").arg(table);
    }
  }
  return problems;
}

// The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY. Without the mask such variants would be missed.
bool isBusy(const Database& db) {
  const int code = db.lastErrorCode() & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Compares the whole extended code, unlike isBusy(): cut to its low byte it would be plain
// SQLITE_READONLY and could not be told from other read-only failures.
bool wasReplaced(const Database& db) { return db.lastErrorCode() == SQLITE_READONLY_DBMOVED; }

QString readFailure(const Database& db) {
  return db.lastError().isEmpty() ? Database::reasonOf(db.lastErrorCode()) : db.lastError();
}

// The list is emptied before the query, so after a failure it is empty, not unchanged as with
// drawsInOrder().
bool storedDrawNumbers(Database& db, int gameIndex, std::vector<qint64>* numbers) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  QueryResult r;
  numbers->clear();
  if (!db.query(QStringLiteral("SELECT %1.回数 FROM %1 ORDER BY %1.回数;").arg(t), &r)) return false;
  numbers->reserve(r.rows.size());
  for (const std::vector<QVariant>& row : r.rows) numbers->push_back(row[0].toLongLong());
  return true;
}

bool drawsInOrder(Database& db, int gameIndex, std::vector<qint64>* drawNumbers, std::vector<std::vector<int>>* draws) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  QueryResult r;
  // In draw order: place k is draw k whenever the table keeps its numbers
  // without gaps, and the order holds even when it does not.
  if (!db.query(QStringLiteral(" SELECT * from %1 ORDER BY %1.回数;").arg(t), &r)) return false;
  // The lists are touched only once the query has succeeded, which keeps the caller's old data
  // intact on a failure. Both get one entry per row, so the same index means the same draw in
  // each.
  drawNumbers->clear();
  drawNumbers->reserve(r.rows.size());
  draws->clear();
  draws->reserve(r.rows.size());
  for (const std::vector<QVariant>& row : r.rows) {
    drawNumbers->push_back(row.empty() ? 0 : row[0].toLongLong());
    std::vector<int> numbers;
    // A value that is no number still takes its place as -1, so those after it do not shift: 3,
    // "x", 9 becomes {3, -1, 9}.
    for (size_t f = 1; f < row.size(); ++f) {
      bool ok = false;
      const int v = row[f].toInt(&ok);
      numbers.push_back(ok ? v : -1);
    }
    draws->push_back(std::move(numbers));
  }
  return true;
}

std::array<DrawNumbers, 5> readEntryDrawNumbers(Database& db, QString* why) {
  // The entry window's statements for the largest stored draw number, word for word.
  static const char* const kNewest[5] = {
      " SELECT MAX(LOTO7.回数) from LOTO7",
      " SELECT MAX(LOTO6.回数) from LOTO6",
      " SELECT MiniLOTO.回数 from MiniLOTO ORDER BY MiniLOTO.回数 DESC;",
      " SELECT Numbers4.回数 from Numbers4 ORDER BY Numbers4.回数 DESC;",
      " SELECT Numbers3.回数 from Numbers3 ORDER BY Numbers3.回数 DESC;",
  };
  std::array<DrawNumbers, 5> out;
  for (int g = 0; g < 5; ++g) {
    const QString table = QString::fromLatin1(gameByIndex(g).table);
    DrawNumbers& d = out[size_t(g)];
    QueryResult r;
    bool ok = db.query(QString::fromUtf8(kNewest[g]), &r);
    if (ok) {
      // The first row holds the largest number with either kind of statement. An empty table gives
      // no row or a NULL, and both end as 0, as does a negative number.
      d.newest = r.rows.empty() || r.rows[0].empty() ? 0 : std::max<qint64>(r.rows[0][0].toLongLong(), 0);
      // Below this limit `stored` stays empty and `newest` alone describes the list.
      if (d.newest >= DrawNumberModel::kMaxRangeRows) {
        // Games 0 and 1 asked only for MAX, so their numbers need a second query. For the others
        // `r` already holds every draw number, newest first.
        if (g < 2) ok = db.query(QStringLiteral(" SELECT %1.回数 from %1 ORDER BY %1.回数 DESC;").arg(table), &r);
        if (ok)
          for (const std::vector<QVariant>& row : r.rows) d.stored.push_back(row[0].toLongLong());
      }
    }
    d.read = ok;
    if (ok) continue;
    // Drops what was gathered so that an unread game carries no list. `why` keeps the reason of
    // the last game that failed.
    d.stored.clear();
    if (why) *why = readFailure(db);
    if (isBusy(db)) break;  // the others would wait as long again
  }
  return out;
}

// INTEGER PRIMARY KEY makes 回数 the row id, so a table made this way holds each draw number once.
// There is no IF NOT EXISTS: the statement fails when the table is already there.
QString createTableStatement(int gameIndex) {
  QStringList cols = columnNames(gameIndex);
  cols[0] += QStringLiteral(" INTEGER PRIMARY KEY");
  for (qsizetype c = 1; c < cols.size(); ++c) cols[c] += QStringLiteral(" INTEGER NOT NULL");
  return QStringLiteral("CREATE TABLE %1 (%2);")
      .arg(QString::fromLatin1(gameByIndex(gameIndex).table), cols.join(QStringLiteral(", ")));
}

}  // namespace drawdb
