#pragma once

// Holding the user's input back while a handler lets events run.
//
// A handler that lets events run while it works (a list loader that
// repaints row by row, a download) would otherwise run other handlers in
// the middle of its own: a click on a window's close button would unload
// the window under the handler that is still using it. While an InputHold
// lives, the user's input (mouse buttons, wheel, keys, and close requests
// that come from the window system) aimed at anything outside the active
// modal window or popup is held back, and mouse moves there are dropped; a
// message box shown meanwhile takes its own keys and clicks as always.
//
// When the last hold ends, the held input is delivered in the order it came
// as soon as no hold lives and no modal window is open that its receiver is
// outside of: never inside a later message box, loader or download of the
// same handler, and before any input that came after it. Input whose
// receiver was deleted meanwhile is dropped.
//
// Holds nest and are counted; a handler takes one for as long as it works:
//   void frmX::Command1_Click() {
//     InputHold hold;
//     ... work that lets events run ...
//   }
//
// Close requests: Qt delivers the close box's request to the window's
// QWindow, and so does QWidget::close() on a window that is shown, so the
// two are held alike (the program unloads its windows, it never closes them
// with close()). Dialogs close themselves that way when they are done, so a
// close aimed at a dialog always passes, as does a close sent straight to a
// widget that has no platform window.
class InputHold {
 public:
  InputHold();
  ~InputHold();
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // Whether any hold lives.
  static bool active();
  // Input held and not delivered yet.
  static int pending();
  // Puts the filter that holds input ahead of every other application event
  // filter (the key dispatcher's among them), so that held keys reach no key
  // handler. Called where the key dispatcher is installed, outside the
  // delivery of any event.
  static void installFilter();

 private:
  bool counted_ = false;  // false without a widget application
};
