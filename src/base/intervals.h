#pragma once

// The arithmetic of the appearance-interval window "出現間隔リスト", without
// the window: the intervals between the appearances of every column item (a
// LOTO number, or a Numbers digit at a position, numbered by its DigitCode),
// the ranking by current interval, the digit summary, the bars of the graph,
// the appearance counts and the colour classes of the rise/fall map.
//
// Draws are counted by place: place k is the k-th draw of the game's table
// in ascending draw order. An interval at place k is k minus the place of
// the item's previous appearance (k itself at a first appearance); the
// current interval after the last draw N is N + 1 minus the place of the
// last appearance (N + 1 when there was none).

#include <QtGlobal>
#include <vector>

#include "base/games.h"

namespace intervals {

// The column items of a game: LOTO numbers 1..max, or DigitCodes 1..10P.
int columnCount(const GameInfo& game);

// The items one draw's numbers (main numbers, then bonus numbers; or the
// digits from the left) come up in: column and whether it is a bonus number.
// Numbers outside the game's range are left out.
struct Appearance {
  int column;
  bool bonus;
};
std::vector<Appearance> appearancesOf(const GameInfo& game, const std::vector<int>& numbers);

struct Interval {
  int column;
  int interval;
  bool bonus;
};

struct IntervalTable {
  int columns = 0;
  int lastDraw = 0;  // N: places 1..N were read
  // places[k - 1]: the intervals that ended at place k, in field order.
  std::vector<std::vector<Interval>> places;
  // current[c] for c = 1..columns (index 0 unused).
  std::vector<int> current;
};

// The intervals of `draws` (each draw's numbers in table order, oldest
// first) up to the last draw `lastDraw`, held to 0..draws.size().
IntervalTable intervalTable(const GameInfo& game, const std::vector<std::vector<int>>& draws, int lastDraw);

// The place of the chosen last draw from the chooser's text: its leading
// number, rounded, is a draw number; the place is the count of the stored
// draws (`drawNumbers`, ascending) numbered up to it, so 0..draws. Without
// gaps in the draw numbers a draw's place is its number.
int chosenLastDraw(double typed, const std::vector<qint64>& drawNumbers);

// Columns 1..C by current interval ascending, equal intervals by column
// ascending. `current` is indexed from 1 as in IntervalTable.
std::vector<int> ranking(const std::vector<int>& current);

// Numbers digit summary: the ten digits by the sum of their current
// intervals over the positions, largest first, equal sums the higher digit
// first; each with its intervals ascending.
struct DigitRank {
  int digit;
  int sum;
  std::vector<int> intervals;
};
std::vector<DigitRank> digitSummary(const std::vector<int>& current, int positions);

// Bars of one graph column from the table column below its header: `values`
// rows 1..last (the current interval, then the draws newest first; 0 for an
// empty cell). The maximum counts every value; the bars are the draw
// intervals (rows 2..last that hold one), newest first, each as a share of
// the maximum in percent.
struct BarColumn {
  int maximum = 0;
  std::vector<double> percents;
};
BarColumn barColumn(const std::vector<int>& values);

// Appearances among the latest `n` draws of a table column (`draws`: its
// draw rows newest first, 0 for an empty cell); n is held to the rows there
// are, and 0 or less counts nothing.
int appearanceCount(const std::vector<int>& draws, int n);

// The colour class of every past interval (newest first) against the next
// newer one, the newest against the current interval.
enum class Change { Longer, Shorter, Equal };
std::vector<Change> changeClasses(int current, const std::vector<int>& pastNewestFirst);

}  // namespace intervals
