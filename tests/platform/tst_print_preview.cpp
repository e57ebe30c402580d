// The report's preview window opened at 400 x 700 pixels, the size the
// mark-sheet print asks for: every tool of its toolbar shows.
#include <QAbstractButton>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QtTest>

#include "platform/xls_report.h"
#include "waits.h"

class TestPrintPreview : public QObject {
  Q_OBJECT

 private slots:
  void everyToolShows_data() {
    QTest::addColumn<QSize>("asked");
    QTest::newRow("mark sheets 400 x 700") << QSize(400, 700);
    QTest::newRow("wide 1200 x 700") << QSize(1200, 700);
  }
  void everyToolShows() {
    QFETCH(QSize, asked);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto dialog = makePreviewDialog(&printer, nullptr, asked);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), testsupport::kWaitMs));
    QCOMPARE(dialog->height(), asked.height());
    QVERIFY(dialog->width() >= asked.width());
    if (asked.width() >= 1200) QCOMPARE(dialog->width(), asked.width());  // as asked where it fits
    QToolBar* tools = dialog->findChild<QToolBar*>();
    QVERIFY(tools);
    int shown = 0;
    for (QAction* a : tools->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      QWidget* w = tools->widgetForAction(a);
      QVERIFY2(w && w->isVisible(), qPrintable(a->text()));
      ++shown;
    }
    QVERIFY(shown >= 10);  // fit, zoom, orientation, pages, view, set-up, print
    for (QAbstractButton* b : tools->findChildren<QAbstractButton*>(QStringLiteral("qt_toolbar_ext_button")))
      QVERIFY(!b->isVisible());
  }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
