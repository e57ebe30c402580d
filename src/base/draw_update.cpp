#include "base/draw_update.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>
#include <filesystem>
#include <system_error>

#include "base/draw_database.h"
#include "base/games.h"

namespace drawupdate {
using drawdb::readFailure;
namespace {

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Moves `from` over `to` in one step (an existing `to` is replaced).
bool moveOver(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(fsPath(from), fsPath(to), ec);
  return !ec;
}

// Copies `from` to `to` through a file of its own beside `to`, so that `to`
// is either the old file or the whole copy.
bool copyOver(const QString& from, const QString& to) {
  const QString part = to + QStringLiteral(".part");
  QFile::remove(part);
  if (!QFile::copy(from, part)) return false;
  if (moveOver(part, to)) return true;
  QFile::remove(part);
  return false;
}

// What is wrong with the rows of one game's table; "" when nothing.
QString rowProblem(Database& db, const GameInfo& g) {
  const QString table = QString::fromLatin1(g.table);
  QueryResult r;
  if (!db.query(QStringLiteral("SELECT * FROM %1;").arg(table), &r))
    return QStringLiteral("テーブル %1 を読めません（%2）。").arg(table, drawdb::readFailure(db));
  for (const std::vector<QVariant>& row : r.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      const QVariant& v = row[c];
      if (v.typeId() != QMetaType::LongLong)
        return QStringLiteral("テーブル %1 に数字でない値があります。").arg(table);
      const qint64 n = v.toLongLong();
      if (c == 0 ? n < 1 : (n < g.minNumber || n > g.maxNumber))
        return QStringLiteral("テーブル %1 に範囲外の数字（%2）があります。").arg(table).arg(n);
    }
  }
  return {};
}

}  // namespace

QUrl downloadUrl(const QString& serverSetting, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return QUrl();
  };
  QString base = serverSetting.trimmed();
  if (base.isEmpty())
    return fail(QStringLiteral("データ更新のサーバーが設定されていません。設定ファイルの [UPDATE] の URL にサーバーのアドレス（http または https）を書いて下さい。"));
  while (base.endsWith('/')) base.chop(1);
  const QUrl url(base + QStringLiteral("/loto/Tessaly.db"), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return fail(QStringLiteral("データ更新のサーバーのアドレスは http または https で始めて下さい（%1）。").arg(base));
  if (!url.isValid() || url.host().isEmpty())
    return fail(QStringLiteral("データ更新のサーバーのアドレスが正しくありません（%1）。").arg(base));
  return url;
}

