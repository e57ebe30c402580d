// Sorting of the grid: rows ordered by one or more key columns (Sort over a
// selected range, a click on a header cell, sortByColumn), each key compared
// as a number, a text or either, ascending or descending.

#include <algorithm>
#include <numeric>

#include "base/numbers.h"
#include "platform/flexgrid.h"
#include "platform/flexgrid_impl.h"

namespace {

constexpr int kUseColSort = 10;  // Sort order: each key column by its ColSort

// True when the whole text (blanks aside) is a number.
bool wholeNumber(const QString& s, double* v) {
  bool ok = false;
  *v = s.trimmed().toDouble(&ok);
  return ok && !s.trimmed().isEmpty();
}

}  // namespace

// Sorts whole rows r1 to r2, with their heights, pictures and hidden flags. The first key counts
// most; a later one decides only where those before it are equal. Key values are read once per
// row, a list of row offsets is sorted by them, and then the rows are moved.
void FlexGrid::Impl::sortRows(int r1, int r2, const std::vector<std::pair<int, int>>& keys) {
  r1 = std::max(r1, 0);
  r2 = std::min(r2, rows() - 1);
  if (r2 <= r1 || keys.empty()) return;
  pictureRowsExact = false;
  const int n = r2 - r1 + 1;
  struct KeyData {
    int order;
    std::vector<double> num;
    std::vector<char> isNum;
    std::vector<QString> text;
  };
  std::vector<KeyData> data;
  for (auto [c, order] : keys) {
    // An unusable key is dropped by itself; the remaining ones still sort.
    if (c < 0 || c >= cols() || order <= 0) continue;
    KeyData k;
    k.order = order;
    k.num.resize(size_t(n));
    k.isNum.resize(size_t(n));
    k.text.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      const QString t = m->row(r1 + i).cells[size_t(c)].text.toString();
      k.text[size_t(i)] = t;
      // Numeric orders treat every text as a number, generic ones only a text that is a number as
      // a whole. For the other orders num and isNum stay zero and are not read.
      if (order == flexSortNumericAscending || order == flexSortNumericDescending) {
        k.num[size_t(i)] = numbers::leadingNumber(t);
        k.isNum[size_t(i)] = 1;
      } else if (order == flexSortGenericAscending || order == flexSortGenericDescending) {
        double v = 0;
        k.isNum[size_t(i)] = wholeNumber(t, &v) ? 1 : 0;
        k.num[size_t(i)] = v;
      }
    }
    data.push_back(std::move(k));
  }
  if (data.empty()) return;
  std::vector<int> idx(static_cast<size_t>(n));
  std::iota(idx.begin(), idx.end(), 0);
  auto compare = [&](const KeyData& k, int a, int b) -> int {
    switch (k.order) {
      case flexSortGenericAscending:
      case flexSortGenericDescending:
        // Two numbers compare by value, so 9 comes before 10; if either is not a number the texts
        // decide, and "10" comes before "9a".
        if (k.isNum[size_t(a)] && k.isNum[size_t(b)]) break;
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseInsensitive);
      case flexSortNumericAscending:
      case flexSortNumericDescending:
        break;
      case flexSortStringAscending:
      case flexSortStringDescending:
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseSensitive);
      default:
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseInsensitive);
    }
    const double x = k.num[size_t(a)], y = k.num[size_t(b)];
    return x < y ? -1 : (x > y ? 1 : 0);
  };
  // Being stable, the sort leaves rows that are equal in every key in their present order.
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
    for (const KeyData& k : data) {
      const int c = compare(k, a, b);
      if (c == 0) continue;
      // The direction comes from the order's value: even means descending, so a new order has to
      // be numbered to match.
      const bool descending = k.order % 2 == 0;
      return descending ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<FlexRow>& all = m->rowsForWrite();
  std::vector<FlexRow> tmp;
  tmp.reserve(size_t(n));
  // Rows are moved because their cells own their extras through unique_ptr. They pass through tmp
  // so that no row is overwritten before it is read: with r1 = 1, offsets 2, 0, 1 bring rows 3, 1,
  // 2 to places 1, 2, 3.
  for (int i : idx) tmp.push_back(std::move(all[size_t(r1 + i)]));
  for (int i = 0; i < n; ++i) all[size_t(r1 + i)] = std::move(tmp[size_t(i)]);
  // Hidden flags have moved along with their rows, so the mapping last published may no longer
  // fit.
  scheduleSync();
  if (q->redraw_) repaintAll();
}

// --- sorting

void FlexGrid::setColSort(int c, int order) {
  // -1 stands for all columns; any other column out of range is ignored.
  if (c == -1)
    std::fill(impl_->colSort.begin(), impl_->colSort.end(), qint8(order));
  else if (c >= 0 && c < cols())
    impl_->colSort[size_t(c)] = qint8(order);
}

int FlexGrid::colSort(int c) const {
  if (c < 0 || c >= int(impl_->colSort.size())) return flexSortNone;
  return impl_->colSort[size_t(c)];
}

// The corners are kept as given, in any order and unchecked; sort() puts them in order and
// sortRows() limits the rows. The first corner also becomes the current cell.
void FlexGrid::select(int r1, int c1, int r2, int c2) {
  selR1_ = r1;
  selC1_ = c1;
  selR2_ = r2;
  selC2_ = c2;
  row_ = r1;
  col_ = c1;
}

void FlexGrid::sort(int order) {
  if (order <= flexSortNone) return;
  int r1 = selR1_, r2 = selR2_, c1 = selC1_, c2 = selC2_;
  if (r1 < 0 || c1 < 0) {
    r1 = r2 = row_;
    c1 = c2 = col_;
  }
  if (r2 < 0) r2 = r1;
  if (c2 < 0) c2 = c1;
  // After select(5, 3, 2, 1), rows 2 to 5 are sorted by column 1, then 2, then 3.
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  std::vector<std::pair<int, int>> keys;
  for (int c = c1; c <= c2; ++c) keys.emplace_back(c, order == kUseColSort ? colSort(c) : order);
  impl_->sortRows(r1, r2, keys);
}

void FlexGrid::sortByColumn(int c, int order) {
  if (c < 0 || c >= cols()) return;
  // The fixed rows stay in place. With an order of 0 or less the rows keep their order, yet the
  // header's sort state is still set and the signal sent.
  impl_->sortRows(impl_->fixedRows, rows() - 1, {{c, order}});
  impl_->headerSortCol = c;
  impl_->headerSortOrder = order;
  emit afterSort(c, order);
}
