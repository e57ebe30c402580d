/*
 * Stores the grid's cells and answers the Qt view through a mapping taken at the last publish().
 * Calls that add, remove or replace rows and columns change rows_ and cols_ alone; the view goes
 * on with viewRows_, viewCols_ and the two bases until publish() rebuilds them inside a model
 * reset. data() and headerData() translate view positions into grid ones and then read the present
 * cells, so a new text needs no publish(), just notifyCell() or notifyAll() to make the view ask
 * again.
 */
#include "platform/flexgrid_model.h"

#include <algorithm>

#include "base/numbers.h"

// ---------------------------------------------------------------- CellText

void CellText::set(const QString& s) {
  // Overwrites v_ without freeing what it held, so a cell in use must go through release() first,
  // as operator= does.
  v_ = 0;
  if (s.isEmpty()) return;
  // A number as numberText writes it: 1 to 9 digits, no leading zero.
  const qsizetype n = s.size();
  // "007" fails here and "-5" in the digit loop, so both stay QStrings, while "0" passes through n
  // == 1. Nine digits keep the tagged value below 2^31, which fits a 32-bit quintptr too.
  if (n <= 9 && (n == 1 || s[0] != u'0')) {
    quintptr number = 0;
    bool digits = true;
    for (QChar ch : s) {
      if (ch < u'0' || ch > u'9') {
        digits = false;
        break;
      }
      number = number * 10 + quintptr(ch.unicode() - u'0');
    }
    if (digits) {
      // "42" becomes 85. The low bit marks a number; a pointer from new has it clear because of
      // its alignment.
      v_ = (number << 1) | 1;
      return;
    }
  }
  v_ = reinterpret_cast<quintptr>(new QString(s));
}

void CellText::copyFrom(const CellText& o) {
  // A number or an empty word is copied as it stands; a QString is duplicated, because each cell
  // deletes its own in release().
  v_ = (o.v_ & 1) || o.v_ == 0 ? o.v_ : reinterpret_cast<quintptr>(new QString(*reinterpret_cast<const QString*>(o.v_)));
}

void CellText::release() {
  if (v_ != 0 && !(v_ & 1)) delete reinterpret_cast<QString*>(v_);
  v_ = 0;
}

QString CellText::toString() const {
  if (v_ == 0) return QString();
  if (v_ & 1) return numbers::numberText(qint64(v_ >> 1));
  return *reinterpret_cast<const QString*>(v_);
}

// ---------------------------------------------------------------- FlexGridModel

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}
FlexGridModel::~FlexGridModel() = default;

void FlexGridModel::setGridRows(int n) {
  n = std::max(0, n);
  const size_t old = rows_.size();
  rows_.resize(size_t(n));
  for (size_t r = old; r < rows_.size(); ++r) rows_[r].cells.resize(size_t(cols_));
}

void FlexGridModel::setGridCols(int n) {
  n = std::max(0, n);
  if (n == cols_) return;
  cols_ = n;
  for (FlexRow& row : rows_) row.cells.resize(size_t(n));
}

const FlexCellExtra* FlexGridModel::extra(int r, int c) const {
  if (!validCell(r, c)) return nullptr;
  return rows_[size_t(r)].cells[size_t(c)].extra.get();
}

FlexCellExtra& FlexGridModel::extraForWrite(int r, int c) {
  auto& x = rows_[size_t(r)].cells[size_t(c)].extra;
  if (!x) x = std::make_unique<FlexCellExtra>();
  return *x;
}

QString FlexGridModel::text(int r, int c) const {
  if (!validCell(r, c)) return QString();
  return rows_[size_t(r)].cells[size_t(c)].text.toString();
}

void FlexGridModel::clearCells() {
  for (FlexRow& row : rows_) {
    // Heights and hidden flags stay; this mark goes together with the pictures it speaks of.
    row.released = false;
    for (FlexCell& cell : row.cells) {
      cell.text.clear();
      cell.extra.reset();
    }
  }
}

