// The grid control: binding, contents, geometry from twips (also while the
// grid was never shown), scrolling, sorting, mouse events, scale. How it
// paints its cells is tested in tst_flexgrid_paint.
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "platform/flexgrid_model.h"
#include "platform/picture.h"
#include "platform/ui_font.h"
#include "waits.h"

namespace {

GridTable makeTable(const QStringList& fields, int records) {
  GridTable t;
  t.fields = fields;
  for (int i = 0; i < records; ++i)
    for (int f = 0; f < fields.size(); ++f) t.values.push_back(QString::number(1000 * f + i));
  return t;
}

Picture solid(int wPx, int hPx, QColor c) { return PictureBox(wPx * 15, hPx * 15, c).image(); }

// The main window's list layout: fixed row 0 and column 0, rows of 315
// twips, a vertical scroll bar only, 8535 twips high.
void listLayout(FlexGrid& g, int rows) {
  g.setRowHeightAll(315);
  g.setScrollBars(2);
  g.setRows(rows);
  g.setCols(9);
  g.setColWidth(0, 20);
  g.setColWidth(1, 900);
  for (int c = 2; c <= 5; ++c) g.setColWidth(c, 0);
  for (int c = 6; c <= 8; ++c) g.setColWidth(c, 1215);
  twips::place(&g, 2250, 750, 4865, 8535);
  for (int r = 1; r < rows; ++r) g.setTextMatrix(r, 1, QString::number(r));
}

QList<int> visibleRows(const FlexGrid& g) {
  QList<int> v;
  for (int r = 0; r < g.rows(); ++r)
    if (g.rowIsVisible(r)) v << r;
  return v;
}

QList<int> range(int a, int b, const QList<int>& except = {}) {
  QList<int> v{0};  // the fixed row is always on screen
  for (int r = a; r <= b; ++r)
    if (!except.contains(r)) v << r;
  return v;
}

QStringList column(const FlexGrid& g, int c) {
  QStringList s;
  for (int r = 0; r < g.rows(); ++r) s << g.textMatrix(r, c);
  return s;
}

}  // namespace

class TestFlexGrid : public QObject {
  Q_OBJECT
 private slots:
  void dataBinding();
  void bindingWithoutFixedRowOrColumn();
  void valueMatrix_data();
  void valueMatrix();
  void colWidthCapAndFloor_data();
  void colWidthCapAndFloor();
  void rowIsVisibleWhileNeverShown_data();
  void rowIsVisibleWhileNeverShown();
  void horizontalScrollBarTakesHeight();
  void frozenRowStaysInView();
  void afterScrollFromCodeAndUser();
  void sortRangeByOrder_data();
  void sortRangeByOrder();
  void rowsMoveWithPicturesAndHiddenState();
  void headerClickSortToggles();
  void clearKeepsShape();
  void findRow_data();
  void findRow();
  void removeItemAndMoveColumn();
  void mouseEventsInTwips();
  void singleCellUpdateIsCheap();
  void gridWithoutFixedRowStartsAtRowZero();
  void eightyThousandRows();
  void cellTextsKeepEveryText_data();
  void cellTextsKeepEveryText();
  void rowsFarOutOfViewAreDrawnAgain();
  void rowBackFromFarAwayIsDrawnOnce_data();
  void rowBackFromFarAwayIsDrawnOnce();
};

void TestFlexGrid::dataBinding() {
  FlexGrid g;
  g.setCols(2);
  g.setTextMatrix(1, 0, "keep");
  GridTable t;
  t.fields = {"回数", "N1", "名前", "率"};
  t.values = {"1234", "7", "abc", "2.5", "1233", "", "", "3"};
  g.setDataSource(t);
  t = GridTable();  // the grid keeps its own copy

  QCOMPARE(g.rows(), 3);
  QCOMPARE(g.cols(), 5);
  QCOMPARE(column(g, 1), QStringList({"回数", "1234", "1233"}));
  QCOMPARE(g.textMatrix(0, 3), QString("名前"));
  QCOMPARE(g.textMatrix(1, 2), QString("7"));
  QCOMPARE(g.textMatrix(2, 2), QString());
  QCOMPARE(g.textMatrix(1, 4), QString("2.5"));
  QCOMPARE(g.textMatrix(2, 4), QString("3"));
  QCOMPARE(g.textMatrix(1, 0), QString("keep"));  // column 0 is left alone
  QCOMPARE(g.valueMatrix(1, 1), 1234.0);

  // Cols becomes the fields and the fixed column, also on a wider grid.
  g.setCols(12);
  g.setDataSource(makeTable({"a", "b"}, 5));
  QCOMPARE(g.rows(), 6);
  QCOMPARE(g.cols(), 3);
  QCOMPARE(g.textMatrix(5, 2), QString("1004"));
  QCOMPARE(g.textMatrix(0, 1), QString("a"));
  QCOMPARE(g.textMatrix(-1, 1), QString());
  QCOMPARE(g.textMatrix(1, 99), QString());
}

