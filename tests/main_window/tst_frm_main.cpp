// The main window driven offscreen on small draw databases.
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

#include "analysis/frm_analize.h"
#include "base/database.h"
#include "app/quorv_bas.h"
#include "app/startup_read.h"
#include "base/draw_list.h"
#include "base/games.h"
#include "base/numbers.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "fixture.h"
#include "main_window_paints.h"
#include "testsupport.h"

namespace {
// A window with closing steps of its own that can refuse to close (as the
// mark-card window does when its save question is answered Cancel).
class ClosingWindow : public Form {
 public:
  bool refuse = false;
  bool databaseOpenAtUnload = false;
  int unloads = 0;
  void Form_QueryUnload(bool& cancel) override { cancel = refuse; }
  void Form_Unload() override {
    ++unloads;
    databaseOpenAtUnload = DB_CONN.isOpen();
  }
};

// The sprite cells of a cell picture, "x,y@dx" each, left to right.
QString cells(const Picture& p) { return testsupport::spriteCells(p, true); }
// The picture text of `c` side by side, with places.
QString shows(const QList<SpriteCell>& c) { return testsupport::expectedCells(c, true); }

// Counts the statements run on the shared connection while alive.
struct StatementCounter {
  int count = 0;
  StatementCounter() { sqlite3_trace_v2(DB_CONN.handle(), SQLITE_TRACE_STMT, &StatementCounter::onStatement, this); }
  ~StatementCounter() { sqlite3_trace_v2(DB_CONN.handle(), 0, nullptr, nullptr); }
  static int onStatement(unsigned, void* self, void*, void*) {
    ++static_cast<StatementCounter*>(self)->count;
    return 0;
  }
};

QList<QList<int>> numbers4Rows(int count) {
  QList<QList<int>> rows;
  for (int d = 1; d <= count; ++d) rows << QList<int>{d, d % 10, (d / 10) % 10, (3 * d) % 10, (7 * d) % 10};
  return rows;
}

// Small draws of every game; LOTO6 and Numbers3 are laid out for the marks.
QMap<int, QList<QList<int>>> smallDraws() {
  return {
      {0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2, 4, 6, 8, 10, 12, 14, 1, 3}}},
      {1, {{1, 1, 2, 3, 4, 5, 6, 7}, {2, 1, 4, 5, 6, 7, 8, 43}, {3, 2, 3, 5, 10, 20, 43, 1}}},
      {2, {{1, 1, 2, 3, 4, 31, 6}, {2, 5, 6, 7, 8, 9, 1}}},
      {3, numbers4Rows(120)},
      {4, {{1, 0, 5, 9}, {2, 0, 0, 1}}},
  };
}
}  // namespace

// A row of the table of controls: what comes before the event, the event a
// user sends, and whether the window shows the effect.
using MainStep = std::function<void(frmMAIN*)>;
using MainEffect = std::function<bool(frmMAIN*)>;
Q_DECLARE_METATYPE(MainStep)
Q_DECLARE_METATYPE(MainEffect)

namespace {
using testsupport::clickOn;
// The window of `w` loaded and shown.
bool shown(Window w) {
  Form* f = windows::ifLoaded(w);
  return f && f->isVisible();
}
// Where the past-predictions window's frame stands once shown: right
// beside the main window's frame, moved in only as far as the screen needs
// when it would run off (the offscreen screen is narrower than the two side
// by side). Both frames are the ones the window system drew.
bool historyBeside(const frmMAIN* w, const QWidget* history) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect main = w->frameGeometry(), h = history->frameGeometry();
  return h.left() == qMax(area.x(), qMin(main.right() + 1, area.x() + area.width() - h.width()));
}
// Search boxes 0 and 1 filled with 2 and 3 and left: LOTO6 draw 3 alone is shown.
void searchTwoThree(frmMAIN* w) {
  w->Text1(0)->setText(QStringLiteral("2"));
  w->leaveSearchBox(0);
  w->Text1(1)->setText(QStringLiteral("3"));
  w->leaveSearchBox(1);
}
// True when row r of the Numbers4 list `g` (draws of numbers4Rows) shows
// its draw's four digits.
bool showsItsDigits(FlexGrid* g, int r) {
  const int d = g->textMatrix(r, 1).toInt();
  QList<SpriteCell> digits;
  for (int v : {d % 10, (d / 10) % 10, (3 * d) % 10, (7 * d) % 10}) digits << numberCell(3, v);
  return testsupport::spriteCells(g->cellPicture(r, drawListLayout(3).ballCol)) == testsupport::expectedCells(digits);
}
}  // namespace

