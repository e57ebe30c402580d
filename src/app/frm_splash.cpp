#include "app/frm_splash.h"

#include <QCoreApplication>
#include <QPainter>

#include "app/faces.h"
#include "platform/picture.h"

frmSplash::frmSplash(MainWindowHooks main) : main_(std::move(main)) {
  setBorderStyle(BorderNone);
  setControlBox(false);
  setWindowFlag(Qt::SplashScreen, true);  // no caption, not in the task bar
  twips::resize(this, 5685, 3405);
  Image1 = new ImageBox(this);
  twips::place(Image1, 0, 30, kSplashPictureWidth, kSplashPictureHeight);
  Image1->setFace([](QPainter& p, const QRect& r, bool) {
    // As drawn when the program was built, when it has the picture.
    const QImage shipped = shippedImage(QStringLiteral(":/app/splash.rgb32"), r.size());
    if (shipped.isNull())
      paintSplashPicture(p, r);
    else
      p.drawImage(r.topLeft(), shipped);
  });
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
  setKeyPreview(true);
}

void frmSplash::Form_Load() {
  // Keys and close requests that arrive while this runs (it lets window
  // events run, and so does the main window's load) only mark the window
  // for closing: it cannot go away in the middle of its own load.
  loading_ = true;
  centerOnScreen();
  show();
  QCoreApplication::processEvents();
  mainStarted_ = main_.load && main_.load();
  loading_ = false;
  if (!mainStarted_) return;
  if (closeAsked_) {
    unload();
    return;
  }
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

void frmSplash::Form_QueryUnload(bool& cancel) {
  if (!loading_) return;
  // Out of sight at once; the window goes when the main window has loaded.
  closeAsked_ = true;
  hide();
  cancel = true;
}

void frmSplash::Form_Unload() {
  Timer1->stop();
  if (mainStarted_ && !mainShown_ && main_.show) {
    mainShown_ = true;
    main_.show();
  }
}
