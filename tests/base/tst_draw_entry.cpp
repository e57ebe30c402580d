// Storing and deleting draws by hand, and replacing the draw database by a
// download, without the window: the checks before a store, the transaction,
// the draw-number lists, the check of a downloaded file and the replacement
// that never loses the database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
    QVERIFY(error.contains("refused"));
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

  void databaseProblems() {
    const QString good = dir_.filePath("good.db");
    QVERIFY(testsupport::makeDrawDatabase(good, kSmall));
    QCOMPARE(drawupdate::databaseProblem(good), QString());

    const auto variant = [&](const QString& name, const QString& sql) {
      const QString p = dir_.filePath(name);
      QFile::remove(p);
      if (!testsupport::makeDrawDatabase(p, kSmall)) return QStringLiteral("<not made>");
      Database db;
      if (!db.open(p) || !db.execScript(sql)) return QStringLiteral("<not changed>");
      db.close();
      return drawupdate::databaseProblem(p);
    };
    QVERIFY(variant("wrong.db", "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A INTEGER);").contains("Numbers3"));
    QVERIFY(variant("missing.db", "DROP TABLE MiniLOTO;").contains("MiniLOTO"));
    QVERIFY(variant("range.db", "INSERT INTO LOTO7 VALUES (2, 1, 2, 3, 4, 5, 6, 7, 8, 38);").contains("38"));
    QVERIFY(variant("digit.db", "INSERT INTO Numbers4 VALUES (2, 1, 2, 3, 10);").contains("10"));
    QVERIFY(variant("text.db", "INSERT INTO LOTO6 VALUES (2, 1, 2, 3, 4, 5, 6, 'x');").contains(QStringLiteral("数字でない")));
    QVERIFY(variant("draw0.db", "INSERT INTO Numbers3 VALUES (0, 1, 2, 3);").contains("0"));
    // What the program reads by name and what a later write would run.
    QCOMPARE(variant("index.db", "CREATE INDEX byFirst ON LOTO6(N1);"), QString());
    QVERIFY(variant("no-kaisu.db", "ALTER TABLE LOTO7 RENAME COLUMN 回数 TO 番号;").contains(QStringLiteral("LOTO7 の最初の列が回数ではありません")));
    QVERIFY(variant("text-column.db",
                    "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A TEXT, B INTEGER, C INTEGER);"
                    "INSERT INTO Numbers3 VALUES (1, 5, 5, 5);")
                .contains(QStringLiteral("Numbers3 の列 A が整数の列ではありません")));
    QVERIFY(variant("trigger.db", "CREATE TRIGGER wipe AFTER INSERT ON LOTO7 BEGIN DELETE FROM LOTO6; END;")
                .contains("trigger wipe"));
    QVERIFY(variant("view.db", "CREATE VIEW v AS SELECT * FROM LOTO6;").contains("view v"));
    QVERIFY(variant("extra.db", "CREATE TABLE notes (x);").contains("table notes"));
    QVERIFY(variant("twice.db",
                    "DROP TABLE Numbers3; CREATE TABLE Numbers3 (回数 INTEGER, A INTEGER, B INTEGER, C INTEGER);"
                    "INSERT INTO Numbers3 VALUES (1, 5, 5, 5), (1, 6, 6, 6);")
                .contains(QStringLiteral("Numbers3 に第1回が二つ以上")));
    QVERIFY(variant("empty-table.db", "DELETE FROM LOTO6;").contains(QStringLiteral("LOTO6の当選番号が1回分もありません")));
    // Fewer draws than the local file: the game and both counts named.
    QCOMPARE(drawupdate::databaseProblem(good, {1, 2, 1, 1, 1}), QString());
    QCOMPARE(drawupdate::databaseProblem(good, {1, 3, 1, 1, 1}),
             QStringLiteral("LOTO6の当選番号が2回分しかなく、今のデータベースの3回分より少なくなります。"));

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
    const QByteArray whole = readAll(dir_.filePath("full.db"));
    QVERIFY(writeAll(cut, whole.left(whole.size() / 2)));
    QVERIFY(!drawupdate::databaseProblem(cut).isEmpty());
    QVERIFY(!drawupdate::databaseProblem(dir_.filePath("nothing-here.db")).isEmpty());
  }

  // The replacement with a stand-in for the download: the database is
  // replaced only by a sound file, the backup holds the file from before,
  // and the connection is open afterwards in every case.
  void replaceDatabase() {
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    const QByteArray first = readAll(path);
    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString newerPath = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(newerPath, newer));
    const QByteArray second = readAll(newerPath);
    const auto serve = [](const QByteArray& bytes) {
      return [bytes](const QString& target, QString*) { return writeAll(target, bytes); };
    };
    const auto leftovers = [&] {
      QStringList l = QDir(d.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
      l.removeAll("Tessaly.db");
      l.removeAll("Tessaly.db.bak");
      l.removeAll("newer.source");
      return l;
    };

    Database db;
    QVERIFY(db.open(path));
    // An earlier backup stays byte for byte through every failed attempt.
    const QByteArray earlier = "the backup of an earlier update";
    QVERIFY(writeAll(path + ".bak", earlier));
    // The fetch fails: the database is untouched.
    drawupdate::Result r = drawupdate::replaceDatabase(db, path, [](const QString& target, QString* why) {
      writeAll(target, "partial");
      *why = QStringLiteral("サーバーに接続できません。");
      return false;
    });
    QVERIFY(!r.ok && r.reconnected && db.isOpen());
    QCOMPARE(r.error, QStringLiteral("サーバーに接続できません。"));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});

    // Not a draw database.
    r = drawupdate::replaceDatabase(db, path, serve("<html>maintenance</html>"));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("当選番号データベースとして使えません")));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);
    QCOMPARE(leftovers(), QStringList{});

    // A file with fewer draws than this one (LOTO6 holds two here).
    QMap<int, QList<QList<int>>> fewer = kSmall;
    fewer[1].removeLast();
    const QString fewerPath = d.filePath("fewer.source");
    QVERIFY(testsupport::makeDrawDatabase(fewerPath, fewer));
    r = drawupdate::replaceDatabase(db, path, serve(readAll(fewerPath)));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY2(r.error.contains(QStringLiteral("LOTO6の当選番号が1回分しかなく、今のデータベースの2回分")), qPrintable(r.error));
    QVERIFY(QFile::remove(fewerPath));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);

    // A file made read-only is not replaced.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    r = drawupdate::replaceDatabase(db, path, serve(second));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!r.ok && r.reconnected);
    QVERIFY(r.error.contains(QStringLiteral("読み取り専用")));
    QCOMPARE(readAll(path), first);
    QCOMPARE(readAll(path + ".bak"), earlier);

    // A sound file replaces the database; the connection reads it.
    r = drawupdate::replaceDatabase(db, path, serve(second));
    QVERIFY2(r.ok && r.reconnected, qPrintable(r.error));
    QCOMPARE(rowsOf(db, "LOTO6").size(), 3);
    QCOMPARE(readAll(path + ".bak"), first);
    // Two updates in a row: the backup is the file from before the second.
    newer[1] << QList<int>{1502, 1, 3, 5, 7, 9, 11, 13};
    const QString thirdPath = d.filePath("third.source");
    QVERIFY(testsupport::makeDrawDatabase(thirdPath, newer));
    r = drawupdate::replaceDatabase(db, path, serve(readAll(thirdPath)));
    QVERIFY(QFile::remove(thirdPath));
    QVERIFY(r.ok);
    QCOMPARE(readAll(path + ".bak"), second);
    QCOMPARE(rowsOf(db, "LOTO6").size(), 4);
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
  }

  // A second running program whose file the other's update replaced says
  // so at its next write, and writes nothing.
  void writeAfterAnotherProgramsUpdate() {
    QTemporaryDir d;
    const QString path = d.filePath("Tessaly.db");
    QVERIFY(testsupport::makeDrawDatabase(path, kSmall));
    QMap<int, QList<QList<int>>> newer = kSmall;
    newer[1] << QList<int>{1501, 2, 4, 6, 8, 10, 12, 14};
    const QString newerPath = d.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(newerPath, newer));
    Database other;
    Database self;
    QVERIFY(other.open(path));
    QVERIFY(self.open(path));
    const drawupdate::Result r = drawupdate::replaceDatabase(
        other, path, [&](const QString& target, QString*) { return writeAll(target, readAll(newerPath)); });
    QVERIFY2(r.ok, qPrintable(r.error));
    QString error;
    QVERIFY(!drawentry::storeDraw(self, 1, 1600, {1, 2, 3, 4, 5, 6, 7}, &error));
    QVERIFY2(error.contains(QStringLiteral("もう一つ起動しているLumarixのデータ更新で置き換えられました")), qPrintable(error));
    bool deleted = true;
    QVERIFY(!drawentry::deleteDraw(self, 1, 1500, &deleted, &error));
    QVERIFY(error.contains(QStringLiteral("開き直して")));
    QCOMPARE(rowsOf(other, "LOTO6").size(), 3);
  }
};

QTEST_GUILESS_MAIN(TestDrawEntry)
#include "tst_draw_entry.moc"