void TestFlexGrid::bindingWithoutFixedRowOrColumn() {
  // Without fixed rows and columns the records start in row 0 and column 0,
  // and the view shows row 0 as data with no headers.
  FlexGrid g;
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setCols(1);
  g.setDataSource(makeTable({"x", "y"}, 3));
  QCOMPARE(g.rows(), 3);
  QCOMPARE(g.cols(), 2);
  QCOMPARE(column(g, 0), QStringList({"0", "1", "2"}));
  QCOMPARE(g.textMatrix(2, 1), QString("1002"));
  QCoreApplication::processEvents();
  QCOMPARE(g.model()->rowCount(), 3);
  QCOMPARE(g.model()->columnCount(), 2);
  QVERIFY(g.horizontalHeader()->isHidden());
  QVERIFY(g.verticalHeader()->isHidden());
}

void TestFlexGrid::valueMatrix_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("value");
  QTest::newRow("whole") << "37" << 37.0;
  QTest::newRow("leading number") << "12abc" << 12.0;
  QTest::newRow("blanks and sign") << "  -3.5x" << -3.5;
  QTest::newRow("exponent") << "1e3" << 1000.0;
  QTest::newRow("no number") << "abc" << 0.0;
  QTest::newRow("empty") << "" << 0.0;
}

void TestFlexGrid::valueMatrix() {
  QFETCH(QString, text);
  QFETCH(double, value);
  FlexGrid g;
  g.setTextMatrix(1, 1, text);
  QCOMPARE(g.valueMatrix(1, 1), value);
}

void TestFlexGrid::colWidthCapAndFloor_data() {
  QTest::addColumn<int>("max");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("set");
  QTest::addColumn<int>("expected");
  QTest::newRow("no limits") << 0 << 0 << 2145 << 2145;
  QTest::newRow("zero width") << 0 << 0 << 0 << 0;
  QTest::newRow("capped") << 315 << 0 << 900 << 315;
  QTest::newRow("under the cap") << 315 << 0 << 210 << 210;
  QTest::newRow("floored") << 0 << 315 << 100 << 315;
}

void TestFlexGrid::colWidthCapAndFloor() {
  QFETCH(int, max);
  QFETCH(int, min);
  QFETCH(int, set);
  QFETCH(int, expected);
  FlexGrid g;
  g.setColWidthMax(max);
  g.setColWidthMin(min);
  g.setColWidth(3, set);
  QCOMPARE(g.colWidth(3), expected);
  QCoreApplication::processEvents();
  QCOMPARE(g.horizontalHeader()->sectionSize(3 - g.fixedCols()), expected / 15);
}

void TestFlexGrid::rowIsVisibleWhileNeverShown_data() {
  // 8535 twips = 569 px: a 1-pixel frame, the 21-pixel header row and 546
  // pixels = 26 rows of 21 pixels.
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("top");
  QTest::addColumn<QList<int>>("hide");
  QTest::addColumn<int>("tallRow");  // a row of 630 twips (two rows' height)
  QTest::addColumn<QList<int>>("expected");
  QTest::addColumn<int>("expectedTop");
  QTest::addColumn<int>("expectedBottom");
  const QList<int> none;
  QTest::newRow("from the top") << 8535 << 1 << none << 0 << range(1, 26) << 1 << 26;
  QTest::newRow("scrolled") << 8535 << 10 << none << 0 << range(10, 35) << 10 << 35;
  QTest::newRow("hidden rows take no place")
      << 8535 << 1 << QList<int>{3, 5} << 0 << range(1, 28, {3, 5}) << 1 << 28;
  QTest::newRow("hidden top row") << 8535 << 4 << QList<int>{4} << 0 << range(5, 30) << 5 << 30;
  QTest::newRow("a taller row") << 8535 << 1 << none << 3 << range(1, 25) << 1 << 25;
  QTest::newRow("partly shown last row counts")
      << 8535 - 150 << 1 << none << 0 << range(1, 26) << 1 << 26;
  QTest::newRow("a row lower shows one row less")
      << 8535 - 315 << 1 << none << 0 << range(1, 25) << 1 << 25;
  QTest::newRow("top row limited by the last page")
      << 8535 << 90 << none << 0 << range(74, 99) << 74 << 99;
  QTest::newRow("last page with room to spare")
      << 8535 - 150 << 90 << none << 0 << range(75, 99) << 75 << 99;
}

