// A run killed while it holds a folder of its own (a small full folder,
// small_folder.h, or a folder made read-only, private_mounts.h) leaves
// nothing running, nothing mounted and no folder that cannot be removed,
// whatever signal ends it: the mount is the process's alone and goes with
// it, and the holder ends with the test that started it. The holder
// (small_folder_holder) mounts one and is killed, or the test process that
// started it is: this test program plays that test process too (started
// with --hold KIND). This test stays outside those namespaces and looks at
// the machine's mounts.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "helper_process.h"
#include "mount_table.h"
#include "waits.h"

namespace {
// Starts the holder of `kind` as a test starts a helper: it ends with this
// process. Without `mayMount` it has no right to mount, as for a plain
// user (root keeps its other rights). A `temp` folder becomes its
// temporary folder.
void startHolder(QProcess& holder, const QString& kind, bool mayMount, const QString& temp = {}) {
  if (!temp.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp);
    holder.setProcessEnvironment(env);
  }
  const pid_t test = ::getpid();
  holder.setChildProcessModifier([test, mayMount] {
    testsupport::endWithParent(test);
    if (!mayMount) ::prctl(PR_CAPBSET_DROP, CAP_SYS_ADMIN, 0, 0, 0);
  });
  holder.start(QStringLiteral(LUMARIX_SMALL_FOLDER_HOLDER), {kind});
}

// The next line `process` writes, once it is there.
QString nextLine(QProcess& process) {
  for (const QDeadlineTimer until(testsupport::kWaitMs);
       !process.canReadLine() && process.state() == QProcess::Running && !until.hasExpired();)
    process.waitForReadyRead(int(until.remainingTime()));
  return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// --hold KIND: a test process that starts the holder of KIND, passes on
// its pid ("holder <pid>") and what it says, and waits to be killed.
int holdThroughTest(const QString& kind) {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  QProcess holder;
  startHolder(holder, kind, true);
  if (!holder.waitForStarted(testsupport::kWaitMs)) return 2;
  std::printf("holder %lld\n", holder.processId());
  std::printf("%s\n", nextLine(holder).toLocal8Bit().constData());
  std::fflush(stdout);
  for (;;) ::pause();
}

// A process, watched through its pidfd whoever its parent is.
bool endsWithin(int pidfd, int ms) {
  pollfd p{pidfd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1;
}
}  // namespace

class TstSmallFolder : public QObject {
  Q_OBJECT

 private slots:
  // The holder, or the test process that started it, is killed while the
  // folder is mounted; a holder that may not mount is killed after it said
  // why (a skipped test).
  void killedWhileHolding_data() {
    QTest::addColumn<QString>("kind");    // what the holder holds
    QTest::addColumn<bool>("mayMount");   // with the right to mount
    QTest::addColumn<QString>("killed");  // "holder" or "test"
    QTest::addColumn<int>("signal");
    QTest::newRow("small folder, holder: SIGKILL (and CTest's time-out)")
        << "small" << true << "holder" << int(SIGKILL);
    QTest::newRow("small folder, holder: SIGTERM") << "small" << true << "holder" << int(SIGTERM);
    QTest::newRow("small folder, holder: SIGINT (Ctrl+C)") << "small" << true << "holder" << int(SIGINT);
    QTest::newRow("small folder, its test: SIGKILL") << "small" << true << "test" << int(SIGKILL);
    QTest::newRow("small folder, its test: SIGTERM") << "small" << true << "test" << int(SIGTERM);
    QTest::newRow("read-only folder, holder: SIGKILL") << "read-only" << true << "holder" << int(SIGKILL);
    QTest::newRow("read-only folder, holder: SIGTERM") << "read-only" << true << "holder" << int(SIGTERM);
    QTest::newRow("read-only folder, its test: SIGKILL") << "read-only" << true << "test" << int(SIGKILL);
    QTest::newRow("read-only folder, its test: SIGTERM") << "read-only" << true << "test" << int(SIGTERM);
    QTest::newRow("small folder not mounted, holder: SIGKILL") << "small" << false << "holder" << int(SIGKILL);
    QTest::newRow("read-only folder not mounted, holder: SIGKILL") << "read-only" << false << "holder" << int(SIGKILL);
  }
  void killedWhileHolding() {
    QFETCH(QString, kind);
    QFETCH(bool, mayMount);
    QFETCH(QString, killed);
    QFETCH(int, signal);
    QTemporaryDir temp;  // the holder's temporary folder
    QVERIFY(temp.isValid());
    QProcess process;  // the holder, or the test process that started it
    if (killed == "holder") {
      startHolder(process, kind, mayMount, temp.path());
    } else {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("TMPDIR"), temp.path());
      process.setProcessEnvironment(env);
      testsupport::endWithTest(process);
      process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), kind});
    }
    QVERIFY2(process.waitForStarted(testsupport::kWaitMs), qPrintable(process.errorString()));
    const auto stop = qScopeGuard([&] {
      process.kill();
      process.waitForFinished(testsupport::kWaitMs);
    });
    qint64 holderPid = process.processId();
    if (killed == "test") {
      const QString first = nextLine(process);
      QVERIFY2(first.startsWith(QStringLiteral("holder ")), qPrintable(first));
      holderPid = first.mid(7).toLongLong();
    }
    // The holder seen through a pidfd: it is found gone after its parent
    // went, and is never mistaken for another process with its pid.
    const int holder = int(::syscall(SYS_pidfd_open, pid_t(holderPid), 0));
    QVERIFY2(holder >= 0, qPrintable(QString::fromLocal8Bit(std::strerror(errno))));
    const auto stopHolder = qScopeGuard([&] {
      if (!endsWithin(holder, 0)) {
        ::syscall(SYS_pidfd_send_signal, holder, SIGKILL, nullptr, 0);
        endsWithin(holder, testsupport::kWaitMs);
      }
      ::close(holder);
    });

    const QString said = nextLine(process);
    const bool skipped = said.startsWith(QStringLiteral("skip "));
    QString path;
    // Whatever happens below, nothing stays mounted here and the folder goes.
    const auto unmount = qScopeGuard([&] {
      if (path.isEmpty()) return;
      if (mounttable::mountedIn(QStringLiteral("/proc/self/mountinfo"), path))
        ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
      QDir().rmdir(path);
    });
    if (mayMount && !skipped) {
      QVERIFY2(said.startsWith(QStringLiteral("mounted /")), qPrintable(said));
      path = said.mid(8);
      QCOMPARE(QDir(QFileInfo(path).absolutePath()).canonicalPath(), QDir(temp.path()).canonicalPath());
      // Mounted for the holder, and for it alone.
      QVERIFY(mounttable::mountedIn(QStringLiteral("/proc/%1/mountinfo").arg(holderPid), path));
      QVERIFY(!mounttable::mountedIn(QStringLiteral("/proc/self/mountinfo"), path));
    } else {
      QVERIFY2(skipped, qPrintable(said));
    }

    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(testsupport::kWaitMs));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    // The holder has gone with its test; nothing mounted is left, the
    // folder goes as any other, and there is nothing else.
    QVERIFY2(endsWithin(holder, testsupport::kWaitMs), "the holder outlived the test that started it");
    if (!path.isEmpty()) {
      QVERIFY(!mounttable::mountedIn(QStringLiteral("/proc/self/mountinfo"), path));
      QVERIFY2(QDir().rmdir(path), qPrintable(path));
    }
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    if (skipped && mayMount) QSKIP(qPrintable(said.mid(5)));
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--hold")) return holdThroughTest(args[2]);
  TstSmallFolder test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_small_folder.moc"
