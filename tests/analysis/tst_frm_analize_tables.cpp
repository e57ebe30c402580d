// The tables of the analysis window: the kinds locked per row, the
// highlighter, the next-draw cells after a gap or at the largest draw
// number, and the bounds of the rise/fall marks.
#include <climits>

#include "base/analysis.h"
#include "analysis_fixture.h"

using namespace analysistest;

class TestFrmAnalizeTables : public AnalysisTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }

  // Rows 2 and 4 locked in rise/fall while even/odd is on show; then row 1
  // in numbers. A new last draw redraws each in its own kind.
  void lockedRowsKeepTheirKind() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    w->Option1(0)->setValue(true);
    w->Check2(1)->setValue(1);
    w->Check2(3)->setValue(1);
    QCOMPARE(w->LOCK_MODE[1], 1);
    w->Option1(2)->setValue(true);
    w->Check2(0)->setValue(1);
    QCOMPARE(w->LOCK_MODE[0], 3);
    w->Option1(1)->setValue(true);
    QCOMPARE(w->rowKind(2), analysis::TableKind::RiseFall);  // locked: not redrawn
    choose(w, 130);
    QCOMPARE(w->rowKind(1), analysis::TableKind::Numbers);
    QCOMPARE(w->rowKind(2), analysis::TableKind::RiseFall);
    QCOMPARE(w->rowKind(3), analysis::TableKind::EvenOdd);
    QCOMPARE(w->rowKind(4), analysis::TableKind::RiseFall);
    QCOMPARE(w->tableGrid(1)->textMatrix(1, 33), QString::number(w->LAST_NUM[1]));
    const QString t = w->tableGrid(2)->textMatrix(1, 33);
    QVERIFY(t == "S" || t.startsWith('H') || t.startsWith('L'));
    for (int i = 0; i < 7; ++i) QCOMPARE(w->Check2(i)->value(), (i == 0 || i == 1 || i == 3) ? 1 : 0);
    QCOMPARE(w->LOCK_MODE[0], 3);
    QCOMPARE(w->LOCK_MODE[1], 1);
    QCOMPARE(int(w->RELOCK_FLG), 0);
    // The kind on show is what a lock made next takes.
    QCOMPARE(w->HYO_MODE, 2);
    w->Check2(4)->setValue(1);
    QCOMPARE(w->LOCK_MODE[4], 2);
    // Unlocked rows closed during the redraw have no bounds.
    QCOMPARE(w->MINMAX[2][0].value_or(-1), 43);
    QCOMPARE(w->MINMAX[0][0].has_value(), true);
    QVERIFY(*w->MINMAX[0][0] <= *w->MINMAX[0][1]);
  }

  void invertingTheLocksFlipsTheShownRowsOnly() {
    frmANALIZE* w = open(2);
    QVERIFY(w);
    w->Check2(1)->setValue(1);
    w->Check2(5)->setValue(1);  // hidden row: stays as it is
    w->Command8_Click();
    for (int i = 0; i < 7; ++i) QCOMPARE(w->Check2(i)->value(), (i == 1 || i == 6) ? 0 : 1);
    for (int i : {0, 2, 3, 4}) QCOMPARE(w->LOCK_MODE[size_t(i)], w->HYO_MODE);
    QCOMPARE(w->LOCK_MODE[1], 0);
  }

  // A click highlights every draw with the clicked number at this position;
  // a second click puts back the marks that the row's own table drew.
  void highlighterTogglesAndTakesBackOnALockedRow() {
    frmANALIZE* w = open(3);
    QVERIFY(w);
    w->Option1(0)->setValue(true);
    w->Check2(0)->setValue(1);  // row 1 keeps rise/fall
    w->Option1(1)->setValue(true);
    FlexGrid* t = w->tableGrid(1);
    FlexGrid* grid = mainWindow()->tableGrid(3);
    const int start = analysis::startRow(140, 140);
    const int x = grid->textMatrix(start - 50, 2).toInt();  // cell 50: (2, 16)
    const QString before = cells(t->cellPicture(2, 16));
    t->setRow(2);
    t->setCol(16);
    w->tableClick(1);
    int highlighted = 0;
    for (int c = 0; c <= 100; ++c) {
      const int j = c % 3, i = c / 3;
      const bool same = grid->textMatrix(start - c, 2).toInt() == x;
      QCOMPARE(w->TOUSEN_FLG[0][size_t(j)][size_t(i)], same ? 1 : 0);
      if (same) {
        ++highlighted;
        QCOMPARE(cells(t->cellPicture(j, i)), testsupport::expectedCells({sprite::highlightedDigitTile(true, x)}));
      }
    }
    QVERIFY(highlighted >= 2);
    QCOMPARE(cells(w->tableGrid(2)->cellPicture(2, 16)).isEmpty(), false);  // other rows untouched
    w->tableClick(1);
    QCOMPARE(cells(t->cellPicture(2, 16)), before);
    const QString mark = t->textMatrix(2, 16);
    QVERIFY(mark == "S" || mark.startsWith('H') || mark.startsWith('L'));

    // A new last draw clears every highlight.
    t->setRow(0);
    t->setCol(20);
    w->tableClick(1);
    choose(w, 139);
    for (const auto& row : w->TOUSEN_FLG[0])
      for (int f : row) QCOMPARE(f, 0);
  }

  // A gap in the draw numbers (LOTO6 draw 100 deleted): a draw below it
  // heads its own tables; the next-draw cells show draw S + 1 when it is
  // stored and the question mark when it is missing, never a later draw.
  void aGapInTheDrawNumbers() {
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[1].removeAt(99);
    frmANALIZE* w = open(1, draws);
    QVERIFY(w);
    w->Option1(2)->setValue(true);
    choose(w, 99);
    QCOMPARE(w->appliedDraw(), 99);
    QCOMPARE(draws[1][99][0], 101);  // stored after 99
    for (int k = 1; k <= 6; ++k) {
      QCOMPARE(w->tableGrid(k)->textMatrix(1, 33), QString::number(w->LAST_NUM[size_t(k)]));
      QCOMPARE(w->tableGrid(k)->textMatrix(1, 33), QString::number(draws[1][98][k]));
      QCOMPARE(next(w, k), testsupport::expectedCells({sprite::questionMark}));
    }
    choose(w, 98);
    QCOMPARE(w->appliedDraw(), 98);
    const QList<int>& after = draws[1][98];  // draw 99
    QCOMPARE(after[0], 99);
    for (int k = 1; k <= 6; ++k)
      QCOMPARE(next(w, k), testsupport::expectedCells({analysis::nextDrawTile(gameByIndex(1), after[k])}));
  }

  // A click on the next-draw cell acts only when draw S + 1 itself is
  // stored: after a gap (LOTO6 draw 100 deleted, S = 99, draw 101 stored)
  // it changes no cell of any table; with S = 98 it lights up the cells
  // holding draw 99's number.
  void nextDrawCellClickAfterAGap() {
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[1].removeAt(99);
    frmANALIZE* w = open(1, draws);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    w->Option1(2)->setValue(true);
    choose(w, 99);
    const auto pictures = [w] {
      QStringList all;
      for (int k = 1; k <= 6; ++k)
        for (int c = 0; c <= 101; ++c) all << cells(w->tableGrid(k)->cellPicture(c % 3, c / 3));
      return all;
    };
    const QStringList before = pictures();
    for (int k = 1; k <= 6; ++k) QVERIFY(testsupport::clickCell(w->tableGrid(k), 2, 33));
    QCOMPARE(pictures(), before);
    for (const auto& table : w->TOUSEN_FLG)
      for (const auto& row : table)
        for (int f : row) QCOMPARE(f, 0);

    choose(w, 98);
    for (int k = 1; k <= 6; ++k) {
      QVERIFY(testsupport::clickCell(w->tableGrid(k), 2, 33));
      const int x = draws[1][98][k];  // draw 99
      int lit = 0;
      for (int c = 0; c <= 100; ++c) {
        const int d = 98 - 100 + c;  // the draw of cell c; draws 1..98 are stored in order
        const bool same = d >= 1 && draws[1][d - 1][k] == x;
        QCOMPARE(w->TOUSEN_FLG[size_t(k - 1)][size_t(c % 3)][size_t(c / 3)], same ? 1 : 0);
        if (same) {
          ++lit;
          QCOMPARE(cells(w->tableGrid(k)->cellPicture(c % 3, c / 3)),
                   testsupport::expectedCells({analysis::highlightedTile(gameByIndex(1), x)}));
        }
      }
      QVERIFY(lit >= 1);
    }
  }

  // The largest draw number there can be has no next draw: the cells show
  // the question mark, not the draw whose number the sum would wrap to.
  void theLargestDrawNumberHasNoNextDraw() {
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[1].first()[0] = INT_MIN;
    draws[1].last()[0] = INT_MAX;
    frmANALIZE* w = open(1, draws);
    QVERIFY(w);
    QCOMPARE(w->appliedDraw(), INT_MAX);
    for (int k = 1; k <= 6; ++k) QCOMPARE(next(w, k), testsupport::expectedCells({sprite::questionMark}));
  }

  void boundsFollowTheSetting() {
    Put_INI("HI_LOW", "MAX", "30");
    frmANALIZE* w = open(1);
    QVERIFY(w);
    QCOMPARE(int(w->HL_MAX), 30);
    w->Option1(2)->setValue(true);
    FlexGrid* t = w->tableGrid(1);
    int low = 99, high = 0;
    for (int c = 94; c <= 100; ++c) {  // draws S - 6 .. S; with S - 7 in column 31
      const int v = t->textMatrix(c % 3, c / 3).toInt();
      low = std::min(low, v);
      high = std::max(high, v);
    }
    const int v93 = t->textMatrix(93 % 3, 93 / 3).toInt();
    low = std::min(low, v93);
    high = std::max(high, v93);
    QCOMPARE(w->MINMAX[0][0].value_or(-1), low);
    QCOMPARE(w->MINMAX[0][1].value_or(-1), high);
  }
};

QTEST_MAIN(TestFrmAnalizeTables)
#include "tst_frm_analize_tables.moc"
