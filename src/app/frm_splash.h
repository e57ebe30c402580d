#pragma once

#include <QTimer>
#include <functional>

#include "platform/controls.h"
#include "platform/form.h"

// How the start-up window reaches the main window; the program's entry point
// gives it, since it alone knows the main window's class.
struct MainWindowHooks {
  // Loads the main window without showing it; false when it could not start
  // (the program then ends).
  std::function<bool()> load;
  // Shows the loaded main window.
  std::function<void()> show;
};

// The start-up window: shows its picture while the main window loads behind
// it, then hands over to the main window. However and whenever it is closed
// (its timer's tick, a key, a close request, also in the middle of the main
// window's load), the main window is shown exactly once when it has started.
class frmSplash : public Form {
  Q_OBJECT
 public:
  explicit frmSplash(MainWindowHooks main);

  ImageBox* Image1 = nullptr;
  QTimer* Timer1 = nullptr;

  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;
  void Form_QueryUnload(bool& cancel) override;
  void Form_Unload() override;
  void Timer1_Timer();

  // False when the main window could not start (the program then ends).
  bool mainStarted() const { return mainStarted_; }

 private:
  MainWindowHooks main_;
  bool loading_ = false;      // the load is running: it lets window events run
  bool closeAsked_ = false;   // a key or close request came while loading
  bool mainStarted_ = false;
  bool mainShown_ = false;
};
