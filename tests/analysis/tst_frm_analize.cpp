// The analysis window driven offscreen on small draw databases: opening on
// the current game, the settings it writes, choosing the last draw and the
// game.
#include <QAbstractItemView>
#include <QLineEdit>

#include "analysis/analysis_faces.h"
#include "base/analysis.h"
#include "analysis_fixture.h"

using namespace analysistest;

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
    QTRY_VERIFY_WITH_TIMEOUT(w->Combo1->hasFocus(), testsupport::kWaitMs);
    QTest::keyClick(w->Combo1, Qt::Key_Down);  // the list runs from the newest down
    QCOMPARE(w->Combo1->text(), QStringLiteral("119"));
    QCOMPARE(w->appliedDraw(), 119);
    QTest::keyClick(w->Combo1, Qt::Key_Up);
    QTest::keyClick(w->Combo1, Qt::Key_Up);
    QCOMPARE(w->appliedDraw(), 121);

    w->Combo1->showPopup();
    QAbstractItemView* list = w->Combo1->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testsupport::kWaitMs);
    const QModelIndex entry = list->model()->index(w->Combo1->listCount() - 110, 0);  // draw 110
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testsupport::kWaitMs);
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
    QVERIFY(QTest::qWaitForWindowActive(w, testsupport::kWaitMs));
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
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testsupport::kWaitMs);
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testsupport::kWaitMs);
      }
    }
    QCOMPARE(w->appliedDraw(), applied);
    QCOMPARE(w->Combo1->text(), QString::number(applied));
    QCOMPARE(w->LAST_NUM[1], analysistest::loto7Rows(130)[applied - 1][1]);
    QVERIFY(MsgBoxService::calls().isEmpty());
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
};

QTEST_MAIN(TestFrmAnalize)
#include "tst_frm_analize.moc"
