#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {
std::vector<Form*>& registry() {
  static std::vector<Form*> forms;
  return forms;
}

void unregisterForm(Form* f) {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), f), r.end());
}

// The window whose activation ran Form_Activate last. Activation coming back
// from a message box or from another program is not a change between the
// program's windows and runs nothing.
QPointer<Form> g_lastActive;
}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  keys::installDispatcher();
  applyFlags();
}

Form::~Form() {
  unregisterForm(this);
}

// ---------------------------------------------------------------------------
// Life cycle

void Form::load() {
  if (loaded_) return;
  loaded_ = true;
  registry().push_back(this);
  Form_Load();
}

bool Form::unload(UnloadMode mode) {
  if (!loaded_ || unloading_) return true;
  mode_ = mode;
  bool cancel = false;
  Form_QueryUnload(cancel);
  if (cancel) return false;
  unloading_ = true;
  Form_Unload();
  loaded_ = false;
  unregisterForm(this);
  if (g_lastActive == this) g_lastActive = nullptr;
  hide();
  deleteLater();
  return true;
}

void Form::show() {
  if (!loaded_) load();
  if (!loaded_) return;  // the load unloaded the window again
  const bool wasVisible = isVisible();
  QWidget::show();
  if (wasVisible) raise();  // a window just shown is on top already
  activateWindow();
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && loaded_ && !unloading_ && g_lastActive != this) {
    g_lastActive = this;
    Form_Activate();
  }
  return QWidget::event(e);
}

void Form::hideEvent(QHideEvent* e) {
  // Shown again later, the window is activated afresh.
  if (g_lastActive == this && !e->spontaneous()) g_lastActive = nullptr;
  QWidget::hideEvent(e);
}

void Form::closeEvent(QCloseEvent* e) {
  if (!loaded_ || unloading_) {
    e->accept();
    return;
  }
  if (unload(vbFormControlMenu))
    e->accept();
  else
    e->ignore();
}

// ---------------------------------------------------------------------------
// Frame

void Form::applyFlags() {
  const bool wasVisible = isVisible();
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
  if (windowFlags() & Qt::WindowStaysOnTopHint) f |= Qt::WindowStaysOnTopHint;
  if (border_ == BorderNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::WindowTitleHint;
    if (controlBox_) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (minButton_) f |= Qt::WindowMinimizeButtonHint;
      if (maxButton_) f |= Qt::WindowMaximizeButtonHint;
    }
    if (border_ == FixedSingle || border_ == FixedDialog) f |= Qt::MSWindowsFixedSizeDialogHint;
  }
  if (f != windowFlags()) {
    setWindowFlags(f);
    if (wasVisible) QWidget::show();
  }
  if (!frameSetByWindow_) {
    frameW_ = border_ == BorderNone ? 0 : 120;
    frameH_ = border_ == BorderNone ? 0 : 450;
  }
  applyFixedSize();
}

void Form::applyFixedSize() {
  if (border_ == FixedSingle || border_ == FixedDialog || border_ == BorderNone) {
    setFixedSize(size());
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void Form::setBorderStyle(BorderStyle s) {
  border_ = s;
  applyFlags();
}

void Form::setControlBox(bool on) {
  controlBox_ = on;
  applyFlags();
}

void Form::setMinButton(bool on) {
  minButton_ = on;
  applyFlags();
}

void Form::setMaxButton(bool on) {
  maxButton_ = on;
  applyFlags();
}

void Form::setFrameTwips(int horizontal, int vertical) {
  frameSetByWindow_ = true;
  frameW_ = horizontal;
  frameH_ = vertical;
}

// ---------------------------------------------------------------------------
// Geometry

int Form::leftTwips() const {
  if (posSet_ && QPoint(twips::toPx(posTw_.x()), twips::toPx(posTw_.y())) == pos())
    return posTw_.x();
  return twips::fromPx(pos().x());
}

int Form::topTwips() const {
  if (posSet_ && QPoint(twips::toPx(posTw_.x()), twips::toPx(posTw_.y())) == pos())
    return posTw_.y();
  return twips::fromPx(pos().y());
}

namespace {
QSize clientPx(const QSize& outerTw, int frameW, int frameH) {
  return QSize(qMax(0, twips::toPx(outerTw.width() - frameW)),
               qMax(0, twips::toPx(outerTw.height() - frameH)));
}
}  // namespace

int Form::widthTwips() const {
  if (sizeSet_ && clientPx(sizeTw_, frameW_, frameH_) == size()) return sizeTw_.width();
  return twips::fromPx(width()) + frameW_;
}

int Form::heightTwips() const {
  if (sizeSet_ && clientPx(sizeTw_, frameW_, frameH_) == size()) return sizeTw_.height();
  return twips::fromPx(height()) + frameH_;
}

void Form::moveTwips(int left, int top) {
  posTw_ = QPoint(left, top);
  posSet_ = true;
  move(twips::toPx(left), twips::toPx(top));
}

void Form::resizeTwips(int w, int h) {
  sizeTw_ = QSize(w, h);
  sizeSet_ = true;
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(clientPx(sizeTw_, frameW_, frameH_));
  applyFixedSize();
}

void Form::centerOnScreen() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect a = s->availableGeometry();
  const int ow = twips::toPx(widthTwips()), oh = twips::toPx(heightTwips());
  const int x = a.x() + (a.width() - ow) / 2, y = a.y() + (a.height() - oh) / 2;
  moveTwips(twips::fromPx(x), twips::fromPx(y));
}

// ---------------------------------------------------------------------------
// Background

void Form::setBackColor(const QColor& c) { colors::setBack(this, c); }

void Form::setBackFace(FaceFn face) {
  backFace_ = std::move(face);
  update();
}

void Form::paintEvent(QPaintEvent* e) {
  if (!backFace_) {
    QWidget::paintEvent(e);
    return;
  }
  QPainter p(this);
  backFace_(p, rect(), false);
}

// ---------------------------------------------------------------------------

namespace Forms {
std::vector<Form*> loaded() { return registry(); }

bool unloadAll() {
  bool all = true;
  const std::vector<Form*> snapshot = registry();
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    Form* f = *it;
    // An earlier window's unload may have unloaded this one already.
    const auto& now = registry();
    if (std::find(now.begin(), now.end(), f) == now.end()) continue;
    if (!f->unload(Form::vbFormCode)) all = false;
  }
  return all;
}
}  // namespace Forms