void TestFlexGrid::rowIsVisibleWhileNeverShown() {
  QFETCH(int, height);
  QFETCH(int, top);
  QFETCH(QList<int>, hide);
  QFETCH(int, tallRow);
  QFETCH(QList<int>, expected);
  QFETCH(int, expectedTop);
  QFETCH(int, expectedBottom);
  FlexGrid g;
  listLayout(g, 100);
  twips::setHeight(&g, height);
  for (int r : hide) g.setRowHidden(r, true);
  if (tallRow > 0) g.setRowHeight(tallRow, 630);
  g.setTopRow(top);
  QVERIFY(!g.isVisible());
  QCOMPARE(visibleRows(g), expected);
  QCOMPARE(g.topRow(), expectedTop);
  QCOMPARE(g.bottomRow(), expectedBottom);
  QCOMPARE(twips::height(&g), height);

  // Shown, the view's first row is the grid's top row, drawn whole, and its
  // last row (or the last one there is) is the grid's bottom row.
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  QCOMPARE(visibleRows(g), expected);
  QHeaderView* v = g.verticalHeader();
  const int viewTop = v->logicalIndexAt(0);
  QCOMPARE(g.flexModel()->gridRowOfView(viewTop), expectedTop);
  QCOMPARE(v->sectionViewportPosition(viewTop), 0);
  int viewBottom = v->logicalIndexAt(g.viewport()->height() - 1);
  if (viewBottom < 0) viewBottom = v->count() - 1;
  QCOMPARE(g.flexModel()->gridRowOfView(viewBottom), expectedBottom);
}

void TestFlexGrid::horizontalScrollBarTakesHeight() {
  // 444 px: frame 2, header 21, and 421 px = 20 rows and 1 pixel of row 21.
  // A scroll bar of 2 to 22 pixels leaves 20 rows.
  FlexGrid g;
  listLayout(g, 100);
  twips::setHeight(&g, 444 * 15);
  g.setScrollBars(3);
  QCOMPARE(g.bottomRow(), 21);
  g.setColWidth(6, 6000);  // wider than the grid
  QCOMPARE(g.bottomRow(), 20);
  QVERIFY(!g.rowIsVisible(21));
  g.setScrollBars(2);
  QCOMPARE(g.bottomRow(), 21);
  g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // Qt's own switch counts too
  QCOMPARE(g.bottomRow(), 20);
}

void TestFlexGrid::frozenRowStaysInView() {
  FlexGrid g;
  listLayout(g, 100);
  g.setFrozenRows(1);
  g.setTopRow(50);
  QCOMPARE(g.topRow(), 50);
  QVERIFY(g.rowIsVisible(1));
  QVERIFY(!g.rowIsVisible(2));
  QVERIFY(g.rowIsVisible(50));
  QCOMPARE(g.bottomRow(), 74);  // one row fewer: the frozen row takes its place
  g.setTopRow(0);
  QCOMPARE(g.topRow(), 2);
}

void TestFlexGrid::afterScrollFromCodeAndUser() {
  FlexGrid g;
  listLayout(g, 100);
  QSignalSpy spy(&g, &FlexGrid::afterScroll);

  g.setTopRow(10);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0), QList<QVariant>({1, 1, 10, 1}));
  g.setTopRow(10);
  QCOMPARE(spy.count(), 1);  // no change, no report

  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  QCOMPARE(g.flexModel()->gridRowOfView(g.verticalScrollBar()->value()), 10);

  // The user drags the scroll bar: view rows skip the hidden rows.
  g.setRowHidden(2, true);
  g.setRowHidden(3, true);
  QCoreApplication::processEvents();
  spy.clear();
  g.verticalScrollBar()->setValue(5);  // view rows 0.. are grid rows 1, 4, 5, 6, 7, 8
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(2).toInt(), 8);
  QCOMPARE(g.topRow(), 8);
  QVERIFY(g.rowIsVisible(8) && !g.rowIsVisible(7));

  spy.clear();
  QTest::keyClick(&g, Qt::Key_Down);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), 8);
  QCOMPARE(spy.at(0).at(2).toInt(), 9);

  // To the end: the top row stays whole and the last row is on screen.
  spy.clear();
  QTest::keyClick(&g, Qt::Key_End);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(2).toInt(), 74);
  QVERIFY(g.rowIsVisible(99));
  const int viewTop = g.verticalHeader()->logicalIndexAt(0);
  QCOMPARE(g.flexModel()->gridRowOfView(viewTop), 74);
  QCOMPARE(g.verticalHeader()->sectionViewportPosition(viewTop), 0);

  // A new binding starts again at the first row and says so.
  spy.clear();
  g.setDataSource(makeTable({"a"}, 200));
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(2).toInt(), 1);
}

