// The draw database: opening, the sample database built from the shipped
// draws, and the statements the windows send.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <unistd.h>

#include "base/database.h"
#include "base/draw_database.h"
#include "base/games.h"
#include "base/sample_db.h"
#include "testsupport.h"

namespace {
// Keeps the text of every statement a connection runs.
int keepStatementText(unsigned, void* sent, void* stmt, void*) {
  static_cast<QStringList*>(sent)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
  return 0;
}
}  // namespace

class TestDrawDatabase : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString full_;  // full sample database, built once

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    full_ = dir_.filePath("Tessaly.db");
    QString error;
    QVERIFY2(createSampleDatabase(testsupport::drawsDir(), full_, &error), qPrintable(error));
  }

  void openRefusesMissingAndForeignFiles() {
    Database db;
    const QString missing = dir_.filePath("nothing/Tessaly.db");
    QVERIFY(!db.open(missing));
    QVERIFY(!QFile::exists(missing));  // never created
    QVERIFY(!db.lastError().isEmpty());

    const QString text = dir_.filePath("notes.db");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("these are not the draws you are looking for\n");
    f.close();
    QVERIFY(!db.open(text));
    QVERIFY(!db.isOpen());
  }

  void openSaysPlainlyWhyItCannot() {
    Database db;
    QVERIFY(!db.open(dir_.path()));  // a folder
    QVERIFY2(db.lastError().contains("フォルダー"), qPrintable(db.lastError()));

    const QString locked = dir_.filePath("locked.db");
    QFile::remove(locked);
    QVERIFY(QFile::copy(full_, locked));

    // Another program holds the file for a moment: the open waits for it.
    Database other;
    QVERIFY(other.open(locked));
    QVERIFY(other.execScript("BEGIN EXCLUSIVE;"));
    // Released as soon as the open is found waiting for it.
    int waits = 0;
    bool opened = false;
    {
      const Database::BusyWaitHook release([&] {
        if (waits++ == 0) other.execScript("COMMIT;");
      });
      opened = db.open(locked);
    }
    QVERIFY2(opened, qPrintable(db.lastError()));
    QCOMPARE(waits, 1);
  }

  // A file this user may not read: the message names the permission.
  void openSaysWhenItMayNotRead() {
    if (::geteuid() == 0) QSKIP("the superuser reads every file, whatever its permissions");
    const QString forbidden = dir_.filePath("forbidden.db");
    QFile::remove(forbidden);
    QVERIFY(QFile::copy(full_, forbidden));
    QVERIFY(QFile::setPermissions(forbidden, QFileDevice::WriteOwner));
    Database db;
    const bool opened = db.open(forbidden);
    QVERIFY(QFile::remove(forbidden));
    QVERIFY(!opened);
    QVERIFY2(db.lastError().contains("権限"), qPrintable(db.lastError()));
  }

  // What a column holds is told by its values: tables whose columns are
  // declared NUMERIC, NUMBER, LONG, REAL or with no type at all hold the
  // draws as well as INTEGER columns and are read as they are.
  void declaredTypesDoNotMatter() {
    const QString path = dir_.filePath("types.db");
    QFile::remove(path);
    QVERIFY(testsupport::makeDrawDatabase(path, {}));
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(db.execScript(
        "DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数, N1, N2, N3, N4, N5, N6, B1);"
        "DROP TABLE MiniLOTO; CREATE TABLE MiniLOTO (回数 NUMERIC, N1 NUMBER, N2 LONG, N3 REAL, N4 NUMERIC, N5, B1);"
        "INSERT INTO LOTO6 VALUES (1, 1, 2, 3, 4, 5, 6, 7);"
        "INSERT INTO MiniLOTO VALUES (1, 1, 2, 3, 4, 5, 6);"));
    for (const QString& p : drawdb::tableProblems(db)) QVERIFY2(p.isEmpty(), qPrintable(p));
  }

  void tablesThatAreNoDrawTablesAreNamed() {
    // A file of zero bytes opens as an empty database: every table is missing.
    const QString empty = dir_.filePath("empty.db");
    QFile f(empty);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Database db;
    QVERIFY(db.open(empty));
    const auto none = drawdb::tableProblems(db);
    for (int g = 0; g < 5; ++g)
      QVERIFY2(none[size_t(g)].contains(gameByIndex(g).table) && none[size_t(g)].contains("ありません"),
               qPrintable(none[size_t(g)]));

    // One table without its bonus column, one with a column too many.
    const QString odd = dir_.filePath("odd.db");
    QVERIFY(testsupport::makeDrawDatabase(odd, {}));
    QVERIFY(db.open(odd));
    QVERIFY(db.execScript("DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, N1, N2, N3, N4, N5, N6);"
                          "ALTER TABLE Numbers3 ADD COLUMN X;"));
    const auto problems = drawdb::tableProblems(db);
    QCOMPARE(problems[0], QString());
    QVERIFY2(problems[1].contains("LOTO6") && problems[1].contains("7") && problems[1].contains("8"),
             qPrintable(problems[1]));
    QVERIFY2(problems[4].contains("Numbers3") && problems[4].contains("5"), qPrintable(problems[4]));
    QCOMPARE(problems[2], QString());
  }

  void sampleDatabaseHasEveryDraw_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("newest");  // the newest row as stored
    QTest::newRow("LOTO7") << 0 << 701 << "701,1,2,3,13,21,23,24,6,25";
    QTest::newRow("LOTO6") << 1 << 2145 << "2145,4,6,8,11,24,27,36";
    QTest::newRow("MiniLOTO") << 2 << 1363 << "1363,6,12,16,19,31,25";
    QTest::newRow("Numbers4") << 3 << 7109 << "7109,2,4,1,9";
    QTest::newRow("Numbers3") << 4 << 7109 << "7109,9,4,7";
  }
  void sampleDatabaseHasEveryDraw() {
    QFETCH(int, game);
    QFETCH(int, draws);
    QFETCH(QString, newest);
    Database db;
    QVERIFY(db.open(full_));
    QueryResult r;
    QVERIFY2(db.query(drawdb::allDrawsStatement(game), &r), qPrintable(db.lastError()));
    QCOMPARE(int(r.rows.size()), draws);
    QCOMPARE(r.fields.size(), gameByIndex(game).columnCount());
    QCOMPARE(r.fields.first(), QStringLiteral("回数"));
    QStringList row;
    for (const QVariant& v : r.rows.front()) row << v.toString();
    QCOMPARE(row.join(','), newest);
    QCOMPARE(r.rows.back()[0].toInt(), 1);

    // A read without ordering comes back in ascending draw order.
    QueryResult plain;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM %1;").arg(gameByIndex(game).table), &plain));
    for (size_t i = 0; i < plain.rows.size(); ++i) QCOMPARE(plain.rows[i][0].toInt(), int(i) + 1);

    int maxDraw = 0;
    QVERIFY(drawdb::maxDrawNumber(db, game, &maxDraw));
    QCOMPARE(maxDraw, draws);
  }

  void statementsAsTheWindowsSendThem() {
    QCOMPARE(drawdb::allDrawsStatement(0), QStringLiteral(" SELECT * from LOTO7 ORDER BY LOTO7.回数 DESC;"));
    QCOMPARE(drawdb::listStatement(2), QStringLiteral(" SELECT  * from MiniLOTO ORDER BY MiniLOTO.回数 DESC;"));
    Database db;
    QVERIFY(db.open(full_));
    QueryResult a, b, c;
    QVERIFY(db.query(drawdb::allDrawsStatement(2), &a));
    QVERIFY(db.query(drawdb::listStatement(2), &b));
    // Table names are not case-sensitive.
    QVERIFY(db.query(QStringLiteral("SELECT * FROM miniLOTO ORDER BY 回数 DESC;"), &c));
    QCOMPARE(a.rows, b.rows);
    QCOMPARE(a.rows, c.rows);
  }

  void singleDrawReadByBoundNumber() {
    Database db;
    QVERIFY(db.open(full_));
    bool found = false;
    std::vector<int> nums;
    QVERIFY(drawdb::readDraw(db, 1, 1, &found, &nums));
    QVERIFY(found);
    QCOMPARE(nums, (std::vector<int>{2, 8, 10, 13, 27, 30, 39}));
    // The draw after the newest does not exist.
    QVERIFY(drawdb::readDraw(db, 1, 2146, &found, &nums));
    QVERIFY(!found);
    QVERIFY(nums.empty());
  }

  void failingStatementIsReportedNotFatal() {
    Database db;
    QVERIFY(db.open(full_));
    QueryResult r;
    QVERIFY(!db.query(QStringLiteral("SELECT * FROM LOTO8;"), &r));
    QVERIFY(db.lastError().contains("LOTO8"));
    QVERIFY(r.rows.empty());
    // The connection stays usable.
    QVERIFY(db.query(drawdb::allDrawsStatement(4), &r));
    Database closed;
    QVERIFY(!closed.query(QStringLiteral("SELECT 1;"), &r));
  }

  void outsideValuesAreBoundNotSpliced() {
    const QString path = dir_.filePath("bind.db");
    QVERIFY(createSampleDatabase(testsupport::drawsDir(), path, nullptr));
    Database db;
    QVERIFY(db.open(path));
    QueryResult r;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM Numbers3 WHERE 回数 = ?;"),
                     {QStringLiteral("1; DROP TABLE Numbers3")}, &r));
    QVERIFY(r.rows.empty());
    QVERIFY(db.query(drawdb::allDrawsStatement(4), &r));
    QCOMPARE(int(r.rows.size()), 7109);
  }

  void seedingNeverOverwrites() {
    QString error;
    QVERIFY(!createSampleDatabase(testsupport::drawsDir(), full_, &error));
    QVERIFY(error.contains("exists"));
    Database db;
    QVERIFY(db.open(full_));  // still intact
  }

  void seedingRejectsBadInputAndLeavesNoFile() {
    QTemporaryDir csv;
    for (const char* name : {"loto7.csv", "loto6.csv", "miniloto.csv", "numbers4.csv", "numbers3.csv"})
      QVERIFY(QFile::copy(testsupport::drawsDir() + '/' + name, csv.filePath(name)));
    QFile f(csv.filePath("loto6.csv"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("2146,2026-10-15,1,2,3,4,5,44,7\n");  // 44 is no LOTO6 number
    f.close();
    const QString path = dir_.filePath("bad.db");
    QString error;
    QVERIFY(!createSampleDatabase(csv.path(), path, &error));
    QVERIFY2(error.contains("44"), qPrintable(error));
    QVERIFY(!QFile::exists(path));
  }

  // The entry window's reads: the newest draw of each game; every stored
  // number only where the newest is beyond what a list lists number by
  // number; a file held by another program waited for once, not per game.
  void entryDrawNumbers() {
    const QString path = dir_.filePath("entry.db");
    QVERIFY(testsupport::makeDrawDatabase(path, {{0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
                                                 {1, {{12, 1, 2, 3, 4, 5, 6, 7}, {2147483647, 1, 2, 3, 4, 5, 6, 7}}},
                                                 {3, {{5, 1, 2, 3, 4}}}}));
    Database db;
    QVERIFY(db.open(path));
    QString why;
    std::array<drawdb::DrawNumbers, 5> d = drawdb::readEntryDrawNumbers(db, &why);
    QCOMPARE(d[0].newest, qint64(1));
    QVERIFY(d[0].stored.empty());
    QCOMPARE(d[1].newest, qint64(2147483647));
    QCOMPARE(d[1].stored, (std::vector<qint64>{2147483647, 12}));
    QCOMPARE(d[3].newest, qint64(5));
    QCOMPARE(d[4].newest, qint64(0));
    for (const drawdb::DrawNumbers& g : d) QVERIFY(g.read);

    Database other;
    QVERIFY(other.open(path));
    QVERIFY(other.exec("BEGIN EXCLUSIVE;"));
    int waits = 0;
    sqlite3_busy_handler(
        db.handle(), [](void* n, int) { return ++*static_cast<int*>(n), 0; }, &waits);
    d = drawdb::readEntryDrawNumbers(db, &why);
    QVERIFY(other.exec("ROLLBACK;"));
    for (const drawdb::DrawNumbers& g : d) QVERIFY(!g.read);
    QCOMPARE(waits, 1);
    QCOMPARE(why, QStringLiteral("他のプログラムが使用中です"));
  }

  // A series of reads in one SharedWait waits for another program once in
  // all: the tables of a held file are each named as not looked at, with
  // the reason, and not as wrong; once the holder goes, they read.
  void aSeriesOfReadsWaitsOnce() {
    const QString path = dir_.filePath("series.db");
    QFile::remove(path);
    QVERIFY(testsupport::makeDrawDatabase(path, {}));
    Database db, other;
    QVERIFY(db.open(path));
    QVERIFY(other.open(path));
    QVERIFY(other.execScript("BEGIN EXCLUSIVE;"));
    int sleeps = 0;
    const Database::BusyWaitHook count([&] { ++sleeps; });
    QVERIFY(!db.exec("SELECT count(*) FROM LOTO6;"));  // one statement's wait
    const int oneWait = sleeps;
    QVERIFY(oneWait > 0);
    sleeps = 0;
    std::array<QString, 5> unread;
    std::array<QString, 5> problems;
    {
      const SharedWait once(db);
      problems = drawdb::tableProblems(db, &unread);
    }
    QCOMPARE(sleeps, oneWait);
    for (int g = 0; g < 5; ++g) {
      QCOMPARE(unread[size_t(g)], QStringLiteral("他のプログラムが使用中です"));
      QVERIFY2(problems[size_t(g)].contains(QStringLiteral("調べられません")), qPrintable(problems[size_t(g)]));
    }
    QVERIFY(other.execScript("ROLLBACK;"));
    problems = drawdb::tableProblems(db, &unread);
    for (int g = 0; g < 5; ++g) QVERIFY(problems[size_t(g)].isEmpty() && unread[size_t(g)].isEmpty());
  }

  // A transaction made while one is open is refused and leaves the open
  // one's time as it was: once that time is spent waiting for a reader of
  // another program (spills of a small page cache wait for it), no later
  // statement of the open transaction waits again.
  void transactionsDoNotNest() {
    const QString path = dir_.filePath("nested.db");
    QFile::remove(path);
    QVERIFY(testsupport::makeDrawDatabase(path, {}));
    Database db, reader;
    QVERIFY(db.open(path));
    QVERIFY(reader.open(path));
    QVERIFY(db.execScript("PRAGMA cache_size=16;"));
    int sleeps = 0;
    const Database::BusyWaitHook count([&] { ++sleeps; });
    Transaction outer(db);
    QVERIFY(outer.begun());
    QVERIFY(reader.execScript("BEGIN; SELECT count(*) FROM LOTO6;"));
    Statement insert(db, "INSERT INTO LOTO6 VALUES (?, 1, 2, 3, 4, 5, 6, 7);");
    qint64 n = 1;
    for (; n <= 3000; ++n) QVERIFY(insert.run({n}));
    const int spent = sleeps;
    QVERIFY(spent > 0);
    QString why, detail;
    {
      Transaction inner(db);
      QVERIFY(!inner.begun());
      why = db.lastError();
      detail = db.lastDetail();
    }
    for (; n <= 6000; ++n) QVERIFY(insert.run({n}));
    QCOMPARE(sleeps, spent);
    QVERIFY(!why.isEmpty());
    QVERIFY2(detail.contains("already open"), qPrintable(detail));
    // The outer one is still the open one: it commits once the reader goes.
    QVERIFY(reader.execScript("COMMIT;"));
    QVERIFY(outer.commit());
    QueryResult r;
    QVERIFY(reader.query("SELECT count(*) FROM LOTO6;", &r));
    QCOMPARE(r.rows[0][0].toLongLong(), qint64(6000));
  }

  // What a busy-wait hook runs (a paint, a timer) never uses the connection
  // that waits inside its busy handler: a statement, a close or an open of
  // it is refused at once, with a reason of its own; the wait goes on and
  // ends when the other program lets go.
  void aWaitingConnectionIsNotUsedFromItsWait() {
    const QString path = dir_.filePath("waiting.db");
    QFile::remove(path);
    QVERIFY(testsupport::makeDrawDatabase(path, {{1, {{12, 1, 2, 3, 4, 5, 6, 7}}}}));
    Database db, other;
    QVERIFY(db.open(path));
    QVERIFY(other.open(path));
    QVERIFY(other.execScript("BEGIN EXCLUSIVE;"));
    int sleeps = 0;
    int sleepsInside = -1;
    bool ranInside = true, closedInside = true, openedInside = true;
    QString why, detail;
    const Database::BusyWaitHook hook([&] {
      if (++sleeps == 1) {
        QVERIFY(db.waiting());
        QueryResult inside;
        ranInside = db.query("SELECT count(*) FROM LOTO7;", &inside);
        why = db.lastError();
        detail = db.lastDetail();
        QVERIFY(drawdb::isBusy(db));
        ranInside = ranInside || db.execScript("SELECT 1;") || Statement(db, "SELECT 1;").prepared();
        db.close();
        closedInside = !db.isOpen();
        openedInside = db.open(path);
        sleepsInside = sleeps - 1;
      } else if (sleeps == 3) {
        other.execScript("COMMIT;");
      }
    });
    QueryResult r;
    QVERIFY2(db.query("SELECT count(*) FROM LOTO6;", &r), qPrintable(db.lastDetail()));
    QCOMPARE(r.rows[0][0].toLongLong(), qint64(1));
    QVERIFY(!db.waiting());
    QVERIFY(!ranInside);
    QCOMPARE(sleepsInside, 0);
    QCOMPARE(why, QStringLiteral("他のプログラムが使用中のため、待っているところです"));
    QVERIFY2(detail.contains("SELECT count(*) FROM LOTO7"), qPrintable(detail));
    QVERIFY(!closedInside);
    QVERIFY(!openedInside);
    QVERIFY(db.isOpen());
    QCOMPARE(db.path(), path);
  }

  // The mark-card window's newest draw and the interval window's whole
  // tables, each game by its own statement: gaps in the numbers kept, rows
  // in draw order whatever order they were stored in, an empty table's
  // newest draw 0, a value that is no number read as -1.
  void windowReads_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("newestStatement");
    QTest::addColumn<int>("newest");
    QTest::addColumn<QString>("drawsStatement");
    QTest::addColumn<QString>("draws");  // "number:values" by place
    QTest::newRow("LOTO7") << 0 << " SELECT MAX(LOTO7.回数) from LOTO7" << 5
                           << " SELECT * from LOTO7 ORDER BY LOTO7.回数;"
                           << "2:1,2,3,4,5,6,7,8,9 5:31,32,33,34,35,36,37,1,2";
    QTest::newRow("LOTO6") << 1 << " SELECT MAX(LOTO6.回数) from LOTO6" << 0
                           << " SELECT * from LOTO6 ORDER BY LOTO6.回数;"
                           << "";
    QTest::newRow("MiniLOTO") << 2 << " SELECT MAX(MiniLOTO.回数) from MiniLOTO;" << 1
                              << " SELECT * from MiniLOTO ORDER BY MiniLOTO.回数;"
                              << "1:3,9,14,22,31,5";
    QTest::newRow("Numbers4") << 3 << " SELECT MAX(Numbers4.回数) from Numbers4;" << 3
                              << " SELECT * from Numbers4 ORDER BY Numbers4.回数;"
                              << "1:0,9,0,9 2:1,2,3,4 3:5,5,5,5";
    QTest::newRow("Numbers3") << 4 << " SELECT MAX(Numbers3.回数) from Numbers3;" << 40
                              << " SELECT * from Numbers3 ORDER BY Numbers3.回数;"
                              << "40:7,-1,0";
  }
  void windowReads() {
    QFETCH(int, game);
    QFETCH(QString, newestStatement);
    QFETCH(int, newest);
    QFETCH(QString, drawsStatement);
    QFETCH(QString, draws);
    const QString path = dir_.filePath("windows.db");
    QFile::remove(path);
    QVERIFY(testsupport::makeDrawDatabase(path,
                                          {{0, {{5, 31, 32, 33, 34, 35, 36, 37, 1, 2}, {2, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
                                           {2, {{1, 3, 9, 14, 22, 31, 5}}},
                                           {3, {{3, 5, 5, 5, 5}, {1, 0, 9, 0, 9}, {2, 1, 2, 3, 4}}},
                                           {4, {{40, 7, 8, 0}}}}));
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(db.exec(QStringLiteral("UPDATE Numbers3 SET N2 = 'x';")));
    QStringList sent;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, keepStatementText, &sent);

    int maxDraw = -1;
    QVERIFY2(drawdb::maxDrawNumber(db, game, &maxDraw), qPrintable(db.lastError()));
    QCOMPARE(maxDraw, newest);
    std::vector<qint64> numbers{99};
    std::vector<std::vector<int>> rows{{99}};
    QVERIFY2(drawdb::drawsInOrder(db, game, &numbers, &rows), qPrintable(db.lastError()));
    QCOMPARE(numbers.size(), rows.size());
    QStringList read;
    for (size_t i = 0; i < rows.size(); ++i) {
      QStringList values;
      for (int v : rows[i]) values << QString::number(v);
      read << QString::number(numbers[i]) + ':' + values.join(',');
    }
    QCOMPARE(read.join(' '), draws);
    QCOMPARE(sent, (QStringList{newestStatement, drawsStatement}));
  }

  // A table that cannot be read: both reads report it, the lists already
  // read stay as they were, and the connection stays usable.
  void windowReadsOfAnUnreadableTable() {
    const QString path = dir_.filePath("unreadable.db");
    QVERIFY(testsupport::makeDrawDatabase(path, {{1, {{1, 1, 2, 3, 4, 5, 6, 7}}}}));
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(db.exec(QStringLiteral("DROP TABLE LOTO7;")));
    int maxDraw = 12;
    QVERIFY(!drawdb::maxDrawNumber(db, 0, &maxDraw));
    QVERIFY2(db.lastError().contains("LOTO7"), qPrintable(db.lastError()));
    QCOMPARE(maxDraw, 12);
    std::vector<qint64> numbers{4, 7};
    std::vector<std::vector<int>> rows{{1}, {2}};
    QVERIFY(!drawdb::drawsInOrder(db, 0, &numbers, &rows));
    QVERIFY2(db.lastError().contains("LOTO7"), qPrintable(db.lastError()));
    QCOMPARE(numbers, (std::vector<qint64>{4, 7}));
    QCOMPARE(rows, (std::vector<std::vector<int>>{{1}, {2}}));
    QVERIFY(drawdb::maxDrawNumber(db, 1, &maxDraw));
    QCOMPARE(maxDraw, 1);
  }

  void dataFolderFollowsAppdata() {
    const QByteArray old = qgetenv("APPDATA");
    qputenv("APPDATA", "/tmp/appdata-test");
    QCOMPARE(drawdb::drawDatabasePath(), QStringLiteral("/tmp/appdata-test/Quorvane/Lumarix/data/Tessaly.db"));
    qunsetenv("APPDATA");
    // Without APPDATA: the user's data folder, never the root of the drive.
    const QString p = drawdb::drawDatabasePath();
    QVERIFY(!p.startsWith("/Quorvane"));
    QVERIFY(p.endsWith("/Quorvane/Lumarix/data/Tessaly.db"));
    QCOMPARE(drawdb::historyDatabasePath(), drawdb::dataFolder() + "/Tessaly_h.db");
    if (!old.isEmpty()) qputenv("APPDATA", old);
  }
};

QTEST_GUILESS_MAIN(TestDrawDatabase)
#include "tst_draw_database.moc"
