// Every message box stands over the window whose handler shows it: also the
// box that comes right after another box has closed, when no window of the
// program is active, and when that window is kept on top; and it stands
// above every shown window of the program, also when the window that asks
// lies under a window kept on top. The boxes here are real dialogs,
// answered by a user's clicks on their buttons.
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "analysis/frm_analize.h"
#include "app/quorv_bas.h"
#include "app/windows.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "canned_server.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// A box as it stood when it showed.
struct SeenBox {
  QString text;
  // The window it belongs to (its parent's), and the one the window
  // system was told it is a dialog of: none, a dialog of the whole program,
  // which window managers keep above every window of it.
  QWindow* owner = nullptr;
  QWindow* transientParent = nullptr;
  bool keptOnTop = false;
  // Kept on top where any other shown window of the program is: stacked
  // above every one of them.
  bool aboveEveryWindow = false;
  // Its middle on the middle of the window it is a dialog of.
  bool centredOnOwner = false;
};

bool aboveEveryWindow(const QWidget* box) {
  const bool onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != box && w->isVisible() && !w->isMinimized() && windowservices::isKeptOnTop(w) && !onTop) return false;
  return true;
}

bool centredOnOwner(const QWidget* box) {
  const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
  return owner && (box->geometry().center() - owner->geometry().center()).manhattanLength() <= 24;
}

// Answers each real box that opens with a click on the button labelled
// with the next of `answers`, noting how the box stood.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(const QStringList& answers) : answers_(answers) {
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start(10);
  }
  QList<SeenBox> seen;
  // Done while each box waits, before it is looked at.
  std::function<void()> whileWaiting;

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || answered_.contains(box)) return;
    answered_ << box;
    if (whileWaiting) whileWaiting();
    seen << SeenBox{box->text(),
                    box->parentWidget() ? box->parentWidget()->window()->windowHandle() : nullptr,
                    box->windowHandle()->transientParent(),
                    box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                    aboveEveryWindow(box),
                    centredOnOwner(box)};
    const QString answer = answers_.value(int(seen.size()) - 1, QStringLiteral("OK"));
    for (QAbstractButton* b : box->buttons())
      if (b->text() == answer) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    box->reject();
  }

  QStringList answers_;
  QList<QPointer<QMessageBox>> answered_;
  QTimer timer_;
};

void handOver(const QStringList& entries) {
  for (int i = 0; i < 43; ++i) KAKUTEI_NUM[size_t(i)] = QVariant();
  for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < entries.size() ? QVariant(entries[i]) : QVariant(99);
}
}  // namespace

// How a flow starts: it shows the window it is about and answers the
// control whose click shows the first box.
using Flow = std::function<QWidget*(QWidget** window)>;
Q_DECLARE_METATYPE(Flow)

// A window that asks, and what the user clicks while its boxes wait.
struct Asking {
  QWidget* asker = nullptr;    // the window whose handler shows the boxes
  QWidget* clicked = nullptr;  // a control of another window, clicked while each box waits
  std::function<void()> ask;   // the user's action on the asker; returns once every box is gone
};
using AskingFlow = std::function<bool(Asking&)>;
Q_DECLARE_METATYPE(AskingFlow)

