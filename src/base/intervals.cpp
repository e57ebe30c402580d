/*
 * Measures how many draws lie between appearances of each column item, in one pass that remembers
 * the latest place of every column. appearancesOf maps a draw to columns, intervalTable turns
 * those into past and current intervals, and ranking and digitSummary order the current ones,
 * whose index 0 is unused. The remaining functions work on plain lists, newest value first, and no
 * function keeps state between calls.
 */
#include "base/intervals.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace intervals {

int columnCount(const GameInfo& game) { return game.isNumbers ? 10 * game.ballCnt : game.maxNumber; }

// Numbers3 digits 4, 0, 9 give columns 5, 11 and 30. A list shorter than the game's fields is read
// as far as it goes.
std::vector<Appearance> appearancesOf(const GameInfo& game, const std::vector<int>& numbers) {
  std::vector<Appearance> out;
  if (game.isNumbers) {
    for (int p = 0; p < game.ballCnt && p < int(numbers.size()); ++p)
      if (game.holds(numbers[size_t(p)])) out.push_back({digitCode(p, numbers[size_t(p)]), false});
  } else {
    const int fields = game.ballCnt + game.bonusCount;
    for (int f = 0; f < fields && f < int(numbers.size()); ++f)
      if (game.holds(numbers[size_t(f)])) out.push_back({numbers[size_t(f)], f >= game.ballCnt});
  }
  return out;
}

IntervalTable intervalTable(const GameInfo& game, const std::vector<std::vector<int>>& draws, int lastDraw) {
  IntervalTable t;
  t.columns = columnCount(game);
  t.lastDraw = std::clamp(lastDraw, 0, int(draws.size()));
  // Place 0 stands for "not seen yet", so the subtractions below need no special case. A column
  // seen at places 2 and 5 with lastDraw 7 gets the intervals 2 and 3 and the current interval 3.
  std::vector<int> last(size_t(t.columns) + 1, 0);
  t.places.reserve(size_t(t.lastDraw));
  for (int k = 1; k <= t.lastDraw; ++k) {
    std::vector<Interval> row;
    for (const Appearance& a : appearancesOf(game, draws[size_t(k - 1)])) {
      row.push_back({a.column, k - last[size_t(a.column)], a.bonus});
      // Updated at once, so a column that came twice in one draw would get the interval 0 the
      // second time.
      last[size_t(a.column)] = k;
    }
    t.places.push_back(std::move(row));
  }
  t.current.assign(size_t(t.columns) + 1, 0);
  for (int c = 1; c <= t.columns; ++c) t.current[size_t(c)] = t.lastDraw + 1 - last[size_t(c)];
  return t;
}

int chosenLastDraw(double typed, const std::vector<qint64>& drawNumbers) {
  const int draws = int(drawNumbers.size());
  if (!std::isfinite(typed)) return draws;
  const double n = std::nearbyint(typed);
  if (n < 0) return 0;
  // Tested before the cast, since converting a double beyond the range of qint64 is undefined.
  if (n >= 9.0e18) return draws;
  // Needs drawNumbers ascending. With draws 1, 2, 4 a typed 3 gives place 2.
  return int(std::upper_bound(drawNumbers.begin(), drawNumbers.end(), qint64(n)) - drawNumbers.begin());
}

std::vector<int> ranking(const std::vector<int>& current) {
  std::vector<int> columns;
  for (int c = 1; c < int(current.size()); ++c) columns.push_back(c);
  // The columns start in ascending order and the stable sort keeps it among equal intervals.
  std::stable_sort(columns.begin(), columns.end(),
                   [&](int a, int b) { return current[size_t(a)] < current[size_t(b)]; });
  return columns;
}

std::vector<DigitRank> digitSummary(const std::vector<int>& current, int positions) {
  std::vector<DigitRank> digits;
  for (int d = 0; d <= 9; ++d) {
    DigitRank r{d, 0, {}};
    for (int p = 0; p < positions; ++p) {
      const size_t c = size_t(digitCode(p, d));
      if (c < current.size()) r.intervals.push_back(current[c]);
    }
    std::sort(r.intervals.begin(), r.intervals.end());
    r.sum = std::accumulate(r.intervals.begin(), r.intervals.end(), 0);
    digits.push_back(std::move(r));
  }
  // No two entries share a digit, so the order is fully determined without a stable sort.
  std::sort(digits.begin(), digits.end(), [](const DigitRank& a, const DigitRank& b) {
    return a.sum != b.sum ? a.sum > b.sum : a.digit > b.digit;
  });
  return digits;
}

BarColumn barColumn(const std::vector<int>& values) {
  BarColumn b;
  for (int v : values) b.maximum = std::max(b.maximum, v);
  // Starts behind the current interval, which counts for the maximum but gets no bar: 4, 0, 2, 8
  // gives the bars 25 and 100. A value above 0 implies a maximum above 0, so the division is
  // defined.
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] > 0) b.percents.push_back(double(values[i]) * 100.0 / double(b.maximum));
  return b;
}

int appearanceCount(const std::vector<int>& draws, int n) {
  n = std::min(n, int(draws.size()));
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (draws[size_t(i)] > 0) ++count;
  return count;
}

// With current 3 and past 5, 5, 2 the classes are Longer, Equal, Shorter.
std::vector<Change> changeClasses(int current, const std::vector<int>& pastNewestFirst) {
  std::vector<Change> out;
  int newer = current;
  for (int w : pastNewestFirst) {
    out.push_back(w == newer ? Change::Equal : (w > newer ? Change::Longer : Change::Shorter));
    newer = w;
  }
  return out;
}

}  // namespace intervals
