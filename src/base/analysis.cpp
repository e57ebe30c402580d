/*
 * Turns the stored draws, held as text in a grid, into table pictures, highlighted cells and
 * affinity counts. Newer draws lie in lower grid rows: row r + 1 is the draw before row r, and row
 * 0 holds no draw. The table code walks from an older row up towards the newer ones, while the
 * affinity code walks from a start row down into the past. The functions keep no state between
 * calls; each works from the grid and arguments it is given.
 */
#include "base/analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {
// The number written in a cell, read as the tables always read it: a text
// that is no whole number counts as 0.
int valueAt(const TextMatrix& grid, int row, int col) {
  return drawrows::wholeNumber(grid.textMatrix(row, col)).value_or(0);
}

bool rowInGrid(const TextMatrix& grid, int row) { return row >= 1 && row < grid.rows(); }
}  // namespace

// ---------------------------------------------------------------- cells

CellMark riseFallMark(int n, int p) {
  // n is the draw's number and p the one before it. A step of exactly one gets the small picture,
  // a larger step the doubled letters: 12 after 11 gives H, 12 after 9 gives HH, 5 after 6 gives
  // L.
  if (n == p) return {QStringLiteral("S"), sprite::markSame, MarkClass::Same};
  if (n > p) {
    if (n - p > 1) return {QStringLiteral("HH"), sprite::markHigh, MarkClass::Rise};
    return {QStringLiteral("H"), sprite::smallHigh, MarkClass::Rise};
  }
  if (p - n > 1) return {QStringLiteral("LL"), sprite::markLow, MarkClass::Fall};
  return {QStringLiteral("L"), sprite::smallLow, MarkClass::Fall};
}

CellMark evenOddMark(int n) {
  if (n % 2 == 0) return {QStringLiteral("E"), sprite::markEven, MarkClass::Even};
  return {QStringLiteral("O"), sprite::markOdd, MarkClass::Odd};
}

// Reverses the texts that riseFallMark and evenOddMark write. The number table, and a text of the
// other kind, get no picture.
std::optional<SpriteCell> markOfText(TableKind kind, const QString& text) {
  if (kind == TableKind::RiseFall) {
    if (text == QLatin1String("S")) return sprite::markSame;
    if (text == QLatin1String("H")) return sprite::smallHigh;
    if (text == QLatin1String("L")) return sprite::smallLow;
    if (text == QLatin1String("HH")) return sprite::markHigh;
    if (text == QLatin1String("LL")) return sprite::markLow;
  } else if (kind == TableKind::EvenOdd) {
    if (text == QLatin1String("O")) return sprite::markOdd;
    if (text == QLatin1String("E")) return sprite::markEven;
  }
  return std::nullopt;
}

std::optional<SpriteCell> classVerdict(MarkClass top, MarkClass bottom) {
  // Checking the top alone is enough for planTable: a bottom cell outside the table clears the
  // whole plan, so its top is None as well.
  if (top == MarkClass::None) return std::nullopt;
  return top == bottom ? sprite::circleMark : sprite::crossMark;
}

std::optional<SpriteCell> numberVerdict(const QString& top, const QString& bottom) {
  if (top.isEmpty() || bottom.isEmpty()) return std::nullopt;
  const int a = drawrows::wholeNumber(top).value_or(0);
  const int b = drawrows::wholeNumber(bottom).value_or(0);
  // The top number is the older draw's, so 5 above 9 is a rise and gets the high mark; 9 above 5
  // gets the low one.
  if (a == b) return sprite::markSame;
  return a < b ? sprite::markHigh : sprite::markLow;
}

SpriteCell numberTile(const GameInfo& game, int v) {
  // Digit games have two tile sets, chosen by whether a draw has four digits; the ball games share
  // one set.
  return game.isNumbers ? sprite::digitTile(game.ballCnt == 4, v) : sprite::ball(v);
}

