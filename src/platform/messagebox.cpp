#include "platform/messagebox.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {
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
  QMessageBox box(iconOf(call.style), call.title, call.prompt, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QHash<QAbstractButton*, int> answerOf;
  const QList<int> answers = MsgBoxService::answersOf(call.style);
  const int def = MsgBoxService::defaultAnswer(call.style);
  for (int a : answers) {
    QPushButton* b = box.addButton(buttonText(a), buttonRole(a));
    answerOf.insert(b, a);
    if (a == def) box.setDefaultButton(b);
    if (a == vbCancel || (answers.size() == 1)) box.setEscapeButton(b);
  }
  box.exec();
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

void MsgBoxService::setResponder(Responder r) { responder() = std::move(r); }

const QList<MsgBoxCall>& MsgBoxService::calls() { return callLog(); }

void MsgBoxService::clearCalls() { callLog().clear(); }

int MsgBox(const QString& prompt, int style, const QString& title) {
  MsgBoxCall call;
  call.prompt = prompt;
  call.style = style;
  call.title = title.isEmpty() ? QString::fromUtf16(kApplicationTitle) : title;
  if (responder()) {
    call.answer = responder()(call);
  } else if (qEnvironmentVariableIsSet("LUMARIX_TEST") ||
             !qobject_cast<QApplication*>(QCoreApplication::instance())) {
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
