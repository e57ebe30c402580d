// The past-predictions window driven offscreen: its list, buying a saved
// ticket again into the mark-card window and deleting it; every control
// clicked as a user clicks it, each with the effect that is its own.
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/history_db.h"
#include "history/frm_histry.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// The default time of save(). The list shows only month and day of a saved time, so this one reads
// "5月 12日" and kJune3 below reads "6月 3日"; hour, minute and second do not appear there.
const QDateTime kMay12(QDate(2025, 5, 12), QTime(13, 45, 7));
const QDateTime kJune3(QDate(2025, 6, 3), QTime(20, 1, 0));

// The sprite cells of a cell picture, "x,y@dx" each, left to right; "" for none.
QString cells(const Picture& p) { return testsupport::spriteCells(p, true); }
// The picture text of `c` side by side, with places.
QString shows(const QList<SpriteCell>& c) { return testsupport::expectedCells(c, true); }

// A few draws of every game.
QMap<int, QList<QList<int>>> smallDraws() {
  // The key is the game index that the tests pass to open(): 0 goes with tickets of 7 numbers, 1
  // with 6, 2 with 5 and 4 with 3. The first value of a row is the draw number, the rest are the
  // drawn numbers.
  return {
      {0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2, 4, 6, 8, 10, 12, 14, 1, 3}}},
      {1, {{1, 1, 2, 3, 4, 5, 6, 7}, {2, 1, 4, 5, 6, 7, 8, 43}}},
      {2, {{1, 1, 2, 3, 4, 31, 6}, {2, 5, 6, 7, 8, 9, 1}}},
      {3, {{1, 1, 2, 3, 4}, {2, 5, 6, 7, 8}}},
      {4, {{1, 1, 2, 3}, {2, 4, 5, 6}}},
  };
}
}  // namespace

