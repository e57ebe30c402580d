#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "platform/busy.h"
#include "platform/windowservices.h"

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

// The widget that the controls of a window too large for its screen stand
// on, at the places they were laid out, inside the view that scrolls; it
// paints the window's face, and the window fits its view to its size.
class Form::ClientArea : public QWidget {
 public:
  explicit ClientArea(Form* form) : QWidget(form), form_(form) { setBackgroundRole(QPalette::Window); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!form_->backFace_) {
      QWidget::paintEvent(e);
      return;
    }
    QPainter p(this);
    form_->backFace_(p, rect(), false);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    form_->sizeView();
  }

 private:
  Form* form_;
};

// The view that scrolls such a client area. It takes neither the focus
// nor keys: a key that a control leaves goes on to the window, as it does
// where the window fits. The wheel scrolls it; a view that can scroll
// across only takes the wheel across.
class Form::ClientView : public QScrollArea {
 public:
  explicit ClientView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  void wheelEvent(QWheelEvent* e) override {
    QScrollBar* across = horizontalScrollBar();
    if (verticalScrollBar()->maximum() == 0 && across->maximum() > 0 &&
        qAbs(e->angleDelta().y()) > qAbs(e->angleDelta().x())) {
      QCoreApplication::sendEvent(across, e);
      return;
    }
    QScrollArea::wheelEvent(e);
  }
};

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  keys::installDispatcher();
  windowservices::keepModalBoxInSight();
  windowservices::noteUserInputTimes();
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
  if (!queryUnload(mode)) return false;
  unloadWithoutAsking();
  return true;
}

bool Form::queryUnload(UnloadMode mode) {
  if (!loaded_ || unloading_) return true;
  mode_ = mode;
  bool cancel = false;
  Form_QueryUnload(cancel);
  return !cancel;
}

void Form::unloadWithoutAsking() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  Form_Unload();
  loaded_ = false;
  unregisterForm(this);
  if (g_lastActive == this) g_lastActive = nullptr;
  hide();
  deleteLater();
}

void Form::show() {
  if (!loaded_) load();
  if (!loaded_) return;  // the load unloaded the window again
  const bool wasVisible = isVisible();
  // A minimised window comes back as it was; a place the window's rules
  // gave it that runs off the screen is moved inside.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  const QRect outer = twips::outerOnScreen(this);
  // A window being shown that is too large for its screen shows its client
  // area in a view that scrolls; one already shown keeps its controls where
  // they are (its view, if it has one, follows the screen it stands on).
  if (wasVisible)
    sizeView();
  else
    fitToScreen();
  if (outer == placedOuter_ && twips::outerOnScreen(this).size() != outer.size()) {
    // Centred for its whole client area: centred again as it now stands.
    if (centredBy_ == Placement::Screen)
      centerOnScreen();
    else if (centredBy_ == Placement::Owner && placedOver_)
      centerOver(placedOver_);
  }
  windowservices::keepInsideScreen(this);
  QWidget::show();
  if (wasVisible) raise();  // a window just shown is on top already
  activateWindow();
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && loaded_ && !unloading_ && g_lastActive != this) {
    g_lastActive = this;
    // An activation while the program is busy (the user clicked this window
    // meanwhile) runs nothing, then or later: the handler would run in the
    // middle of the busy one.
    if (!BusyGuard::active()) Form_Activate();
  }
  const bool done = QWidget::event(e);
  if (e->type() == QEvent::Resize && view_) view_->setGeometry(rect());
  // The window system moves the client area inside the frame it draws
  // when it frames the window: the frame is known from then on. One that
  // frames a window while showing it has done so once the show is over.
  if (e->type() == QEvent::Move)
    placeAgainOnceFramed();
  else if (e->type() == QEvent::Show && placement_ != Placement::None)
    QTimer::singleShot(0, this, [this] { placeAgainOnceFramed(); });
  return done;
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
  if (unload(UnloadMode::CloseBox))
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
  if (border_ == BorderNone)
    twips::setFrame(this, 0, 0);
  else
    twips::setFrame(this, 120, 450);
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

void Form::setFixedWindow(const QString& caption, int width, int height) {
  setCaption(caption);
  setBorderStyle(FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  twips::resize(this, width + twips::frameWidth(this), height + twips::frameHeight(this));
}

// ---------------------------------------------------------------------------
// Geometry

void Form::centerOnScreen() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  centerIn(s->availableGeometry(), Placement::Screen, nullptr);
}

void Form::centerOver(const QWidget* owner) {
  if (!owner) {
    centerOnScreen();
    return;
  }
  centerIn(twips::outerOnScreen(owner), Placement::Owner, owner);
}

