#include "base/draw_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

#include "base/draw_database.h"
#include "base/draw_entry.h"
#include "base/games.h"

namespace drawupdate {
namespace {

QString gameName(const GameInfo& g) { return QString::fromLatin1(g.name); }
QString tableName(const GameInfo& g) { return QString::fromLatin1(g.table); }

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Moves `from` over `to` in one step (an existing file `to` is replaced).
bool moveOver(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(fsPath(from), fsPath(to), ec);
  return !ec;
}

// A value of the file as a whole number: an integer, or a real without a
// fraction (a column declared REAL keeps 5 as 5.0).
bool wholeValue(const QVariant& v, qint64* out) {
  if (v.typeId() == QMetaType::LongLong) {
    *out = v.toLongLong();
    return true;
  }
  if (v.typeId() == QMetaType::Double) {
    const double d = v.toDouble();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 9.0e15) {
      *out = qint64(d);
      return true;
    }
  }
  return false;
}

// The downloaded file, open through a connection of its own that only reads
// it and runs nothing in it.
class DownloadedFile {
 public:
  // "" when the file can be read as draw tables; otherwise why not.
  QString open(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return QStringLiteral("ファイルが空です。");
    if (!db_.open(path, Database::Mode::Untrusted)) {
      // The reason never names the file, which is no file of the user's.
      if ((db_.lastErrorCode() & 0xff) == SQLITE_NOTADB) return QStringLiteral("SQLite のデータベースではありません。");
      return QStringLiteral("ファイルを読めません（%1）。").arg(Database::reasonOf(db_.lastErrorCode()));
    }
    QueryResult r;
    if (!db_.query(QStringLiteral("PRAGMA quick_check;"), &r))
      return QStringLiteral("ファイルを調べられません（%1）。").arg(drawdb::readFailure(db_));
    if (r.rows.size() != 1 || r.rows[0].empty() || r.rows[0][0].toString() != QLatin1String("ok"))
      return QStringLiteral("ファイルが壊れています。");
    QString problem = schemaProblem();
    if (!problem.isEmpty()) return problem;
    QStringList problems;
    for (const QString& p : drawdb::tableProblems(db_))
      if (!p.isEmpty()) problems << p;
    return problems.join('\n');
  }

  // Reads every row of a game, checks it as a draw stored by hand would be
  // checked and hands its values (回数, then the numbers) to `take`, which
  // returns false to stop. "" when every row passed (or `take` stopped).
  QString eachRow(const GameInfo& g, const std::function<bool(const std::vector<qint64>&)>& take) {
    QString problem;
    qint64 rowNo = 0;
    std::vector<qint64> values;
    std::vector<int> earlier;
    // Only rows are read: the table was found to be a plain table without
    // computed columns, so reading it runs nothing of the file's.
    const bool read = db_.queryEach(
        QStringLiteral("SELECT * FROM main.%1;").arg(tableName(g)), {}, [&](const std::vector<QVariant>& row) {
          ++rowNo;
          problem = rowProblem(g, row, rowNo, &values, &earlier);
          return problem.isEmpty() && take(values);
        });
    if (!read) return QStringLiteral("テーブル %1 を読めません（%2）。").arg(tableName(g), drawdb::readFailure(db_));
    return problem;
  }

  // Checks every row of every game; `numbers` gets each game's draw
  // numbers, ascending.
  QString check(std::array<std::vector<qint64>, 5>* numbers) {
    for (const GameInfo& g : kGames) {
      std::vector<qint64>& n = (*numbers)[size_t(g.index)];
      n.clear();
      const QString problem = eachRow(g, [&](const std::vector<qint64>& row) {
        n.push_back(row[0]);
        return true;
      });
      if (!problem.isEmpty()) return problem;
      if (n.empty()) return QStringLiteral("%1の当選番号が1回分もありません。").arg(gameName(g));
      std::sort(n.begin(), n.end());
      const auto twice = std::adjacent_find(n.begin(), n.end());
      if (twice != n.end()) return QStringLiteral("%1の第%2回が二つ以上あります。").arg(gameName(g)).arg(*twice);
    }
    return {};
  }

