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

QString buttonText(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::OK: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("キャンセル");
    case MsgAnswer::Abort: return QStringLiteral("中止(&A)");
    case MsgAnswer::Retry: return QStringLiteral("再試行(&R)");
    case MsgAnswer::Ignore: return QStringLiteral("無視(&I)");
    case MsgAnswer::Yes: return QStringLiteral("はい(&Y)");
    case MsgAnswer::No: return QStringLiteral("いいえ(&N)");
  }
  return QString();
}

QMessageBox::ButtonRole buttonRole(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Cancel:
    case MsgAnswer::Abort: return QMessageBox::RejectRole;
    case MsgAnswer::Yes: return QMessageBox::YesRole;
    case MsgAnswer::No: return QMessageBox::NoRole;
    default: return QMessageBox::AcceptRole;
  }
}

QMessageBox::Icon iconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

MsgAnswer showDialog(const MsgBoxCall& call) {
  // A child dialog of its owner: the window system keeps it above the
  // owner (also above a window kept on top) and Qt centres it there.
  QMessageBox box(iconOf(call.style.icon), call.title, call.prompt, QMessageBox::NoButton, call.owner.data());
  if (call.owner && keptOnTop(call.owner)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QHash<QAbstractButton*, MsgAnswer> answerOf;
  const QList<MsgAnswer> answers = MsgBoxService::answersOf(call.style);
  const MsgAnswer def = MsgBoxService::defaultAnswer(call.style);
  for (MsgAnswer a : answers) {
    QPushButton* b = box.addButton(buttonText(a), buttonRole(a));
    answerOf.insert(b, a);
    if (a == def) box.setDefaultButton(b);
    if (a == MsgAnswer::Cancel || (answers.size() == 1)) box.setEscapeButton(b);
  }
  // A box that a busy handler shows is answered with the ordinary pointer.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  return answerOf.value(box.clickedButton(), answers.contains(MsgAnswer::Cancel) ? MsgAnswer::Cancel : def);
}
}  // namespace

QList<MsgAnswer> MsgBoxService::answersOf(MsgStyle style) {
  using A = MsgAnswer;
  switch (style.buttons) {
    case MsgButtons::OKCancel: return {A::OK, A::Cancel};
    case MsgButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    case MsgButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MsgButtons::YesNo: return {A::Yes, A::No};
    case MsgButtons::RetryCancel: return {A::Retry, A::Cancel};
    case MsgButtons::OK: break;
  }
  return {A::OK};
}

MsgAnswer MsgBoxService::defaultAnswer(MsgStyle style) {
  const QList<MsgAnswer> answers = answersOf(style);
  const int i = int(style.defaultButton);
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

MsgAnswer MsgBox(QWidget* owner, const QString& prompt, MsgStyle style, const QString& title) {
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
    std::fprintf(stderr, "MsgBox [%s] %s -> %s\n", qPrintable(call.title), qPrintable(call.prompt),
                 qPrintable(buttonText(call.answer).remove(QLatin1Char('&'))));
  } else {
    call.answer = showDialog(call);
  }
  callLog().append(call);
  return call.answer;
}