void TestFlexGrid::sortRangeByOrder_data() {
  QTest::addColumn<int>("order");
  QTest::addColumn<QStringList>("input");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("numeric descending") << 4 << QStringList{"3", "12", "7", "12x", "0"}
                                      << QStringList{"12", "12x", "7", "3", "0"};
  QTest::newRow("numeric ascending") << 3 << QStringList{"3", "12", "", "7"}
                                     << QStringList{"", "3", "7", "12"};
  QTest::newRow("generic ascending") << 1 << QStringList{"9", "10", "2.5"}
                                     << QStringList{"2.5", "9", "10"};
  QTest::newRow("generic descending") << 2 << QStringList{"9", "10", "2.5"}
                                      << QStringList{"10", "9", "2.5"};
  QTest::newRow("string ascending") << 7 << QStringList{"9", "10", "b", "A"}
                                    << QStringList{"10", "9", "A", "b"};
  QTest::newRow("string descending") << 8 << QStringList{"9", "10", "b", "A"}
                                     << QStringList{"b", "A", "9", "10"};
}

void TestFlexGrid::sortRangeByOrder() {
  QFETCH(int, order);
  QFETCH(QStringList, input);
  QFETCH(QStringList, expected);
  // Rows 1..n sorted; row 0 and the row after the range stay put.
  FlexGrid g;
  g.setRows(int(input.size()) + 2);
  g.setTextMatrix(0, 1, "head");
  g.setTextMatrix(int(input.size()) + 1, 1, "-1");
  for (int i = 0; i < input.size(); ++i) {
    g.setTextMatrix(i + 1, 1, input[i]);
    g.setTextMatrix(i + 1, 0, QString::number(i));
  }
  g.setColSort(1, order);
  g.select(1, 0 + 1, int(input.size()), 1);
  g.sort(order);
  QStringList got;
  for (int i = 0; i < input.size(); ++i) {
    got << g.textMatrix(i + 1, 1);
    // The whole row moved: column 0 still names the original place.
    QCOMPARE(g.textMatrix(i + 1, 1), input[g.textMatrix(i + 1, 0).toInt()]);
  }
  QCOMPARE(got, expected);
  QCOMPARE(g.textMatrix(0, 1), QString("head"));
  QCOMPARE(g.textMatrix(int(input.size()) + 1, 1), QString("-1"));
}

void TestFlexGrid::rowsMoveWithPicturesAndHiddenState() {
  FlexGrid g;
  g.setRows(6);
  const Picture pics[5] = {solid(1, 1, Qt::red), solid(2, 1, Qt::red), solid(3, 1, Qt::red),
                           solid(4, 1, Qt::red), solid(5, 1, Qt::red)};
  for (int r = 1; r <= 5; ++r) {
    g.setTextMatrix(r, 1, QString::number(r * 10 % 7));  // 3 6 2 5 1
    g.setCellPicture(r, 2, pics[r - 1]);
    g.setCellForeColor(r, 1, QColor(r, 0, 0));
  }
  g.setRowHidden(2, true);  // the row of "6"
  // The analysis window's way: ColSort 4, Select, Sort 4.
  g.setColSort(1, FlexGrid::flexSortNumericDescending);
  g.select(1, 0, 5, 1);
  g.sort(4);
  QCOMPARE(column(g, 1).mid(1), QStringList({"6", "5", "3", "2", "1"}));
  const int from[] = {2, 4, 1, 3, 5};  // original row of each sorted row
  for (int r = 1; r <= 5; ++r) {
    QCOMPARE(g.cellPicture(r, 2), pics[from[r - 1] - 1]);
    QCOMPARE(g.cellForeColor(r, 1), QColor(from[r - 1], 0, 0));
    QCOMPARE(g.rowHidden(r), from[r - 1] == 2);
  }
  // Column 0 as a key too: Select over two columns sorts by 0, then by 1.
  g.setTextMatrix(1, 0, "1");
  g.setTextMatrix(2, 0, "0");
  g.select(1, 0, 2, 1);
  g.sort(FlexGrid::flexSortNumericAscending);
  QCOMPARE(g.textMatrix(1, 1), QString("5"));
}

