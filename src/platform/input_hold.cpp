#include "platform/input_hold.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>

namespace {
// How long held input waits before it tries again while a modal window is
// open or a handler that held input itself is still running.
constexpr int kRetryMs = 50;

enum class Kind { Other, Move, Input };

Kind kindOf(const QObject* receiver, const QEvent* e) {
  if (!receiver->isWidgetType() && !receiver->isWindowType()) return Kind::Other;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return Kind::Input;
    case QEvent::MouseMove:
      return Kind::Move;
    case QEvent::Close:
      // The window system's close request reaches the QWindow first (the
      // widget's own close event follows from it).
      return receiver->isWindowType() || e->spontaneous() ? Kind::Input : Kind::Other;
    default:
      return Kind::Other;
  }
}

// The widget an event's receiver stands for: itself, or the top-level
// widget whose window it is.
QWidget* widgetOf(QObject* o) {
  if (!o) return nullptr;
  if (o->isWidgetType()) return static_cast<QWidget*>(o);
  if (o->isWindowType())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == o) return w;
  return nullptr;
}

// `w` is `top` or lies inside it (a window owned by it counts as inside).
bool within(const QWidget* w, const QWidget* top) {
  if (!top) return false;
  for (; w; w = w->parentWidget())
    if (w == top) return true;
  return false;
}

using EventCopy = std::function<std::unique_ptr<QEvent>()>;

// How to make a copy of `e`, as it is now, when it is delivered later. A
// mouse or wheel event is made afresh from its values: Qt keeps a pointer
// event's point shared with the device's current point until the next such
// event is made, so a copy kept for later would move with the pointer.
// Other input is kept as a clone (spontaneous when it was).
EventCopy copyForLater(const QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* m = static_cast<const QMouseEvent*>(e);
      return [type = m->type(), local = m->position(), scene = m->scenePosition(), global = m->globalPosition(),
              button = m->button(), buttons = m->buttons(), modifiers = m->modifiers(),
              device = QPointer<const QPointingDevice>(m->pointingDevice()), time = m->timestamp()] {
        auto copy = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons, modifiers,
                                                  device ? device.data() : QPointingDevice::primaryPointingDevice());
        copy->setTimestamp(time);
        return std::unique_ptr<QEvent>(std::move(copy));
      };
    }
    case QEvent::Wheel: {
      const auto* w = static_cast<const QWheelEvent*>(e);
      return [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(), angle = w->angleDelta(),
              buttons = w->buttons(), modifiers = w->modifiers(), phase = w->phase(), inverted = w->inverted(),
              device = QPointer<const QPointingDevice>(w->pointingDevice()), time = w->timestamp()] {
        auto copy = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons, modifiers, phase, inverted,
                                                  Qt::MouseEventNotSynthesized,
                                                  device ? device.data() : QPointingDevice::primaryPointingDevice());
        copy->setTimestamp(time);
        return std::unique_ptr<QEvent>(std::move(copy));
      };
    }
    default: {
      std::shared_ptr<QEvent> kept(e->clone());
      return [kept] { return std::unique_ptr<QEvent>(kept->clone()); };
    }
  }
}

class Holder : public QObject {
 public:
  using QObject::QObject;

  void begin() { ++holds_; }
  void end() {
    if (--holds_ == 0 && !held_.empty()) askReplay(0);
  }
  bool active() const { return holds_ > 0; }
  int pending() const { return int(held_.size()); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Idle: nothing held and no hold. While held input waits, later input
    // waits behind it, except what a held event being delivered gives rise
    // to (a window's click handed on to the button under it).
    if (holds_ == 0 && (held_.empty() || delivering_ > 0)) return false;
    const Kind kind = kindOf(o, e);
    if (kind == Kind::Other) return false;
    QWidget* w = widgetOf(o);
    if (within(w, QApplication::activePopupWidget()) || within(w, QApplication::activeModalWidget())) return false;
    // A dialog that is done closes itself the same way as the close box.
    if (e->type() == QEvent::Close && qobject_cast<QDialog*>(w)) return false;
    e->accept();  // handled here: not handed on to the parent widgets
    if (kind == Kind::Input) held_.push_back({QPointer<QObject>(o), copyForLater(e)});
    return true;
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    EventCopy copy;
  };

  void askReplay(int delayMs) {
    if (replayAsked_) return;
    replayAsked_ = true;
    QTimer::singleShot(delayMs, this, [this] { replay(); });
  }

  void replay() {
    replayAsked_ = false;
    while (!held_.empty()) {
      if (holds_ > 0) return;  // the last hold's end asks again
      if (delivering_ > 0) {
        // Reached from inside the handler of an input delivered here (a
        // message box of its own): the rest waits until it has returned.
        askReplay(kRetryMs);
        return;
      }
      if (!held_.front().receiver) {
        held_.pop_front();  // deleted meanwhile
        continue;
      }
      if (QWidget* modal = QApplication::activeModalWidget();
          modal && !within(widgetOf(held_.front().receiver), modal)) {
        askReplay(kRetryMs);
        return;
      }
      Held next = std::move(held_.front());
      held_.pop_front();
      const std::unique_ptr<QEvent> event = next.copy();
      // Handed to the receiver as the application hands it input (a key
      // stays spontaneous and is not taken for a shortcut twice).
      ++delivering_;
      QCoreApplication::instance()->notify(next.receiver, event.get());
      --delivering_;
    }
  }

  int holds_ = 0;
  int delivering_ = 0;
  bool replayAsked_ = false;
  std::deque<Held> held_;
};

QPointer<Holder>& holderPointer() {
  static QPointer<Holder> h;
  return h;
}

// The holder of the running application, made and installed on first use;
// nullptr without a widget application.
Holder* holder() {
  QPointer<Holder>& h = holderPointer();
  if (!h && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    h = new Holder(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(h);
  }
  return h;
}
}  // namespace

InputHold::InputHold() {
  if (Holder* h = holder()) {
    h->begin();
    counted_ = true;
  }
}

InputHold::~InputHold() {
  if (Holder* h = holderPointer(); h && counted_) h->end();
}

bool InputHold::active() {
  Holder* h = holderPointer();
  return h && h->active();
}

int InputHold::pending() {
  Holder* h = holderPointer();
  return h ? h->pending() : 0;
}

void InputHold::installFilter() {
  if (Holder* h = holder()) {
    QCoreApplication::instance()->removeEventFilter(h);
    QCoreApplication::instance()->installEventFilter(h);  // the last installed is asked first
  }
}
