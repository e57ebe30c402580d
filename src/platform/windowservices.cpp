#include "platform/windowservices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "platform/twips.h"

namespace windowservices {

void keepOnTop(QWidget* window, bool on) {
  if (!window) return;
  window = window->window();
  const bool wasVisible = window->isVisible();
  if (isKeptOnTop(window) != on) {
    // Changing the flags hides the window; the position is kept.
    const QPoint pos = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->move(pos);
  }
  if (wasVisible || !on) window->show();
}

bool isKeptOnTop(const QWidget* window) {
  return window && (window->window()->windowFlags() & Qt::WindowStaysOnTopHint);
}

namespace {
// A window of the program that a user works with: shown (perhaps
// minimised), and no popup, tip or start-up picture.
bool shownWindow(const QWidget* w) {
  if (!w->isWindow() || !w->isVisible()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

// A window of the program that the user sees: shown and not minimised,
// the start-up picture included (a box of the start-up stands over it).
bool inSight(const QWidget* w) {
  if (w->isMinimized()) return false;
  return shownWindow(w) || (w->isWindow() && w->isVisible() && w->windowType() == Qt::SplashScreen);
}

// The modal box and the windows it stands over (its parent's window, and
// so on), outermost first.
QList<QWidget*> boxAndOwners(QWidget* box) {
  QList<QWidget*> chain;
  for (QWidget* w = box; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) chain.prepend(w);
  return chain;
}

// A window of the program is in sight while the box that blocks it is not:
// nothing on screen answers. That is the box minimised while any other
// window is in sight (the window it stands over too), or a window under the
// box minimised while a window beside them is. A window manager may
// minimise the box with the window under it: the two then stay minimised
// while nothing else is in sight.
bool boxLostFromSight() {
  QWidget* box = activeModalBox();
  if (!box) return false;
  const QList<QWidget*> chain = boxAndOwners(box);
  bool minimised = false;
  for (QWidget* w : chain) minimised = minimised || w->isMinimized();
  if (!minimised) return false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != box && inSight(w) && (box->isMinimized() || !chain.contains(w))) return true;
  return false;
}

// A box brought back from minimised: raised once more when the window
// system shows it again (a raise asked for before that may be lost, and a
// window restored meanwhile would stand above it).
QPointer<QWidget>& boxToRaise() {
  static QPointer<QWidget> box;
  return box;
}

void raiseBoxAndOwners(QWidget* box) {
  for (QWidget* w : boxAndOwners(box)) w->raise();
  box->activateWindow();
}

// Watches the window states of the program's windows (the window system
// reports each minimise and restore); a click on a window the box blocks
// is dropped by Qt before anything of the program sees it, and on X11 the
// window system's focus then is not reported either, so the states are
// what is left to go by.
class ModalSight : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Looked at once the window system's change has been taken in everywhere.
    if (e->type() == QEvent::WindowStateChange && o->isWidgetType() && !pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (boxLostFromSight()) bringModalBoxBack();
      });
    }
    QWidget* box = boxToRaise();
    if (e->type() == QEvent::Expose && box && o == box->windowHandle() && box->windowHandle()->isExposed()) {
      boxToRaise() = nullptr;
      QTimer::singleShot(0, box, [box] {
        if (box == activeModalBox()) raiseBoxAndOwners(box);
      });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  bool pending_ = false;
};
}  // namespace

bool anyShownWindowKeptOnTop() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  // A minimised window counts: restored while a box waits, it would stand
  // above a box that is not kept on top, and take no clicks.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (shownWindow(w) && isKeptOnTop(w)) return true;
  return false;
}

namespace {
quint32& userInputTime() {
  static quint32 time = 0;
  return time;
}

// Whether the program has been the active one (the user worked in it) since
// the times were first noted.
bool& everActive() {
  static bool active = false;
  return active;
}

// Notes the window system's time of each key, button and wheel input from
// the user (on X11 the X server's time of the event). Input the program
// makes up itself is not the user's and carries no such time.
class UserInputTime : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TouchBegin:
      case QEvent::TouchEnd:
        if (e->spontaneous())
          if (const quint64 time = static_cast<QInputEvent*>(e)->timestamp()) userInputTime() = quint32(time);
        break;
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() == Qt::ApplicationActive)
          everActive() = true;
        break;
      default: break;
    }
    return QObject::eventFilter(o, e);
  }
};

// The program's connection to the X server; nullptr on other window systems.
xcb_connection_t* xConnection() {
#if QT_CONFIG(xcb)
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
#else
  return nullptr;
#endif
}

