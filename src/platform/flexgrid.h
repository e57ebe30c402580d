#pragma once

#include <QColor>
#include <QStringList>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

#include "base/draw_rows.h"
#include "platform/flexgrid_model.h"
#include "platform/picture.h"

class FlexGridModel;
class QPainter;

// The grid control every list, table, keypad and chart is built on. Rows and
// columns are addressed from 0; row 0 / column 0 are the fixed (header) row
// and column when FixedRows / FixedCols are 1. Sizes and mouse positions are
// in twips (the grid is placed with twips::place like every control). Cell
// pictures are Picture descriptions painted on demand, so a
// grid of many thousands of rows stays cheap.
// What a grid binds (its DataSource): the field names and the texts of the
// records, one record after the other (field f of record r at
// r * fields.size() + f).
struct GridTable {
  QStringList fields;
  std::vector<QString> values;
  int records() const { return fields.isEmpty() ? 0 : int(values.size() / size_t(fields.size())); }
};

class FlexGrid;

// Binds a table to a grid record by record while it is read, so that it is
// never held twice (what setDataSource does with a whole GridTable). The
// grid changes only at finish(): a binding dropped before it leaves the grid
// as it was.
class GridBinding {
 public:
  // `reserveCols`: room for the columns the grid gets behind the fields
  // later (Cols still becomes fields + FixedCols).
  GridBinding(FlexGrid* grid, const QStringList& fields, int reserveCols = 0);
  // A binding made apart from its grid (on another thread, say) for a grid
  // with these fixed rows and columns; finishOn() hands it over.
  GridBinding(int fixedRows, int fixedCols, const QStringList& fields, int reserveCols = 0);
  ~GridBinding();
  GridBinding(const GridBinding&) = delete;
  GridBinding& operator=(const GridBinding&) = delete;
  // One record: the texts of its fields in order, taken over.
  void add(QString* values);
  void finish();
  // Hands a binding made apart to `grid`; false, the grid as it was, when
  // the grid's fixed rows or columns are not those it was made for.
  bool finishOn(FlexGrid* grid);
  int records() const { return int(rows_.size()) - fixedRows_; }
  // A binding of the same records for a grid like this one's.
  std::unique_ptr<GridBinding> copy(int reserveCols) const;
  // Binds to `to` the records `from` holds from a binding of its own: the
  // same fields and texts as binding the same statement again would give.
  static void copyRecords(FlexGrid* to, const FlexGrid* from, int reserveCols = 0);

 private:
  void newCells(FlexRow& row) const;
  FlexGrid* grid_ = nullptr;
  bool done_ = false;
  int fixedRows_, fields_, firstField_, cols_, capacity_;
  std::vector<FlexRow> rows_;
};

class FlexGrid : public QTableView, public TextMatrix {
  Q_OBJECT
 public:
  // Values of Cell(setting, ...) that the windows use.
  enum CellSetting {
    flexcpPicture = 3,
    flexcpPictureAlignment = 4,
    flexcpFloodPercent = 8,
    flexcpFloodColor = 9,
  };
  // Alignments (ColAlignment, picture alignment).
  enum Alignment { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignCenterCenter = 4,
                   flexAlignRightCenter = 7, flexAlignGeneral = 9 };
  // Sort orders (ColSort / Sort).
  enum SortOrder { flexSortNone = 0, flexSortGenericAscending = 1, flexSortGenericDescending = 2,
                   flexSortNumericAscending = 3, flexSortNumericDescending = 4,
                   flexSortStringAscending = 7, flexSortStringDescending = 8 };

  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  // --- shape
  int rows() const override;
  void setRows(int n);  // keeps existing cells; new rows are empty
  int cols() const;
  void setCols(int n);
  int fixedRows() const;
  void setFixedRows(int n);  // 0 or 1
  int fixedCols() const;
  void setFixedCols(int n);  // 0 or 1
  // Rows / columns behind the fixed ones that stay in view while the rest
  // scrolls (painted in the header band, they scroll only sideways / up-down).
  int frozenRows() const;
  void setFrozenRows(int n);
  void setFrozenCols(int n);
  void removeItem(int r);  // removes row r; the rows below move up

  // --- current cell (in a click handler: the clicked cell)
  int row() const { return row_; }
  void setRow(int r) { row_ = r; }
  int col() const { return col_; }
  void setCol(int c) { col_ = c; }

