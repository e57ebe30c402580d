// A query's result bound to a grid as it is read.
#include <QTemporaryDir>
#include <QtTest>

#include "app/query_grid.h"

class TestQueryGrid : public QObject {
  Q_OBJECT
 private slots:
  void valuesAsTexts() {
    QTemporaryDir dir;
    const QString path = dir.filePath("values.db");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));  // an empty file is an empty database
    }
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(db.execScript("CREATE TABLE T (回数 INTEGER, N1, 名前 TEXT, 率 REAL);"
                          "INSERT INTO T VALUES (1234, 7, 'abc', 2.5);"
                          "INSERT INTO T VALUES (1233, NULL, '', 3.0);"));
    FlexGrid g;
    int records = 0;
    QVERIFY(bindQuery(&g, db, "SELECT * FROM T ORDER BY 回数 DESC;", 8, &records));
    QCOMPARE(records, 2);
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.cols(), 5);  // room for more columns is no column
    const QStringList expected{"回数", "N1", "名前", "率", "1234", "7", "abc", "2.5", "1233", "", "", "3"};
    QStringList texts;
    for (int r = 0; r < 3; ++r)
      for (int c = 1; c < 5; ++c) texts << g.textMatrix(r, c);
    QCOMPARE(texts, expected);  // NULL is empty, 3.0 is "3"
    QCOMPARE(g.valueMatrix(1, 4), 2.5);

    // A failing statement leaves the grid as it was.
    QVERIFY(!bindQuery(&g, db, "SELECT * FROM U;", 0, &records));
    QCOMPARE(records, 0);
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.textMatrix(1, 1), QString("1234"));
    QVERIFY(db.lastError().contains("U"));
  }
};

QTEST_MAIN(TestQueryGrid)
#include "tst_query_grid.moc"
