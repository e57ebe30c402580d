#pragma once

#include <QTimer>

#include "platform/controls.h"
#include "platform/form.h"

// The start-up window: shows its picture while the main window loads behind
// it, then hands over to the main window.
class frmSplash : public Form {
  Q_OBJECT
 public:
  frmSplash();

  ImageBox* Image1 = nullptr;
  QTimer* Timer1 = nullptr;

  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;
  void Form_Unload() override;
  void Timer1_Timer();

  // False when the main window could not start (the program then ends).
  bool mainStarted() const { return mainStarted_; }

 private:
  bool mainStarted_ = false;
};
