#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <memory>
#include <vector>

#include "platform/picture.h"

// Per-cell settings other than the text. Most cells have none, so they are
// kept apart and allocated only for the cells that use them.
struct FlexCellExtra {
  Picture picture;
  qint8 pictureAlignment = -1;  // -1: not set (picture from the cell's left-top corner)
  quint8 colorFlags = 0;  // which of the colours below are set
  double floodPercent = 0;  // -100 .. 100: a bar from the left (positive) or right edge
  QRgb floodColor = 0, foreColor = 0, backColor = 0, borderRightColor = 0;

  enum : quint8 { HasFlood = 1, HasFore = 2, HasBack = 4, HasBorderRight = 8 };
  bool isEmpty() const {
    return picture.isNull() && pictureAlignment < 0 && floodPercent == 0 && colorFlags == 0;
  }
};

// The text of a cell in eight bytes. Most cells of the draw lists and the
// row numbers of long lists hold a number of up to nine digits (those of
// 0 .. 9999 share their text program-wide, numbers::numberText): such a cell
// keeps just the number. Any other text is a QString of the cell's own.
class CellText {
 public:
  CellText() = default;
  CellText(const QString& s) { set(s); }
  CellText(const CellText& o) { copyFrom(o); }
  CellText(CellText&& o) noexcept : v_(o.v_) { o.v_ = 0; }
  CellText& operator=(const CellText& o) {
    if (this != &o) {
      release();
      copyFrom(o);
    }
    return *this;
  }
  CellText& operator=(CellText&& o) noexcept {
    if (this != &o) {
      release();
      v_ = o.v_;
      o.v_ = 0;
    }
    return *this;
  }
  CellText& operator=(const QString& s) {
    release();
    set(s);
    return *this;
  }
  ~CellText() { release(); }

  QString toString() const;
  bool isEmpty() const { return v_ == 0; }
  bool operator==(const QString& s) const { return toString() == s; }
  void clear() { release(); }

 private:
  void set(const QString& s);
  void copyFrom(const CellText& o);
  void release();
  // 0: empty; odd: (number << 1) | 1; otherwise a QString of its own.
  quintptr v_ = 0;
};

struct FlexCell {
  CellText text;
  std::unique_ptr<FlexCellExtra> extra;
};

struct FlexRow {
  std::vector<FlexCell> cells;
  int height = -1;  // twips; -1 = the grid's row height for all rows
  bool hidden = false;
  // Pictures dropped while far out of view, to be drawn again by the row
  // painter; cleared when a picture is set on the row.
  bool released = false;
};

// Storage of a FlexGrid: every row and cell of the grid (fixed ones included),
// and the item-model face that the Qt view sees. The view sees only the
// scrolling part: rows from `rowBase` on that are not hidden, and columns
// from `colBase` on; the rows and columns in front of them (fixed and frozen)
// are painted by the grid's headers.
//
// What the view sees is published by publish(), which resets the model; until
// then the view keeps the previous mapping, so many rows can be hidden or
// moved with a single reset afterwards.
class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FlexGridModel(QObject* parent = nullptr);
  ~FlexGridModel() override;

  // --- grid side (always current)
  int gridRows() const { return int(rows_.size()); }
  int gridCols() const { return cols_; }
  void setGridRows(int n);
  void setGridCols(int n);
  bool validCell(int r, int c) const {
    return r >= 0 && c >= 0 && r < int(rows_.size()) && c < cols_;
  }
  FlexRow& row(int r) { return rows_[size_t(r)]; }
  const FlexRow& row(int r) const { return rows_[size_t(r)]; }
  // The cell's extra settings, nullptr when it has none (or is out of range).
  const FlexCellExtra* extra(int r, int c) const;
  // The cell's extra settings, created when missing; the cell must exist.
  FlexCellExtra& extraForWrite(int r, int c);
  QString text(int r, int c) const;  // empty when out of range
  void clearCells();
  // Replaces every row (field names in row 0, records below them).
  void takeRows(std::vector<FlexRow>&& rows, int cols);
  std::vector<FlexRow>& rowsForWrite() { return rows_; }
  void removeRow(int r);
  void moveColumn(int from, int to);

  // --- view side (as last published)
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Grid row of a view row, -1 when there is none (also when the row was
  // removed since the last publish).
  int gridRowOfView(int viewRow) const {
    if (viewRow < 0 || viewRow >= int(viewRows_.size())) return -1;
    const int g = viewRows_[size_t(viewRow)];
    return g < int(rows_.size()) ? g : -1;
  }
  // View row of a grid row as last published, -1 when the view does not show it.
  int viewRowOfGrid(int gridRow) const {
    if (gridRow < 0 || gridRow >= int(gridToView_.size())) return -1;
    return gridToView_[size_t(gridRow)];
  }
  int gridColOfView(int viewCol) const { return viewCol + colBase_; }
  int viewColOfGrid(int gridCol) const {
    return gridCol >= colBase_ && gridCol < colBase_ + viewCols_ ? gridCol - colBase_ : -1;
  }
  // Publishes the present rows to the view with the given number of leading
  // rows and columns that the headers show (a model reset).
  void publish(int rowBase, int colBase);

  // Tells the view that one cell changed: dataChanged for a scrolling cell,
  // headerDataChanged for a cell in front of them.
  void notifyCell(int r, int c);
  void notifyAll();

 private:
  std::vector<FlexRow> rows_;
  int cols_ = 0;
  // Published mapping.
  std::vector<int> viewRows_;
  std::vector<int> gridToView_;
  int rowBase_ = 0, colBase_ = 0, viewCols_ = 0;
};
