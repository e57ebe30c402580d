// A result read as texts, bound to a grid.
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
    TextResult r;
    QVERIFY(db.queryText("SELECT * FROM T ORDER BY 回数 DESC;", &r));
    QCOMPARE(r.fields, QStringList({"回数", "N1", "名前", "率"}));
    QCOMPARE(r.records(), 2);
    QCOMPARE(r.values, (std::vector<QString>{"1234", "7", "abc", "2.5", "1233", "", "", "3"}));  // NULL is empty

    FlexGrid g;
    g.setDataSource(gridTable(std::move(r)));
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.cols(), 5);
    QCOMPARE(g.textMatrix(1, 1), QString("1234"));
    QCOMPARE(g.textMatrix(2, 2), QString());
    QCOMPARE(g.valueMatrix(1, 4), 2.5);

    // A failing statement leaves the result empty.
    QVERIFY(!db.queryText("SELECT * FROM U;", &r));
    QVERIFY(r.fields.isEmpty() && r.values.empty());
  }
};

QTEST_MAIN(TestQueryGrid)
#include "tst_query_grid.moc"
