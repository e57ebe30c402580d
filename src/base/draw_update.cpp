#include "base/draw_update.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "base/draw_database.h"
#include "base/games.h"

namespace drawupdate {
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
    return QStringLiteral("テーブル %1 を読めません（%2）。").arg(table, db.lastError());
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

QString databaseProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() == 0) return QStringLiteral("ファイルが空です。");
  Database db;
  if (!db.open(path)) return db.lastError();
  QueryResult r;
  if (!db.query(QStringLiteral("PRAGMA integrity_check;"), &r))
    return QStringLiteral("ファイルを調べられません（%1）。").arg(db.lastError());
  if (r.rows.size() != 1 || r.rows[0].empty() || r.rows[0][0].toString() != QLatin1String("ok"))
    return QStringLiteral("ファイルが壊れています。");
  QStringList problems;
  for (const QString& p : drawdb::tableProblems(db))
    if (!p.isEmpty()) problems << p;
  if (!problems.isEmpty()) return problems.join('\n');
  for (const GameInfo& g : kGames) {
    const QString p = rowProblem(db, g);
    if (!p.isEmpty()) return p;
  }
  return {};
}

Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch) {
  Result r;
  const QString backup = dbPath + QStringLiteral(".bak");
  const QString fetched = dbPath + QStringLiteral(".download");
  // Every failure ends here: the previous file stays (or is back) and the
  // connection is opened on it again.
  const auto keepPrevious = [&](const QString& why) {
    QFile::remove(fetched);
    r.error = why;
    r.reconnected = db.isOpen() || db.open(dbPath);
    if (!r.reconnected) r.error += QStringLiteral("\n") + db.lastError();
    return r;
  };

  if (!QFileInfo(dbPath).isFile())
    return keepPrevious(QStringLiteral("データベースのファイルが見つかりません（%1）。").arg(dbPath));
  db.close();
  if (!copyOver(dbPath, backup))
    return keepPrevious(QStringLiteral("バックアップ（%1）を作れなかったため、更新を中止しました。").arg(backup));

  QFile::remove(fetched);
  QString why;
  if (!fetch(fetched, &why)) return keepPrevious(why);
  const QString problem = databaseProblem(fetched);
  if (!problem.isEmpty())
    return keepPrevious(QStringLiteral("ダウンロードしたファイルは当選番号データベースとして使えません。\n") + problem);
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
