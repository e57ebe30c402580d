#pragma once

// The controls every window is built from, with the event rules the windows
// rely on:
//  - setting an option button or a check box in code runs its click handler
//    at once (an option button only when it was off);
//  - a combo box raises its change for every keystroke in its edit part and
//    for every text set in code, even the same text;
//  - key handlers get the key as a key code (keyDown) and as a character code
//    (keyPress) and swallow it by setting it to 0;
//  - places and sizes are in twips (15 twips = 1 pixel).
//
// Handlers are connected to the signals; every signal is emitted
// synchronously, inside the call that caused it.

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/colors.h"
#include "platform/twips.h"

class QPainter;

// Paints a graphical control's face into `r`; `down` asks for the pressed /
// selected look.
using FaceFn = std::function<void(QPainter&, const QRect&, bool down)>;

// Colours of controls (colors::fromBGR reads the stored form).
namespace colors {
void setFore(QWidget* w, const QColor& c);  // text colour of any control
void setBack(QWidget* w, const QColor& c);  // opaque back colour of any control
}  // namespace colors

// ---------------------------------------------------------------------------
// Keys as the handlers see them.

namespace keys {
// Key code of a key event, in the numbering the handlers use (Backspace 8,
// Tab 9, Enter 13, Shift 16, Ctrl 17, Alt 18, Esc 27, Space 32, Left 37,
// Up 38, Right 39, Down 40, Delete 46, '0'..'9' 48..57, 'A'..'Z' 65..90,
// keypad digits 96..105, F1.. 112..); 0 for a key without such a code.
int keyCode(const QKeyEvent* e);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt, added up.
int shiftState(Qt::KeyboardModifiers m);
// Character code of the key (8 Backspace, 13 Enter, 27 Esc, the character's
// code for a typed character); 0 when the key types no character.
int keyAscii(const QKeyEvent* e);
// The codes the windows' key handlers compare with (Enter is 13 as a key
// code and as a character code alike).
enum class Key { Tab = 9, Return = 13, Shift = 16, Up = 38, Down = 40 };
constexpr bool operator==(int code, Key k) { return code == int(k); }
}  // namespace keys

// The focus and key events of a focusable control, raised by one object
// that every such control owns (`events`):
//  - gotFocus / lostFocus follow the control's focus (a drop-down list that
//    opens takes no focus from its combo box);
//  - keyDown (key code) and keyPress (character code) come from one key
//    dispatcher, which first lets the window preview the key (see Form) and
//    then asks the control, in this order: window key down, control key
//    down, window key press, control key press. Setting the code to 0
//    anywhere swallows the key; a changed character code is typed instead.
// Connect them through the control array (connectAll finds `events`) or
// directly: connect(box->events, &ControlEvents::keyPress, ...).
class ControlEvents : public QObject {
  Q_OBJECT
 public:
  // Owned by `control`; watches its focus. The focus the control takes or
  // leaves with its window's activation while the program is busy
  // (platform/busy.h) raises neither gotFocus nor lostFocus.
  explicit ControlEvents(QWidget* control);
  // The events object of control `w`, or nullptr.
  static ControlEvents* of(QWidget* w);

 signals:
  void gotFocus();
  void lostFocus();
  void keyDown(int& keyCode, int shift);
  void keyPress(int& keyAscii);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool focused_ = false;
};

// Implemented by a window that previews the keys of its controls.
class KeyPreviewer {
 public:
  virtual ~KeyPreviewer() = default;
  virtual bool previewsKeys() const = 0;
  virtual void previewKeyDown(int& keyCode, int shift) = 0;
  virtual void previewKeyPress(int& keyAscii) = 0;
};

// A mouse event as the handlers see it: the button (1 left, 2 right,
// 4 middle; for a move, the buttons held), the shift state and the place in
// twips.
struct MouseTwips {
  int button = 0, shift = 0, x = 0, y = 0;
};
namespace mouse {
// The event that `source` received, placed relative to the top-left corner
// of `within` (the same widget, or one that contains it).
MouseTwips twipsOf(const QMouseEvent* e, const QWidget* source, const QWidget* within);
}  // namespace mouse

namespace keys {
// Installs the key dispatcher on the application (done by every control's
// events object and every window on construction; harmless to call again).
void installDispatcher();
}  // namespace keys

// ---------------------------------------------------------------------------

class OptionButton;

// The option buttons that exclude each other. Unlike an exclusive
// QButtonGroup, every button of the group may be off at once.
class OptionGroup : public QObject {
  Q_OBJECT
 public:
  explicit OptionGroup(QObject* parent = nullptr);
  void addButton(OptionButton* b);
  void removeButton(OptionButton* b);
  OptionButton* selected() const;  // the button that is on, or nullptr

