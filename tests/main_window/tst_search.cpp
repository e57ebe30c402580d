// The number search of the main window driven offscreen: leaving boxes,
// Backspace, the keypad, the draws next to each hit, and the mark-card
// window's check.
#include <QTemporaryDir>
#include <QtTest>

#include "app/quorv_bas.h"
#include "base/draw_list.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// LOTO6 draws 1..8 and Numbers4 draws 1..6, one draw of each other game;
// the lists show them newest first.
QMap<int, QList<QList<int>>> draws() {
  return testsupport::oneDrawOfEachGame(
      {{1,
        {{1, 5, 9, 12, 20, 33, 40, 2},
         {2, 5, 10, 12, 21, 33, 41, 3},
         {3, 3, 7, 15, 29, 40, 43, 12},
         {4, 6, 9, 12, 20, 33, 40, 1},
         {5, 1, 2, 3, 4, 5, 6, 7},
         {6, 5, 9, 14, 22, 30, 42, 8},
         {7, 2, 4, 6, 8, 10, 12, 14},
         {8, 11, 13, 17, 19, 23, 29, 31}}},
       {3, {{1, 1, 1, 2, 1}, {2, 2, 1, 1, 1}, {3, 1, 2, 2, 1}, {4, 3, 3, 8, 3}, {5, 1, 1, 1, 1}, {6, 1, 2, 1, 1}}}});
}

// Draw numbers of the shown rows, top to bottom.
QStringList shown(FlexGrid* g) {
  QStringList out;
  for (int r = 1; r < g->rows(); ++r)
    if (!g->rowHidden(r)) out << g->textMatrix(r, 1);
  return out;
}
}  // namespace

