// The appearance-interval window driven offscreen on small draw databases.
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <climits>
#include <functional>
#include <QtTest>

#include "analysis/frm_analize.h"
#include "app/quorv_bas.h"
#include "base/draw_list.h"
#include "base/games.h"
#include "base/intervals.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
QString cells(const Picture& p) { return testsupport::spriteCells(p); }
// The picture text of `c`, left to right.
QString shows(const QList<SpriteCell>& c) { return testsupport::expectedCells(c); }

// LOTO6 draws 1..6, main numbers then the bonus number:
//   1: 1 2 3 4 5 6 (7)   2: 7 8 9 10 11 12 (1)   3: 1 2 13 14 15 16 (17)
//   4: 1 2 3 20 21 22 (23)  5: 24 25 26 27 28 29 (30)  6: 3 4 31 32 33 34 (35)
// Numbers4 draws 1..5: 1234, 1234, 5678, 1999, 0000; one draw of each other game.
QMap<int, QList<QList<int>>> draws() {
  return testsupport::oneDrawOfEachGame(
      {{1,
        {{1, 1, 2, 3, 4, 5, 6, 7},
         {2, 7, 8, 9, 10, 11, 12, 1},
         {3, 1, 2, 13, 14, 15, 16, 17},
         {4, 1, 2, 3, 20, 21, 22, 23},
         {5, 24, 25, 26, 27, 28, 29, 30},
         {6, 3, 4, 31, 32, 33, 34, 35}}},
       {3, {{1, 1, 2, 3, 4}, {2, 1, 2, 3, 4}, {3, 5, 6, 7, 8}, {4, 1, 9, 9, 9}, {5, 0, 0, 0, 0}}}});
}

QStringList row(FlexGrid* g, int r, int from, int to) {
  QStringList out;
  for (int c = from; c <= to; ++c) out << g->textMatrix(r, c);
  return out;
}
}  // namespace

// A row of the table of controls: what comes before the event, the event a
// user sends, and whether the window shows the effect.
using ForecastStep = std::function<void(frmFORECAST*)>;
using ForecastEffect = std::function<bool(frmFORECAST*)>;
Q_DECLARE_METATYPE(ForecastStep)
Q_DECLARE_METATYPE(ForecastEffect)

namespace {
using testsupport::clickOn;
const QColor kBarBlue(20, 102, 186), kBarPink(237, 157, 185), kBarRed(255, 0, 0);
}  // namespace