// Hands the keyboard focus to `window` through the X server itself, ahead
// of the window manager; does nothing on other window systems. (Qt asks
// the window manager, which gives a window that a modal box stands over
// no focus while the box is there.) The request carries the time of the
// user's last input, so that the server refuses it when the focus has
// been given elsewhere since, as the X11 conventions ask.
void focusThroughXServer(QWidget* window) {
  xcb_connection_t* connection = xConnection();
  if (!connection) return;
  const quint32 time = lastUserInputTime();
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window->winId()),
                      time != 0 ? time : XCB_CURRENT_TIME);
  xcb_flush(connection);
}

// Sets or clears the urgency hint of an X11 window (ICCCM's WM_HINTS), with
// which a taskbar or window manager shows that the window asks for the
// user; does nothing on other window systems.
void setUrgencyHint(QWindow* window, bool on) {
  xcb_connection_t* connection = xConnection();
  if (!connection || !window) return;
  constexpr quint32 kUrgency = 1u << 8;  // XUrgencyHint
  constexpr int kFields = 9;             // a whole WM_HINTS
  const auto id = xcb_window_t(window->winId());
  quint32 hints[kFields] = {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kFields), nullptr);
  if (reply && reply->format == 32) {
    const int n = qMin(kFields, xcb_get_property_value_length(reply) / 4);
    std::memcpy(hints, xcb_get_property_value(reply), size_t(n) * 4);
  }
  std::free(reply);
  const quint32 flags = on ? hints[0] | kUrgency : hints[0] & ~kUrgency;
  if (flags == hints[0] && reply) return;
  hints[0] = flags;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kFields,
                      hints);
  xcb_flush(connection);
}

// The box shown while the user worked in another program (see WaitingBox).
QPointer<QWidget>& waitingBox() {
  static QPointer<QWidget> box;
  return box;
}

// A box that opens while the user works in another program waits for the
// user to turn to this one. On X11 Qt activates a modal window as it maps
// it, at the time of the last event it has seen from the server (any
// event, not the user's input), and the window manager lets that take the
// keyboard from the program the user types in; without a window manager
// the focus is simply set. So such a box is mapped as an ordinary window
// that asks for nothing (a user time of 0 on the window), and:
//  - asks for the user's attention (the urgency hint, QApplication::alert);
//  - keeps the user's input from the program's other windows itself, as a
//    modal box does (a click there is dropped);
//  - is activated once the user turns to the program: when any window of
//    the program becomes the focus window (a click on it, the taskbar, the
//    window manager's keys), the box takes the focus, as Qt gives it to a
//    modal box.
// It stays so until it closes; then the window's modality is what it was.
class WaitingBox : public QObject {
 public:
  WaitingBox(QWidget* box, QWindow* window) : QObject(box), box_(box), window_(window) {
    modality_ = window->modality();
    window->setModality(Qt::NonModal);
    // Read by Qt's xcb platform when it maps the window: a user time of 0,
    // which asks the window manager for no focus.
    window->setProperty("_q_showWithoutActivating", true);
    setUrgencyHint(window, true);
    waitingBox() = box;
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WaitingBox::focusMoved);
    // Once mapped, the window system is asked for attention too.
    QTimer::singleShot(0, this, [this] {
      if (box_ && box_->isVisible()) QApplication::alert(box_, 0);
    });
  }

  // The box closed: it is an ordinary modal box again.
  void end() {
    qApp->removeEventFilter(this);
    if (window_) {
      window_->setProperty("_q_showWithoutActivating", QVariant());
      window_->setModality(modality_);
      setUrgencyHint(window_, false);
    }
    if (waitingBox() == box_) waitingBox() = nullptr;
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWindowType() || !(isUserInput(e) || e->type() == QEvent::Close) || !window_) return false;
    auto* target = static_cast<QWindow*>(o);
    // The box, its menus and its tips take their input.
    if (target == window_ || window_->isAncestorOf(target)) return false;
    if (!target->transientParent() && target->type() == Qt::Popup) return false;
    // Taken here; the window's close request and a drop are refused (the
    // window stays, the program the drag comes from keeps its data).
    const bool refused = e->type() == QEvent::Close || e->type() == QEvent::DragEnter ||
                         e->type() == QEvent::DragMove || e->type() == QEvent::Drop;
    e->setAccepted(!refused);
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) focusMoved(target);
    return true;
  }

 private:
  // The user turned to the program: the box takes the focus (once the
  // window system's change has been taken in everywhere).
  void focusMoved(QWindow* now) {
    if (!now || !window_) return;
    if (now == window_ || window_->isAncestorOf(now)) {
      setUrgencyHint(window_, false);
      return;
    }
    QTimer::singleShot(0, this, [this] {
      if (!box_ || !box_->isVisible() || QGuiApplication::focusWindow() == window_) return;
      if (!QGuiApplication::focusWindow()) return;  // the user went elsewhere again
      box_->raise();
      box_->activateWindow();
    });
  }

  QPointer<QWidget> box_;
  QPointer<QWindow> window_;
  Qt::WindowModality modality_ = Qt::NonModal;
};

