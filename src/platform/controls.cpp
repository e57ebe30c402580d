#include "platform/controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <deque>

#include "platform/busy.h"

namespace colors {
void setFore(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, c);
  w->setPalette(p);
}
void setBack(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}
}  // namespace colors

// ---------------------------------------------------------------------------
// Keys

namespace keys {
int keyCode(const QKeyEvent* e) {
  const int k = e->key();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
  }
}

int shiftState(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
         ((m & Qt::AltModifier) ? 4 : 0);
}

int keyAscii(const QKeyEvent* e) {
  const int k = e->key();
  if (k == Qt::Key_Delete) return 0;
  const QString t = e->text();
  if (!t.isEmpty()) {
    const int c = t.at(0).unicode();
    return c == 127 ? 0 : c;
  }
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: return 0;
  }
}
}  // namespace keys

// ---------------------------------------------------------------------------
// ControlEvents

ControlEvents::ControlEvents(QWidget* control) : QObject(control) {
  keys::installDispatcher();
  control->installEventFilter(this);
}

ControlEvents* ControlEvents::of(QWidget* w) {
  return w ? w->findChild<ControlEvents*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    // Opening a drop-down list moves Qt's focus to the list for a moment;
    // the control keeps the focus as far as the window is concerned.
    const auto* fe = static_cast<QFocusEvent*>(e);
    if (fe->reason() != Qt::PopupFocusReason) {
      const bool in = e->type() == QEvent::FocusIn;
      QWidget* control = static_cast<QWidget*>(parent());
      const bool holds = in || control->hasFocus();
      // The focus a control takes or leaves because its window was
      // activated or deactivated while the program is busy runs no handler,
      // then or later; the control still knows whether it holds the focus.
      const bool dropped = fe->reason() == Qt::ActiveWindowFocusReason && BusyGuard::active();
      if (holds != focused_) {
        focused_ = holds;
        if (dropped) return QObject::eventFilter(watched, e);
        if (holds)
          emit gotFocus();
        else
          emit lostFocus();
      }
    }
  }
  return QObject::eventFilter(watched, e);
}

namespace {
// Qt key for a character code that a key-press handler put in place of the
// typed one.
int keyForAscii(int c) {
  switch (c) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
  }
  if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
  if (c >= 32 && c < 127) return c;
  return Qt::Key_unknown;
}

// Runs the key handlers of a window and its control before the control sees
// the key. One filter on the application: the window's handlers run once per
// key, however far the key travels up the parents afterwards. A key that
// passes every handler is handed on as a copy (with the character a handler
// may have put in), which the filter lets through.
class KeyDispatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    if (inFlight_.contains(e)) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    // Tab and Shift+Tab belong to the focus chain; no key handler sees them.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;
    QPointer<QWidget> w = static_cast<QWidget*>(o);
    QPointer<QWidget> window = w->window();
    auto previewer = [&]() -> KeyPreviewer* {
      auto* pv = window ? dynamic_cast<KeyPreviewer*>(window.data()) : nullptr;
      return (pv && pv->previewsKeys()) ? pv : nullptr;
    };
    auto sink = [&]() -> ControlEvents* { return w ? ControlEvents::of(w) : nullptr; };
    if (!previewer() && !sink()) return false;

    const auto swallow = [&] {
      e->accept();
      return true;
    };
    const int shift = keys::shiftState(ke->modifiers());
    const int code0 = keys::keyCode(ke);
    int code = code0;
    if (auto* pv = previewer()) {
      pv->previewKeyDown(code, shift);
      if (code0 != 0 && code == 0) return swallow();
    }
    if (auto* s = sink()) {
      emit s->keyDown(code, shift);
      if (code0 != 0 && code == 0) return swallow();
    }
    const int ascii0 = keys::keyAscii(ke);
    int ascii = ascii0;
    if (ascii != 0) {
      if (auto* pv = previewer()) {
        pv->previewKeyPress(ascii);
        if (ascii == 0) return swallow();
      }
      if (auto* s = sink()) {
        emit s->keyPress(ascii);
        if (ascii == 0) return swallow();
      }
    }
    if (!w) return swallow();

    int key = ke->key();
    QString text = ke->text();
    if (ascii != ascii0) {
      key = keyForAscii(ascii);
      text = QString(QChar(char16_t(ascii)));
    }
    QKeyEvent copy(ke->type(), key, ke->modifiers(), ke->nativeScanCode(), ke->nativeVirtualKey(),
                   ke->nativeModifiers(), text, ke->isAutoRepeat(), ke->count(), ke->device());
    inFlight_.insert(&copy);
    QCoreApplication::sendEvent(w, &copy);
    inFlight_.remove(&copy);
    return swallow();
  }

 private:
  QSet<const QEvent*> inFlight_;
};
}  // namespace

