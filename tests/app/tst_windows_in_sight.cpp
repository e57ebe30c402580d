// A minimised window is never lost. A button that opens a window brings
// an open one back when it is minimised; while a box blocks the program,
// the box and the window under it come back into sight (restored, raised,
// the box active) as soon as the box is minimised while any window of the
// program is in sight (the one under it and the start-up picture too), or
// the window under it while another window is, or a window of the program
// is restored while they are minimised, so that a click or key on any
// window of the program finds the box.
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "analysis/frm_analize.h"
#include "app/frm_splash.h"
#include "app/quorv_bas.h"
#include "app/windows.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "canned_server.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// What a flow does to the windows while a box stands: `box` is the box,
// `under` the window it stands over, `other` another window of the program.
using Disturb = std::function<void(QWidget* box, QWidget* under, QWidget* other)>;

// The windows around a box: the window it stands over (the window that
// asked, or the start-up picture), another window of the program or none.
struct Scene {
  QWidget* under = nullptr;
  QWidget* other = nullptr;
};

// How a box comes to wait: `prepare` shows the windows it needs and fills
// the scene; `open` is the user's action that shows the box, returning once
// the box is gone; `close` answers the box.
struct BoxFlow {
  const char* name = "";
  std::function<bool(Scene&)> prepare;
  std::function<void()> open;
  std::function<void(QWidget* box)> close;
};

bool inSight(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }
}  // namespace
Q_DECLARE_METATYPE(Disturb)
Q_DECLARE_METATYPE(BoxFlow)
Q_DECLARE_METATYPE(Window)

// How a window is opened again: the window whose button opens it, and the
// button.
using Opener = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Opener)