// Whether a box shown now opens while the user works in another program:
// on X11, with no window of the program active although it has been (or the
// user has given it input). A program that has not yet been active (a box
// of its start) is opened by the user, and its box takes the focus.
bool userWorksElsewhere() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  if (QGuiApplication::applicationState() == Qt::ApplicationActive || QGuiApplication::focusWindow()) return false;
  return everActive() || lastUserInputTime() != 0;
}

// Makes the box's window a dialog of no one window when it is shown, and
// gives the focus back to the window it stands over when it closes.
//
// Qt gives a top-level child the window of its parent as transient parent
// when it creates it; without one, the window system takes the dialog for
// one of the whole program (on X11 transient for the group's leader).
//
// For such a dialog, the window manager gives the focus, when it closes,
// to the window focused before it: the last window the user clicked while
// the box waited (the click itself was refused), which the window manager
// has raised, too. So the focus goes to the window that asked before the
// box is taken off the screen, while the box still holds it (on X11 the
// window manager then has no focus to hand elsewhere, and no other window
// is activated meanwhile), and once it is off the screen that window is
// raised and activated.
class GroupDialog : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* box = static_cast<QWidget*>(parent());
    if (o != box) return QObject::eventFilter(o, e);
    // The show event comes before the window system is asked to map it.
    if (e->type() == QEvent::Show) {
      if (QWindow* w = box->windowHandle()) {
        w->setTransientParent(nullptr);
        if (!waiting_ && userWorksElsewhere()) waiting_ = new WaitingBox(box, w);
        if (!watched_) {
          watched_ = w;
          // Emitted before the window system is asked to take it away.
          connect(w, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) closing();
          });
        }
      }
    } else if (e->type() == QEvent::Hide && !e->spontaneous()) {
      if (waiting_) waiting_->end();
      closed();
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void closing() {
    auto* box = static_cast<QWidget*>(parent());
    QWidget* asker = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    // Only a box that holds the focus gives it on: one closing while the
    // user works in another program takes nothing from there.
    const bool holdsFocus = watched_ && watched_->isActive();
    asker_ = holdsFocus && asker && inSight(asker) && asker->windowHandle() && asker->windowHandle()->isExposed()
                 ? asker
                 : nullptr;
    if (asker_) focusThroughXServer(asker_);
  }
  void closed() {
    QWidget* asker = asker_;
    asker_ = nullptr;
    if (!asker || !inSight(asker)) return;
    asker->raise();
    asker->activateWindow();
  }

  QPointer<QWindow> watched_;
  QPointer<QWidget> asker_;
  QPointer<WaitingBox> waiting_;
};
}  // namespace

bool isUserInput(const QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::InputMethod:  // text an input method types or composes
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
  }
}

void noteUserInputTimes() {
  static QPointer<UserInputTime> note;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (note || !app) return;
  note = new UserInputTime(app);
  app->installEventFilter(note);
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) everActive() = true;
}

quint32 lastUserInputTime() { return userInputTime(); }

void standAboveEveryWindow(QWidget* box) {
  if (!box) return;
  noteUserInputTimes();
  if (anyShownWindowKeptOnTop()) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (box->property("lumarixGroupDialog").toBool()) return;
  box->setProperty("lumarixGroupDialog", true);
  box->installEventFilter(new GroupDialog(box));
}

QWidget* activeModalBox() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* box = QApplication::activeModalWidget()) return box;
  QWidget* box = waitingBox();
  return box && box->isVisible() ? box : nullptr;
}

void keepModalBoxInSight() {
  static QPointer<ModalSight> sight;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (sight || !app) return;
  sight = new ModalSight(app);
  app->installEventFilter(sight);
}

