// Storing and deleting draws by hand, and replacing the draw database by a
// download, without the window: the checks before a store, the transaction,
// the draw-number lists, the check of a downloaded file and the replacement
// that never loses the database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "base/database.h"
#include "base/draw_entry.h"
#include "base/draw_number_model.h"
#include "base/draw_update.h"
#include "base/games.h"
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
const QMap<int, QList<QList<int>>> kSmall = {
    {0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
    {1, {{1499, 1, 2, 3, 4, 5, 6, 7}, {1500, 5, 3, 11, 20, 28, 36, 41}}},
    {2, {{1, 1, 2, 3, 4, 5, 6}}},
    {3, {{1, 1, 2, 3, 4}}},
    {4, {{1, 5, 5, 5}}},
};
}  // namespace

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
  // number from 1 is refused with the game and the box named.
  void checkDrawNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");  // -1: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("leading zeros") << "0012" << qint64(12) << "";
    QTest::newRow("blanks around") << " 7 " << qint64(7) << "";
    QTest::newRow("largest") << "2147483647" << qint64(2147483647) << "";
    QTest::newRow("empty") << "" << qint64(-1) << "データが不足しています。";
    QTest::newRow("letters after") << "12abc" << qint64(-1) << "LOTO6の回数「12abc」は数字ではありません。";
    QTest::newRow("exponent") << "1e3" << qint64(-1) << "数字ではありません";
    QTest::newRow("blank inside") << " 1 2" << qint64(-1) << "数字ではありません";
    QTest::newRow("full-width digits") << "１２" << qint64(-1) << "数字ではありません";
    QTest::newRow("letters") << "abc" << qint64(-1) << "数字ではありません";
    QTest::newRow("fraction") << "12.5" << qint64(-1) << "数字ではありません";
    QTest::newRow("negative") << "-5" << qint64(-1) << "数字ではありません";
    QTest::newRow("zero") << "0" << qint64(-1) << "LOTO6の回数は1以上";
    QTest::newRow("huge exponent") << "1e400" << qint64(-1) << "数字ではありません";
    QTest::newRow("too large") << "99999999999" << qint64(-1) << "大きすぎます";
  }
  void checkDrawNumber() {
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QFETCH(QString, message);
    qint64 n = -1;
    QString error;
    const bool ok = drawentry::checkDrawNumber(1, text, &n, &error);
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
    QTest::newRow("draw 0") << "INSERT INTO Numbers3 VALUES (0, 1, 2, 3);" << "Numbers3の回数 0 は1から2147483647までの数";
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
                               << "trigger wipe";
    QTest::newRow("a view") << "CREATE VIEW v AS SELECT * FROM LOTO6;" << "view v";
    QTest::newRow("a view in a game's place")
        << "DROP TABLE Numbers3; CREATE VIEW Numbers3 AS SELECT 回数, N1, N2, N3 FROM Numbers4;" << "view Numbers3";
    QTest::newRow("another table") << "CREATE TABLE notes (x);" << "table notes";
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

  // Every draw stored here must be in the file, by its number, not by count.
  void missingDraws() {
    std::array<std::vector<qint64>, 5> stored{{{1}, {1499, 1500, 1900}, {1}, {1}, {1}}};
    std::array<std::vector<qint64>, 5> file{{{1, 2}, {1499, 1500, 1900, 1901}, {1}, {1}, {1}}};
    QCOMPARE(drawupdate::missingDraws(stored, file), QString());
    file[1] = {1, 2, 3, 1499};  // more draws, yet not these
    QCOMPARE(drawupdate::missingDraws(stored, file),
             QStringLiteral("ダウンロードしたファイルには、今のデータベースにあるLOTO6の第1500回、第1900回がありません。"));
    stored[4] = {1, 2, 3, 4, 5, 6, 7};
    file[1] = stored[1];
    file[4] = {};
    QCOMPARE(drawupdate::missingDraws(stored, file),
             QStringLiteral("ダウンロードしたファイルには、今のデータベースにあるNumbers3の第1回、第2回、第3回、第4回、第5回など7回分がありません。"));
  }

  // The update with a stand-in for the download: the draws are taken only
  // from a sound file that keeps every stored draw, the backup holds the
  // database as it was before, a refused attempt leaves the database and an
  // earlier backup byte for byte, and the connection stays open.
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
      return [&fetchedTo, bytes](const QString& target, QString*) {
        fetchedTo << target;
        return writeAll(target, bytes);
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
    drawupdate::Result r = drawupdate::replaceDatabase(db, path, [&](const QString& target, QString* why) {
      fetchedTo << target;
      writeAll(target, "partial");
      *why = QStringLiteral("サーバーに接続できません。");
      return false;
    });
    QVERIFY(!r.ok && r.reconnected && db.isOpen());
    QCOMPARE(r.error, QStringLiteral("サーバーに接続できません。"));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});
    // The download never lies beside the database and goes with the attempt.
    QVERIFY(QFileInfo(fetchedTo.last()).absolutePath() != QFileInfo(path).absolutePath());
    QVERIFY(!QFileInfo::exists(fetchedTo.last()));

    // Not a draw database.
    r = drawupdate::replaceDatabase(db, path, serve("<html>maintenance</html>"));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("当選番号データベースとして使えません")));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});

    // As many LOTO6 draws as stored here, but not the same ones.
    QMap<int, QList<QList<int>>> other = kSmall;
    other[1] = {{1500, 5, 3, 11, 20, 28, 36, 41}, {1501, 2, 4, 6, 8, 10, 12, 14}};
    const QString otherPath = d.filePath("other.source");
    QVERIFY(testsupport::makeDrawDatabase(otherPath, other));
    r = drawupdate::replaceDatabase(db, path, serve(readAll(otherPath)));
    QVERIFY(QFile::remove(otherPath));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("今のデータベースにあるLOTO6の第1499回がありません")), qPrintable(r.error));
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
    QVERIFY(QFile::remove(thirdPath));
    QCOMPARE(leftovers(), QStringList{});

    // No backup, no update.
    QVERIFY(QFile::remove(path + ".bak"));
    QVERIFY(QDir(d.path()).mkdir("Tessaly.db.bak"));
    const QByteArray now = readAll(path);
    r = drawupdate::replaceDatabase(db, path, serve(now));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("バックアップ")));
    QCOMPARE(readAll(path), now);
    QCOMPARE(rowsOf(db, "LOTO6").size(), 4);
    QVERIFY(QDir(d.path()).rmdir("Tessaly.db.bak"));

    // Files that a killed attempt (of this or an older version) left beside
    // the database go with the next attempt.
    for (const char* f : {".bak.part", ".download", ".download-wal", ".download-shm"})
      QVERIFY(writeAll(path + f, "left behind"));
    r = drawupdate::replaceDatabase(db, path, serve(now));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(leftovers(), QStringList{});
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
    const drawupdate::Result r = drawupdate::replaceDatabase(
        db, path, [&](const QString& target, QString*) { return writeAll(target, readAll(source)); });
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
    const drawupdate::Result r = drawupdate::replaceDatabase(
        db, path, [&](const QString& target, QString*) { return writeAll(target, readAll(source)); });
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("他のプログラムが使用中のため、更新しませんでした")), qPrintable(r.error));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(path + ".bak"), QByteArray("earlier"));
    QVERIFY(other.execScript("COMMIT;"));
    QCOMPARE(rowsOf(db, "LOTO6").last().first(), qint64(1600));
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
