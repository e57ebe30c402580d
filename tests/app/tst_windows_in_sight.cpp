// A minimised window is never lost. A button that opens a window brings
// an open one back when it is minimised; while a box blocks the program,
// the box and the window under it come back into sight (restored, raised,
// the box active) as soon as one of them is minimised while another window
// of the program is in sight, or a window of the program is restored while
// they are minimised, so that a click or key on any window of the program
// finds the box.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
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
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// What a flow does to the windows while a box stands: `box` is the box,
// `under` the window it stands over, `other` another window of the program.
using Disturb = std::function<void(QWidget* box, QWidget* under, QWidget* other)>;

bool inSight(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }
}  // namespace
Q_DECLARE_METATYPE(Disturb)
Q_DECLARE_METATYPE(Window)

// How a window is opened again: the window whose button opens it, and the
// button.
using Opener = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Opener)

class TestWindowsInSight : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;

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
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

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
    QTRY_VERIFY(w->isMinimized());
    b = button();  // the same button, on its window brought to the front
    QVERIFY(b);
    QVERIFY(testsupport::clickThroughWindow(b));
    QVERIFY(w);
    QCOMPARE(windows::ifLoaded(target), w.data());
    QVERIFY(inSight(w));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.data()));
  }

  // A message box (the main window's 閉じる, the entry window open beside
  // it) and any other application-modal box (as the download's box), each
  // disturbed as a user disturbs it: the box and its window come back into
  // sight and the box is the active window.
  void boxComesBackIntoSight_data() {
    QTest::addColumn<bool>("messageBox");  // else a modal dialog over the entry window
    QTest::addColumn<Disturb>("disturb");
    const Disturb boxMinimised = [](QWidget* box, QWidget* under, QWidget*) {
      // The window manager minimises a dialog with the window it belongs to.
      box->showMinimized();
      under->showMinimized();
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
    for (bool messageBox : {true, false}) {
      const char* kind = messageBox ? "message box" : "modal dialog";
      QTest::addRow("%s: the box minimised", kind) << messageBox << boxMinimised;
      QTest::addRow("%s: its window minimised", kind) << messageBox << windowMinimised;
      QTest::addRow("%s: all minimised, one restored", kind) << messageBox << everythingMinimisedThenOneRestored;
    }
  }
  void boxComesBackIntoSight() {
    QFETCH(bool, messageBox);
    QFETCH(Disturb, disturb);
    frmMAIN* m = showMain();
    QVERIFY(m);
    QVERIFY(testsupport::clickThroughWindow(m->Command1));
    auto* entry = windows::ifLoaded<frmINPUT>();
    QVERIFY(entry && entry->isVisible());
    QWidget* under = messageBox ? static_cast<QWidget*>(m) : entry;
    QWidget* other = messageBox ? static_cast<QWidget*>(entry) : m;
    bool backInSight = false, boxActive = false, underInSight = false;
    QObject scope;  // the timer below never runs after this test, even when no box opened
    auto check = [&](QWidget* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QVERIFY(QTest::qWaitForWindowActive(box));
      disturb(box, under, other);
      backInSight = QTest::qWaitFor([&] { return inSight(box) && inSight(under); }, 2000);
      underInSight = inSight(under);
      boxActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
    };
    if (messageBox) {
      MsgBoxService::setShowDialogs(true);
      QTimer::singleShot(0, &scope, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        check(box);
        for (QAbstractButton* b : box->buttons())
          if (b->text().startsWith(QStringLiteral("いいえ"))) QTest::mouseClick(b, Qt::LeftButton);
      });
      QVERIFY(testsupport::clickThroughWindow(m->Command3));
      QVERIFY(windows::ifLoaded<frmMAIN>());  // answered いいえ: the program goes on
    } else {
      QDialog box(entry);
      box.setWindowModality(Qt::ApplicationModal);
      box.resize(200, 80);
      box.show();
      check(&box);
      box.close();
    }
    QVERIFY(backInSight);
    QVERIFY(underInSight);
    QVERIFY(boxActive);
  }
};

QTEST_MAIN(TestWindowsInSight)
#include "tst_windows_in_sight.moc"