 private:
  friend class OptionButton;
  std::vector<QPointer<OptionButton>> buttons_;
};

// Option button: a plain radio button, or graphical (face painted by the
// window, drawn "down" while the button is on).
class OptionButton : public QAbstractButton {
  Q_OBJECT
 public:
  ControlEvents* const events = new ControlEvents(this);  // focus and keys
  explicit OptionButton(QWidget* parent = nullptr);
  OptionButton(const QString& caption, QWidget* parent = nullptr);

  bool value() const { return value_; }
  // true while off: the other buttons of the group go off (their handlers do
  // not run), then optionClick is emitted at once. true while on: nothing.
  // false: the button goes off; no handler runs.
  void setValue(bool on);

  void setGroup(OptionGroup* g);  // same as g->addButton(this)

  // Graphical look: the face function paints the button (down = on or pressed).
  void setFace(FaceFn face);

  QSize sizeHint() const override;

 signals:
  void optionClick();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  friend class OptionGroup;
  void init();
  bool value_ = false;
  QPointer<OptionGroup> group_;
  FaceFn face_;
};

// Check box: plain, or graphical (face drawn "down" while checked).
// Value 0 unchecked, 1 checked (2 greyed is kept as set).
class CheckButton : public QAbstractButton {
  Q_OBJECT
 public:
  ControlEvents* const events = new ControlEvents(this);  // focus and keys
  explicit CheckButton(QWidget* parent = nullptr);
  CheckButton(const QString& caption, QWidget* parent = nullptr);

  int value() const { return value_; }
  // Emits checkClick when the value changes; the same value does nothing.
  void setValue(int v);

  void setFace(FaceFn face);

  QSize sizeHint() const override;

 signals:
  void checkClick();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void init();
  int value_ = 0;
  FaceFn face_;
};

// Graphical command button. A user click, Space, Enter on the focused button
// or click() from code emit commandClick.
class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  ControlEvents* const events = new ControlEvents(this);  // focus and keys
  explicit PictureButton(QWidget* parent = nullptr);

  void setFace(FaceFn face);  // without a face: an ordinary push-button look

  QSize sizeHint() const override;

 signals:
  void commandClick();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  FaceFn face_;
};

// Combo box: a drop-down combo (editable text) or a drop-down list.
//  - change: every keystroke that changes the edit part, and every setText()
//    from code, even with the same text. Not raised by a pick from the list
//    or by setListIndex().
//  - comboClick: an item picked by the user in the list (mouse, arrow keys,
//    typing in a drop-down list) and every setListIndex(i) with a valid i
//    from code. Typing into a drop-down combo, Enter and leaving the box
//    raise no click, even when the typed text is an item's.
// Adding items never changes the text; Enter adds nothing to the list;
// typing is not completed from the list. Both kinds open a
// plain list under the control that shows maxVisibleItems() rows and
// scrolls, whatever the application's style would draw.
// The wheel picks the next or previous item (a comboClick) only while the
// box has the keyboard focus (clicked or reached with Tab, in the active
// window), as a native list; the wheel gives it no focus. Without the
// focus the wheel goes on to what holds the box: a view that scrolls
// (Form::ClientView) scrolls, anything else does nothing.
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  ControlEvents* const events = new ControlEvents(this);  // focus and keys
  enum Style { DropDownCombo = 0, DropDownList = 2 };
  explicit ComboBox(QWidget* parent = nullptr);
  explicit ComboBox(Style style, QWidget* parent = nullptr);

  void setComboStyle(Style style);

  QString text() const;
  // Drop-down combo: sets the edit text; drop-down list: selects the item
  // with exactly that text (none when no item has it). Emits change.
  void setText(const QString& text);

  // Index of the item the text came from; -1 after typing, after a text set
  // in code that no item has, and while nothing is chosen.
  int listIndex() const { return listIndex_; }
  // Selects item i and takes its text; emits comboClick (not change).
  // -1 clears the choice (and the text of a drop-down list) and emits nothing.
  void setListIndex(int i);

  void addItem(const QString& text);
  int listCount() const { return count(); }
  QString list(int i) const { return itemText(i); }
  void clear();  // the items and the text

  void setBackColor(const QColor& c);

 signals:
  void change();
  void comboClick();

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  void hookEditor();
  void onTextEdited();
  int listIndex_ = -1;
};

