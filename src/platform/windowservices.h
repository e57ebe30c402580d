#pragma once

// Window services: keep a window on top, a box above every window and in
// sight, a window inside its screen, the drop-down height of a combo box, a
// counted redraw lock, and synthesised Tab / Shift+Tab key presses.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QComboBox;
class QEvent;
class QWidget;

namespace windowservices {

// Puts a top-level window above the other windows and keeps it there (on),
// or takes it back among the normal windows (off). A visible window is shown
// again after the change; off also shows a hidden window.
void keepOnTop(QWidget* window, bool on);
bool isKeptOnTop(const QWidget* window);

// True when any shown window of the program is kept on top, a minimised one
// too (it may be restored while a box waits).
bool anyShownWindowKeptOnTop();
// Makes a box that is about to be shown stand above every shown window of
// the program: kept on top when any of them is, and, once shown, a dialog
// of the program's whole group of windows for the window manager rather
// than of its owner's window alone (a window manager stacks a modal dialog
// with the window it belongs to, so that a click on another window kept on
// top would bury it). The box stays a child of its owner, which Qt centres
// it on and which it goes with.
// When the box closes while it holds the focus, its owner's window (the
// window that asked) has the focus again and stands in front, not a window
// the user clicked while the box waited (which the window manager would
// pick): the focus goes to the owner before the box leaves the screen (on
// X11 through the X server itself, at the time of the user's last input,
// lastUserInputTime), and the owner is raised and activated once it has.
// A box that opens while the user works in another program (on X11: no
// window of the program is active, though one was) takes nothing from
// there: it opens above the program's windows without the focus, with a
// user time of 0, and asks for attention (the urgency hint,
// QApplication::alert); it keeps the user's input from the program's other
// windows as a modal box does, and takes the focus when the user turns to
// the program (any window of it becomes the focus window).
void standAboveEveryWindow(QWidget* box);

// From the first call on, the program notes the window system's time of
// every key, mouse button and wheel input from the user (on X11 the X
// server's time of the event); input that the program sends itself does
// not count. Installed once for the program (every window and every box
// asks for it); later calls do nothing.
void noteUserInputTimes();
// The time noted for the user's last such input; 0 before any.
quint32 lastUserInputTime();

// Whether an event is the user's input on its way to a window or widget:
// the mouse, keys, wheel, tablet, touch and gestures, an input method's
// text, a drag and a drop (a close request, a shortcut are not).
bool isUserInput(const QEvent* e);

// While a modal box stands (QApplication::activeModalWidget: a message
// box, the download's box, any other), the box and the windows it stands
// over are never left out of sight: when the box is minimised while any
// window of the program is in sight (the window it stands over and the
// start-up picture too), a window under it is minimised while another
// window is in sight, or a window of the program is restored while they
// are minimised, they are restored, raised, and the box is activated.
// Minimising the window under the box may take the box with it: with
// nothing else in sight both stay minimised until a window is restored.
// So a click or key on any window of the program finds the box in sight
// (Qt itself activates the box for a click on a window it blocks).
// Installed once for the program (every window and every message box asks
// for it); later calls do nothing.
void keepModalBoxInSight();
// The box that blocks the program's other windows now: the active modal
// widget, or a box that opened while the user worked in another program
// and waits for them (standAboveEveryWindow); nullptr without one.
QWidget* activeModalBox();
// Restores, raises and activates the active modal box and the windows it
// stands over, as keepModalBoxInSight does; nothing without a modal box.
void bringModalBoxBack();

// Moves a top-level window (its outer rectangle, twips::outerOnScreen: the
// frame the window system draws once known) inside the available area of
// its screen, as little as needed: where it fits nothing changes; a window
// larger than the area keeps its top left corner in it.
void keepInsideScreen(QWidget* window);
// The available area that keepInsideScreen keeps a window in: that of the
// screen under the centre of its outer rectangle, else of its own screen,
// else of the primary one; empty without a screen.
QRect availableAreaOf(const QWidget* window);

// Height in pixels that a drop-down list of `rows` items gets, from the
// control's height in twips and the height of one item in pixels:
// (controlHeightTwips \ 15) + itemHeight * rows + 2.
int comboDropHeight(int controlHeightTwips, int itemHeightPx, int rows);
// Makes the open list of `combo` show `rows` items (all of them when it has
// fewer; a ComboBox honours this with every style); returns comboDropHeight
// for the control's height and its item height.
int setComboRows(QComboBox* combo, int rows);
// Height in pixels of one item of the combo's list.
int comboItemHeight(const QComboBox* combo);

// Sends Tab (or Shift+Tab) to the focused widget as key presses and
// releases, so that the focus moves on (back) exactly as with the keys; the
// presses run synchronously. The focused widget is the application's, else
// the focus widget of the active window.
void sendTab(bool backward);
// The same within the window of `from`: the keys go to that window's focus
// widget, also while the window is not the active one.
void sendTab(bool backward, QWidget* from);
// Sends the keys once the current event has been handled, as keys put into
// the input queue arrive after the running handler.
void postTab(bool backward);

// Every key sent by sendTab since the last clear, as text:
// "Shift down, Tab down, Tab up, Shift up".
QString sentKeys();
void clearSentKeys();

}  // namespace windowservices

// Suspends the redrawing of one window (and its controls) until unlocked.
// Locks of the same window count: drawing resumes at the last unlock.
//   { RedrawLock lock(this); ...fill many controls... }
// or RedrawLock::lock(w) ... RedrawLock::unlock(w).
class RedrawLock {
 public:
  explicit RedrawLock(QWidget* w) : w_(w) { lock(w); }
  ~RedrawLock() { unlock(w_); }
  RedrawLock(const RedrawLock&) = delete;
  RedrawLock& operator=(const RedrawLock&) = delete;

  static void lock(QWidget* w);
  static void unlock(QWidget* w);  // an unlock without a lock does nothing
  static int depth(const QWidget* w);

 private:
  QPointer<QWidget> w_;
};
