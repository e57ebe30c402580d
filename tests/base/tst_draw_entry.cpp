// Storing and deleting draws by hand, and replacing the draw database by a
// download, without the window: the checks before a store, the transaction,
// the draw-number lists, the check of a downloaded file and the replacement
// that never loses the database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/database.h"
#include "base/draw_entry.h"
#include "base/draw_number_model.h"
#include "base/draw_update.h"
#include "base/games.h"
#include "helper_process.h"
#include "mount_table.h"
#include "private_mounts.h"
#include "testsupport.h"

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
QList<QList<qint64>> rowsOf(Database& db, const QString& table) {
  QueryResult r;
  QList<QList<qint64>> out;
  if (!db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 回数;").arg(table), &r)) return out;
  for (const auto& row : r.rows) {
    QList<qint64> values;
    for (const QVariant& v : row) values << v.toLongLong();
    out << values;
  }
  return out;
}
QStringList schemaOf(Database& db) {
  QueryResult r;
  QStringList out;
  if (db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_schema ORDER BY name;"), &r))
    for (const auto& row : r.rows) out << row[0].toString() + ' ' + row[1].toString() + ' ' + row[2].toString();
  return out;
}
// What a fetch that ended (or was stopped) reports.
drawupdate::Fetched fetchedIf(bool ok) {
  drawupdate::Fetched f;
  f.ok = ok;
  return f;
}
drawupdate::Fetched stopped() {
  drawupdate::Fetched f;
  f.cancelled = true;
  return f;
}
// The fetch of a download that brings `bytes`.
drawupdate::Fetch serving(const QByteArray& bytes) {
  return [bytes](const QString& target) { return fetchedIf(writeAll(target, bytes)); };
}
// The system's temporary folder is `dir` while this lives.
class TemporaryFolderAs {
 public:
  explicit TemporaryFolderAs(const QString& dir) : had_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(dir));
  }
  ~TemporaryFolderAs() {
    if (had_)
      qputenv("TMPDIR", old_);
    else
      qunsetenv("TMPDIR");
  }

 private:
  bool had_;
  QByteArray old_;
};
// Whether a user who neither owns folder `dir` nor is in its group may
// enter it and every folder above it.
bool othersMayEnter(const QString& dir) {
  QString d = QDir(dir).canonicalPath();
  if (d.isEmpty()) return false;
  for (;;) {
    struct stat st {};
    if (::stat(QFile::encodeName(d).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    if (d == QStringLiteral("/")) return true;
    d = QFileInfo(d).path();
  }
}
// Takes the write lock on the whole file open as `fd`, as an update's
// attempt holds it on its folder's lock file.
bool lockWhole(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}
// Whether a message sets parentheses inside parentheses.
bool nestedParentheses(const QString& text) {
  int depth = 0;
  for (QChar c : text) {
    if (c == QChar(0xFF08) && ++depth > 1) return true;
    if (c == QChar(0xFF09)) --depth;
  }
  return false;
}
using Draws = QMap<int, QList<QList<int>>>;
const QMap<int, QList<QList<int>>> kSmall = {
    {0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
    {1, {{1499, 1, 2, 3, 4, 5, 6, 7}, {1500, 5, 3, 11, 20, 28, 36, 41}}},
    {2, {{1, 1, 2, 3, 4, 5, 6}}},
    {3, {{1, 1, 2, 3, 4}}},
    {4, {{1, 5, 5, 5}}},
};
// Draws 1 to `count` of every game, each one that 保存 would store.
Draws drawsOfEveryGame(int count) {
  Draws out;
  for (const GameInfo& g : kGames)
    for (int n = 1; n <= count; ++n) {
      QList<int> row{n};
      const int span = g.maxNumber - g.minNumber + 1;
      for (int k = 0; k < g.ballCnt + g.bonusCount; ++k) row << g.minNumber + (n * 7 + k) % span;
      out[g.index] << row;
    }
  return out;
}

// Where an update run by updateKilledAt() is killed. In the journal mode
// DELETE a transaction opens its journal at its first write and takes
// effect when it deletes it.
enum class KillAt {
  FirstWrite,    // the copy made, nothing of the merge written yet
  BeforeCommit,  // the merge in the file, with the journal that undoes it
  AfterCommit,   // the journal gone, the copy not yet the backup
};

// SQLite's own file system, but for the journal of one database, at whose
// step `at` the process is killed. Installed in a child process only.
struct KillingVfs {
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline QByteArray journal;
  static inline KillAt at = KillAt::FirstWrite;

  static bool isJournal(const char* name) { return name && journal == name; }
  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (at == KillAt::FirstWrite && isJournal(name)) ::raise(SIGKILL);
    return real->xOpen(real, name, file, flags, outFlags);
  }
  static int remove(sqlite3_vfs*, const char* name, int syncDir) {
    if (at == KillAt::BeforeCommit && isJournal(name)) ::raise(SIGKILL);
    const int rc = real->xDelete(real, name, syncDir);
    if (at == KillAt::AfterCommit && isJournal(name)) ::raise(SIGKILL);
    return rc;
  }
  static bool install(const QString& database, KillAt step) {
    real = sqlite3_vfs_find(nullptr);
    if (!real) return false;
    vfs = *real;
    vfs.zName = "killing";
    vfs.xOpen = open;
    vfs.xDelete = remove;
    journal = QFile::encodeName(QFileInfo(database).canonicalFilePath() + "-journal");
    at = step;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }
};

// Runs, in a child process, an update of the database at `path` to the
// draws of `file`, and kills it (SIGKILL) at `at`: true when it was killed
// there. No connection to the database may be open here meanwhile.
bool updateKilledAt(const QString& path, const QByteArray& file, KillAt at) {
  const pid_t test = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    testsupport::endWithParent(test);
    if (!KillingVfs::install(path, at)) ::_exit(2);
    Database db;
    if (!db.open(path)) ::_exit(3);
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(file));
    std::fprintf(stderr, "the update was not killed: %s\n", qPrintable(r.ok ? r.changes : r.error));
    ::_exit(4);
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
}  // namespace
Q_DECLARE_METATYPE(drawupdate::Changes)

class TestDrawEntry : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void boxes() {
    QCOMPARE(drawentry::boxesOf(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(drawentry::boxesOf(1), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}));
    QCOMPARE(drawentry::boxesOf(4), (std::vector<int>{40, 41, 42, 43}));
    const std::vector<int> all = drawentry::allBoxes();
    QCOMPARE(all.size(), size_t(34));
    for (int gap : {18, 19, 27, 28, 29, 35, 36, 37, 38, 39}) {
      QVERIFY(std::find(all.begin(), all.end(), gap) == all.end());
      QCOMPARE(drawentry::gameOfBox(gap), -1);
    }
    QCOMPARE(drawentry::boxName(9), QStringLiteral("ボーナス数字2"));
    QCOMPARE(drawentry::boxName(17), QStringLiteral("ボーナス数字"));
    QCOMPARE(drawentry::boxName(33), QStringLiteral("3番目の数字"));
    QVERIFY(drawentry::isDrawNumberBox(20) && !drawentry::isDrawNumberBox(21));
  }

  // The lists read N + 1 (entry) or N (analysis) down to 1, made on demand;
  // a range a list view cannot hold lists the stored numbers below the top.
  void drawNumberLists() {
    DrawNumberModel m;
    const auto texts = [&m] {
      QStringList l;
      for (int i = 0; i < m.rowCount(); ++i) l << m.data(m.index(i)).toString();
      return l;
    };
    m.setRangeOr(251, {250, 12});
    QVERIFY(m.isRange());
    QCOMPARE(m.rowCount(), 251);
    QCOMPARE(m.data(m.index(0)).toString(), QStringLiteral("251"));
    QCOMPARE(m.data(m.index(250)).toString(), QStringLiteral("1"));
    m.setRangeOr(1, {});  // an empty table
    QCOMPARE(texts(), QStringList{"1"});

    const qint64 top = qint64(INT_MAX) + 1;  // one beyond draw 2,147,483,647
    m.setRangeOr(top, {2147483647, 2146, 2145, 1});
    QVERIFY(!m.isRange());
    QCOMPARE(texts(), (QStringList{"2147483648", "2147483647", "2146", "2145", "1"}));
    m.setRangeOr(DrawNumberModel::kMaxRangeRows, {});
    QVERIFY(m.isRange());
    QCOMPARE(m.rowCount(), int(DrawNumberModel::kMaxRangeRows));
    QCOMPARE(m.data(m.index(m.rowCount() - 1)).toString(), QStringLiteral("1"));

    // A combo box's search for a text finds its row without a walk.
    m.setRange(2146001);
    const auto find = [&m](const QString& t) {
      const QModelIndexList hit = m.match(m.index(0), Qt::DisplayRole, t, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
      return hit.isEmpty() ? -1 : hit[0].row();
    };
    QCOMPARE(find("2146001"), 0);
    QCOMPARE(find("1"), 2146000);
    QCOMPARE(find("0012"), -1);
    QCOMPARE(find("2146002"), -1);
    QCOMPARE(find("x"), -1);
    m.setNumbers({2147483648, 2147483647, 7});
    QCOMPARE(find("7"), 2);
    QCOMPARE(find("8"), -1);
  }

  void checkDraw_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("error");  // part of it; "" = accepted
    QTest::addColumn<qint64>("draw");
    QTest::addColumn<QList<int>>("values");
    using L = QList<int>;
    QTest::newRow("list texts") << 1 << QStringList{"1500", "03", "11", "17", "25", "30", "42", "07"} << ""
                                << qint64(1500) << L{3, 11, 17, 25, 30, 42, 7};
    QTest::newRow("0012 and blanks") << 4 << QStringList{"0012", " 1", "1 ", "1"} << "" << qint64(12) << L{1, 1, 1};
    QTest::newRow("order kept") << 2 << QStringList{"7", "31", "2", "9", "4", "1", "8"} << "" << qint64(7)
                                << L{31, 2, 9, 4, 1, 8};
    QTest::newRow("second bonus empty") << 0 << QStringList{"9", "1", "2", "3", "4", "5", "6", "7", "8", ""}
                                        << "データが不足しています。" << qint64(0) << L{};
    QTest::newRow("blanks only") << 3 << QStringList{"5", "1", " ", "3", "4"} << "Numbers4の2番目の数字「 」は数字ではありません。"
                                 << qint64(0) << L{};
    QTest::newRow("letters") << 1 << QStringList{"5", "1", "2", "x3", "4", "5", "6", "7"} << "LOTO6の本数字3"
                             << qint64(0) << L{};
    QTest::newRow("fraction") << 1 << QStringList{"5", "1", "2", "3.0", "4", "5", "6", "7"} << "数字ではありません"
                              << qint64(0) << L{};
    QTest::newRow("beyond the game") << 1 << QStringList{"5", "1", "2", "3", "4", "5", "44", "7"}
                                     << "LOTO6の本数字6は1から43までの数字" << qint64(0) << L{};
    QTest::newRow("zero in LOTO") << 2 << QStringList{"5", "0", "2", "3", "4", "5", "6"} << "MiniLOTOの本数字1"
                                  << qint64(0) << L{};
    QTest::newRow("digit 10") << 4 << QStringList{"5", "1", "10", "3"} << "0から9まで" << qint64(0) << L{};
    QTest::newRow("bonus repeats a main number")
        << 1 << QStringList{"5", "1", "2", "3", "4", "5", "6", "3"} << "LOTO6のボーナス数字（3）は本数字3と同じ数字です。"
        << qint64(0) << L{};
    QTest::newRow("draw 0") << 1 << QStringList{"0", "1", "2", "3", "4", "5", "6", "7"} << "回数は1以上" << qint64(0)
                            << L{};
    QTest::newRow("draw too large") << 4 << QStringList{"99999999999999999999999", "1", "2", "3"} << "大きすぎます"
                                    << qint64(0) << L{};
    // Every stored draw has a next draw: the largest a table holds is not stored.
    QTest::newRow("draw 2147483646") << 4 << QStringList{"2147483646", "1", "2", "3"} << "" << qint64(2147483646)
                                     << L{1, 2, 3};
    QTest::newRow("draw 2147483647") << 4 << QStringList{"2147483647", "1", "2", "3"}
                                     << "Numbers3の回数が大きすぎます。2147483646以下の数字を入力して下さい。"
                                     << qint64(0) << L{};
  }
  void checkDraw() {
    QFETCH(int, game);
    QFETCH(QStringList, texts);
    QFETCH(QString, error);
    QFETCH(qint64, draw);
    QFETCH(QList<int>, values);
    const drawentry::CheckedDraw c = drawentry::checkDraw(game, texts);
    QCOMPARE(c.ok, error.isEmpty());
    if (!error.isEmpty()) {
      QVERIFY2(c.error.contains(error), qPrintable(c.error));
      return;
    }
    QCOMPARE(c.drawNumber, draw);
    QCOMPARE(QList<int>(c.values.begin(), c.values.end()), values);
  }

  // 削除 reads its draw number as strictly as 保存: anything but a whole
  // number from 1 is refused with the game and the box named. 保存 takes
  // numbers up to 2,147,483,646, so that every stored draw has a next one;
  // 削除 also reads 2,147,483,647, which an earlier version may have stored.
  void checkDrawNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<qint64>("number");  // -1: refused
    QTest::addColumn<QString>("message");
    const qint64 store = drawentry::kMaxDrawNumber;
    QTest::newRow("leading zeros") << "0012" << store << qint64(12) << "";
    QTest::newRow("blanks around") << " 7 " << store << qint64(7) << "";
    QTest::newRow("largest") << "2147483646" << store << qint64(2147483646) << "";
    QTest::newRow("one beyond the largest")
        << "2147483647" << store << qint64(-1) << "LOTO6の回数が大きすぎます。2147483646以下の数字を入力して下さい。";
    QTest::newRow("largest a table holds, to delete")
        << "2147483647" << drawentry::kMaxTableDrawNumber << qint64(2147483647) << "";
    QTest::newRow("beyond a table, to delete")
        << "2147483648" << drawentry::kMaxTableDrawNumber << qint64(-1) << "2147483647以下の数字";
    QTest::newRow("empty") << "" << store << qint64(-1) << "データが不足しています。";
    QTest::newRow("letters after") << "12abc" << store << qint64(-1) << "LOTO6の回数「12abc」は数字ではありません。";
    QTest::newRow("exponent") << "1e3" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("blank inside") << " 1 2" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("full-width digits") << "１２" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("letters") << "abc" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("fraction") << "12.5" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("negative") << "-5" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("zero") << "0" << store << qint64(-1) << "LOTO6の回数は1以上";
    QTest::newRow("huge exponent") << "1e400" << store << qint64(-1) << "数字ではありません";
    QTest::newRow("too large") << "99999999999" << store << qint64(-1) << "大きすぎます";
  }
  void checkDrawNumber() {
    QFETCH(QString, text);
    QFETCH(qint64, largest);
    QFETCH(qint64, number);
    QFETCH(QString, message);
    qint64 n = -1;
    QString error;
    const bool ok = drawentry::checkDrawNumber(1, text, &n, &error, largest);
    QCOMPARE(ok, number >= 0);
    if (ok) QCOMPARE(n, number);
    QVERIFY2(error.contains(message), qPrintable(error));
  }

  // A store replaces the row of its draw; a store that cannot be written
  // leaves that row as it was.
  void storeAndDelete() {
    const QString path = dir_.filePath("store.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    Database db;
    QVERIFY(db.open(path));
    QString error;
    QVERIFY(drawentry::storeDraw(db, 1, 1500, {3, 11, 17, 25, 30, 42, 7}, &error));
    QCOMPARE(rowsOf(db, "LOTO6"), (QList<QList<qint64>>{{1499, 1, 2, 3, 4, 5, 6, 7}, {1500, 3, 11, 17, 25, 30, 42, 7}}));
    QVERIFY(drawentry::storeDraw(db, 1, 1502, {9, 8, 7, 6, 5, 4, 3}, &error));  // gaps allowed, order kept
    QCOMPARE(rowsOf(db, "LOTO6").last(), (QList<qint64>{1502, 9, 8, 7, 6, 5, 4, 3}));

    // The insert fails after the delete ran: both are undone.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON LOTO6 WHEN NEW.回数 = 1500 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    QVERIFY(!drawentry::storeDraw(db, 1, 1500, {1, 2, 3, 4, 5, 6, 7}, &error));
    QVERIFY2(error.contains("refused") && error.contains(QStringLiteral("書き込めません")), qPrintable(error));
    QCOMPARE(rowsOf(db, "LOTO6")[1], (QList<qint64>{1500, 3, 11, 17, 25, 30, 42, 7}));
    QVERIFY(db.exec("DROP TRIGGER refuse;"));
    // A trigger's message is shown as a name is: one line, short.
    QVERIFY(
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON LOTO6 BEGIN SELECT RAISE(ABORT, 'x)\n更新に成功しました。\n" +
                QString(5000, 'w') + "'); END;"));
    QVERIFY(!drawentry::storeDraw(db, 1, 1500, {1, 2, 3, 4, 5, 6, 7}, &error));
    QVERIFY2(error.contains(QStringLiteral("x)\\n更新に成功しました。\\nwww")) && !error.contains('\n') &&
                 error.size() < 100,
             qPrintable(error));
    QVERIFY(db.exec("DROP TRIGGER refuse;"));

    bool deleted = false;
    QVERIFY(drawentry::deleteDraw(db, 1, 1500, &deleted, &error));
    QVERIFY(deleted);
    QVERIFY(drawentry::deleteDraw(db, 1, 777, &deleted, &error));  // not stored: said so
    QVERIFY(!deleted);
    QCOMPARE(rowsOf(db, "LOTO6").size(), 2);
    db.close();
    QVERIFY(!drawentry::deleteDraw(db, 1, 1499, &deleted, &error));  // no connection: reported
  }

  void downloadUrls() {
    QString error;
    QCOMPARE(drawupdate::downloadUrl("http://127.0.0.1:8080", &error), QUrl("http://127.0.0.1:8080/loto/Tessaly.db"));
    QCOMPARE(drawupdate::downloadUrl(" https://example.org/ ", &error), QUrl("https://example.org/loto/Tessaly.db"));
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("ftp://example.org"),
                               QStringLiteral("file:///etc"), QStringLiteral("example.org"), QStringLiteral("http://")}) {
      error.clear();
      QVERIFY2(drawupdate::downloadUrl(bad, &error).isEmpty(), qPrintable(bad));
      QVERIFY(!error.isEmpty());
    }
    drawupdate::downloadUrl(QString(), &error);
    QVERIFY(error.contains(QStringLiteral("[UPDATE]")));
  }

  // What a downloaded file must be, checked on its values: every row a draw
  // that could be stored by hand, nothing in it meant to run; whatever else
  // SQLite keeps in a file (indexes, statistics, AUTOINCREMENT counters,
  // constraints, declared types, letter case, journal mode) is no reason to
  // refuse it, since nothing of it is taken.
  void databaseProblems_data() {
    QTest::addColumn<QString>("sql");       // run on a sound small file
    QTest::addColumn<QString>("expected");  // "" or part of the problem
    QTest::newRow("sound") << "" << "";
    // Refused, naming the game, the draw and the place.
    QTest::newRow("wrong columns") << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A INTEGER);"
                                   << "Numbers3";
    QTest::newRow("missing table") << "DROP TABLE MiniLOTO;" << "MiniLOTO";
    QTest::newRow("no 回数") << "ALTER TABLE LOTO7 RENAME COLUMN 回数 TO 番号;" << "LOTO7 の最初の列が回数ではありません";
    QTest::newRow("computed column")
        << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A INTEGER, B INTEGER, C AS (A + B));"
        << "計算で作られる列";
    QTest::newRow("beyond the game") << "INSERT INTO LOTO7 VALUES (2, 1, 2, 3, 4, 5, 6, 7, 8, 38);"
                                     << "LOTO7の第2回のボーナス数字2（38）が1から37までの数ではありません";
    QTest::newRow("digit 10") << "INSERT INTO Numbers4 VALUES (2, 1, 2, 3, 10);" << "Numbers4の第2回の4番目の数字（10）";
    QTest::newRow("a text value") << "INSERT INTO LOTO6 VALUES (2, 1, 2, 3, 4, 5, 6, 'x');"
                                  << "LOTO6の第2回のボーナス数字が整数ではありません";
    QTest::newRow("digits kept as text") << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A TEXT, B, C);"
                                            "INSERT INTO Numbers3 VALUES (1, 5, 5, 5);"
                                         << "Numbers3の第1回の1番目の数字が整数ではありません";
    QTest::newRow("a fraction") << "INSERT INTO LOTO6 VALUES (2, 1, 2, 3, 4, 5, 6, 7.5);" << "整数ではありません";
    QTest::newRow("NULL") << "DROP TABLE MiniLOTO; CREATE TABLE MiniLOTO (回数 INTEGER, N1, N2, N3, N4, N5, B1);"
                             "INSERT INTO MiniLOTO VALUES (1, 1, 2, 3, 4, NULL, 6);"
                          << "MiniLOTOの第1回の本数字5が整数ではありません";
    // Values that SQLite's own check finds of the wrong type are named by
    // their place, not taken for a damaged file.
    QTest::newRow("NULL in a NOT NULL column")
        << "DROP TABLE MiniLOTO; CREATE TABLE MiniLOTO (回数 INTEGER PRIMARY KEY, N1, N2, N3, N4, N5, B1);"
           "INSERT INTO MiniLOTO VALUES (1, 1, 2, 3, 4, NULL, 6); PRAGMA writable_schema=ON;"
           "UPDATE sqlite_schema SET sql = replace(sql, 'N5,', 'N5 INTEGER NOT NULL,') WHERE name = 'MiniLOTO';"
        << "MiniLOTOの第1回の本数字5が整数ではありません";
    QTest::newRow("a text value in a STRICT table")
        << "DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, N1, N2, N3, N4, N5, N6, B1);"
           "INSERT INTO LOTO6 VALUES (1500, 1, 2, 3, 'x', 5, 6, 7); PRAGMA writable_schema=ON;"
           "UPDATE sqlite_schema SET sql = 'CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, N1 INTEGER, N2 INTEGER,"
           " N3 INTEGER, N4 INTEGER, N5 INTEGER, N6 INTEGER, B1 INTEGER) STRICT' WHERE name = 'LOTO6';"
        << "LOTO6の第1500回の本数字4が整数ではありません";
    QTest::newRow("draw 0") << "INSERT INTO Numbers3 VALUES (0, 1, 2, 3);"
                            << "Numbers3の回数 0 は1から2147483646までの数";
    QTest::newRow("draw 2^31-1") << "INSERT INTO LOTO6 VALUES (2147483647, 1, 2, 3, 4, 5, 6, 7);"
                                 << "LOTO6の回数 2147483647 は1から2147483646までの数";
    QTest::newRow("draw 2^31") << "INSERT INTO LOTO6 VALUES (2147483648, 1, 2, 3, 4, 5, 6, 7);" << "2147483648";
    QTest::newRow("draw 2^63-1") << "INSERT INTO LOTO6 VALUES (9223372036854775807, 1, 2, 3, 4, 5, 6, 7);"
                                 << "9223372036854775807";
    QTest::newRow("a number twice") << "INSERT INTO LOTO6 VALUES (2, 1, 1, 3, 4, 5, 6, 7);"
                                    << "LOTO6の第2回の本数字2（1）が本数字1と同じ数字です";
    QTest::newRow("bonus repeats a number") << "INSERT INTO MiniLOTO VALUES (2, 1, 2, 3, 4, 5, 5);"
                                            << "MiniLOTOの第2回のボーナス数字（5）が本数字5と同じ";
    QTest::newRow("a draw twice") << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A, B, C);"
                                     "INSERT INTO Numbers3 VALUES (1, 5, 5, 5), (1, 6, 6, 6);"
                                  << "Numbers3の第1回が二つ以上";
    QTest::newRow("a game without draws") << "DELETE FROM LOTO6;" << "LOTO6の当選番号が1回分もありません";
    QTest::newRow("a trigger") << "CREATE TRIGGER wipe AFTER INSERT ON LOTO7 BEGIN DELETE FROM LOTO6; END;"
                               << "トリガー「wipe」";
    QTest::newRow("a view") << "CREATE VIEW v AS SELECT * FROM LOTO6;"
                            << "ビュー「v」";
    QTest::newRow("a view in a game's place")
        << "DROP TABLE Numbers3; CREATE VIEW Numbers3 AS SELECT 回数, N1, N2, N3 FROM Numbers4;"
        << "ビュー「Numbers3」";
    QTest::newRow("another table") << "CREATE TABLE notes (x);"
                                   << "テーブル「notes」";
    // Table names as SQLite compares them: only A to Z have a letter case.
    QTest::newRow("a long s in a game's name")
        << "ALTER TABLE Numbers4 RENAME TO x; ALTER TABLE x RENAME TO \"Number\u017F4\";"
        << "テーブル「Number\u017F4」";
    // Names from the file reach a message on one line, short, control
    // characters escaped.
    QTest::newRow("a view named with a message") << "CREATE VIEW \"x)\n\n更新に成功しました。\n\n(\" AS SELECT 1;"
                                                 << "ビュー「x)\\n\\n更新に成功しました。\\n\\n(」";
    QTest::newRow("a trigger named at length")
        << "CREATE TRIGGER \"" + QString(5000, 'w') + "\" AFTER INSERT ON LOTO7 BEGIN SELECT 1; END;"
        << "トリガー「wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww…」";
    QTest::newRow("a table named with a line break and a reversal") << "CREATE TABLE \"a\r\nb\u202Ec\" (x);"
                                                                    << "テーブル「a\\r\\nb\\u202Ec」";
    QTest::newRow("a first column named at length")
        << "ALTER TABLE LOTO7 RENAME COLUMN 回数 TO \"" + QString(3000, 'k') + "\n\";"
        << "LOTO7 の最初の列が回数ではありません（kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk…）";
    QTest::newRow("a computed column named with a line break")
        << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A INTEGER, B INTEGER, \"C\n\" AS (A + B));"
        << "列 C\\n は計算で作られる列";
    // Taken: nothing of these comes along with the draws.
    QTest::newRow("an index") << "CREATE INDEX byFirst ON LOTO6(N1);" << "";
    QTest::newRow("a partial unique index") << "CREATE UNIQUE INDEX u ON LOTO6(N1) WHERE N1 > 40;" << "";
    QTest::newRow("an expression index") << "CREATE INDEX e ON LOTO6(N1 * 4611686018427387904);" << "";
    QTest::newRow("CHECK constraints")
        << "DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY CHECK(回数 <= 1500), N1, N2, N3, N4, N5, N6,"
           " B1 CHECK(B1 < 8)); INSERT INTO LOTO6 VALUES (1499, 1, 2, 3, 4, 5, 6, 7), (1500, 5, 3, 11, 20, 28, 36, 7);"
        << "";
    QTest::newRow("after ANALYZE") << "CREATE INDEX byFirst ON LOTO6(N1); ANALYZE;" << "";
    QTest::newRow("AUTOINCREMENT")
        << "DROP TABLE Numbers4; CREATE TABLE Numbers4 (回数 INTEGER PRIMARY KEY AUTOINCREMENT, N1, N2, N3, N4);"
           "INSERT INTO Numbers4 VALUES (1, 1, 2, 3, 4);"
        << "";
    QTest::newRow("lower-case names") << "ALTER TABLE LOTO6 RENAME TO x; ALTER TABLE x RENAME TO loto6;"
                                         "ALTER TABLE Numbers3 RENAME TO y; ALTER TABLE y RENAME TO NUMBERS3;"
                                      << "";
    QTest::newRow("declared types") << "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 NUMERIC, A NUMBER, B LONG, C);"
                                       "INSERT INTO Numbers3 VALUES (1, 5, 5, 5);"
                                       "DROP TABLE MiniLOTO; CREATE TABLE MiniLOTO (回数 REAL, N1 REAL, N2, N3, N4, N5, B1);"
                                       "INSERT INTO MiniLOTO VALUES (1, 1, 2, 3, 4, 5, 6);"
                                    << "";
    QTest::newRow("WAL journal mode") << "PRAGMA journal_mode=WAL;" << "";
    QTest::newRow("draw 2^31-2") << "INSERT INTO LOTO6 VALUES (2147483646, 1, 2, 3, 4, 5, 6, 7);"
                                 << "";
    // Columns named as the game's own are read by name, in any order.
    QTest::newRow("columns by name, 回数 last") << "DROP TABLE Numbers4; CREATE TABLE Numbers4 (n4, N3, N2, N1, 回数);"
                                                   "INSERT INTO Numbers4 (回数, N1, N2, N3, N4) VALUES (1, 1, 2, 3, 4);"
                                                << "";
  }
  void databaseProblems() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QTemporaryDir d;
    const QString p = d.filePath("download.db");
    QVERIFY(testsupport::makeDrawDatabase(p, kSmall));
    if (!sql.isEmpty()) {
      Database db;
      QVERIFY(db.open(p));
      QVERIFY2(db.execScript(sql), qPrintable(db.lastDetail()));
    }
    const QStringList before = QDir(d.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    const QString problem = drawupdate::databaseProblem(p);
    if (expected.isEmpty())
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
      QVERIFY2(problem.contains(expected), qPrintable(problem));
    // One line, short enough for a message box, whatever the file's names.
    QVERIFY2(!problem.contains('\n') && !problem.contains('\r') && problem.size() <= 100, qPrintable(problem));
    // Reading creates nothing beside the file: no journal, -wal or -shm.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
  }

  // Files that are no databases, or only part of one.
  void filesThatAreNoDrawDatabases() {
    const QString html = dir_.filePath("page.db");
    QVERIFY(writeAll(html, "<html><body>Not here</body></html>"));
    QVERIFY(!drawupdate::databaseProblem(html).isEmpty());
    QVERIFY(!drawupdate::databaseProblem(html).contains(html));  // the file is no file of the user's
    const QString empty = dir_.filePath("empty.db");
    QVERIFY(writeAll(empty, ""));
    QVERIFY(!drawupdate::databaseProblem(empty).isEmpty());
    // The first half of a sound file.
    const QString cut = dir_.filePath("cut.db");
    testsupport::buildSampleDatabase(dir_.filePath("full.db"));
    QCOMPARE(drawupdate::databaseProblem(dir_.filePath("full.db")), QString());
    const QByteArray whole = readAll(dir_.filePath("full.db"));
    QVERIFY(writeAll(cut, whole.left(whole.size() / 2)));
    QVERIFY(!drawupdate::databaseProblem(cut).isEmpty());
    QVERIFY(!drawupdate::databaseProblem(dir_.filePath("nothing-here.db")).isEmpty());
  }

  // What an update tells of its changes, per game: the draws added, and
  // the stored draws that took other numbers, the first few by name; plain
  // text in which every sentence ends in "。" (also one that ends in a
  // list of draw names, or in the count of the draws not named).
  void changesTold_data() {
    QTest::addColumn<drawupdate::Changes>("changes");
    QTest::addColumn<QString>("told");
    drawupdate::Changes c;
    QTest::newRow("nothing new") << c << QStringLiteral("新しい当選番号はありませんでした。");
    c[1].added = 2;
    c[3].added = 12345;
    QTest::newRow("added only") << c
                                << QStringLiteral("LOTO6: 2回分を追加しました。\nNumbers4: 12,345回分を追加しました。");
    c = {};
    c[1].changedCount = 1;
    c[1].changed = {2146};
    QTest::newRow("one changed") << c << QStringLiteral("LOTO6: 登録済みの当選番号を1回分更新しました: 第2146回。");
    c[1].changedCount = 5;
    c[1].changed = {2146, 2147, 2148, 2149, 2150};
    QTest::newRow("five changed, each named")
        << c
        << QStringLiteral("LOTO6: 登録済みの当選番号を5回分更新しました: 第2146回、第2147回、第2148回、第2149回、第2150回。");
    c = {};
    c[0].changedCount = 100;
    c[0].changed = {1, 2, 3, 4, 5};
    QTest::newRow("more changed than named")
        << c
        << QStringLiteral("LOTO7: 登録済みの当選番号を100回分更新しました: 第1回、第2回、第3回、第4回、第5回 ほか95回分。");
    c[0].added = 1;
    QTest::newRow("added and changed")
        << c
        << QStringLiteral("LOTO7: 1回分を追加しました。登録済みの当選番号を100回分更新しました: "
                          "第1回、第2回、第3回、第4回、第5回 ほか95回分。");
    c[2].changedCount = 1;
    c[2].changed = {3};
    c[4].added = 3;
    c[4].changedCount = 7;
    c[4].changed = {1, 2, 3, 4, 5};
    QTest::newRow("several games")
        << c
        << QStringLiteral("LOTO7: 1回分を追加しました。登録済みの当選番号を100回分更新しました: "
                          "第1回、第2回、第3回、第4回、第5回 ほか95回分。\n"
                          "MiniLOTO: 登録済みの当選番号を1回分更新しました: 第3回。\n"
                          "Numbers3: 3回分を追加しました。登録済みの当選番号を7回分更新しました: "
                          "第1回、第2回、第3回、第4回、第5回 ほか2回分。");
  }

  void changesTold() {
    QFETCH(drawupdate::Changes, changes);
    QFETCH(QString, told);
    const QString text = drawupdate::changesText(changes);
    QCOMPARE(text, told);
    for (const QString& line : text.split(QLatin1Char('\n')))
      QVERIFY2(line.endsWith(QStringLiteral("。")), qPrintable(line));
  }

  // The merge: the file's draws are added, a stored draw with the same
  // number takes the file's numbers (and is named), every stored draw the
  // file lacks stays; a LOTO draw whose numbers the file holds in another
  // order is the same draw. A file that would add more than 10,000 draws
  // to a game, or give more than 100 of its stored draws other numbers, is
  // refused, and so is a merge whose commit fails, with the database and
  // an earlier backup as they were. An update that changes nothing writes
  // nothing, the backup neither.
  void merge_data() {
    QTest::addColumn<Draws>("stored");
    QTest::addColumn<QString>("storedSql");  // run on the database first
    QTest::addColumn<Draws>("file");
    QTest::addColumn<QString>("fileSql");  // run on the file first
    QTest::addColumn<int>("generated");    // LOTO6 draws 100001.. added to the file
    QTest::addColumn<Draws>("result");     // the draws after (generated ones left out)
    QTest::addColumn<QString>("message");  // the changes, or part of the refusal
    QTest::addColumn<bool>("ok");
    const QList<int> hand{1501, 2, 4, 6, 8, 10, 12, 14};
    const QList<int> typo{21460, 1, 3, 5, 7, 9, 11, 13};
    const QList<int> next{1502, 9, 8, 7, 6, 5, 4, 3};
    Draws handAndTypo = kSmall;
    handAndTypo[1] << hand << typo;
    Draws withNext = kSmall;
    withNext[1] << next;
    Draws merged = handAndTypo;
    merged[1] << next;
    QTest::newRow("a hand-stored draw and a typo stay")
        << handAndTypo << "" << withNext << "" << 0 << merged << "LOTO6: 1回分を追加しました。" << true;

    Draws changed = kSmall;
    changed[1][1] = {1500, 5, 3, 11, 20, 28, 36, 7};
    changed[2][0] = {1, 1, 2, 3, 4, 5, 7};
    changed[3] << QList<int>{2, 9, 9, 9, 9};
    QTest::newRow("stored draws that took other numbers are named")
        << kSmall << "" << changed << "" << 0 << changed
        << "LOTO6: 登録済みの当選番号を1回分更新しました: 第1500回。\nMiniLOTO: 登録済みの当選番号を1回分更新しました: "
           "第1回。\nNumbers4: 1回分を追加しました。"
        << true;
    QTest::newRow("a damaged stored value is mended and named")
        << kSmall << "UPDATE LOTO6 SET B1 = 'x' WHERE 回数 = 1500;" << kSmall << "" << 0 << kSmall
        << "LOTO6: 登録済みの当選番号を1回分更新しました: 第1500回。" << true;

    // The main numbers of a LOTO draw, and its bonus numbers, in any order
    // are the same draw, which stays as it is stored; the digits of a
    // Numbers draw are in order, and a main number is no bonus number.
    Draws shuffled = kSmall;
    shuffled[0][0] = {1, 7, 6, 5, 4, 3, 2, 1, 9, 8};
    shuffled[1][1] = {1500, 36, 28, 20, 11, 3, 5, 41};
    shuffled[2][0] = {1, 5, 4, 3, 2, 1, 6};
    QTest::newRow("LOTO numbers in another order are the same draw")
        << kSmall << "" << shuffled << "" << 0 << kSmall << "新しい当選番号はありませんでした。" << true;
    Draws reordered = kSmall;
    reordered[3][0] = {1, 4, 3, 2, 1};
    reordered[1][0] = {1499, 1, 2, 3, 4, 5, 7, 6};
    QTest::newRow("digits in another order, a bonus number among the main ones")
        << kSmall << "" << reordered << "" << 0 << reordered
        << "LOTO6: 登録済みの当選番号を1回分更新しました: 第1499回。\nNumbers4: 登録済みの当選番号を1回分更新しました: 第1回。"
        << true;
    QTest::newRow("nothing new") << kSmall << "" << kSmall << "" << 0 << kSmall << "新しい当選番号はありませんでした。"
                                 << true;

    Draws byName = kSmall;
    byName[1] << hand;
    QTest::newRow("columns in another order are read by name")
        << kSmall << "" << kSmall
        << "DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, b1, N1, N2, N3, N4, N5, N6);"
           "INSERT INTO LOTO6 (回数, N1, N2, N3, N4, N5, N6, B1) VALUES"
           " (1499, 1, 2, 3, 4, 5, 6, 7), (1500, 5, 3, 11, 20, 28, 36, 41), (1501, 2, 4, 6, 8, 10, 12, 14);"
        << 0 << byName << "LOTO6: 1回分を追加しました。" << true;

    QTest::newRow("10,000 new draws are taken")
        << kSmall << "" << kSmall << "" << 10000 << kSmall << "LOTO6: 10,000回分を追加しました。" << true;
    QTest::newRow("10,001 new draws are refused")
        << kSmall << "" << kSmall << "" << 10001 << kSmall
        << "ダウンロードしたファイルにはLOTO6の新しい当選番号が10,001回分あります。1回の更新で追加できるのは10,000回分まで"
        << false;

    // At most 100 stored draws of a game take other numbers; the bound is
    // per game.
    const auto renumbered = [](int count, int game) {
      Draws stored = kSmall, file = kSmall;
      for (int n = 1; n <= count; ++n) {
        QList<int> row = game == 1 ? QList<int>{2000 + n, 1, 2, 3, 4, 5, 6, 7} : QList<int>{2000 + n, 1, 2, 3};
        stored[game] << row;
        row.last() = 8;
        file[game] << row;
      }
      return std::pair{stored, file};
    };
    const auto [stored100, file100] = renumbered(100, 1);
    QTest::newRow("100 changed draws of a game are taken")
        << stored100 << "" << file100 << "" << 0 << file100
        << "LOTO6: 登録済みの当選番号を100回分更新しました: 第2001回、第2002回、第2003回、第2004回、第2005回 ほか95回分。"
        << true;
    Draws both100 = stored100, bothFile100 = file100;
    both100[4] = renumbered(100, 4).first[4];
    bothFile100[4] = renumbered(100, 4).second[4];
    QTest::newRow("100 changed draws of each of two games are taken")
        << both100 << "" << bothFile100 << "" << 0 << bothFile100
        << "LOTO6: 登録済みの当選番号を100回分更新しました: 第2001回、第2002回、第2003回、第2004回、第2005回 ほか95回分。\n"
           "Numbers3: 登録済みの当選番号を100回分更新しました: 第2001回、第2002回、第2003回、第2004回、第2005回 ほか95回分。"
        << true;
    const auto [stored101, file101] = renumbered(101, 4);
    QTest::newRow("101 changed draws of a game are refused")
        << stored101 << "" << file101 << "" << 0 << stored101
        << "ダウンロードしたファイルではNumbers3の登録済みの当選番号のうち101回分が別の番号になります。"
           "1回の更新で変えられるのは100回分までのため、更新しませんでした。"
        << false;

    // The commit itself fails (a rule of the user's own database checked
    // at the commit): the earlier backup stays.
    QTest::newRow("a failed commit")
        << kSmall
        << "PRAGMA foreign_keys=ON; CREATE TABLE allowed (n INTEGER PRIMARY KEY); INSERT INTO allowed VALUES (1), (5);"
           "DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY,"
           " N1 INTEGER REFERENCES allowed(n) DEFERRABLE INITIALLY DEFERRED, N2, N3, N4, N5, N6, B1);"
           "INSERT INTO LOTO6 VALUES (1499, 1, 2, 3, 4, 5, 6, 7), (1500, 5, 3, 11, 20, 28, 36, 41);"
        << withNext << "" << 0 << kSmall << "当選番号データベースに書き込めなかったため、更新を中止しました" << false;
  }
  void merge() {
    QFETCH(Draws, stored);
    QFETCH(QString, storedSql);
    QFETCH(Draws, file);
    QFETCH(QString, fileSql);
    QFETCH(int, generated);
    QFETCH(Draws, result);
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, stored));
    Database db;
    QVERIFY(db.open(path));
    if (!storedSql.isEmpty()) QVERIFY2(db.execScript(storedSql), qPrintable(db.lastDetail()));
    const QString source = d.filePath("file.source");
    QVERIFY(testsupport::makeDrawDatabase(source, file));
    {
      Database f;
      QVERIFY(f.open(source));
      if (!fileSql.isEmpty()) QVERIFY2(f.execScript(fileSql), qPrintable(f.lastDetail()));
      Transaction tx(f);
      Statement insert(f, "INSERT INTO LOTO6 VALUES (?, 1, 2, 3, 4, 5, 6, 7);");
      for (qint64 n = 1; n <= generated; ++n) QVERIFY(insert.run({100000 + n}));
      QVERIFY(tx.commit());
    }
    QVERIFY(writeAll(path + ".bak", "earlier"));
    const QByteArray before = readAll(path);
    const QStringList beforeDraws = testsupport::drawsOf(path);

    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY(r.reconnected && db.isOpen());
    if (!ok) {
      QVERIFY(!r.ok && !r.changed);
      QVERIFY2(r.error.contains(message), qPrintable(r.error));
      QCOMPARE(readAll(path), before);
      QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
      return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.changes, message);
    // Whether the stored draws are others now: the windows read them again only then.
    QCOMPARE(r.changed, message != QStringLiteral("新しい当選番号はありませんでした。"));
    if (message == QStringLiteral("新しい当選番号はありませんでした。")) {
      QCOMPARE(readAll(path), before);
      QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    }
    QStringList after = testsupport::drawsOf(path);
    const qsizetype all = after.size();
    after.removeIf([](const QString& row) {
      return row.startsWith(QStringLiteral("LOTO6,")) && row.section(',', 1, 1).toLongLong() > 100000;
    });
    QCOMPARE(all - after.size(), qsizetype(generated));
    const QString expected = d.filePath("expected.db");
    QVERIFY(testsupport::makeDrawDatabase(expected, result));
    QCOMPARE(after, testsupport::drawsOf(expected));
    if (message != QStringLiteral("新しい当選番号はありませんでした。"))
      QCOMPARE(testsupport::drawsOf(path + ".bak"), beforeDraws);
    QVERIFY(!QFileInfo::exists(path + ".bak.part"));
  }

  // The update with a stand-in for the download: the draws are taken only
  // from a sound file, the backup holds the database as it was before, a
  // refused attempt leaves the database and an earlier backup byte for
  // byte, and the connection stays open.
  void replaceDatabase() {
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    const QByteArray first = readAll(path);
    const QStringList firstDraws = testsupport::drawsOf(path);
    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString newerPath = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(newerPath, newer));
    const QByteArray second = readAll(newerPath);
    QStringList fetchedTo;
    const auto serve = [&fetchedTo](const QByteArray& bytes) {
      return [&fetchedTo, bytes](const QString& target) {
        fetchedTo << target;
        return fetchedIf(writeAll(target, bytes));
      };
    };
    const auto leftovers = [&] {
      QStringList l = QDir(d.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
      for (const char* kept : {"Tessaly.db", "Tessaly.db.bak", "newer.source"}) l.removeAll(kept);
      return l;
    };

    Database db;
    QVERIFY(db.open(path));
    // An earlier backup stays byte for byte through every failed attempt.
    const QByteArray earlier = "the backup of an earlier update";
    QVERIFY(writeAll(path + ".bak", earlier));
    // The fetch fails: the database is untouched.
    drawupdate::Result r = drawupdate::replaceDatabase(db, path, [&](const QString& target) {
      fetchedTo << target;
      writeAll(target, "partial");
      return drawupdate::Fetched{.error = QStringLiteral("サーバーに接続できません。")};
    });
    QVERIFY(!r.ok && !r.cancelled && r.reconnected && db.isOpen());
    QCOMPARE(r.error, QStringLiteral("サーバーに接続できません。"));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});
    // The download never lies beside the database and goes with the
    // attempt's own folder.
    QVERIFY(QFileInfo(fetchedTo.last()).absolutePath() != QFileInfo(path).absolutePath());
    QVERIFY(!QFileInfo::exists(fetchedTo.last()));
    QVERIFY(!QFileInfo::exists(QFileInfo(fetchedTo.last()).absolutePath()));

    // Stopped by the user: nothing changed, nothing said, nothing left.
    r = drawupdate::replaceDatabase(db, path, [&](const QString& target) {
      fetchedTo << target;
      writeAll(target, "partial");
      return stopped();
    });
    QVERIFY(!r.ok && r.cancelled && r.error.isEmpty() && r.reconnected && db.isOpen());
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});
    QVERIFY(!QFileInfo::exists(QFileInfo(fetchedTo.last()).absolutePath()));

    // Not a draw database.
    r = drawupdate::replaceDatabase(db, path, serve("<html>maintenance</html>"));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("当選番号データベースとして使えません")));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});

    // A file made read-only is not written.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    r = drawupdate::replaceDatabase(db, path, serve(second));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("読み取り専用")));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);

    // A sound file: its draws are taken, the backup holds the draws from before.
    r = drawupdate::replaceDatabase(db, path, serve(second));
    QVERIFY2(r.ok && r.reconnected, qPrintable(r.error));
    QCOMPARE(testsupport::drawsOf(path), testsupport::drawsOf(newerPath));
    QCOMPARE(testsupport::drawsOf(path + ".bak"), firstDraws);
    QCOMPARE(leftovers(), QStringList{});
    // Two updates in a row: the backup holds the draws from before the second.
    newer[1] << QList<int>{1502, 1, 3, 5, 7, 9, 11, 13};
    const QString thirdPath = d.filePath("third.source");
    QVERIFY(testsupport::makeDrawDatabase(thirdPath, newer));
    r = drawupdate::replaceDatabase(db, path, serve(readAll(thirdPath)));
    QVERIFY(r.ok);
    QCOMPARE(testsupport::drawsOf(path), testsupport::drawsOf(thirdPath));
    QCOMPARE(testsupport::drawsOf(path + ".bak"), testsupport::drawsOf(newerPath));
    // One more update that finds nothing new writes nothing: the backup
    // stays the copy from before the last change.
    const QByteArray third = readAll(path);
    r = drawupdate::replaceDatabase(db, path, serve(readAll(thirdPath)));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.changes, QStringLiteral("新しい当選番号はありませんでした。"));
    QCOMPARE(readAll(path), third);
    QCOMPARE(testsupport::drawsOf(path + ".bak"), testsupport::drawsOf(newerPath));
    QVERIFY(QFile::remove(thirdPath));
    QCOMPARE(leftovers(), QStringList{});
    const QByteArray now = readAll(path);

    // Files that a killed attempt (of this or an older version) left beside
    // the database go with the next attempt.
    for (const char* f : {".bak.part", ".download", ".download-wal", ".download-shm"})
      QVERIFY(writeAll(path + f, "left behind"));
    r = drawupdate::replaceDatabase(db, path, serve(now));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(leftovers(), QStringList{});
  }

  // No backup, no update; the message says why, and the database stays as
  // it was.
  void backupCannotBeMade_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // %1: the data folder
    QTest::newRow("a folder in its place")
        << "folder"
        << "バックアップと同じ名前のフォルダー（%1/Tessaly.db.bak）があるため、更新を中止しました。";
    // What stands in the way is named, not the backup, an ordinary file.
    QTest::newRow("a folder in the place of its copy")
        << "folder in the copy's place"
        << "バックアップを作るときに使う名前のフォルダー（%1/Tessaly.db.bak.part）があるため、更新を中止しました。";
    QTest::newRow("a folder that cannot be written") << "read-only folder"
                                                     << "書き込みの権限がありません";
  }
  void backupCannotBeMade() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == "read-only folder" && ::geteuid() == 0)
      QSKIP("the superuser writes into any folder, whatever its permissions");
    QTemporaryDir top;
    const QString folder = top.filePath("data");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/Tessaly.db";
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    Draws newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = top.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    reason = reason.arg(folder);
    if (kind == "folder") QVERIFY(QDir(folder).mkdir("Tessaly.db.bak"));
    if (kind == "folder in the copy's place") {
      QVERIFY(writeAll(path + ".bak", "earlier"));
      QVERIFY(QDir(folder).mkpath("Tessaly.db.bak.part/kept"));
    }
    Database db;
    QVERIFY(db.open(path));
    const QByteArray before = readAll(path);
    if (kind == "read-only folder")
      QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("バックアップ")) && r.error.contains(reason), qPrintable(r.error));
    QCOMPARE(readAll(path), before);
    QCOMPARE(rowsOf(db, "LOTO6").size(), 2);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll("Tessaly.db.bak");
    if (kind == "folder in the copy's place") {
      // The folder stays as it was, and so does the backup.
      QVERIFY(left.removeAll("Tessaly.db.bak.part") == 1);
      QVERIFY(QFileInfo(path + ".bak.part/kept").isDir());
      QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    }
    QCOMPARE(left, QStringList{"Tessaly.db"});
  }

  // The backup may be read by no one the database keeps out, and by
  // everyone it lets in: it takes the database's permissions, owner and
  // group.
  void backupTakesTheDatabasesPermissions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("owner");  // -1: the user's own
    QTest::addColumn<int>("group");  // -1: the user's own
    QTest::newRow("the owner only") << 0600 << -1 << -1;
    QTest::newRow("the owner and the group") << 0660 << -1 << -1;
    QTest::newRow("everyone may read") << 0644 << -1 << -1;
    QTest::newRow("another group may read") << 0640 << -1 << 100;
    QTest::newRow("another user's, another group's") << 0640 << 65534 << 100;
  }
  void backupTakesTheDatabasesPermissions() {
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(int, group);
    if ((owner != -1 || group != -1) && ::geteuid() != 0)
      QSKIP("only the superuser can give the database to any user and group");
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    QVERIFY(::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(group)) == 0);
    struct stat database {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &database) == 0);
    Draws newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    Database db;
    QVERIFY(db.open(path));
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY2(r.ok, qPrintable(r.error));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path + ".bak").constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), mode);
    QCOMPARE(st.st_uid, database.st_uid);
    QCOMPARE(st.st_gid, database.st_gid);
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), mode);
    QCOMPARE(st.st_gid, database.st_gid);
  }

  // A user who may write the database but is not in its group (it grants
  // its group reading): the backup cannot be given that group and stays in
  // the user's own, where it grants nothing to the group; the update goes
  // through. The user's folders lie where that user can reach them, also
  // when the system's temporary folder is closed to others.
  void backupOutsideTheDatabasesGroup_data() {
    QTest::addColumn<bool>("closedTemp");  // the temporary folder of mode 0700
    QTest::newRow("temporary folder as it is") << false;
    QTest::newRow("temporary folder of mode 0700") << true;
  }
  void backupOutsideTheDatabasesGroup() {
    QFETCH(bool, closedTemp);
    if (::geteuid() != 0) QSKIP("only the superuser can give a database to a group its user is not in");
    constexpr uid_t kNobody = 65534;
    QTemporaryDir closed;
    QVERIFY(::chmod(QFile::encodeName(closed.path()).constData(), 0700) == 0);
    std::optional<TemporaryFolderAs> closedAs;
    if (closedTemp) closedAs.emplace(closed.path());
    // Beside the temporary folder, or in /tmp when others may not enter it.
    QString base = QDir::tempPath();
    if (!othersMayEnter(base)) base = QStringLiteral("/tmp");
    if (!othersMayEnter(base))
      QSKIP(qPrintable(QStringLiteral("the user nobody can enter neither %1 nor /tmp").arg(QDir::tempPath())));
    const QString pattern = base + QStringLiteral("/tst_draw_entry-XXXXXX");
    QTemporaryDir d(pattern), t(pattern);
    QVERIFY(d.isValid() && t.isValid());
    QVERIFY(::chown(QFile::encodeName(d.path()).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chown(QFile::encodeName(t.path()).constData(), kNobody, kNobody) == 0);
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    Draws newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const QByteArray file = readAll(source);
    const QStringList before = testsupport::drawsOf(path);
    const TemporaryFolderAs as(t.path());
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
      // The user nobody, in no group but its own.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      testsupport::endWithParent(test);
      Database db;
      if (!db.open(path)) {
        std::fprintf(stderr, "the user nobody cannot open %s\n", qPrintable(path));
        ::_exit(3);
      }
      const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(file));
      if (!r.ok) std::fprintf(stderr, "%s\n", qPrintable(r.error));
      ::_exit(r.ok ? 0 : 4);
    }
    int status = 0;
    QVERIFY(::waitpid(pid, &status, 0) == pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(testsupport::drawsOf(path), testsupport::drawsOf(source));
    QCOMPARE(testsupport::drawsOf(path + ".bak"), before);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path + ".bak").constData(), &st) == 0);
    QCOMPARE(st.st_uid, kNobody);
    QCOMPARE(st.st_gid, gid_t(kNobody));
    QCOMPARE(int(st.st_mode & 0777), 0600);
  }

  // The copy of the database that a killed attempt left beside it is
  // settled by the next attempt. A copy that carries no mark of a commit
  // (a whole copy of the database from before, made by a version that
  // marked nothing), a copy cut short (killed while it copied) and one
  // beside its journal go, and the earlier backup stays.
  void leftoverCopySettled_data() {
    QTest::addColumn<QString>("left");  // what the killed attempt left
    QTest::newRow("a whole copy from before, without a mark") << "before commit";
    QTest::newRow("a whole copy of the database as it is") << "same";
    QTest::newRow("a copy cut short") << "cut";
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("a copy beside its journal") << "journal";
  }
  void leftoverCopySettled() {
    QFETCH(QString, left);
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    Draws many = kSmall;
    for (int n = 2; n <= 400; ++n) many[3] << QList<int>{n, n % 10, (n / 10) % 10, n % 7, n % 3};
    QVERIFY(testsupport::makeDrawDatabase(path, many));
    QVERIFY(writeAll(path + ".bak", "earlier"));
    const QByteArray copy = readAll(path);
    QVERIFY(copy.size() > 4 * 4096);
    Database db;
    QVERIFY(db.open(path));
    const QString part = path + ".bak.part";
    if (left == "before commit" || left == "journal") QVERIFY(writeAll(part, copy));
    if (left == "journal") QVERIFY(writeAll(part + "-journal", QByteArray(512, 'j')));
    if (left == "same") QVERIFY(writeAll(part, copy));
    if (left == "cut") QVERIFY(writeAll(part, copy.left(copy.size() / 2)));
    if (left == "empty") QVERIFY(writeAll(part, ""));
    // The draws differ from the copy's since (a draw stored by hand).
    if (left != "same") {
      QString error;
      QVERIFY2(drawentry::storeDraw(db, 1, 1501, {2, 4, 6, 8, 10, 12, 14}, &error), qPrintable(error));
    }
    const QByteArray now = readAll(path);
    // The next update finds nothing new: it writes nothing.
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(now));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.changes, QStringLiteral("新しい当選番号はありませんでした。"));
    QCOMPARE(readAll(path), now);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"Tessaly.db", "Tessaly.db.bak"}));
  }

  // An update killed once its copy was made leaves the copy beside the
  // database. The next update makes it the backup only where the killed
  // update's commit took effect: then it holds the draws that commit
  // rewrote. Killed before, the backup from before stays, although a draw
  // stored by hand since makes the database's draws differ from the
  // copy's; so also when the next update finds nothing new or is refused.
  void leftoverOfAKilledUpdate_data() {
    QTest::addColumn<int>("step");  // a KillAt
    QTest::addColumn<bool>("refused");  // the next update is refused for too many changes
    QTest::addColumn<bool>("becomesBackup");
    QTest::newRow("killed at its first write") << int(KillAt::FirstWrite) << false << false;
    QTest::newRow("killed just before its commit") << int(KillAt::BeforeCommit) << false << false;
    QTest::newRow("killed before its commit, next one refused") << int(KillAt::BeforeCommit) << true << false;
    QTest::newRow("killed just after its commit") << int(KillAt::AfterCommit) << false << true;
    QTest::newRow("killed after its commit, next one refused") << int(KillAt::AfterCommit) << true << true;
  }
  void leftoverOfAKilledUpdate() {
    QFETCH(int, step);
    const auto at = KillAt(step);
    QFETCH(bool, refused);
    QFETCH(bool, becomesBackup);
    QTemporaryDir d, sources, t;
    const QString path = d.filePath("Tessaly.db");
    const QString backup = path + ".bak";
    Draws many = kSmall;
    for (int n = 2; n <= 400; ++n) many[3] << QList<int>{n, n % 10, (n / 10) % 10, n % 7, n % 3};
    QVERIFY(testsupport::makeDrawDatabase(path, many));
    QVERIFY(testsupport::makeDrawDatabase(backup, kSmall));
    const QByteArray earlier = readAll(backup);
    const QStringList before = testsupport::drawsOf(path);
    Draws newer = many;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = sources.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const TemporaryFolderAs as(t.path());

    QVERIFY(updateKilledAt(path, readAll(source), at));
    QVERIFY(QFileInfo(path + ".bak.part").isFile());
    // Killed just before its commit, the update left the journal that
    // undoes what it wrote; the next reader rolls it back.
    QCOMPARE(QFileInfo::exists(path + "-journal"), at == KillAt::BeforeCommit);
    QCOMPARE(readAll(backup), earlier);
    QCOMPARE(testsupport::drawsOf(path), at == KillAt::AfterCommit ? testsupport::drawsOf(source) : before);

    Database db;
    QVERIFY(db.open(path));
    QString error;
    QVERIFY2(drawentry::storeDraw(db, 2, 2, {3, 9, 12, 20, 31, 7}, &error), qPrintable(error));
    const QByteArray now = readAll(path);
    QByteArray offered = now;
    if (refused) {
      // 101 of Numbers4's stored draws with other digits.
      Draws changed = many;
      for (int n = 2; n <= 102; ++n) changed[3][n - 1][1] = (n % 10 + 1) % 10;
      const QString file = sources.filePath("changed.source");
      QVERIFY(testsupport::makeDrawDatabase(file, changed));
      offered = readAll(file);
    }
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(offered));
    if (refused) {
      QVERIFY(!r.ok);
      QVERIFY2(r.error.contains(QStringLiteral("101回分が別の番号になります")), qPrintable(r.error));
    } else {
      QVERIFY2(r.ok, qPrintable(r.error));
      QCOMPARE(r.changes, QStringLiteral("新しい当選番号はありませんでした。"));
    }
    QCOMPARE(readAll(path), now);
    if (becomesBackup)
      QCOMPARE(testsupport::drawsOf(backup), before);
    else
      QCOMPARE(readAll(backup), earlier);
    QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"Tessaly.db", "Tessaly.db.bak"}));
    // The killed attempt's folder went with the next attempt.
    QCOMPARE(QDir(t.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{});
  }

  // Whatever else stands under the name of the copy proves no commit: the
  // next update removes that name (a file it links to stays as it was) and
  // the backup stays as it was, with its owner and permissions; the update
  // after that makes its backup as ever.
  void foreignLeftoverGoes_data() {
    QTest::addColumn<QString>("left");
    QTest::newRow("a draw database 300 draws older than the backup") << "older";
    QTest::newRow("an unrelated draw database") << "unrelated";
    QTest::newRow("a copy of the backup that everyone may write") << "open to everyone";
    QTest::newRow("a copy of the backup of another user, open to everyone") << "another user's";
    QTest::newRow("a hard link of the backup") << "hard link";
    QTest::newRow("a link to an older draw database") << "link";
    QTest::newRow("a copy of the database") << "database";
  }
  void foreignLeftoverGoes() {
    QFETCH(QString, left);
    if (left == "another user's" && ::geteuid() != 0) QSKIP("only the superuser can give a file to another user");
    QTemporaryDir d, sources, t;
    const QString path = d.filePath("Tessaly.db");
    const QString backup = path + ".bak";
    const QString part = path + ".bak.part";
    const QByteArray name = QFile::encodeName(part);
    const Draws first = drawsOfEveryGame(400);
    QVERIFY(testsupport::makeDrawDatabase(path, first));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    const QStringList firstDraws = testsupport::drawsOf(path);
    const QString older = sources.filePath("older.db");
    QVERIFY(testsupport::makeDrawDatabase(older, drawsOfEveryGame(100)));
    const QByteArray olderBytes = readAll(older);
    const TemporaryFolderAs as(t.path());
    Database db;
    QVERIFY(db.open(path));
    // A real update first: the backup is its copy.
    Draws second = first;
    second[1] << QList<int>{401, 2, 4, 6, 8, 10, 12, 14};
    const QString source = sources.filePath("second.source");
    QVERIFY(testsupport::makeDrawDatabase(source, second));
    drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY2(r.ok && r.changed, qPrintable(r.error));
    QString error;
    QVERIFY2(drawentry::storeDraw(db, 2, 401, {3, 9, 12, 20, 31, 7}, &error), qPrintable(error));
    const QByteArray backupBytes = readAll(backup);
    QCOMPARE(testsupport::drawsOf(backup), firstDraws);

    if (left == "older") QVERIFY(QFile::copy(older, part));
    if (left == "unrelated") QVERIFY(testsupport::makeDrawDatabase(part, kSmall));
    if (left == "open to everyone" || left == "another user's") {
      QVERIFY(QFile::copy(backup, part));
      QVERIFY(::chmod(name.constData(), 0666) == 0);
    }
    if (left == "another user's") QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
    if (left == "hard link") QVERIFY(::link(QFile::encodeName(backup).constData(), name.constData()) == 0);
    if (left == "link") QVERIFY(QFile::link(older, part));
    if (left == "database") QVERIFY(QFile::copy(path, part));
    QVERIFY(QFileInfo::exists(part) || QFileInfo(part).isSymLink());

    // An update that finds nothing new.
    const QByteArray now = readAll(path);
    r = drawupdate::replaceDatabase(db, path, serving(now));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.changes, QStringLiteral("新しい当選番号はありませんでした。"));
    QCOMPARE(readAll(path), now);
    QCOMPARE(readAll(backup), backupBytes);
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(backup).constData(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(int(st.st_mode & 07777), 0600);
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(st.st_nlink, nlink_t(1));
    QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"Tessaly.db", "Tessaly.db.bak"}));
    QCOMPARE(readAll(older), olderBytes);

    // The next update that brings a draw makes its backup.
    const QStringList stored = testsupport::drawsOf(path);
    Draws third = second;
    third[1] << QList<int>{402, 1, 3, 5, 7, 9, 11, 13};
    QVERIFY(testsupport::makeDrawDatabase(sources.filePath("third.source"), third));
    r = drawupdate::replaceDatabase(db, path, serving(readAll(sources.filePath("third.source"))));
    QVERIFY2(r.ok && r.changed, qPrintable(r.error));
    QCOMPARE(testsupport::drawsOf(backup), stored);
    QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"Tessaly.db", "Tessaly.db.bak"}));
  }

  // A database made read-only while the download ran is told as such, not
  // as a backup that could not be made; nothing changes.
  void madeReadOnlyDuringTheDownload_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("its permissions") << "permissions";
    QTest::newRow("its file system") << "file system";
  }
  void madeReadOnlyDuringTheDownload() {
    QFETCH(QString, how);
    if (how == "file system" && ::geteuid() != 0) QSKIP("only the superuser can mount a folder read-only");
    QTemporaryDir d;
    const QString folder = d.filePath("data");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/Tessaly.db";
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(writeAll(path + ".bak", "earlier"));
    Draws newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const QByteArray file = readAll(source);
    const QByteArray before = readAll(path);
    Database db;
    QVERIFY(db.open(path));
    // The folder mounted read-only over itself, in this process's own
    // mount namespace: what is open stays open, but nothing is written
    // there any more. Outside the process nothing is mounted, so a run
    // killed meanwhile leaves a folder that can be removed.
    std::optional<ReadOnlyFolder> readOnly;
    QByteArray inside, outside;  // the mount tables meanwhile
    QString refused;
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, [&](const QString& target) {
      if (how == "permissions") {
        if (!QFile::setPermissions(path, QFileDevice::ReadOwner)) refused = "chmod";
      } else {
        readOnly.emplace(folder);
        refused = readOnly->skipReason();
        inside = mounttable::of(QStringLiteral("/proc/self/mountinfo"));
        outside = privatemounts::outsideTable();
      }
      return fetchedIf(writeAll(target, file));
    });
    if (how == "file system" && !refused.isEmpty()) QSKIP(qPrintable(refused));
    QVERIFY(refused.isEmpty());
    if (how == "file system") {
      QVERIFY(mounttable::mountedIn(inside, folder));
      QVERIFY(!outside.isEmpty());
      QVERIFY2(!mounttable::mountedIn(outside, folder), "the read-only folder was mounted for the whole machine");
    }
    QVERIFY(!r.ok && r.reconnected);
    QCOMPARE(r.error, QStringLiteral("データベース（%1）は読み取り専用のため、更新しませんでした。").arg(path));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    QVERIFY(!QFileInfo::exists(path + ".bak.part"));
    if (how == "permissions") QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }

  // A temporary folder that cannot take the download is named, with why;
  // nothing is fetched and nothing changes.
  void unusableTemporaryFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << "file"
                            << "フォルダーではありません";
    QTest::newRow("a missing folder") << "missing"
                                      << "見つかりません";
    QTest::newRow("a read-only folder") << "read-only"
                                        << "書き込みの権限がありません";
  }
  void unusableTemporaryFolder() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(writeAll(path + ".bak", "earlier"));
    const QByteArray before = readAll(path);
    QString temp = d.filePath(kind);
    if (kind == "read-only" && ::geteuid() == 0)
      QSKIP("the superuser writes into any folder, whatever its permissions");
    if (kind == "file")
      QVERIFY(writeAll(temp, "a file"));
    else if (kind == "read-only")
      QVERIFY(QDir().mkdir(temp) && QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Database db;
    QVERIFY(db.open(path));
    bool fetched = false;
    drawupdate::Result r;
    {
      const TemporaryFolderAs as(temp);
      r = drawupdate::replaceDatabase(db, path, [&](const QString& target) {
        fetched = true;
        return fetchedIf(writeAll(target, before));
      });
    }
    QVERIFY(!r.ok && r.reconnected && !fetched);
    QCOMPARE(r.error,
             QStringLiteral("一時フォルダー（%1）を使えないため、更新しませんでした（%2）。").arg(temp, reason));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
  }

  // What killed attempts left under the temporary folder goes with the next
  // attempt: a folder "lumarix-update-" and six letters or digits of this
  // user whose lock can be taken. A folder whose attempt still runs (its
  // lock held through another open file, in this program or another,
  // among them an attempt running at the same time) stays, and so does
  // anything else.
  void deadAttemptsGo() {
    QTemporaryDir d;
    QTemporaryDir t;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const auto folderAt = [](const QString& f, bool lockFile) {
      QDir().mkpath(f + "/inside");
      writeAll(f + "/Tessaly.db", "left behind");
      writeAll(f + "/inside/part", "left behind");
      if (lockFile) writeAll(f + "/lock", "");
      return f;
    };
    const auto folder = [&](const QString& name, bool lockFile) { return folderAt(t.filePath(name), lockFile); };
    folder("lumarix-update-dead01", true);
    folder("lumarix-update-DEAD02", true);
    const QString live = folder("lumarix-update-live01", true);
    const QString child = folder("lumarix-update-live02", true);
    QStringList kept{"lumarix-update-live01", "lumarix-update-live02"};
    for (const char* name :
         {"lumarix-update-start1", "lumarix-update-dead", "lumarix-update-dead003", "lumarix-dead01"}) {
      folder(name, QByteArray(name) != "lumarix-update-start1");
      kept << name;
    }
    // Without a lock file and unchanged for two hours: an attempt that ended
    // before it took its lock, or one of an earlier version.
    const QByteArray old = QFile::encodeName(folder("lumarix-update-old001", false));
    const struct timeval twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    QVERIFY(::utimes(old.constData(), twoHoursAgo) == 0);
    const QString elsewhere = folderAt(d.filePath("elsewhere"), true);
    QVERIFY(QFile::link(elsewhere, t.filePath("lumarix-update-link01")));
    kept << "lumarix-update-link01";
    // The lock of one held here, through another open file ...
    const int held = ::open(QFile::encodeName(live + "/lock").constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0 && lockWhole(held));
    // ... and of another held by another program.
    int locked[2], done[2];
    QVERIFY(::pipe(locked) == 0 && ::pipe(done) == 0);
    const QByteArray childLock = QFile::encodeName(child + "/lock");
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      testsupport::endWithParent(test);
      const int fd = ::open(childLock.constData(), O_RDWR);
      char c = fd >= 0 && lockWhole(fd) ? 'y' : 'n';
      if (::write(locked[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
      ::_exit(0);
    }
    QVERIFY(pid > 0);
    char answer = 0;
    QVERIFY(::read(locked[0], &answer, 1) == 1 && answer == 'y');

    Database db;
    QVERIFY(db.open(path));
    Database second;  // another attempt, at the same time
    QVERIFY(second.open(path));
    drawupdate::Result r, other;
    QString own;
    {
      const TemporaryFolderAs as(t.path());
      r = drawupdate::replaceDatabase(db, path, [&](const QString& target) {
        own = QFileInfo(target).absolutePath();
        if (!writeAll(target, readAll(source))) return drawupdate::Fetched{};
        other = drawupdate::replaceDatabase(second, path, serving(readAll(source)));
        return fetchedIf(QFileInfo::exists(target));
      });
    }
    const char c = 'x';
    QVERIFY(::write(done[1], &c, 1) == 1);
    int status = -1;
    QVERIFY(::waitpid(pid, &status, 0) == pid);
    ::close(held);
    for (int fd : {locked[0], locked[1], done[0], done[1]}) ::close(fd);

    QVERIFY2(other.ok, qPrintable(other.error));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(QFileInfo(own).fileName().startsWith("lumarix-update-"));
    QCOMPARE(testsupport::drawsOf(path), testsupport::drawsOf(source));
    QStringList left = QDir(t.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
    QVERIFY(QFileInfo::exists(elsewhere + "/Tessaly.db") && QFileInfo::exists(elsewhere + "/lock"));
    QVERIFY(QFileInfo::exists(live + "/inside/part") && QFileInfo::exists(child + "/Tessaly.db"));
  }

  // A folder of a killed attempt of another user stays, though its lock can
  // be taken: only its owner's attempts clear it.
  void anotherUsersAttemptStays() {
    if (::geteuid() != 0) QSKIP("only the superuser can give a folder to another user");
    QTemporaryDir d;
    QTemporaryDir t;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    Draws newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const QString other = t.filePath("lumarix-update-other1");
    QVERIFY(QDir().mkpath(other + "/inside"));
    QVERIFY(writeAll(other + "/lock", "") && writeAll(other + "/inside/part", "left behind"));
    QVERIFY(::chown(QFile::encodeName(other).constData(), 65534, 65534) == 0);
    Database db;
    QVERIFY(db.open(path));
    drawupdate::Result r;
    {
      const TemporaryFolderAs as(t.path());
      r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(testsupport::drawsOf(path), testsupport::drawsOf(source));
    QCOMPARE(QDir(t.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"lumarix-update-other1"});
    QVERIFY(QFileInfo::exists(other + "/lock") && QFileInfo::exists(other + "/inside/part"));
  }

  // The update writes into the user's own file through the program's own
  // connection: whatever the downloaded file carries besides its draws
  // (constraints, indexes, journal mode, letter case) stays out, and the
  // live file keeps its schema, journal mode, permissions and path, here a
  // link. A second running program reads the new draws at once and its own
  // stores go on into the same file, also of the games whose file carried
  // constraints against them.
  void theLiveFileStaysTheUsers() {
    QTemporaryDir d;
    const QString real = d.filePath("real.db");
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(real, kSmall));
    QVERIFY(QFile::link(real, path));
    QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(db.execScript("PRAGMA journal_mode=WAL;"));
    const QStringList schema = schemaOf(db);
    Database second;  // another running Lumarix
    QVERIFY(second.open(path));
    QCOMPARE(rowsOf(second, "LOTO6").size(), 2);

    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    newer[4] << QList<int>{2, 1, 2, 3};
    const QString source = d.filePath("hostile.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    {
      Database h;
      QVERIFY(h.open(source));
      QVERIFY2(h.execScript(
          "CREATE TABLE t AS SELECT * FROM LOTO6; DROP TABLE LOTO6;"
          "CREATE TABLE loto6 (回数 INTEGER PRIMARY KEY CHECK(回数 <= 2146), N1, N2, N3, N4, N5, N6, B1);"
          "INSERT INTO loto6 SELECT * FROM t; DROP TABLE t;"
          "CREATE UNIQUE INDEX firstOnce ON loto6(N1) WHERE N1 < 10;"
          "CREATE INDEX overflow ON LOTO7(N1 * 4611686018427387904);"
          "CREATE TABLE n3 AS SELECT * FROM Numbers3; DROP TABLE Numbers3;"
          "CREATE TABLE numbers3 (回数 INTEGER PRIMARY KEY, N1 CHECK(N1 < 6), N2, N3);"
          "INSERT INTO numbers3 SELECT * FROM n3; DROP TABLE n3; ANALYZE; PRAGMA journal_mode=WAL;"),
          qPrintable(h.lastDetail()));
    }
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY2(r.ok, qPrintable(r.error));

    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), real);
    QCOMPARE(QFile::permissions(real), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
    QueryResult mode;
    QVERIFY(db.query("PRAGMA journal_mode;", &mode));
    QCOMPARE(mode.rows[0][0].toString(), QStringLiteral("wal"));
    QCOMPARE(schemaOf(db), schema);
    QCOMPARE(testsupport::drawsOf(real), testsupport::drawsOf(source));
    // The other program sees the new draws and stores into the same file,
    // where the downloaded file's constraints would have refused it.
    QCOMPARE(rowsOf(second, "LOTO6").size(), 3);
    QString error;
    QVERIFY2(drawentry::storeDraw(second, 1, 3000, {10, 2, 3, 4, 5, 6, 7}, &error), qPrintable(error));
    QVERIFY2(drawentry::storeDraw(second, 4, 3, {9, 9, 9}, &error), qPrintable(error));
    QVERIFY2(drawentry::storeDraw(db, 0, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, &error), qPrintable(error));
    QCOMPARE(rowsOf(db, "LOTO6").last().first(), qint64(3000));
    QCOMPARE(rowsOf(db, "Numbers3").size(), 3);
    QCOMPARE(rowsOf(second, "LOTO7").size(), 2);
    // Beside the database: its link, its file, SQLite's files of a WAL
    // database in use, the backup and the source of this test.
    QStringList files = QDir(d.path()).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    files.sort();
    QCOMPARE(files, QStringList({"Tessaly.db", "Tessaly.db.bak", "hostile.source", "real.db", "real.db-shm",
                                 "real.db-wal"}));
  }

  // Another program in the middle of a write: the update waits for it once,
  // then gives way with nothing changed, and the other program's commit
  // lands in the file the program goes on reading. A store meanwhile says
  // why in Japanese, without SQL or SQLite's English.
  void anotherProgramsWriteIsKept() {
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(writeAll(path + ".bak", "earlier"));
    Database db;
    QVERIFY(db.open(path));
    Database other;
    QVERIFY(other.open(path));
    QVERIFY(other.execScript("BEGIN IMMEDIATE; INSERT INTO LOTO6 VALUES (1600, 1, 2, 3, 4, 5, 6, 7);"));
    const QByteArray before = readAll(path);

    QString error;
    QVERIFY(!drawentry::storeDraw(db, 1, 1601, {1, 2, 3, 4, 5, 6, 7}, &error));
    QVERIFY2(error.contains(QStringLiteral("他のプログラムが使用中です")), qPrintable(error));
    for (const char* english : {"BEGIN", "locked", "failed", "database"}) QVERIFY2(!error.contains(english), qPrintable(error));

    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, newer));
    const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("他のプログラムが使用中のため、更新しませんでした")), qPrintable(r.error));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    QVERIFY(other.execScript("COMMIT;"));
    QCOMPARE(rowsOf(db, "LOTO6").last().first(), qint64(1600));
  }

  // Another program holding the file for as long as it likes: a reader of
  // a rollback-journal database while a merge larger than the page cache
  // (which must write into the file before its commit) goes on, or a
  // writer that keeps even readers out. The update waits for it once, a
  // few seconds at most, then refuses with nothing changed; once the other
  // program is gone the same file is taken.
  void anotherProgramIsWaitedForOnce_data() {
    QTest::addColumn<QString>("hold");  // what the other program runs
    QTest::newRow("a reader") << "BEGIN; SELECT count(*) FROM LOTO6;";
    QTest::newRow("a writer") << "BEGIN EXCLUSIVE;";
  }
  void anotherProgramIsWaitedForOnce() {
    QFETCH(QString, hold);
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QVERIFY(writeAll(path + ".bak", "earlier"));
    const QString source = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(source, kSmall));
    {
      Database f;
      QVERIFY(f.open(source));
      Transaction tx(f);
      Statement insert(f, "INSERT INTO LOTO6 VALUES (?, 1, 2, 3, 4, 5, 6, 7);");
      for (qint64 n = 1; n <= drawupdate::kMaxAddedDraws; ++n) QVERIFY(insert.run({2000 + n}));
      QVERIFY(tx.commit());
    }
    Database db;
    QVERIFY(db.open(path));
    QueryResult mode;
    QVERIFY(db.query("PRAGMA journal_mode;", &mode));
    QCOMPARE(mode.rows[0][0].toString(), QStringLiteral("delete"));
    QVERIFY(db.execScript("PRAGMA cache_size=16;"));  // 64 kB: far less than the merge
    Database other;
    QVERIFY(other.open(path));
    QVERIFY(other.execScript(hold));
    const QByteArray before = readAll(path);

    // One wait is some thirty sleeps; a wait again and again is stopped
    // here, by the other program going, so that the test ends either way.
    int sleeps = 0;
    bool released = false;
    drawupdate::Result r;
    {
      const Database::BusyWaitHook stop([&] {
        if (++sleeps == 100) released = other.execScript("COMMIT;");
      });
      r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    }
    QVERIFY2(!released, "the update waited for the other program again and again");
    QVERIFY(sleeps > 0);
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("他のプログラムが使用中のため、更新しませんでした")), qPrintable(r.error));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    QVERIFY(!QFileInfo::exists(path + ".bak.part"));

    QVERIFY(other.execScript("COMMIT;"));
    QCOMPARE(rowsOf(other, "LOTO6").size(), 2);
    r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(rowsOf(other, "LOTO6").size(), 2 + int(drawupdate::kMaxAddedDraws));
  }

  // A reason set in parentheses inside a sentence ends that sentence once:
  // never "。）。"; and parentheses never stand inside parentheses: a
  // reason that holds its own follows the sentence on a line of its own.
  void oneFullStop_data() {
    QTest::addColumn<QString>("sql");  // run on the database first
    QTest::addColumn<bool>("update");  // an update, else a store
    QTest::addColumn<QString>("expected");
    QTest::newRow("a store refused by a trigger of the database")
        << "CREATE TRIGGER refuse BEFORE INSERT ON LOTO6 BEGIN SELECT RAISE(ABORT, 'この回は保存できません。'); END;"
        << false
        << "当選番号データベースに書き込めません（データベースの制約に合わない値です：この回は保存できません）。";
    QTest::newRow("an update of a table with a column too many")
        << "ALTER TABLE LOTO6 ADD COLUMN note;" << true
        << "今のデータベースのLOTO6を読めないため、更新しませんでした。\n"
           "テーブル LOTO6 の列が 9 列あります（回数と番号の 8 列のはずです）。";
    QTest::newRow("a store into a database that may only be read")
        << "PRAGMA query_only=ON;" << false << "当選番号データベースに書き込めません（読み取り専用です）。";
    QTest::newRow("a store refused by a trigger whose reason has parentheses")
        << "CREATE TRIGGER refuse BEFORE INSERT ON LOTO6 BEGIN SELECT RAISE(ABORT, '保存できません（締切後）。'); END;"
        << false
        << "当選番号データベースに書き込めません。\nデータベースの制約に合わない値です：保存できません（締切後）。";
  }
  void oneFullStop() {
    QFETCH(QString, sql);
    QFETCH(bool, update);
    QFETCH(QString, expected);
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    Database db;
    QVERIFY(db.open(path));
    QVERIFY2(db.execScript(sql), qPrintable(db.lastDetail()));
    QString error;
    if (update) {
      Draws newer = kSmall;
      newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
      const QString source = d.filePath("newer.source");
      QVERIFY(testsupport::makeDrawDatabase(source, newer));
      const drawupdate::Result r = drawupdate::replaceDatabase(db, path, serving(readAll(source)));
      QVERIFY(!r.ok);
      error = r.error;
    } else {
      QVERIFY(!drawentry::storeDraw(db, 1, 1501, {2, 4, 6, 8, 10, 12, 14}, &error));
    }
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("。）。")), qPrintable(error));
    QVERIFY2(!nestedParentheses(error), qPrintable(error));
  }

  // A file replaced under a running program (renamed over by another tool)
  // is named at its next write, and nothing is written.
  void writeAfterTheFileWasReplaced() {
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    Database self;
    QVERIFY(self.open(path));
    const QString other = d.filePath("other.db");
    QVERIFY(testsupport::makeDrawDatabase(other, kSmall));
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    QString error;
    QVERIFY(!drawentry::storeDraw(self, 1, 1600, {1, 2, 3, 4, 5, 6, 7}, &error));
    QVERIFY2(error.contains(QStringLiteral("置き換えられました")), qPrintable(error));
    bool deleted = true;
    QVERIFY(!drawentry::deleteDraw(self, 1, 1500, &deleted, &error));
    QVERIFY(error.contains(QStringLiteral("起動し直して")));
    Database fresh;
    QVERIFY(fresh.open(path));
    QCOMPARE(rowsOf(fresh, "LOTO6").size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestDrawEntry)
#include "tst_draw_entry.moc"