namespace keys {
void installDispatcher() {
  static QPointer<KeyDispatcher> dispatcher;
  if (dispatcher || !QCoreApplication::instance()) return;
  dispatcher = new KeyDispatcher(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(dispatcher);
  // Keys dropped while the program is busy reach no key handler.
  BusyGuard::installFilter();
}
}  // namespace keys

// ---------------------------------------------------------------------------
// Shared painting of graphical faces

namespace {
void paintFace(QPainter& p, const FaceFn& face, QWidget* w, bool down) {
  const QRect r = w->rect();
  p.save();
  face(p, r, down);
  p.restore();
  if (!w->isEnabled()) p.fillRect(r, QColor(255, 255, 255, 110));
  if (w->hasFocus()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(w);
    fr.rect = r.adjusted(3, 3, -3, -3);
    w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, w);
  }
}

QSize buttonHint(const QWidget* w, const QString& text) {
  const QFontMetrics fm = w->fontMetrics();
  return QSize(fm.horizontalAdvance(text) + 24, qMax(fm.height(), 16) + 6);
}

}  // namespace

// ---------------------------------------------------------------------------
// OptionGroup / OptionButton

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

void OptionGroup::addButton(OptionButton* b) {
  if (!b || b->group_ == this) return;
  if (b->group_) b->group_->removeButton(b);
  buttons_.emplace_back(b);
  b->group_ = this;
}

void OptionGroup::removeButton(OptionButton* b) {
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
    if (*it == b) {
      buttons_.erase(it);
      break;
    }
  }
  if (b && b->group_ == this) b->group_ = nullptr;
}

OptionButton* OptionGroup::selected() const {
  for (const auto& b : buttons_)
    if (b && b->value()) return b;
  return nullptr;
}

OptionButton::OptionButton(QWidget* parent) : QAbstractButton(parent) { init(); }

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  init();
}

void OptionButton::init() {
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (!value_) setValue(true);
  });
}

void OptionButton::setValue(bool on) {
  if (on == value_) return;
  if (!on) {
    value_ = false;
    update();
    return;
  }
  if (group_) {
    for (const auto& b : group_->buttons_) {
      if (b && b != this && b->value_) {
        b->value_ = false;
        b->update();
      }
    }
  }
  value_ = true;
  update();
  emit optionClick();
}

void OptionButton::setGroup(OptionGroup* g) {
  if (g)
    g->addButton(this);
  else if (group_)
    group_->removeButton(this);
}

void OptionButton::setFace(FaceFn face) {
  face_ = std::move(face);
  update();
}

QSize OptionButton::sizeHint() const { return buttonHint(this, text()); }

void OptionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (face_) {
    paintFace(p, face_, this, value_ || isDown());
    return;
  }
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  opt.state |= value_ ? QStyle::State_On : QStyle::State_Off;
  if (isDown()) opt.state |= QStyle::State_Sunken;
  style()->drawControl(QStyle::CE_RadioButton, &opt, &p, this);
}

// ---------------------------------------------------------------------------
// CheckButton

CheckButton::CheckButton(QWidget* parent) : QAbstractButton(parent) { init(); }

CheckButton::CheckButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  init();
}

void CheckButton::init() {
  connect(this, &QAbstractButton::clicked, this, [this] { setValue(value_ == 1 ? 0 : 1); });
}

void CheckButton::setValue(int v) {
  if (v == value_) return;
  value_ = v;
  update();
  emit checkClick();
}

void CheckButton::setFace(FaceFn face) {
  face_ = std::move(face);
  update();
}

QSize CheckButton::sizeHint() const { return buttonHint(this, text()); }

void CheckButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (face_) {
    paintFace(p, face_, this, value_ == 1 || isDown());
    return;
  }
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  opt.state |= value_ == 1 ? QStyle::State_On
               : value_ == 2 ? QStyle::State_NoChange
                             : QStyle::State_Off;
  if (isDown()) opt.state |= QStyle::State_Sunken;
  style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
}

// ---------------------------------------------------------------------------
// PictureButton

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  connect(this, &QAbstractButton::clicked, this, &PictureButton::commandClick);
}

void PictureButton::setFace(FaceFn face) {
  face_ = std::move(face);
  update();
}

QSize PictureButton::sizeHint() const { return buttonHint(this, text()); }

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (face_) {
    paintFace(p, face_, this, isDown());
    return;
  }
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  if (hasFocus()) opt.state |= QStyle::State_HasFocus;
  style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
  // Enter on a focused command button presses it.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    e->accept();
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// ComboBox

