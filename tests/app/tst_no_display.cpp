// The program started without a usable display says so in one line and
// ends with exit code 1.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "helper_process.h"
#include "waits.h"

// Runs the program as a child process, once for each data row, and judges it only by how it exits
// and what it writes to standard error.
class TestNoDisplay : public QObject {
  Q_OBJECT
 private slots:
  void saysSoInOneLine_data() {
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY not set") << QString();
    QTest::newRow("DISPLAY unreachable") << QStringLiteral(":987");
  }
  void saysSoInOneLine() {
    QFETCH(QString, display);
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Left in place, an inherited platform choice such as offscreen, or a Wayland session, could
    // let the program start without the X display under test.
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    // The first row's null string leaves DISPLAY unset rather than set to nothing.
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    env.insert("APPDATA", dir.path());
    env.insert("XDG_RUNTIME_DIR", dir.path());
    QProcess p;
    p.setProcessEnvironment(env);
    testsupport::endWithTest(p);
    p.start(QStringLiteral(LUMARIX_PROGRAM), {});
    QVERIFY(p.waitForFinished(testsupport::kWaitMs));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);  // no abort
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Counts line ends, so a second line from Qt itself would fail here too.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("display"), qPrintable(err));
  }
};

// Creates no GUI application, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
