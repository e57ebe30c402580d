#include "app/frm_splash.h"

#include <QCoreApplication>
#include <QPainter>

#include "main_window/faces.h"
#include "main_window/frm_main.h"

frmSplash::frmSplash() {
  setBorderStyle(BorderNone);
  setControlBox(false);
  setWindowFlag(Qt::SplashScreen, true);  // no caption, not in the task bar
  resizeTwips(5685, 3405);
  Image1 = new ImageBox(this);
  twips::place(Image1, 0, 30, 5595, 3375);
  Image1->setFace([](QPainter& p, const QRect& r, bool) { paintSplashPicture(p, r); });
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
  setKeyPreview(true);
}

void frmSplash::Form_Load() {
  centerOnScreen();
  show();
  QCoreApplication::processEvents();
  frmMAIN* main = mainWindow();  // its load runs now, without showing it
  mainStarted_ = main->started();
  if (!mainStarted_) return;
  Timer1->start();
}

void frmSplash::Timer1_Timer() {
  Timer1->stop();
  unload();
}

void frmSplash::Form_KeyPress(int& keyAscii) {
  (void)keyAscii;
  unload();
}

void frmSplash::Form_Unload() {
  Timer1->stop();
  // However the start-up window goes (its tick or a key), the main window is
  // shown once it has loaded.
  if (mainStarted_ && mainWindowLoaded()) {
    frmMAIN* main = mainWindow();
    if (!main->isVisible()) main->show();
  }
}