namespace {

// What the schema holds besides the five tables and their indexes: a
// trigger, a view or any other table would run or be read on a later write.
QString schemaProblem(Database& db) {
  QueryResult r;
  if (!db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master;"), &r))
    return QStringLiteral("ファイルの中身を調べられません（%1）。").arg(readFailure(db));
  QStringList tables;
  for (const GameInfo& g : kGames) tables << QString::fromLatin1(g.table);
  for (const std::vector<QVariant>& row : r.rows) {
    const QString type = row[0].toString();
    const QString name = row[1].toString();
    const bool ownTable = tables.contains(row[2].toString());
    if (type == QLatin1String("index") && ownTable) continue;
    if (type == QLatin1String("table") && ownTable && name == row[2].toString() &&
        row[3].toString().trimmed().startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
      continue;
    return QStringLiteral("ファイルに当選番号のテーブル以外のもの（%1 %2）があります。").arg(type, name);
  }
  return {};
}

// Draw numbers that occur twice in a game's table.
QString duplicateProblem(Database& db, const GameInfo& g) {
  const QString table = QString::fromLatin1(g.table);
  QueryResult r;
  if (!db.query(QStringLiteral("SELECT 回数 FROM %1 GROUP BY 回数 HAVING count(*) > 1 LIMIT 1;").arg(table), &r))
    return QStringLiteral("テーブル %1 を読めません（%2）。").arg(table, readFailure(db));
  if (r.rows.empty()) return {};
  return QStringLiteral("テーブル %1 に第%2回が二つ以上あります。").arg(table, r.rows[0][0].toString());
}

}  // namespace

QString databaseProblem(const QString& path, const std::array<qint64, 5>& atLeast) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() == 0) return QStringLiteral("ファイルが空です。");
  Database db;
  // Only read, and nothing in the file trusted; the reason never names the
  // file, which is no file of the user's.
  if (!db.open(path, Database::Mode::Untrusted))
    return db.lastError().replace(path, QStringLiteral("ダウンロードしたファイル"));
  QueryResult r;
  if (!db.query(QStringLiteral("PRAGMA integrity_check;"), &r))
    return QStringLiteral("ファイルを調べられません（%1）。").arg(readFailure(db));
  if (r.rows.size() != 1 || r.rows[0].empty() || r.rows[0][0].toString() != QLatin1String("ok"))
    return QStringLiteral("ファイルが壊れています。");
  const QString schema = schemaProblem(db);
  if (!schema.isEmpty()) return schema;
  QStringList problems;
  for (const QString& p : drawdb::tableProblems(db))
    if (!p.isEmpty()) problems << p;
  if (!problems.isEmpty()) return problems.join('\n');
  for (const GameInfo& g : kGames) {
    QString p = rowProblem(db, g);
    if (p.isEmpty()) p = duplicateProblem(db, g);
    if (!p.isEmpty()) return p;
  }
  std::array<qint64, 5> counts{};
  if (!drawdb::drawCounts(db, &counts))
    return QStringLiteral("ファイルを数えられません（%1）。").arg(readFailure(db));
  for (const GameInfo& g : kGames) {
    const qint64 have = counts[size_t(g.index)];
    const qint64 need = atLeast[size_t(g.index)];
    if (have == 0 && need == 0) return QStringLiteral("%1の当選番号が1回分もありません。").arg(QString::fromLatin1(g.name));
    if (have < need)
      return QStringLiteral("%1の当選番号が%2回分しかなく、今のデータベースの%3回分より少なくなります。")
          .arg(QString::fromLatin1(g.name))
          .arg(have)
          .arg(need);
  }
  return {};
}

Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch) {
  Result r;
  const QString backup = dbPath + QStringLiteral(".bak");
  const QString fetched = dbPath + QStringLiteral(".download");
  // Every failure ends here: the previous file and the previous backup stay
  // as they were and the connection is opened on the file again.
  const auto keepPrevious = [&](const QString& why) {
    QFile::remove(fetched);
    r.error = why;
    r.reconnected = db.isOpen() || db.open(dbPath);
    if (!r.reconnected) r.error += QStringLiteral("\n") + db.lastError();
    return r;
  };

  if (!QFileInfo(dbPath).isFile())
    return keepPrevious(QStringLiteral("データベースのファイルが見つかりません（%1）。").arg(dbPath));
  // A file made read-only is kept as it is, as a store keeps it.
  if (!(QFileInfo(dbPath).permissions() & QFileDevice::WriteOwner) ||
      (db.isOpen() && sqlite3_db_readonly(db.handle(), "main") == 1))
    return keepPrevious(QStringLiteral("データベース（%1）は読み取り専用のため、更新しませんでした。").arg(dbPath));
  // The download must keep every draw stored here.
  std::array<qint64, 5> local{};
  if (db.isOpen() && !drawdb::drawCounts(db, &local)) {
    if (drawdb::isBusy(db))
      return keepPrevious(
          QStringLiteral("データベース（%1）は他のプログラムが使用中のため、更新しませんでした。").arg(dbPath));
    local.fill(0);  // a damaged file: any sound download is better
  }
  db.close();

  QFile::remove(fetched);
  QString why;
  if (!fetch(fetched, &why)) return keepPrevious(why);
  const QString problem = databaseProblem(fetched, local);
  if (!problem.isEmpty())
    return keepPrevious(QStringLiteral("ダウンロードしたファイルは当選番号データベースとして使えません。\n") + problem);
  // Only now the earlier backup gives way: to the whole file from before.
  if (!copyOver(dbPath, backup))
    return keepPrevious(QStringLiteral("バックアップ（%1）を作れなかったため、更新を中止しました。").arg(backup));
  if (!moveOver(fetched, dbPath))
    return keepPrevious(QStringLiteral("データベースのファイルを置き換えられませんでした（%1）。").arg(dbPath));

  if (db.open(dbPath)) {
    r.ok = true;
    r.reconnected = true;
    return r;
  }
  why = db.lastError();
  if (!copyOver(backup, dbPath)) {
    r.error = QStringLiteral("新しいデータベースを開けず（%1）、元のファイルにも戻せませんでした。バックアップは %2 にあります。")
                  .arg(why, backup);
    r.reconnected = false;
    return r;
  }
  return keepPrevious(QStringLiteral("新しいデータベースを開けなかったため（%1）、元のデータベースに戻しました。").arg(why));
}

}  // namespace drawupdate
