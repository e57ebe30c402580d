// The analysis window driven offscreen on small draw databases.
#include <QAbstractItemView>
#include <QLineEdit>
#include <climits>
#include <functional>

#include "analysis/analysis_faces.h"
#include "analysis_fixture.h"
#include "base/analysis.h"
#include "interval/frm_forecast.h"
#include "platform/windowservices.h"

using namespace analysistest;

// A row of the table of controls: what comes before the event, the event a
// user sends, and whether the window shows the effect.
using AnalysisStep = std::function<void(frmANALIZE*)>;
using AnalysisEffect = std::function<bool(frmANALIZE*)>;
Q_DECLARE_METATYPE(AnalysisStep)
Q_DECLARE_METATYPE(AnalysisEffect)

namespace {
using testsupport::clickOn;
// Every text of a grid, to see that a handler drew it again differently.
QString texts(const FlexGrid* g) {
  QStringList out;
  for (int r = 0; r < g->rows(); ++r)
    for (int c = 0; c < g->cols(); ++c) out << g->textMatrix(r, c);
  return out.join(',');
}
// What a row's preparation saw, for its effect to compare with.
QString& before() {
  static QString seen;
  return seen;
}
// Text typed over the whole text of a combo box's edit part.
void typeInto(ComboBox* box, const QString& text) {
  QLineEdit* edit = box->lineEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
// A press at `from` in `w`, a move by `by` with the button held, and the release.
void drag(QWidget* w, const QPoint& from, const QPoint& by) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QTest::mouseMove(w, from + by);
  QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
}
}  // namespace