class TestFrmMain : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  MsgAnswer answer_ = MsgAnswer::Yes;

  // A fresh main window loaded on the given day from `draws`.
  frmMAIN* start(const QDate& day, const QMap<int, QList<QList<int>>>& draws = smallDraws()) {
    if (mainWindowLoaded()) mainWindow()->unload();
    QFile::remove(dbPath_);
    if (!testsupport::makeDrawDatabase(dbPath_, draws)) return nullptr;
    setSystemDateForTesting(day);
    MsgBoxService::clearCalls();
    return mainWindow();
  }

  void setUp() override {
    answer_ = MsgAnswer::Yes;
    windows::provide<frmMAIN>();
    MsgBoxService::setResponder([this](const MsgBoxCall&) { return answer_; });
  }

 private slots:
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

  void startsOnTheWeekdaysGame_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("ballCnt");
    QTest::newRow("Friday") << QDate(2026, 12, 18) << 7;
    QTest::newRow("Tuesday") << QDate(2026, 12, 15) << 5;
    QTest::newRow("Wednesday") << QDate(2026, 12, 16) << 4;
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << 6;
    QTest::newRow("Thursday") << QDate(2026, 12, 17) << 6;
  }
  void startsOnTheWeekdaysGame() {
    QFETCH(QDate, day);
    QFETCH(int, ballCnt);
    frmMAIN* w = start(day);
    QVERIFY(w && w->started());
    QCOMPARE(int(BALL_CNT), ballCnt);
    const int shown = 7 - ballCnt;
    for (int g = 0; g < 5; ++g) {
      QCOMPARE(w->Option1(g)->value(), g == shown);
      QCOMPARE(!w->listGrid(g)->isHidden(), g == shown);
      QVERIFY(w->listGrid(g)->rows() > 1);   // every list was built
      QCOMPARE(int(KOSIN_FLG[size_t(g)]), 0);
      QVERIFY(w->tableGrid(g)->rows() > 1);  // and every hidden table read
    }
    // Search boxes Text1(0) .. Text1(BALL_CNT - 1) only.
    for (int k = 0; k < 7; ++k) QCOMPARE(!w->Text1(k)->isHidden(), k < ballCnt);
    QCOMPARE(twips::height(w), 9755);
    QCOMPARE(twips::width(w), drawListLayout(shown).windowWidth);
    QVERIFY(MsgBoxService::calls().isEmpty());
  }

  void hiddenTablesHoldTheDrawsNewestFirst() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    FlexGrid* t = w->tableGrid(1);
    QCOMPARE(t->rows(), 4);
    QCOMPARE(t->textMatrix(0, 1), QStringLiteral("回数"));
    QCOMPARE(t->textMatrix(1, 1), QStringLiteral("3"));
    QCOMPARE(t->textMatrix(1, 2), QStringLiteral("2"));
    QCOMPARE(t->textMatrix(3, 8), QStringLiteral("7"));
  }

  void rowPicturesAndMarks() {
    frmMAIN* w = start(QDate(2026, 12, 17));  // Thursday: LOTO6 shown
    FlexGrid* g = w->VSF_loto6;
    QCOMPARE(g->cols(), 13);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("3"));
    // Newest draw 2 3 5 10 20 43 (bonus 1) against 1 4 5 6 7 8 below it.
    QCOMPARE(cells(g->cellPicture(1, 9)), shows({sprite::ball(2), sprite::ball(3), sprite::ball(5), sprite::ball(10), sprite::ball(20), sprite::ball(43)}));
    QCOMPARE(cells(g->cellPicture(1, 10)), shows({sprite::greyBall(1)}));
    QCOMPARE(cells(g->cellPicture(1, 11)),
             shows({sprite::markEven, sprite::markOdd, sprite::markOdd, sprite::markEven, sprite::markEven, sprite::markOdd}));
    QCOMPARE(cells(g->cellPicture(1, 12)),
             shows({sprite::markHigh, sprite::markLow, sprite::markSame, sprite::markHigh, sprite::markHigh, sprite::markHigh}));
    // The oldest draw has no change picture.
    QVERIFY(!g->cellPicture(3, 11).isNull());
    QVERIFY(g->cellPicture(3, 12).isNull() || g->cellPicture(3, 12).copies().empty());
    // Headers: 回数, 当選番号, ボ, 偶数奇数, 前回差異.
    QCOMPARE(g->textMatrix(0, 1), QString());
    QCOMPARE(cells(g->cellPicture(0, 1)), shows({sprite::labelDrawNumber}));
    QCOMPARE(cells(g->cellPicture(0, 10)), shows({sprite::labelBonus}));
    QCOMPARE(g->colWidth(2), 0);
    QCOMPARE(g->colWidth(9), 1845);

    // Numbers3: digits 0 0 1 over 0 5 9; a digit 0 is even; no bonus column.
    FlexGrid* n3 = w->VSF_n3;
    QCOMPARE(n3->cols(), 8);
    QCOMPARE(cells(n3->cellPicture(1, 5)), shows({sprite::digitTile(false, 0), sprite::digitTile(false, 0), sprite::digitTile(false, 1)}));
    QCOMPARE(cells(n3->cellPicture(1, 6)), shows({sprite::markEven, sprite::markEven, sprite::markOdd}));
    QCOMPARE(cells(n3->cellPicture(1, 7)), shows({sprite::markSame, sprite::markLow, sprite::markLow}));
  }

  // A gap in the draw numbers (LOTO6 draw 2 deleted): the change marks of
  // draw 3 are against draw 1, the stored draw before it, and 前後表示
  // around a hit on draw 3 shows the stored draws beside it.
  void aGapInTheDrawNumbers() {
    QMap<int, QList<QList<int>>> draws = smallDraws();
    draws[1].removeAt(1);
    frmMAIN* w = start(QDate(2026, 12, 17), draws);  // Thursday: LOTO6 shown
    FlexGrid* g = w->VSF_loto6;
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("3"));
    QCOMPARE(g->textMatrix(2, 1), QStringLiteral("1"));
    const std::vector<SpriteCell> marks = changeMarks({2, 3, 5, 10, 20, 43}, {1, 2, 3, 4, 5, 6});
    QStringList expected;
    for (int j = 0; j < 6; ++j) expected << QStringLiteral("%1,%2@%3").arg(marks[size_t(j)].x).arg(marks[size_t(j)].y).arg(20 * j);
    QCOMPARE(cells(g->cellPicture(1, 12)), expected.join(' '));
    // Only draw 1 hit: 前後表示 shows draw 3 above it in red.
    g->setRowHidden(1, true);
    w->Command8->click();
    QVERIFY(!g->rowHidden(1));
    QCOMPARE(g->cellForeColor(1, 1), QColor(255, 0, 0));
  }

  // 前後表示 after a search made in a list scrolled down by the wheel: the
  // search leaves every hit on screen from the newest one down, and the
  // click marks the draws beside each of them without moving the list.
  void neighboursOfHitsAfterAScrollDown() {
    // LOTO6 draws 1..300; those that start 5, 9 are hits, 15 draws apart.
    const QList<int> hitDraws{290, 275, 260, 245, 230, 205, 190, 175, 160, 145, 130, 115};
    QMap<int, QList<QList<int>>> draws = smallDraws();
    draws[1].clear();
    for (int d = 1; d <= 300; ++d)
      draws[1] << (hitDraws.contains(d) ? QList<int>{d, 5, 9, 12, 20, 33, 40, 2} : QList<int>{d, 1, 2, 3, 4, 6, 7, 8});
    frmMAIN* w = start(QDate(2026, 12, 17), draws);  // Thursday: LOTO6 shown
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    FlexGrid* g = w->VSF_loto6;
    auto rowOf = [g](int draw) { return g->findRow(QString::number(draw), 1); };

    // 28 wheel steps down.
    const QPoint at = g->viewport()->rect().center();
    for (int i = 0; i < 28; ++i) {
      QWheelEvent wheel(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(g->viewport(), &wheel);
    }
    QVERIFY(g->topRow() > rowOf(230));  // the newer hits lie above the view
    QVERIFY(g->topRow() < rowOf(205));
    QCOMPARE(int(w->TOP_ROW[1]), g->topRow());

    // 5, Tab, 9, Tab into the search boxes.
    w->Text1(0)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->Text1(0)->hasFocus(), testsupport::kWaitMs);
    QTest::keyClicks(w->Text1(0), "5");
    QTest::keyClick(w->Text1(0), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(w->Text1(1)->hasFocus(), testsupport::kWaitMs);
    QTest::keyClicks(w->Text1(1), "9");
    QTest::keyClick(w->Text1(1), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Text1(1)->hasFocus(), testsupport::kWaitMs);
    QCOMPARE(w->Label1->caption(), QString::number(hitDraws.size()));
    QApplication::processEvents();
    const int top = g->topRow();
    QCOMPARE(top, rowOf(290));
    for (int d : hitDraws) QVERIFY2(g->rowIsVisible(rowOf(d)), qPrintable(QString::number(d)));

    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QApplication::processEvents();
    for (int d : hitDraws) {
      const int r = rowOf(d);
      QVERIFY2(!g->rowHidden(r - 1) && g->cellForeColor(r - 1, 1) == QColor(255, 0, 0), qPrintable(QString::number(d)));
      QVERIFY2(!g->rowHidden(r + 1) && g->cellForeColor(r + 1, 1) == QColor(0, 0, 255), qPrintable(QString::number(d)));
    }
    QCOMPARE(g->topRow(), top);
    QVERIFY(!g->cellPicture(top, 9).isNull());  // the rows on screen are drawn
  }

  void listsAreDrawnLazilyOnScrollAndSort() {
    frmMAIN* w = start(QDate(2026, 12, 16));  // Wednesday: Numbers4, 120 draws
    FlexGrid* g = w->VSF_n4;
    QCOMPARE(g->rows(), 121);
    const int onScreen = g->bottomRow();
    QVERIFY(onScreen > 5 && onScreen < 60);
    for (int r = 1; r < g->rows(); ++r)
      QCOMPARE(!g->cellPicture(r, 6).isNull(), r <= onScreen);

    g->setTopRow(100);  // a scroll report (the grid stops where its last row shows)
    QVERIFY(g->topRow() > 60);
    QCOMPARE(int(w->TOP_ROW[3]), g->topRow());
    for (int r = g->topRow(); r < g->rows(); ++r) QCOMPARE(!g->cellPicture(r, 6).isNull(), g->rowIsVisible(r));
    QVERIFY(!g->cellPicture(120, 6).isNull());
    QVERIFY(g->cellPicture(120, 8).isNull());  // last row: no change picture
    QVERIFY(g->cellPicture(60, 6).isNull());   // never on screen

    // Oldest first: the marks now compare each draw with the one after it.
    g->sortByColumn(1, FlexGrid::flexSortNumericAscending);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("1"));
    for (int r = g->topRow(); r <= g->bottomRow(); ++r) QVERIFY(!g->cellPicture(r, 6).isNull());
    const int r = g->topRow();
    if (r < g->rows() - 1) {
      const int here = g->textMatrix(r, 2).toInt(), next = g->textMatrix(r + 1, 2).toInt();
      const QString mark = shows({next == here ? sprite::markSame : (next > here ? sprite::markLow : sprite::markHigh)});
      QVERIFY(cells(g->cellPicture(r, 8)).startsWith(mark));
    }
  }

  void hiddenRowsAreSkippedAndCounted() {
    frmMAIN* w = start(QDate(2026, 12, 16));
    FlexGrid* g = w->VSF_n4;
    QCOMPARE(w->Label1->caption(), QStringLiteral("120"));
    for (int r = 1; r <= 119; ++r) g->setRowHidden(r, true);
    w->SHOW_COUNT(g);
    QCOMPARE(w->Label1->caption(), QStringLiteral("1"));
    g->setRowHidden(120, true);
    w->SHOW_COUNT(g);
    QCOMPARE(w->Label1->caption(), QString());
    // Switching back to a list keeps its hidden rows; the count follows them.
    w->Option1(4)->setValue(true);
    w->Option1(3)->setValue(true);
    QCOMPARE(w->Label1->caption(), QString());
  }

  void largeCountsShowWhole() {
    frmMAIN* w = start(QDate(2026, 12, 16));
    FlexGrid big;
    for (int count : {999, 7109, 100000, 1234567}) {
      big.setRows(count + 1);
      w->SHOW_COUNT(&big);
      QCOMPARE(w->Label1->caption(), numbers::groupedCount(count));
      const QFontMetrics fm(w->Label1->shownFont());
      QVERIFY2(fm.horizontalAdvance(w->Label1->caption()) <= w->Label1->contentsRect().width(),
               qPrintable(w->Label1->caption()));
    }
  }

  void listIsReReadOnlyWhenFlagged() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    QCOMPARE(w->VSF_loto6->rows(), 4);
    {
      Database other;
      QVERIFY(other.open(dbPath_));
      QVERIFY(other.exec("INSERT INTO LOTO6 VALUES (4, 1, 2, 3, 4, 5, 6, 7);"));
    }
    {
      StatementCounter statements;
      w->Option1(4)->setValue(true);
      w->Option1(1)->setValue(true);
      QCOMPARE(statements.count, 0);  // flags clear: nothing is read
    }
    QCOMPARE(w->VSF_loto6->rows(), 4);
    KOSIN_FLG[1] = TRUE_FLG;
    StatementCounter statements;
    w->KOSIN(1);  // also when LOTO6 is already shown
    QCOMPARE(statements.count, 1);
    QCOMPARE(w->VSF_loto6->rows(), 5);
    QCOMPARE(w->VSF_loto6->textMatrix(1, 1), QStringLiteral("4"));
    QCOMPARE(int(KOSIN_FLG[1]), 0);
    QCOMPARE(int(BALL_CNT), 6);
  }

  // Every list read again (as after an update): the window, in sight, goes
  // on showing the list, search boxes, count and size it showed until all
  // are read, then the current game's new list at once, at that game's
  // size (a game chosen in another window meanwhile included).
  void rereadAllShowsOnlyItsResult_data() {
    QTest::addColumn<int>("current");  // BALL_CNT when the lists are read
    QTest::addColumn<int>("shown");    // the game shown afterwards
    QTest::addColumn<QString>("count");
    QTest::newRow("LOTO7 shown and current") << 7 << 0 << "3";
    QTest::newRow("Numbers3 chosen in another window") << 3 << 4 << "3";
  }
  void rereadAllShowsOnlyItsResult() {
    QFETCH(int, current);
    QFETCH(int, shown);
    QFETCH(QString, count);
    frmMAIN* w = start(QDate(2026, 12, 18));  // Friday: LOTO7
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    {
      Database other;
      QVERIFY(other.open(dbPath_));
      QVERIFY(other.exec("INSERT INTO LOTO7 VALUES (3, 3, 5, 7, 9, 11, 13, 15, 2, 4);"));
      QVERIFY(other.exec("INSERT INTO Numbers3 VALUES (3, 4, 5, 6);"));
    }
    QCoreApplication::processEvents();
    const QString shownBefore = testsupport::mainWindowShows(w);
    const QSize sizeBefore = w->size();
    BALL_CNT = qint16(current);
    testsupport::MainWindowPaints paints(w);

    const std::array<QString, 5> unread = w->rereadAll();
    QCoreApplication::processEvents();

    for (const QString& why : unread) QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(w->Option1(shown)->value());
    QCOMPARE(twips::width(w), drawListLayout(shown).windowWidth);
    if (shown == 0) QCOMPARE(w->size(), sizeBefore);
    const QString shownAfter = testsupport::mainWindowShows(w);
    QVERIFY2(shownAfter.endsWith(QStringLiteral(", list %1, %2 search boxes, count %3")
                                     .arg(QString::fromLatin1(gameByIndex(shown).name))
                                     .arg(gameByIndex(shown).ballCnt)
                                     .arg(count)),
             qPrintable(shownAfter));
    QCOMPARE(w->VSF_loto7->rows(), 4);
    QCOMPARE(w->VSF_n3->rows(), 4);
    QVERIFY2(!paints.shown.isEmpty(), "the window was not painted while the lists were read");
    for (const QString& s : paints.shown)
      QVERIFY2(s == shownBefore || s == shownAfter,
               qPrintable(QStringLiteral("shown: %1\nbefore: %2\nafter: %3").arg(s, shownBefore, shownAfter)));
    for (const QSize& size : paints.sizes) QCOMPARE(size, w->size());
  }

  // A click on the keypad's tab, its all clear or its delete one leaves the
  // focus where it was: a search box that held it runs its pass only when
  // the focus really leaves it, with the text it has then. LOTO6, box
  // search, 12 typed into the first box (no pass yet), the image clicked,
  // then a click on the third box, 5 typed and Tab, all as a user sends
  // them. All clear empties the first box, so its pass on leaving it finds
  // nothing to look for and the list ends empty (no count). Delete one
  // clicked twice: the first click empties the first box, which keeps the
  // focus; the second finds no box with a number and moves no focus. After
  // the tab the first box still holds 12: draw 1 holds 12 and 5.
  void keypadImagesLeaveTheFocus_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("firstBox");  // after the clicks
    QTest::addColumn<QString>("listed");    // the count at the end
    QTest::newRow("オールクリヤー") << "Image3" << 1 << "" << "";
    QTest::newRow("一文字削除") << "Image4" << 2 << "" << "";
    QTest::newRow("the keypad's tab") << "Image13" << 1 << "12" << "1";
  }
  void keypadImagesLeaveTheFocus() {
    QFETCH(QString, image);
    QFETCH(int, clicks);
    QFETCH(QString, firstBox);
    QFETCH(QString, listed);
    QMap<int, QList<QList<int>>> draws = smallDraws();
    draws[1] = {{1, 1, 5, 12, 20, 30, 40, 2}, {2, 3, 5, 9, 21, 33, 41, 7}, {3, 4, 6, 8, 10, 11, 13, 5}};
    frmMAIN* w = start(QDate(2026, 12, 17), draws);  // Thursday: LOTO6
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    using testsupport::clickThroughWindow;
    using testsupport::keyThroughWindow;
    QVERIFY(clickThroughWindow(w->Image13));  // the keypad slides in
    QVERIFY(twips::left(w->VSF) >= 0);
    QVERIFY(clickThroughWindow(w->Check2));  // box search; the focus in the first box
    QCOMPARE(w->Check2->value(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(w->Text1(0)->hasFocus(), testsupport::kWaitMs);
    keyThroughWindow(w, Qt::Key_1);
    keyThroughWindow(w, Qt::Key_2);
    QCOMPARE(w->Text1(0)->text(), QStringLiteral("12"));
    QCOMPARE(w->Label1->caption(), QStringLiteral("3"));

    ImageBox* clicked = image == "Image3" ? w->Image3 : image == "Image4" ? w->Image4 : w->Image13;
    for (int i = 0; i < clicks; ++i) {
      QVERIFY(clickThroughWindow(clicked));
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(0)));
    }
    QCOMPARE(w->Text1(0)->text(), firstBox);
    QCOMPARE(w->Check2->value(), 1);

    QVERIFY(clickThroughWindow(w->Text1(2)));
    QTRY_VERIFY_WITH_TIMEOUT(w->Text1(2)->hasFocus(), testsupport::kWaitMs);
    keyThroughWindow(w, Qt::Key_5);
    keyThroughWindow(w, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Text1(2)->hasFocus(), testsupport::kWaitMs);
    QCOMPARE(w->Label1->caption(), listed);
  }

  // A press on a key of the keypad takes the focus to the keypad: the box
  // that held it runs its pass first (box search, 12: draw 1), then the
  // key's 5 goes into the second box and its pass runs (draw 1 holds 5).
  void keypadKeyTakesTheFocus() {
    QMap<int, QList<QList<int>>> draws = smallDraws();
    draws[1] = {{1, 1, 5, 12, 20, 30, 40, 2}, {2, 3, 5, 9, 21, 33, 41, 7}, {3, 4, 6, 8, 10, 11, 13, 5}};
    frmMAIN* w = start(QDate(2026, 12, 17), draws);  // Thursday: LOTO6
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    QVERIFY(testsupport::clickThroughWindow(w->Image13));
    QVERIFY(testsupport::clickThroughWindow(w->Check2));
    QTRY_VERIFY_WITH_TIMEOUT(w->Text1(0)->hasFocus(), testsupport::kWaitMs);
    testsupport::keyThroughWindow(w, Qt::Key_1);
    testsupport::keyThroughWindow(w, Qt::Key_2);
    QVERIFY(testsupport::clickCell(w->VSF, 0, 4));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->VSF));
    QCOMPARE(w->Text1(0)->text(), QStringLiteral("12"));
    QCOMPARE(w->Text1(1)->text(), QStringLiteral("5"));
    QCOMPARE(w->Label1->caption(), QStringLiteral("1"));
    QVERIFY(!w->VSF_loto6->rowHidden(w->VSF_loto6->findRow(QStringLiteral("1"), 1)));
  }

  // Input while a switch to Numbers4 loads its list, sent once the load has
  // begun: dropped, then and afterwards (each row holds when its input had
  // no effect); the game switched to stays shown, and the window takes
  // input again afterwards. The analysis window activated meanwhile is
  // analysisActivatedWhileAListLoads.
  void inputWhileAListLoads_data() {
    QTest::addColumn<MainStep>("act");
    QTest::addColumn<MainEffect>("noEffect");
    QTest::newRow("a click on another game button")
        << MainStep([](frmMAIN* w) { testsupport::clickThroughWindow(w->Option1(4)); })
        << MainEffect([](frmMAIN* w) { return !w->Option1(4)->value() && !w->Option1(4)->isDown(); });
    QTest::newRow("input-method text into a search box")
        << MainStep([](frmMAIN* w) { testsupport::commitText(w->Text1(0), QStringLiteral("５")); })
        << MainEffect([](frmMAIN* w) { return w->Text1(0)->text().isEmpty(); });
    QTest::newRow("a drop on a search box")
        << MainStep([](frmMAIN* w) { testsupport::dropText(w->Text1(0), QStringLiteral("42")); })
        << MainEffect([](frmMAIN* w) { return w->Text1(0)->text().isEmpty(); });
  }
  void inputWhileAListLoads() {
    QFETCH(MainStep, act);
    QFETCH(MainEffect, noEffect);
    frmMAIN* w = start(QDate(2026, 12, 17));
    QVERIFY(testsupport::showActive(w));
    KOSIN_FLG[3] = TRUE_FLG;
    KOSIN_FLG[4] = TRUE_FLG;
    bool loading = false;
    bool sentWhileLoading = false;
    int pressed = 0;  // presses that reached the Numbers3 button
    connect(w->Option1(4), &QAbstractButton::pressed, this, [&] { ++pressed; });
    QTimer::singleShot(0, w, [&, w] {
      sentWhileLoading = loading;
      act(w);
    });
    loading = true;
    QVERIFY(testsupport::clickThroughWindow(w->Option1(3)));  // Numbers4: 120 draws
    loading = false;
    QCoreApplication::processEvents();
    QVERIFY(sentWhileLoading);
    QVERIFY(noEffect(w));
    QCOMPARE(pressed, 0);
    QCOMPARE(int(BALL_CNT), 4);
    QVERIFY(w->Option1(3)->value());
    QVERIFY(!w->Option1(4)->value());
    for (int g = 0; g < 5; ++g) QCOMPARE(!w->listGrid(g)->isHidden(), g == 3);
    QCOMPARE(int(KOSIN_FLG[3]), 0);
    QCOMPARE(int(KOSIN_FLG[4]), int(TRUE_FLG));
    QCOMPARE(w->VSF_n4->rows(), 121);
    // The buttons take clicks again.
    QVERIFY(testsupport::clickThroughWindow(w->Option1(4)));
    QCOMPARE(int(BALL_CNT), 3);
    QCOMPARE(w->VSF_n3->rows(), 3);
  }

  // The analysis window activated (the user clicks it) while a game switch
  // loads its list: its activation handler, which loads it again for the
  // game chosen since, runs neither in the middle of the load nor after it.
  // The analysis window was loaded for LOTO6; LOTO7 was chosen since.
  void analysisActivatedWhileAListLoads() {
    windows::provide<frmANALIZE>();
    frmMAIN* w = start(QDate(2026, 12, 17));  // Thursday: LOTO6
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    QVERIFY(testsupport::clickThroughWindow(w->Command2));
    auto* analysis = windows::ifLoaded<frmANALIZE>();
    QVERIFY(analysis);
    QCOMPARE(analysis->Combo2->text(), QStringLiteral("LOTO6"));
    QVERIFY(testsupport::showActive(w));
    QVERIFY(testsupport::clickThroughWindow(w->Option1(0)));  // LOTO7
    QCOMPARE(int(BALL_CNT), 7);
    KOSIN_FLG[3] = TRUE_FLG;
    bool loading = false, activatedWhileLoading = false;
    QTimer::singleShot(0, w, [&, analysis] {
      activatedWhileLoading = loading;
      QApplication::setActiveWindow(analysis);
    });
    loading = true;
    QVERIFY(testsupport::clickThroughWindow(w->Option1(3)));  // Numbers4: 120 draws
    loading = false;
    QVERIFY(activatedWhileLoading);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(analysis));
    QCoreApplication::processEvents();
    QCOMPARE(analysis->Combo2->text(), QStringLiteral("LOTO6"));
    QCOMPARE(int(BALL_CNT), 4);
    QCOMPARE(w->VSF_n4->rows(), 121);
    // The next activation, after the load, loads it for the current game.
    QVERIFY(testsupport::showActive(w));
    QVERIFY(testsupport::showActive(analysis));
    QCOMPARE(analysis->Combo2->text(), QStringLiteral("Numbers4"));
  }

  void activateFollowsTheGameChosenElsewhere() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    BALL_CNT = 3;  // chosen in another window
    w->Form_Activate();
    QVERIFY(w->Option1(4)->value());
    QVERIFY(!w->VSF_n3->isHidden());
    QCOMPARE(twips::width(w), 6350);
  }

  void arrowsAndEnterMoveTheFocus() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    w->show();
    QApplication::setActiveWindow(w);
    w->Text1(0)->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(0)), testsupport::kWaitMs);
    QTest::keyClick(w->Text1(0), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(1)));
    QTest::keyClick(w->Text1(1), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(0)));
    QTest::keyClick(w->Text1(0), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(0)));
    // Enter moves on too, and never reaches the box itself.
    int pressed = 0;
    connect(w->Text1(0)->events, &ControlEvents::keyPress, w, [&pressed](int&) { ++pressed; });
    QTest::keyClick(w->Text1(0), Qt::Key_Return);
    QCOMPARE(pressed, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1(1)));
  }

  void keypadFollowsTheGame() {
    frmMAIN* w = start(QDate(2026, 12, 16));  // Numbers4
    QCOMPARE(w->VSF->rows(), 5);
    QCOMPARE(w->VSF->textMatrix(3, 9), QStringLiteral("40"));
    QCOMPARE(cells(w->VSF->cellPicture(3, 9)), shows({sprite::digitCode(40)}));
    QVERIFY(w->pics.IC.isBlank());
    w->Option1(1)->setValue(true);  // LOTO6: keys 1..43, ten a row
    QCOMPARE(w->VSF->textMatrix(4, 2), QStringLiteral("43"));
    QCOMPARE(cells(w->VSF->cellPicture(4, 2)), shows({sprite::key(43)}));
    QCOMPARE(w->VSF->textMatrix(4, 3), QString());
  }

  void failingTableIsReportedAndTheRestShown() {
    frmMAIN* w = nullptr;
    {
      QFile::remove(dbPath_);
      QVERIFY(testsupport::makeDrawDatabase(dbPath_, smallDraws()));
      Database db;
      QVERIFY(db.open(dbPath_));
      QVERIFY(db.exec("DROP TABLE Numbers3;"));
      QVERIFY(db.exec("DELETE FROM MiniLOTO;"));
    }
    if (mainWindowLoaded()) mainWindow()->unload();
    setSystemDateForTesting(QDate(2026, 12, 17));
    MsgBoxService::clearCalls();
    w = mainWindow();
    QVERIFY(w->started());
    QCOMPARE(int(BALL_CNT), 6);
    QCOMPARE(w->VSF_loto6->rows(), 4);
    QCOMPARE(MsgBoxService::calls().size(), 1);  // one message for the whole start
    const QString text = MsgBoxService::calls().first().prompt;
    QVERIFY2(text.contains("Numbers3") && text.contains("MiniLOTO"), qPrintable(text));
    QVERIFY(KOSIN_FLG[4] != 0);  // tried again on the next switch
    QCOMPARE(int(KOSIN_FLG[2]), 0);
    // An empty list shows no rows and an empty count.
    w->Option1(2)->setValue(true);
    QCOMPARE(w->VSF_mini->rows(), 1);
    QCOMPARE(w->Label1->caption(), QString());
  }

  void fileThatIsNoDrawDatabaseEndsTheStartWithOneMessage() {
    if (mainWindowLoaded()) mainWindow()->unload();
    QFile::remove(dbPath_);
    QFile f(dbPath_);
    QVERIFY(f.open(QIODevice::WriteOnly));  // zero bytes
    f.close();
    MsgBoxService::clearCalls();
    frmMAIN* w = mainWindow();
    QVERIFY(!w->started());
    QVERIFY(!DB_CONN.isOpen());
    QCOMPARE(MsgBoxService::calls().size(), 1);
    const QString text = MsgBoxService::calls().first().prompt;
    QVERIFY2(text.contains(dbPath_) && text.contains("LOTO7") && text.contains("Numbers3"), qPrintable(text));
  }

  void tableWithOtherColumnsIsNotShownShifted() {
    QFile::remove(dbPath_);
    QVERIFY(testsupport::makeDrawDatabase(dbPath_, smallDraws()));
    {
      Database db;
      QVERIFY(db.open(dbPath_));
      // LOTO6 without its bonus column: read as it is, the numbers would
      // sit one column off.
      QVERIFY(db.execScript("DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, N1, N2, N3, N4, N5, N6);"
                            "INSERT INTO LOTO6 VALUES (1, 1, 2, 3, 4, 5, 6);"));
    }
    if (mainWindowLoaded()) mainWindow()->unload();
    setSystemDateForTesting(QDate(2026, 12, 17));  // Thursday: LOTO6 shown
    MsgBoxService::clearCalls();
    frmMAIN* w = mainWindow();
    QVERIFY(w->started());
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QVERIFY2(MsgBoxService::calls().first().prompt.contains("LOTO6"), qPrintable(MsgBoxService::calls().first().prompt));
    QCOMPARE(w->VSF_loto6->rows(), 1);
    QCOMPARE(w->tableGrid(1)->rows(), 1);
    QVERIFY(KOSIN_FLG[1] != 0);
    QCOMPARE(w->VSF_loto7->rows(), 3);  // the other games are shown
  }

  // Opened and read on a worker while the program starts, the draw
  // database gives the same window, messages and all, as read at load.
  void readAheadAtStartGivesTheSameWindow_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("sound") << 0;
    QTest::newRow("a table missing, one empty") << 1;
    QTest::newRow("a table with other columns") << 2;
    QTest::newRow("no draw database") << 3;
    QTest::newRow("not a database") << 4;
  }
  void readAheadAtStartGivesTheSameWindow() {
    QFETCH(int, fault);
    auto prepare = [&] {
      QFile::remove(dbPath_);
      if (fault == 3) return true;
      if (fault == 4) {
        QFile f(dbPath_);
        return f.open(QIODevice::WriteOnly) && f.write("not sqlite", 10) == 10;
      }
      if (!testsupport::makeDrawDatabase(dbPath_, smallDraws())) return false;
      Database db;
      if (!db.open(dbPath_)) return false;
      if (fault == 1) return db.exec("DROP TABLE Numbers3;") && db.exec("DELETE FROM MiniLOTO;");
      if (fault == 2) return db.execScript("DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER PRIMARY KEY, N1);");
      return true;
    };
    auto loaded = [&](bool readAhead) {
      if (mainWindowLoaded()) mainWindow()->unload();
      DB_CONN.close();
      setSystemDateForTesting(QDate(2026, 12, 17));
      MsgBoxService::clearCalls();
      if (readAhead) startStartupRead();
      frmMAIN* w = mainWindow();
      QStringList seen{QString::number(w->started()), QString::number(DB_CONN.isOpen())};
      for (const MsgBoxCall& c : MsgBoxService::calls()) seen << c.prompt;
      for (int g = 0; g < 5 && w->started(); ++g)
        for (FlexGrid* grid : {w->tableGrid(g), w->listGrid(g)}) {
          seen << QStringLiteral("%1 rows, %2 cols").arg(grid->rows()).arg(grid->cols());
          for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c) seen << grid->textMatrix(r, c);
        }
      return seen;
    };
    QVERIFY(prepare());
    const QStringList atLoad = loaded(false);
    QVERIFY(prepare());
    const QStringList ahead = loaded(true);
    QCOMPARE(ahead, atLoad);
    QCOMPARE(atLoad.first(), QString::number(fault < 3));
  }

  // The worker reads through a connection of its own and hands it over:
  // the program's connection is not touched until the load takes the read.
  void readAheadHasAConnectionOfItsOwn() {
    if (mainWindowLoaded()) mainWindow()->unload();
    QFile::remove(dbPath_);
    QVERIFY(testsupport::makeDrawDatabase(dbPath_, smallDraws()));
    const QString other = scratchPath("other.db");
    QVERIFY(testsupport::makeDrawDatabase(other, {}));
    QVERIFY(DB_OPEN(other));
    startStartupRead();
    std::unique_ptr<StartupRead> read = takeStartupRead(dbPath_);
    QVERIFY(read && read->opened);
    QVERIFY(read->connection.isOpen());
    QCOMPARE(read->connection.path(), dbPath_);
    QCOMPARE(DB_CONN.path(), other);
    QVERIFY(DB_CONN.isOpen());
    QVERIFY(!takeStartupRead(dbPath_));  // handed over once
    DB_CONN.close();
  }

  void missingDatabaseIsNamedAndEndsTheStart() {
    if (mainWindowLoaded()) mainWindow()->unload();
    QFile::remove(dbPath_);
    MsgBoxService::clearCalls();
    frmMAIN* w = mainWindow();
    QVERIFY(!w->started());
    QVERIFY(!QFile::exists(dbPath_));
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QVERIFY(MsgBoxService::calls().first().prompt.contains(dbPath_));
    QVERIFY(!DB_CONN.isOpen());
  }

  void exitAsksFirst() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    QSignalSpy ended(w, &frmMAIN::programEnded);
    answer_ = MsgAnswer::No;
    w->Command3_Click();
    QCOMPARE(MsgBoxService::calls().last().prompt, QStringLiteral("Lumarixを終了します。"));
    QCOMPARE(MsgBoxService::calls().last().title, QStringLiteral("終了確認"));
    QCOMPARE(MsgBoxService::calls().last().style, MsgButtons::YesNo | MsgIcon::Information);
    QVERIFY(DB_CONN.isOpen());
    QCOMPARE(ended.count(), 0);
    answer_ = MsgAnswer::Yes;
    w->Command3_Click();
    QVERIFY(!DB_CONN.isOpen());
    QCOMPARE(ended.count(), 1);
  }

  void exitStopsWhenAWindowRefusesToClose() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    QSignalSpy ended(w, &frmMAIN::programEnded);
    windows::provide(Window::MarkCard, [] { return new ClosingWindow; });
    auto* other = static_cast<ClosingWindow*>(windows::load(Window::MarkCard));
    QVERIFY(other);
    other->refuse = true;
    answer_ = MsgAnswer::Yes;
    w->Command3_Click();
    w->close();  // the close box takes the same way
    QVERIFY(mainWindowLoaded());
    QVERIFY(windows::isLoaded(Window::MarkCard));
    QVERIFY(DB_CONN.isOpen());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(other->unloads, 0);

    other->refuse = false;
    w->Command3_Click();
    QCOMPARE(other->unloads, 1);
    QVERIFY(other->databaseOpenAtUnload);  // its closing steps ran first
    QVERIFY(!DB_CONN.isOpen());
    QCOMPARE(ended.count(), 1);
    windows::provide(Window::MarkCard, nullptr);
  }

  void historyButtonDoesItsOwnSteps() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    windows::provide(Window::History, [] {
      auto* f = new Form;
      f->setFixedWindow(QStringLiteral("過去の予想"), 5850, 7605);
      return f;
    });
    w->show();
    // Dragged partly off the screen's left edge, so that the two windows
    // fit side by side on the narrow screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    twips::move(w, twips::fromPx(area.x() - 300), twips::fromPx(area.y()));
    w->Check1->setValue(1);
    QVERIFY(windowservices::isKeptOnTop(w));
    FROM_MAIN = FALSE_FLG;
    w->Command6_Click();
    QCOMPARE(int(FROM_MAIN), int(TRUE_FLG));
    QVERIFY(!windowservices::isKeptOnTop(w));
    QCOMPARE(w->Check1->value(), 1);  // the check box keeps its state
    Form* history = windows::ifLoaded(Window::History);
    QVERIFY(history);
    QVERIFY(historyBeside(w, history));
    QCOMPARE(history->frameGeometry().left(), w->frameGeometry().right() + 1);  // not moved in
    windows::provide(Window::History, nullptr);
  }

  // Every control of the window as a user works it, on smallDraws() with
  // LOTO6 shown: one row per control with the event a user sends and the
  // effect that only that control's handler has, so that two controls'
  // handlers swapped fail a row. Elsewhere with the events a user sends:
  // the search boxes (tst_search, neighboursOfHitsAfterAScrollDown), the
  // window's arrow keys and Enter (arrowsAndEnterMoveTheFocus), the lists'
  // scrolling (neighboursOfHitsAfterAScrollDown) and the close box
  // (closeBoxTakesTheSameWayOut).
  void controls_data() {
    QTest::addColumn<MainStep>("prepare");
    QTest::addColumn<MainStep>("act");
    QTest::addColumn<MainEffect>("effect");
    const MainStep none;
    // A game button also passes the focus on, forwards, when it gets it:
    // the game buttons after it pass it on in turn, so it comes to 番号予想,
    // the control after the last game button in the Tab order.
    for (int g = 0; g < 5; ++g) {
      const MainStep before = g == 1 ? MainStep([](frmMAIN* w) { w->Option1(0)->setValue(true); }) : none;
      QTest::newRow(gameByIndex(g).name) << before << MainStep([g](frmMAIN* w) {
        QTest::mouseClick(w->Option1(g), Qt::LeftButton);
      }) << MainEffect([g](frmMAIN* w) {
        return BALL_CNT == gameByIndex(g).ballCnt && !w->listGrid(g)->isHidden() &&
               QApplication::focusWidget() == w->Command2;
      });
    }
    QTest::newRow("番号予想") << none << clickOn(&frmMAIN::Command2)
                          << MainEffect([](frmMAIN*) { return shown(Window::Analysis); });
    QTest::newRow("出現間隔") << none << clickOn(&frmMAIN::Command4) << MainEffect([](frmMAIN*) {
      auto* f = windows::ifLoaded<frmFORECAST>();
      return shown(Window::Interval) && f->Option1(1)->value();
    });
    QTest::newRow("予想作成") << none << clickOn(&frmMAIN::Command5)
                          << MainEffect([](frmMAIN*) { return shown(Window::MarkCard); });
    QTest::newRow("予想履歴") << none << clickOn(&frmMAIN::Command6) << MainEffect([](frmMAIN* w) {
      return shown(Window::History) && historyBeside(w, windows::ifLoaded(Window::History));
    });
    QTest::newRow("当選番号登録") << none << clickOn(&frmMAIN::Command1)
                            << MainEffect([](frmMAIN*) { return shown(Window::Entry); });
    QTest::newRow("閉じる") << none << clickOn(&frmMAIN::Command3)
                         << MainEffect([](frmMAIN*) { return !DB_CONN.isOpen() && !mainWindowLoaded(); });
    QTest::newRow("常に全面に表示") << none << clickOn(&frmMAIN::Check1)
                              << MainEffect([](frmMAIN* w) { return windowservices::isKeptOnTop(w); });
    // Only draw 2 shown: the draws beside it come back, the newer one red.
    QTest::newRow("前後表示") << MainStep([](frmMAIN* w) {
      w->VSF_loto6->setRowHidden(1, true);
      w->VSF_loto6->setRowHidden(3, true);
    }) << clickOn(&frmMAIN::Command8) << MainEffect([](frmMAIN* w) {
      return !w->VSF_loto6->rowHidden(1) && w->VSF_loto6->cellForeColor(1, 1) == QColor(255, 0, 0) &&
             w->VSF_loto6->cellForeColor(3, 1) == QColor(0, 0, 255);
    });
    QTest::newRow("STR/BOX") << none << clickOn(&frmMAIN::Check2) << MainEffect([](frmMAIN* w) {
      return w->Check2->value() == 1 && w->Option2(0)->value() && w->Text1(0)->hasFocus();
    });
    QTest::newRow("keypad tab") << none << clickOn(&frmMAIN::Image13) << MainEffect([](frmMAIN* w) {
      return twips::left(w->VSF) >= 0 && w->VSF->textMatrix(4, 2) == "43";
    });
    const MainStep keypadIn = [](frmMAIN* w) { w->Image13_Click(); };
    QTest::newRow("keypad BOX") << keypadIn
                                << MainStep([](frmMAIN* w) { QTest::mouseClick(w->Option2(0), Qt::LeftButton); })
                                << MainEffect([](frmMAIN* w) { return w->Check2->value() == 1; });
    QTest::newRow("keypad STR") << MainStep([](frmMAIN* w) {
      w->Image13_Click();
      w->Check2->setValue(1);
    }) << MainStep([](frmMAIN* w) { QTest::mouseClick(w->Option2(1), Qt::LeftButton); })
                                << MainEffect([](frmMAIN* w) { return w->Check2->value() == 0; });
    // Key 2 fills the first box; draw 3 alone starts with 2.
    QTest::newRow("keypad key") << keypadIn
                                << MainStep([](frmMAIN* w) { testsupport::clickCell(w->VSF, 0, 1); })
                                << MainEffect([](frmMAIN* w) {
                                     return w->Text1(0)->text() == "2" && w->Label1->caption() == "1";
                                   });
    QTest::newRow("keypad BACK") << MainStep([](frmMAIN* w) {
      w->Image13_Click();
      searchTwoThree(w);
    }) << clickOn(&frmMAIN::Image4) << MainEffect([](frmMAIN* w) {
      return w->Text1(0)->text() == "2" && w->Text1(1)->text().isEmpty() && w->Label1->caption() == "1";
    });
    QTest::newRow("keypad CLEAR") << MainStep([](frmMAIN* w) {
      w->Image13_Click();
      searchTwoThree(w);
    }) << clickOn(&frmMAIN::Image3) << MainEffect([](frmMAIN* w) {
      return w->Text1(0)->text().isEmpty() && w->Text1(1)->text().isEmpty() && w->Label1->caption() == "3";
    });
    // All clear brings back rows with no scroll and draws none itself: rows
    // whose pictures the list dropped (far off at a scroll) are drawn again
    // before they show. Numbers4, 120 draws: the first screen is dropped at
    // the scroll to the end; a box search for 0 hides most of its rows (30
    // hits, more than a screen), the list is scrolled back to the top, and
    // all clear shows the first screen again.
    QTest::newRow("keypad CLEAR after scrolls") << MainStep([](frmMAIN* w) {
      QTest::mouseClick(w->Option1(3), Qt::LeftButton);
      FlexGrid* g = w->VSF_n4;
      const int firstScreen = g->bottomRow();
      testsupport::turnWheelOn(g, g->rows());
      QVERIFY(g->rowIsVisible(g->rows() - 1));
      for (int r = 1; r <= firstScreen; ++r) QVERIFY(g->cellPicture(r, drawListLayout(3).ballCol).isNull());
      w->Image13_Click();
      w->Check2->setValue(1);
      w->Text1(0)->setText(QStringLiteral("0"));
      w->leaveSearchBox(0);
      QVERIFY(!g->rowIsVisible(1));
      testsupport::turnWheelOn(g, -g->rows());
      QVERIFY(g->rowIsVisible(1) && g->rowHidden(2));
    }) << clickOn(&frmMAIN::Image3) << MainEffect([](frmMAIN* w) {
      FlexGrid* g = w->VSF_n4;
      QCoreApplication::processEvents();  // the list follows its unhidden rows
      g->grab();                          // and is painted, as the user sees it
      bool drawn = g->topRow() == 1 && g->bottomRow() > 10;
      for (int r = 1; r <= g->bottomRow(); ++r) drawn = drawn && showsItsDigits(g, r);
      return w->Label1->caption() == "120" && drawn;
    });
    // Backspace in an empty box steps back to the box before it, whose text
    // is selected as the box gets the focus.
    QTest::newRow("search box: Backspace") << MainStep([](frmMAIN* w) {
      w->Text1(0)->setText(QStringLiteral("2"));
      w->leaveSearchBox(0);
      w->Text1(1)->setFocus();
    }) << MainStep([](frmMAIN* w) { QTest::keyClick(w->Text1(1), Qt::Key_Backspace); })
                                           << MainEffect([](frmMAIN* w) {
                                                return w->Text1(0)->hasFocus() && w->Text1(0)->selectedText() == "2";
                                              });
    // Oldest first: draw 1 on top, its change marks against draw 2 below it.
    QTest::newRow("回数 header") << none << MainStep([](frmMAIN* w) { testsupport::clickCell(w->VSF_loto6, 0, 1); })
                               << MainEffect([](frmMAIN* w) {
                                    const std::vector<SpriteCell> marks = changeMarks({1, 2, 3, 4, 5, 6}, {1, 4, 5, 6, 7, 8});
                                    return w->VSF_loto6->textMatrix(1, 1) == "1" &&
                                           cells(w->VSF_loto6->cellPicture(1, 12)) ==
                                               shows(QList<SpriteCell>(marks.begin(), marks.end()));
                                  });
  }
  void controls() {
    QFETCH(MainStep, prepare);
    QFETCH(MainStep, act);
    QFETCH(MainEffect, effect);
    windows::provide<frmINPUT>();
    windows::provide<frmANALIZE>();
    windows::provide<frmFORECAST>();
    windows::provideIntervalGame(&frmFORECAST::selectGame);
    windows::provide<frmPRINT>();
    windows::provide<frmHISTRY>();
    frmMAIN* w = start(QDate(2026, 12, 17));  // Thursday: LOTO6
    QVERIFY(w && w->started());
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    if (QTest::currentTestFailed()) return;
    act(w);
    QVERIFY(effect(w));
  }

  // A click on a game button as a user makes it switches the list.
  void clickOnAGameButton() {
    frmMAIN* w = start(QDate(2026, 12, 17));  // Thursday: LOTO6
    QVERIFY(testsupport::showActive(w));
    QCOMPARE(int(BALL_CNT), 6);
    QTest::mouseClick(w->Option1(4), Qt::LeftButton);
    QCOMPARE(int(BALL_CNT), 3);
    QVERIFY(w->Option1(4)->value());
    QVERIFY(!w->Option1(1)->value());
    for (int g = 0; g < 5; ++g) QCOMPARE(!w->listGrid(g)->isHidden(), g == 4);
    for (int k = 0; k < 7; ++k) QCOMPARE(!w->Text1(k)->isHidden(), k < 3);
    QCOMPARE(twips::width(w), drawListLayout(4).windowWidth);
  }

  // The window system's close (the close box) takes the way out of 終了.
  void closeBoxTakesTheSameWayOut() {
    frmMAIN* w = start(QDate(2026, 12, 17));
    QSignalSpy ended(w, &frmMAIN::programEnded);
    QVERIFY(testsupport::showActive(w));
    QVERIFY(w->windowHandle());
    w->windowHandle()->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!DB_CONN.isOpen());
    QVERIFY(!mainWindowLoaded());
  }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
