/*
 * Works out which numbers to offer for each position of a game and keeps the picks made from them.
 * Two predictors, the wand and the crystal, read a grid in which a higher row is an older draw:
 * each takes a short pattern of marks, looks for it among the past draws and counts what followed
 * it. The counts become a verdict, and the verdict a parity and a change, the inputs that
 * candidates() combines with a last number. autoPicks() chooses from cells of candidates,
 * togglePick() edits one position's slots, and handOver() flattens all slots into one list. No
 * state is kept between calls.
 */
#include "base/forecast.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace forecast {

namespace {
// The number at `position` of grid row `row`, read as the tables read it:
// a text that is no whole number counts as 0.
int value(const TextMatrix& grid, int row, int column) {
  return drawrows::wholeNumber(grid.textMatrix(row, column)).value_or(0);
}

// Odd is tested as != 0 because % gives -1 for a negative odd number. FreeParity lets every number
// through.
bool ofParity(int v, int parity) {
  if (parity == Even) return v % 2 == 0;
  if (parity == Odd) return v % 2 != 0;
  return true;
}

// Halves round to the even neighbour in the default rounding mode, so 2.5 gives 2. The clamp comes
// before the cast, which is undefined for a double that int can't hold.
int toInt16(double v) { return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0)); }
}  // namespace

// ---------------------------------------------------------------- choices

int rowOfParityButton(int index) {
  for (int r = 1; r <= 7; ++r) {
    const RowButtons b = rowButtons(r);
    if (index == b.even || index == b.odd || index == b.free) return r;
  }
  return 0;
}

int rowOfChangeButton(int index) {
  for (int r = 1; r <= 7; ++r) {
    const RowButtons b = rowButtons(r);
    if (index == b.high || index == b.low || index == b.same) return r;
  }
  return 0;
}

// ---------------------------------------------------------------- candidates

int rowLow(const GameInfo& game, int r) { return game.isNumbers ? 0 : r; }

// Drawn numbers ascend, so room must stay for the larger ones: with 6 balls of 43, row 1 ends at
// 38 and row 6 at 43. rowLow() mirrors this from below.
int rowHigh(const GameInfo& game, int r) {
  return game.isNumbers ? 9 : game.maxNumber - game.ballCnt + r;
}

// Same returns the last number whatever its parity. An empty list is a normal result, for example
// Low with a Numbers digit of 0. When more numbers fit than kMaxCandidates, the smallest are kept.
std::vector<int> candidates(const GameInfo& game, int r, int last, int change, int parity) {
  std::vector<int> list;
  if (r < 1 || r > game.ballCnt) return list;
  if (change == Same) {
    list.push_back(last);
    return list;
  }
  int from = 0, to = 0;
  if (change == Low) {
    to = last - 1;
    if (game.isNumbers) {
      from = 0;
    } else {
      // The window below the last number: 18 numbers, or 36 of which half
      // have the chosen parity.
      from = std::max(1, last - (parity == FreeParity ? 18 : 36));
      from = std::max(from, rowLow(game, r));
    }
  } else {
    from = last + 1;
    to = rowHigh(game, r);
  }
  for (int v = from; v <= to && int(list.size()) < kMaxCandidates; ++v)
    if (ofParity(v, parity)) list.push_back(v);
  return list;
}

// ---------------------------------------------------------------- picks

Toggle togglePick(Picks& held, int n, bool wasPicked) {
  // A number already held reuses its own slot, so it can't appear twice even if wasPicked
  // disagrees with the slots. Only a new number with no free slot leaves `changed` unset.
  Toggle t;
  auto found = std::find(held.begin(), held.end(), n);
  auto free = std::find(held.begin(), held.end(), kNoPick);
  if (found == held.end() && free == held.end()) {
    t.picked = wasPicked;  // six picks already
  } else {
    t.changed = true;
    t.picked = !wasPicked;
    if (t.picked)
      *(found != held.end() ? found : free) = n;
    else if (found != held.end())
      *found = kNoPick;
  }
  std::sort(held.begin(), held.end());
  return t;
}

// Numbers digits are moved into a separate block of ten per position, so that equal digits of
// different positions stay apart: digit 3 at position 2 becomes 3 + 1 + 10 = 14. The list holds
// six slots for each of seven positions; positions a game lacks stay kNoPick.
std::array<int, 42> handOverSorted(const GameInfo& game, const std::array<Picks, 8>& picks) {
  std::array<int, 42> list;
  list.fill(kNoPick);
  size_t i = 0;
  const int positions = game.isNumbers ? game.ballCnt : 7;
  for (int p = 1; p <= positions; ++p)
    for (int v : picks[size_t(p)]) list[i++] = game.isNumbers ? v + 1 + 10 * (p - 1) : v;
  std::sort(list.begin(), list.end());
  return list;
}

std::array<int, 42> handOver(const GameInfo& game, const std::array<Picks, 8>& picks) {
  std::array<int, 42> list = handOverSorted(game, picks);
  // The shift for Numbers also moves empty slots, to kNoPick + 11 at position 2 for example; the
  // cap makes them kNoPick again.
  for (int& v : list) v = std::min(v, kNoPick);
  return list;
}

