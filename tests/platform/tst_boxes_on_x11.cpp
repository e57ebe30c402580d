// Boxes on X11 itself, beside another program: a private X server (Xvfb,
// no window manager) and another X program on it (private_x_server.h).
// Without Xvfb every case skips with the reason.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

#include "fixture.h"
#include "platform/download_box.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "private_x_server.h"

namespace {
xcb_connection_t* connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The window that holds the keyboard focus on the X server.
quint32 xFocus() {
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
  const quint32 focus = r ? r->focus : 0;
  std::free(r);
  return focus;
}

xcb_atom_t atomNamed(const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The first 32-bit value of a window's property; `missing` when it has none.
quint32 property(quint32 window, xcb_atom_t name, quint32 missing) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(connection(), xcb_get_property(connection(), 0, window, name, XCB_ATOM_ANY, 0, 1), nullptr);
  quint32 value = missing;
  if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
    value = *static_cast<const quint32*>(xcb_get_property_value(r));
  std::free(r);
  return value;
}

// The user time a window claims (_NET_WM_USER_TIME, on the window that
// _NET_WM_USER_TIME_WINDOW names where it has one); 0xffffffff for none.
quint32 userTimeOf(QWindow* w) {
  quint32 holder = property(quint32(w->winId()), atomNamed("_NET_WM_USER_TIME_WINDOW"), quint32(w->winId()));
  return property(holder, atomNamed("_NET_WM_USER_TIME"), 0xffffffffu);
}

// Whether a window carries the urgency hint (ICCCM WM_HINTS).
bool urgent(QWindow* w) { return property(quint32(w->winId()), XCB_ATOM_WM_HINTS, 0) & (1u << 8); }

// The user's keys and clicks, as the X server takes them from a keyboard
// and mouse (xdotool, through the XTEST extension): they go to the window
// that holds the focus, and to the window under the pointer.
bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

// Counts the mouse presses and keys that reach a window's widgets.
class InputCounter : public QObject {
 public:
  int presses = 0, keys = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) ++presses;
    if (e->type() == QEvent::KeyPress) ++keys;
    return false;
  }
};
}  // namespace

class TstBoxesOnX11 : public QObject {
  Q_OBJECT
 public:
  explicit TstBoxesOnX11(const QString& noX) : noX_(noX) {}

 private slots:
  void init() {
    if (!noX_.isEmpty()) QSKIP(qPrintable(noX_));
    windowservices::noteUserInputTimes();  // as every window of the program does
    MsgBoxService::clearResponder();
  }
  void cleanup() { MsgBoxService::setShowDialogs(false); }
  void boxOpenedWhileUserWorksElsewhere_data();
  void boxOpenedWhileUserWorksElsewhere();
  void selectionOwnerThatNeverAnswers_data();
  void selectionOwnerThatNeverAnswers();

 private:
  // A window of the program that the user worked in: shown and active.
  bool showActive(QWidget* w) {
    w->resize(700, 500);
    w->move(40, 40);
    w->show();
    if (!QTest::qWaitForWindowExposed(w, testsupport::kWaitMs)) return false;
    w->activateWindow();
    return QTest::qWaitFor([w] { return w->isActiveWindow(); }, testsupport::kWaitMs);
  }

  QString noX_;
};

// A box (a time-out, a refusal, the result of DATA更新, the download's box)
// that opens while the user works in another program takes nothing from
// there: the box opened activated and took the keyboard, and the next
// Enter answered it unread. It opens without the focus, claims no user
// time, asks for attention with the urgency hint, leaves the keys typed
// afterwards to the other program, and takes the focus once the user turns
// to the program (a click on its window, which the box keeps from it).
void TstBoxesOnX11::boxOpenedWhileUserWorksElsewhere_data() {
  QTest::addColumn<bool>("message");  // a message box, else the download's box
  QTest::newRow("message box") << true;
  QTest::newRow("download box") << false;
}

