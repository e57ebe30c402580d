// SEL_PRINTER against the private CUPS server of the "cups" test fixture.
#include <QtTest>

#include "app/quorv_bas.h"
#include "fixture.h"
#include "platform/printers.h"

class TestQuorvPrinter : public ProgramTest {
  Q_OBJECT
  QString original_;

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("LUMARIX_CUPS_DIR"))
      QSKIP("needs the private CUPS server: run through ctest (fixture \"cups\")");
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    original_ = printers::defaultPrinter();
    QVERIFY(!printers::list().isEmpty());
  }
  void cleanupTestCase() {
    if (!original_.isEmpty()) printers::setDefaultPrinter(original_);
  }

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
    QTest::newRow("other case") << "lumarixpdf1";
  }
  void unknownNamesChangeNothing() {
    QFETCH(QString, name);
    QVERIFY(printers::setDefaultPrinter("LumarixPDF2"));
    SEL_PRINTER(name);
    QCOMPARE(printers::defaultPrinter(), QStringLiteral("LumarixPDF2"));
  }
};

QTEST_GUILESS_MAIN(TestQuorvPrinter)
#include "tst_quorv_printer.moc"
