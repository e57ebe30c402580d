#include "base/draw_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "base/draw_database.h"
#include "base/draw_entry.h"
#include "base/games.h"
#include "base/numbers.h"
#include "base/update_folder.h"

namespace drawupdate {
namespace {

QString gameName(const GameInfo& g) { return QString::fromLatin1(g.name); }
QString tableName(const GameInfo& g) { return QString::fromLatin1(g.table); }

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Moves `from` over `to` in one step (an existing file `to` is replaced):
// 0 or the system's error number.
int moveOver(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(fsPath(from), fsPath(to), ec);
  return ec ? ec.value() : 0;
}

// A stored value that is no whole number: unlike every value of a file.
constexpr qint64 kNotWhole = LLONG_MIN;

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

// Whether a line of SQLite's own check only says that a value is not of
// its column's type ("NULL value in T.C", "non-INTEGER value in T.C",
// "TEXT value in T.C"), which says nothing of the file's soundness.
bool typeComplaint(const QString& line) {
  static const QRegularExpression kType(QStringLiteral("\\A(?:NULL|(?:non-)?[A-Z]+) value in [^\\r\\n]+\\z"));
  return kType.match(line).hasMatch();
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
      return QStringLiteral("ファイルを読めません%1。")
          .arg(Database::inParentheses(Database::reasonOf(db_.lastErrorCode())));
    }
    QueryResult r;
    if (!db_.query(QStringLiteral("PRAGMA quick_check;"), &r))
      return QStringLiteral("ファイルを調べられません%1。").arg(Database::inParentheses(drawdb::readFailure(db_)));
    for (const std::vector<QVariant>& row : r.rows) {
      const QString line = row.empty() ? QString() : row[0].toString();
      // A value of another type than its column's is found by the check of
      // each value, which names its place in the program's words.
      if (line != QLatin1String("ok") && !typeComplaint(line)) return QStringLiteral("ファイルが壊れています。");
    }
    QString problem = schemaProblem();
    if (!problem.isEmpty()) return problem;
    QStringList problems;
    const std::array<QString, 5> tables = drawdb::tableProblems(db_);
    for (const GameInfo& g : kGames) {
      byName_[size_t(g.index)] = namesGameColumns(g);
      if (!byName_[size_t(g.index)] && !tables[size_t(g.index)].isEmpty()) problems << tables[size_t(g.index)];
    }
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
    QString columns = QStringLiteral("*");
    if (byName_[size_t(g.index)]) {
      QStringList quoted;
      for (const QString& c : drawdb::columnNames(g.index)) quoted << QLatin1Char('"') + c + QLatin1Char('"');
      columns = quoted.join(QStringLiteral(", "));
    }
    const bool read = db_.queryEach(QStringLiteral("SELECT %1 FROM main.%2;").arg(columns, tableName(g)), {},
                                    [&](const std::vector<QVariant>& row) {
                                      ++rowNo;
                                      problem = rowProblem(g, row, rowNo, &values, &earlier);
                                      return problem.isEmpty() && take(values);
                                    });
    if (!read)
      return QStringLiteral("テーブル %1 を読めません%2。")
          .arg(tableName(g), Database::inParentheses(drawdb::readFailure(db_)));
    return problem;
  }