class TestMessageOwners : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  CannedServer server_;

  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmINPUT>();
    windows::provide<frmPRINT>();
    windows::provide<frmHISTRY>();
    windows::provide<frmANALIZE>();
  }
  void tearDown() override { MsgBoxService::setShowDialogs(false); }

  // The mark-card window on LOTO6 with the chosen numbers `entries`, shown
  // (kept on top, as it opens) over the main window.
  frmPRINT* showMarkCard(const QStringList& entries) {
    frmMAIN* m = showMainOnLoto6();
    if (!m) return nullptr;
    handOver(entries);
    frmPRINT* w = windows::load<frmPRINT>();
    w->show();
    return w;
  }

  // The main window on LOTO6 with 30 draws, shown.
  frmMAIN* showMainOnLoto6() {
    QList<QList<int>> loto6;
    for (int d = 1; d <= 30; ++d) loto6 << QList<int>{d, (d % 5) + 1, (d % 7) + 8, 16, (d % 9) + 20, 33, 40 + d % 4, 9};
    frmMAIN* m = testsupport::startMainOn(dbPath_, testsupport::oneDrawOfEachGame({{1, loto6}}), 1);
    if (m) m->show();
    return m;
  }

  // 番号予想 on the main window, then 確定 on the analysis window: the
  // mark-card window opens, kept on top, over the analysis window.
  frmANALIZE* analysisUnderMarkCard() {
    frmMAIN* m = showMainOnLoto6();
    if (!m || !testsupport::clickThroughWindow(m->Command2)) return nullptr;
    auto* a = windows::ifLoaded<frmANALIZE>();
    if (!a || !a->isVisible() || !testsupport::clickThroughWindow(a->Command3)) return nullptr;
    auto* card = windows::ifLoaded<frmPRINT>();
    return card && card->isVisible() ? a : nullptr;
  }

 private slots:
  void initTestCase() {
    dbPath_ = testsupport::useDataFolder(dir_.path());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(server_.start());
    server_.route("/stall/loto/Tessaly.db", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(1000, 'x'),
                  false);
  }

  void secondBoxStandsOverItsWindow_data() {
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("second");  // how the second box begins
    QTest::newRow("entry window: DATA更新, OK, no update server set") << Flow([this](QWidget** window) -> QWidget* {
      frmMAIN* m = testsupport::startMainOn(dbPath_, testsupport::oneDrawOfEachGame(), 1);
      if (!m) return nullptr;
      m->show();
      auto* w = windows::load<frmINPUT>();
      w->show();
      *window = w;
      return w->Command12;
    }) << QStringList{"OK", "OK"} << "更新に失敗しました。";
    QTest::newRow("mark-card window: 閉じる, はい") << Flow([this](QWidget** window) -> QWidget* {
      frmPRINT* w = showMarkCard({"1", "2", "3", "4", "5", "6"});
      if (!w) return nullptr;
      w->ADOPT_TICKET(0);
      *window = w;
      return w->Command1;
    }) << QStringList{"はい(&Y)", "OK"} << "第31回の予想番号を登録しました。";
    QTest::newRow("mark-card window: 印刷 of 28 LOTO6 tickets, OK") << Flow([this](QWidget** window) -> QWidget* {
      // Every ticket with a ten has a mark off the card.
      frmPRINT* w = showMarkCard({"1", "2", "3", "4", "5", "6", "7", "10"});
      if (!w) return nullptr;
      w->Image18_Click();
      Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), QStringLiteral("LumarixTestMark"));
      Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), QStringLiteral("LumarixTestNormal"));
      *window = w;
      return w->Command3;
    }) << QStringList{"OK", "キャンセル"} << "次の数字はマークカードの外にかかるため";
  }
  void secondBoxStandsOverItsWindow() {
    QFETCH(Flow, flow);
    QFETCH(QStringList, answers);
    QFETCH(QString, second);
    QWidget* window = nullptr;
    QWidget* control = flow(&window);
    QVERIFY(control && window);
    QVERIFY(windowservices::isKeptOnTop(window));
    QVERIFY(testsupport::showActive(window));
    // Compared by address only: the mark-card window is gone once it closed.
    const QWindow* const handle = window->windowHandle();
    MsgBoxService::setShowDialogs(true);
    BoxAnswerer answerer(answers);
    QTest::mouseClick(control, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen.size() >= 2, testsupport::kWaitMs);
    for (const SeenBox& b : answerer.seen.mid(0, 2)) QCOMPARE(b.owner, handle);
    for (const SeenBox& b : answerer.seen.mid(0, 2)) QVERIFY(b.centredOnOwner);
    for (const SeenBox& b : answerer.seen.mid(0, 2)) QVERIFY(!b.transientParent);
    for (const SeenBox& b : answerer.seen.mid(0, 2)) QVERIFY(b.keptOnTop);
    QVERIFY2(answerer.seen[1].text.startsWith(second), qPrintable(answerer.seen[1].text));
  }

  // A box shown by a window that lies under a window kept on top stands
  // above that window too (kept on top), still centred on the window that
  // asked. Each flow is started with a user's clicks.
  void boxStandsAboveEveryWindow_data() {
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("named");  // how the box of the asking window begins
    // The windows minimised before the click, restored while the box waits
    // (as from the task bar).
    QTest::addColumn<bool>("restored");
    QTest::newRow("main window: 閉じる while the entry window is open") << Flow([this](QWidget** window) -> QWidget* {
      frmMAIN* m = showMainOnLoto6();
      if (!m) return nullptr;
      if (!testsupport::clickThroughWindow(m->Command1) || !windows::ifLoaded<frmINPUT>()) return nullptr;
      *window = m;
      return m->Command3;
    }) << QStringList{"いいえ(&N)"} << "Lumarixを終了します。" << false;
    QTest::newRow("main window: 閉じる while the mark card is open") << Flow([this](QWidget** window) -> QWidget* {
      frmMAIN* m = showMainOnLoto6();
      if (!m) return nullptr;
      if (!testsupport::clickThroughWindow(m->Command5) || !windows::ifLoaded<frmPRINT>()) return nullptr;
      *window = m;
      return m->Command3;
    }) << QStringList{"いいえ(&N)"} << "Lumarixを終了します。" << false;
    QTest::newRow("番号予想, 確定, then 魔法の杖 on the analysis window") << Flow([this](QWidget** window) -> QWidget* {
      frmANALIZE* a = analysisUnderMarkCard();
      *window = a;
      return a ? a->Command7 : nullptr;
    }) << QStringList{"OK"} << "予測終了" << false;
    QTest::newRow("番号予想, 確定, then 魔法の水晶 on the analysis window")
        << Flow([this](QWidget** window) -> QWidget* {
             frmANALIZE* a = analysisUnderMarkCard();
             *window = a;
             return a ? a->Command4 : nullptr;
           })
        << QStringList{"OK"} << "予測終了" << false;
    QTest::newRow("entry window: 削除 of LOTO7's only draw") << Flow([this](QWidget** window) -> QWidget* {
      frmMAIN* m = testsupport::startMainOn(dbPath_, testsupport::oneDrawOfEachGame(), 0);
      if (!m) return nullptr;
      m->show();
      if (!testsupport::clickThroughWindow(m->Command1)) return nullptr;
      auto* entry = windows::ifLoaded<frmINPUT>();
      if (!entry) return nullptr;
      entry->box(0)->setText(QStringLiteral("1"));
      *window = m;
      return entry->deleteButton(0);
    }) << QStringList{"OK", "OK"} << "LOTO7 の当選番号が登録されていません。" << false;
    QTest::newRow("main window: 閉じる while the entry window is minimised, which is restored")
        << Flow([this](QWidget** window) -> QWidget* {
             frmMAIN* m = showMainOnLoto6();
             if (!m) return nullptr;
             if (!testsupport::clickThroughWindow(m->Command1)) return nullptr;
             auto* entry = windows::ifLoaded<frmINPUT>();
             if (!entry) return nullptr;
             entry->showMinimized();
             if (!QTest::qWaitFor([entry] { return entry->isMinimized(); }, testsupport::kWaitMs)) return nullptr;
             *window = m;
             return m->Command3;
           })
        << QStringList{"いいえ(&N)"} << "Lumarixを終了します。" << true;
  }
  void boxStandsAboveEveryWindow() {
    QFETCH(Flow, flow);
    QFETCH(QStringList, answers);
    QFETCH(QString, named);
    QFETCH(bool, restored);
    QWidget* window = nullptr;
    QWidget* control = flow(&window);
    QVERIFY(control && window);
    QVERIFY(!windowservices::isKeptOnTop(window));
    bool anotherOnTop = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      anotherOnTop = anotherOnTop || (w != window && w->isVisible() && windowservices::isKeptOnTop(w));
    QVERIFY(anotherOnTop);
    const QWindow* const handle = window->windowHandle();
    MsgBoxService::setShowDialogs(true);
    BoxAnswerer answerer(answers);
    if (restored)
      answerer.whileWaiting = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->isMinimized()) w->showNormal();
      };
    QVERIFY(testsupport::clickThroughWindow(control));
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen.size() >= answers.size(), testsupport::kWaitMs);
    bool found = false;
    for (const SeenBox& b : answerer.seen) {
      QVERIFY2(b.aboveEveryWindow, qPrintable(b.text));
      QVERIFY2(b.centredOnOwner, qPrintable(b.text));
      if (b.text.startsWith(named)) {
        found = true;
        QCOMPARE(b.owner, handle);
        QVERIFY(!b.transientParent);
      }
    }
    QVERIFY(found);
  }

  // The preview of メモ印刷 (a modal window, as a box is) opened while the
  // mark card's past-predictions window, kept on top, stands beside it:
  // the preview stands above that window too, as a dialog of the whole
  // program.
  void previewStandsAboveEveryWindow() {
    frmPRINT* w = showMarkCard({"1", "2", "3", "4", "5", "6"});
    QVERIFY(w);
    w->ADOPT_TICKET(0);
    QVERIFY(testsupport::clickThroughWindow(w->Command6));
    auto* history = windows::ifLoaded<frmHISTRY>();
    QVERIFY(history && history->isVisible() && windowservices::isKeptOnTop(history));
    QVERIFY(!windowservices::isKeptOnTop(w));
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), QStringLiteral("LumarixTestMark"));
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), QStringLiteral("LumarixTestNormal"));
    bool seen = false, above = false, groupDialog = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      seen = true;
      above = aboveEveryWindow(d);
      groupDialog = !d->windowHandle()->transientParent();
      d->reject();
    });
    poll.start(10);
    // The preview opens only outside tests: the window of a running program.
    const QByteArray test = qgetenv("LUMARIX_TEST");
    qunsetenv("LUMARIX_TEST");
    const bool clicked = testsupport::clickThroughWindow(w->Command9);
    qputenv("LUMARIX_TEST", test);
    poll.stop();
    QVERIFY(clicked);
    QVERIFY(seen);
    QVERIFY(above);
    QVERIFY(groupDialog);
  }

  // While a box waits, the user clicks another window (the click is
  // refused; a window manager gives that window the focus and raises it,
  // and would give it the focus again when the box goes). When the boxes
  // are answered, the window that asked is the active window again, with
  // the keyboard's focus, and the window clicked meanwhile ran nothing.
  void focusBackToTheAsker_data() {
    QTest::addColumn<AskingFlow>("flow");
    // The entry window over the main window on LOTO6, with 当選番号登録.
    auto entryWindow = [this]() -> frmINPUT* {
      frmMAIN* m = showMainOnLoto6();
      if (!m || !testsupport::clickThroughWindow(m->Command1)) return nullptr;
      return windows::ifLoaded<frmINPUT>();
    };
    QTest::newRow("entry window: 保存 with nothing typed; the analysis window, kept on top, clicked")
        << AskingFlow([this, entryWindow](Asking& a) {
             // Loaded for LOTO6 and kept on top; LOTO7 chosen since, which
             // its activation would load.
             frmMAIN* m = showMainOnLoto6();
             if (!m || !testsupport::clickThroughWindow(m->Command2)) return false;
             auto* analysis = windows::ifLoaded<frmANALIZE>();
             if (!analysis || !testsupport::clickThroughWindow(analysis->Check1)) return false;
             if (!windowservices::isKeptOnTop(analysis) || !testsupport::clickThroughWindow(m->Option1(0)))
               return false;
             frmINPUT* entry = entryWindow();
             if (!entry) return false;
             a = {entry, analysis->Command1, [entry] { testsupport::clickThroughWindow(entry->Command1); }};
             return true;
           });
    QTest::newRow("entry window: 保存 with nothing typed; the main window clicked")
        << AskingFlow([entryWindow](Asking& a) {
             frmINPUT* entry = entryWindow();
             if (!entry) return false;
             a = {entry, windows::ifLoaded<frmMAIN>()->Command2,
                  [entry] { testsupport::clickThroughWindow(entry->Command1); }};
             return true;
           });
    QTest::newRow("entry window: DATA更新 stopped with 中止; the main window clicked")
        << AskingFlow([this, entryWindow](Asking& a) {
             frmINPUT* entry = entryWindow();
             if (!entry) return false;
             entry->updateOptions.timeoutMs = 60000;  // only 中止 ends the stalled download
             Put_INI("UPDATE", "URL", QStringLiteral("http://127.0.0.1:%1/stall").arg(server_.port()));
             a = {entry, windows::ifLoaded<frmMAIN>()->Command2,
                  [entry] { testsupport::clickThroughWindow(entry->Command12); }};
             return true;
           });
    QTest::newRow("mark-card window: メモ印刷's preview; the past-predictions window, kept on top, clicked")
        << AskingFlow([this](Asking& a) {
             frmPRINT* w = showMarkCard({"1", "2", "3", "4", "5", "6"});
             if (!w) return false;
             w->ADOPT_TICKET(0);
             if (!testsupport::clickThroughWindow(w->Command6)) return false;
             auto* history = windows::ifLoaded<frmHISTRY>();
             if (!history || !windowservices::isKeptOnTop(history)) return false;
             Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), QStringLiteral("LumarixTestMark"));
             Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), QStringLiteral("LumarixTestNormal"));
             a = {w, history->Command1, [w] {
                    // The preview opens only outside tests: the window of a running program.
                    const QByteArray test = qgetenv("LUMARIX_TEST");
                    qunsetenv("LUMARIX_TEST");
                    testsupport::clickThroughWindow(w->Command9);
                    qputenv("LUMARIX_TEST", test);
                  }};
             return true;
           });
  }
  void focusBackToTheAsker() {
    QFETCH(AskingFlow, flow);
    Asking a;
    QVERIFY(flow(a));
    QPointer<QWidget> asker = a.asker, clicked = a.clicked;
    QVERIFY(asker && clicked && clicked->window()->isVisible());
    QVERIFY(testsupport::showActive(asker));
    const QString analysisGame = windows::ifLoaded<frmANALIZE>() ? windows::ifLoaded<frmANALIZE>()->Combo2->text() : "";
    MsgBoxService::setShowDialogs(true);
    // Each box as it comes: the click on the other window, then the answer
    // (OK, 中止 on the download's box, the close box of the preview).
    int boxes = 0;
    QList<QPointer<QWidget>> handled;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible() || handled.contains(box) || !box->isActiveWindow()) return;
      handled << box;
      ++boxes;
      if (clicked) {
        testsupport::clickThroughWindow(clicked);
        clicked->window()->raise();
      }
      if (auto* m = qobject_cast<QMessageBox*>(box)) {
        for (QAbstractButton* b : m->buttons())
          if (b->text() == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
      } else if (auto* stop = box->findChild<QPushButton*>(QStringLiteral("downloadCancel"))) {
        testsupport::clickThroughWindow(stop);
      } else {
        box->windowHandle()->close();
      }
    });
    poll.start(10);
    a.ask();
    poll.stop();
    QVERIFY(boxes > 0);
    QVERIFY(asker && clicked);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), asker.data(), testsupport::kWaitMs);
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == asker);
    if (auto* analysis = windows::ifLoaded<frmANALIZE>()) QCOMPARE(analysis->Combo2->text(), analysisGame);
  }
};

QTEST_MAIN(TestMessageOwners)
#include "tst_message_owners.moc"