class TestSearch : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;

  frmMAIN* start(int game) {
    return testsupport::startMainOn(dbPath_, draws(), game, QDate(2026, 12, 17));
  }
  static void type(frmMAIN* m, int k, const QString& t) {
    m->Text1(k)->setText(t);
    m->leaveSearchBox(k);
  }
  static void key(frmMAIN* m, int row, int col) {
    m->VSF->setRow(row);
    m->VSF->setCol(col);
    m->VSF_Click();
  }

  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmPRINT>();
  }

 private slots:
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

  void straightSearchOnlyNarrows() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    FlexGrid* g = m->VSF_loto6;
    type(m, 0, "5");
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    QCOMPARE(m->Label1->caption(), QStringLiteral("3"));
    type(m, 1, "9");
    QCOMPARE(shown(g), (QStringList{"6", "1"}));
    type(m, 0, "6");  // changing a box only narrows further
    QCOMPARE(shown(g), QStringList{});
    QCOMPARE(m->Label1->caption(), QString());
    m->Image3_Click();  // all clear
    QCOMPARE(shown(g).size(), 8);
    QVERIFY(m->Text1(0)->text().isEmpty());
    type(m, 0, "07");  // texts match exactly
    QCOMPARE(shown(g), QStringList{});
  }

  // Typed into the boxes and left as a user leaves them (Tab, Enter): the
  // list filters when a box is left, not while typing.
  void leavingABoxThroughTheKeyboardFilters() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    QVERIFY(testsupport::showActive(m));
    FlexGrid* g = m->VSF_loto6;
    m->Text1(0)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(m->Text1(0)->hasFocus(), testsupport::kWaitMs);
    QTest::keyClicks(m->Text1(0), "5");
    QCOMPARE(m->Text1(0)->text(), QStringLiteral("5"));
    QCOMPARE(shown(g).size(), 8);
    QTest::keyClick(m->Text1(0), Qt::Key_Tab);
    QVERIFY(!m->Text1(0)->hasFocus());
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    m->Text1(1)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(m->Text1(1)->hasFocus(), testsupport::kWaitMs);
    QTest::keyClicks(m->Text1(1), "9");
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    QTest::keyClick(m->Text1(1), Qt::Key_Return);  // moves on to the next box
    QVERIFY(m->Text1(2)->hasFocus());
    QCOMPARE(shown(g), (QStringList{"6", "1"}));
  }

  void boxSearch() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    FlexGrid* g = m->VSF_loto6;
    m->Check2->setValue(1);
    QVERIFY(m->Option2(0)->value());
    type(m, 0, "12");  // bonus 12 of draw 3 does not count
    QCOMPARE(shown(g), (QStringList{"7", "4", "2", "1"}));
    type(m, 1, "33");
    QCOMPARE(shown(g), (QStringList{"4", "2", "1"}));
    m->Option2(1)->setValue(true);  // the keypad's mode button sets the box back
    QCOMPARE(m->Check2->value(), 0);
  }

  // Numbers4 1,2,1,1 through the keypad: the rows are the positions.
  void repeatedDigitsThroughTheKeypad() {
    frmMAIN* m = start(3);
    QVERIFY(m);
    FlexGrid* g = m->VSF_n4;
    m->Check2->setValue(1);
    key(m, 0, 1);  // position 0, digit 1
    key(m, 1, 2);
    key(m, 2, 1);
    key(m, 3, 1);
    QCOMPARE(m->Text1(1)->text(), QStringLiteral("2"));
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    key(m, 3, 1);  // a digit box takes the digit again
    QCOMPARE(m->Text1(3)->text(), QStringLiteral("1"));
  }

  void loto6KeypadFillsTheFirstEmptyBox() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    key(m, 0, 4);  // 5
    key(m, 0, 8);  // 9
    QCOMPARE(m->Text1(0)->text(), QStringLiteral("5"));
    QCOMPARE(m->Text1(1)->text(), QStringLiteral("9"));
    QCOMPARE(shown(m->VSF_loto6), (QStringList{"6", "1"}));
    key(m, 4, 5);  // no key there
    QCOMPARE(m->Text1(2)->text(), QString());
  }

  // Backspace in an empty box steps back; the list is made again from the
  // boxes in front of the focused one.
  void backspace() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    FlexGrid* g = m->VSF_loto6;
    type(m, 0, "5");
    type(m, 1, "9");
    QCOMPARE(shown(g), (QStringList{"6", "1"}));
    int k = 2;
    m->Text1_KeyPress(k, 8);
    QCOMPARE(k, 1);
    QCOMPARE(int(m->SKIP_LOSTFOCUS), 0);  // no stale flag without a focus loss
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    // Delete one empties the last filled box and filters again.
    m->Image4_Click();
    QVERIFY(m->Text1(1)->text().isEmpty());
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    m->Image4_Click();
    QVERIFY(m->Text1(0)->text().isEmpty());
    QCOMPARE(shown(g).size(), 8);
  }

  // Box search re-filters only the current list; straight search starts again
  // from every draw of every game.
  void backspaceAndTheOtherLists() {
    frmMAIN* m = start(3);
    QVERIFY(m);
    type(m, 0, "1");  // Numbers4 straight: draws 6, 5, 3, 1
    QCOMPARE(shown(m->VSF_n4), (QStringList{"6", "5", "3", "1"}));
    m->Option1(1)->setValue(true);
    m->Check2->setValue(1);
    type(m, 0, "5");
    int k = 0;
    m->Text1_KeyPress(k, 8);  // box search, box 0: no pass
    QCOMPARE(shown(m->VSF_loto6), (QStringList{"6", "5", "2", "1"}));
    for (int i = 0; i < 4; ++i) {
      k = 1;
      m->Text1_KeyPress(k, 'x');  // any other key
    }
    QCOMPARE(shown(m->VSF_n4), (QStringList{"6", "5", "3", "1"}));
    m->Check2->setValue(0);
    k = 0;
    m->Text1_KeyPress(k, 8);  // straight search, box 0: every draw of every game
    QCOMPARE(shown(m->VSF_loto6).size(), 8);
    QCOMPARE(shown(m->VSF_n4).size(), 6);
    QCOMPARE(m->Label1->caption(), QStringLiteral("8"));
  }

  // The draws next to each hit: above red, below blue; none for a hit in row 1.
  void drawsNextToEachHit() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    FlexGrid* g = m->VSF_loto6;
    type(m, 0, "5");  // rows 3 (draw 6), 7 (draw 2), 8 (draw 1)
    QCOMPARE(shown(g), (QStringList{"6", "2", "1"}));
    m->Command8_Click();
    // Row 8 (last): row 7 red; row 7 is then skipped; row 3: row 2 red, row 4 blue.
    QCOMPARE(g->cellForeColor(7, 1), QColor(255, 0, 0));
    QCOMPARE(g->cellForeColor(2, 1), QColor(255, 0, 0));
    QCOMPARE(g->cellForeColor(4, 1), QColor(0, 0, 255));
    QCOMPARE(shown(g), (QStringList{"7", "6", "5", "2", "1"}));
    m->Image3_Click();
    QCOMPARE(g->cellForeColor(2, 1), QColor(Qt::black));
    // A hit in row 1 alone gets no marks.
    type(m, 0, "11");
    QCOMPARE(shown(g), QStringList{"8"});
    m->Command8_Click();
    QCOMPARE(shown(g), QStringList{"8"});
  }

  // The mark-card window's check: the main window shows the ticket's hits.
  void markCardCheck() {
    frmMAIN* m = start(1);
    QVERIFY(m);
    type(m, 0, "11");
    for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < 6 ? QVariant(QString::number(i + 1)) : QVariant(99);
    frmPRINT* p = windows::load<frmPRINT>();
    QVERIFY(p);
    p->Y1->setRow(0);
    p->Y1->setCol(2);
    p->Y1_Click();
    p->Y2->setRow(0);
    p->Y2->setCol(3);
    p->Y2_Click();
    QCOMPARE(m->Text1(5)->text(), QStringLiteral("6"));
    QCOMPARE(shown(m->VSF_loto6), QStringList{"5"});
  }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
