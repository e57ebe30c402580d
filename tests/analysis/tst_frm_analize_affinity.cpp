// The affinity tables of the analysis window: the digit tables of the
// Numbers games and the LOTO chart.
#include "analysis_fixture.h"

using namespace analysistest;

class TestFrmAnalizeAffinity : public AnalysisTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }

  // Numbers3 draw 1 2 3 alone (range "1"), same draw: the six pairs count 1.
  void digitAffinityTables() {
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[4] = {{1, 5, 5, 0}, {2, 1, 2, 3}};
    frmANALIZE* w = open(4, draws);
    QVERIFY(w);
    w->Check3->setValue(0);
    w->Combo4->setText(QStringLiteral("1"));
    FlexGrid* c = w->VSF_C;
    for (int a = 0; a <= 9; ++a)
      for (int b = 0; b <= 9; ++b) {
        const bool pair = a != b && a >= 1 && a <= 3 && b >= 1 && b <= 3;
        QCOMPARE(c->textMatrix(a + 1, b + 1), pair ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(c->cellFloodPercent(a + 1, b + 1), pair ? 100 : 0);
      }
    QCOMPARE(c->textMatrix(0, 2), QStringLiteral("1"));  // frequency of 1
    // Scores against 1 2 3: digits 1, 2, 3 score 2, the rest 0, highest first.
    FlexGrid* d = w->VSF_D;
    QCOMPARE(d->textMatrix(1, 1), QStringLiteral("2"));
    QCOMPARE(d->textMatrix(4, 1), QStringLiteral("0"));
    QCOMPARE(d->cellFloodPercent(1, 1), 50);
    QCOMPARE(cells(d->cellPicture(0, 1)), testsupport::expectedCells({sprite::positionBar(200), sprite::digitCode(12), sprite::digitCode(13), sprite::digitCode(14)}));
    // Next draw, every draw: 1 2 3 over 5 5 0.
    w->Check3->setValue(1);
    w->Combo4->setText(QStringLiteral("全て"));
    QCOMPARE(c->textMatrix(2, 6), QStringLiteral("1"));  // (1, 5): 5 counted once
    QCOMPARE(c->textMatrix(2, 1), QStringLiteral("1"));  // (1, 0)
    QCOMPARE(c->textMatrix(6, 2), QStringLiteral("0"));
    QCOMPARE(c->textMatrix(0, 6), QStringLiteral("2"));  // frequency of 5
  }

  void lotoAffinityChart() {
    frmANALIZE* w = open(2);
    QVERIFY(w);
    QVERIFY(w->VSF_A->isHidden());
    w->Command6_Click();
    QVERIFY(!w->VSF_A->isHidden() && !w->Frame17->isHidden());
    QCOMPARE(w->VSF_A->rows(), 32);
    QCOMPARE(twips::width(w->VSF_A), 6735);
    // Dragging moves the chart; a new build puts it back.
    w->VSF_A_MouseDown(1, 0, 300, 300);
    w->VSF_A_MouseMove(1, 0, 600, 450);
    QCOMPARE(twips::left(w->VSF_A), 300);
    QCOMPARE(w->TATE->x1(), 600);
    w->VSF_A_MouseMove(2, 0, 900, 900);  // right button: the cross-hair only
    QCOMPARE(twips::left(w->VSF_A), 300);
    w->Check4->setValue(0);
    QCOMPARE(twips::left(w->VSF_A), 0);
    QVERIFY(!w->Line1->isHidden());
    // Same draw over one draw: the diagonal stays empty, pairs read 1.
    w->Combo5->setText(QStringLiteral("1"));
    FlexGrid* grid = mainWindow()->tableGrid(2);
    const int a = grid->textMatrix(1, 2).toInt(), b = grid->textMatrix(1, 3).toInt();
    QCOMPARE(w->VSF_A->textMatrix(a, b), QStringLiteral("1"));
    QCOMPARE(w->VSF_A->textMatrix(a, a), QString());
    QCOMPARE(w->VSF_A->cellFloodPercent(a, b), 100);
    w->Command6_Click();
    QVERIFY(w->VSF_A->isHidden() && w->Frame17->isHidden());
    // The panel drags from its labels too.
    const int left = twips::left(w->Frame17);
    w->Frame17_MouseDown(1, 0, 100, 100);
    w->Frame17_MouseMove(1, 0, 400, 100);
    QCOMPARE(twips::left(w->Frame17), left + 300);
  }
};

QTEST_MAIN(TestFrmAnalizeAffinity)
#include "tst_frm_analize_affinity.moc"
