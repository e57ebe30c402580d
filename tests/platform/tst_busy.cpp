// Input while the program is busy: dropped, then and afterwards, whether it
// comes through the window system or straight to a widget (clicks, keys,
// the wheel, input-method text, drops); a window's activation runs nothing; a modal box shown
// meanwhile answers real keys and clicks; guards nest; close requests are
// ignored; input still queued when the last guard ends is dropped; the
// pointer shows the program busy.
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "platform/busy.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "fixture.h"

namespace {
// A window with two buttons, a spin box and a shortcut that log what they
// were given. The log outlives the window, and the loggers go with it.
struct Panel {
  QStringList got;
  QWidget window;
  QPushButton* a = new QPushButton(QStringLiteral("A"), &window);
  QPushButton* b = new QPushButton(QStringLiteral("B"), &window);
  QSpinBox* spin = new QSpinBox(&window);
  QLineEdit* edit = new QLineEdit(&window);
  Panel() {
    b->move(0, 40);
    spin->move(100, 0);
    edit->setGeometry(100, 40, 90, 30);
    QObject::connect(edit, &QLineEdit::textChanged, &window, [this](const QString& t) { got << t; });
    QObject::connect(spin, &QSpinBox::valueChanged, &window, [this] { got << QStringLiteral("wheel"); });
    QObject::connect(a, &QPushButton::clicked, &window, [this] { got << QStringLiteral("A"); });
    QObject::connect(b, &QPushButton::clicked, &window, [this] { got << QStringLiteral("B"); });
    auto* save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &window);
    QObject::connect(save, &QShortcut::activated, &window, [this] { got << QStringLiteral("Ctrl+S"); });
    window.resize(200, 100);
  }
};

// Runs `act` on the message box once it shows (a real one, modal); a box
// that `act` did not close is rejected, so that a broken guard fails the
// test instead of hanging it.
void whenBoxShows(std::function<void(QMessageBox*)> act) {
  QTimer::singleShot(10, qApp, [act] {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->windowHandle()) return whenBoxShows(act);
    act(box);
    if (box && box->isVisible()) box->reject();
  });
}

// A button of a message box by its text.
QPushButton* buttonOf(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  return nullptr;
}

// A turn of the wheel sent to `target` itself (Qt's test library has no
// wheel through the window, and a wheel event sent to the window by hand is
// not the window system's: the window hands it to no parent of the widget
// under the pointer).
void turnWheel(QWidget* target) {
  const QPointF at = target->rect().center();
  QWheelEvent wheel(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &wheel);
}

// A window that counts its activations, with a box that counts its focus
// handlers. The counters stop with the window's own part: the box goes only
// with the QWidget part, whose end may still move the focus.
class CountingForm : public Form {
 public:
  QLineEdit* box = new QLineEdit(this);
  ControlEvents* events = new ControlEvents(box);
  int activations = 0, gotFocus = 0, lostFocus = 0;
  QObject counting;  // the counters' connections, gone before the box
  CountingForm() {
    load();
    resize(200, 100);
    QObject::connect(events, &ControlEvents::gotFocus, &counting, [this] { ++gotFocus; });
    QObject::connect(events, &ControlEvents::lostFocus, &counting, [this] { ++lostFocus; });
  }
  void Form_Activate() override { ++activations; }
};

// A left click on `target` posted to its window as the window system queues
// it: delivered only when events next run.
void postClick(QWidget* target) {
  QWindow* window = target->window()->windowHandle();
  const QPointF at = target->mapTo(target->window(), target->rect().center());
  const QPointF global = window->mapToGlobal(at.toPoint());
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        window, new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}
}  // namespace

using PanelInput = std::function<void(Panel&)>;
Q_DECLARE_METATYPE(PanelInput)

