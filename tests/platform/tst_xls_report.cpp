// The report component: cell counting, the pages written to PDF and read
// back with poppler (pdfinfo, pdftoppm, pdftotext), a print job on a PDF
// queue of the private CUPS server that the "cups" test fixture starts
// (tests/cups/cups-test-server), and the preview handed to a hook.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "pdfcheck.h"
#include "private_cups.h"

#include "platform/printers.h"
#include "platform/xls_report.h"

namespace {

constexpr double kMmPerCell = 25.4 / 96;  // one cell of 15 twips
constexpr double kTolerance = 0.1;       // mm

// The mark picture of the mark cards: four black rows over a dark grey one.
QImage markPicture() {
  QImage img(15, 5, QImage::Format_RGB32);
  img.fill(Qt::black);
  for (int x = 0; x < 15; ++x) img.setPixel(x, 4, qRgb(63, 63, 64));
  return img;
}

// ---- reading PDFs back ----

// The server's page log line of the job that wrote `pdf` (its name ends in
// "-job_<id>.pdf"): "<queue> <user> <id> [<time>] total <pages> - <host>
// <title> <media> ...". Written when the job completes, so it is there once
// pdfcheck::waitForJobPdf has answered.
QString pageLogLine(const QString& pdf) {
  static const QRegularExpression id(QStringLiteral("-job_(\\d+)\\.pdf$"));
  const QRegularExpressionMatch m = id.match(pdf);
  if (!m.hasMatch()) return QString();
  QFile f(qEnvironmentVariable("LUMARIX_CUPS_DIR") + QStringLiteral("/log/page_log"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QStringList parts = line.split(u' ');
    if (parts.size() > 3 && parts[2] == m.captured(1)) return line;
  }
  return QString();
}

// The memo sheet's cells in mm from the paper's corner: margins 0.7 in and
// 0.75 in, columns of 928, 1280 and 4160 in 1/256 of a 7-pixel character,
// row 1 of 540 twips and the others of 270.
QRectF memoCell(int col, int row) {
  const double units[] = {928, 1280, 4160, 1280, 4160, 1280, 4160, 1280, 4160};
  double x = 0.7 * 25.4;
  for (int c = 0; c < col; ++c) x += units[c] * 7 / 256 * kMmPerCell;
  const double y = 0.75 * 25.4 + (row == 0 ? 0 : (540 + (row - 1) * 270) / 1440.0 * 25.4);
  return QRectF(x, y, units[col] * 7 / 256 * kMmPerCell, (row == 0 ? 540 : 270) / 1440.0 * 25.4);
}

}  // namespace

class TstXlsReport : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    for (const char* tool : {"pdfinfo", "pdftoppm", "pdftotext"})
      QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
               qPrintable(QStringLiteral("%1 is missing (package poppler-utils)").arg(tool)));
  }

  void cellAtCountsFromZero() {
    XlsReport r;
    QVERIFY(!r.CellAt(0, 0).valid);  // no page yet
    r.BeginReport();
    r.AddPage(QStringLiteral("LOTO"));
    const XlsReport::Cell c = r.CellAt(225, 166);
    QVERIFY(c.valid);
    QCOMPARE(c.col, 225);
    QCOMPARE(c.row, 166);
    const XlsReport::Cell off = r.CellAt(-4, 640);  // left of the card, past its bottom
    QVERIFY(off.valid);
    QCOMPARE(off.col, -4);
    QCOMPARE(off.row, 640);
    QVERIFY(!r.CellByMarker(QStringLiteral("**title")).valid);  // not on the card
    r.EndPage();
    QVERIFY(!r.CellAt(0, 0).valid);
    QCOMPARE(r.pageCount(), 1);
  }

  void cellByMarkerCountsFromOne() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("メモ"), QStringLiteral("1"));
    const XlsReport::Cell title = r.CellByMarker(QStringLiteral("**title"));
    QVERIFY(title.valid);
    QCOMPARE(title.col, 0);
    QCOMPARE(title.row, 0);
    const XlsReport::Cell b3 = r.CellByMarker(QStringLiteral("3"), 2);
    QVERIFY(b3.valid);
    QCOMPARE(b3.col, 1);
    QCOMPARE(b3.row, 2);
    const XlsReport::Cell i57 = r.CellByMarker(QStringLiteral("57"), 9);
    QCOMPARE(i57.col, 8);
    QCOMPARE(i57.row, 56);
    QVERIFY(!r.CellByMarker(QStringLiteral("**nothing")).valid);
    QVERIFY(!r.CellByMarker(QStringLiteral("0"), 2).valid);
    QVERIFY(!r.CellByMarker(QStringLiteral("3"), 0).valid);
    QVERIFY(!r.CellByMarker(QStringLiteral("B"), 2).valid);
    QVERIFY(!r.CellByMarker(QString(), 2).valid);
  }

  void unknownSheetAddsNoPage() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("Sheet1"));
    QCOMPARE(r.pageCount(), 0);
    QVERIFY(!r.CellAt(0, 0).valid);
    r.AddPage(QStringLiteral("LOTO"));
    r.AddPage(QStringLiteral("Numbers"));
    QCOMPARE(r.pageCount(), 2);
    r.BeginReport();  // nothing of the earlier run remains
    QCOMPARE(r.pageCount(), 0);
    QVERIFY(!r.CellAt(0, 0).valid);
  }

  void copiesRepeatThePage() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("3"));
    r.EndPage();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("x"));
    r.EndPage();
    QCOMPARE(r.pageCount(), 4);
  }

  // Marks of a LOTO card land where their cells are, on an 83 x 160 mm page;
  // what lies off the card is cut off.
  void lotoMarksOnThePdf() {
    XlsReport r;
    r.ReportSetting1 = 0;
    r.ReportSetting6 = 0;
    r.BeginReport();
    r.ReportSetting3 = 6;
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(225, 166), markPicture());
    r.AddPicture(r.CellAt(0, 186), markPicture());
    r.AddPicture(r.CellAt(-4, 300), markPicture());  // left of the card
    r.AddPicture(r.CellAt(100, 604), markPicture());  // across the bottom edge
    r.AddPicture(r.CellAt(100, 640), markPicture());  // below the card
    r.EndPage();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(25, 265), markPicture());
    r.EndPage();
    r.ReportTitle(QStringLiteral("ロト７マークシート印刷"));
    r.ReportFileName(QStringLiteral("LOTO7.xls"));
    QCOMPARE(r.pageCount(), 2);

    const QString pdf = dir_.filePath(QStringLiteral("loto.pdf"));
    QVERIFY2(r.printToPdf(pdf), qPrintable(r.lastError()));
    QCOMPARE(r.lastError(), QString());
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 2);
    QVERIFY2(qAbs(info.pageMm.width() - 83) < 0.5 && qAbs(info.pageMm.height() - 160) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(info.pageMm.width()).arg(info.pageMm.height())));

    constexpr int kDpi = 1200;
    const QVector<QRectF> blobs = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    const QRectF m = pdfcheck::nearest(blobs, 59.53, 43.92);
    QVERIFY2(qAbs(m.left() - 59.53) < kTolerance && qAbs(m.top() - 43.92) < kTolerance,
             qPrintable(QStringLiteral("mark at %1, %2 mm").arg(m.left()).arg(m.top())));
    QVERIFY(qAbs(m.width() - 15 * kMmPerCell) < kTolerance);
    QVERIFY(qAbs(m.height() - 5 * kMmPerCell) < kTolerance);
    const QRectF first = pdfcheck::nearest(blobs, 0, 186 * kMmPerCell);
    QVERIFY(qAbs(first.left()) < kTolerance && qAbs(first.top() - 186 * kMmPerCell) < kTolerance);

    // Column -4: only the part on the card, from its left edge.
    for (const QRectF& b : blobs) {
      if (qAbs(b.top() - 300 * kMmPerCell) > 1) continue;
      QVERIFY(b.left() < kTolerance);
      QVERIFY(b.width() < 11 * kMmPerCell + kTolerance);
    }
    // Row 604 reaches past the card's 160 mm; row 640 lies wholly below it.
    for (const QRectF& b : blobs) {
      QVERIFY(b.bottom() <= 160 + kTolerance);
      if (b.top() > 150) QVERIFY(b.height() < 5 * kMmPerCell - kTolerance);
    }
    QCOMPARE(blobs.size(), 4);

    const QList<QRectF> second = pdfcheck::marks(pdfcheck::render(pdf, 2, kDpi), kDpi);
    QCOMPARE(second.size(), 1);
    QVERIFY(qAbs(second[0].left() - 25 * kMmPerCell) < kTolerance);
    QVERIFY(qAbs(second[0].top() - 265 * kMmPerCell) < kTolerance);
  }

  // A cell of the Numbers card is 15 twips wide and 45 high; the card is
  // 83 x 160 mm as well.
  void numbersCellsAreThreePixelsHigh() {
    XlsReport r;
    r.ReportSetting2 = -2;
    r.BeginReport();
    r.AddPage(QStringLiteral("Numbers"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(225, 49), markPicture());
    r.AddPicture(r.CellAt(0, 185), markPicture());
    r.EndPage();
    const QString pdf = dir_.filePath(QStringLiteral("numbers.pdf"));
    QVERIFY2(r.printToPdf(pdf), qPrintable(r.lastError()));
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 1);
    QVERIFY(qAbs(info.pageMm.width() - 83) < 0.5 && qAbs(info.pageMm.height() - 160) < 0.5);

    constexpr int kDpi = 1200;
    const QVector<QRectF> blobs = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    QCOMPARE(blobs.size(), 2);
    const QRectF m = pdfcheck::nearest(blobs, 59.53, 38.89);
    QVERIFY2(qAbs(m.left() - 59.53) < kTolerance && qAbs(m.top() - 49 * 45 / 1440.0 * 25.4) < kTolerance,
             qPrintable(QStringLiteral("mark at %1, %2 mm").arg(m.left()).arg(m.top())));
    QVERIFY(qAbs(m.height() - 5 * kMmPerCell) < kTolerance);  // the picture keeps its own size
    const QRectF low = pdfcheck::nearest(blobs, 0, 185 * 45 / 1440.0 * 25.4);
    QVERIFY(qAbs(low.top() - 185 * 45 / 1440.0 * 25.4) < kTolerance);
  }

  // The memo: A4, the title in A1, texts in their cells, odd rows shaded.
  void memoTitleAndCells() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("メモ"), QStringLiteral("1"));
    r.SetValue(r.CellByMarker(QStringLiteral("**title")), QStringLiteral("第1234回 MiniLoto 予想 Lumarix2"));
    r.SetValue(r.CellByMarker(QStringLiteral("3"), 2), QStringLiteral("17"));
    r.SetValue(r.CellByMarker(QStringLiteral("3"), 3), QStringLiteral("1,5,12,20,31"));
    r.SetValue(r.CellByMarker(QStringLiteral("4"), 4), QStringLiteral("56"));
    r.EndPage();
    r.ReportTitle(QStringLiteral("Lumarix予想印刷"));
    QCOMPARE(r.pageCount(), 1);

    const QString pdf = dir_.filePath(QStringLiteral("memo.pdf"));
    QVERIFY2(r.printToPdf(pdf), qPrintable(r.lastError()));
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 1);
    QVERIFY(qAbs(info.pageMm.width() - 210) < 0.5 && qAbs(info.pageMm.height() - 297) < 0.5);

    const QList<std::pair<QString, QRectF>> words = pdfcheck::words(pdf);
    // The title starts in A1 and runs on over the empty cells to its right.
    const QRectF title = pdfcheck::wordBox(words, QStringLiteral("第1234回"));
    QVERIFY2(!title.isNull(), "no title");
    const QRectF a1 = memoCell(0, 0);
    QVERIFY(title.left() >= a1.left() - kTolerance && title.left() < a1.left() + 2);
    QVERIFY(title.center().y() > a1.top() && title.center().y() < a1.bottom());
    QVERIFY(title.height() > 4);  // 18 pt
    const QRectF lumarix = pdfcheck::wordBox(words, QStringLiteral("Lumarix2"));
    QVERIFY(lumarix.right() > memoCell(2, 0).left());
    // B3: right-aligned, D4 likewise; C3: centred.
    const QRectF b3 = memoCell(1, 2);
    const QRectF v = pdfcheck::wordBox(words, QStringLiteral("17"));
    QVERIFY2(b3.contains(v.center()), qPrintable(QStringLiteral("17 at %1, %2").arg(v.left()).arg(v.top())));
    QVERIFY(v.right() > b3.right() - 1.5);
    QVERIFY(v.height() < 4);  // 11 pt
    const QRectF d4 = memoCell(3, 3);
    QVERIFY(d4.contains(pdfcheck::wordBox(words, QStringLiteral("56")).center()));
    const QRectF c3 = memoCell(2, 2);
    const QRectF t = pdfcheck::wordBox(words, QStringLiteral("1,5,12,20,31"));
    QVERIFY(c3.contains(t.center()));
    QVERIFY(qAbs(t.center().x() - c3.center().x()) < 0.5);
    // The marker text itself is never printed.
    QVERIFY(pdfcheck::wordBox(words, QStringLiteral("**title")).isNull());

    // The shading of B3 (#D9D9D9) and none in B4, drawn at 96 dpi.
    const QImage page = r.renderPage(0, 96);
    QCOMPARE(page.size(), QSize(794, 1123));
    auto px = [&](const QRectF& mm, double fx, double fy) {
      return page.pixelColor(int((mm.left() + mm.width() * fx) / 25.4 * 96),
                             int((mm.top() + mm.height() * fy) / 25.4 * 96));
    };
    QCOMPARE(px(memoCell(8, 2), 0.5, 0.5), QColor(0xD9, 0xD9, 0xD9));
    QCOMPARE(px(memoCell(1, 3), 0.5, 0.5), QColor(Qt::white));
    QCOMPARE(px(memoCell(0, 2), 0.5, 0.5), QColor(Qt::white));  // column A is not shaded
    QCOMPARE(px(memoCell(1, 52), 0.5, 0.5), QColor(0xD9, 0xD9, 0xD9));  // row 53, the last on the paper
  }

  // A ticket wider than its column, between two numbers, is drawn narrower
  // within its cell, never cut; with empty neighbours a text runs over them.
  void memoLongTicketsStayWhole() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("メモ"));
    r.SetValue(r.CellByMarker(QStringLiteral("3"), 2), QStringLiteral("1"));
    r.SetValue(r.CellByMarker(QStringLiteral("3"), 3), QStringLiteral("31,32,33,34,35,36,37"));
    r.SetValue(r.CellByMarker(QStringLiteral("3"), 4), QStringLiteral("56"));
    r.SetValue(r.CellByMarker(QStringLiteral("4"), 3), QStringLiteral("31,32,33,34,35,36,37,38,39"));
    r.EndPage();
    const QString pdf = dir_.filePath(QStringLiteral("memo-long.pdf"));
    QVERIFY2(r.printToPdf(pdf), qPrintable(r.lastError()));
    const QList<std::pair<QString, QRectF>> words = pdfcheck::words(pdf);
    const QRectF c3 = memoCell(2, 2);
    const QRectF t = pdfcheck::wordBox(words, QStringLiteral("31,32,33,34,35,36,37"));
    QVERIFY2(!t.isNull(), "the ticket is not whole");
    QVERIFY(t.left() >= c3.left() - kTolerance && t.right() <= c3.right() + kTolerance);
    QVERIFY(t.width() > c3.width() * 0.8);
    // Row 4 has empty neighbours: the text keeps its width, centred on C4.
    const QRectF c4 = memoCell(2, 3);
    const QRectF u = pdfcheck::wordBox(words, QStringLiteral("31,32,33,34,35,36,37,38,39"));
    QVERIFY2(!u.isNull(), "the ticket is not whole");
    QVERIFY(u.width() > c4.width());
    QVERIFY(qAbs(u.center().x() - c4.center().x()) < 0.5);
  }

  // Rows that do not fit above the memo's bottom margin go on to a second
  // sheet of paper, but only when they hold something.
  void memoFlowsOntoASecondSheet() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("メモ"));
    r.SetValue(r.CellByMarker(QStringLiteral("53"), 2), QStringLiteral("51"));
    QCOMPARE(r.pageCount(), 1);
    r.SetValue(r.CellByMarker(QStringLiteral("57"), 9), QStringLiteral("1,2,3"));
    QCOMPARE(r.pageCount(), 2);
    r.EndPage();
    const QString pdf = dir_.filePath(QStringLiteral("memo2.pdf"));
    QVERIFY2(r.printToPdf(pdf), qPrintable(r.lastError()));
    QCOMPARE(pdfcheck::info(pdf).pages, 2);
  }

  void failuresAreReported() {
    XlsReport r;
    r.BeginReport();
    QVERIFY(!r.printToPdf(dir_.filePath(QStringLiteral("empty.pdf"))));
    QVERIFY(!r.lastError().isEmpty());
    QVERIFY(!r.PrintOut());
    QVERIFY(!r.lastError().isEmpty());
    QVERIFY(!r.Preview(400, 700));
    QVERIFY(r.renderPage(0, 96).isNull());
    r.AddPage(QStringLiteral("LOTO"));
    QVERIFY(!r.printToPdf(dir_.filePath(QStringLiteral("no-such-folder/x.pdf"))));
    QVERIFY(!r.lastError().isEmpty());
    QVERIFY(r.printToPdf(dir_.filePath(QStringLiteral("ok.pdf"))));
    QCOMPARE(r.lastError(), QString());
    QVERIFY(!r.SelectPrinter(0, QStringLiteral("NoSuchPrinter")));
    QVERIFY(!r.PrintOut());
    QVERIFY2(r.lastError().contains(QStringLiteral("NoSuchPrinter")), qPrintable(r.lastError()));
  }

  void previewHandsThePagesOver() {
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(0, 0), markPicture());
    r.EndPage();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.EndPage();
    QList<QImage> pages;
    QSize size;
    int calls = 0;
    XlsReport::setPreviewHook([&](const QList<QImage>& p, QSize s) {
      pages = p;
      size = s;
      ++calls;
    });
    r.ReportSetting8 = -1;
    const bool shown = r.Preview(400, 700);
    XlsReport::setPreviewHook(nullptr);
    QVERIFY(shown);
    QCOMPARE(calls, 1);
    QCOMPARE(size, QSize(400, 700));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].size(), QSize(314, 605));  // 83 x 160 mm at 96 dpi
    QCOMPARE(pages[0].pixelColor(7, 2), QColor(Qt::black));
    QCOMPARE(pages[0].pixelColor(7, 4), QColor(63, 63, 64));
    QCOMPARE(pages[0].pixelColor(15, 2), QColor(Qt::white));
    QCOMPARE(pages[1].pixelColor(7, 2), QColor(Qt::white));
    // Without a hook, a test opens no window.
    QVERIFY(r.Preview(800, 700));
    QCOMPARE(calls, 1);
  }

  // Outside the tests Preview opens a modal preview window of the size asked
  // for, showing every page on its paper.
  void previewOpensAModalWindow_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::newRow("memo") << QStringLiteral("メモ") << 1 << QSize(800, 700) << QSizeF(210, 297);
    QTest::newRow("LOTO") << QStringLiteral("LOTO") << 2 << QSize(400, 700) << QSizeF(83, 160);
    QTest::newRow("Numbers") << QStringLiteral("Numbers") << 2 << QSize(400, 700) << QSizeF(83, 160);
  }
  void previewOpensAModalWindow() {
    QFETCH(QString, sheet);
    QFETCH(int, pages);
    QFETCH(QSize, size);
    QFETCH(QSizeF, paperMm);
    XlsReport r;
    r.BeginReport();
    for (int i = 0; i < pages; ++i) {
      r.AddPage(sheet, QStringLiteral("1"));
      if (sheet == QStringLiteral("メモ"))
        r.SetValue(r.CellByMarker(QStringLiteral("**title")), QStringLiteral("第1回 Loto7 予想 Lumarix2"));
      else
        r.AddPicture(r.CellAt(225, 166), markPicture());
      r.EndPage();
    }
    r.ReportTitle(QStringLiteral("Lumarix予想印刷"));
    QSize seen;
    bool modal = false;
    int shownPages = -1;
    QString title;
    QSizeF paper;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QPrintPreviewDialog*>(w);
        if (!d || !d->isVisible()) continue;
        const auto* view = d->findChild<QPrintPreviewWidget*>();
        if (view && view->pageCount() == 0) return;  // still drawing
        seen = d->size();
        modal = d->isModal();
        title = d->windowTitle();
        shownPages = view ? view->pageCount() : -1;
        paper = d->printer()->pageLayout().pageSize().size(QPageSize::Millimeter);
        d->reject();
      }
    });
    poll.start();
    const QByteArray test = qgetenv("LUMARIX_TEST");
    qunsetenv("LUMARIX_TEST");
    const bool shown = r.Preview(size.width(), size.height());
    if (!test.isNull()) qputenv("LUMARIX_TEST", test);
    poll.stop();
    QVERIFY2(shown, qPrintable(r.lastError()));
    // The height asked for; the width asked for unless the toolbar needs
    // more to show every tool.
    QCOMPARE(seen.height(), size.height());
    QVERIFY2(seen.width() >= size.width(), qPrintable(QStringLiteral("%1 wide").arg(seen.width())));
    if (size.width() >= 800) QCOMPARE(seen.width(), size.width());
    QVERIFY(modal);
    QCOMPARE(title, QStringLiteral("Lumarix予想印刷"));
    QCOMPARE(shownPages, pages);
    QVERIFY2(qAbs(paper.width() - paperMm.width()) < 0.5 && qAbs(paper.height() - paperMm.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(paper.width()).arg(paper.height())));
  }

  // PrintOut sends every page to the selected queue of the private CUPS
  // server; the PDF queue writes what it receives to a file.
  void printOutToACupsQueue() {
    SKIP_WITHOUT_PRIVATE_CUPS();
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(225, 166), markPicture());
    r.EndPage();
    r.AddPage(QStringLiteral("LOTO"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(0, 186), markPicture());
    r.EndPage();
    r.ReportTitle(QStringLiteral("ロト７マークシート印刷"));
    r.ReportFileName(QStringLiteral("LOTO7.xls"));
    QVERIFY(r.SelectPrinter(0, QStringLiteral("LumarixPDF2")));
    const int last = pdfcheck::lastJobId();
    QVERIFY2(r.PrintOut(), qPrintable(r.lastError()));
    const QString pdf = pdfcheck::waitForJobPdf(last);
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no PDF");
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 2);
    QVERIFY2(qAbs(info.pageMm.width() - 83) < 0.5 && qAbs(info.pageMm.height() - 160) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(info.pageMm.width()).arg(info.pageMm.height())));
    constexpr int kDpi = 1200;
    const QVector<QRectF> blobs = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    const QString log = pageLogLine(pdf);
    QVERIFY2(log.startsWith(QStringLiteral("LumarixPDF2 ")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral(" ロト７マークシート印刷 ")), qPrintable(log));
    QCOMPARE(blobs.size(), 1);
    QVERIFY2(qAbs(blobs[0].left() - 59.53) < kTolerance && qAbs(blobs[0].top() - 43.92) < kTolerance,
             qPrintable(QStringLiteral("mark at %1, %2 mm").arg(blobs[0].left()).arg(blobs[0].top())));
  }

  // Without a selected printer the job goes to the user's default printer.
  void printOutWithoutSelectionUsesTheDefault() {
    SKIP_WITHOUT_PRIVATE_CUPS();
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    QVERIFY2(QDir::homePath().startsWith(qEnvironmentVariable("LUMARIX_CUPS_DIR")),
             "HOME must be private, or the test changes the user's own default printer");
    const QString original = printers::defaultPrinter();
    QVERIFY(printers::setDefaultPrinter(QStringLiteral("Lumarix-Mark")));
    XlsReport r;
    r.BeginReport();
    r.AddPage(QStringLiteral("Numbers"), QStringLiteral("1"));
    r.AddPicture(r.CellAt(225, 49), markPicture());
    r.EndPage();
    const int last = pdfcheck::lastJobId();
    const bool printed = r.PrintOut();
    if (!original.isEmpty()) printers::setDefaultPrinter(original);
    QVERIFY2(printed, qPrintable(r.lastError()));
    const QString pdf = pdfcheck::waitForJobPdf(last);
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no PDF");
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 1);
    QVERIFY(qAbs(info.pageMm.width() - 83) < 0.5 && qAbs(info.pageMm.height() - 160) < 0.5);
    const QString log = pageLogLine(pdf);
    QVERIFY2(log.startsWith(QStringLiteral("Lumarix-Mark ")), qPrintable(log));
  }
};

QTEST_MAIN(TstXlsReport)
#include "tst_xls_report.moc"
