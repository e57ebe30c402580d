// SEL_PRINTER against the private CUPS server of the "cups" test fixture.
#include <QtTest>

#include "app/quorv_bas.h"
#include "platform/printers.h"
#include "fixture.h"
#include "private_cups.h"

// Switches the default printer through SEL_PRINTER and reads it back from the print system. All of
// it is skipped when the private server is not there. Each check first sets a known default, so a
// result cannot come from an earlier slot.
class TestQuorvPrinter : public ProgramTest {
  Q_OBJECT
  std::unique_ptr<testsupport::DefaultPrinterKept> printerKept_;

 private slots:
  void initTestCase() {
    SKIP_WITHOUT_PRIVATE_CUPS();
    printerKept_ = std::make_unique<testsupport::DefaultPrinterKept>();
    QVERIFY(!printers::list().isEmpty());
  }
  void cleanupTestCase() { printerKept_.reset(); }

  void selectsThePrinterByExactName() {
    QVERIFY(printers::setDefaultPrinter("LumarixPDF1"));
    SEL_PRINTER("LumarixPDF2");
    QCOMPARE(printers::defaultPrinter(), QStringLiteral("LumarixPDF2"));
    SEL_PRINTER("Lumarix-Mark");
    QCOMPARE(printers::defaultPrinter(), QStringLiteral("Lumarix-Mark"));
  }

  void unknownNamesChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "NoSuchPrinter";
    // The name must match in case too: `LumarixPDF1` exists, this spelling does not.
    QTest::newRow("other case") << "lumarixpdf1";
  }
  void unknownNamesChangeNothing() {
    QFETCH(QString, name);
    // Starts from a printer none of the rows names, so a wrong match on `lumarixpdf1` would show.
    QVERIFY(printers::setDefaultPrinter("LumarixPDF2"));
    SEL_PRINTER(name);
    QCOMPARE(printers::defaultPrinter(), QStringLiteral("LumarixPDF2"));
  }
};

QTEST_GUILESS_MAIN(TestQuorvPrinter)
#include "tst_quorv_printer.moc"
