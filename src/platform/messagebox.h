#pragma once

// Every message box of the program goes through MsgBox. Styles and answers
// use the classic constants. A test installs a responder that answers in
// place of the user; with LUMARIX_TEST set and no responder, no dialog ever
// opens: the call is recorded, printed to stderr and answered with the
// default button.
//
// A box belongs to the window whose handler shows it: it opens above that
// window and centred on it, and stays above it when the window is kept on
// top. The owner is the window passed in when it is shown; otherwise (a
// window still loading, or none given) the active window, or else the
// topmost of the program's shown windows (kept-on-top windows first).

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Buttons (style & 7)
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons (style & 0x70)
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button (style & 0x300); the first button when none is given.
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Answers
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct MsgBoxCall {
  QString prompt;
  int style = 0;
  QString title;
  int answer = 0;          // what MsgBox returned
  QPointer<QWidget> owner;  // the window the box stands over (null: none shown)
};

// The title of a message box that has none of its own: the application
// title, which is not the program's name.
inline constexpr char16_t kApplicationTitle[] = u"Tessaly";

// Shows the message over `owner` (the window whose handler asks; any
// widget of it will do) and returns the answer (vbOK .. vbNo). An empty
// title shows the application title.
int MsgBox(QWidget* owner, const QString& prompt, int style = vbOKOnly, const QString& title = QString());

class MsgBoxService {
 public:
  using Responder = std::function<int(const MsgBoxCall&)>;
  // Answers every later MsgBox instead of a dialog; an empty function removes it.
  static void setResponder(Responder r);
  static void clearResponder() { setResponder(nullptr); }
  // Every call so far (with its answer), oldest first.
  static const QList<MsgBoxCall>& calls();
  static void clearCalls();

  // The answers a style offers, in button order, and its default answer.
  static QList<int> answersOf(int style);
  static int defaultAnswer(int style);

  // The window a box asked for by `owner` stands over (see above).
  static QWidget* ownerFor(QWidget* owner);
  // Tests that check how a real box stands set this: every later MsgBox
  // without a responder opens its dialog even under LUMARIX_TEST.
  static void setShowDialogs(bool on);
};
