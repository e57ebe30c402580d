// How the grid control paints its cells: pictures and their alignment,
// flood bars, borders, colours, where texts go, and numbers shown whole.
#include <QPainter>
#include <QTest>

#include "platform/flexgrid.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/ui_font.h"
#include "painted_text.h"
#include "waits.h"

namespace {
Picture solid(int wPx, int hPx, QColor c) { return PictureBox(wPx * 15, hPx * 15, c).image(); }
}  // namespace

class TestFlexGridPaint : public QObject {
  Q_OBJECT
 private slots:
  void painting();
  void realFloodBorderAndTextPlacement();
  void numbersAreShownWhole_data();
  void numbersAreShownWhole();
  void aColumnOfNumbersInOneFont_data();
  void aColumnOfNumbersInOneFont();
};

void TestFlexGridPaint::painting() {
  FlexGrid g;
  g.setRows(3);
  g.setCols(4);
  g.setFixedCols(0);
  g.setRowHeightAll(450);  // 30 px
  g.setColWidth(-1, 600);  // 40 px
  g.setColWidth(3, 0);
  g.setGridBackColor(Qt::white);
  g.setGridBackColorFixed(Qt::gray);
  twips::place(&g, 0, 0, 3000, 2250);
  g.setCellPicture(1, 0, solid(10, 10, Qt::red));  // from the left-top corner
  g.setCellPicture(1, 1, solid(10, 10, Qt::red));
  g.setCellPictureAlignment(1, 1, FlexGrid::flexAlignCenterCenter);
  g.setCellFloodPercent(1, 2, 50);
  g.setCellFloodColor(1, 2, Qt::blue);
  g.setCellBackColor(2, 0, Qt::green);
  g.setTextMatrix(1, 3, "hidden in a zero-width column");
  g.setCellPictureAlignment(0, 1, FlexGrid::flexAlignCenterCenter);
  g.setCellPicture(0, 1, solid(10, 10, Qt::red));
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  const QImage img = g.grab().toImage();
  // Cell (r, c) starts at (1 + 40c, 1 + 30r): frame, then rows of 30 and
  // columns of 40 pixels, the header row being row 0.
  auto at = [&](int r, int c, int dx, int dy) {
    return QColor(img.pixel(1 + 40 * c + dx, 1 + 30 * r + dy));
  };
  QCOMPARE(at(1, 0, 2, 2), QColor(Qt::red));
  QCOMPARE(at(1, 0, 12, 12), QColor(Qt::white));
  QCOMPARE(at(1, 1, 2, 2), QColor(Qt::white));
  QCOMPARE(at(1, 1, 19, 14), QColor(Qt::red));  // (39 - 10) / 2 = 14, (29 - 10) / 2 = 9
  QCOMPARE(at(0, 1, 19, 14), QColor(Qt::red));  // header picture centred too
  QCOMPARE(at(0, 1, 2, 2), QColor(Qt::gray));
  QCOMPARE(at(1, 2, 5, 15), QColor(Qt::blue));
  QCOMPARE(at(1, 2, 30, 15), QColor(Qt::white));
  QCOMPARE(at(2, 0, 5, 5), QColor(Qt::green));
  // Past column 2 the grid's background shows: column 3 takes no place.
  QVERIFY(at(1, 3, 5, 5) != QColor(Qt::white));
}

