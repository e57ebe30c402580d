#pragma once

// The program busy: the user's input is dropped, not kept for later.
//
// A handler that lets events run while it works (a list loader that paints
// row by row, a download) would otherwise run other handlers in the middle
// of its own, or leave them to run afterwards against windows that have
// changed meanwhile. While a BusyGuard lives, the user's input aimed at
// anything outside the active modal window or popup is dropped: mouse
// buttons, double-clicks, moves and the wheel, keys and shortcuts, text
// from an input method, drags and drops (refused), gestures, and the window
// system's close requests (ignored: the window stays). A window activated
// meanwhile runs no Form_Activate, and its controls' focus handlers do not
// run for the focus it takes or leaves with that (see form.h, controls.h):
// neither then nor afterwards. A modal box shown meanwhile (a message box,
// the download's box) takes its own input as always. The pointer shows
// that the program is busy.
//
// When the last guard ends, the window system's input that is already
// queued (made while busy, not delivered yet) is read and dropped before
// input passes again, so nothing the user did while the program was busy is
// acted on afterwards.
//
// Guards nest and are counted; a handler takes one for as long as it works:
//   void frmX::Command1_Click() {
//     BusyGuard busy;
//     ... work that lets events run ...
//   }
//
// Close requests: Qt delivers the close box's request to the window's
// QWindow, and so does QWidget::close() on a window that is shown, so the
// two are dropped alike (the program unloads its windows, it never closes
// them with close()). A dialog that is done closes itself that way, so a
// close aimed at a dialog always passes, as does a close sent straight to a
// widget that has no platform window.
class BusyGuard {
 public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

  // Whether any guard lives.
  static bool active();
  // Puts the filter that drops input ahead of every other application event
  // filter (the key dispatcher's among them), so that a dropped key reaches
  // no key handler. Called where the key dispatcher is installed, outside
  // the delivery of any event.
  static void installFilter();

 private:
  bool counted_ = false;  // false without a widget application
};
