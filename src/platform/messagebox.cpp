#include "platform/messagebox.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {
bool& showDialogsInTests() {
  static bool on = false;
  return on;
}

// The window of `w` when it is shown and not minimised.
QWidget* shownWindow(QWidget* w) {
  if (!w) return nullptr;
  w = w->window();
  return w->isVisible() && !w->isMinimized() ? w : nullptr;
}

bool keptOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A window of the program a box may stand over: shown, and no popup, tip
// or start-up picture.
bool canOwn(QWidget* w) {
  if (!shownWindow(w) || w != w->window()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

MsgBoxService::Responder& responder() {
  static MsgBoxService::Responder r;
  return r;
}

QList<MsgBoxCall>& callLog() {
  static QList<MsgBoxCall> log;
  return log;
}

QString buttonText(int answer) {
  switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("キャンセル");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("再試行(&R)");
    case vbIgnore: return QStringLiteral("無視(&I)");
    case vbYes: return QStringLiteral("はい(&Y)");
    case vbNo: return QStringLiteral("いいえ(&N)");
    default: return QString();
  }
}

QMessageBox::ButtonRole buttonRole(int answer) {
  switch (answer) {
    case vbCancel:
    case vbAbort: return QMessageBox::RejectRole;
    case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    default: return QMessageBox::AcceptRole;
  }
}

QMessageBox::Icon iconOf(int style) {
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int showDialog(const MsgBoxCall& call) {
  // A child dialog of its owner: the window system keeps it above the
  // owner (also above a window kept on top) and Qt centres it there.
  QMessageBox box(iconOf(call.style), call.title, call.prompt, QMessageBox::NoButton, call.owner.data());
  if (call.owner && keptOnTop(call.owner)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QHash<QAbstractButton*, int> answerOf;
  const QList<int> answers = MsgBoxService::answersOf(call.style);
  const int def = MsgBoxService::defaultAnswer(call.style);
  for (int a : answers) {
    QPushButton* b = box.addButton(buttonText(a), buttonRole(a));
    answerOf.insert(b, a);
    if (a == def) box.setDefaultButton(b);
    if (a == vbCancel || (answers.size() == 1)) box.setEscapeButton(b);
  }
  // A box that a busy handler shows is answered with the ordinary pointer.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  return answerOf.value(box.clickedButton(), answers.contains(vbCancel) ? vbCancel : def);
}
}  // namespace

QList<int> MsgBoxService::answersOf(int style) {
  switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

int MsgBoxService::defaultAnswer(int style) {
  const QList<int> answers = answersOf(style);
  const int i = (style & 0x300) >> 8;
  return answers.value(i < answers.size() ? i : 0);
}

QWidget* MsgBoxService::ownerFor(QWidget* owner) {
  if (QWidget* w = shownWindow(owner)) return w;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* w = shownWindow(QApplication::activeModalWidget())) return w;
  if (QWidget* w = shownWindow(QApplication::activeWindow())) return w;
  // None active (just after another box closed, before the window system
  // has activated a window again): the topmost shown window, one kept on
  // top before the others, the newest of equals.
  QWidget* best = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (canOwn(w) && (!best || keptOnTop(w) || !keptOnTop(best))) best = w;
  return best;
}

void MsgBoxService::setShowDialogs(bool on) { showDialogsInTests() = on; }

void MsgBoxService::setResponder(Responder r) { responder() = std::move(r); }

const QList<MsgBoxCall>& MsgBoxService::calls() { return callLog(); }

void MsgBoxService::clearCalls() { callLog().clear(); }

int MsgBox(QWidget* owner, const QString& prompt, int style, const QString& title) {
  MsgBoxCall call;
  call.prompt = prompt;
  call.style = style;
  call.title = title.isEmpty() ? QString::fromUtf16(kApplicationTitle) : title;
  call.owner = MsgBoxService::ownerFor(owner);
  if (responder()) {
    call.answer = responder()(call);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
             (qEnvironmentVariableIsSet("LUMARIX_TEST") && !showDialogsInTests())) {
    // Tests never wait for a person: take the default button.
    call.answer = MsgBoxService::defaultAnswer(style);
    std::fprintf(stderr, "MsgBox [%s] %s (style %d) -> %d\n", qPrintable(call.title),
                 qPrintable(call.prompt), style, call.answer);
  } else {
    call.answer = showDialog(call);
  }
  callLog().append(call);
  return call.answer;
}