  // --- contents
  QString textMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text);
  double valueMatrix(int r, int c) const;  // leading-number conversion of the text, 0 if none

  Picture cellPicture(int r, int c) const;
  void setCellPicture(int r, int c, const Picture& pic);
  void setCellPictureAlignment(int r, int c, int align);
  int cellFloodPercent(int r, int c) const;  // rounded
  void setCellFloodPercent(int r, int c, int percent);
  // The bar as a real number: equal shares give equal bars.
  double cellFloodPercentReal(int r, int c) const;
  void setCellFloodPercent(int r, int c, double percent);
  // A one-pixel line in `color` along the cell's right edge (invalid: none).
  QColor cellBorderRight(int r, int c) const;
  void setCellBorderRight(int r, int c, const QColor& color);
  QColor cellFloodColor(int r, int c) const;
  void setCellFloodColor(int r, int c, const QColor& color);
  QColor cellForeColor(int r, int c) const;  // invalid = grid default
  void setCellForeColor(int r, int c, const QColor& color);
  QColor cellBackColor(int r, int c) const;
  void setCellBackColor(int r, int c, const QColor& color);

  void clear();  // texts and pictures (and cell colours) of every cell; shape stays

  // Binds a table: the fixed row gets the field names, the rows below it the
  // records, the columns behind the fixed column the fields (what the fixed
  // column held stays). Rows becomes records + FixedRows and Cols fields +
  // FixedCols.
  void setDataSource(GridTable table);

  // First row >= startRow whose text in column `col` equals `text` exactly, -1 if none.
  int findRow(const QString& text, int col, int startRow = -1) const;

  // --- drawing
  void setRedraw(bool on);
  // For long lists whose rows get their pictures as they come into view:
  // after a scroll the grid drops the pictures of rows that lie more than
  // two screens away, and `painter(row)` draws such a row again before it is
  // next painted, unless a picture was set on the row since (a scroll back
  // to it normally draws it first): a returning row is drawn once. The
  // painter runs while the grid paints, so it may set that row's pictures
  // and nothing else: no other row's pictures, no texts, no shape. Without
  // a painter every picture is kept.
  void setRowPainter(std::function<void(int row)> painter);

  // --- columns and rows (twips)
  int colWidth(int c) const;
  void setColWidth(int c, int twips);  // capped by ColWidthMax when set
  void setColWidthMax(int twips);  // 0 = no cap
  void setColWidthMin(int twips);
  void setColAlignment(int c, int align);
  int rowHeight(int r) const;
  void setRowHeight(int r, int twips);
  void setRowHeightAll(int twips);  // every row, also rows added later
  bool rowHidden(int r) const;
  void setRowHidden(int r, bool hidden);
  // True when row r lies within the part of the grid that its height shows
  // from the present top row; answered from geometry, also while hidden.
  bool rowIsVisible(int r) const;
  int topRow() const;
  void setTopRow(int r);
  int bottomRow() const;  // last row on screen

  // --- sorting
  void setColSort(int c, int order);
  int colSort(int c) const;
  // Range that Sort works on: whole rows r1..r2, ordered by the column(s)
  // with a ColSort setting in c1..c2 (or by col c1 with the given order).
  void select(int r1, int c1, int r2, int c2);
  void sort(int order);  // sorts the selected rows
  // Lets the user sort by clicking a header cell (ascending, then descending).
  void setHeaderSort(bool on) { headerSort_ = on; }
  void sortByColumn(int c, int order);  // whole data rows; emits afterSort

  // Grid-wide looks.
  void setGridBackColor(const QColor& c);
  void setGridFont(const QFont& f);

  // A cell's text goes beside a picture at its left or right edge (on), or
  // over the picture (off).
  void setTextBesidePicture(bool on);
  // Column c's numbers in one font (on): the grid's font, or, when the
  // column's widest number is too wide for its cell, the largest smaller
  // size that fits that number, so that a long list of running numbers
  // keeps one size from its first row to its last. Off (as every column
  // starts): each number too wide for its cell is fitted by itself.
  void setColFitNumbers(int c, bool on);
  bool colFitNumbers(int c) const;
  void setGridBackColorFixed(const QColor& c);  // fixed cells
  void setGridBackColorBkg(const QColor& c);    // the area below / right of the cells
  void setGridForeColor(const QColor& c);
  void setGridForeColorFixed(const QColor& c);
  void setGridColor(const QColor& c);       // grid lines between cells
  void setGridColorFixed(const QColor& c);  // grid lines between fixed cells
  void setFixedAlignment(int c, int align);
  int rowHeightMin() const;
  void setRowHeightMin(int twips);
  // Which scroll bars the grid shows when its cells do not fit: 0 none,
  // 1 horizontal, 2 vertical, 3 both.
  void setScrollBars(int bars);
  // Scrolling while the thumb is dragged (on) or when it is released (off).
  void setScrollTrack(bool on);
  // Lets the user drag a column by its header cell; the column's cells move
  // with it (afterMoveColumn follows).
  void setColumnsMovable(bool on);
  // Moves column `c` to `position`; the columns between shift by one.
  void moveColumn(int c, int position);
  // Cell under the mouse at the last mouse event, -1 when there was none.
  int mouseRow() const { return mouseRow_; }

  FlexGridModel* flexModel() const { return model_; }
  // Paints cell (r, c) into `rect` (grid lines included); used by the view's
  // delegate and headers. A number text too wide for the cell (and not beside
  // a picture) is painted in the grid's font scaled down until it fits (in
  // a column with one font for its numbers, in that font).
  void paintCell(QPainter& p, const QRect& rect, int r, int c) const;

 signals:
  void cellClicked();         // row()/col() name the clicked cell
  void cellDoubleClicked();   // the second press of a double-click; no cellClicked follows it
  void afterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
  void afterSort(int col, int order);
  void afterMoveColumn(int col, int position);
  void mouseDown(int button, int shift, int xTwips, int yTwips);
  void mouseMove(int button, int shift, int xTwips, int yTwips);
  void mouseUp(int button, int shift, int xTwips, int yTwips);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class GridBinding;
  void takeBoundRows(std::vector<FlexRow>&& rows, int cols);

  FlexGridModel* model_ = nullptr;
  int row_ = 0, col_ = 0;
  bool redraw_ = true;
  bool headerSort_ = false;
  int colWidthMax_ = 0, colWidthMin_ = 0;
  int selR1_ = -1, selC1_ = -1, selR2_ = -1, selC2_ = -1;
  int mouseRow_ = -1;
  // Implementation state (own top row, geometry cache, ...) lives in the .cpp.
  struct Impl;
  Impl* impl_ = nullptr;
};