void TestFlexGrid::headerClickSortToggles() {
  FlexGrid g;
  listLayout(g, 6);
  const QStringList nums{"", "30", "10", "50", "20", "40"};
  for (int r = 1; r < 6; ++r) g.setTextMatrix(r, 1, nums[r]);
  g.setHeaderSort(true);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  QSignalSpy sorted(&g, &FlexGrid::afterSort);
  QSignalSpy clicked(&g, &FlexGrid::cellClicked);
  QHeaderView* h = g.horizontalHeader();
  const QPoint at(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, 5);  // column 1

  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(sorted.count(), 1);
  QCOMPARE(sorted.at(0).at(0).toInt(), 1);
  QCOMPARE(sorted.at(0).at(1).toInt(), int(FlexGrid::flexSortGenericAscending));
  QCOMPARE(column(g, 1).mid(1), QStringList({"10", "20", "30", "40", "50"}));
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(g.row(), 0);
  QCOMPARE(g.col(), 1);

  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(sorted.count(), 2);
  QCOMPARE(sorted.at(1).at(1).toInt(), int(FlexGrid::flexSortGenericDescending));
  QCOMPARE(column(g, 1).mid(1), QStringList({"50", "40", "30", "20", "10"}));

  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(column(g, 1).mid(1), QStringList({"10", "20", "30", "40", "50"}));

  // Without header sort a header click is only a click.
  g.setHeaderSort(false);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(sorted.count(), 3);
  QCOMPARE(clicked.count(), 4);
}

void TestFlexGrid::clearKeepsShape() {
  FlexGrid g;
  g.setRows(5);
  g.setCols(4);
  g.setColWidth(2, 615);
  g.setRowHeight(3, 600);
  g.setRowHidden(4, true);
  g.setTextMatrix(0, 1, "head");
  g.setTextMatrix(2, 2, "x");
  g.setCellPicture(2, 3, solid(2, 2, Qt::blue));
  g.setCellFloodPercent(1, 1, 50);
  g.setCellBackColor(1, 2, Qt::green);
  g.clear();
  QCOMPARE(g.rows(), 5);
  QCOMPARE(g.cols(), 4);
  QCOMPARE(g.colWidth(2), 615);
  QCOMPARE(g.rowHeight(3), 600);
  QVERIFY(g.rowHidden(4));
  QCOMPARE(g.textMatrix(0, 1), QString());
  QCOMPARE(g.textMatrix(2, 2), QString());
  QVERIFY(g.cellPicture(2, 3).isNull());
  QCOMPARE(g.cellFloodPercent(1, 1), 0);
  QVERIFY(!g.cellBackColor(1, 2).isValid());
}

void TestFlexGrid::findRow_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("expected");
  QTest::newRow("first data row on") << "1,2,3" << 1 << -1 << 2;
  QTest::newRow("from a later row") << "1,2,3" << 1 << 3 << 4;
  QTest::newRow("header row not searched by default") << "ticket" << 1 << -1 << -1;
  QTest::newRow("from row 0") << "ticket" << 1 << 0 << 0;
  QTest::newRow("exact text only") << "1,2" << 1 << -1 << -1;
  QTest::newRow("other column") << "1,2,3" << 2 << -1 << -1;
}

void TestFlexGrid::findRow() {
  QFETCH(QString, text);
  QFETCH(int, col);
  QFETCH(int, start);
  QFETCH(int, expected);
  FlexGrid g;
  g.setRows(5);
  const QStringList texts{"ticket", "4,5,6", "1,2,3", "7,8,9", "1,2,3"};
  for (int r = 0; r < 5; ++r) g.setTextMatrix(r, 1, texts[r]);
  QCOMPARE(g.findRow(text, col, start), expected);
}

