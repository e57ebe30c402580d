// Row marks, start-up order and count text of the draw lists.
#include <QtTest>

#include "base/draw_list.h"

class TestDrawList : public QObject {
  Q_OBJECT
 private slots:
  void startupOrderFollowsWeekday_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("order");
    // 2026-12-13 is a Sunday.
    QTest::newRow("Sunday") << QDate(2026, 12, 13) << "0,2,3,4,1";
    QTest::newRow("Monday") << QDate(2026, 12, 14) << "0,2,3,4,1";
    QTest::newRow("Tuesday") << QDate(2026, 12, 15) << "0,1,3,4,2";
    QTest::newRow("Wednesday") << QDate(2026, 12, 16) << "0,1,2,4,3";
    QTest::newRow("Thursday") << QDate(2026, 12, 17) << "0,2,3,4,1";
    QTest::newRow("Friday") << QDate(2026, 12, 18) << "1,2,3,4,0";
    QTest::newRow("Saturday") << QDate(2026, 12, 19) << "0,2,3,4,1";
  }
  void startupOrderFollowsWeekday() {
    QFETCH(QDate, date);
    QFETCH(QString, order);
    QStringList got;
    for (int i : startupGameOrder(date)) got << QString::number(i);
    QCOMPARE(got.join(','), order);
  }

  void marksOfARow() {
    // Even/odd by the number itself; a Numbers digit 0 is even.
    const auto eo = evenOddMarks({0, 1, 2, 43});
    QCOMPARE(eo, (std::vector<SpriteCell>{sprite::markEven, sprite::markOdd, sprite::markEven, sprite::markOdd}));
    // Against the draw below: equal S, higher H, lower L.
    const auto ch = changeMarks({5, 10, 20}, {5, 12, 3});
    QCOMPARE(ch, (std::vector<SpriteCell>{sprite::markSame, sprite::markLow, sprite::markHigh}));
  }

  void spriteCellsPerGame() {
    QCOMPARE(numberCell(1, 43), (SpriteCell{840, 0}));
    QCOMPARE(numberCell(0, 37), (SpriteCell{720, 0}));
    QCOMPARE(numberCell(3, 0), (SpriteCell{0, 60}));
    QCOMPARE(numberCell(4, 9), (SpriteCell{380, 60}));
    QCOMPARE(bonusCell(1), (SpriteCell{0, 40}));
  }

  void layoutWidthsAddUp() {
    // Each grid is as wide as its columns plus 300 twips (MiniLOTO 302).
    for (int g = 0; g < 5; ++g) {
      const DrawListLayout& l = drawListLayout(g);
      const int marks = l.ballWidth + (l.bonusCol >= 0 ? l.bonusWidth : 0) + 2 * l.markWidth;
      QCOMPARE(l.gridWidth, 20 + 900 + marks + (g == 2 ? 302 : 300));
      QCOMPARE(l.changeCol, l.cols - 1);
    }
  }
};

QTEST_GUILESS_MAIN(TestDrawList)
#include "tst_draw_list.moc"