void FlexGridModel::takeRows(std::vector<FlexRow>&& rows, int cols) {
  rows_ = std::move(rows);
  cols_ = std::max(0, cols);
  // Rows may arrive with any number of cells. validCell() checks c against cols_ alone, so each
  // row must have exactly that many.
  for (FlexRow& row : rows_) row.cells.resize(size_t(cols_));
}

void FlexGridModel::removeRow(int r) {
  if (r < 0 || r >= int(rows_.size())) return;
  // The published mapping keeps its old numbers until the next publish(); gridRowOfView() gives -1
  // for those past the new end.
  rows_.erase(rows_.begin() + r);
}

void FlexGridModel::moveColumn(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= cols_ || to >= cols_) return;
  for (FlexRow& row : rows_) {
    auto b = row.cells.begin();
    // The columns in between shift by one and keep their order: A B C D becomes A C D B for 1 to
    // 3, and A D B C for 3 to 1.
    if (from < to)
      std::rotate(b + from, b + from + 1, b + to + 1);
    else
      std::rotate(b + to, b + from, b + from + 1);
  }
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(viewRows_.size());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : viewCols_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = gridRowOfView(index.row());
  const int c = gridColOfView(index.column());
  if (!validCell(r, c)) return {};
  const FlexCellExtra* x = extra(r, c);
  switch (role) {
    case Qt::DisplayRole:
      return text(r, c);
    case Qt::ForegroundRole:
      if (x && (x->colorFlags & FlexCellExtra::HasFore)) return QColor::fromRgb(x->foreColor);
      return {};
    case Qt::BackgroundRole:
      if (x && (x->colorFlags & FlexCellExtra::HasBack)) return QColor::fromRgb(x->backColor);
      return {};
    default:
      return {};
  }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) {
    // Grid row 0 gives the titles only while it stands in front of the scrolling rows; with a base
    // of 0 it is an ordinary row of the view.
    if (rowBase_ == 0) return {};
    return text(0, gridColOfView(section));
  }
  if (colBase_ == 0) return {};
  return text(gridRowOfView(section), 0);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void FlexGridModel::publish(int rowBase, int colBase) {
  beginResetModel();
  rowBase_ = std::max(0, rowBase);
  colBase_ = std::max(0, colBase);
  viewCols_ = std::max(0, cols_ - colBase_);
  viewRows_.clear();
  // Rows not shown keep -1. Of five rows with rowBase 1 and row 2 hidden, viewRows_ becomes 1, 3,
  // 4 and gridToView_ becomes -1, 0, -1, 1, 2.
  gridToView_.assign(rows_.size(), -1);
  for (int r = rowBase_; r < int(rows_.size()); ++r) {
    if (rows_[size_t(r)].hidden) continue;
    gridToView_[size_t(r)] = int(viewRows_.size());
    viewRows_.push_back(r);
  }
  endResetModel();
}

void FlexGridModel::notifyCell(int r, int c) {
  const int vc = viewColOfGrid(c);
  // Such a cell belongs to the horizontal header's section for its column. In the corner vc is -1,
  // and nothing is signalled.
  if (r < rowBase_) {
    if (vc >= 0) emit headerDataChanged(Qt::Horizontal, vc, vc);
    return;
  }
  const int vr = viewRowOfGrid(r);
  if (vr < 0) return;
  if (c < colBase_) {
    emit headerDataChanged(Qt::Vertical, vr, vr);
    return;
  }
  if (vc < 0) return;
  const QModelIndex i = index(vr, vc);
  emit dataChanged(i, i);
}

void FlexGridModel::notifyAll() {
  if (!viewRows_.empty() && viewCols_ > 0)
    emit dataChanged(index(0, 0), index(int(viewRows_.size()) - 1, viewCols_ - 1));
  if (viewCols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, viewCols_ - 1);
  if (!viewRows_.empty()) emit headerDataChanged(Qt::Vertical, 0, int(viewRows_.size()) - 1);
}