void TestFlexGridPaint::realFloodBorderAndTextPlacement() {
  FlexGrid g;
  g.setRows(2);
  g.setCols(3);
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setRowHeightAll(450);  // 30 px
  g.setColWidth(-1, 1500);  // 100 px
  g.setGridBackColor(Qt::white);
  g.setGridColor(Qt::white);
  g.setScrollBars(0);
  twips::place(&g, 0, 0, 4800, 1200);
  // Shares as real numbers: two thirds stays two thirds.
  g.setCellFloodPercent(0, 0, 200.0 / 3);
  g.setCellFloodColor(0, 0, Qt::blue);
  QCOMPARE(g.cellFloodPercentReal(0, 0), 200.0 / 3);
  QCOMPARE(g.cellFloodPercent(0, 0), 67);
  g.setCellBorderRight(1, 0, QColor(179, 179, 179));
  QCOMPARE(g.cellBorderRight(1, 0), QColor(179, 179, 179));
  QVERIFY(!g.cellBorderRight(0, 0).isValid());
  // A number right, a text left (general alignment); over a picture when asked.
  g.setTextMatrix(0, 1, "7");
  g.setTextMatrix(0, 2, "ab");
  g.setTextBesidePicture(false);
  g.setCellPicture(1, 1, solid(10, 10, Qt::red));
  g.setTextMatrix(1, 1, "W");
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  const QImage img = g.grab().toImage();
  auto at = [&](int x, int y) { return QColor(img.pixel(1 + x, 1 + y)); };
  QCOMPARE(at(65, 15), QColor(Qt::blue));   // 99 px inner width x 2/3 = 66 px
  QCOMPARE(at(68, 15), QColor(Qt::white));
  QCOMPARE(at(99, 45), QColor(179, 179, 179));  // right edge of cell (1, 0)
  QCOMPARE(at(99, 15), QColor(Qt::white));
  auto inkIn = [&](int x0, int x1, int y0, int y1) {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (at(x, y) != QColor(Qt::white) && at(x, y) != QColor(Qt::red)) return true;
    return false;
  };
  QVERIFY(inkIn(150, 198, 2, 28) && !inkIn(101, 140, 2, 28));  // "7" at the right
  QVERIFY(inkIn(201, 230, 2, 28) && !inkIn(260, 298, 2, 28));  // "ab" at the left
  QVERIFY(inkIn(101, 112, 31, 59));  // "W" drawn over the picture
}

// A number wider than its cell is drawn in a font scaled down until it fits;
// a number that fits, and any other text, keeps the grid's font.
void TestFlexGridPaint::numbersAreShownWhole_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("colTwips");
  QTest::addColumn<double>("points");
  QTest::addColumn<bool>("fixed");
  QTest::addColumn<bool>("scaled");
  QTest::addColumn<bool>("picture");
  // The combination list's running numbers (fixed column, centred).
  QTest::newRow("10000 in 500 twips") << "10000" << 500 << 9.0 << true << true << false;
  QTest::newRow("77520 in 500 twips") << "77520" << 500 << 9.0 << true << true << false;
  QTest::newRow("9999 in 500 twips") << "9999" << 500 << 9.0 << true << true << false;
  QTest::newRow("999 in 500 twips") << "999" << 500 << 9.0 << true << false << false;
  // Interval tables: a long current interval, a large draw number label.
  QTest::newRow("6204 in 315 twips") << "6204" << 315 << 9.0 << false << true << false;
  QTest::newRow("2147483647 in 600 twips") << "2147483647" << 600 << 9.0 << true << true << false;
  // The main window's lists: a draw number in 900 twips, 12 point.
  QTest::newRow("2147483647 in 900 twips") << "2147483647" << 900 << 12.0 << false << true << false;
  QTest::newRow("2134 in 900 twips") << "2134" << 900 << 12.0 << false << false << false;
  QTest::newRow("-12.5 in 210 twips") << "-12.5" << 210 << 9.0 << false << true << false;
  // A number beside a picture is the picture's data: left as it is.
  QTest::newRow("beside a picture") << "2147483647" << 900 << 12.0 << false << false << true;
  QTest::newRow("a text is left as it is") << "abcdefghijkl" << 315 << 9.0 << false << false << false;
}