// ---------------------------------------------------------------- magic wand

int wandRange(const QString& text, int draws) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return draws;
  if (v < 1) return 0;
  if (v > draws) return draws;
  return int(std::nearbyint(v - 1));
}

namespace {
// ○ (true) when the numbers of rows a and b have the same parity.
bool sameParity(const TextMatrix& g, int col, int a, int b) {
  return (value(g, a, col) % 2 == 0) == (value(g, b, col) % 2 == 0);
}
// ○ when the change into row j and the change from row j - 1 into j - 2
// both rise or both do not.
bool sameRise(const TextMatrix& g, int col, int j) {
  const bool first = value(g, j + 1, col) < value(g, j, col);
  const bool second = value(g, j - 1, col) < value(g, j - 2, col);
  return first == second;
}

Verdict verdictOf(int circles, int crosses) {
  if (circles > crosses) return Verdict::Circle;
  if (crosses > circles) return Verdict::Cross;
  return Verdict::Tie;
}
}  // namespace

// Each mark compares two rows that lie two apart. The pattern pairs rows 11 and 9, 8 and 6, 5 and
// 3; the window at t = 3 pairs 14 and 12, 11 and 9, 8 and 6, and its follower is 5 and 3. A range
// below 16 leaves no window, which gives a Tie.
Verdict wandEvenOdd(const TextMatrix& grid, int position, int range) {
  const int col = drawrows::kFirstNumberCol + position - 1;
  auto mark = [&](int t, int i) {  // mark i (0 oldest) of the window t draws back
    const int a = 11 + t - 3 * i;
    return sameParity(grid, col, a, a - 2);
  };
  const std::array<bool, 3> pattern{mark(0, 0), mark(0, 1), mark(0, 2)};
  int circles = 0, crosses = 0;
  for (int t = 3; t <= range - 13; t += 3) {
    if (mark(t, 0) != pattern[0] || mark(t, 1) != pattern[1] || mark(t, 2) != pattern[2]) continue;
    (mark(t, 3) ? circles : crosses) += 1;
  }
  return verdictOf(circles, crosses);
}

// Same search as wandEvenOdd() with two marks of four rows each: the pattern covers rows 9 to 6
// and 6 to 3, and the first window moves both three rows back. Equal numbers count as not rising.
// A range below 15 gives a Tie.
Verdict wandRiseFall(const TextMatrix& grid, int position, int range) {
  const int col = drawrows::kFirstNumberCol + position - 1;
  auto mark = [&](int t, int i) { return sameRise(grid, col, 8 + t - 3 * i); };
  const std::array<bool, 2> pattern{mark(0, 0), mark(0, 1)};
  int circles = 0, crosses = 0;
  for (int t = 3; t <= range - 12; t += 3) {
    if (mark(t, 0) != pattern[0] || mark(t, 1) != pattern[1]) continue;
    (mark(t, 2) ? circles : crosses) += 1;
  }
  return verdictOf(circles, crosses);
}

// A circle stands for the same parity as the cell's and a cross for the other one: "E" with a
// cross gives Odd.
Parity wandParity(Verdict v, const QString& cell) {
  if (v == Verdict::Tie || (cell != QLatin1String("E") && cell != QLatin1String("O"))) return FreeParity;
  const bool even = cell == QLatin1String("E");
  return (v == Verdict::Circle) == even ? Even : Odd;
}

Change wandChange(Verdict v, const QString& cell) {
  // Only the first character counts; the check for empty is needed because at(0) is not valid on
  // an empty string.
  const QChar first = cell.isEmpty() ? QChar() : cell.at(0);
  if (v == Verdict::Tie || (first != 'H' && first != 'L')) return Same;
  const bool rose = first == 'H';
  return (v == Verdict::Circle) == rose ? Low : High;
}

// ---------------------------------------------------------------- magic crystal

namespace {
QChar parityMark(const TextMatrix& g, int c, int r) { return value(g, r, c) % 2 == 0 ? 'E' : 'O'; }
QChar changeMark(const TextMatrix& g, int c, int r) {
  const int now = value(g, r, c), before = value(g, r + 1, c);
  return now > before ? 'H' : (now < before ? 'L' : 'S');
}

// One predictor: the pattern from rows q + offsets, the windows from rows
// i + offsets with the follower in row i + 2, i = c, c + 3, ... <= range.
template <class Mark>
std::pair<int, int> countFollowers(const TextMatrix& g, int c, int q, int range, std::initializer_list<int> offsets,
                                   std::initializer_list<int> windowOffsets, Mark mark, QChar first, QChar second) {
  // Both offset lists must run in the same order and have the same length, since the marks are
  // compared as strings.
  QString pattern;
  for (int o : offsets) pattern += mark(g, c, q + o);
  int a = 0, b = 0;
  for (int i = c; i <= range; i += 3) {
    QString lead;
    for (int o : windowOffsets) lead += mark(g, c, i + o);
    if (lead != pattern) continue;
    const QChar follower = mark(g, c, i + 2);
    // A follower that is neither mark, such as 'S' for an unchanged number, adds to neither count.
    if (follower == first) ++a;
    if (follower == second) ++b;
  }
  return {a, b};
}

// Equal counts give the tie value, as do 0 and 0 when no window matched.
int parityVerdict(std::pair<int, int> evenOdd) {
  if (evenOdd.second > evenOdd.first) return 1;
  if (evenOdd.first > evenOdd.second) return -1;
  return kParityTie;
}
int changeVerdict(std::pair<int, int> riseFall) {
  if (riseFall.first > riseFall.second) return -1;
  if (riseFall.second > riseFall.first) return 1;
  return kChangeTie;
}
}  // namespace

