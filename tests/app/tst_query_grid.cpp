// A query result turned into the texts a grid binds.
#include <QtTest>

#include "app/query_grid.h"

class TestQueryGrid : public QObject {
  Q_OBJECT
 private slots:
  void valuesAsTexts() {
    QueryResult r;
    r.fields = {"回数", "N1", "名前", "率"};
    r.rows.push_back({qint64(1234), qint64(7), QString("abc"), 2.5});
    r.rows.push_back({qint64(1233), QVariant(), QString(), 3.0});
    const GridTable t = gridTable(r);
    QCOMPARE(t.fields, r.fields);
    QCOMPARE(t.records.size(), size_t(2));
    QCOMPARE(t.records[0], (std::vector<QString>{"1234", "7", "abc", "2.5"}));
    QCOMPARE(t.records[1], (std::vector<QString>{"1233", "", "", "3"}));  // NULL is empty

    FlexGrid g;
    g.setDataSource(gridTable(r));
    QCOMPARE(g.textMatrix(1, 1), QString("1234"));
    QCOMPARE(g.textMatrix(2, 2), QString());
    QCOMPARE(g.valueMatrix(1, 4), 2.5);
  }
};

QTEST_MAIN(TestQueryGrid)
#include "tst_query_grid.moc"
