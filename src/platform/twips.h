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
// (setFrame). A window whose size is fixed keeps a fixed size at the new size.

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

// Twips that a window's frame adds to its client area, both sides together
// (0 for a control).
void setFrame(QWidget* window, int horizontal, int vertical);
int frameWidth(const QWidget* w);
int frameHeight(const QWidget* w);

}  // namespace twips
