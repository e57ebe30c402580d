#pragma once

// Places and sizes of windows and controls are written in twips; the screen
// layout assumes 15 twips to one pixel. Every window, control and grid of the
// program is placed and measured through the functions below, and only
// through them:
//
//   twips::place(Command1, 90, 7320, 2115, 1035);   // left, top, width, height
//   twips::setWidth(this, 10595);
//   const int right = twips::left(this) + twips::width(this);
//
// The exact twips last set are kept with the widget, so a place read back is
// the place set (pixels alone would round it), as long as the widget still
// stands where they put it; after it has moved otherwise, its pixels tell.
//
// A control's place is relative to its parent's client area. A window's
// (a top-level widget's) place is its frame's on screen and its size the
// outer size: the client area is smaller by the window's frame allowance
// (setFrame), the same for every window with a title bar, whatever frame
// the window system really draws, so that a window's controls always find
// the client area they were laid out in. A window whose size is fixed keeps
// a fixed size at the new size. Where a window stands among others and on
// the screen is worked out from the frame really drawn: see outerOnScreen.
// A place set for a minimised window is read back at once but given to
// the window only when it is restored (on X11, Qt would restore a minimised
// window whose geometry is set, and the window manager activate it).
//
// A window too large for its screen shows its client area in a view that
// scrolls (Form::show): its controls stand on a widget of the whole client
// area inside the view. Its place and size in twips stay those of the
// whole client area, set and read as ever (a size set goes to that widget
// and the window fits its view to it); only the frame on screen
// (outerOnScreen) is smaller.

class QRect;
class QWidget;

namespace twips {

constexpr int kPerPixel = 15;
constexpr int toPx(int t) { return t / kPerPixel; }
constexpr int fromPx(int px) { return px * kPerPixel; }

void place(QWidget* w, int left, int top, int width, int height);
void move(QWidget* w, int left, int top);
void resize(QWidget* w, int width, int height);
void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);
void setWidth(QWidget* w, int width);
void setHeight(QWidget* w, int height);

int left(const QWidget* w);
int top(const QWidget* w);
int width(const QWidget* w);
int height(const QWidget* w);

// Makes `area` the widget that holds the client area of `window`, shown in
// a view that scrolls (see above).
void setScrolledClient(QWidget* window, QWidget* area);

// Twips that a window's frame adds to its client area, both sides together
// (0 for a control).
void setFrame(QWidget* window, int horizontal, int vertical);
int frameWidth(const QWidget* w);
int frameHeight(const QWidget* w);

// The window's outer rectangle on screen in pixels, its frame included, as
// windows are centred, set beside each other and kept on the screen:
// - once the window system has framed the window, the frame it drew (as
//   QWidget::frameGeometry tells it);
// - before that, the window's place with the frame that the window system
//   drew around another shown window of the program of the same kind (it
//   frames them alike);
// - before the window system has framed any, the window's place and its
//   client area with the frame allowance.
// A window without a title bar has no frame.
QRect outerOnScreen(const QWidget* window);
// Whether the window system has framed the window (and says so): its
// frame is known.
bool frameKnown(const QWidget* window);

}  // namespace twips