namespace {
// The application's style with one change: the drop-down of a combo box is
// a plain list under (or above) the control, with a scroll bar, for both
// kinds of combo. Styles such as Fusion open a list-only combo as a menu
// laid over the control instead; that menu shows every item and takes no
// notice of maxVisibleItems(), so the number of rows set for the list would
// be lost.
//
// It also paints every combo box with one shared palette per set of colours.
// The style keeps the pictures of a combo box in the application's picture
// cache under a name that holds the palette's identity, and every widget's
// palette is an object of its own: without sharing, each window opened would
// add pictures and names that no control ever looks up again.
class ComboListStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      QStyleOptionComboBox shared(*combo);
      shared.palette = sharedPalette(combo->palette);
      QProxyStyle::drawComplexControl(control, &shared, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // The first palette seen with these colours (a few per program).
  const QPalette& sharedPalette(const QPalette& p) const {
    for (const QPalette& known : palettes_)
      if (known == p) return known;
    if (palettes_.size() >= kMaxPalettes) return p;
    palettes_.push_back(p);
    return palettes_.back();
  }
  static constexpr size_t kMaxPalettes = 64;
  mutable std::deque<QPalette> palettes_;
};

// One instance for all combo boxes, owned by the application.
QStyle* comboListStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ComboListStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}
}  // namespace

ComboBox::ComboBox(QWidget* parent) : ComboBox(DropDownCombo, parent) {}

ComboBox::ComboBox(Style style, QWidget* parent) : QComboBox(parent) {
  // Before anything builds the list: its frame and scroll arrows follow the
  // style it is made with.
  setStyle(comboListStyle());
  setInsertPolicy(QComboBox::NoInsert);
  setDuplicatesEnabled(true);
  // Clicks and Tab give the focus, the wheel does not (see wheelEvent).
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::activated, this, [this](int i) {
    listIndex_ = i;
    emit comboClick();
  });
  setComboStyle(style);
}

void ComboBox::setComboStyle(Style style) {
  const QString keep = text();
  setEditable(style == DropDownCombo);
  hookEditor();
  if (isEditable()) lineEdit()->setText(keep);
}

void ComboBox::hookEditor() {
  if (QLineEdit* le = lineEdit()) {
    setCompleter(nullptr);
    // Qt picks the item that has the typed text when Enter is pressed in
    // the edit part or the box loses the focus, and reports it as activated:
    // a click. Only a pick in the list (mouse, arrow keys) is one, so the
    // box does not listen to its edit part for that. These are connections
    // that QComboBox makes inside itself (checked against Qt 6.4.2, Debian
    // 12); the combo box tests in tst_controls notice when a later Qt makes
    // them otherwise.
    QObject::disconnect(le, SIGNAL(returnPressed()), this, nullptr);
    QObject::disconnect(le, SIGNAL(editingFinished()), this, nullptr);
    connect(le, &QLineEdit::textEdited, this, &ComboBox::onTextEdited, Qt::UniqueConnection);
  }
}

void ComboBox::onTextEdited() {
  listIndex_ = -1;
  emit change();
}

QString ComboBox::text() const { return isEditable() ? lineEdit()->text() : currentText(); }

void ComboBox::setText(const QString& t) {
  const int idx = findText(t, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  QComboBox::setCurrentIndex(idx);
  if (isEditable()) lineEdit()->setText(t);
  listIndex_ = idx;
  emit change();
}

void ComboBox::setListIndex(int i) {
  if (i < 0 || i >= count()) {
    QComboBox::setCurrentIndex(-1);
    if (isEditable()) lineEdit()->clear();
    listIndex_ = -1;
    return;
  }
  QComboBox::setCurrentIndex(i);
  if (isEditable()) lineEdit()->setText(itemText(i));
  listIndex_ = i;
  emit comboClick();
}

void ComboBox::addItem(const QString& t) {
  const QString keep = text();
  QComboBox::addItem(t);
  // The first item would become the current one and take over the text.
  if (listIndex_ < 0 && currentIndex() != -1) {
    QComboBox::setCurrentIndex(-1);
    if (isEditable()) lineEdit()->setText(keep);
  }
}

void ComboBox::clear() {
  QComboBox::clear();
  if (isEditable()) lineEdit()->clear();
  listIndex_ = -1;
}

void ComboBox::wheelEvent(QWheelEvent* e) {
  // A box without the keyboard focus leaves the wheel to its parents, so
  // that turning it over a window scrolls the window's view (or does
  // nothing) instead of changing a list the user never chose to work.
  if (!hasFocus()) {
    e->ignore();
    return;
  }
  QComboBox::wheelEvent(e);
}

void ComboBox::setBackColor(const QColor& c) {
  colors::setBack(this, c);
  if (QLineEdit* le = lineEdit()) colors::setBack(le, c);
}

// ---------------------------------------------------------------------------
// TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TextBox::change);
}