void bringModalBoxBack() {
  QWidget* box = activeModalBox();
  if (!box) return;
  for (QWidget* w : boxAndOwners(box))
    if (w->isMinimized()) {
      w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      w->show();
      boxToRaise() = box;
    }
  raiseBoxAndOwners(box);
}

QRect availableAreaOf(const QWidget* window) {
  if (!window) return QRect();
  window = window->window();
  QScreen* screen = QGuiApplication::screenAt(twips::outerOnScreen(window).center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void keepInsideScreen(QWidget* window) {
  if (!window) return;
  window = window->window();
  const QRect outer = twips::outerOnScreen(window);
  const QRect area = availableAreaOf(window);
  if (area.isEmpty()) return;
  QPoint to = outer.topLeft();
  if (outer.right() > area.right()) to.rx() -= outer.right() - area.right();
  if (outer.bottom() > area.bottom()) to.ry() -= outer.bottom() - area.bottom();
  to.setX(qMax(to.x(), area.left()));
  to.setY(qMax(to.y(), area.top()));
  if (to != outer.topLeft()) twips::move(window, twips::fromPx(to.x()), twips::fromPx(to.y()));
}

int comboDropHeight(int controlHeightTwips, int itemHeightPx, int rows) {
  return controlHeightTwips / twips::kPerPixel + itemHeightPx * rows + 2;
}

int comboItemHeight(const QComboBox* combo) {
  if (!combo) return 0;
  if (combo->count() > 0) {
    const int h = combo->view()->sizeHintForRow(0);
    if (h > 0) return h;
  }
  return combo->fontMetrics().height();
}

int setComboRows(QComboBox* combo, int rows) {
  if (!combo) return 0;
  combo->setMaxVisibleItems(qMax(1, rows));
  return comboDropHeight(twips::height(combo), comboItemHeight(combo), rows);
}

namespace {
QStringList& keyLog() {
  static QStringList log;
  return log;
}

QWidget* focusedWidget() {
  if (QWidget* w = QApplication::focusWidget()) return w;
  if (QWidget* a = QApplication::activeWindow()) return a->focusWidget() ? a->focusWidget() : a;
  return nullptr;
}

// Where the next key goes: the widget that holds the focus now, in the
// given window, or else in the application. The first key of Tab moves the
// focus, so its release goes to the new widget, as a real key's would.
QWidget* keyTarget(QWidget* window) {
  if (window) return window->focusWidget() ? window->focusWidget() : window;
  return focusedWidget();
}

void sendKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
             const QString& name) {
  keyLog() << name + (type == QEvent::KeyPress ? QStringLiteral(" down") : QStringLiteral(" up"));
  QWidget* target = keyTarget(window);
  if (!target) return;
  const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
  QKeyEvent e(type, key, mods, text);
  QCoreApplication::sendEvent(target, &e);
}

// window: the window whose focus widget gets the keys, or nullptr for the
// application's focus.
void sendTabTo(bool backward, QWidget* window) {
  if (!backward) {
    sendKey(window, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("Tab"));
    sendKey(window, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("Tab"));
    return;
  }
  sendKey(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QStringLiteral("Shift"));
  sendKey(window, QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("Tab"));
  sendKey(window, QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("Tab"));
  sendKey(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QStringLiteral("Shift"));
}
}  // namespace

void sendTab(bool backward) { sendTabTo(backward, nullptr); }

void sendTab(bool backward, QWidget* from) { sendTabTo(backward, from ? from->window() : nullptr); }

void postTab(bool backward) {
  QTimer::singleShot(0, qApp, [backward] { sendTab(backward); });
}

QString sentKeys() { return keyLog().join(QStringLiteral(", ")); }

void clearSentKeys() { keyLog().clear(); }

}  // namespace windowservices

// ---------------------------------------------------------------------------

namespace {
const char* const kLockProp = "lumarixRedrawLocks";
}

void RedrawLock::lock(QWidget* w) {
  if (!w) return;
  const int n = w->property(kLockProp).toInt();
  if (n == 0) w->setUpdatesEnabled(false);
  w->setProperty(kLockProp, n + 1);
}

void RedrawLock::unlock(QWidget* w) {
  if (!w) return;
  const int n = w->property(kLockProp).toInt();
  if (n <= 0) return;
  w->setProperty(kLockProp, n - 1);
  if (n == 1) {
    w->setUpdatesEnabled(true);
    w->update();
  }
}

int RedrawLock::depth(const QWidget* w) { return w ? w->property(kLockProp).toInt() : 0; }