  // The draw numbers of a game's table, ascending, each once, read alone
  // (values that are no whole numbers are passed over: check() names them).
  bool drawNumbers(const GameInfo& g, std::vector<qint64>* out) {
    out->clear();
    const bool read = db_.queryEach(QStringLiteral("SELECT \"回数\" FROM main.%1;").arg(tableName(g)), {},
                                    [out](const std::vector<QVariant>& row) {
                                      qint64 draw = 0;
                                      if (wholeValue(row[0], &draw)) out->push_back(draw);
                                      return true;
                                    });
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    return read;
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
  // draw database as the server publishes it. Names are compared as SQLite
  // compares them.
  QString schemaProblem() {
    QueryResult r;
    if (!db_.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema;"), &r))
      return QStringLiteral("ファイルの中身を調べられません%1。")
          .arg(Database::inParentheses(drawdb::readFailure(db_)));
    const auto ownTable = [](const QString& name) {
      for (const GameInfo& g : kGames)
        if (drawdb::sameSqlName(name, tableName(g))) return true;
      return false;
    };
    for (const std::vector<QVariant>& row : r.rows) {
      const QString type = row[0].toString();
      const QString name = row[1].toString();
      const QString sql = row[3].toString().simplified();
      if (type == QLatin1String("index")) continue;
      if (type == QLatin1String("table") && drawdb::sameSqlName(name.left(7), u"sqlite_")) continue;
      if (type == QLatin1String("table") && ownTable(name) &&
          sql.startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
        continue;
      return QStringLiteral("ファイルに当選番号のテーブル以外の%1「%2」があります。")
          .arg(kindOf(type), Database::shownName(name));
    }
    return {};
  }

  // What an entry of the schema is, in the program's words.
  static QString kindOf(const QString& type) {
    if (type == QLatin1String("table")) return QStringLiteral("テーブル");
    if (type == QLatin1String("view")) return QStringLiteral("ビュー");
    if (type == QLatin1String("trigger")) return QStringLiteral("トリガー");
    return QStringLiteral("もの");
  }

  // Whether the game's table names exactly the game's columns, in any
  // order (and no column is computed): then it is read by those names.
  bool namesGameColumns(const GameInfo& g) {
    QueryResult r;
    if (!db_.query(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?);"), {tableName(g)}, &r)) return false;
    QStringList wanted = drawdb::columnNames(g.index);
    if (r.rows.size() != size_t(wanted.size())) return false;
    for (const std::vector<QVariant>& row : r.rows) {
      if (row[1].toLongLong() != 0) return false;
      const QString name = row[0].toString();
      const auto found = std::find_if(wanted.begin(), wanted.end(),
                                      [&name](const QString& w) { return drawdb::sameSqlName(name, w); });
      if (found == wanted.end()) return false;
      wanted.erase(found);
    }
    return true;
  }

  // The values of a row (回数, then the numbers) checked as a draw stored by
  // hand is checked; the message is made only for a row that fails.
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
      const auto where = [&] {
        return QStringLiteral("%1の第%2回の%3")
            .arg(gameName(g))
            .arg(draw)
            .arg(drawentry::boxName(10 * g.index + int(c)));
      };
      qint64 v = 0;
      if (!wholeValue(row[c], &v)) return QStringLiteral("%1が整数ではありません。").arg(where());
      int same = -1;
      switch (drawentry::checkNumber(g.index, *earlier, v, &same)) {
        case drawentry::NumberCheck::OutOfRange:
          return QStringLiteral("%1（%2）が%3から%4までの数ではありません。")
              .arg(where())
              .arg(v)
              .arg(g.minNumber)
              .arg(g.maxNumber);
        case drawentry::NumberCheck::Repeated:
          return QStringLiteral("%1（%2）が%3と同じ数字です。")
              .arg(where())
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
  std::array<bool, 5> byName_{};  // per game: read by the game's column names
};

// Gives the new file open as `fd` the owner, group and permissions of the
// database `of`. A user may give a file only to themselves, and only to a
// group they belong to: where the owner cannot be given, the copy stays
// the user's, who reads the database anyway; where the group cannot, the
// copy stays in the user's own group, and what the database grants its
// group is granted to no group. Either way no one reads the copy whom the
// database keeps out, and the backup is made. 0, or the error number when
// the permissions could not be set.
int giveAccessOf(int fd, const struct stat& of) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  mode_t mode = of.st_mode & 0777;
  if (made.st_uid != of.st_uid && ::fchown(fd, of.st_uid, gid_t(-1)) != 0) {
    // stays the user's
  }
  if (made.st_gid != of.st_gid && ::fchown(fd, uid_t(-1), of.st_gid) != 0) mode &= ~mode_t(S_IRWXG);
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// The mark that tells the copy of one update from anything else named as
// it: a number (SQLite's user_version, kept in the file's header) that the
// update writes into its copy before it commits, and whose complement it
// writes into the database in the very transaction of its merge. The
// database holds the complement of a copy's mark only when the commit of
// the update that made that copy took effect; comparing draws proves
// nothing, since draws stored by hand change them either way. A copy of
// the database itself carries the database's own mark, never its
// complement, so it is never taken for such a copy. Nothing else in the
// program reads or writes user_version; a database that was never updated
// holds 0, which no copy's mark matches.
bool readMark(Database& db, qint32* mark) {
  QueryResult r;
  if (!db.query(QStringLiteral("PRAGMA main.user_version;"), &r) || r.rows.empty() || r.rows[0].empty()) return false;
  *mark = qint32(r.rows[0][0].toLongLong());
  return true;
}
qint32 databaseMarkOf(qint32 copyMark) { return ~copyMark; }

// A mark for a new copy: random, neither 0 nor one whose complement is 0,
// and one the database's current mark does not answer, so that only this
// update's commit makes the database answer it.
qint32 newCopyMark(qint32 databaseMark) {
  for (;;) {
    const qint32 mark = qint32(QRandomGenerator::system()->generate());
    if (mark != 0 && databaseMarkOf(mark) != 0 && databaseMarkOf(mark) != databaseMark) return mark;
  }
}

// A copy of the live database at `dbPath` written to `part`, a file made
// anew (never one that was there), read through a connection of its own
// that only reads; consistent because the caller holds the write lock and
// has written nothing yet. The copy takes the database's owner, group and
// permissions as giveAccessOf() gives them, before anything is written
// into it, and carries `mark`; it is on the disk when this returns, so
// that the database never answers a mark whose copy could still be lost.
// "" or why it could not be made, in the program's words; `made` tells
// whether the file was made (and is to go again on failure).
QString copyDatabase(const QString& dbPath, const QString& part, qint32 mark, bool* made) {
  Database source;
  if (!source.open(dbPath, Database::Mode::ReadOnly)) return source.lastError();
  struct stat live {};
  if (::stat(QFile::encodeName(dbPath).constData(), &live) != 0) return reasonOfSystemError(errno);
  const QByteArray name = QFile::encodeName(part);
  // The file is made here first, so that a refusal tells the system's
  // reason (SQLite would try again read-only and report that attempt's).
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return reasonOfSystemError(errno);
  *made = true;
  const auto closeCopy = qScopeGuard([fd] { ::close(fd); });
  const int accessError = giveAccessOf(fd, live);
  if (accessError != 0) return reasonOfSystemError(accessError);
  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(name.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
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
  const int system = dest ? sqlite3_system_errno(dest) : 0;
  sqlite3_close_v2(dest);
  if (rc != SQLITE_OK) return system != 0 ? reasonOfSystemError(system) : Database::reasonOf(rc);
  // The mark goes into the header where SQLite keeps user_version (4 bytes
  // at 60, most significant first), written here rather than by a
  // statement: any statement run on the copy of a database in WAL mode
  // would turn the copy to WAL, with files of its own beside it.
  const quint32 bits = quint32(mark);
  const unsigned char header[4] = {uchar(bits >> 24), uchar(bits >> 16), uchar(bits >> 8), uchar(bits)};
  const ssize_t written = ::pwrite(fd, header, sizeof header, 60);
  if (written != ssize_t(sizeof header)) return reasonOfSystemError(written < 0 ? errno : EIO);
  // Written without a journal, so SQLite never synced it: the copy and its
  // mark reach the disk here, before the database's commit.
  if (::fsync(fd) != 0) return reasonOfSystemError(errno);
  return {};
}

// Why the update refuses a database that another program still holds.
QString heldByAnother(const QString& dbPath) {
  return QStringLiteral("データベース（%1）は他のプログラムが使用中のため、更新しませんでした。").arg(dbPath);
}

// What stands at `path`, in the program's words, where the update is to
// make a file: "" when nothing does, or (`fileWillDo`) a file or link that
// a rename replaces.
QString standingAt(const QString& path, bool fileWillDo) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return QStringLiteral("フォルダー");
  if (fileWillDo && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return {};
  if (S_ISREG(st.st_mode)) return QStringLiteral("ファイル");
  if (S_ISLNK(st.st_mode)) return QStringLiteral("リンク");
  return QStringLiteral("特殊なファイル");
}

// Why the update stops when something is in the backup's place.
QString backupInTheWay(const QString& backup, const QString& thing) {
  return QStringLiteral(
             "バックアップと同じ名前の%1（%2）があるため、更新を中止しました。"
             "別の場所に移すか、名前を変えて下さい。")
      .arg(thing, backup);
}

// Writes to `part` the copy of the database at `dbPath` that becomes
// `backup` once the merge has committed, carrying `mark`: "" or why the
// update stops (`made` tells whether `part` was made). Whatever stands in
// the way (a folder in the backup's place, anything in the part's) is
// found and named now, before anything is written.
QString backupProblem(const QString& dbPath, const QString& part, const QString& backup, qint32 mark, bool* made) {
  QString thing = standingAt(backup, true);
  if (!thing.isEmpty()) return backupInTheWay(backup, thing);
  thing = standingAt(part, false);
  if (!thing.isEmpty())
    return QStringLiteral(
               "バックアップを作るときに使う名前の%1（%2）があるため、更新を中止しました。"
               "別の場所に移すか、名前を変えて下さい。")
        .arg(thing, part);
  const QString problem = copyDatabase(dbPath, part, mark, made);
  if (problem.isEmpty()) return {};
  return QStringLiteral("バックアップ（%1）を作れなかったため、更新を中止しました%2。")
      .arg(backup, Database::inParentheses(problem));
}

// Whether the file at `part`, opened into `copy`, is a whole copy of a
// draw database: no journal left beside it in the middle of its writing;
// it opens as an SQLite file (read as a file that nothing changes, with
// nothing in it run), passes its own check, is as long as its pages say,
// and holds the five games' tables as the database keeps them. A copy cut
// short by a kill fails one of these.
bool wholeCopy(const QString& part, Database* copy) {
  const QFileInfo journal(part + QStringLiteral("-journal"));
  if (journal.exists() && journal.size() > 0) return false;
  if (!copy->open(part, Database::Mode::Untrusted)) return false;
  QueryResult check, pages, pageSize;
  if (!copy->query(QStringLiteral("PRAGMA quick_check;"), &check) ||
      !copy->query(QStringLiteral("PRAGMA page_count;"), &pages) ||
      !copy->query(QStringLiteral("PRAGMA page_size;"), &pageSize) || pages.rows.empty() || pageSize.rows.empty())
    return false;
  for (const std::vector<QVariant>& row : check.rows) {
    const QString line = row.empty() ? QString() : row[0].toString();
    if (line != QLatin1String("ok") && !typeComplaint(line)) return false;
  }
  if (QFileInfo(part).size() < pages.rows[0][0].toLongLong() * pageSize.rows[0][0].toLongLong()) return false;
  const std::array<QString, 5> tables = drawdb::tableProblems(*copy);
  return std::all_of(tables.begin(), tables.end(), [](const QString& p) { return p.isEmpty(); });
}

// Why the update stops when the database's own mark cannot be read.
QString unreadableMark(Database& db) {
  return QStringLiteral("今のデータベースを読めないため、更新しませんでした%1。")
      .arg(Database::inParentheses(drawdb::readFailure(db)));
}

// A copy of the database that an attempt left beside it when it was
// killed, settled under the write lock (no other attempt makes one then).
// It takes the backup's place only where it proves that the commit of the
// attempt that made it took effect: a whole copy (wholeCopy) whose mark
// the database answers, a file under that one name alone, of the user or
// of the database's owner (the owners a copy is given), granting no one
// more than the database does. It is then the copy from just before that
// commit, the newest backup. Anything else under that name goes, its name
// only (nothing is written through it) while the backup stays: a copy of
// an attempt killed before its commit or while it copied, a link, a
// second name of another file (the backup's among them), a file of
// another user, any other draw database. A folder stays, named by
// backupProblem() when the update is to write: the user's folder is not
// the update's to remove. "" or why the update stops, the copy left where
// it is.
QString settleLeftoverCopy(Database& db, const QString& dbPath, const QString& part, const QString& backup) {
  const QByteArray name = QFile::encodeName(part);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
  qint32 databaseMark = 0;
  if (!readMark(db, &databaseMark)) return unreadableMark(db);
  struct stat live {};
  bool proven = S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                ::stat(QFile::encodeName(dbPath).constData(), &live) == 0 &&
                (st.st_uid == ::geteuid() || st.st_uid == live.st_uid) &&
                (st.st_mode & 07777 & ~(live.st_mode & 0777)) == 0 && databaseMark != 0;
  if (proven) {
    Database copy;
    qint32 copyMark = 0;
    proven = wholeCopy(part, &copy) && readMark(copy, &copyMark) && copyMark != 0 &&
             databaseMarkOf(copyMark) == databaseMark;
  }
  if (!proven) {
    ::unlink(name.constData());
    return {};
  }
  if (const QString thing = standingAt(backup, true); !thing.isEmpty()) return backupInTheWay(backup, thing);
  const int error = moveOver(part, backup);
  // Gone meanwhile: the attempt that made it, between its commit and this
  // lock, moved it into the backup's place itself.
  if (error == 0 || error == ENOENT) return {};
  return QStringLiteral("前の更新で作ったバックアップ（%1）を %2 にできないため、更新を中止しました%3。")
      .arg(part, backup, Database::inParentheses(reasonOfSystemError(error)));
}

// Commits `tx`: "" or why the update stops (rolled back).
QString commitProblem(Transaction& tx, const QString& dbPath) {
  if (tx.commit()) return {};
  if ((tx.errorCode() & 0xff) == SQLITE_BUSY) return heldByAnother(dbPath);
  return QStringLiteral("当選番号データベースに書き込めなかったため、更新を中止しました%1。")
      .arg(Database::inParentheses(tx.error()));
}

// Whether `a` and `b` hold the same `n` values in any order.
bool sameSet(std::vector<qint64>::const_iterator a, std::vector<qint64>::const_iterator b, size_t n) {
  std::vector<qint64> x(a, a + std::ptrdiff_t(n)), y(b, b + std::ptrdiff_t(n));
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

// A game's stored draws as the live table holds them, in draw order: the
// draw numbers and, by place, the values after 回数 of each (kNotWhole for
// one that is no whole number). A row whose 回数 is no whole number is
// passed over: no draw of a file has that number, and the row stays.
struct StoredDraws {
  size_t width = 0;  // values per draw
  std::vector<qint64> draws;
  std::vector<qint64> values;

  bool read(Database& db, const GameInfo& g) {
    width = size_t(g.columnCount() - 1);
    draws.clear();
    values.clear();
    return db.queryEach(QStringLiteral(" SELECT * from %1 ORDER BY %1.回数;").arg(tableName(g)), {},
                        [this](const std::vector<QVariant>& row) {
                          qint64 draw = 0;
                          if (row.empty() || !wholeValue(row[0], &draw)) return true;
                          draws.push_back(draw);
                          for (size_t c = 1; c <= width; ++c) {
                            qint64 v = kNotWhole;
                            if (c >= row.size() || !wholeValue(row[c], &v)) v = kNotWhole;
                            values.push_back(v);
                          }
                          return true;
                        });
  }
  bool holds(qint64 draw) const { return std::binary_search(draws.begin(), draws.end(), draw); }
  // Whether the draw is stored once as the same draw as `row` (回数, then
  // the numbers): a LOTO draw with the same main numbers and the same
  // bonus numbers, each in any order; a Numbers draw with the same digits
  // in the same order.
  bool holdsAsIs(const GameInfo& g, const std::vector<qint64>& row) const {
    const auto [first, last] = std::equal_range(draws.begin(), draws.end(), row[0]);
    if (last - first != 1 || row.size() != width + 1) return false;
    const auto v = values.cbegin() + (first - draws.begin()) * std::ptrdiff_t(width);
    const auto numbers = row.cbegin() + 1;
    if (g.isNumbers) return std::equal(numbers, row.cend(), v);
    return sameSet(numbers, v, size_t(g.ballCnt)) && sameSet(numbers + g.ballCnt, v + g.ballCnt, size_t(g.bonusCount));
  }
};

// Why a game may not take `added` new draws: more than kMaxAddedDraws.
QString growthProblem(const GameInfo& g, qint64 added) {
  if (added <= kMaxAddedDraws) return {};
  return QStringLiteral(
             "ダウンロードしたファイルには%1の新しい当選番号が%2回分あります。"
             "1回の更新で追加できるのは%3回分までのため、更新しませんでした。")
      .arg(gameName(g), numbers::groupedCount(added), numbers::groupedCount(kMaxAddedDraws));
}

// Why a game's stored draws may not take other numbers in `changed` of
// them: more than kMaxChangedDraws.
QString changeProblem(const GameInfo& g, qint64 changed) {
  if (changed <= kMaxChangedDraws) return {};
  return QStringLiteral(
             "ダウンロードしたファイルでは%1の登録済みの当選番号のうち%2回分が別の番号になります。"
             "1回の更新で変えられるのは%3回分までのため、更新しませんでした。")
      .arg(gameName(g), numbers::groupedCount(changed), numbers::groupedCount(kMaxChangedDraws));
}

QString unusableDownload(const QString& problem) {
  return QStringLiteral("ダウンロードしたファイルは当選番号データベースとして使えません。\n") + problem;
}

// The system's temporary folder: $TMPDIR, else /tmp.
QString temporaryFolder() {
  const QString dir = qEnvironmentVariable("TMPDIR");
  return dir.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(dir);
}

// Files an attempt of an older version may leave beside the database when
// it is killed: the journal of the backup's copy, and the download file
// and its companions. Removed under the write lock, when no other attempt
// can be at that step, once the copy itself has been settled
// (settleLeftoverCopy).
void removeLeftovers(const QString& dbPath) {
  for (const QString& suffix :
       {QStringLiteral(".bak.part-journal"), QStringLiteral(".download"), QStringLiteral(".download-journal"),
        QStringLiteral(".download-wal"), QStringLiteral(".download-shm")})
    QFile::remove(dbPath + suffix);
}

// Why the draw database at `dbPath` cannot be updated through `db` (opened
// here when it is closed): missing, not to be opened, read-only (the file,
// the connection or the file system it lies on).
QString unwritableDatabase(Database& db, const QString& dbPath) {
  if (!QFileInfo(dbPath).isFile()) return QStringLiteral("データベースのファイルが見つかりません（%1）。").arg(dbPath);
  if (!db.isOpen() && !db.open(dbPath))
    return QStringLiteral("当選番号データベースを開けないため、更新しませんでした。\n%1").arg(db.lastError());
  // A file made read-only is kept as it is, as a store keeps it.
  const bool readOnlySystem = ::access(QFile::encodeName(dbPath).constData(), W_OK) != 0 && errno == EROFS;
  if (!(QFileInfo(dbPath).permissions() & QFileDevice::WriteOwner) || sqlite3_db_readonly(db.handle(), "main") == 1 ||
      readOnlySystem)
    return QStringLiteral("データベース（%1）は読み取り専用のため、更新しませんでした。").arg(dbPath);
  return {};
}

// The download of one attempt: fetched into a folder of its own under the
// system's temporary folder (never beside the database), which goes with
// it whatever happens, and checked before its draws are taken.
struct Download {
  AttemptFolder folder;
  DownloadedFile file;
  bool cancelled = false;  // stopped by the user

  // Fetches the file and checks it: "" when its draws may be taken
  // (`cancelled` when the user stopped it), otherwise why not. What killed
  // attempts left goes first.
  QString fetchAndCheck(Database& db, const QString& dbPath, const Fetch& fetch) {
    const QString temp = temporaryFolder();
    removeDeadAttempts(temp);
    QString problem = folder.make(temp);
    if (!problem.isEmpty()) return problem;
    const QString path = folder.path() + QStringLiteral("/Tessaly.db");
    const Fetched fetched = fetch(path);
    cancelled = fetched.cancelled;
    if (fetched.cancelled) return {};
    if (!fetched.ok) {
      // The download's own words know no temporary folder.
      if (fetched.noSpace)
        return QStringLiteral("一時フォルダー（%1）の空きが足りないため、ダウンロードできませんでした。").arg(temp);
      return fetched.error;
    }
    problem = file.open(path);
    if (!problem.isEmpty()) return unusableDownload(problem);
    // A file that would grow a game beyond reason is refused before its
    // every value is read; the count is taken again under the write lock.
    // A database that another program holds is waited for once.
    for (const GameInfo& g : kGames) {
      std::vector<qint64> offered, stored;
      const bool read = drawdb::storedDrawNumbers(db, g.index, &stored);
      if (!read && drawdb::isBusy(db)) return heldByAnother(dbPath);
      if (read && file.drawNumbers(g, &offered)) {
        const qint64 added = std::count_if(offered.begin(), offered.end(), [&stored](qint64 n) {
          return !std::binary_search(stored.begin(), stored.end(), n);
        });
        problem = growthProblem(g, added);
        if (!problem.isEmpty()) return problem;
      }
    }
    std::array<std::vector<qint64>, 5> numbers;
    problem = file.check(&numbers);
    return problem.isEmpty() ? QString() : unusableDownload(problem);
  }
};

// What the merge writes, found before anything is written: per game the
// rows of the file (回数, then the numbers) that are not stored or are
// stored with other numbers, and what that changes.
struct Merge {
  Changes changes;
  std::array<std::vector<std::vector<qint64>>, 5> rows;

  bool changesNothing() const {
    return std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.empty(); });
  }

  // Reads the live tables (under the caller's write lock) and the file's
  // draws: "" or why the file's draws are not taken.
  QString plan(Database& db, DownloadedFile& file) {
    const std::array<QString, 5> live = drawdb::tableProblems(db);
    for (const GameInfo& g : kGames) {
      StoredDraws stored;
      if (!live[size_t(g.index)].isEmpty() || !stored.read(db, g))
        return QStringLiteral("今のデータベースの%1を読めないため、更新しませんでした%2。")
            .arg(gameName(g), Database::inParentheses(live[size_t(g.index)].isEmpty() ? drawdb::readFailure(db)
                                                                                      : live[size_t(g.index)]));
      GameChanges& c = changes[size_t(g.index)];
      std::vector<std::vector<qint64>>& written = rows[size_t(g.index)];
      const QString problem = file.eachRow(g, [&](const std::vector<qint64>& row) {
        if (!stored.holds(row[0])) {
          ++c.added;
        } else if (stored.holdsAsIs(g, row)) {
          return true;
        } else {
          if (c.changed.size() < kNamedChanges) c.changed.push_back(row[0]);
          ++c.changedCount;
        }
        // Past a bound only the count goes on: the file is refused.
        if (c.added <= kMaxAddedDraws && c.changedCount <= kMaxChangedDraws) written.push_back(row);
        return true;
      });
      if (!problem.isEmpty()) return unusableDownload(problem);
      if (QString bound = growthProblem(g, c.added); !bound.isEmpty()) return bound;
      if (QString bound = changeProblem(g, c.changedCount); !bound.isEmpty()) return bound;
    }
    return {};
  }

  // Writes the rows through the program's own statements: each draw's row
  // is written anew (a stored one first removed); a stored draw the file
  // lacks is never touched. "" or why not.
  QString write(Database& db) const {
    for (const GameInfo& g : kGames) {
      const QString t = tableName(g);
      QStringList marks;
      for (int c = 0; c < g.columnCount(); ++c) marks << QStringLiteral("?");
      Statement remove(db, QStringLiteral(" DELETE from %1 WHERE %1.回数 =?").arg(t));
      Statement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(t, marks.join(',')));
      if (!remove.prepared() || !insert.prepared()) return drawentry::writeFailure(db);
      for (const std::vector<qint64>& row : rows[size_t(g.index)])
        if (!remove.run({row[0]}) || !insert.run(row))
          return QStringLiteral("%1の当選番号を書き込めなかったため、更新を中止しました。\n%2")
              .arg(gameName(g), drawentry::writeFailure(db));
    }
    return {};
  }
};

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

// A count of draws, "12,345回分".
QString count(qint64 draws) { return numbers::groupedCount(draws) + QStringLiteral("回分"); }

}  // namespace

QString databaseProblem(const QString& path) {
  DownloadedFile file;
  QString problem = file.open(path);
  std::array<std::vector<qint64>, 5> numbers;
  if (problem.isEmpty()) problem = file.check(&numbers);
  return problem;
}

QString changesText(const Changes& changes) {
  QStringList lines;
  for (const GameInfo& g : kGames) {
    const GameChanges& c = changes[size_t(g.index)];
    QString line;
    if (c.added > 0) line += QStringLiteral("%1を追加しました。").arg(count(c.added));
    if (c.changedCount > 0) {
      QStringList named;
      for (qint64 draw : c.changed) named << QStringLiteral("第%1回").arg(draw);
      line += QStringLiteral("登録済みの当選番号を%1更新しました: ").arg(count(c.changedCount)) +
              named.join(QStringLiteral("、"));
      if (c.changedCount > qint64(named.size()))
        line += QStringLiteral(" ほか%1").arg(count(c.changedCount - qint64(named.size())));
      line += QStringLiteral("。");
    }
    if (!line.isEmpty()) lines << gameName(g) + QStringLiteral(": ") + line;
  }
  if (lines.isEmpty()) return QStringLiteral("新しい当選番号はありませんでした。");
  return lines.join('\n');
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

  QString problem = unwritableDatabase(db, dbPath);
  if (!problem.isEmpty()) return refuse(problem);
  Download download;
  problem = download.fetchAndCheck(db, dbPath, fetch);
  if (download.cancelled) {
    r.cancelled = true;
    r.reconnected = db.isOpen() || db.open(dbPath);
    return r;
  }
  if (!problem.isEmpty()) return refuse(problem);

  // From here on no other program writes: the draws stored now are the
  // draws the merge keeps, and the backup is of them.
  Transaction tx(db);
  if (!tx.begun()) return refuse(drawdb::isBusy(db) ? heldByAnother(dbPath) : drawentry::writeFailure(db));
  // The file may have been made read-only while the download ran: that is
  // told as such, not as a backup that cannot be made.
  problem = unwritableDatabase(db, dbPath);
  if (!problem.isEmpty()) return refuse(problem);
  problem = settleLeftoverCopy(db, dbPath, part, backup);
  if (!problem.isEmpty()) return refuse(problem);
  removeLeftovers(dbPath);
  Merge merge;
  problem = merge.plan(db, download.file);
  if (!problem.isEmpty()) return refuse(problem);
  if (merge.changesNothing()) {
    // Nothing is written, and the backup stays the copy from before the
    // last update that changed something.
    r.ok = true;
    r.changes = changesText(merge.changes);
    r.reconnected = true;
    return r;
  }

  // The copy carries a mark that the database answers only once this
  // update's commit has taken effect, written in its own transaction: the
  // proof by which a copy left by a kill is settled.
  qint32 databaseMark = 0;
  if (!readMark(db, &databaseMark)) return refuse(unreadableMark(db));
  const qint32 copyMark = newCopyMark(databaseMark);
  problem = backupProblem(dbPath, part, backup, copyMark, &partMade);
  struct stat copied {};  // the copy, to be known again in the backup's place
  if (problem.isEmpty() && ::stat(QFile::encodeName(part).constData(), &copied) != 0) copied = {};
  if (problem.isEmpty()) problem = merge.write(db);
  if (problem.isEmpty() &&
      !db.exec(QStringLiteral("PRAGMA main.user_version = %1;").arg(databaseMarkOf(copyMark))))
    problem = drawentry::writeFailure(db);
  if (problem.isEmpty()) problem = commitProblem(tx, dbPath);
  if (!problem.isEmpty()) return refuse(problem);
  // Only now the earlier backup gives way, to the copy of the database as
  // it was before this commit. Killed before this step, the attempt leaves
  // the copy for the next one to settle (settleLeftoverCopy).
  r.ok = true;
  r.changed = true;
  r.changes = changesText(merge.changes);
  r.reconnected = true;
  partMade = false;
  const int error = moveOver(part, backup);
  struct stat now {};
  const bool inPlace = ::stat(QFile::encodeName(backup).constData(), &now) == 0 && now.st_dev == copied.st_dev &&
                       now.st_ino == copied.st_ino;
  if (error == ENOENT && inPlace) {
    // Another attempt, which took the write lock just after this commit,
    // found the copy and moved it into the backup's place already.
  } else if (error == ENOENT) {
    r.changes += QStringLiteral("\nバックアップ（%1）は前のままです%2。")
                     .arg(backup, Database::inParentheses(reasonOfSystemError(error)));
  } else if (error != 0) {
    // The copy stays: it is the only one of the draws from before, and the
    // next update makes it the backup.
    r.changes += QStringLiteral("\nバックアップ（%1）は前のままです%2。更新前のデータベースは %3 に残しました。")
                     .arg(backup, Database::inParentheses(reasonOfSystemError(error)), part);
  }
  return r;
}

}  // namespace drawupdate