// Single-line text box. change follows every change of the text (typed or
// set in code, not a set to the same text).
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  ControlEvents* const events = new ControlEvents(this);  // focus and keys
  explicit TextBox(QWidget* parent = nullptr);

  void setBackColor(const QColor& c);
  void setRightAligned(bool right) {
    setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }

 signals:
  void change();
};

// Label: caption text, transparent or with a back colour; clickable.
class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr);

  QString caption() const { return text(); }
  void setCaption(const QString& s) { setText(s); }
  void setForeColor(const QColor& c);
  void setTransparent(bool on);
  // A one-line caption wider than the label is drawn in a smaller size of
  // the label's font, so that it always shows whole.
  void setShrinkToFit(bool on);
  // The font the caption is drawn in now.
  QFont shownFont() const;

 signals:
  void labelClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool shrinkToFit_ = false;
};

// The mouse events of a control as signals in twips relative to the
// control: the base of ImageBox and Frame.
class MouseTwipsControl : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;

 signals:
  void mouseDown(int button, int shift, int xTwips, int yTwips);
  void mouseMove(int button, int shift, int xTwips, int yTwips);
  void mouseUp(int button, int shift, int xTwips, int yTwips);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// Image control: shows an image or a face, may stretch; clickable, with
// mouse events in twips relative to the control.
class ImageBox : public MouseTwipsControl {
  Q_OBJECT
 public:
  explicit ImageBox(QWidget* parent = nullptr);

  void setImage(const QImage& img);
  const QImage& image() const { return image_; }
  void setFace(FaceFn face);
  void setStretch(bool on);

 signals:
  void imageClick();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QImage image_;
  FaceFn face_;
  bool stretch_ = false;
};

// Frame: a container with an optional border; child places are relative to
// its top-left corner. Mouse events in twips.
class Frame : public MouseTwipsControl {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr);

  void setBorder(bool on);
  void setBackColor(const QColor& c);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool border_ = true;
};

// Line from (x1, y1) to (x2, y2), in twips within the parent. It takes no
// mouse input: the parent underneath gets it.
class Line : public QWidget {
  Q_OBJECT
 public:
  explicit Line(QWidget* parent = nullptr);

  void setPoints(int x1, int y1, int x2, int y2);
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  void setColor(const QColor& c);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void relayout();
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  QColor color_ = Qt::black;
  int width_ = 1;
};

// Progress bar: Max and Value (placed with twips::place like every control).
class ProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  int max() const { return maximum(); }
  void setMax(int m) { setMaximum(m); }
};

// ---------------------------------------------------------------------------
// A control array: controls addressed by index, sharing one handler that
// receives the index. The controls belong to their parent widgets; the array
// only refers to them. Indexes may have gaps (null entries).
//
//   ControlArray<OptionButton> Option1;
//   Option1.set(i, new OptionButton(this));
//   Option1.connectAll(&OptionButton::optionClick, [this](int i) { Option1_Click(i); });
//   Option1(2)->setValue(true);
//   Text1.connectAll(&ControlEvents::keyPress, [this](int i, int& keyAscii) { ... });
template <class T>
class ControlArray {
 public:
  T* operator()(int i) const { return at(i); }
  T* at(int i) const {
    return (i >= 0 && i < int(items_.size())) ? items_[size_t(i)].data() : nullptr;
  }
  // Puts a control at index i (growing the array as needed) and returns it.
  T* set(int i, T* control) {
    if (i >= int(items_.size())) items_.resize(size_t(i) + 1);
    items_[size_t(i)] = control;
    return control;
  }
  int count() const { return int(items_.size()); }  // highest index + 1
  int indexOf(const QObject* control) const {
    for (int i = 0; i < count(); ++i)
      if (items_[size_t(i)] == control) return i;
    return -1;
  }

  // Connects `signal` of every control present now to f(index, signal args...).
  template <class C, class... A, class F>
  void connectAll(void (C::*signal)(A...), F f) {
    for (int i = 0; i < count(); ++i) connectOne(i, signal, f);
  }
  // The focus and key signals (&ControlEvents::gotFocus ...) connect to the
  // control's `events`.
  template <class C, class... A, class F>
  void connectOne(int i, void (C::*signal)(A...), F f) {
    T* c = at(i);
    if (!c) return;
    auto handler = [f, i](A... args) { f(i, std::forward<A>(args)...); };
    if constexpr (std::is_same_v<C, ControlEvents>)
      QObject::connect(c->events, signal, c, handler);
    else
      QObject::connect(c, signal, c, handler);
  }

 private:
  std::vector<QPointer<T>> items_;
};