class TestFrmForecast : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;

  // The main window on the fixture with `game` current; the interval window
  // opened by the main window's button.
  frmFORECAST* open(int game, const QMap<int, QList<QList<int>>>& fixture = draws()) {
    frmMAIN* m = testsupport::startMainOn(dbPath_, fixture, game, QDate(2026, 12, 17));
    if (!m) return nullptr;
    m->Command4->click();
    return windows::ifLoaded<frmFORECAST>();
  }

  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmANALIZE>();
    windows::provide<frmFORECAST>();
    windows::provideIntervalGame(&frmFORECAST::selectGame);
  }

 private slots:
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

  void opensOnTheMainWindowsGame() {
    frmFORECAST* w = open(1);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->caption(), QStringLiteral("出現間隔リスト"));
    QVERIFY(w->Option1(1)->value());
    QCOMPARE(w->Combo1->text(), QStringLiteral("6"));
    QCOMPARE(w->Combo1->listCount(), 6);
    QCOMPARE(w->Combo1->list(0), QStringLiteral("6"));
    QCOMPARE(w->Combo2->text(), QStringLiteral("100"));
    QCOMPARE(w->Combo2->listCount(), 9);
    QVERIFY(!w->VSF->isHidden() && w->VSF_N4->isHidden() && w->VSF2->isHidden());
    QCOMPARE(w->LOT->cols(), 43);
    QCOMPARE(twips::width(w->LOT), 13580);
    QVERIFY(w->Image3->isHidden());
    QCOMPARE(w->LINE1_FLG, TRUE_FLG);
    QCOMPARE(w->LINE2_FLG, FALSE_FLG);
    QCOMPARE(w->TATE1_FLG, FALSE_FLG);
    QCOMPARE(w->YOKO1_FLG, TRUE_FLG);
    QCOMPARE(int(w->SKIP_CHANGE), 0);
  }

  void lotoIntervalsAndRanking() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    FlexGrid* t = w->VSF;
    QCOMPARE(t->rows(), 8);
    QCOMPARE(t->cols(), 44);
    QCOMPARE(t->frozenRows(), 1);
    // Row of place k is 8 - k; place 1 is the bottom row.
    QCOMPARE(t->textMatrix(7, 0), QStringLiteral("1"));
    QCOMPARE(t->textMatrix(2, 0), QStringLiteral("6"));
    QCOMPARE(t->textMatrix(7, 1), QStringLiteral("1"));  // first appearance at place 1
    QCOMPARE(t->textMatrix(6, 1), QStringLiteral("1"));  // bonus at place 2: consecutive
    QCOMPARE(t->cellBackColor(6, 1), QColor(40, 191, 53));
    QCOMPARE(t->textMatrix(5, 1), QStringLiteral("1"));  // main at place 3 after the bonus
    QCOMPARE(t->cellBackColor(5, 1), QColor(22, 104, 28));
    QCOMPARE(t->cellForeColor(5, 1), QColor(Qt::white));
    QCOMPARE(t->textMatrix(5, 13), QStringLiteral("3"));  // first appearance at place 3
    QCOMPARE(t->textMatrix(2, 3), QStringLiteral("2"));   // 3 at places 4 and 6
    QCOMPARE(t->textMatrix(4, 2), QStringLiteral("1"));   // 2 at places 3 and 4
    QCOMPARE(t->textMatrix(6, 2), QString());              // not drawn at place 2
    // Current intervals: 3 and 4 came up in the last draw (6): 1; 1 last at 4: 3;
    // 43 never: 7.
    QCOMPARE(t->textMatrix(1, 3), QStringLiteral("1"));
    QCOMPARE(t->textMatrix(1, 1), QStringLiteral("3"));
    QCOMPARE(t->textMatrix(1, 43), QStringLiteral("7"));
    QCOMPARE(t->cellBackColor(1, 43), QColor(170, 157, 0));
    QCOMPARE(cells(t->cellPicture(1, 0)), shows({sprite::labelNext}));
    QCOMPARE(cells(t->cellPicture(0, 5)), shows({sprite::key(5)}));
    // Every column: intervals plus the current one make N + 1.
    for (int c = 1; c <= 43; ++c) {
      int sum = 0;
      for (int r = 1; r < t->rows(); ++r) sum += t->textMatrix(r, c).toInt();
      QCOMPARE(sum, 7);
    }
    // Ranking: interval 1 first (3, 4, 31..35), equal intervals by number.
    QCOMPARE(row(w->LOT, 0, 0, 7), (QStringList{"3", "4", "31", "32", "33", "34", "35", "24"}));
    QCOMPARE(w->LOT->textMatrix(0, 42), QStringLiteral("43"));
    QCOMPARE(cells(w->LOT->cellPicture(0, 0)), shows({sprite::ball(3)}));
  }

  // An older last draw: the table stops there and the next draw's numbers
  // are marked; both graphs are emptied and hidden.
  void olderLastDrawMarksTheNextDraw() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Command4_Click();
    QVERIFY(!w->VSF2->isHidden());
    w->Combo1->setListIndex(2);  // draw 4
    QCOMPARE(w->VSF->rows(), 6);
    QVERIFY(w->VSF2->isHidden());
    QCOMPARE(w->VSF2->rows(), 0);
    // Draw 5: 24 .. 29, bonus 30.
    QCOMPARE(cells(w->VSF->cellPicture(0, 24)), shows({sprite::headerBall(24)}));
    QCOMPARE(cells(w->VSF->cellPicture(0, 30)), shows({sprite::headerBall(30)}));
    QCOMPARE(cells(w->VSF->cellPicture(0, 23)), shows({sprite::key(23)}));
    for (int j = 0; j < w->LOT->cols(); ++j) {
      const QString n = w->LOT->textMatrix(0, j);
      if (n == "24") QCOMPARE(cells(w->LOT->cellPicture(0, j)), shows({sprite::highlightedBall(24)}));
      if (n == "30") QCOMPARE(cells(w->LOT->cellPicture(0, j)), shows({sprite::greyBall(30)}));
      if (n == "23") QCOMPARE(cells(w->LOT->cellPicture(0, j)), shows({sprite::ball(23)}));
    }
    // The view buttons on the emptied graph change nothing.
    w->Image10_Click();
    w->Image9_Click();
    QCOMPARE(w->VSF2->rows(), 0);
    // A typed place beyond the draws is held to the newest.
    w->Combo1->setText(QStringLiteral("99"));
    w->Command1_Click();
    QCOMPARE(w->VSF->rows(), 8);
    w->Combo1->setText(QStringLiteral("-3"));
    w->Command1_Click();
    QCOMPARE(w->VSF->rows(), 2);
  }

  // A gap in the draw numbers (draw 3 deleted): rows and the chooser go by
  // the stored draw numbers; the next draw is draw S + 1, and when that one
  // is missing nothing is marked, not a later draw.
  void aGapInTheDrawNumbers() {
    QMap<int, QList<QList<int>>> gap = draws();
    gap[1].removeAt(2);
    frmFORECAST* w = open(1, gap);
    QVERIFY(w);
    QStringList labels;
    for (int r = 2; r < w->VSF->rows(); ++r) labels << w->VSF->textMatrix(r, 0);
    QCOMPARE(labels, (QStringList{"6", "5", "4", "2", "1"}));
    QStringList listed;
    for (int i = 0; i < w->Combo1->listCount(); ++i) listed << w->Combo1->list(i);
    QCOMPARE(listed, (QStringList{"6", "5", "4", "2", "1"}));
    QCOMPARE(w->Combo1->text(), QStringLiteral("6"));
    w->Combo1->setListIndex(2);  // draw 4: the table ends there, draw 5 is next
    QCOMPARE(w->VSF->rows(), 5);
    QCOMPARE(w->VSF->textMatrix(2, 0), QStringLiteral("4"));
    QCOMPARE(cells(w->VSF->cellPicture(0, 24)), shows({sprite::headerBall(24)}));
    QCOMPARE(cells(w->VSF->cellPicture(0, 30)), shows({sprite::headerBall(30)}));
    QCOMPARE(cells(w->VSF->cellPicture(0, 23)), shows({sprite::key(23)}));
    w->Combo1->setListIndex(3);  // draw 2: draw 3 is not stored, draw 4 is
    QCOMPARE(w->VSF->rows(), 4);
    QCOMPARE(w->VSF->textMatrix(2, 0), QStringLiteral("2"));
    for (int n = 1; n <= 43; ++n) QCOMPARE(cells(w->VSF->cellPicture(0, n)), shows({sprite::key(n)}));
    for (int j = 0; j < w->LOT->cols(); ++j) {
      const int n = w->LOT->textMatrix(0, j).toInt();
      QCOMPARE(cells(w->LOT->cellPicture(0, j)), shows({sprite::ball(n)}));
    }
  }

  // Numbers3 draws 1..5 with draw 3 deleted: the summary highlights the
  // digits of draw S + 1 only when it is stored.
  void aGapInTheNumbersDraws() {
    QMap<int, QList<QList<int>>> gap = draws();
    gap[4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {4, 4, 5, 6}, {5, 7, 8, 9}};
    frmFORECAST* w = open(4, gap);
    QVERIFY(w);
    auto highlighted = [w] {
      QList<int> out;
      for (int k = 0; k < 10; ++k) {
        const QString pic = cells(w->VSF_N2->cellPicture(2 * k, 0));
        for (int d = 0; d < 10; ++d)
          if (pic == shows({sprite::highlightedDigitTile(false, d)})) out << d;
      }
      std::sort(out.begin(), out.end());
      return out;
    };
    QCOMPARE(w->Get_TOSEN(3, 3), QStringLiteral(",,,"));
    QCOMPARE(w->Get_TOSEN(5, 3), QStringLiteral("7,8,9"));
    w->Combo1->setListIndex(1);  // draw 4: draw 5 is next
    QCOMPARE(w->VSF_N3->textMatrix(2, 0), QStringLiteral("4"));
    QCOMPARE(highlighted(), (QList<int>{7, 8, 9}));
    w->Combo1->setListIndex(2);  // draw 2: draw 3 is not stored, draw 4 is
    QCOMPARE(w->VSF_N3->textMatrix(2, 0), QStringLiteral("2"));
    QCOMPARE(highlighted(), QList<int>{});
  }

  // The largest draw number there can be has no next draw: nothing is
  // marked, not the draw whose number the sum would wrap to.
  void theLargestDrawNumberHasNoNextDraw() {
    QMap<int, QList<QList<int>>> edge = draws();
    edge[1].first()[0] = INT_MIN;  // 1 2 3 4 5 6 (7)
    edge[1].last()[0] = INT_MAX;
    frmFORECAST* w = open(1, edge);
    QVERIFY(w);
    QCOMPARE(w->Combo1->text(), QString::number(INT_MAX));
    w->Combo1_Click();
    for (int n = 1; n <= 43; ++n) QCOMPARE(cells(w->VSF->cellPicture(0, n)), shows({sprite::key(n)}));
  }

  void rankingSortAndReset() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Command2_Click();
    QCOMPARE(row(w->VSF, 0, 1, 8), row(w->LOT, 0, 0, 7));
    QCOMPARE(w->VSF->textMatrix(1, 1), QStringLiteral("1"));  // number 3's current interval moved along
    w->Command2_Click();
    QCOMPARE(row(w->VSF, 0, 1, 8), row(w->LOT, 0, 0, 7));
    w->Command1_Click();
    QCOMPARE(row(w->VSF, 0, 1, 3), (QStringList{"1", "2", "3"}));
    QCOMPARE(w->VSF->textMatrix(1, 1), QStringLiteral("3"));
  }

  void numbersTableAndSummary() {
    frmFORECAST* w = open(3);
    QVERIFY(w);
    QVERIFY(!w->VSF_N4->isHidden() && !w->VSF_N2->isHidden() && !w->Image3->isHidden());
    FlexGrid* t = w->VSF_N4;
    QCOMPARE(t->cols(), 41);
    QCOMPARE(cells(t->cellPicture(0, 11)), shows({sprite::positionDigit(2, 0)}));
    // Draw 4 is 1 9 9 9: columns 2, 20, 30, 40; draw 5 is 0 0 0 0.
    QCOMPARE(t->textMatrix(3, 20), QStringLiteral("4"));
    QCOMPARE(t->cellBackColor(3, 20), QColor(153, 153, 0));
    QCOMPARE(t->textMatrix(2, 31), QStringLiteral("5"));
    QCOMPARE(t->cellBackColor(2, 31), QColor(153, 102, 0));
    // Digit 0 came up at every position in the last draw: intervals 1, the
    // smallest sum, the last rank.
    FlexGrid* s = w->VSF_N2;
    QCOMPARE(row(s, 19, 0, 3), (QStringList{"1", "1", "1", "1"}));
    QCOMPARE(cells(s->cellPicture(18, 0)), shows({sprite::digitTile(true, 0)}));
    QCOMPARE(s->cellBackColor(19, 3), QColor(56, 51, 142));
    QCOMPARE(w->LOT->cols(), 40);
    QCOMPARE(w->LOT->textMatrix(0, 0), QStringLiteral("1"));  // column 1 (digit 0, position 1): interval 1
    QCOMPARE(cells(w->LOT->cellPicture(0, 0)), shows({sprite::digitCode(1)}));
    // An older last draw highlights the next draw's digits in the summary only.
    w->Combo1->setListIndex(2);  // draw 3; draw 4 is 1 9 9 9
    for (int k = 0; k < 10; ++k) {
      const QString pic = cells(s->cellPicture(2 * k, 0));
      int d = -1;
      bool highlighted = false;
      for (int x = 0; x < 10; ++x) {
        if (pic == shows({sprite::digitTile(true, x)})) d = x;
        if (pic == shows({sprite::highlightedDigitTile(true, x)})) d = x, highlighted = true;
      }
      QVERIFY2(d >= 0, qPrintable(pic));
      QCOMPARE(highlighted, d == 1 || d == 9);
    }
  }

  void barGraphAndCounts() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Command4_Click();
    FlexGrid* g = w->VSF2;
    QVERIFY(!g->isHidden());
    QCOMPARE(g->cols(), 44);
    QCOMPARE(twips::top(g), 1845);
    QCOMPARE(twips::height(g), twips::height(w->VSF) - 610);
    // Number 3: intervals 2 (place 6), 3 (place 4), 1 (place 1); current 1.
    QCOMPARE(g->cellFloodPercentReal(1, 3), 2 * 100.0 / 3);
    QCOMPARE(g->cellFloodPercentReal(2, 3), 100.0);
    QCOMPARE(g->cellFloodPercentReal(3, 3), 100.0 / 3);
    QCOMPARE(g->cellFloodColor(1, 3), QColor(20, 102, 186));
    QCOMPARE(g->cellBorderRight(4, 3), QColor(179, 179, 179));
    QCOMPARE(g->cellFloodPercent(1, 43), 0);  // 43 never came up
    QCOMPARE(g->rows(), 5);                   // number 1 came up four times
    QCOMPARE(g->textMatrix(4, 0), QStringLiteral("4"));
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("4"));  // counts over 100 draws: all six
    QCOMPARE(g->cellForeColor(0, 1), QColor(Qt::white));
    QCOMPARE(cells(g->cellPicture(0, 2)), shows({sprite::key(2)}));
    w->Combo2->setText(QStringLiteral("1"));
    QCOMPARE(g->textMatrix(0, 3), QStringLiteral("1"));
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("0"));
    w->Combo2->setText(QStringLiteral("abc"));
    QCOMPARE(g->textMatrix(0, 3), QStringLiteral("0"));
    w->Combo2->setText(QStringLiteral("99999"));  // beyond 16 bits: every draw
    QCOMPARE(g->textMatrix(0, 3), QStringLiteral("3"));

    // Views: enlarge twice, then double width, then one frame.
    const int plain = twips::height(g);
    w->Image10_Click();
    w->Image10_Click();
    QCOMPARE(twips::height(g), 4 * plain);
    QCOMPARE(g->rowHeightMin(), 150);
    for (int i = 0; i < 10; ++i) w->Image10_Click();
    QVERIFY(twips::height(g) <= 16 * plain);
    w->Image9_Click();
    QCOMPARE(twips::width(g), 27990);
    QCOMPARE(g->colWidth(5), 630);
    QCOMPARE(g->rowHeightMin(), 90);
    QCOMPARE(twips::height(g), plain);
    QCOMPARE(cells(g->cellPicture(0, 5)), shows({sprite::bar(5), sprite::key(5)}));
    w->Image8_Click();
    QCOMPARE(twips::width(g), twips::width(w->VSF));
    QCOMPARE(g->colWidth(5), 315);
    QCOMPARE(cells(g->cellPicture(0, 5)), shows({sprite::key(5)}));
    QCOMPARE(g->cellFloodColor(1, 3), QColor(20, 102, 186));
  }

  // The number's picture in the graph header is never drawn over: the plain
  // and one-frame views show it alone; the double-width view writes the
  // count on the bar beside it.
  void headerCountsLeaveTheNumberReadable_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("LOTO6") << 1;
    QTest::newRow("Numbers4") << 3;
  }
  void headerCountsLeaveTheNumberReadable() {
    QFETCH(int, game);
    frmFORECAST* w = open(game);
    QVERIFY(w);
    w->Command4_Click();
    FlexGrid* g = w->VSF2;
    const int k = 1;
    QVERIFY(!g->textMatrix(0, k).isEmpty());
    // The header cell as painted, with its count and without it.
    const auto paint = [g, k](bool withCount) {
      const QString count = g->textMatrix(0, k);
      if (!withCount) g->setTextMatrix(0, k, QString());
      QImage img(twips::toPx(g->colWidth(k)), twips::toPx(g->rowHeight(0)), QImage::Format_RGB32);
      QPainter p(&img);
      g->paintCell(p, img.rect(), 0, k);
      p.end();
      g->setTextMatrix(0, k, count);
      return img;
    };
    QCOMPARE(paint(true), paint(false));
    w->Image9_Click();
    const QImage counted = paint(true), bare = paint(false);
    QVERIFY(counted != bare);
    QCOMPARE(counted.copy(0, 0, 20, 20), bare.copy(0, 0, 20, 20));
    w->Image8_Click();
    QCOMPARE(paint(true), paint(false));
  }

  void colourMap() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Command4_Click();
    w->BAR_COLOR[3] = QColor(237, 157, 185);
    w->Command5_Click();
    FlexGrid* m = w->VSF3;
    QVERIFY(!m->isHidden());
    QCOMPARE(m->cols(), 43);
    QCOMPARE(m->rows(), 5);
    // Number 3 (map column 2): current 1; past 2, 3, 1 -> longer, longer, shorter.
    QCOMPARE(m->cellBackColor(1, 2), QColor(173, 206, 255));
    QCOMPARE(m->cellBackColor(2, 2), QColor(173, 206, 255));
    QCOMPARE(m->cellBackColor(3, 2), QColor(255, 130, 175));
    // Number 4: current 1, past 5 (place 6 after place 1): longer.
    QCOMPARE(m->cellBackColor(1, 3), QColor(173, 206, 255));
    QCOMPARE(cells(m->cellPicture(0, 0)), shows({sprite::key(1)}));
    QCOMPARE(w->BAR_COLOR[3], QColor(237, 157, 185));  // the map leaves the bar colours alone
    // With the map shown the line buttons switch its lines.
    w->Image11_Click();
    QCOMPARE(w->TATE1_FLG, TRUE_FLG);
    QCOMPARE(w->LINE1_FLG, TRUE_FLG);
    w->Command5_Click();
    QVERIFY(m->isHidden());
    w->Image11_Click();
    QCOMPARE(w->LINE1_FLG, FALSE_FLG);
    QVERIFY(w->Line1->isHidden());
  }

  // A click switches the column between blue and pink; the click that ends
  // a drag is swallowed; a double-click marks the equal bars red.
  void pointerOnTheGraph() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Command4_Click();
    FlexGrid* g = w->VSF2;
    g->setRow(1);
    g->setCol(3);
    w->VSF2_Click();
    QCOMPARE(g->cellFloodColor(2, 3), QColor(237, 157, 185));
    w->VSF2_MouseDown(1, 0, 1000, 1000);
    w->VSF2_MouseMove(1, 0, 1015, 1000);
    QCOMPARE(twips::left(g), 45);
    w->VSF2_Click();  // swallowed
    QCOMPARE(g->cellFloodColor(2, 3), QColor(237, 157, 185));
    QCOMPARE(w->DRAG_FLG, FALSE_FLG);
    w->VSF2_Click();
    QCOMPARE(g->cellFloodColor(2, 3), QColor(20, 102, 186));
    // Lines stay out of the label column and the header row; the right button only moves them.
    w->VSF2_MouseMove(2, 0, 100, 100);
    QCOMPARE(w->Line1->x1(), 600);
    QCOMPARE(twips::left(g), 45);
    // Number 1: intervals 1 at places 1 to 4 (place 2 as a bonus number).
    g->setRow(2);
    g->setCol(1);
    w->VSF2_Click();
    w->VSF2_DblClick();
    for (int r = 1; r <= 4; ++r) QCOMPARE(g->cellFloodColor(r, 1), QColor(255, 0, 0));
    // Number 3: only the bar of length 2 of 3.
    g->setRow(1);
    g->setCol(3);
    w->VSF2_Click();
    w->VSF2_DblClick();
    QCOMPARE(g->cellFloodColor(1, 3), QColor(255, 0, 0));
    QCOMPARE(g->cellFloodColor(2, 3), QColor(237, 157, 185));
    QCOMPARE(w->BAR_COLOR[3], QColor(237, 157, 185));
  }

  void otherWindowsChooseTheGame() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    w->Combo1->setListIndex(3);  // an older draw: kept while the game stays
    windows::showIntervalGame(1);
    QCOMPARE(w->Combo1->text(), QStringLiteral("3"));
    w->unload();
    // The analysis window's button on Numbers4; the crystal switches without showing.
    mainWindow()->Option1(3)->setValue(true);
    auto* a = windows::load<frmANALIZE>();
    QVERIFY(a->Command2->isEnabled());
    a->Command2->click();
    w = windows::ifLoaded<frmFORECAST>();
    QVERIFY(w && w->isVisible() && w->Option1(3)->value());
    w->unload();
    windows::showIntervalGame(4, false);
    w = windows::ifLoaded<frmFORECAST>();
    QVERIFY(w && !w->isVisible() && w->Option1(4)->value());
  }

  // Every control of the window as a user works it, on LOTO6: one row per
  // control with the event a user sends and the effect that only that
  // control's handler has, so that two controls' handlers swapped fail a row.
  void controls_data() {
    QTest::addColumn<ForecastStep>("prepare");
    QTest::addColumn<ForecastStep>("act");
    QTest::addColumn<ForecastEffect>("effect");
    const ForecastStep none;
    const ForecastStep graph = [](frmFORECAST* w) { w->Command4_Click(); };
    const auto graphAnd = [](ForecastStep then) {
      return ForecastStep([then](frmFORECAST* w) {
        w->Command4_Click();
        then(w);
      });
    };
    QTest::newRow("常に全面に表示") << none << clickOn(&frmFORECAST::Check1) << ForecastEffect([](frmFORECAST* w) {
      return w->Check1->value() == 1 && windowservices::isKeptOnTop(w);
    });
    QTest::newRow("回数: a pick in the list")
        << none << ForecastStep([](frmFORECAST* w) { testsupport::pickInList(w->Combo1, 2); })
        << ForecastEffect([](frmFORECAST* w) { return w->Combo1->text() == "4" && w->VSF->rows() == 6; });
    QTest::newRow("リセット") << ForecastStep([](frmFORECAST* w) { w->Command2_Click(); })
                          << clickOn(&frmFORECAST::Command1) << ForecastEffect([](frmFORECAST* w) {
                               return row(w->VSF, 0, 1, 3) == QStringList{"1", "2", "3"} && !w->VSF->isHidden();
                             });
    QTest::newRow("並べ替え") << none << clickOn(&frmFORECAST::Command2) << ForecastEffect([](frmFORECAST* w) {
      return w->VSF->textMatrix(0, 1) == "3" && row(w->VSF, 0, 1, 8) == row(w->LOT, 0, 0, 7);
    });
    QTest::newRow("増減") << none << clickOn(&frmFORECAST::Command5)
                        << ForecastEffect([](frmFORECAST* w) { return !w->VSF3->isHidden() && w->VSF2->isHidden(); });
    QTest::newRow("グラフ") << none << clickOn(&frmFORECAST::Command4) << ForecastEffect([](frmFORECAST* w) {
      return !w->VSF2->isHidden() && w->VSF2->cols() == 44 && w->VSF3->isHidden();
    });
    // Counts over the last draw: number 1 came up 0 times, number 3 once;
    // over 50 draws number 1 came up 4 times.
    QTest::newRow("出現回数範囲: typed") << graph << ForecastStep([](frmFORECAST* w) {
      QLineEdit* edit = w->Combo2->lineEdit();
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, "1");
    }) << ForecastEffect([](frmFORECAST* w) {
      return w->VSF2->textMatrix(0, 1) == "0" && w->VSF2->textMatrix(0, 3) == "1";
    });
    QTest::newRow("出現回数範囲: a pick in the list")
        << graphAnd([](frmFORECAST* w) { w->Combo2->setText(QStringLiteral("1")); })
        << ForecastStep([](frmFORECAST* w) { testsupport::pickInList(w->Combo2, 0); })
        << ForecastEffect([](frmFORECAST* w) { return w->Combo2->text() == "50" && w->VSF2->textMatrix(0, 1) == "4"; });
    for (int g = 0; g < 5; ++g) {
      // LOTO6, the game the window opens on, is clicked after another game.
      const ForecastStep before = g == 1 ? ForecastStep([](frmFORECAST* w) { w->Option1(0)->setValue(true); }) : none;
      QTest::newRow(gameByIndex(g).name)
          << before << ForecastStep([g](frmFORECAST* w) { QTest::mouseClick(w->Option1(g), Qt::LeftButton); })
          << ForecastEffect([g](frmFORECAST* w) {
               return w->Option1(g)->value() && !w->intervalGrid()->isHidden() &&
                      w->LOT->cols() == intervals::columnCount(gameByIndex(g));
             });
    }
    QTest::newRow("グラフを1枠で表示") << graphAnd([](frmFORECAST* w) { w->Image9_Click(); })
                                   << clickOn(&frmFORECAST::Image8) << ForecastEffect([](frmFORECAST* w) {
                                        return twips::width(w->VSF2) == twips::width(w->VSF) && w->VSF2->colWidth(5) == 315;
                                      });
    QTest::newRow("グラフを拡大") << graph << clickOn(&frmFORECAST::Image10) << ForecastEffect([](frmFORECAST* w) {
      return twips::height(w->VSF2) == 2 * (twips::height(w->VSF) - 610) && twips::width(w->VSF2) == twips::width(w->VSF);
    });
    QTest::newRow("グラフの幅を倍にする") << graph << clickOn(&frmFORECAST::Image9) << ForecastEffect([](frmFORECAST* w) {
      return twips::width(w->VSF2) == 27990 && w->VSF2->colWidth(5) == 630;
    });
    // On the graph the vertical line starts shown and the horizontal one hidden.
    QTest::newRow("縦の赤線") << graph << clickOn(&frmFORECAST::Image11)
                          << ForecastEffect([](frmFORECAST* w) { return w->Line1->isHidden() && w->Line2->isHidden(); });
    QTest::newRow("横の赤線") << graph << clickOn(&frmFORECAST::Image12)
                          << ForecastEffect([](frmFORECAST* w) { return !w->Line1->isHidden() && !w->Line2->isHidden(); });
    QTest::newRow("閉じる") << none << clickOn(&frmFORECAST::Command3)
                         << ForecastEffect([](frmFORECAST*) { return !windows::isLoaded(Window::Interval); });
    // Number 3's column of the graph: bars 2 of 3, 3 of 3 and 1 of 3.
    QTest::newRow("graph: a click colours the column")
        << graph << ForecastStep([](frmFORECAST* w) { testsupport::clickCell(w->VSF2, 2, 3); })
        << ForecastEffect([](frmFORECAST* w) {
             return w->VSF2->cellFloodColor(1, 3) == kBarPink && w->VSF2->cellFloodColor(2, 3) == kBarPink;
           });
    QTest::newRow("graph: a double-click marks the equal bars")
        << graph << ForecastStep([](frmFORECAST* w) { testsupport::doubleClickCell(w->VSF2, 1, 3); })
        << ForecastEffect([](frmFORECAST* w) {
             return w->VSF2->cellFloodColor(1, 3) == kBarRed && w->VSF2->cellFloodColor(2, 3) == kBarPink;
           });
    // The label column is 600 twips wide, the number columns 315.
    QTest::newRow("graph: the pointer moves the vertical line")
        << graph << ForecastStep([](frmFORECAST* w) { testsupport::pointAtCell(w->VSF2, 2, 5); })
        << ForecastEffect([](frmFORECAST* w) {
             return w->Line1->x1() > 600 + 4 * 315 && w->Line1->x1() < 600 + 5 * 315 + 30 && twips::left(w->VSF2) == 30;
           });
    QTest::newRow("graph: a drag moves it")
        << graph << ForecastStep([](frmFORECAST* w) { testsupport::dragFromCell(w->VSF2, 2, 3, QPoint(10, 0)); })
        << ForecastEffect([](frmFORECAST* w) {
             return twips::left(w->VSF2) == 30 + 150 && w->VSF2->cellFloodColor(2, 3) == kBarBlue && w->DRAG_FLG == 0;
           });
    // The map's rows below the header are 105 twips high.
    QTest::newRow("map: the pointer moves the horizontal line")
        << ForecastStep([](frmFORECAST* w) { w->Command5_Click(); })
        << ForecastStep([](frmFORECAST* w) { testsupport::pointAtCell(w->VSF3, 3, 5); })
        << ForecastEffect([](frmFORECAST* w) {
             return w->YOKO1->y1() > 315 + 2 * 105 && w->YOKO1->y1() < 315 + 3 * 105 + 30;
           });
  }
  void controls() {
    QFETCH(ForecastStep, prepare);
    QFETCH(ForecastStep, act);
    QFETCH(ForecastEffect, effect);
    frmFORECAST* w = open(1);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    act(w);
    QVERIFY(effect(w));
  }

  void aFailingReadLeavesTheWindowAsItWas() {
    frmFORECAST* w = open(1);
    QVERIFY(w);
    QVERIFY(DB_CONN.exec(QStringLiteral("ALTER TABLE LOTO6 RENAME TO Gone;")));
    w->Command1_Click();
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QVERIFY(MsgBoxService::calls()[0].prompt.startsWith(QStringLiteral("出現間隔の集計に失敗しました。")));
    QCOMPARE(w->VSF->rows(), 8);
    w->Option1(2)->setValue(true);
    QVERIFY(!w->VSF->isHidden());
    w->Option1(1)->setValue(true);  // LOTO6 cannot be counted: nothing changes
    QCOMPARE(MsgBoxService::calls().size(), 2);
    QVERIFY(!w->VSF->isHidden());
    QVERIFY(DB_CONN.exec(QStringLiteral("ALTER TABLE Gone RENAME TO LOTO6;")));
  }
};

QTEST_MAIN(TestFrmForecast)
#include "tst_frm_forecast.moc"