class TestWindowsInSight : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  CannedServer server_;
  QPointer<frmSplash> splash_;

  void setUp() override { testsupport::provideEveryWindow(); }
  void tearDown() override { MsgBoxService::setShowDialogs(false); }

  frmMAIN* showMain() {
    QList<QList<int>> loto6;
    for (int d = 1; d <= 30; ++d) loto6 << QList<int>{d, (d % 5) + 1, (d % 7) + 8, 16, (d % 9) + 20, 33, 40 + d % 4, 9};
    frmMAIN* m = testsupport::startMainOn(dbPath_, testsupport::oneDrawOfEachGame({{1, loto6}}), 1);
    if (m) m->show();
    return m;
  }

 private slots:
  void initTestCase() {
    dbPath_ = testsupport::useDataFolder(dir_.path());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(server_.start());
    server_.route("/stall/loto/Tessaly.db", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(1000, 'x'),
                  false);
  }

  // Every button that opens a window, clicked again while that window is
  // minimised: the window comes back, in front and active.
  void buttonBringsBackAMinimisedWindow_data() {
    QTest::addColumn<Window>("target");
    QTest::addColumn<Opener>("button");  // shows the windows it needs and answers the button
    auto onMain = [this](PictureButton* frmMAIN::*b) {
      return Opener([this, b]() -> QWidget* {
        frmMAIN* m = windows::ifLoaded<frmMAIN>() ? windows::ifLoaded<frmMAIN>() : showMain();
        return m ? m->*b : nullptr;
      });
    };
    QTest::newRow("当選番号登録") << Window::Entry << onMain(&frmMAIN::Command1);
    QTest::newRow("番号予想") << Window::Analysis << onMain(&frmMAIN::Command2);
    QTest::newRow("出現間隔") << Window::Interval << onMain(&frmMAIN::Command4);
    QTest::newRow("予想作成") << Window::MarkCard << onMain(&frmMAIN::Command5);
    QTest::newRow("予想履歴") << Window::History << onMain(&frmMAIN::Command6);
    QTest::newRow("analysis window: 確定") << Window::MarkCard << Opener([this]() -> QWidget* {
      if (!windows::ifLoaded<frmMAIN>() && !showMain()) return nullptr;
      auto* a = windows::show<frmANALIZE>();
      return a ? a->Command3 : nullptr;
    });
    QTest::newRow("mark-card window: 予想履歴") << Window::History << Opener([this]() -> QWidget* {
      if (!windows::ifLoaded<frmMAIN>() && !showMain()) return nullptr;
      auto* p = windows::show<frmPRINT>();
      return p ? p->Command6 : nullptr;
    });
  }
  void buttonBringsBackAMinimisedWindow() {
    QFETCH(Window, target);
    QFETCH(Opener, button);
    QWidget* b = button();
    QVERIFY(b);
    QVERIFY(testsupport::clickThroughWindow(b));
    QPointer<Form> w = windows::ifLoaded(target);
    QVERIFY(w && w->isVisible());
    w->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), testsupport::kWaitMs);
    b = button();  // the same button, on its window brought to the front
    QVERIFY(b);
    QVERIFY(testsupport::clickThroughWindow(b));
    QVERIFY(w);
    QCOMPARE(windows::ifLoaded(target), w.data());
    QVERIFY(inSight(w));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(w.data()), testsupport::kWaitMs);
  }

  // A box waits while the user minimises it or the windows of the program:
  // the box and the window under it come back into sight, and the box is
  // the active window, whenever a window of the program is in sight (the
  // window under the box and the start-up picture count). Each row: how
  // the box comes (a message box, the download's box, another modal
  // dialog) and what the user does to the windows while it waits.
  void boxComesBackIntoSight_data() {
    QTest::addColumn<BoxFlow>("flow");
    QTest::addColumn<Disturb>("disturb");
    const Disturb boxMinimised = [](QWidget* box, QWidget* under, QWidget*) {
      // A window manager that minimises a dialog with the window it belongs to.
      box->showMinimized();
      under->showMinimized();
    };
    const Disturb boxAloneMinimised = [](QWidget* box, QWidget*, QWidget*) {
      // The box's own minimise button (it belongs to no one window).
      box->showMinimized();
    };
    const Disturb windowMinimised = [](QWidget* box, QWidget* under, QWidget*) {
      under->showMinimized();
      box->showMinimized();
    };
    const Disturb everythingMinimisedThenOneRestored = [](QWidget* box, QWidget* under, QWidget* other) {
      other->showMinimized();
      under->showMinimized();
      box->showMinimized();
      QTest::qWait(20);
      // Nothing of the program is left in sight: nothing comes back
      // until the user restores a window (from the task bar).
      QVERIFY2(!inSight(box) && !inSight(under), "brought back with nothing of the program in sight");
      other->showNormal();
    };
    const Disturb windowTakesTheBoxThenRestored = [](QWidget* box, QWidget* under, QWidget*) {
      // The only window minimised, and the box with it: both stay down
      // until the window is restored.
      under->showMinimized();
      box->showMinimized();
      QTest::qWait(20);
      QVERIFY2(!inSight(box) && !inSight(under), "brought back with nothing of the program in sight");
      under->showNormal();
    };
    for (const BoxFlow& flow : {closeBesideTheEntryWindow(), modalDialogOverTheEntryWindow()}) {
      QTest::addRow("%s: the box minimised", flow.name) << flow << boxMinimised;
      QTest::addRow("%s: its window minimised", flow.name) << flow << windowMinimised;
      QTest::addRow("%s: all minimised, one restored", flow.name) << flow << everythingMinimisedThenOneRestored;
    }
    const BoxFlow close = closeWithTheMainWindowAlone();
    QTest::addRow("%s: the box minimised", close.name) << close << boxAloneMinimised;
    QTest::addRow("%s: its window minimised, then restored", close.name) << close << windowTakesTheBoxThenRestored;
    for (const BoxFlow& flow :
         {entryWindowCannotRead(), damagedDatabaseAtStartUp(), downloadWithTheMainWindowMinimised()})
      QTest::addRow("%s: the box minimised", flow.name) << flow << boxAloneMinimised;
  }
  void boxComesBackIntoSight() {
    QFETCH(BoxFlow, flow);
    QFETCH(Disturb, disturb);
    Scene scene;
    QVERIFY(flow.prepare(scene));
    bool seen = false, backInSight = false, boxActive = false, underInSight = false;
    // Once the box shows: the user's doing, then how it stands, then its answer.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (seen || !box || !box->isVisible()) return;
      seen = true;
      poll.stop();
      QVERIFY(QTest::qWaitForWindowExposed(box, testsupport::kWaitMs));
      QVERIFY(QTest::qWaitForWindowActive(box, testsupport::kWaitMs));
      disturb(box, scene.under, scene.other);
      backInSight = QTest::qWaitFor([&] { return inSight(box) && inSight(scene.under); }, testsupport::kWaitMs);
      underInSight = inSight(scene.under);
      boxActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, testsupport::kWaitMs);
      flow.close(box);
    });
    poll.start(10);
    flow.open();
    QVERIFY(seen);
    QVERIFY(backInSight);
    QVERIFY(underInSight);
    QVERIFY(boxActive);
  }

 private:
  // The main window's 閉じる, the entry window open beside it.
  BoxFlow closeBesideTheEntryWindow() {
    return {"message box",
            [this](Scene& s) {
              frmMAIN* m = showMain();
              if (!m || !testsupport::clickThroughWindow(m->Command1)) return false;
              auto* entry = windows::ifLoaded<frmINPUT>();
              if (!entry || !entry->isVisible()) return false;
              s = {m, entry};
              MsgBoxService::setShowDialogs(true);
              return true;
            },
            [] { testsupport::clickThroughWindow(windows::ifLoaded<frmMAIN>()->Command3); }, answer("いいえ")};
  }
  // Any other application-modal dialog (as the print preview), over the
  // entry window with the main window beside it.
  BoxFlow modalDialogOverTheEntryWindow() {
    return {"modal dialog",
            [this](Scene& s) {
              frmMAIN* m = showMain();
              if (!m || !testsupport::clickThroughWindow(m->Command1)) return false;
              auto* entry = windows::ifLoaded<frmINPUT>();
              if (!entry || !entry->isVisible()) return false;
              s = {entry, m};
              return true;
            },
            [] {
              QDialog box(windows::ifLoaded<frmINPUT>());
              box.setWindowModality(Qt::ApplicationModal);
              box.resize(200, 80);
              box.exec();
            },
            [](QWidget* box) { box->close(); }};
  }
  // 閉じる with the main window alone: "Lumarixを終了します。".
  BoxFlow closeWithTheMainWindowAlone() {
    return {"閉じる with the main window alone",
            [this](Scene& s) {
              frmMAIN* m = showMain();
              s = {m, nullptr};
              MsgBoxService::setShowDialogs(true);
              return m != nullptr;
            },
            [] { testsupport::clickThroughWindow(windows::ifLoaded<frmMAIN>()->Command3); }, answer("いいえ")};
  }
  // 当選番号登録 on a database whose LOTO6 table is gone since the main
  // window read it: the entry window's box stands over the main window.
  BoxFlow entryWindowCannotRead() {
    return {"当選番号登録 on a database it cannot read",
            [this](Scene& s) {
              frmMAIN* m = showMain();
              if (!m || !DB_CONN.execScript(QStringLiteral("ALTER TABLE LOTO6 RENAME TO LOTO6_GONE;"))) return false;
              s = {m, nullptr};
              MsgBoxService::setShowDialogs(true);
              return true;
            },
            [] { testsupport::clickThroughWindow(windows::ifLoaded<frmMAIN>()->Command1); }, answer("OK")};
  }
  // The program starting on a file that is no draw database: its box
  // comes while only the start-up picture is shown.
  BoxFlow damagedDatabaseAtStartUp() {
    return {"a damaged database at start-up",
            [this](Scene& s) {
              QFile file(dbPath_);
              if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(8192, 'x')) != 8192) return false;
              file.close();
              splash_ = new frmSplash({[] { return windows::load<frmMAIN>()->started(); }, [] {}});
              s = {splash_, nullptr};
              MsgBoxService::setShowDialogs(true);
              return true;
            },
            [this] {
              if (splash_) splash_->load();
            },
            answer("OK")};
  }
  // DATA更新 on the entry window with the main window minimised: the
  // download's box (its download stalls) stands over the entry window,
  // the only window in sight; 中止 ends it.
  BoxFlow downloadWithTheMainWindowMinimised() {
    return {"DATA更新 with the main window minimised",
            [this](Scene& s) {
              frmMAIN* m = showMain();
              if (!m || !testsupport::clickThroughWindow(m->Command1)) return false;
              auto* entry = windows::ifLoaded<frmINPUT>();
              if (!entry || !entry->isVisible()) return false;
              m->showMinimized();
              if (!QTest::qWaitFor([m] { return m->isMinimized(); }, testsupport::kWaitMs)) return false;
              entry->updateOptions.timeoutMs = 60000;  // only 中止 ends the stalled download
              Put_INI("UPDATE", "URL", QStringLiteral("http://127.0.0.1:%1/stall").arg(server_.port()));
              // The question before it is answered OK, the boxes after it as they come.
              MsgBoxService::setResponder([](const MsgBoxCall& c) { return MsgBoxService::defaultAnswer(c.style); });
              s = {entry, m};
              return testsupport::showActive(entry);
            },
            [] { testsupport::clickThroughWindow(windows::ifLoaded<frmINPUT>()->Command12); },
            [](QWidget* box) {
              testsupport::clickThroughWindow(box->findChild<QPushButton*>(QStringLiteral("downloadCancel")));
            }};
  }
  // Closes a message box with a click on the button whose text begins with `text`.
  static std::function<void(QWidget*)> answer(const char* text) {
    return [label = QString::fromUtf8(text)](QWidget* box) {
      for (QAbstractButton* b : static_cast<QMessageBox*>(box)->buttons())
        if (b->text().startsWith(label)) QTest::mouseClick(b, Qt::LeftButton);
    };
  }
};

QTEST_MAIN(TestWindowsInSight)
#include "tst_windows_in_sight.moc"