void Form::centerIn(const QRect& around, Placement how, const QWidget* owner) {
  const QSize outer = twips::outerOnScreen(this).size();
  const QPoint at(around.x() + (around.width() - outer.width()) / 2,
                  around.y() + (around.height() - outer.height()) / 2);
  // Placed by its own frame, it is where it belongs; placed by an assumed
  // one, it is placed again once the window system has framed it.
  placement_ = twips::frameKnown(this) ? Placement::None : how;
  centredBy_ = how;
  placedOver_ = owner;
  placedOuter_ = QRect(at, outer);
  twips::move(this, twips::fromPx(at.x()), twips::fromPx(at.y()));
}

void Form::placeAgainOnceFramed() {
  // Framed, and placed by the window system inside its frame (until then
  // Qt takes a place it was given for the frame's, and a move for the
  // client area's).
  if (placement_ == Placement::None || !twips::frameKnown(this) || frameGeometry().topLeft() != pos()) return;
  const Placement how = placement_;
  placement_ = Placement::None;
  sizeView();  // by the frame drawn
  const QRect outer = twips::outerOnScreen(this);
  // Moved since, by the user or the program, or centred by this frame.
  if (outer.topLeft() != placedOuter_.topLeft() || outer.size() == placedOuter_.size()) return;
  if (how == Placement::Screen)
    centerOnScreen();
  else if (placedOver_)
    centerOver(placedOver_);
}

void Form::fitToScreen() {
  if (view_) {
    sizeView();
    return;
  }
  const QRect area = windowservices::availableAreaOf(this);
  const QSize outer = twips::outerOnScreen(this).size();
  if (area.isEmpty() || (outer.width() <= area.width() && outer.height() <= area.height())) return;
  // The control that gets the focus when the window is activated keeps it.
  const QPointer<QWidget> focused = focusWidget();
  auto* view = new ClientView(this);
  auto* client = new ClientArea(this);
  client->resize(size());
  view->setWidget(client);
  // Every control goes onto the client area in the order they stack; the
  // window's own boxes stay its own.
  const QObjectList children = this->children();
  for (QObject* o : children) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w != view && !w->isWindow()) w->setParent(client);
  }
  view_ = view;
  client_ = client;
  twips::setScrolledClient(this, client);
  if (focused && focusWidget() != focused) focused->setFocus();
  view->show();
  sizeView();
}

void Form::sizeView() {
  if (!view_) return;
  const QRect area = windowservices::availableAreaOf(this);
  if (area.isEmpty()) return;
  // As much of the client area as the screen shows inside the window's frame.
  const QSize room = (area.size() - (twips::outerOnScreen(this).size() - size())).expandedTo(QSize(1, 1));
  const QSize whole = client_->size();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
  bool across = false, down = false;
  for (int pass = 0; pass < 2; ++pass) {  // a bar takes room from the other way
    across = whole.width() + (down ? bar : 0) > room.width();
    down = whole.height() + (across ? bar : 0) > room.height();
  }
  const QSize shown(qMin(whole.width() + (down ? bar : 0), room.width()),
                    qMin(whole.height() + (across ? bar : 0), room.height()));
  if (shown != size()) {
    const bool fixed = minimumSize() == maximumSize();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(shown);
    if (fixed) setFixedSize(shown);
  }
  view_->setGeometry(rect());
}

// ---------------------------------------------------------------------------
// Background

void Form::setBackColor(const QColor& c) { colors::setBack(this, c); }

void Form::setBackFace(FaceFn face) {
  backFace_ = std::move(face);
  update();
  if (client_) client_->update();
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
    if (!f->unload(Form::UnloadMode::Code)) all = false;
  }
  return all;
}

bool unloadAllOrNone(Form::UnloadMode mode, Form* except) {
  // Windows may load or unload others in their handlers: each step works on
  // the windows that are still loaded at that moment.
  auto stillLoaded = [](Form* f) {
    const auto& now = registry();
    return std::find(now.begin(), now.end(), f) != now.end();
  };
  std::vector<QPointer<Form>> snapshot;
  for (auto it = registry().rbegin(); it != registry().rend(); ++it)
    if (*it != except) snapshot.emplace_back(*it);
  for (const QPointer<Form>& f : snapshot)
    if (f && stillLoaded(f) && !f->queryUnload(mode)) return false;
  for (const QPointer<Form>& f : snapshot)
    if (f && stillLoaded(f)) f->unloadWithoutAsking();
  return true;
}
}  // namespace Forms