class TestFrmAnalize : public AnalysisTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }

  void opensOnTheCurrentGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("logo");
    QTest::addColumn<int>("bannerTop");  // 0: no banner
    QTest::newRow("LOTO7") << 0 << 130 << 1 << 0;
    QTest::newRow("LOTO6") << 1 << 150 << 2 << 8040;
    QTest::newRow("MiniLOTO") << 2 << 60 << 3 << 7440;
    QTest::newRow("Numbers4") << 3 << 140 << 4 << 0;
    QTest::newRow("Numbers3") << 4 << 40 << 5 << 4170;
  }
  void opensOnTheCurrentGame() {
    QFETCH(int, game);
    QFETCH(int, newest);
    QFETCH(int, logo);
    QFETCH(int, bannerTop);
    frmANALIZE* w = open(game);
    QVERIFY(w);
    const GameInfo& info = gameByIndex(game);
    QCOMPARE(w->caption(), QStringLiteral("データ解析"));
    QCOMPARE(twips::height(w), 9750);
    QCOMPARE(w->Combo2->text(), QString::fromLatin1(info.name));
    QCOMPARE(w->Combo1->text(), QString::number(newest));
    QCOMPARE(w->Combo1->listCount(), newest);
    QCOMPARE(w->Combo1->list(0), QString::number(newest));
    QCOMPARE(w->Combo1->list(newest - 1), QStringLiteral("1"));
    for (int k = 1; k <= 7; ++k) {
      QCOMPARE(!w->tableGrid(k)->isHidden(), k <= info.ballCnt);
      QCOMPARE(!w->Check2(k - 1)->isHidden(), k <= info.ballCnt);
    }
    for (int g = 1; g <= 5; ++g) QCOMPARE(!w->Logos[size_t(g)]->isHidden(), g == logo);
    QCOMPARE(!w->Image10->isHidden(), bannerTop != 0);
    if (bannerTop) QCOMPARE(twips::top(w->Image10), bannerTop);
    QCOMPARE(!w->VSF_C->isHidden(), info.isNumbers);
    QVERIFY(w->VSF_A->isHidden());
    QVERIFY(w->Option1(1)->value());  // even/odd tables as designed

    // The newest draw is chosen: nothing picked, no conditions, its numbers
    // above the tables, a question mark in every next-draw cell.
    FlexGrid* grid = mainWindow()->tableGrid(game);
    for (int k = 1; k <= info.ballCnt; ++k) {
      const int v = grid->textMatrix(1, k + 1).toInt();
      QCOMPARE(w->LAST_NUM[size_t(k)], v);
      QCOMPARE(header(w, k), cells([&] {
                 PictureBox box(2520, 300, Qt::white);
                 mainWindow()->pics.paintCell(box, 0, 0, analysis::headerTile(info, v));
                 return box.image();
               }()));
      QCOMPARE(next(w, k), testsupport::expectedCells({sprite::questionMark}));
      QCOMPARE(w->GUUKI_SEL[size_t(k)], 9);
      QCOMPARE(w->ZOUGEN_SEL[size_t(k)], 9);
      for (int slot : w->YOSO_NUM[size_t(k)]) QCOMPARE(slot, 99);
      // Cell (1, 33) is the newest draw, in even/odd.
      QCOMPARE(w->tableGrid(k)->textMatrix(1, 33), v % 2 == 0 ? QStringLiteral("E") : QStringLiteral("O"));
    }
    QCOMPARE(w->HYO_MODE, 2);
    QCOMPARE(int(w->LOAD_FLG), 0);
    QVERIFY(MsgBoxService::calls().isEmpty());
  }

  void loadWritesTheForecastSettingsBack() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    QCOMPARE(w->Combo3->text(), QStringLiteral("100"));
    QCOMPARE(w->Combo4->text(), QStringLiteral("50"));
    QCOMPARE(w->Combo5->text(), QStringLiteral("50"));
    QCOMPARE(w->Combo3->listCount(), 11);
    QCOMPARE(w->Combo3->list(0), QStringLiteral("全て"));
    QCOMPARE(w->Combo3->list(10), QStringLiteral("500"));
    QVERIFY(w->Option4(1)->value());
    QVERIFY(w->Option4(3)->value());
    QCOMPARE(Get_INI("MAGIC", "SUM"), QStringLiteral("100"));
    QCOMPARE(Get_INI("MAGIC", "OPTION_OE"), QStringLiteral("1"));
    QCOMPARE(Get_INI("MAGIC", "OPTION_HL"), QStringLiteral("3"));
    // The Same and Free buttons of every row are on; no choice was made.
    for (int i : {2, 3, 6, 9, 12, 15, 18}) QVERIFY(w->Option3(i)->value());
    for (int i : {14, 15, 16, 17, 18, 19, 20}) QVERIFY(w->Option2(i)->value());
    QCOMPARE(int(w->HL_MAX), 0);

    w->Option4(2)->setValue(true);
    w->Combo3->setText(QStringLiteral("全て"));
    QCOMPARE(Get_INI("MAGIC", "OPTION_OE"), QStringLiteral("2"));
    QCOMPARE(Get_INI("MAGIC", "SUM"), QStringLiteral("全て"));
  }

  // Opening the window again writes the same settings: the file stays as it was.
  void reopeningLeavesTheSettingsFileAlone() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString file = settingsFilePath();
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = [&] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(windows::load<frmANALIZE>());
    QCOMPARE(QFileInfo(file).lastModified(), old);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }

  void mainWindowButtonOpensIt() {
    QVERIFY(open(3));
    windows::load<frmANALIZE>()->unload();
    frmMAIN* m = mainWindow();
    QVERIFY(m->Command2->isEnabled());
    m->Command2->click();
    frmANALIZE* w = windows::ifLoaded<frmANALIZE>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->Combo2->text(), QStringLiteral("Numbers4"));
  }

  // A pick in the draw list as a user makes it: arrow keys on the closed
  // list, and a click on an entry of the open list.
  void pickingADrawInTheList() {
    frmANALIZE* w = open(0);
    QVERIFY(w);
    w->Option1(2)->setValue(true);
    QVERIFY(testsupport::showActive(w));
    choose(w, 120);
    QCOMPARE(w->appliedDraw(), 120);
    w->Combo1->setFocus();
    QTRY_VERIFY(w->Combo1->hasFocus());
    QTest::keyClick(w->Combo1, Qt::Key_Down);  // the list runs from the newest down
    QCOMPARE(w->Combo1->text(), QStringLiteral("119"));
    QCOMPARE(w->appliedDraw(), 119);
    QTest::keyClick(w->Combo1, Qt::Key_Up);
    QTest::keyClick(w->Combo1, Qt::Key_Up);
    QCOMPARE(w->appliedDraw(), 121);

    w->Combo1->showPopup();
    QAbstractItemView* list = w->Combo1->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = list->model()->index(w->Combo1->listCount() - 110, 0);  // draw 110
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w->Combo1->text(), QStringLiteral("110"));
    QCOMPARE(w->appliedDraw(), 110);
  }

  // An older draw chosen: its numbers head the tables and the draw after it
  // fills the next-draw cells; the bonus numbers appear nowhere.
  void choosingALastDraw() {
    frmANALIZE* w = open(0);
    QVERIFY(w);
    w->Option1(2)->setValue(true);
    choose(w, 120);
    QCOMPARE(w->appliedDraw(), 120);
    const int drawn[7] = {1, 5, 12, 20, 28, 33, 37};  // draw 120
    for (int k = 1; k <= 7; ++k) {
      QCOMPARE(header(w, k), testsupport::expectedCells({sprite::headerBall(drawn[k - 1])}));
      QCOMPARE(w->tableGrid(k)->textMatrix(1, 33), QString::number(w->LAST_NUM[size_t(k)]));
      QCOMPARE(cells(w->tableGrid(k)->cellPicture(1, 33)), testsupport::expectedCells({sprite::ball(drawn[k - 1])}));
    }
    choose(w, 119);
    for (int k = 1; k <= 7; ++k) QCOMPARE(next(w, k), testsupport::expectedCells({sprite::key(drawn[k - 1])}));
    // Draw 19 and before: cells 0 .. 100 - 19 hold no draw.
    choose(w, 19);
    FlexGrid* t = w->tableGrid(1);
    for (int c = 0; c <= 100; ++c) {
      const int j = c % 3, i = c / 3;
      QCOMPARE(t->textMatrix(j, i).isEmpty(), c <= 81);
    }
    QCOMPARE(t->textMatrix(1, 33), QString::number(w->LAST_NUM[1]));
  }

  // A stored draw number of any size: Combo1 lists N down to 1 made on
  // demand, or the stored draws where no list view could hold the range.
  void hugeDrawNumbers_data() {
    QTest::addColumn<int>("huge");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("second");
    QTest::newRow("a range") << 2146000 << 2146000 << "2145999";
    QTest::newRow("beyond a list view") << 2147483647 << 151 << "150";
  }
  void hugeDrawNumbers() {
    QFETCH(int, huge);
    QFETCH(int, count);
    QFETCH(QString, second);
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[1] << QList<int>{huge, 1, 2, 3, 4, 5, 6, 7};
    frmANALIZE* w = open(1, draws);
    QVERIFY(w);
    QCOMPARE(w->Combo1->listCount(), count);
    QCOMPARE(w->Combo1->text(), QString::number(huge));
    QCOMPARE(w->Combo1->list(0), QString::number(huge));
    QCOMPARE(w->Combo1->list(1), second);
    QCOMPARE(w->appliedDraw(), huge);
    choose(w, 150);
    QCOMPARE(w->appliedDraw(), 150);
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

  void aLastDrawThatIsNotStoredIsRefused() {
    QMap<int, QList<QList<int>>> draws = sampleDraws();
    draws[3].removeAt(99);  // Numbers4 draw 100 missing
    frmANALIZE* w = open(3, draws);
    QVERIFY(w);
    choose(w, 110);
    const QString before = w->tableGrid(1)->textMatrix(0, 0);
    const std::array<int, 8> lastNum = w->LAST_NUM;
    w->Combo1->setText(QStringLiteral("100"));
    w->Combo1_Click();
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].prompt, QStringLiteral("第100回の当選番号は登録されていません。"));
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("データ解析"));
    QCOMPARE(w->Combo1->text(), QStringLiteral("110"));
    QCOMPARE(w->appliedDraw(), 110);
    QCOMPARE(w->LAST_NUM, lastNum);
    QCOMPARE(w->tableGrid(1)->textMatrix(0, 0), before);
    QVERIFY(!w->headerGrid(1)->cellPicture(0, 33).isNull());
  }

  // Typed text that no choice applied is never read by the other handlers.
  void typedTextIsNotApplied() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    choose(w, 140);
    w->Combo1->setText(QStringLiteral("abc"));
    w->Option1(0)->setValue(true);
    QCOMPARE(w->tableGrid(1)->textMatrix(1, 33).isEmpty(), false);
    QCOMPARE(w->headerGrid(1)->cellPicture(0, 33).isNull(), false);
    w->Combo5->setText(QStringLiteral("全て"));
    QCOMPARE(w->VSF_A->textMatrix(0, 1).isEmpty(), false);
  }

  // The window shows its own icon in its frame.
  void ownIcon() {
    frmANALIZE* w = open(3);
    QVERIFY(w);
    QCOMPARE(w->windowIcon().pixmap(32).toImage(), analysisIcon().pixmap(32).toImage());
  }

  // Only a pick in the last-draw list applies a draw; typed text and Enter
  // apply nothing, and the box left without a pick shows the applied draw.
  void lastDrawTakesEffectOnlyFromTheList_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("applied");
    QTest::newRow("listed, Enter, left") << "120" << "enter leave" << 130;
    QTest::newRow("listed, left") << "120" << "leave" << 130;
    QTest::newRow("unlisted, Enter, left") << "131" << "enter leave" << 130;
    QTest::newRow("arrow key") << "" << "down leave" << 129;
    QTest::newRow("list: arrow keys and Enter") << "" << "popup" << 128;
  }
  void lastDrawTakesEffectOnlyFromTheList() {
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(int, applied);
    frmANALIZE* w = open(0);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->Combo1->setFocus();
    QLineEdit* edit = w->Combo1->lineEdit();
    if (!typed.isEmpty()) {
      edit->selectAll();
      QTest::keyClicks(edit, typed);
    }
    for (const QString& key : keys.split(' ')) {
      if (key == "enter") {
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->Combo1->text(), typed);  // Enter leaves the text as typed
      }
      if (key == "down") QTest::keyClick(edit, Qt::Key_Down);
      if (key == "leave") w->Combo3->setFocus();
      if (key == "popup") {
        w->Combo1->showPopup();
        QAbstractItemView* list = w->Combo1->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
      }
    }
    QCOMPARE(w->appliedDraw(), applied);
    QCOMPARE(w->Combo1->text(), QString::number(applied));
    QCOMPARE(w->LAST_NUM[1], analysistest::loto7Rows(130)[applied - 1][1]);
    QVERIFY(MsgBoxService::calls().isEmpty());
  }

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

  void gameChooserChangesTheGameOfEveryWindow() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    w->Check2(0)->setValue(1);
    w->Check2(4)->setValue(1);
    w->Combo2->setListIndex(3);  // Numbers4
    QCOMPARE(int(BALL_CNT), 4);
    for (int i = 0; i < 7; ++i) {
      QCOMPARE(w->Check2(i)->value(), 0);
      QCOMPARE(w->LOCK_MODE[size_t(i)], 0);
    }
    for (int k = 5; k <= 7; ++k) QVERIFY(w->tableGrid(k)->isHidden());
    QVERIFY(!w->VSF_C->isHidden());
    QCOMPARE(w->Combo1->text(), QStringLiteral("140"));
    mainWindow()->Form_Activate();
    QVERIFY(mainWindow()->Option1(3)->value());

    // A game switched elsewhere reloads the window when it becomes active;
    // typing into the chooser alone does not.
    w->Combo2->setText(QStringLiteral("LOTO"));
    w->Form_Activate();
    QCOMPARE(w->Combo2->text(), QStringLiteral("LOTO"));
    mainWindow()->Option1(4)->setValue(true);
    w->Check2(0)->setValue(1);
    w->Form_Activate();
    QCOMPARE(w->Combo2->text(), QStringLiteral("Numbers3"));
    QCOMPARE(w->Check2(0)->value(), 0);
    QVERIFY(w->tableGrid(4)->isHidden());
  }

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

  // Every control of the window as a user works it, on LOTO7 unless a row
  // says another game: one row per control with the event a user sends and
  // the effect that only that control's handler has, so that two controls'
  // handlers swapped fail a row. Leaving the last-draw box is
  // lastDrawTakesEffectOnlyFromTheList.
  void controls_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<AnalysisStep>("prepare");
    QTest::addColumn<AnalysisStep>("act");
    QTest::addColumn<AnalysisEffect>("effect");
    const AnalysisStep none;
    const AnalysisStep chart = [](frmANALIZE* w) {
      w->Command6_Click();
      before() = texts(w->VSF_A);
    };
    const AnalysisStep digits = [](frmANALIZE* w) { before() = texts(w->VSF_C); };
    for (int k = 1; k <= 7; ++k) {
      const forecast::RowButtons b = forecast::rowButtons(k);
      // The highlighter of this position alone.
      QTest::newRow(qPrintable(QStringLiteral("table %1").arg(k)))
          << 0 << none << AnalysisStep([k](frmANALIZE* w) { testsupport::clickCell(w->tableGrid(k), 2, 16); })
          << AnalysisEffect([k](frmANALIZE* w) {
               return w->TOUSEN_FLG[size_t(k - 1)][2][16] == 1 && w->TOUSEN_FLG[size_t(k % 7)][2][16] == 0;
             });
      QTest::newRow(qPrintable(QStringLiteral("pushpin %1").arg(k)))
          << 0 << none << AnalysisStep([k](frmANALIZE* w) { QTest::mouseClick(w->Check2(k - 1), Qt::LeftButton); })
          << AnalysisEffect([k](frmANALIZE* w) {
               for (int i = 0; i < 7; ++i)
                 if (w->Check2(i)->value() != (i == k - 1 ? 1 : 0)) return false;
               return w->LOCK_MODE[size_t(k - 1)] == 2;
             });
      // The first candidate of the even numbers picked.
      QTest::newRow(qPrintable(QStringLiteral("candidates %1").arg(k)))
          << 0 << AnalysisStep([b](frmANALIZE* w) { w->Option2(b.even)->setValue(true); })
          << AnalysisStep([k](frmANALIZE* w) { testsupport::clickCell(w->Y[size_t(k - 1)], 0, 6); })
          << AnalysisEffect([k](frmANALIZE* w) {
               const QString first = w->Y[size_t(k - 1)]->textMatrix(0, 0);
               return !first.isEmpty() && w->YOSO_NUM[size_t(k)][0] == first.toInt() &&
                      !w->S[size_t(k - 1)]->cellPicture(0, 6).isNull();
             });
      // The next-draw cell shows the choice and the candidates follow it;
      // Free and Same start on, so another choice comes before them.
      const auto choice = [](ControlArray<OptionButton> frmANALIZE::*group, int button) {
        return AnalysisStep([group, button](frmANALIZE* w) { QTest::mouseClick((w->*group)(button), Qt::LeftButton); });
      };
      const auto shows = [k](std::array<int, 8> frmANALIZE::*sel, int value, const QList<SpriteCell>& mark,
                             int tables) {
        return AnalysisEffect([k, sel, value, mark, tables](frmANALIZE* w) {
          return (w->*sel)[size_t(k)] == value && next(w, k) == testsupport::expectedCells(mark) &&
                 w->HYO_MODE == tables && w->Y[size_t(k - 1)]->textMatrix(0, 0) != QString();
        });
      };
      const auto press = [](ControlArray<OptionButton> frmANALIZE::*group, int button) {
        return AnalysisStep([group, button](frmANALIZE* w) { (w->*group)(button)->setValue(true); });
      };
      QTest::newRow(qPrintable(QStringLiteral("Even %1").arg(k)))
          << 0 << none << choice(&frmANALIZE::Option2, b.even)
          << shows(&frmANALIZE::GUUKI_SEL, forecast::Even, {sprite::markEven}, 2);
      QTest::newRow(qPrintable(QStringLiteral("Odd %1").arg(k)))
          << 0 << none << choice(&frmANALIZE::Option2, b.odd)
          << shows(&frmANALIZE::GUUKI_SEL, forecast::Odd, {sprite::markOdd}, 2);
      QTest::newRow(qPrintable(QStringLiteral("Free %1").arg(k)))
          << 0 << press(&frmANALIZE::Option2, b.even) << choice(&frmANALIZE::Option2, b.free)
          << shows(&frmANALIZE::GUUKI_SEL, forecast::FreeParity, {}, 2);
      QTest::newRow(qPrintable(QStringLiteral("Hight %1").arg(k)))
          << 0 << none << choice(&frmANALIZE::Option3, b.high)
          << shows(&frmANALIZE::ZOUGEN_SEL, forecast::High, {sprite::markHigh}, 1);
      QTest::newRow(qPrintable(QStringLiteral("Low %1").arg(k)))
          << 0 << none << choice(&frmANALIZE::Option3, b.low)
          << shows(&frmANALIZE::ZOUGEN_SEL, forecast::Low, {sprite::markLow}, 1);
      QTest::newRow(qPrintable(QStringLiteral("Same %1").arg(k)))
          << 0 << press(&frmANALIZE::Option3, b.high) << choice(&frmANALIZE::Option3, b.same)
          << shows(&frmANALIZE::ZOUGEN_SEL, forecast::Same, {sprite::markSame}, 1);
    }
    QTest::newRow("閉じる") << 0 << none << clickOn(&frmANALIZE::Command1)
                         << AnalysisEffect([](frmANALIZE*) { return !windows::isLoaded(Window::Analysis); });
    QTest::newRow("game: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo2, 3); })
        << AnalysisEffect([](frmANALIZE* w) { return BALL_CNT == 4 && !w->VSF_C->isHidden(); });
    QTest::newRow("回数: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo1, 10); })
        << AnalysisEffect([](frmANALIZE* w) { return w->appliedDraw() == 120; });
    QTest::newRow("ロト相性表") << 0 << none << clickOn(&frmANALIZE::Command6) << AnalysisEffect([](frmANALIZE* w) {
      return !w->VSF_A->isHidden() && !w->Frame17->isHidden();
    });
    QTest::newRow("高/低") << 0 << none << AnalysisStep([](frmANALIZE* w) {
      QTest::mouseClick(w->Option1(0), Qt::LeftButton);
    }) << AnalysisEffect([](frmANALIZE* w) { return w->HYO_MODE == 1 && w->rowKind(1) == analysis::TableKind::RiseFall; });
    QTest::newRow("偶/奇") << 0 << AnalysisStep([](frmANALIZE* w) { w->Option1(2)->setValue(true); })
                         << AnalysisStep([](frmANALIZE* w) { QTest::mouseClick(w->Option1(1), Qt::LeftButton); })
                         << AnalysisEffect([](frmANALIZE* w) {
                              return w->HYO_MODE == 2 && w->rowKind(1) == analysis::TableKind::EvenOdd;
                            });
    QTest::newRow("数字") << 0 << none << AnalysisStep([](frmANALIZE* w) {
      QTest::mouseClick(w->Option1(2), Qt::LeftButton);
    }) << AnalysisEffect([](frmANALIZE* w) { return w->HYO_MODE == 3 && w->rowKind(1) == analysis::TableKind::Numbers; });
    QTest::newRow("出現間隔") << 0 << none << clickOn(&frmANALIZE::Command2) << AnalysisEffect([](frmANALIZE*) {
      auto* f = windows::ifLoaded<frmFORECAST>();
      return f && f->isVisible() && f->Option1(0)->value();
    });
    QTest::newRow("確定") << 0 << none << clickOn(&frmANALIZE::Command3) << AnalysisEffect([](frmANALIZE* w) {
      return w->VSF_KAKUTEI->rows() == 42 && KAKUTEI_NUM[0].isValid();
    });
    QTest::newRow("判定の回数: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo3, 0); })
        << AnalysisEffect([](frmANALIZE*) { return Get_INI("MAGIC", "SUM") == QStringLiteral("全て"); });
    QTest::newRow("判定の回数: typed") << 0 << none << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo3, "250"); })
                                   << AnalysisEffect([](frmANALIZE*) { return Get_INI("MAGIC", "SUM") == "250"; });
    QTest::newRow("反転") << 0 << none << clickOn(&frmANALIZE::Command8) << AnalysisEffect([](frmANALIZE* w) {
      for (int i = 0; i < 7; ++i)
        if (w->Check2(i)->value() != 1 || w->LOCK_MODE[size_t(i)] != 2) return false;
      return true;
    });
    // Buttons 1 and 3 start on.
    for (int i = 0; i < 6; ++i) {
      const AnalysisStep other =
          i == 1 || i == 3 ? AnalysisStep([i](frmANALIZE* w) { w->Option4(i - 1 + 2 * (i == 3))->setValue(true); }) : none;
      QTest::newRow(qPrintable(QStringLiteral("method %1").arg(i)))
          << 0 << other << AnalysisStep([i](frmANALIZE* w) { QTest::mouseClick(w->Option4(i), Qt::LeftButton); })
          << AnalysisEffect([i](frmANALIZE*) {
               return Get_INI("MAGIC", i < 3 ? "OPTION_OE" : "OPTION_HL") == QString::number(i);
             });
    }
    QTest::newRow("魔法の水晶") << 0 << none << clickOn(&frmANALIZE::Command4) << AnalysisEffect([](frmANALIZE*) {
      return !MsgBoxService::calls().isEmpty() && MsgBoxService::calls().last().title == QStringLiteral("魔法の水晶予想結果");
    });
    QTest::newRow("魔法の杖") << 0 << none << clickOn(&frmANALIZE::Command7) << AnalysisEffect([](frmANALIZE*) {
      return !MsgBoxService::calls().isEmpty() && MsgBoxService::calls().last().title == QStringLiteral("魔法の杖予想結果");
    });
    QTest::newRow("常に最前面に表示") << 0 << none << clickOn(&frmANALIZE::Check1)
                                << AnalysisEffect([](frmANALIZE* w) { return windowservices::isKeptOnTop(w); });
    // The chart: cells 210 twips square behind a header row and column.
    QTest::newRow("相性表: the pointer") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      testsupport::pointAtCell(w->VSF_A, 20, 20);
    }) << AnalysisEffect([](frmANALIZE* w) {
      return w->TATE->x1() > 20 * 210 && w->TATE->x1() < 21 * 210 + 30 && w->YOKO->y1() > 20 * 210 &&
             w->YOKO->y1() < 21 * 210 + 30 && twips::left(w->VSF_A) == 0;
    });
    QTest::newRow("相性表: a drag") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      testsupport::dragFromCell(w->VSF_A, 20, 20, QPoint(20, 0));
    }) << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->VSF_A) == 300; });
    QTest::newRow("相性表の次回/同回") << 0 << chart << clickOn(&frmANALIZE::Check4) << AnalysisEffect([](frmANALIZE* w) {
      return w->Check4->value() == 0 && !w->Line1->isHidden() && texts(w->VSF_A) != before();
    });
    QTest::newRow("相性表の回数: a pick in the list")
        << 0 << chart << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo5, 0); })
        << AnalysisEffect([](frmANALIZE* w) { return w->Combo5->text() == "全て" && texts(w->VSF_A) != before(); });
    QTest::newRow("相性表の回数: typed") << 0 << chart << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo5, "5"); })
                                     << AnalysisEffect([](frmANALIZE* w) { return texts(w->VSF_A) != before(); });
    QTest::newRow("集計範囲: a drag") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      drag(w->Frame17, QPoint(10, 10), QPoint(20, 0));
    }) << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->Frame17) == 420 + 300; });
    QTest::newRow("マウスで移動可: a drag") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      drag(w->Image14, QPoint(5, 5), QPoint(20, 0));
    }) << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->Frame17) == 420 + 300; });
    QTest::newRow("Numbers4 相性表の次回/同回") << 3 << digits << clickOn(&frmANALIZE::Check3)
                                          << AnalysisEffect([](frmANALIZE* w) {
                                               return w->Check3->value() == 0 && texts(w->VSF_C) != before();
                                             });
    QTest::newRow("Numbers4 相性表の回数: a pick in the list")
        << 3 << digits << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo4, 0); })
        << AnalysisEffect([](frmANALIZE* w) { return w->Combo4->text() == "全て" && texts(w->VSF_C) != before(); });
    QTest::newRow("Numbers4 相性表の回数: typed") << 3 << digits
                                              << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo4, "5"); })
                                              << AnalysisEffect([](frmANALIZE* w) { return texts(w->VSF_C) != before(); });
  }
  void controls() {
    QFETCH(int, game);
    QFETCH(AnalysisStep, prepare);
    QFETCH(AnalysisStep, act);
    QFETCH(AnalysisEffect, effect);
    windows::provide<frmFORECAST>();
    windows::provideIntervalGame(&frmFORECAST::selectGame);
    frmANALIZE* w = open(game);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    act(w);
    QVERIFY(effect(w));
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

QTEST_MAIN(TestFrmAnalize)
#include "tst_frm_analize.moc"
