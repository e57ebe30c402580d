/*
 * Keeps one hidden flag per draw row and narrows the list as search boxes are left. In box search,
 * box 0 hides every row and shows its matches again, and later boxes only hide more, so each pass
 * builds on the flags of those before it. refilter rebuilds the flags by replaying pass over the
 * boxes before k.
 */
#include "base/search_filter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace search {

namespace {
// The digit a box holds: its text read as a number (" 5", "05", "5.0" hold
// 5); -1 when it holds none.
int digitOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // NaN differs from its own floor and infinity exceeds 9, so both give -1 before the cast.
  if (!ok || v != std::floor(v) || v < 0 || v > 9) return -1;
  return int(v);
}

// Compares exact text, unlike countOf: " 5" does not match a cell "5".
bool textTest(const Row& row, const QString& t) { return std::find(row.begin(), row.end(), t) != row.end(); }

int countOf(const Row& row, int d) {
  int n = 0;
  for (const QString& c : row)
    if (digitOf(c) == d) ++n;
  return n;
}

void hideShownFailing(const std::vector<Row>& rows, std::vector<bool>& hidden, auto fails) {
  for (size_t r = 0; r < rows.size(); ++r)
    if (!hidden[r] && fails(rows[r])) hidden[r] = true;
}
}  // namespace

std::array<int, 10> digitMasks(const QStringList& boxes, int count) {
  std::array<int, 10> masks{};
  for (int k = 0; k < count && k < boxes.size(); ++k) {
    const int d = digitOf(boxes[k]);
    // Boxes "3", "5", "3" give masks[3] = 1 + 4 = 5 and masks[5] = 2.
    if (d >= 0) masks[size_t(d)] |= 1 << k;
  }
  return masks;
}

bool hasRepeat(const std::array<int, 10>& masks) {
  return std::any_of(masks.begin(), masks.end(), [](int m) { return std::popcount(unsigned(m)) >= 2; });
}

void pass(const GameInfo& game, Mode mode, int k, const QStringList& boxes, const std::vector<Row>& rows,
          std::vector<bool>& hidden) {
  hidden.resize(rows.size(), false);
  if (k < 0 || k >= game.ballCnt) return;
  const QString t = k < boxes.size() ? boxes[k] : QString();
  // Runs before the empty check, so an empty box 0 leaves every row hidden.
  if (mode == Mode::Box && k == 0) std::fill(hidden.begin(), hidden.end(), true);  // the search starts afresh
  if (t.isEmpty()) return;
  if (mode == Mode::Straight) {
    hideShownFailing(rows, hidden, [&](const Row& row) { return size_t(k) >= row.size() || row[size_t(k)] != t; });
    return;
  }
  if (k == 0) {
    for (size_t r = 0; r < rows.size(); ++r)
      if (textTest(rows[r], t)) hidden[r] = false;
    return;
  }
  // Counts all the game's boxes as they stand, including those after k.
  const std::array<int, 10> masks = digitMasks(boxes, game.ballCnt);
  if (!game.isNumbers || !hasRepeat(masks)) {
    hideShownFailing(rows, hidden, [&](const Row& row) { return !textTest(row, t); });
    return;
  }
  // A digit typed into n boxes must come up at least n times.
  for (int d = 0; d <= 9; ++d) {
    const int n = std::popcount(unsigned(masks[size_t(d)]));
    if (n == 1) hideShownFailing(rows, hidden, [&](const Row& row) { return !textTest(row, t); });
    // With "5" in two boxes, a row 5 1 2 contains the text but counts 1 < 2, so it is hidden.
    if (n >= 2) hideShownFailing(rows, hidden, [&](const Row& row) { return countOf(row, d) < n; });
  }
}

void refilter(const GameInfo& game, Mode mode, int k, const QStringList& boxes, const std::vector<Row>& rows,
              std::vector<bool>& hidden) {
  hidden.resize(rows.size(), false);
  if (mode == Mode::Straight) {
    std::fill(hidden.begin(), hidden.end(), false);
    for (int j = 0; j < k; ++j)
      if (j < boxes.size() && !boxes[j].isEmpty()) pass(game, mode, j, boxes, rows, hidden);
    return;
  }
  for (int j = 0; j < k; ++j) {
    // pass is not reached when box 0 is empty, so the rows are hidden here.
    if (j == 0) std::fill(hidden.begin(), hidden.end(), true);
    if (j >= boxes.size() || boxes[j].isEmpty()) return;
    pass(game, mode, j, boxes, rows, hidden);
  }
}

}  // namespace search