void TestFlexGrid::removeItemAndMoveColumn() {
  FlexGrid g;
  g.setRows(4);
  g.setCols(5);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) g.setTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
  g.setCellPicture(3, 1, solid(1, 1, Qt::red));
  g.removeItem(2);
  QCOMPARE(g.rows(), 3);
  QCOMPARE(column(g, 1), QStringList({"01", "11", "31"}));
  QVERIFY(!g.cellPicture(2, 1).isNull());

  g.setColWidth(1, 300);
  g.moveColumn(1, 3);
  QCOMPARE(g.textMatrix(0, 3), QString("01"));
  QCOMPARE(g.textMatrix(0, 1), QString("02"));
  QCOMPARE(g.colWidth(3), 300);
  QVERIFY(!g.cellPicture(2, 3).isNull());

  // A column dragged by its header: the data moves, the header's order stays.
  g.setColumnsMovable(true);
  QSignalSpy moved(&g, &FlexGrid::afterMoveColumn);
  g.horizontalHeader()->moveSection(2, 0);  // view column 2 = grid column 3
  QCOMPARE(moved.count(), 1);
  QCOMPARE(moved.at(0), QList<QVariant>({3, 1}));
  QCOMPARE(g.textMatrix(0, 1), QString("01"));
  QCOMPARE(g.horizontalHeader()->visualIndex(2), 2);
}

void TestFlexGrid::mouseEventsInTwips() {
  FlexGrid g;
  g.setRowHeightAll(315);                   // 21 px
  g.setColWidth(-1, 600);                   // 40 px
  g.setColWidth(0, 300);                    // fixed column 20 px
  twips::place(&g, 0, 0, 6000, 4500);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  QSignalSpy down(&g, &FlexGrid::mouseDown);
  QSignalSpy up(&g, &FlexGrid::mouseUp);
  QSignalSpy clicked(&g, &FlexGrid::cellClicked);
  QSignalSpy dbl(&g, &FlexGrid::cellDoubleClicked);

  // Viewport (50, 30): column 1 + 10 px into column 2, row 1 + 9 px into row 2.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 30));
  QCOMPARE(down.count(), 1);
  // Widget x = frame 1 + fixed column 20 + 50; y = frame 1 + header 21 + 30.
  QCOMPARE(down.at(0), QList<QVariant>({1, 1, 71 * 15, 52 * 15}));
  QCOMPARE(up.count(), 1);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(g.row(), 2);
  QCOMPARE(g.col(), 2);
  QCOMPARE(g.mouseRow(), 2);

  // Right button with Ctrl: no click, the current cell stays.
  QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
  QCOMPARE(down.at(1).at(0).toInt(), 2);
  QCOMPARE(down.at(1).at(1).toInt(), 2);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(g.row(), 2);

  // A click on the fixed column names its cell.
  QTest::mouseClick(g.verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 50));
  QCOMPARE(clicked.count(), 2);
  QCOMPARE(g.row(), 3);
  QCOMPARE(g.col(), 0);
  QCOMPARE(down.last().at(2).toInt(), 6 * 15);
  QCOMPARE(down.last().at(3).toInt(), (1 + 21 + 50) * 15);

  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(dbl.count(), 1);
  QCOMPARE(g.row(), 1);
  QCOMPARE(g.col(), 1);

  // A double-click whose second press lands a pixel below the border, on
  // the next row (the events a widget gets from Qt): a click on the first
  // row, then the double-click on the second, which is no click as well.
  const int clicks = int(clicked.count());
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, 20));
  QCOMPARE(clicked.count(), clicks + 1);
  QCOMPARE(g.row(), 1);
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, 21));
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(5, 21));
  QCOMPARE(dbl.count(), 2);
  QCOMPARE(g.row(), 2);
  QCOMPARE(clicked.count(), clicks + 1);

  // Rows made taller while shown: the view follows.
  g.setRowHeightAll(450);  // 30 px
  QCoreApplication::processEvents();
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, 35));
  QCOMPARE(g.row(), 2);
}

void TestFlexGrid::singleCellUpdateIsCheap() {
  FlexGrid g;
  listLayout(g, 200);
  QCoreApplication::processEvents();
  QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
  QSignalSpy layout(g.model(), &QAbstractItemModel::layoutChanged);
  QSignalSpy reset(g.model(), &QAbstractItemModel::modelReset);
  g.setCellPicture(5, 6, solid(3, 3, Qt::red));
  g.setTextMatrix(6, 1, "x");
  QCOMPARE(changed.count(), 2);
  QCOMPARE(changed.at(0).at(0).toModelIndex(), changed.at(0).at(1).toModelIndex());
  QCOMPARE(layout.count(), 0);
  QCOMPARE(reset.count(), 0);

  // Hiding many rows publishes once.
  for (int r = 1; r < 200; r += 2) g.setRowHidden(r, true);
  QCOMPARE(reset.count(), 0);
  QCoreApplication::processEvents();
  QCOMPARE(reset.count(), 1);
  QCOMPARE(g.model()->rowCount(), 99);

  g.setRedraw(false);
  QVERIFY(!g.updatesEnabled());
  g.setRedraw(true);
  QVERIFY(g.updatesEnabled());
}

