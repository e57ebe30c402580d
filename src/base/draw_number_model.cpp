/*
 * Serves draw numbers to Qt views either as a computed range, of which only the top is stored, or
 * as an explicit vector. Each switch happens inside a model reset, so views drop their old
 * indexes. Rows and numbers convert both ways through numberAt(), which data() uses, and rowOf(),
 * which match() uses.
 */
#include "base/draw_number_model.h"

#include <algorithm>
#include <functional>

void DrawNumberModel::setRange(qint64 top) {
  beginResetModel();
  isRange_ = true;
  // A top of 5,000,000 would be cut to 4,194,303 here, losing the highest numbers; setRangeOr()
  // takes the explicit list before that happens.
  top_ = std::clamp<qint64>(top, 0, kMaxRangeRows);
  numbers_.clear();
  endResetModel();
}

void DrawNumberModel::setNumbers(std::vector<qint64> newestFirst) {
  beginResetModel();
  isRange_ = false;
  top_ = 0;
  numbers_ = std::move(newestFirst);
  if (numbers_.size() > size_t(INT_MAX)) numbers_.resize(size_t(INT_MAX));
  // Equal neighbours still count as descending: 5, 5, 3 keeps the binary search in rowOf().
  descending_ = std::is_sorted(numbers_.begin(), numbers_.end(), std::greater<qint64>());
  endResetModel();
}

void DrawNumberModel::setRangeOr(qint64 top, const std::vector<qint64>& stored) {
  if (top <= kMaxRangeRows) {
    setRange(top);
    return;
  }
  std::vector<qint64> numbers{top};
  for (qint64 n : stored)
    if (n < top && n >= 1) numbers.push_back(n);
  setNumbers(std::move(numbers));
}

void DrawNumberModel::clearList() { setNumbers({}); }

qint64 DrawNumberModel::numberAt(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  return isRange_ ? top_ - row : numbers_[size_t(row)];
}

int DrawNumberModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return isRange_ ? int(top_) : int(numbers_.size());
}

QVariant DrawNumberModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::number(numberAt(index.row()));
}

int DrawNumberModel::rowOf(qint64 number) const {
  // Inverse of numberAt(): with top 10, number 7 is row 3, and row 3 gives 10 - 3 = 7.
  if (isRange_) return number >= 1 && number <= top_ ? int(top_ - number) : -1;
  // Newest first: descending as a rule; a list out of that order is searched.
  const auto desc = std::greater<qint64>();
  if (descending_) {
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), number, desc);
    return it != numbers_.end() && *it == number ? int(it - numbers_.begin()) : -1;
  }
  const auto it = std::find(numbers_.begin(), numbers_.end(), number);
  return it != numbers_.end() ? int(it - numbers_.begin()) : -1;
}

QModelIndexList DrawNumberModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
  const int how = int(flags & 0x0F);
  const bool exact = how == Qt::MatchExactly || how == Qt::MatchFixedString;
  // rowOf() looks through the whole list, so the shortcut only answers searches that start at row
  // 0.
  if (!exact || (role != Qt::DisplayRole && role != Qt::EditRole) || start.row() != 0 || hits == 0)
    return QAbstractListModel::match(start, role, value, hits, flags);
  // Every item is a number in its shortest decimal form: only such a text
  // can name one.
  const QString text = value.toString();
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  // "007" parses to 7, but no row shows that text, so the round trip rejects it.
  if (!ok || QString::number(n) != text) return {};
  const int row = rowOf(n);
  if (row < 0) return {};
  return {index(row)};
}