// A test first puts tickets into the history file with save(), then opens the window with open(),
// because the list is read at load only. It then clicks, and compares three places: the grid
// (listed), the file (stored) and the recorded message boxes. The order matters: a ticket saved
// after open() does not show until the window is loaded again.
class TestFrmHistry : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  // Filled once in initTestCase() and handed to startMainOn() by openMain(). The folder behind it
  // belongs to dir_ and is deleted together with the test object.
  QString dbPath_;

  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmPRINT>();
    windows::provide<frmHISTRY>();
    // Both removals are needed: one test puts a folder where the history file belongs, which
    // QFile::remove() cannot delete, while removeRecursively() does nothing to a plain file.
    // Tickets left over from another test would change the row counts.
    QDir(drawdb::historyDatabasePath()).removeRecursively();
    QFile::remove(drawdb::historyDatabasePath());
  }
  // The responder is shared by the whole process, so an OK set for one test would otherwise go on
  // answering the questions of the next.
  void tearDown() override { MsgBoxService::clearResponder(); }

  // The main window on the small draws with game `game` current.
  bool openMain(int game) {
    return testsupport::startMainOn(dbPath_, smallDraws(), game) != nullptr;
  }

  // The past-predictions window loaded with game `game` current, opened as
  // the main window's history button opens it: the mark-card window that a
  // buy-again loads then starts without chosen numbers.
  frmHISTRY* open(int game) {
    // The main window has to come first, since its current game decides which tickets are listed.
    // A null result means that it did not start, so callers check the pointer before using it.
    if (!openMain(game)) return nullptr;
    FROM_MAIN = TRUE_FLG;
    return windows::load<frmHISTRY>();
  }

  // Adds to what is already in the file, so a test can call it several times to build up draws.
  // `ballCnt` is what ties a ticket to a game: one saved with 6 is listed for game 1 and not for
  // game 0. A failure goes to the log and comes back as false for QVERIFY.
  static bool save(int draw, int ballCnt, const QStringList& tickets, const QDateTime& when = kMay12) {
    Database db;
    QString error;
    if (!history::open(db, &error) || !history::saveTickets(db, draw, ballCnt, tickets, when, &error)) {
      qWarning("%s", qPrintable(error));
      return false;
    }
    return true;
  }

  // Every HISTRY row as "回数 予想番号", in rowid order.
  static QStringList stored() {
    // A connection of its own reads the file rather than the window's grid, so a row removed only
    // from the screen still shows up here. The rowid order is the order of saving, which differs
    // from the list: draw 300 saved before 301 comes first here but second in the grid.
    Database db;
    QString error;
    QueryResult r;
    // A failed read gives a row that no expected list contains, so the comparison fails instead of
    // passing as an empty history.
    if (!history::open(db, &error) || !db.query("SELECT 回数, 予想番号 FROM HISTRY ORDER BY rowid;", &r))
      return {QStringLiteral("error")};
    QStringList out;
    for (const auto& row : r.rows) out << QStringLiteral("%1 %2").arg(row[0].toString(), row[1].toString());
    return out;
  }

  // Columns 1 and 2 hold the draw number and the ticket text. The format is that of stored(), but
  // the rows come in grid order, top to bottom.
  static QStringList listed(frmHISTRY* w) {
    QStringList out;
    for (int r = 0; r < w->VSF->rows(); ++r)
      out << QStringLiteral("%1 %2").arg(w->VSF->textMatrix(r, 1), w->VSF->textMatrix(r, 2));
    return out;
  }

  // Sets the current cell and calls the handler directly, without a mouse event. That lets tests
  // try cells no mouse could reach, such as row -1 or the row after the last. The real mouse path
  // is covered by everyControl().
  static void click(frmHISTRY* w, int row, int col) {
    w->VSF->setRow(row);
    w->VSF->setCol(col);
    w->VSF_Click();
  }

  // The buy-again cell has two looks, buttonBuyAgain before a purchase and buttonBuyAgainUsed
  // after it, so this text tells whether a row has been bought.
  static QString button(frmHISTRY* w, int row) { return cells(w->VSF->cellPicture(row, frmHISTRY::ColBuyAgain)); }

  // What a user sees of one side of the window (or of the mark-card window
  // it fills), as a short text.
  static QString observe(const QPointer<frmHISTRY>& w, const QString& facet) {
    // The facets down to "purchase" do not touch `w`, so they still answer after the event has
    // closed and destroyed the window. The QPointer is then null, and the facets below it report
    // "(window gone)" rather than read a deleted object.
    if (facet == "history window") return windows::isLoaded(Window::History) ? "loaded" : "unloaded";
    if (facet == "stored") return stored().join(" | ");
    if (facet == "message") return MsgBoxService::calls().isEmpty() ? QString() : MsgBoxService::calls().last().prompt;
    if (facet == "purchase") {
      const frmPRINT* p = windows::ifLoaded<frmPRINT>();
      // A text of its own keeps a window that is not loaded apart from a loaded one with no
      // tickets, which gives just " (hidden)" or " (shown)".
      if (!p) return QStringLiteral("(no mark-card window)");
      QStringList tickets;
      for (int r = 0; r < p->Y2->rows(); ++r) tickets << p->Y2->textMatrix(r, 1);
      return tickets.join(" | ") + (p->isVisible() ? " (shown)" : " (hidden)");
    }
    if (!w) return QStringLiteral("(window gone)");
    if (facet == "list") return listed(w).join(" | ");
    // Gives the indexes of the rows with the used button, counted from 0: "1" when only the second
    // row was bought, "0,2" for the first and third, empty for none.
    if (facet == "bought again") {
      QStringList rows;
      for (int r = 0; r < w->VSF->rows(); ++r)
        if (button(w, r) == shows({sprite::buttonBuyAgainUsed})) rows << QString::number(r);
      return rows.join(',');
    }
    if (facet == "on top") return windowservices::isKeptOnTop(w) ? "yes" : "no";
    // A misspelt facet in the data table ends here, and its text cannot match the expected effect,
    // so the row fails.
    return QStringLiteral("(no facet %1)").arg(facet);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    dbPath_ = testsupport::useDataFolder(dir_.path());
  }
  void cleanupTestCase() {
    // Done while dir_ still exists, because the folder with the databases goes only when the test
    // object is destroyed. The last test may have left no main window, hence the condition.
    if (mainWindowLoaded()) mainWindow()->unload();
  }

  // ---------------------------------------------------------------- every control, clicked

  // One row per control of the window: the real event on it and what only
  // that control's handler does. Swapping two handlers (two connect lines)
  // makes a row fail.
  void everyControl_data() {
    // Only the rows for VSF use `row` and `col`; the others carry -1. An effect is split at its
    // first "=", so the facet name must not contain one.
    QTest::addColumn<QString>("control");  // Command1, Check1, the window, or the list VSF
    QTest::addColumn<int>("row");          // the list's cell clicked
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("effects");  // "facet=what it shows after the event"
    const QString a = "1,5,12,20,28,33", b = "2,6,13,21,29,34";
    QTest::newRow("閉じる") << "Command1" << -1 << -1 << QStringList{"history window=unloaded"};
    QTest::newRow("close box") << "window" << -1 << -1 << QStringList{"history window=unloaded"};
    QTest::newRow("常に最前面") << "Check1" << -1 << -1 << QStringList{"on top=no"};
    // Row 1 holds ticket b, so a handler that took the wrong row would put ticket a into the
    // purchase list or mark button 0 as used.
    QTest::newRow("再購入") << "VSF" << 1 << int(frmHISTRY::ColBuyAgain)
                            << QStringList{"purchase=" + b + " (shown)", "bought again=1"};
    // With row 0 gone, only ticket b of draw 300 may remain, both in the grid and in the file. The
    // message shows that the user was asked first.
    QTest::newRow("削除") << "VSF" << 0 << int(frmHISTRY::ColDelete)
                          << QStringList{"message=購入履歴を削除します。", "list=300 " + b, "stored=300 " + b};
  }
  void everyControl() {
    QFETCH(QString, control);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, effects);
    QVERIFY(save(300, 6, {"1,5,12,20,28,33", "2,6,13,21,29,34"}));
    QPointer<frmHISTRY> w = open(1);
    QVERIFY(w);
    QCOMPARE(listed(w), (QStringList{"300 1,5,12,20,28,33", "300 2,6,13,21,29,34"}));
    // The 削除 row asks before it deletes, and OK lets it go through. The refusal has a test of its
    // own, deleteAnsweredCancelChangesNothing().
    MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::OK; });
    QVERIFY(testsupport::showActive(w));
    // The event changes what the windows show: not every effect is there before it.
    QVERIFY(std::any_of(effects.begin(), effects.end(), [&](const QString& e) {
      // Guards against a row that would pass without its event. For 削除 the message is still empty
      // here and the list still has two tickets, so the effects differ. One difference is enough,
      // since some effects may already hold.
      return e.section('=', 0, 0) + '=' + observe(w, e.section('=', 0, 0)) != e;
    }));

    if (control == "VSF") {
      QVERIFY2(testsupport::clickCell(w->VSF, row, col), "the cell is not on screen");
    } else if (control == "window") {
      // QWidget::close() sends the same close event as the close box of the window frame, which
      // the offscreen window does not offer to click.
      w->close();
    } else {
      // The cast gives both branches a common type, as Command1 and Check1 are of different widget
      // classes. The box is ticked at load, so one click unticks it, hence the expected "on
      // top=no".
      QWidget* target = control == "Command1" ? static_cast<QWidget*>(w->Command1) : w->Check1;
      QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    for (const QString& e : effects) {
      const QString facet = e.section('=', 0, 0);
      // The facet name is put in front of both sides so that a failure message says which effect
      // is missing.
      QCOMPARE(facet + '=' + observe(w, facet), e);
    }
  }

  // ---------------------------------------------------------------- the list

  void listsTheCurrentGameHighestDrawFirst() {
    // Three things are told apart by this data: 302 is the highest draw but has 7 numbers, so it
    // must be left out; 301 was saved later but comes first; the two tickets of draw 300 keep
    // their order of saving.
    QVERIFY(save(300, 6, {"1,5,12,20,28,33", "2,6,13,21,29,34"}));
    QVERIFY(save(301, 6, {"3,9,14,22,30,43"}, kJune3));
    QVERIFY(save(302, 7, {"1,2,3,4,5,6,7"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QVERIFY(MsgBoxService::calls().isEmpty());
    QCOMPARE(w->caption(), QStringLiteral("過去の予想"));
    // The window size includes its frame, whose thickness depends on the platform, so it is
    // subtracted before comparing with the fixed size in twips.
    QCOMPARE(twips::width(w) - twips::frameWidth(w), 5850);  // the client area
    QCOMPARE(twips::height(w) - twips::frameHeight(w), 7605);
    QCOMPARE(w->listedBallCnt(), 6);
    QVERIFY(w->cnn2.isOpen());
    QCOMPARE(listed(w), (QStringList{"301 3,9,14,22,30,43", "300 1,5,12,20,28,33", "300 2,6,13,21,29,34"}));
    QCOMPARE(w->VSF->textMatrix(0, frmHISTRY::ColGame), QStringLiteral("6"));
    QCOMPARE(w->VSF->textMatrix(0, frmHISTRY::ColDate), QStringLiteral("6月 3日"));
    QCOMPARE(w->VSF->textMatrix(1, frmHISTRY::ColDate), QStringLiteral("5月 12日"));
    // Column 2 holds the ticket twice: as text, which listed() reads, and as a picture with one
    // ball per number.
    QCOMPARE(cells(w->VSF->cellPicture(1, 2)), shows({sprite::ball(1), sprite::ball(5), sprite::ball(12), sprite::ball(20), sprite::ball(28), sprite::ball(33)}));
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(button(w, r), shows({sprite::buttonBuyAgain}));
      QCOMPARE(cells(w->VSF->cellPicture(r, frmHISTRY::ColDelete)), shows({sprite::buttonDelete}));
      QCOMPARE(cells(w->VSF->cellPicture(r, 1)), QString());
      QCOMPARE(cells(w->VSF->cellPicture(r, 4)), QString());
    }
    // Building the list must leave this picture of the main window blank;
    // buyingAgainLoadsAClosedMarkCardWindow() checks the same after a button has been redrawn.
    QVERIFY(mainWindow()->pics.IC.isBlank());
    // Layout of LOTO6.
    QCOMPARE(w->VSF->fixedRows(), 0);
    QCOMPARE(w->VSF->cols(), 8);
    // Columns 3 and 5 have width 0: they exist for the code but the user cannot see them. The two
    // buttons take the last columns, 615 each.
    const int widths[8] = {180, 600, 1830, 0, 900, 0, 615, 615};
    for (int c = 0; c < 8; ++c) QCOMPARE(w->VSF->colWidth(c), widths[c]);
    QCOMPARE(twips::left(w->Image8), 1470);
    QCOMPARE(twips::left(w->Image9), 3000);
    QCOMPARE(twips::top(w->Image8), 870);
    // isHidden() tells whether the logo itself was hidden, while isVisible() would also depend on
    // the window being on screen. Exactly one logo, that of the current game, may be left showing.
    for (int g = 0; g < 5; ++g) QCOMPARE(!w->logo(g)->isHidden(), g == 1);
    QCOMPARE(w->Check1->value(), 1);
    QVERIFY(windowservices::isKeptOnTop(w));
  }

  void numbersTicketsShowTheirTiles() {
    // Two neighbouring games are saved and only the ticket with 3 numbers may be listed for game
    // 4.
    QVERIFY(save(40, 3, {"3,15,27"}));
    QVERIFY(save(41, 4, {"1,12,23,34"}));
    frmHISTRY* w = open(4);
    QVERIFY(w);
    QCOMPARE(listed(w), QStringList{"40 3,15,27"});
    QCOMPARE(cells(w->VSF->cellPicture(0, 2)), shows({sprite::digitCode(3), sprite::digitCode(15), sprite::digitCode(27)}));
    // The ticket column is 900 narrower than the 1830 of game 1, and Image8 stands 450 further
    // left, 1020 against 1470.
    QCOMPARE(w->VSF->colWidth(2), 930);
    QCOMPARE(twips::left(w->Image8), 1020);
    QCOMPARE(twips::left(w->Image9), 2170);
    for (int g = 0; g < 5; ++g) QCOMPARE(!w->logo(g)->isHidden(), g == 4);
  }

  void anEmptyListWhenOnlyOtherGamesAreSaved() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(0);
    QVERIFY(w);
    QCOMPARE(w->VSF->rows(), 0);
    QCOMPARE(twips::left(w->Image8), 1620);
    QVERIFY(MsgBoxService::calls().isEmpty());
    // With no rows, row 0 does not exist, and the handler has to notice this before it reads a
    // ticket: neither a question nor the mark-card window may appear.
    click(w, 0, frmHISTRY::ColBuyAgain);  // nothing to click on
    click(w, 0, frmHISTRY::ColDelete);
    QVERIFY(MsgBoxService::calls().isEmpty());
    QVERIFY(!windows::isLoaded(Window::MarkCard));
  }

  void aDamagedTicketShowsWithoutPictures() {
    QVERIFY(save(300, 5, {"1,2,3,4,5"}));
    {
      // The block closes this connection before the window opens its own. Plain SQL is used so
      // that texts and a date which make no sense can be stored.
      Database db;
      QString error;
      QVERIFY(history::open(db, &error));
      // Each text is wrong in its own way: too few numbers, letters, a number beyond the game's
      // range, nothing at all, and one number too many. As draw 301 they sort above the good
      // ticket of draw 300, so rows 0 to 4 are damaged and row 5 is the intact one.
      for (const char* text : {"1,2,3", "a,b,c,d,e", "1,2,3,4,99", "", "1,2,3,4,5,6"})
        QVERIFY(db.exec(" INSERT INTO HISTRY VALUES (?,?,?,?,?);", {301, QString::fromUtf8(text), 5, "yesterday", 0}));
    }
    frmHISTRY* w = open(2);
    QVERIFY(w);
    QCOMPARE(w->VSF->rows(), 6);
    for (int r = 0; r < 5; ++r) {
      QCOMPARE(w->VSF->textMatrix(r, 1), QStringLiteral("301"));
      QCOMPARE(cells(w->VSF->cellPicture(r, 2)), QString());
      QCOMPARE(w->VSF->textMatrix(r, frmHISTRY::ColDate), QStringLiteral("yesterday"));
      QCOMPARE(cells(w->VSF->cellPicture(r, frmHISTRY::ColDelete)), shows({sprite::buttonDelete}));
    }
    QCOMPARE(cells(w->VSF->cellPicture(5, 2)), shows({sprite::ball(1), sprite::ball(2), sprite::ball(3), sprite::ball(4), sprite::ball(5)}));
    // Buying a damaged ticket again is refused before the mark-card window loads.
    click(w, 2, frmHISTRY::ColBuyAgain);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("過去の予想"));
    QVERIFY(!windows::isLoaded(Window::MarkCard));
    // The row with an empty ticket takes no click.
    MsgBoxService::clearCalls();
    // The row is looked up by its empty text, so the test does not rely on the order of the
    // damaged tickets within draw 301.
    const int empty = w->VSF->findRow(QString(), 2, 0);
    QVERIFY(empty >= 0);
    click(w, empty, frmHISTRY::ColDelete);
    QVERIFY(MsgBoxService::calls().isEmpty());
    QCOMPARE(w->VSF->rows(), 6);
  }

  void aHistoryFileThatCannotBeOpenedGivesAnEmptyList() {
    QVERIFY(QDir().mkpath(drawdb::historyDatabasePath()));  // a folder in its place
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QCOMPARE(w->VSF->rows(), 0);
    // The failure costs one message and the rows, but not the window: it stays loaded with the
    // logo of its game, and it can still be unloaded although its connection never opened.
    QVERIFY(!w->cnn2.isOpen());
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("過去の予想"));
    QVERIFY(mainWindowLoaded());
    QVERIFY(windows::isLoaded(Window::History));
    QVERIFY(!w->logo(1)->isHidden());
    QVERIFY(w->unload());
    QVERIFY(mainWindowLoaded());
  }

  void aFailingQueryGivesAnEmptyList() {
    {
      Database db;
      // SQLite takes an empty file for an empty database. The table made in it has the right name
      // but lacks columns such as 回数, so the file opens and it is the reading of tickets that
      // fails.
      QFile f(drawdb::historyDatabasePath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.close();
      QVERIFY(db.open(drawdb::historyDatabasePath()));
      QVERIFY(db.execScript("CREATE TABLE HISTRY (番号 TEXT);"));
    }
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QCOMPARE(w->VSF->rows(), 0);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("過去の予想"));
    QVERIFY(mainWindowLoaded());
  }

  void keepOnTopFollowsTheCheckBox() {
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QVERIFY(windowservices::isKeptOnTop(w));
    // The value is set from code here, without a click, and the window has to follow at once in
    // both directions.
    w->Check1->setValue(0);
    QVERIFY(!windowservices::isKeptOnTop(w));
    w->Check1->setValue(1);
    QVERIFY(windowservices::isKeptOnTop(w));
  }

  void closingClosesTheConnectionAndReopeningReadsAfresh() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QCOMPARE(w->VSF->rows(), 1);
    // Written through a second connection while the window holds its own open, so an unchanged row
    // count shows that the grid is not refreshed behind the user's back.
    QVERIFY(save(301, 6, {"2,6,13,21,29,34"}));
    QCOMPARE(w->VSF->rows(), 1);  // read at load only
    w->Command1_Click();
    QVERIFY(!windows::isLoaded(Window::History));
    // No event loop runs between the steps of a test, so objects waiting for deleteLater() are
    // destroyed by hand here. After this the old `w` must not be used; the load below replaces it.
    // The main window is still there with its game, so open() is not needed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = windows::load<frmHISTRY>();
    QVERIFY(w);
    QCOMPARE(listed(w), (QStringList{"301 2,6,13,21,29,34", "300 1,5,12,20,28,33"}));
  }

  // ---------------------------------------------------------------- clicks

  void clicksBesideTheButtonsDoNothing() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    // Of the 8 columns, 0 to 5 carry no button. The two clicks after the loop use button columns
    // but rows outside the list: with one row, the valid index is only 0.
    for (int c : {0, 1, 2, 3, 4, 5}) click(w, 0, c);
    click(w, 1, frmHISTRY::ColBuyAgain);  // below the last row
    click(w, -1, frmHISTRY::ColDelete);
    QVERIFY(MsgBoxService::calls().isEmpty());
    QCOMPARE(w->VSF->rows(), 1);
    QVERIFY(!windows::isLoaded(Window::MarkCard));
  }

  void buyingAgainLoadsAClosedMarkCardWindow() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33", "2,6,13,21,29,34"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QVERIFY(!windows::isLoaded(Window::MarkCard));
    click(w, 1, frmHISTRY::ColBuyAgain);
    frmPRINT* p = windows::ifLoaded<frmPRINT>();
    QVERIFY(p);
    // value(0) gives an empty call when the list has none, where [0] would read past its end if
    // the text is built even on success.
    QVERIFY2(MsgBoxService::calls().isEmpty(), qPrintable(MsgBoxService::calls().value(0).prompt));
    QCOMPARE(p->Y2->rows(), 1);
    QCOMPARE(p->Y2->textMatrix(0, 0), QStringLiteral("1"));
    QCOMPARE(p->Y2->textMatrix(0, 1), QStringLiteral("2,6,13,21,29,34"));
    QCOMPARE(p->Label3->text(), QStringLiteral("1"));
    QVERIFY(p->isVisible());
    QCOMPARE(button(w, 1), shows({sprite::buttonBuyAgainUsed}));
    QCOMPARE(button(w, 0), shows({sprite::buttonBuyAgain}));
    QVERIFY(mainWindow()->pics.IC.isBlank());
  }

  void buyingAgainAppendsToAnOpenMarkCardWindowInClickOrder() {
    QVERIFY(save(300, 7, {"1,5,12,20,28,33,37", "2,6,13,21,29,34,36", "3,7,14,22,30,35,37"}));
    frmHISTRY* w = open(0);
    QVERIFY(w);
    frmPRINT* p = windows::load<frmPRINT>();
    QVERIFY(p);
    // One ticket is already there, so the three bought below must be added after it as rows 2 to 4
    // and not replace it.
    QVERIFY(p->appendPurchase(QStringLiteral("4,8,15,23,31,32,36")));
    for (int r : {2, 0, 1}) click(w, r, frmHISTRY::ColBuyAgain);
    QVERIFY2(MsgBoxService::calls().isEmpty(), qPrintable(MsgBoxService::calls().value(0).prompt));
    QCOMPARE(windows::ifLoaded<frmPRINT>(), p);
    QCOMPARE(p->Y2->rows(), 4);
    // The tickets are read from the grid in click order 2, 0, 1, so the test does not depend on
    // how the three tickets of draw 300 are sorted.
    const QStringList expected{"4,8,15,23,31,32,36", w->VSF->textMatrix(2, 2), w->VSF->textMatrix(0, 2),
                               w->VSF->textMatrix(1, 2)};
    for (int r = 0; r < 4; ++r) {
      // Column 0 numbers the purchases from 1, while the grid rows count from 0; Label3 shows the
      // total.
      QCOMPARE(p->Y2->textMatrix(r, 0), QString::number(r + 1));
      QCOMPARE(p->Y2->textMatrix(r, 1), expected[r]);
    }
    QCOMPARE(p->Label3->text(), QStringLiteral("4"));
    for (int r = 0; r < 3; ++r) QCOMPARE(button(w, r), shows({sprite::buttonBuyAgainUsed}));
  }

  void aTicketThePurchaseListHoldsIsRefusedInSilence() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    click(w, 0, frmHISTRY::ColBuyAgain);
    frmPRINT* p = windows::ifLoaded<frmPRINT>();
    QVERIFY(p);
    QCOMPARE(p->Y2->rows(), 1);
    // Hidden on purpose: a refused ticket must not bring the window back to the front, and this
    // would go unnoticed if it were still visible.
    p->hide();
    MsgBoxService::clearCalls();
    click(w, 0, frmHISTRY::ColBuyAgain);
    QVERIFY(MsgBoxService::calls().isEmpty());
    QCOMPARE(p->Y2->rows(), 1);
    QCOMPARE(p->Label3->text(), QStringLiteral("1"));
    QVERIFY(!p->isVisible());
  }

  void aTicketOfAnotherGameIsNotBoughtAgain() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    // The main window's game changed behind the list.
    mainWindow()->Option1(0)->setValue(true);
    // The list still holds tickets of 6 numbers while the program now works with 7, so the click
    // below has to be refused, the mark-card window must not load and the button must keep its
    // unused look.
    QCOMPARE(int(BALL_CNT), 7);
    MsgBoxService::clearCalls();
    click(w, 0, frmHISTRY::ColBuyAgain);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].prompt, QStringLiteral("別のゲームの予想番号は再購入できません。"));
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("過去の予想"));
    QVERIFY(!windows::isLoaded(Window::MarkCard));
    QCOMPARE(button(w, 0), shows({sprite::buttonBuyAgain}));

    // The mark-card window was loaded for LOTO7; the game is LOTO6 again.
    QVERIFY(windows::load<frmPRINT>());
    // Now the list and the main window agree on 6 numbers again, but the mark-card window was set
    // up for 7. Comparing only the first two would let the ticket through, so this window has to
    // be checked as well.
    mainWindow()->Option1(1)->setValue(true);
    MsgBoxService::clearCalls();
    click(w, 0, frmHISTRY::ColBuyAgain);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].prompt, QStringLiteral("別のゲームの予想番号は再購入できません。"));
    QCOMPARE(windows::ifLoaded<frmPRINT>()->Y2->rows(), 0);
    QCOMPARE(button(w, 0), shows({sprite::buttonBuyAgain}));
  }

  void deleteAnsweredOkRemovesTheTicket() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33", "2,6,13,21,29,34"}));
    // The same numbers are saved under two draws, so a delete that matched the ticket text alone
    // would take both. Clicking row 1 may remove only the one of draw 300.
    QVERIFY(save(301, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    QCOMPARE(listed(w), (QStringList{"301 1,5,12,20,28,33", "300 1,5,12,20,28,33", "300 2,6,13,21,29,34"}));
    MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::OK; });
    click(w, 1, frmHISTRY::ColDelete);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    const MsgBoxCall ask = MsgBoxService::calls()[0];
    QCOMPARE(ask.prompt, QStringLiteral("購入履歴を削除します。"));
    QCOMPARE(ask.title, QStringLiteral("履歴データの削除"));
    QCOMPARE(ask.style, MsgButtons::OKCancel | MsgIcon::Exclamation);
    QCOMPARE(listed(w), (QStringList{"301 1,5,12,20,28,33", "300 2,6,13,21,29,34"}));
    // The rows below moved up with their pictures.
    QCOMPARE(cells(w->VSF->cellPicture(1, 2)), shows({sprite::ball(2), sprite::ball(6), sprite::ball(13), sprite::ball(21), sprite::ball(29), sprite::ball(34)}));
    QCOMPARE(cells(w->VSF->cellPicture(1, frmHISTRY::ColDelete)), shows({sprite::buttonDelete}));
    QCOMPARE(stored(), (QStringList{"300 2,6,13,21,29,34", "301 1,5,12,20,28,33"}));

    // Closed and opened again, the list no longer holds it.
    w->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = windows::load<frmHISTRY>();
    // Reading the file afresh gives the same two rows as the grid had after the delete, so screen
    // and file agree.
    QCOMPARE(listed(w), (QStringList{"301 1,5,12,20,28,33", "300 2,6,13,21,29,34"}));
  }

  void deleteAnsweredCancelChangesNothing() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::Cancel; });
    click(w, 0, frmHISTRY::ColDelete);
    // One message means that the question was asked and nothing followed it, neither an error nor
    // a second question.
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(listed(w), QStringList{"300 1,5,12,20,28,33"});
    QCOMPARE(stored(), QStringList{"300 1,5,12,20,28,33"});
  }

  void aDeleteThatFailsKeepsTheRow() {
    QVERIFY(save(300, 6, {"1,5,12,20,28,33"}));
    frmHISTRY* w = open(1);
    QVERIFY(w);
    {
      // The trigger is stored in the database file, so it also stops deletes from the window's
      // connection, which was opened earlier. RAISE(ABORT) makes the DELETE fail with the given
      // text.
      Database other;
      QString error;
      QVERIFY(history::open(other, &error));
      QVERIFY(other.execScript("CREATE TRIGGER keep_all BEFORE DELETE ON HISTRY "
                               "BEGIN SELECT RAISE(ABORT,'kept by the test'); END;"));
    }
    MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::OK; });
    click(w, 0, frmHISTRY::ColDelete);
    // The first call is the question, answered OK; the second reports why the delete failed. The
    // row may leave the grid only after the database has accepted the delete, so here it stays in
    // both places.
    QCOMPARE(MsgBoxService::calls().size(), 2);
    const MsgBoxCall why = MsgBoxService::calls()[1];
    QCOMPARE(why.title, QStringLiteral("過去の予想"));
    QVERIFY2(why.prompt.contains("kept by the test"), qPrintable(why.prompt));
    QCOMPARE(listed(w), QStringList{"300 1,5,12,20,28,33"});
    QCOMPARE(stored(), QStringList{"300 1,5,12,20,28,33"});
  }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The class
// with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestFrmHistry)
#include "tst_frm_histry.moc"