void TestFlexGrid::gridWithoutFixedRowStartsAtRowZero() {
  FlexGrid g;
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setRows(20);
  g.setCols(2);
  g.setRowHeightAll(315);
  twips::place(&g, 0, 0, 1000, 3000);  // fewer rows fit than there are
  QCOMPARE(g.topRow(), 0);
  QVERIFY(g.rowIsVisible(0));
  g.setTopRow(5);
  g.setFixedRows(1);  // scrolled down: the grid stays where it was
  QCOMPARE(g.topRow(), 5);
}

void TestFlexGrid::eightyThousandRows() {
  // A list as the main window keeps it: 80,000 draws bound, a picture in
  // four cells of every row, then walked with the per-row operations.
  GridTable r = makeTable({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 80000);
  // (How long it takes is measured in bench/, BM_GridEightyThousandRows.)
  const Picture pic = solid(20, 20, Qt::red);
  FlexGrid g;
  g.setRowHeightAll(315);
  g.setScrollBars(2);
  g.setDataSource(r);
  g.setCols(15);
  twips::place(&g, 0, 0, 8210, 8535);
  QCOMPARE(g.rows(), 80001);
  for (int row = 1; row < g.rows(); ++row)
    for (int c = 11; c < 15; ++c) g.setCellPicture(row, c, pic);
  int shown = 0;
  for (int row = 1; row < g.rows(); ++row)
    if (!g.rowHidden(row) && g.rowIsVisible(row) && !g.textMatrix(row, 1).isEmpty()) ++shown;
  QVERIFY(shown > 0 && shown < 40);
  // The search's way: hide most rows, then walk again.
  for (int row = 1; row < g.rows(); ++row) g.setRowHidden(row, row % 1000 != 0);
  shown = 0;
  for (int row = 1; row < g.rows(); ++row)
    if (!g.rowHidden(row) && g.rowIsVisible(row)) ++shown;
  QCOMPARE(shown, 26);
  g.setRedraw(true);
  QCOMPARE(g.model()->rowCount(), 80);
  g.sortByColumn(1, FlexGrid::flexSortNumericDescending);
  QCOMPARE(g.textMatrix(1, 1), QString("79999"));
}

void TestFlexGrid::cellTextsKeepEveryText_data() {
  QTest::addColumn<QString>("text");
  for (const char* t : {"", "0", "7", "43", "9999", "10000", "77520", "123456789", "1234567890",
                        "007", "0.5", "-1", " 5", "5 ", "abc", "回数", "１２"})
    QTest::newRow(t[0] ? t : "empty") << QString::fromUtf8(t);
}

void TestFlexGrid::cellTextsKeepEveryText() {
  // Cells keep small numbers in a compact form: every text must still come
  // back exactly, through copies, sorting and searching.
  QFETCH(QString, text);
  FlexGrid g;
  g.setRows(4);
  g.setTextMatrix(1, 1, text);
  g.setTextMatrix(3, 1, text);
  QCOMPARE(g.textMatrix(1, 1), text);
  QCOMPARE(g.findRow(text, 1, 1), 1);
  g.sortByColumn(1, FlexGrid::flexSortStringAscending);  // row 2 (empty) first
  QCOMPARE(g.textMatrix(1, 1), QString());
  QCOMPARE(g.textMatrix(2, 1), text);
  QCOMPARE(g.textMatrix(3, 1), text);
  g.removeItem(2);
  QCOMPARE(g.textMatrix(2, 1), text);
}

void TestFlexGrid::rowsFarOutOfViewAreDrawnAgain() {
  // A long list drawn as the main window draws its lists: the rows on screen
  // get their picture after every scroll, and the painter draws one row.
  FlexGrid g;
  listLayout(g, 3000);
  const Picture pic = solid(10, 10, Qt::red);
  QList<int> painted;
  auto drawRow = [&](int r) { g.setCellPicture(r, 6, pic); };
  auto drawShown = [&] {
    for (int r = g.topRow(); r < g.rows() && g.rowIsVisible(r); ++r) drawRow(r);
  };
  connect(&g, &FlexGrid::afterScroll, &g, drawShown);
  g.setRowPainter([&](int r) {
    painted << r;
    drawRow(r);
  });
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  drawShown();
  auto rowsWithPictures = [&] {
    int n = 0;
    for (int r = 0; r < g.rows(); ++r) n += !g.cellPicture(r, 6).isNull();
    return n;
  };

  // Scrolled through to the end, a screen at a time with the keyboard: only
  // the rows near the screen keep their pictures.
  const int page = g.bottomRow() - g.topRow() + 1;
  while (!g.rowIsVisible(g.rows() - 1)) QTest::keyClick(&g, Qt::Key_PageDown);
  QVERIFY(g.cellPicture(g.rows() - 1, 6) == pic);
  QVERIFY(g.cellPicture(1, 6).isNull());
  QVERIFY2(rowsWithPictures() <= 6 * page, qPrintable(QString::number(rowsWithPictures())));

  // Back at the top by a scroll: drawn by the window as before.
  QTest::keyClick(&g, Qt::Key_Home);
  QVERIFY(g.cellPicture(1, 6) == pic);

  // A row whose picture was dropped comes into view without a scroll (rows
  // in front of it hidden): the painter draws it before it is painted.
  QVERIFY(g.cellPicture(2000, 6).isNull());
  painted.clear();
  for (int r = 1; r < 2000; ++r) g.setRowHidden(r, true);
  QCoreApplication::processEvents();
  g.grab();
  QVERIFY(g.rowIsVisible(2000));
  QVERIFY(painted.contains(2000));
  QVERIFY(g.cellPicture(2000, 6) == pic);

  // Without a painter every picture stays.
  FlexGrid keep;
  listLayout(keep, 3000);
  for (int r = 1; r < keep.rows(); ++r) keep.setCellPicture(r, 6, pic);
  keep.show();
  QVERIFY(QTest::qWaitForWindowExposed(&keep, testsupport::kWaitMs));
  while (!keep.rowIsVisible(keep.rows() - 1)) QTest::keyClick(&keep, Qt::Key_PageDown);
  QVERIFY(keep.cellPicture(1, 6) == pic);
}

// A row whose pictures were dropped far out of view is drawn once when it
// comes back: by the window after the scroll (as the main window and the
// mark-card window draw the rows on screen) or else by the painter before it
// is painted, never by both, however often it is painted.
void TestFlexGrid::rowBackFromFarAwayIsDrawnOnce_data() {
  QTest::addColumn<bool>("windowDrawsAfterScroll");
  QTest::newRow("window draws the rows on screen") << true;
  QTest::newRow("painter alone") << false;
}

void TestFlexGrid::rowBackFromFarAwayIsDrawnOnce() {
  QFETCH(bool, windowDrawsAfterScroll);
  FlexGrid g;
  listLayout(g, 3000);
  const Picture pic = solid(10, 10, Qt::red);
  QMap<int, int> draws;  // row -> times drawn
  auto drawRow = [&](int r) {
    ++draws[r];
    g.setCellPicture(r, 6, pic);
    g.setCellPicture(r, 7, pic);
  };
  auto drawShown = [&] {
    for (int r = g.topRow(); r < g.rows() && g.rowIsVisible(r); ++r) drawRow(r);
  };
  if (windowDrawsAfterScroll) connect(&g, &FlexGrid::afterScroll, &g, drawShown);
  g.setRowPainter(drawRow);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g, testsupport::kWaitMs));
  drawShown();

  const int row = 2;
  for (int trip = 1; trip <= 2; ++trip) {
    QTest::keyClick(&g, Qt::Key_End);
    QVERIFY(!g.rowIsVisible(row));
    QVERIFY(g.cellPicture(row, 6).isNull());  // dropped
    draws.clear();
    QTest::keyClick(&g, Qt::Key_Home);
    QVERIFY(g.rowIsVisible(row));
    QCoreApplication::processEvents();
    g.grab();
    g.grab();
    QVERIFY2(draws.value(row) == 1,
             qPrintable(QStringLiteral("trip %1: row drawn %2 times").arg(trip).arg(draws.value(row))));
    QVERIFY(g.cellPicture(row, 6) == pic);
    QVERIFY(g.cellPicture(row, 7) == pic);
  }
}

QTEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