 private:
  // What the schema holds besides the five tables, their indexes and
  // SQLite's own tables: a trigger, a view or another table is no part of a
  // draw database as the server publishes it.
  QString schemaProblem() {
    QueryResult r;
    if (!db_.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema;"), &r))
      return QStringLiteral("ファイルの中身を調べられません（%1）。").arg(drawdb::readFailure(db_));
    const auto ownTable = [](const QString& name) {
      for (const GameInfo& g : kGames)
        if (name.compare(tableName(g), Qt::CaseInsensitive) == 0) return true;
      return false;
    };
    for (const std::vector<QVariant>& row : r.rows) {
      const QString type = row[0].toString();
      const QString name = row[1].toString();
      const QString sql = row[3].toString().simplified();
      if (type == QLatin1String("index")) continue;
      if (type == QLatin1String("table") && name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
      if (type == QLatin1String("table") && ownTable(name) &&
          sql.startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
        continue;
      return QStringLiteral("ファイルに当選番号のテーブル以外のもの（%1 %2）があります。").arg(type, name);
    }
    return {};
  }

  static QString rowProblem(const GameInfo& g, const std::vector<QVariant>& row, qint64 rowNo,
                            std::vector<qint64>* values, std::vector<int>* earlier) {
    values->assign(row.size(), 0);
    earlier->clear();
    qint64 draw = 0;
    if (row.empty() || !wholeValue(row[0], &draw))
      return QStringLiteral("%1の%2行目の回数が整数ではありません。").arg(gameName(g)).arg(rowNo);
    if (draw < 1 || draw > drawentry::kMaxDrawNumber)
      return QStringLiteral("%1の回数 %2 は1から%3までの数ではありません。")
          .arg(gameName(g))
          .arg(draw)
          .arg(drawentry::kMaxDrawNumber);
    (*values)[0] = draw;
    for (size_t c = 1; c < row.size(); ++c) {
      const QString where =
          QStringLiteral("%1の第%2回の%3").arg(gameName(g)).arg(draw).arg(drawentry::boxName(10 * g.index + int(c)));
      qint64 v = 0;
      if (!wholeValue(row[c], &v)) return QStringLiteral("%1が整数ではありません。").arg(where);
      int same = -1;
      switch (drawentry::checkNumber(g.index, *earlier, v, &same)) {
        case drawentry::NumberCheck::OutOfRange:
          return QStringLiteral("%1（%2）が%3から%4までの数ではありません。").arg(where).arg(v).arg(g.minNumber).arg(g.maxNumber);
        case drawentry::NumberCheck::Repeated:
          return QStringLiteral("%1（%2）が%3と同じ数字です。")
              .arg(where)
              .arg(v)
              .arg(drawentry::boxName(10 * g.index + same + 1));
        case drawentry::NumberCheck::Fits:
          break;
      }
      earlier->push_back(int(v));
      (*values)[c] = v;
    }
    return {};
  }

  Database db_;
};

// A copy of the live database at `dbPath`, consistent because the caller
// holds its write lock, made through `part` and moved over `backup` by the
// caller. "" or why it could not be made.
QString copyDatabase(const QString& dbPath, const QString& part) {
  // A second connection reads while the caller's holds the write lock.
  Database source;
  if (!source.open(dbPath)) return source.lastError();
  sqlite3* dest = nullptr;
  const QByteArray name = QFile::encodeName(part);
  int rc = sqlite3_open_v2(name.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    // A new file of our own: no journal beside it.
    sqlite3_exec(dest, "PRAGMA journal_mode=OFF;", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source.handle(), "main");
    if (!b) {
      rc = sqlite3_extended_errcode(dest);
    } else {
      rc = sqlite3_backup_step(b, -1);
      const int done = sqlite3_backup_finish(b);
      rc = rc == SQLITE_DONE ? done : rc;
    }
  }
  sqlite3_close_v2(dest);
  return rc == SQLITE_OK ? QString() : Database::reasonOf(rc);
}

// Files an attempt may leave beside the database when it is killed: the
// backup's part file, and the download file and its companions of older
// versions. Removed under the write lock, when no other attempt can be at
// that step.
void removeLeftovers(const QString& dbPath) {
  for (const QString& suffix : {QStringLiteral(".bak.part"), QStringLiteral(".bak.part-journal"),
                                QStringLiteral(".download"), QStringLiteral(".download-journal"),
                                QStringLiteral(".download-wal"), QStringLiteral(".download-shm")})
    QFile::remove(dbPath + suffix);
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
  DownloadedFile file;
  QString problem = file.open(path);
  std::array<std::vector<qint64>, 5> numbers;
  if (problem.isEmpty()) problem = file.check(&numbers);
  return problem;
}

QString missingDraws(const std::array<std::vector<qint64>, 5>& stored, const std::array<std::vector<qint64>, 5>& file) {
  constexpr size_t kNamed = 5;
  for (const GameInfo& g : kGames) {
    const std::vector<qint64>& here = stored[size_t(g.index)];
    const std::vector<qint64>& there = file[size_t(g.index)];
    std::vector<qint64> missing;
    std::set_difference(here.begin(), here.end(), there.begin(), there.end(), std::back_inserter(missing));
    if (missing.empty()) continue;
    QStringList named;
    for (size_t i = 0; i < missing.size() && i < kNamed; ++i) named << QStringLiteral("第%1回").arg(missing[i]);
    QString list = named.join(QStringLiteral("、"));
    if (missing.size() > kNamed) list += QStringLiteral("など%1回分").arg(missing.size());
    return QStringLiteral("ダウンロードしたファイルには、今のデータベースにある%1の%2がありません。")
        .arg(gameName(g), list);
  }
  return {};
}

Result replaceDatabase(Database& db, const QString& dbPath, const Fetch& fetch) {
  Result r;
  const QString backup = dbPath + QStringLiteral(".bak");
  const QString part = dbPath + QStringLiteral(".bak.part");
  bool partMade = false;
  // Every failure ends here; the transaction, when one was begun, is rolled
  // back as it goes out of scope, so nothing was written.
  const auto refuse = [&](const QString& why) {
    if (partMade) QFile::remove(part);
    r.error = why;
    r.reconnected = db.isOpen() || db.open(dbPath);
    return r;
  };

  if (!QFileInfo(dbPath).isFile())
    return refuse(QStringLiteral("データベースのファイルが見つかりません（%1）。").arg(dbPath));
  if (!db.isOpen() && !db.open(dbPath))
    return refuse(QStringLiteral("当選番号データベースを開けないため、更新しませんでした。\n%1").arg(db.lastError()));
  // A file made read-only is kept as it is, as a store keeps it.
  if (!(QFileInfo(dbPath).permissions() & QFileDevice::WriteOwner) || sqlite3_db_readonly(db.handle(), "main") == 1)
    return refuse(QStringLiteral("データベース（%1）は読み取り専用のため、更新しませんでした。").arg(dbPath));

  // The download lives in a folder of its own, never beside the database,
  // and goes with that folder whatever happens.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/lumarix-update-XXXXXX"));
  if (!work.isValid()) return refuse(QStringLiteral("ダウンロードのための一時フォルダーを作れません。"));
  const QString fetched = work.filePath(QStringLiteral("Tessaly.db"));
  QString why;
  if (!fetch(fetched, &why)) return refuse(why);
  DownloadedFile file;
  std::array<std::vector<qint64>, 5> fileNumbers;
  QString problem = file.open(fetched);
  if (problem.isEmpty()) problem = file.check(&fileNumbers);
  if (!problem.isEmpty())
    return refuse(QStringLiteral("ダウンロードしたファイルは当選番号データベースとして使えません。\n") + problem);

  // From here on no other program writes: the draws stored now are the
  // draws the file must keep, and the copy below is of them.
  Transaction tx(db);
  if (!tx.begun()) {
    if (drawdb::isBusy(db))
      return refuse(QStringLiteral("データベース（%1）は他のプログラムが使用中のため、更新しませんでした。").arg(dbPath));
    return refuse(drawentry::writeFailure(db));
  }
  removeLeftovers(dbPath);
  std::array<std::vector<qint64>, 5> stored;
  for (const GameInfo& g : kGames)
    if (!drawdb::storedDrawNumbers(db, g.index, &stored[size_t(g.index)]))
      return refuse(QStringLiteral("今のデータベースの%1を読めないため、更新しませんでした（%2）。")
                        .arg(gameName(g), drawdb::readFailure(db)));
  problem = missingDraws(stored, fileNumbers);
  if (!problem.isEmpty()) return refuse(problem + QStringLiteral("\n登録済みの当選番号が失われるため、更新しませんでした。"));

  partMade = true;
  problem = copyDatabase(dbPath, part);
  if (!problem.isEmpty())
    return refuse(QStringLiteral("バックアップ（%1）を作れなかったため、更新を中止しました（%2）。").arg(backup, problem));

  for (const GameInfo& g : kGames) {
    const QString t = tableName(g);
    if (!db.exec(QStringLiteral("DELETE FROM %1;").arg(t))) return refuse(drawentry::writeFailure(db));
    QStringList marks;
    for (int c = 0; c < g.columnCount(); ++c) marks << QStringLiteral("?");
    Statement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(t, marks.join(',')));
    if (!insert.prepared()) return refuse(drawentry::writeFailure(db));
    bool written = true;
    problem = file.eachRow(g, [&](const std::vector<qint64>& row) { return written = insert.run(row); });
    if (!written)
      return refuse(QStringLiteral("%1の当選番号を書き込めなかったため、更新を中止しました。\n%2")
                        .arg(gameName(g), drawentry::writeFailure(db)));
    if (!problem.isEmpty())
      return refuse(QStringLiteral("ダウンロードしたファイルは当選番号データベースとして使えません。\n") + problem);
  }
  // Only now the earlier backup gives way, to the copy of the database as
  // it is before this commit.
  if (!moveOver(part, backup))
    return refuse(QStringLiteral("バックアップ（%1）を作れなかったため、更新を中止しました。").arg(backup));
  partMade = false;
  if (!tx.commit())
    return refuse(QStringLiteral("当選番号データベースに書き込めなかったため、更新を中止しました（%1）。").arg(tx.error()));
  r.ok = true;
  r.reconnected = true;
  return r;
}

}  // namespace drawupdate