SpriteCell highlightedTile(const GameInfo& game, int v) {
  return game.isNumbers ? sprite::highlightedDigitTile(game.ballCnt == 4, v) : sprite::highlightedBall(v);
}

SpriteCell headerTile(const GameInfo& game, int v) {
  return game.isNumbers ? sprite::highlightedDigitTile(game.ballCnt == 4, v) : sprite::headerBall(v);
}

SpriteCell nextDrawTile(const GameInfo& game, int v) {
  return game.isNumbers ? sprite::greyDigit(v) : sprite::key(v);
}

// ---------------------------------------------------------------- tables

TablePlan planTable(TableKind kind, const TextMatrix& grid, const GameInfo& game, int position,
                    int start, int lastDraw, int hlMax) {
  TablePlan plan;
  const int col = drawrows::kFirstNumberCol + position - 1;
  // Draw 1 has no draw before it to compare with, so rise/fall starts at draw 2.
  const int firstDraw = kind == TableKind::RiseFall ? 2 : 1;
  std::array<MarkClass, kDrawCells> classes{};
  for (int c = 0; c < kDrawCells; ++c) {
    // Cell 0 shows grid row `start` and each further cell a newer draw: with start 9, cell 2 reads
    // row 7.
    const int gridRow = start - c;
    const int draw = cellDraw(lastDraw, c);
    // The rise/fall cell reads the draw before it too.
    const int lowestRow = kind == TableKind::RiseFall ? gridRow + 1 : gridRow;
    const bool inTable = draw >= firstDraw && gridRow >= 1 && lowestRow < grid.rows();
    if (!inTable) {
      // Meeting such a cell empties both grids: whatever was drawn before goes.
      plan.clearsGrids = true;
      // The loop goes on after the clearing, so cells following the last missing one are still
      // planned.
      plan.cells.fill(PlannedCell{});
      plan.headers.fill(std::nullopt);
      classes.fill(MarkClass::None);
    } else {
      PlannedCell& cell = plan.cells[size_t(c)];
      cell.written = true;
      cell.hasPicture = true;
      const int n = valueAt(grid, gridRow, col);
      if (kind == TableKind::Numbers) {
        cell.text = grid.textMatrix(gridRow, col);
        cell.picture = numberTile(game, n);
        // Only columns to the right of hlMax count towards high and low: with hlMax 3, columns 0
        // to 3 are left out.
        if (cellCol(c) > hlMax) {
          const int w = drawrows::wholeNumber(cell.text).value_or(0);
          plan.high = std::max(plan.high, w);
          plan.low = std::min(plan.low, w);
        }
      } else {
        const CellMark m = kind == TableKind::RiseFall ? riseFallMark(n, valueAt(grid, gridRow + 1, col))
                                                       : evenOddMark(n);
        cell.text = m.text;
        cell.picture = m.picture;
        classes[size_t(c)] = m.cls;
      }
    }
    // A column is judged when its three cells are done.
    const int i = cellCol(c);
    // Cells run down each column, so c - 2 is the top cell of this one; the middle cell takes no
    // part in the verdict.
    if (cellRow(c) == 2 && i < kHeaderMarks) {
      if (kind == TableKind::Numbers)
        plan.headers[size_t(i)] = numberVerdict(plan.cells[size_t(c - 2)].text, plan.cells[size_t(c)].text);
      else
        plan.headers[size_t(i)] = classVerdict(classes[size_t(c - 2)], classes[size_t(c)]);
    }
  }
  return plan;
}