void TstBoxesOnX11::boxOpenedWhileUserWorksElsewhere() {
  QFETCH(bool, message);
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    QSKIP("needs xdotool (package xdotool) to type and click as a user does");
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("当選番号登録"));
  InputCounter input;
  owner.installEventFilter(&input);
  QVERIFY(showActive(&owner));
  // The user turns to another program.
  testsupport::OtherXProgram other;
  QVERIFY(other.start());
  QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::applicationState() != Qt::ApplicationActive, 60000);

  bool exposed = false, activeAtOnce = true, urgentAtOnce = false, stayed = false, activeAfterTurn = false;
  quint32 focusAtOnce = 0, userTime = 0;
  QString keyThere;
  const std::function<void(QWidget*)> look = [&](QWidget* box) {
    exposed = QTest::qWaitForWindowExposed(box, testsupport::kWaitMs);
    if (!exposed) return;
    QWindow* w = box->windowHandle();
    focusAtOnce = xFocus();
    activeAtOnce = box->isActiveWindow();
    userTime = userTimeOf(w);
    urgentAtOnce = urgent(w);
    // Enter typed in the other program goes there.
    if (!xdotool({QStringLiteral("key"), QStringLiteral("Return")})) return;
    if (!other.waitForLine(QStringLiteral("key "))) return;
    keyThere = other.lineStartingWith(QStringLiteral("key "));
    QCoreApplication::processEvents();
    stayed = box->isVisible();
    // The user clicks the window the box stands over, beside the box.
    const QPoint at = owner.mapToGlobal(QPoint(8, 8));
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}))
      return;
    activeAfterTurn = QTest::qWaitFor([box] { return box->isActiveWindow(); }, testsupport::kWaitMs);
    if (!activeAfterTurn) return;
    if (message)
      xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // now the box takes it
    else
      box->hide();
  };

  MsgAnswer answer = MsgAnswer::Cancel;
  if (message) {
    MsgBoxService::setShowDialogs(true);
    QTimer::singleShot(0, &owner, [&] {
      QWidget* box = windowservices::activeModalBox();
      if (box) look(box);
      if (box && box->isVisible()) box->hide();  // never left waiting
    });
    answer = MsgBox(&owner, QStringLiteral("更新に成功しました。"));
  } else {
    DownloadBox box(&owner);
    box.show();
    look(&box);
  }
  QVERIFY(exposed);
  QCOMPARE(focusAtOnce, other.window());
  QVERIFY2(!activeAtOnce, "the box took the focus from the other program");
  QVERIFY2(userTime == 0 || userTime <= windowservices::lastUserInputTime(),
           qPrintable(QStringLiteral("the box claims user time %1, the user's last input to the program was at %2")
                          .arg(userTime)
                          .arg(windowservices::lastUserInputTime())));
  QVERIFY2(urgentAtOnce, "the box asks for no attention");
  QVERIFY2(!keyThere.isEmpty(), "Enter typed in the other program never reached it");
  QVERIFY2(stayed, "Enter typed in the other program answered the box");
  QVERIFY2(activeAfterTurn, "the box did not take the focus when the user turned to the program");
  QCOMPARE(input.presses, 0);  // the click that turned to the program reached no control
  QCOMPARE(input.keys, 0);
  if (message) QCOMPARE(answer, MsgAnswer::OK);
}

// A program that takes the X11 selection or the clipboard and then does not
// answer (busy or hung) never holds the program up: the box's text label
// read every new selection of every program, and Enter closed the box 15 s
// late. The box answers Enter, and the other program is never asked for its
// data; a copy made from the box still has no word joiners, in the
// selection made with the mouse and in the clipboard.
void TstBoxesOnX11::selectionOwnerThatNeverAnswers_data() {
  QTest::addColumn<QString>("selection");
  QTest::newRow("PRIMARY") << QStringLiteral("PRIMARY");
  QTest::newRow("CLIPBOARD") << QStringLiteral("CLIPBOARD");
}

void TstBoxesOnX11::selectionOwnerThatNeverAnswers() {
  QFETCH(QString, selection);
  QWidget owner;
  QVERIFY(showActive(&owner));
  const QString prompt = QStringLiteral("第2141回の当選番号を登録しました。\n1,234回分の当選番号があります。");
  QClipboard* clipboard = QGuiApplication::clipboard();
  testsupport::OtherXProgram other;
  bool exposed = false, started = false, noted = false;
  QString selected, copied;
  MsgBoxService::setShowDialogs(true);
  const std::function<void(QWidget*)> look = [&](QWidget* box) {
    exposed = QTest::qWaitForWindowExposed(box, testsupport::kWaitMs);
    if (!exposed) return;
    // The whole text selected with the mouse, then copied.
    QLabel* label = testsupport::textLabelOf(box);
    if (!label) return;
    const QRect area = label->contentsRect();
    QTest::mousePress(label, Qt::LeftButton, {}, area.topLeft() + QPoint(1, 1));
    QTest::mouseMove(label, area.bottomRight() - QPoint(1, 1));
    QTest::mouseRelease(label, Qt::LeftButton, {}, area.bottomRight() - QPoint(1, 1));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    selected = clipboard->text(QClipboard::Selection);
    copied = clipboard->text(QClipboard::Clipboard);
    // Another program takes the selection and answers no one.
    QSignalSpy changed(clipboard, &QClipboard::changed);
    started = other.start({QStringLiteral("--own"), selection});
    if (!started) return;
    const QClipboard::Mode mode = selection == QLatin1String("PRIMARY") ? QClipboard::Selection : QClipboard::Clipboard;
    noted = QTest::qWaitFor(
        [&] {
          for (const QList<QVariant>& c : changed)
            if (c.value(0).value<QClipboard::Mode>() == mode) return true;
          return false;
        },
        60000);
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  };
  QTimer::singleShot(0, &owner, [&] {
    QWidget* box = windowservices::activeModalBox();
    if (box) look(box);
    if (box && box->isVisible()) box->hide();  // never left waiting
  });
  const MsgAnswer answer = MsgBox(&owner, prompt);
  QVERIFY(exposed);
  QVERIFY(started);
  QVERIFY2(noted, "the program never saw the other program take the selection");
  QCOMPARE(answer, MsgAnswer::OK);
  QVERIFY2(other.requests().isEmpty(),
           qPrintable(QStringLiteral("the other program was asked for its data: ") + other.requests().join(", ")));
  QCOMPARE(selected, prompt);
  QCOMPARE(copied, prompt);
}

int main(int argc, char** argv) {
  testsupport::PrivateXServer x;
  const bool onX = x.start();
  QApplication app(argc, argv);
  TstBoxesOnX11 test(onX ? QString() : QStringLiteral("needs a private X server: ") + x.why());
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_boxes_on_x11.moc"
