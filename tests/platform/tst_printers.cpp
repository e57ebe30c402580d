// Runs against the private CUPS server that the "cups" test fixture starts
// (tests/cups/cups-test-server): CUPS_SERVER and CUPS_SERVERROOT point at it,
// and HOME is a private folder, since libcups keeps the user's default printer
// in $HOME/.cups/lpoptions.
#include <cups/cups.h>
#include <pwd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

#include "platform/printers.h"
#include "helper_process.h"
#include "private_cups.h"
#include "waits.h"

namespace {
const QStringList kQueues = {"LumarixPDF1", "LumarixPDF2", "Lumarix-Mark"};

// Counting shows a doubled default flag as well as a lost one.
int countDefaults(const QList<PrinterInfo>& list) {
  int n = 0;
  for (const PrinterInfo& p : list) n += p.isDefault ? 1 : 0;
  return n;
}

// The default as a separate CUPS client sees it.
QString lpstatDefault() {
  // A process of its own sees what was stored, not what this one may hold in memory. "system
  // default destination: LumarixPDF1" gives the part after the last colon; a reply without a colon
  // gives an empty string. A run that fails or takes too long returns a text that matches no
  // queue, so the comparison fails with the reason in view.
  QProcess p;
  testsupport::endWithTest(p);
  p.start("lpstat", {"-d"});
  if (!p.waitForFinished(testsupport::kWaitMs)) return "<lpstat failed>";
  const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  const qsizetype colon = out.lastIndexOf(u':');
  return colon < 0 ? QString() : out.mid(colon + 1).trimmed();
}
}  // namespace

// The default printer outlives a single test, so the order counts: Qt Test runs the slots as
// declared, oneDefaultAtStart before setDefault changes anything, and noServer last. initTestCase
// records the starting default and cleanupTestCase puts it back.
class TstPrinters : public QObject {
  Q_OBJECT

  QString cupsDir_;
  QString originalDefault_;
  QString realLpoptions_;  // in the account's own home, which must stay untouched
  QByteArray realLpoptionsState_;

  // A missing file has a state of its own, so one created during the run counts as a change too.
  static QByteArray fileState(const QString& file) {
    QFileInfo fi(file);
    if (!fi.exists()) return "<none>";
    return QByteArray::number(fi.lastModified().toMSecsSinceEpoch()) + ":" +
           QByteArray::number(fi.size());
  }

 private slots:
  void initTestCase() {
    cupsDir_ = qEnvironmentVariable("LUMARIX_CUPS_DIR");
    if (cupsDir_.isEmpty() || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
      QSKIP(qPrintable(testsupport::privateCupsSkipReason()));
    // These would override the user's default printer.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    QVERIFY2(QDir::homePath().startsWith(cupsDir_),
             "HOME must be private, or the test changes the user's own default printer");
    QVERIFY2(!printers::list().isEmpty(), "the private CUPS server does not answer");
    originalDefault_ = printers::defaultPrinter();
    // HOME points at the private folder, so the account's real home comes from the password entry.
    // Without an entry the path stays empty and cleanupTestCase leaves out the comparison.
    if (const passwd* pw = getpwuid(geteuid()))
      realLpoptions_ = QString::fromLocal8Bit(pw->pw_dir) + "/.cups/lpoptions";
    realLpoptionsState_ = fileState(realLpoptions_);
  }

  void cleanupTestCase() {
    // Restored before the comparison, so that this last write is covered as well. Both values are
    // still empty when initTestCase skipped, and there is nothing to do then.
    if (!originalDefault_.isEmpty()) QVERIFY(printers::setDefaultPrinter(originalDefault_));
    if (!realLpoptions_.isEmpty()) QCOMPARE(fileState(realLpoptions_), realLpoptionsState_);
  }

  void listHasTestQueues_data() {
    QTest::addColumn<QString>("name");
    for (const QString& q : kQueues) QTest::newRow(qPrintable(q)) << q;
  }
  void listHasTestQueues() {
    QFETCH(QString, name);
    const QList<PrinterInfo> all = printers::list();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const PrinterInfo& p) { return p.deviceName == name; });
    QVERIFY2(it != all.end(), qPrintable(name + " is not listed"));
    QVERIFY2(it->driverName.contains("CUPS-PDF"), qPrintable(it->driverName));
    QCOMPARE(it->port, QString("cups-pdf:/"));
  }

  void oneDefaultAtStart() {
    const QList<PrinterInfo> all = printers::list();
    QCOMPARE(countDefaults(all), 1);
    QVERIFY(kQueues.contains(printers::defaultPrinter()));
  }

  void setDefault_data() {
    QTest::addColumn<QString>("name");
    // Each in turn, so that every row changes the default.
    QTest::newRow("LumarixPDF2") << "LumarixPDF2";
    QTest::newRow("Lumarix-Mark") << "Lumarix-Mark";
    QTest::newRow("LumarixPDF1") << "LumarixPDF1";
    // Setting the default that is already set must succeed too.
    QTest::newRow("same again") << "LumarixPDF1";
  }
  void setDefault() {
    QFETCH(QString, name);
    QVERIFY(printers::setDefaultPrinter(name));
    QCOMPARE(printers::defaultPrinter(), name);
    const QList<PrinterInfo> all = printers::list();
    QCOMPARE(countDefaults(all), 1);
    // A separate client and the file on disk must agree with the answer given in this process,
    // which shows that the change was saved.
    QCOMPARE(lpstatDefault(), name);
    QFile lpoptions(QDir::homePath() + "/.cups/lpoptions");
    QVERIFY(lpoptions.open(QIODevice::ReadOnly));
    QVERIFY(lpoptions.readAll().contains("Default " + name.toUtf8()));
  }

  void unknownNameLeavesDefault_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("no such printer") << "NoSuchPrinter";
    // Names must match exactly: these three differ from LumarixPDF2 by case, by a blank at the end
    // and by the missing digit.
    QTest::newRow("other case") << "lumarixpdf2";
    QTest::newRow("trailing blank") << "LumarixPDF2 ";
    QTest::newRow("prefix") << "LumarixPDF";
  }
  void unknownNameLeavesDefault() {
    QFETCH(QString, name);
    // No row resembles this name, so a loose match would show as a changed default.
    QVERIFY(printers::setDefaultPrinter("Lumarix-Mark"));
    QVERIFY(!printers::setDefaultPrinter(name));
    QCOMPARE(printers::defaultPrinter(), QString("Lumarix-Mark"));
  }

  // Without a reachable server there are simply no printers.
  void noServer() {
    // libcups takes a server name starting with a slash as the path of a socket.
    cupsSetServer(qPrintable(cupsDir_ + "/no-such.sock"));
    QVERIFY(printers::list().isEmpty());
    QCOMPARE(printers::defaultPrinter(), QString());
    QVERIFY(!printers::setDefaultPrinter("LumarixPDF1"));
    // cleanupTestCase still needs the server to restore the default.
    cupsSetServer(nullptr);  // back to CUPS_SERVER
    QVERIFY(!printers::list().isEmpty());
  }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstPrinters)
#include "tst_printers.moc"
