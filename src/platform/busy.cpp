#include "platform/busy.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/windowservices.h"

namespace {

// Whether `e`, on its way to `receiver`, is the user's input.
bool isInput(const QObject* receiver, const QEvent* e) {
  switch (e->type()) {
    case QEvent::Shortcut: return true;  // to a shortcut, an action or a widget
    case QEvent::Close:
      // The window system's close request reaches the QWindow first (the
      // widget's own close event follows from it).
      return receiver->isWindowType() || e->spontaneous();
    default: return windowservices::isUserInput(e) && (receiver->isWidgetType() || receiver->isWindowType());
  }
}

// The widget an event's receiver stands for: itself, the top-level widget
// whose window it is, or (a shortcut, an action) the widget it belongs to.
QWidget* widgetOf(QObject* o) {
  if (!o) return nullptr;
  if (o->isWindowType()) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == o) return w;
    return nullptr;
  }
  for (; o; o = o->parent())
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  return nullptr;
}

// `w` is `top` or lies inside it.
bool within(const QWidget* w, const QWidget* top) {
  if (!top) return false;
  for (; w; w = w->parentWidget())
    if (w == top) return true;
  return false;
}

class Dropper : public QObject {
 public:
  using QObject::QObject;

  void begin() {
    if (guards_++ == 0 && !cursorSet_) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
      cursorSet_ = true;
    }
  }

  void end() {
    if (guards_ == 1 && !flushing_) {
      // Input the window system has queued meanwhile is read now, while it
      // is still dropped, so that none of it comes after the guard.
      flushing_ = true;
      QCoreApplication::processEvents();
      flushing_ = false;
    }
    if (--guards_ == 0 && cursorSet_) {
      QGuiApplication::restoreOverrideCursor();
      cursorSet_ = false;
    }
  }

  bool active() const { return guards_ > 0; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (guards_ == 0 || !isInput(o, e)) return false;
    QWidget* w = widgetOf(o);
    if (within(w, QApplication::activePopupWidget()) || within(w, windowservices::activeModalBox())) return false;
    if (e->type() == QEvent::Close) {
      // A dialog that is done closes itself the same way as the close box.
      if (qobject_cast<QDialog*>(w)) return false;
      e->ignore();  // the window stays
      return true;
    }
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        // Refused: the program that the drag comes from keeps its data.
        e->ignore();
        return true;
      default: break;
    }
    // Taken here: not handed on to the parent widgets, and a shortcut
    // override taken keeps the key from becoming a shortcut (the key itself
    // is dropped next).
    e->accept();
    return true;
  }

 private:
  int guards_ = 0;
  bool flushing_ = false;
  bool cursorSet_ = false;
};

QPointer<Dropper>& dropperPointer() {
  static QPointer<Dropper> d;
  return d;
}

// The dropper of the running application, made and installed on first use;
// nullptr without a widget application.
Dropper* dropper() {
  QPointer<Dropper>& d = dropperPointer();
  if (!d && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    d = new Dropper(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(d);
  }
  return d;
}
}  // namespace

BusyGuard::BusyGuard() {
  if (Dropper* d = dropper()) {
    d->begin();
    counted_ = true;
  }
}

BusyGuard::~BusyGuard() {
  if (Dropper* d = dropperPointer(); d && counted_) d->end();
}

bool BusyGuard::active() {
  Dropper* d = dropperPointer();
  return d && d->active();
}

void BusyGuard::installFilter() {
  if (Dropper* d = dropper()) {
    QCoreApplication::instance()->removeEventFilter(d);
    QCoreApplication::instance()->installEventFilter(d);  // the last installed is asked first
  }
}