int boundsSetting(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return 0;
  // Halves round to the even neighbour by default, so 2.5 gives 2 and 3.5 gives 4. Clamping to the
  // 16-bit range comes before the conversion, since converting a double too large for int is
  // undefined.
  return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

std::optional<int> ballCntOfName(const QString& name) {
  for (const GameInfo& g : kGames)
    if (name == QLatin1String(g.name)) return g.ballCnt;
  return std::nullopt;
}

// ---------------------------------------------------------------- highlighter

namespace {
// Whether grid row `gridRow` holds the draw numbered one above the draw in
// the row below it (the draw after the chosen one itself, not merely the
// next stored draw after a gap).
bool nextDrawStored(const TextMatrix& grid, int gridRow) {
  const std::optional<int> next = drawrows::drawNumber(grid, gridRow);
  const std::optional<int> last = drawrows::drawNumber(grid, gridRow + 1);
  // Widened to 64 bits so that adding one to the largest int cannot overflow.
  return next && last && qint64(*next) == qint64(*last) + 1;
}
}  // namespace

std::vector<int> equalNumberCells(const TextMatrix& grid, int position, int newest, int lastDraw,
                                  int row, int col) {
  std::vector<int> cells;
  const int column = drawrows::kFirstNumberCol + position - 1;
  const int start = startRow(newest, lastDraw);
  const int clickedRow = start - cellNumber(row, col);
  // Cells can reach past either end of the stored draws, so every row is tested before it is read.
  auto stored = [&](int gridRow) { return gridRow >= 1 && gridRow <= newest && rowInGrid(grid, gridRow); };
  if (!stored(clickedRow)) return cells;
  // If draw 101 was chosen and 102 is missing, the row above holds 103; nothing is highlighted
  // then.
  if (cellNumber(row, col) == kNextCell && !nextDrawStored(grid, clickedRow)) return cells;
  const int x = valueAt(grid, clickedRow, column);
  for (int c = 0; c < kDrawCells; ++c) {
    const int gridRow = start - c;
    if (stored(gridRow) && valueAt(grid, gridRow, column) == x) cells.push_back(c);
  }
  return cells;
}

// ---------------------------------------------------------------- affinity

int affinityRangeLength(const QString& text, int gridRows) {
  // The result is the number of rows after the first, so "10" gives 9 and covers ten draws. Text
  // that is no number takes in the whole grid, and values below 1 leave just the start row. The
  // cap at half the int range keeps the later addition to the start row from overflowing.
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::max(0, gridRows - 1);
  if (v < 1) return 0;
  return int(std::min(std::nearbyint(v - 1), double(std::numeric_limits<int>::max() / 2)));
}

int floodPercent(int count, int largest) {
  if (largest <= 0) return 0;
  // Halves round away from zero: 3 of 8 is 37.5 and gives 38.
  return int(std::lround(double(count) * 100.0 / double(largest)));
}

DigitAffinity digitAffinity(const TextMatrix& grid, int ballCnt, int startRow, int rangeLength,
                            bool nextDraw) {
  // pairs[d][b] counts how often digit d came together with b: in another place of the same draw,
  // or, with nextDraw, in the draw before. A start row past the end leaves the loop without a
  // pass.
  DigitAffinity a;
  const int last = grid.rows() - 1;
  const int from = std::max(1, startRow);
  const int to = std::min(last, from + std::max(0, rangeLength));
  auto digit = [&](int row, int k) {
    const int d = valueAt(grid, row, drawrows::kFirstNumberCol + k);
    // -1 marks a value that is no digit; the counting below skips it, so it never becomes an
    // index.
    return (d >= 0 && d <= 9) ? d : -1;
  };
  std::vector<int> later(static_cast<size_t>(ballCnt)), earlier(static_cast<size_t>(ballCnt));
  for (int r = from; r <= to; ++r) {
    for (int k = 0; k < ballCnt; ++k) later[size_t(k)] = digit(r, k);
    // The oldest row has no draw before it. Its digits still count in the frequency, but add no
    // pairs in next-draw mode.
    const bool hasEarlier = r + 1 <= last;
    if (nextDraw && hasEarlier)
      for (int k = 0; k < ballCnt; ++k) earlier[size_t(k)] = digit(r + 1, k);
    for (int k = 0; k < ballCnt; ++k) {
      const int d = later[size_t(k)];
      if (d < 0) continue;
      ++a.frequency[size_t(d)];
      if (!nextDraw) {
        // Places are compared, not values, so a repeated digit pairs with itself: the draw 1, 1, 5
        // adds 2 to each of pairs[1][1], pairs[1][5] and pairs[5][1].
        for (int i = 0; i < ballCnt; ++i)
          if (i != k && later[size_t(i)] >= 0) ++a.pairs[size_t(d)][size_t(later[size_t(i)])];
      } else if (hasEarlier) {
        // A digit repeated in the earlier draw counts once for each later place: 7 following 1, 1,
        // 5 adds 1 to pairs[7][1], not 2.
        std::array<bool, 10> seen{};
        for (int i = 0; i < ballCnt; ++i) {
          const int b = earlier[size_t(i)];
          if (b < 0 || seen[size_t(b)]) continue;
          seen[size_t(b)] = true;
          ++a.pairs[size_t(d)][size_t(b)];
        }
      }
    }
  }
  for (const auto& row : a.pairs)
    for (int v : row) a.largest = std::max(a.largest, v);
  return a;
}

std::array<int, 10> digitScores(const DigitAffinity& a, const std::vector<int>& chosenDigits) {
  std::array<int, 10> scores{};
  // Each candidate f collects its pair counts with the chosen digits; a digit chosen twice counts
  // twice.
  for (int d : chosenDigits) {
    if (d < 0 || d > 9) continue;
    for (int f = 0; f < 10; ++f) scores[size_t(f)] += a.pairs[size_t(f)][size_t(d)];
  }
  return scores;
}

NumberAffinity numberAffinity(const TextMatrix& grid, const GameInfo& game, int startRow,
                              int rangeLength, bool nextDraw) {
  NumberAffinity a;
  a.largest = 0;
  // Bonus numbers count just like main numbers, so a LOTO6 draw gives 7 values.
  const int count = game.ballCnt + game.bonusCount;
  const int last = grid.rows() - 1;
  const int from = std::max(1, startRow);
  // Every counted draw of the next-draw mode has the draw before it.
  const int to = std::min(nextDraw ? last - 1 : last, from + std::max(0, rangeLength));
  auto number = [&](int row, int k) {
    const int n = valueAt(grid, row, drawrows::kFirstNumberCol + k);
    // 43 is the highest number in any of the games; anything outside 0 to 43 is skipped rather
    // than used as an index.
    return (n >= 0 && n <= 43) ? n : -1;
  };
  std::vector<int> later(static_cast<size_t>(count)), earlier(static_cast<size_t>(count));
  for (int r = from; r <= to; ++r) {
    for (int k = 0; k < count; ++k) later[size_t(k)] = number(r, k);
    if (nextDraw) {
      for (int k = 0; k < count; ++k) earlier[size_t(k)] = number(r + 1, k);
      // Every later number meets every earlier one, so two full LOTO6 draws add 7 x 7 = 49 pairs.
      // The first index is the later number, so the table need not be symmetric.
      for (int x : later) {
        if (x < 0) continue;
        for (int y : earlier)
          if (y >= 0) ++a.pairs[size_t(x)][size_t(y)];
      }
    } else {
      // Both orders of a pair are counted, which keeps this table symmetric; one full LOTO6 draw
      // adds 7 x 6 = 42.
      for (int j = 0; j < count; ++j) {
        if (later[size_t(j)] < 0) continue;
        for (int k = 0; k < count; ++k)
          if (k != j && later[size_t(k)] >= 0) ++a.pairs[size_t(later[size_t(j)])][size_t(later[size_t(k)])];
      }
    }
    for (int x : later)
      if (x >= 0) ++a.frequency[size_t(x)];
  }
  for (const auto& row : a.pairs)
    for (int v : row) a.largest = std::max(a.largest, v);
  // Stays at least 1 even when no pair was counted, so it can serve as a divisor.
  a.largest = std::max(a.largest, 1);
  return a;
}

}  // namespace analysis
