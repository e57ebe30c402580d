#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>

namespace twips {
namespace {
const char* const kPlaceProp = "lumarixTwips";
const char* const kFrameProp = "lumarixFrameTwips";
// The place a minimised window takes when it is restored.
const char* const kRestoreProp = "lumarixTwipsWhenRestored";
const char* const kRestoreWatchProp = "lumarixTwipsRestoreWatched";

// Gives a window the place set while it was minimised once it is restored
// (by the user, the window manager or the program).
class PlaceWhenRestored : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      const QVariant v = w->property(kRestoreProp);
      if (v.isValid() && !w->isMinimized()) {
        w->setProperty(kRestoreProp, QVariant());
        const QRect t = v.toRect();
        place(w, t.x(), t.y(), t.width(), t.height());
      }
    }
    return QObject::eventFilter(o, e);
  }
};

const char* const kClientProp = "lumarixScrolledClient";

// The widget holding the client area of a window shown in a view that
// scrolls; nullptr for any other widget.
QWidget* scrolledClient(const QWidget* w) {
  if (!w->isWindow()) return nullptr;
  const QVariant v = w->property(kClientProp);
  return v.isValid() ? v.value<QPointer<QWidget>>().data() : nullptr;
}

QSize frameOf(const QWidget* w) {
  if (!w->isWindow()) return QSize(0, 0);
  const QVariant v = w->property(kFrameProp);
  return v.isValid() ? v.toSize() : QSize(0, 0);
}

// Pixel geometry (a window: frame position and client size) of a twips place.
QRect pixels(const QRect& t, QSize frame) {
  return QRect(toPx(t.x()), toPx(t.y()), qMax(0, toPx(t.width() - frame.width())),
               qMax(0, toPx(t.height() - frame.height())));
}

// The frame the window system drew around a window, as far as it told:
// none before it has framed it.
QMargins drawnFrame(const QWidget* w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

bool hasTitleBar(const QWidget* w) { return !(w->windowFlags() & Qt::FramelessWindowHint); }

// A window's place and the size of its whole client area.
QRect pixelsNow(const QWidget* w) {
  if (!w->isWindow()) return w->geometry();
  const QWidget* area = scrolledClient(w);
  return QRect(w->pos(), area ? area->size() : w->size());
}

QRect current(const QWidget* w) {
  if (w->isWindow())
    if (const QVariant later = w->property(kRestoreProp); later.isValid()) return later.toRect();
  const QSize frame = frameOf(w);
  const QRect px = pixelsNow(w);
  const QVariant v = w->property(kPlaceProp);
  if (v.isValid()) {
    const QRect t = v.toRect();
    if (pixels(t, frame) == px) return t;
  }
  return QRect(fromPx(px.x()), fromPx(px.y()), fromPx(px.width()) + frame.width(),
               fromPx(px.height()) + frame.height());
}
}  // namespace

void place(QWidget* w, int left, int top, int width, int height) {
  if (!w) return;
  const QRect t(left, top, width, height);
  if (w->isWindow() && w->isMinimized()) {
    // Set now, the place would restore the window on X11 (Qt's xcb
    // platform takes a window whose geometry is set out of the minimised
    // state, and the window manager then activates it): it is kept until
    // the window is restored.
    w->setProperty(kRestoreProp, t);
    if (!w->property(kRestoreWatchProp).toBool()) {
      w->setProperty(kRestoreWatchProp, true);
      w->installEventFilter(new PlaceWhenRestored(w));
    }
    return;
  }
  if (w->isWindow() && w->property(kRestoreProp).isValid()) w->setProperty(kRestoreProp, QVariant());
  w->setProperty(kPlaceProp, t);
  const QRect px = pixels(t, frameOf(w));
  if (!w->isWindow()) {
    w->setGeometry(px);
    return;
  }
  if (QWidget* area = scrolledClient(w)) {
    // The window fits its view to the client area's new size.
    w->move(px.topLeft());
    area->resize(px.size());
    return;
  }
  const bool fixed = w->minimumSize() == w->maximumSize();
  if (fixed) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  w->move(px.topLeft());
  w->resize(px.size());
  if (fixed) w->setFixedSize(px.size());
}

void move(QWidget* w, int l, int t) {
  const QRect r = current(w);
  place(w, l, t, r.width(), r.height());
}
void resize(QWidget* w, int wd, int h) {
  const QRect r = current(w);
  place(w, r.x(), r.y(), wd, h);
}
void setLeft(QWidget* w, int v) {
  const QRect r = current(w);
  place(w, v, r.y(), r.width(), r.height());
}
void setTop(QWidget* w, int v) {
  const QRect r = current(w);
  place(w, r.x(), v, r.width(), r.height());
}
void setWidth(QWidget* w, int v) {
  const QRect r = current(w);
  place(w, r.x(), r.y(), v, r.height());
}
void setHeight(QWidget* w, int v) {
  const QRect r = current(w);
  place(w, r.x(), r.y(), r.width(), v);
}
int left(const QWidget* w) { return current(w).x(); }
int top(const QWidget* w) { return current(w).y(); }
int width(const QWidget* w) { return current(w).width(); }
int height(const QWidget* w) { return current(w).height(); }

void setFrame(QWidget* window, int horizontal, int vertical) {
  // The client area stays as it is: the outer size follows the allowance.
  if (window) window->setProperty(kFrameProp, QSize(horizontal, vertical));
}
void setScrolledClient(QWidget* window, QWidget* area) {
  if (window) window->setProperty(kClientProp, QVariant::fromValue(QPointer<QWidget>(area)));
}
int frameWidth(const QWidget* w) { return frameOf(w).width(); }
int frameHeight(const QWidget* w) { return frameOf(w).height(); }

bool frameKnown(const QWidget* window) {
  if (!window) return false;
  window = window->window();
  return hasTitleBar(window) && !drawnFrame(window).isNull();
}

QRect outerOnScreen(const QWidget* window) {
  if (!window) return QRect();
  window = window->window();
  // Its place is where the frame's top left corner stands or, until the
  // window system has placed it, goes.
  const QRect client(window->pos(), window->size());
  if (frameKnown(window)) return QRect(client.topLeft(), client.size().grownBy(drawnFrame(window)));
  if (hasTitleBar(window) && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (const QWidget* other : QApplication::topLevelWidgets())
      if (other != window && other->isVisible() && other->windowType() == window->windowType() && frameKnown(other))
        return QRect(client.topLeft(), client.size().grownBy(drawnFrame(other)));
  }
  return QRect(client.topLeft(), client.size() + QSize(toPx(frameWidth(window)), toPx(frameHeight(window))));
}

}  // namespace twips