void TextBox::setBackColor(const QColor& c) { colors::setBack(this, c); }

// ---------------------------------------------------------------------------
// Label

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setForeColor(const QColor& c) { colors::setFore(this, c); }

void Label::setTransparent(bool on) { setAutoFillBackground(!on); }

void Label::setShrinkToFit(bool on) {
  shrinkToFit_ = on;
  update();
}

QFont Label::shownFont() const {
  QFont f = font();
  if (!shrinkToFit_) return f;
  const int room = contentsRect().width() - 2 * margin();
  qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
  while (size > 4 && QFontMetrics(f).horizontalAdvance(text()) > room) {
    size -= 0.5;
    f.setPointSizeF(size);
  }
  return f;
}

void Label::paintEvent(QPaintEvent* e) {
  if (!shrinkToFit_ || QFontMetrics(font()).horizontalAdvance(text()) <= contentsRect().width() - 2 * margin()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setFont(shownFont());
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
             int(alignment()) | Qt::TextSingleLine, text());
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit labelClick();
}

// ---------------------------------------------------------------------------
// Mouse events in twips

namespace mouse {
MouseTwips twipsOf(const QMouseEvent* e, const QWidget* source, const QWidget* within) {
  const Qt::MouseButtons b = e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
  QPoint p = e->position().toPoint();
  if (source && within && source != within) p = source->mapTo(within, p);
  return {((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
              ((b & Qt::MiddleButton) ? 4 : 0),
          keys::shiftState(e->modifiers()), twips::fromPx(p.x()), twips::fromPx(p.y())};
}
}  // namespace mouse

void MouseTwipsControl::mousePressEvent(QMouseEvent* e) {
  const MouseTwips m = mouse::twipsOf(e, this, this);
  emit mouseDown(m.button, m.shift, m.x, m.y);
}

void MouseTwipsControl::mouseMoveEvent(QMouseEvent* e) {
  const MouseTwips m = mouse::twipsOf(e, this, this);
  emit mouseMove(m.button, m.shift, m.x, m.y);
}

void MouseTwipsControl::mouseReleaseEvent(QMouseEvent* e) {
  const MouseTwips m = mouse::twipsOf(e, this, this);
  emit mouseUp(m.button, m.shift, m.x, m.y);
}

// ---------------------------------------------------------------------------
// ImageBox

ImageBox::ImageBox(QWidget* parent) : MouseTwipsControl(parent) {}

void ImageBox::setImage(const QImage& img) {
  image_ = img;
  update();
}

void ImageBox::setFace(FaceFn face) {
  face_ = std::move(face);
  update();
}

void ImageBox::setStretch(bool on) {
  stretch_ = on;
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (face_) {
    face_(p, rect(), false);
  } else if (!image_.isNull()) {
    if (stretch_)
      p.drawImage(rect(), image_);
    else
      p.drawImage(0, 0, image_);
  }
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  MouseTwipsControl::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit imageClick();
}

// ---------------------------------------------------------------------------
// Frame

Frame::Frame(QWidget* parent) : MouseTwipsControl(parent) {}

void Frame::setBorder(bool on) {
  border_ = on;
  update();
}

void Frame::setBackColor(const QColor& c) { colors::setBack(this, c); }

void Frame::paintEvent(QPaintEvent*) {
  if (!border_) return;
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

// ---------------------------------------------------------------------------
// Line

Line::Line(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  relayout();
}

void Line::setPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  relayout();
}

void Line::setColor(const QColor& c) {
  color_ = c;
  update();
}

void Line::relayout() {
  const QRect r = QRect(QPoint(twips::toPx(x1_), twips::toPx(y1_)),
                        QPoint(twips::toPx(x2_), twips::toPx(y2_)))
                      .normalized()
                      .adjusted(-width_, -width_, width_, width_);
  setGeometry(r);
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(color_, width_));
  const QPoint o = pos();
  p.drawLine(QPoint(twips::toPx(x1_), twips::toPx(y1_)) - o,
             QPoint(twips::toPx(x2_), twips::toPx(y2_)) - o);
}

// ---------------------------------------------------------------------------
// ProgressBar

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}
