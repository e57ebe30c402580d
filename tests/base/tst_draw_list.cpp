// Row marks, start-up order and count text of the draw lists.
#include <QtTest>

#include "base/draw_list.h"
#include "base/sprite_cells.h"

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
    QCOMPARE(numberCell(1, 43), sprite::ball(43));
    QCOMPARE(numberCell(0, 37), sprite::ball(37));
    QCOMPARE(numberCell(3, 0), sprite::digitTile(true, 0));
    QCOMPARE(numberCell(4, 9), sprite::digitTile(false, 9));
    QCOMPARE(bonusCell(1), sprite::greyBall(1));
  }

  // The list's columns as the window shows them: the balls, the bonus balls,
  // the even/odd and the change marks; the grid as wide as its row header
  // (20), the draw-number column (900), those four and a margin of 300
  // twips (MiniLOTO 302), e.g. LOTO6 20 + 900 + 1845 + 315 + 1815 + 1815 + 300.
  void layoutWidths_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("ball");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("changeCol");
    QTest::newRow("LOTO7") << 0 << 2145 << 615 << 2115 << 8210 << 14;
    QTest::newRow("LOTO6") << 1 << 1845 << 315 << 1815 << 7010 << 12;
    QTest::newRow("MiniLOTO") << 2 << 1545 << 315 << 1515 << 6112 << 11;
    QTest::newRow("Numbers4") << 3 << 1215 << 0 << 1215 << 4865 << 8;
    QTest::newRow("Numbers3") << 4 << 915 << 0 << 915 << 3965 << 7;
  }
  void layoutWidths() {
    QFETCH(int, game);
    QFETCH(int, ball);
    QFETCH(int, bonus);
    QFETCH(int, mark);
    QFETCH(int, grid);
    QFETCH(int, changeCol);
    const DrawListLayout& l = drawListLayout(game);
    QCOMPARE(l.ballWidth, ball);
    QCOMPARE(l.bonusCol >= 0 ? l.bonusWidth : 0, bonus);
    QCOMPARE(l.markWidth, mark);
    QCOMPARE(l.gridWidth, grid);
    QCOMPARE(l.changeCol, changeCol);
    QCOMPARE(l.cols, changeCol + 1);  // the change marks are the last column
  }
};

QTEST_GUILESS_MAIN(TestDrawList)
#include "tst_draw_list.moc"
