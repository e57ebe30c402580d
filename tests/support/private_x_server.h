#pragma once

// For tests of what happens on X11 itself (the keyboard focus, window
// properties, the selections of other programs), which the offscreen
// platform does not have: a private X server (Xvfb) on a free display, and
// another X program on it (tests/support/x_other_program.cpp, built as
// LUMARIX_X_OTHER_PROGRAM) that holds the focus and may own the selections
// without ever answering. Both end with the test however it ends
// (helper_process.h).
//
// A test program that needs them starts the server before its
// QApplication and runs on it with Qt's xcb platform:
//
//   int main(int argc, char** argv) {
//     testsupport::PrivateXServer x;
//     const bool onX = x.start();   // else its cases skip with x.why()
//     ...
//   }
//
// Without an X window manager: a window gets the focus only when a program
// sets it (Qt for a window it activates), and keys typed go to the window
// that holds it.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "helper_process.h"
#include "waits.h"

namespace testsupport {

class PrivateXServer {
 public:
  PrivateXServer() = default;
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.kill();
    server_.waitForFinished(testsupport::kWaitMs);
  }

  // Starts Xvfb on a display no other server uses (it picks one and names
  // it with -displayfd) and points DISPLAY at it, with Qt's xcb platform for
  // the application made afterwards. False, with the reason in why(), where
  // it cannot start.
  bool start() {
    server_.setProgram(QStringLiteral("Xvfb"));
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    endWithTest(server_);
    server_.start();
    if (!server_.waitForStarted(testsupport::kWaitMs)) {
      why_ = QStringLiteral("Xvfb (package xvfb) does not start: ") + server_.errorString();
      return false;
    }
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains('\n') && server_.state() == QProcess::Running && waited.elapsed() < testsupport::kWaitMs) {
      server_.waitForReadyRead(1000);
      out += server_.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
      why_ = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
      server_.kill();
      server_.waitForFinished(testsupport::kWaitMs);
      return false;
    }
    display_ = QStringLiteral(":%1").arg(number);
    qputenv("DISPLAY", display_.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
  }

  QString display() const { return display_; }
  QString why() const { return why_; }

 private:
  QProcess server_;
  QString display_;
  QString why_;
};

// The other program (x_other_program): its window takes the focus when it
// starts; with "--own PRIMARY" / "--own CLIPBOARD" it owns that selection
// and never answers a request for its data. It notes every such request and
// every key typed into its window.
class OtherXProgram {
 public:
  OtherXProgram() = default;
  OtherXProgram(const OtherXProgram&) = delete;
  OtherXProgram& operator=(const OtherXProgram&) = delete;
  ~OtherXProgram() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(testsupport::kWaitMs)) process_.kill();
    process_.waitForFinished(testsupport::kWaitMs);
  }

  // Starts it on the display in DISPLAY and waits until its window holds
  // the focus (and it owns what it was asked to own).
  bool start(const QStringList& arguments = {}) {
    process_.setProgram(QStringLiteral(LUMARIX_X_OTHER_PROGRAM));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTest(process_);
    process_.start();
    if (!process_.waitForStarted(testsupport::kWaitMs)) return false;
    if (!waitForLine(QStringLiteral("ready "))) return false;
    window_ = lineStartingWith(QStringLiteral("ready ")).mid(6).toUInt();
    return window_ != 0;
  }

  // Every line it has written so far (read without running the caller's
  // event loop).
  QStringList lines() {
    while (process_.canReadLine()) lines_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    process_.waitForReadyRead(0);
    while (process_.canReadLine()) lines_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    return lines_;
  }
  QString lineStartingWith(const QString& start) {
    for (const QString& line : lines())
      if (line.startsWith(start)) return line;
    return QString();
  }
  // Waits (the caller's event loop running) for a line starting with
  // `start`.
  bool waitForLine(const QString& start) {
    return QTest::qWaitFor([&] { return !lineStartingWith(start).isEmpty(); }, testsupport::kWaitMs);
  }
  // The requests it was sent for a selection's data ("request PRIMARY
  // UTF8_STRING", ...).
  QStringList requests() { return lines().filter(QRegularExpression(QStringLiteral("^request "))); }
  // The X window that holds the focus when it started.
  quint32 window() const { return window_; }

 private:
  QProcess process_;
  QStringList lines_;
  quint32 window_ = 0;
};

}  // namespace testsupport