// `range` is also an output: 0 asks for all draws and is replaced by the last usable start row.
// The oldest mark lies 14 rows below the start, so rows() - 15 ends exactly on the last row.
int PAT_GUUKI_YOKO(const TextMatrix& grid, int c, int q, int& range) {
  const int deepest = grid.rows() - 15;
  if (range == 0 || range > deepest) range = deepest;
  return parityVerdict(countFollowers(grid, c, q, range, {11, 8, 5, 2}, {14, 11, 8, 5}, parityMark, 'E', 'O'));
}

int PAT_GUUKI_TATE(const TextMatrix& grid, int c, int q, int& range) {
  if (range == 0) range = grid.rows() - 5;
  return parityVerdict(countFollowers(grid, c, q, range, {1, 0}, {4, 3}, parityMark, 'E', 'O'));
}

// The limit is 10 and not 9 because changeMark() also reads the row below: 8 + 1 rows past the
// start.
int PAT_ZOUGEN_YOKO(const TextMatrix& grid, int c, int q, int& range) {
  if (range == 0) range = grid.rows() - 10;
  return changeVerdict(countFollowers(grid, c, q, range, {5, 2}, {8, 5}, changeMark, 'H', 'L'));
}

int PAT_ZOUGEN_TATE(const TextMatrix& grid, int c, int q, int& range) {
  if (range == 0) range = grid.rows() - 8;
  return changeVerdict(countFollowers(grid, c, q, range, {1, 0}, {4, 3}, changeMark, 'H', 'L'));
}

// The 0 for "全て" is what the PAT_ functions replace with their deepest start row.
int crystalRange(const QString& text) {
  if (text == QStringLiteral("全て")) return 0;
  return toInt16(numbers::leadingNumber(text));
}

namespace {
// The inverted method flips the horizontal verdict only where the vertical one differs: 1 with -1
// gives -1, but 1 with 1 stays 1. A horizontal tie is returned as it is, since the negated tie
// value need not mean a tie.
int combine(Method m, int horizontal, int vertical, int tie) {
  if (m == Vertical) return vertical;
  if (m == InvertedHorizontal && horizontal != vertical) return horizontal == tie ? tie : -horizontal;
  return horizontal;
}
}  // namespace

int combineParity(Method m, int horizontal, int vertical) { return combine(m, horizontal, vertical, kParityTie); }
int combineChange(Method m, int horizontal, int vertical) { return combine(m, horizontal, vertical, kChangeTie); }

Parity crystalParity(int verdict) { return verdict == 1 ? Even : (verdict == -1 ? Odd : FreeParity); }
Change crystalChange(int verdict) { return verdict == -1 ? High : (verdict == 1 ? Low : Same); }

// ---------------------------------------------------------------- automatic pick

std::vector<AutoPick> autoPicks(const GameInfo& game, const std::array<CandidateCells, 8>& cells,
                                const std::array<std::optional<int>, 8>& low,
                                const std::array<std::optional<int>, 8>& high,
                                const std::array<bool, 8>& unlocked) {
  std::vector<AutoPick> picks;
  std::array<int, 8> count{};
  std::array<bool, 44> taken{};
  // Going by cell first and position second shares the numbers out: if positions 1 and 2 both
  // start with 5, position 1 gets it and position 2 goes on to its next cell. Each position gets
  // at most three picks, and one with a missing bound gets none.
  for (int n = 0; n < kMaxCandidates; ++n) {  // cell by cell, smallest first
    for (int k = 1; k <= game.ballCnt && k <= 7; ++k) {
      const std::optional<int> v = cells[size_t(k)][size_t(n)];
      if (!v || !unlocked[size_t(k)] || count[size_t(k)] >= 3) continue;
      if (!low[size_t(k)] || !high[size_t(k)] || *v < *low[size_t(k)] || *v > *high[size_t(k)]) continue;
      const bool loto = !game.isNumbers;
      // A LOTO number may be picked for one position only, while Numbers digits may repeat across
      // positions.
      if (loto && *v >= 0 && *v < 44 && taken[size_t(*v)]) continue;
      picks.push_back({k, n});
      if (loto && *v >= 0 && *v < 44) taken[size_t(*v)] = true;
      ++count[size_t(k)];
    }
  }
  return picks;
}

// Only a truly empty text gives 30; blanks or "0" go through the number reading.
int forecastBoundsSetting(const QString& text) {
  if (text.isEmpty()) return 30;
  return toInt16(numbers::leadingNumber(text));
}

}  // namespace forecast
