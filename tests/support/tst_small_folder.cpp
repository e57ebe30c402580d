// A run killed while its small folder (small_folder.h) is mounted leaves
// nothing mounted, whatever signal ends it: the mount is the test
// process's alone and goes with it. The holder (small_folder_holder)
// mounts one and is killed; this test, outside its namespace, looks at the
// machine's mounts then.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <sys/mount.h>

#include <csignal>

namespace {
// Whether `path` is a mount point in the table `mountinfo`
// (/proc/<pid>/mountinfo: the mount point is the fifth field, its blanks
// written as \040).
bool mountedIn(const QString& mountinfo, const QString& path) {
  QFile table(mountinfo);
  if (!table.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 4 && QFile::decodeName(QByteArray(fields[4]).replace("\\040", " ")) == path) return true;
  }
  return false;
}
}  // namespace

class TstSmallFolder : public QObject {
  Q_OBJECT

 private slots:
  void killedWhileMounted_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGKILL (and CTest's time-out)") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
  }
  void killedWhileMounted() {
    QFETCH(int, signal);
    QProcess holder;
    holder.start(QStringLiteral(LUMARIX_SMALL_FOLDER_HOLDER), {});
    QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
    const auto stop = qScopeGuard([&] {
      holder.kill();
      holder.waitForFinished();
    });
    while (!holder.canReadLine() && holder.state() == QProcess::Running) holder.waitForReadyRead(1000);
    const QString said = QString::fromLocal8Bit(holder.readLine()).trimmed();
    if (said.startsWith(QStringLiteral("skip "))) QSKIP(qPrintable(said.mid(5)));
    QVERIFY2(said.startsWith(QStringLiteral("mounted /")), qPrintable(said));
    const QString path = said.mid(8);
    // Whatever happens below, nothing stays mounted here.
    const auto unmount = qScopeGuard([&] {
      if (mountedIn(QStringLiteral("/proc/self/mountinfo"), path))
        ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
      QDir().rmdir(path);
    });

    // Mounted for the holder, and for it alone.
    QVERIFY(mountedIn(QStringLiteral("/proc/%1/mountinfo").arg(holder.processId()), path));
    QVERIFY(!mountedIn(QStringLiteral("/proc/self/mountinfo"), path));

    QCOMPARE(::kill(pid_t(holder.processId()), signal), 0);
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    QCOMPARE(holder.exitCode(), signal);
    // Nothing mounted is left, and the folder goes as any other.
    QVERIFY(!mountedIn(QStringLiteral("/proc/self/mountinfo"), path));
    QVERIFY2(QDir().rmdir(path), qPrintable(path));
  }
};

QTEST_GUILESS_MAIN(TstSmallFolder)
#include "tst_small_folder.moc"
