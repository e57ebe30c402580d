#pragma once

// Every message box of the program goes through MsgBox. A test installs a responder that answers in
// place of the user; with LUMARIX_TEST set and no responder, no dialog ever
// opens: the call is recorded, printed to stderr and answered with the
// default button.
//
// A box belongs to the window whose handler shows it: it opens above that
// window and centred on it, and stands above every shown window of the
// program (kept on top whenever one of them is). The owner is the window
// passed in when it is shown; otherwise (a window still loading, or none
// given) the active window, or else the topmost of the program's shown
// windows (kept-on-top windows first). While it stands, it and the window
// under it are kept in sight (windowservices::keepModalBoxInSight); when it
// closes, that window is active and in front again
// (windowservices::standAboveEveryWindow). It is at least as wide as its
// title needs (titleWidth), and as its widest line of text where the screen
// has room; the text is shown as plain text, and a counted number in it
// ("第2141回", "1,234回分", "3枚") is never broken over two lines: the box
// lays out a copy of the text with invisible word joiners in a label of its
// own, while what asks the box for its text (QMessageBox::text(),
// accessibility, a piece of it copied) gets the text as it was given.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The buttons a box offers, its icon and which button is the default (the
// first when none is given); a style names any of them, joined with |:
//   MsgBox(this, text, MsgButtons::OKCancel | MsgIcon::Exclamation, title)
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgDefault { First, Second, Third };
// What the user answered: the button clicked. Esc and the close box answer
// Cancel where the box has a Cancel button, OK on a box with OK alone; on
// any other box (はい/いいえ, 中止/再試行/無視) they do nothing: the question
// is answered with a button.
enum class MsgAnswer { OK = 1, Cancel, Abort, Retry, Ignore, Yes, No };

struct MsgStyle {
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  MsgDefault defaultButton = MsgDefault::First;

  constexpr MsgStyle() = default;
  constexpr MsgStyle(MsgButtons b) : buttons(b) {}
  constexpr MsgStyle(MsgIcon i) : icon(i) {}
  constexpr MsgStyle(MsgDefault d) : defaultButton(d) {}
  constexpr bool operator==(const MsgStyle&) const = default;
};

// The parts of two styles together (each part taken from the side that
// names it).
constexpr MsgStyle operator|(MsgStyle a, MsgStyle b) {
  MsgStyle s = a;
  if (b.buttons != MsgButtons::OK) s.buttons = b.buttons;
  if (b.icon != MsgIcon::None) s.icon = b.icon;
  if (b.defaultButton != MsgDefault::First) s.defaultButton = b.defaultButton;
  return s;
}
// Two parts named directly (an operator on two enumerations is only looked
// up with those types).
constexpr MsgStyle operator|(MsgButtons a, MsgIcon b) { return MsgStyle(a) | MsgStyle(b); }
constexpr MsgStyle operator|(MsgIcon a, MsgButtons b) { return MsgStyle(a) | MsgStyle(b); }
constexpr MsgStyle operator|(MsgButtons a, MsgDefault b) { return MsgStyle(a) | MsgStyle(b); }
constexpr MsgStyle operator|(MsgDefault a, MsgButtons b) { return MsgStyle(a) | MsgStyle(b); }
constexpr MsgStyle operator|(MsgIcon a, MsgDefault b) { return MsgStyle(a) | MsgStyle(b); }
constexpr MsgStyle operator|(MsgDefault a, MsgIcon b) { return MsgStyle(a) | MsgStyle(b); }

struct MsgBoxCall {
  QString prompt;
  MsgStyle style;
  QString title;
  MsgAnswer answer = MsgAnswer::OK;  // what MsgBox returned
  QPointer<QWidget> owner;           // the window the box stands over (null: none shown)
};

// The title of a message box that has none of its own: the application
// title, which is not the program's name.
inline constexpr char16_t kApplicationTitle[] = u"Tessaly";

// Shows the message over `owner` (the window whose handler asks; any
// widget of it will do) and returns the answer. An empty title shows the
// application title.
MsgAnswer MsgBox(QWidget* owner, const QString& prompt, MsgStyle style = {}, const QString& title = QString());

class MsgBoxService {
 public:
  using Responder = std::function<MsgAnswer(const MsgBoxCall&)>;
  // Answers every later MsgBox instead of a dialog; an empty function removes it.
  static void setResponder(Responder r);
  static void clearResponder() { setResponder(nullptr); }
  // Every call so far (with its answer), oldest first; kept only when the
  // environment variable LUMARIX_TEST is set (the tests set it).
  static const QList<MsgBoxCall>& calls();
  static void clearCalls();

  // The answers a style offers, in button order, and its default answer.
  static QList<MsgAnswer> answersOf(MsgStyle style);
  static MsgAnswer defaultAnswer(MsgStyle style);
  // What Esc and the close box answer: Cancel, or the one button of a box
  // that has one; MsgAnswer{} (no answer) for a box answered only with its
  // buttons.
  static MsgAnswer escapeAnswer(MsgStyle style);
  // The least width of a box titled `title`: the title in the title bar's
  // font (bold) and room for the window's icon and buttons.
  static int titleWidth(const QString& title);

  // The window a box asked for by `owner` stands over (see above).
  static QWidget* ownerFor(QWidget* owner);
  // Tests that check how a real box stands set this: every later MsgBox
  // without a responder opens its dialog even under LUMARIX_TEST.
  static void setShowDialogs(bool on);
};
