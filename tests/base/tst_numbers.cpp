// Numbers read from texts and written as texts.
#include <QtTest>

#include "base/numbers.h"

// Slots work in pairs: the one ending in _data fills a table, and the one with the same name
// without that ending runs once for each row of it.
class TestNumbers : public QObject {
  Q_OBJECT
 private slots:
  void numberText_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("one digit") << qint64(7) << "7";
    QTest::newRow("two digits") << qint64(43) << "43";
    QTest::newRow("last shared") << qint64(9999) << "9999";
    QTest::newRow("first not shared") << qint64(10000) << "10000";
    QTest::newRow("negative") << qint64(-12) << "-12";
  }
  void numberText() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QString t = numbers::numberText(value);
    QCOMPARE(t, text);
    // Parsing the text back must give the same value, so the text holds no group separators and
    // keeps its minus sign.
    QCOMPARE(t.toLongLong(), value);
    // A shared text changed by its holder changes only its own copy.
    t += u'x';
    QCOMPARE(numbers::numberText(value), text);
  }

  void groupedCount_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    // Zero gives an empty text here, while numberText(0) gives "0".
    QTest::newRow("none") << qint64(0) << "";
    QTest::newRow("one") << qint64(1) << "1";
    QTest::newRow("hundreds") << qint64(999) << "999";
    QTest::newRow("thousand") << qint64(1000) << "1,000";
    // Groups after the first keep their leading zeros: 1005 splits into 1 and 5, and the 5 is
    // written as 005.
    QTest::newRow("zeros inside") << qint64(1005) << "1,005";
    QTest::newRow("tens of thousands") << qint64(77520) << "77,520";
    QTest::newRow("hundreds of thousands") << qint64(100000) << "100,000";
    QTest::newRow("millions") << qint64(1234567) << "1,234,567";
  }
  void groupedCount() {
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(numbers::groupedCount(n), text);
  }

  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1234" << 1234.0;
    QTest::newRow("blanks and sign") << "  -12abc" << -12.0;
    QTest::newRow("decimal") << "2.5 draws" << 2.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An "e" belongs to the number only when digits follow it: "1e3" is 1000, but "7e" stops
    // before the letter and gives 7.
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    // A text without a number gives 0, the same result as the text "0".
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
  }
  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(numbers::leadingNumber(text), value);
  }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