void TestFlexGridPaint::numbersAreShownWhole() {
  QFETCH(QString, text);
  QFETCH(int, colTwips);
  QFETCH(double, points);
  QFETCH(bool, fixed);
  QFETCH(bool, scaled);
  QFETCH(bool, picture);
  FlexGrid g;
  g.setRows(2);
  g.setCols(2);
  g.setGridFont(uiFont(points));
  g.setColWidth(0, colTwips);
  g.setColWidth(1, colTwips);
  g.setRowHeightAll(315);
  g.setFixedAlignment(0, FlexGrid::flexAlignCenterCenter);
  const int c = fixed ? 0 : 1;
  g.setTextMatrix(1, c, text);
  if (picture) g.setCellPicture(1, c, solid(20, 20, Qt::red));
  const QRect cell(10, 10, twips::toPx(colTwips), twips::toPx(315));
  testsupport::TextRecorder device(200, 50);
  {
    QPainter p(&device);
    g.paintCell(p, cell, 1, c);
  }
  QCOMPARE(device.texts().size(), 1);
  const testsupport::PaintedText& shown = device.texts().first();
  QCOMPARE(shown.text, text);
  QCOMPARE(shown.font != g.font(), scaled);
  bool number = false;
  text.toDouble(&number);
  if (!number || picture) return;
  // Within the cell, the grid line (its last pixel column) aside, and not
  // made smaller than it needs.
  const QString where = QStringLiteral("%1..%2 in %3..%4")
                            .arg(shown.box.left()).arg(shown.box.right()).arg(cell.left()).arg(cell.right());
  QVERIFY2(shown.box.left() >= cell.left() && shown.box.right() <= cell.right(), qPrintable(where));
  if (scaled) QVERIFY2(shown.box.width() >= 0.75 * (cell.width() - 5), qPrintable(where));
}

// A column of running numbers 1 .. 77,520 (the combination list's, 500
// twips, centred in the fixed column) with one font for its numbers: small
// and large numbers alike in the size that fits the widest, each whole; the
// size follows the column's texts when they change.
void TestFlexGridPaint::aColumnOfNumbersInOneFont_data() {
  QTest::addColumn<bool>("oneFont");
  QTest::newRow("one font") << true;
  QTest::newRow("each number fitted by itself") << false;
}

void TestFlexGridPaint::aColumnOfNumbersInOneFont() {
  QFETCH(bool, oneFont);
  constexpr int kRows = 77520;
  FlexGrid g;
  g.setGridFont(uiFont(9));
  g.setFixedRows(0);
  g.setCols(3);
  g.setRows(kRows);
  g.setColWidth(0, 500);
  g.setRowHeightAll(315);
  g.setFixedAlignment(0, FlexGrid::flexAlignCenterCenter);
  g.setColFitNumbers(0, oneFont);
  QCOMPARE(g.colFitNumbers(0), oneFont);
  QVERIFY(!g.colFitNumbers(1));
  for (int r = 0; r < kRows; ++r) g.setTextMatrix(r, 0, QString::number(r + 1));
  g.setTextMatrix(5, 1, "8");  // another column keeps the grid's font
  const QRect cell(10, 10, twips::toPx(500), twips::toPx(315));
  const auto paint = [&](int r, int c = 0) {
    testsupport::TextRecorder device(200, 50);
    {
      QPainter p(&device);
      g.paintCell(p, cell, r, c);
    }
    return device.texts().value(0);
  };
  const auto whole = [&](const testsupport::PaintedText& t) {
    return t.box.left() >= cell.left() && t.box.right() <= cell.right();
  };
  QList<testsupport::PaintedText> shown;
  for (int r : {4, 9998, 9999, kRows - 1}) shown << paint(r);
  QCOMPARE(shown[1].text, QStringLiteral("9999"));
  QCOMPARE(shown[2].text, QStringLiteral("10000"));
  for (const testsupport::PaintedText& t : shown)
    QVERIFY2(whole(t), qPrintable(QStringLiteral("%1: %2..%3").arg(t.text).arg(t.box.left()).arg(t.box.right())));
  QCOMPARE(shown[0].font == shown[2].font, oneFont);
  QCOMPARE(shown[1].font == shown[2].font, oneFont);
  QCOMPARE(paint(5, 1).font, g.font());
  if (!oneFont) return;
  QCOMPARE(shown[3].font, shown[2].font);
  // The largest size that fits: "77520" fills its room within a quarter point.
  QVERIFY(shown[3].box.width() >= 0.75 * (cell.width() - 5));
  // Fewer rows: the widest is 999 now, which fits in the grid's font.
  g.setRows(999);
  QCOMPARE(paint(4).font, g.font());
  QCOMPARE(paint(998).font, g.font());
  // A wider number written into the column takes the column down with it.
  g.setTextMatrix(10, 0, "123456");
  const testsupport::PaintedText wide = paint(10), small = paint(4);
  QVERIFY(whole(wide));
  QVERIFY(wide.font != g.font());
  QCOMPARE(small.font, wide.font);
}

QTEST_MAIN(TestFlexGridPaint)
#include "tst_flexgrid_paint.moc"
