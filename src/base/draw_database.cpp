#include "base/draw_database.h"

#include <QDir>
#include <QStandardPaths>

#include "base/games.h"

namespace drawdb {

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

bool readDraw(Database& db, int gameIndex, int drawNumber, bool* found, std::vector<int>* numbers) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  QueryResult r;
  if (found) *found = false;
  if (numbers) numbers->clear();
  if (!db.query(QStringLiteral(" SELECT * from %1 WHERE %1.回数 =?").arg(t), {drawNumber}, &r))
    return false;
  if (r.atEnd()) return true;
  if (found) *found = true;
  if (numbers)
    for (size_t c = 1; c < r.rows[0].size(); ++c) numbers->push_back(r.rows[0][c].toInt());
  return true;
}

bool maxDrawNumber(Database& db, int gameIndex, int* result) {
  const QString t = QString::fromLatin1(gameByIndex(gameIndex).table);
  QueryResult r;
  if (!db.query(QStringLiteral("SELECT MAX(回数) FROM %1;").arg(t), &r)) return false;
  *result = r.rows.empty() ? 0 : r.rows[0][0].toInt();
  return true;
}

std::array<QString, 5> tableProblems(Database& db) {
  std::array<QString, 5> problems;
  for (int gi = 0; gi < 5; ++gi) {
    const GameInfo& g = gameByIndex(gi);
    const QString table = QString::fromLatin1(g.table);
    QueryResult r;
    if (!db.query(QStringLiteral("SELECT count(*) FROM pragma_table_info(?);"), {table}, &r) ||
        r.rows.empty()) {
      problems[size_t(gi)] =
          QStringLiteral("テーブル %1 を調べられません（%2）。").arg(table, db.lastError());
      continue;
    }
    const int cols = r.rows[0][0].toInt();
    if (cols == 0)
      problems[size_t(gi)] = QStringLiteral("テーブル %1 がありません。").arg(table);
    else if (cols != g.columnCount())
      problems[size_t(gi)] = QStringLiteral("テーブル %1 の列が %2 列あります（回数と番号の %3 列のはずです）。")
                                 .arg(table)
                                 .arg(cols)
                                 .arg(g.columnCount());
  }
  return problems;
}

QString createTableStatement(int gameIndex) {
  const GameInfo& g = gameByIndex(gameIndex);
  QStringList cols{QStringLiteral("回数 INTEGER PRIMARY KEY")};
  for (int k = 1; k <= g.ballCnt; ++k) cols << QStringLiteral("N%1 INTEGER NOT NULL").arg(k);
  for (int k = 1; k <= g.bonusCount; ++k) cols << QStringLiteral("B%1 INTEGER NOT NULL").arg(k);
  return QStringLiteral("CREATE TABLE %1 (%2);").arg(QString::fromLatin1(g.table), cols.join(QStringLiteral(", ")));
}

}  // namespace drawdb