class TstBusy : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    MsgBoxService::clearResponder();
    MsgBoxService::clearCalls();
  }

  // Each kind of input: dropped while busy, not delivered afterwards either;
  // the same input without a guard is taken (so the row sends real input).
  void inputWhileBusyIsDropped_data() {
    QTest::addColumn<PanelInput>("input");
    QTest::addColumn<QString>("taken");
    using testsupport::clickThroughWindow;
    using testsupport::keyThroughWindow;
    QTest::newRow("a click through the window") << PanelInput([](Panel& p) { clickThroughWindow(p.b); }) << "B";
    QTest::newRow("a click on the widget")
        << PanelInput([](Panel& p) { QTest::mouseClick(p.b, Qt::LeftButton); }) << "B";
    QTest::newRow("a double-click through the window") << PanelInput([](Panel& p) {
      QTest::mouseDClick(p.window.windowHandle(), Qt::LeftButton, {}, p.a->geometry().center());
    }) << "A";
    QTest::newRow("a key through the window") << PanelInput([](Panel& p) {
      p.a->setFocus();
      keyThroughWindow(&p.window, Qt::Key_Space);
    }) << "A";
    QTest::newRow("a key on the widget") << PanelInput([](Panel& p) { QTest::keyClick(p.a, Qt::Key_Space); }) << "A";
    QTest::newRow("a shortcut") << PanelInput([](Panel& p) {
      keyThroughWindow(&p.window, Qt::Key_S, Qt::ControlModifier);
    }) << "Ctrl+S";
    QTest::newRow("the wheel on the widget") << PanelInput([](Panel& p) { turnWheel(p.spin); }) << "wheel";
    QTest::newRow("text from an input method") << PanelInput([](Panel& p) {
      p.edit->setFocus();
      testsupport::commitText(p.edit, QStringLiteral("５"));
    }) << "５";
    QTest::newRow("a drop through the window")
        << PanelInput([](Panel& p) {
             if (testsupport::dropText(p.edit, QStringLiteral("42"))) p.got << QStringLiteral("dropped");
           }) << "dropped";
  }
  void inputWhileBusyIsDropped() {
    QFETCH(PanelInput, input);
    QFETCH(QString, taken);
    Panel p;
    QVERIFY(testsupport::showActive(&p.window));
    {
      BusyGuard busy;
      input(p);
      QCoreApplication::processEvents();
      QCOMPARE(p.got, QStringList{});
    }
    QCoreApplication::processEvents();
    QCOMPARE(p.got, QStringList{});
    input(p);
    QVERIFY2(p.got.contains(taken), qPrintable(p.got.join(',')));
  }

  // A window activated while busy (the user clicked it) runs no
  // Form_Activate, and the boxes that take and lose the focus with the
  // activation run no focus handler: then or afterwards. Activations after
  // the busy time run them again.
  void activationWhileBusyRunsNothing() {
    CountingForm first, second;
    QVERIFY(testsupport::showActive(&first));
    first.box->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(first.gotFocus, 1, testsupport::kWaitMs);
    QCOMPARE(first.activations, 1);
    second.show();
    {
      BusyGuard busy;
      QVERIFY(testsupport::showActive(&second));
      QVERIFY(second.box->hasFocus());
      QCOMPARE(second.activations, 0);
      QCOMPARE(second.gotFocus, 0);
      QCOMPARE(first.lostFocus, 0);
    }
    QCoreApplication::processEvents();
    QCOMPARE(second.activations, 0);
    QCOMPARE(second.gotFocus, 0);
    QCOMPARE(first.lostFocus, 0);
    // The box that took the focus meanwhile holds it: it loses it when the
    // user leaves its window now.
    QVERIFY(testsupport::showActive(&first));
    QCOMPARE(first.activations, 2);
    QCOMPARE(first.gotFocus, 2);
    QCOMPARE(first.lostFocus, 0);
    QCOMPARE(second.lostFocus, 1);
    QVERIFY(testsupport::showActive(&second));
    QCOMPARE(second.activations, 1);
    QCOMPARE(second.gotFocus, 1);
    QCOMPARE(first.lostFocus, 1);
  }

  // Real message boxes shown while busy: one answered with Enter through
  // its window, one with a click on its キャンセル; a click on the window
  // behind meanwhile is dropped.
  void aModalBoxTakesItsOwnInput() {
    const QByteArray test = qgetenv("LUMARIX_TEST");
    qunsetenv("LUMARIX_TEST");  // real dialogs
    Panel p;
    QVERIFY(testsupport::showActive(&p.window));
    MsgAnswer first = MsgAnswer::OK, second = MsgAnswer::OK;
    {
      BusyGuard busy;
      whenBoxShows([&p](QMessageBox* box) {
        testsupport::clickThroughWindow(p.b);
        testsupport::keyThroughWindow(box, Qt::Key_Return);
      });
      first = MsgBox(nullptr, QStringLiteral("続けますか？"), MsgButtons::OKCancel);
      whenBoxShows(
          [](QMessageBox* box) { testsupport::clickThroughWindow(buttonOf(box, QStringLiteral("キャンセル"))); });
      second = MsgBox(nullptr, QStringLiteral("やめますか？"), MsgButtons::OKCancel);
    }
    qputenv("LUMARIX_TEST", test);
    QCOMPARE(first, MsgAnswer::OK);
    QCOMPARE(second, MsgAnswer::Cancel);
    QCoreApplication::processEvents();
    QCOMPARE(p.got, QStringList{});
  }

  // Guards nest: input is dropped until the outer one ends; the busy
  // pointer is set once and taken away when the last guard ends.
  void guardsNestAndShowTheBusyPointer() {
    Panel p;
    QVERIFY(testsupport::showActive(&p.window));
    QVERIFY(!QGuiApplication::overrideCursor());
    {
      BusyGuard outer;
      QVERIFY(BusyGuard::active());
      QVERIFY(QGuiApplication::overrideCursor());
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
      {
        BusyGuard inner;
        testsupport::clickThroughWindow(p.a);
      }
      QVERIFY(BusyGuard::active());
      QVERIFY(QGuiApplication::overrideCursor());
      testsupport::clickThroughWindow(p.b);
      QCoreApplication::processEvents();
      QCOMPARE(p.got, QStringList{});
    }
    QVERIFY(!BusyGuard::active());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCoreApplication::processEvents();
    QCOMPARE(p.got, QStringList{});
    testsupport::clickThroughWindow(p.a);
    QCOMPARE(p.got, QStringList{"A"});
  }

  // A close request while busy is refused and the window stays, then and
  // afterwards; a dialog that is done closes itself meanwhile.
  void closeRequestsAreIgnored() {
    QWidget other;
    other.resize(100, 100);
    QVERIFY(testsupport::showActive(&other));
    QDialog done;
    done.show();
    QVERIFY(QTest::qWaitForWindowExposed(&done, testsupport::kWaitMs));
    {
      BusyGuard busy;
      QVERIFY(!other.windowHandle()->close());  // the close box
      QVERIFY(other.isVisible());
      QVERIFY(done.close());
      QVERIFY(!done.isVisible());
    }
    QCoreApplication::processEvents();
    QVERIFY(other.isVisible());
    QVERIFY(other.windowHandle()->close());
    QVERIFY(!other.isVisible());
  }

  // Input that came while busy but was still queued when the last guard
  // ended is read and dropped before input passes again; queued the same
  // way without a guard, it is a click.
  void inputQueuedWhenTheGuardEndsIsDropped() {
    Panel p;
    QVERIFY(testsupport::showActive(&p.window));
    {
      BusyGuard busy;
      postClick(p.b);
    }
    QCoreApplication::processEvents();
    QCOMPARE(p.got, QStringList{});
    postClick(p.b);
    QCoreApplication::processEvents();
    QCOMPARE(p.got, QStringList{"B"});
  }
};

QTEST_MAIN(TstBusy)
#include "tst_busy.moc"
