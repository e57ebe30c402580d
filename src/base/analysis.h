#pragma once

// The arithmetic of the analysis window "データ解析", without the window:
// where each draw of the per-position tables lies, what every cell shows,
// the column verdicts, the position bounds, the draws a table click
// highlights and the pair-affinity counts.
//
// Every per-position table shows the 101 draws that end at the chosen last
// draw S in three rows of 34 columns, oldest first, column by column from
// the top: cell (row j, column i) is cell number c = 3i + j and holds draw
// S - 100 + c. Cell (1, 33) is S itself; cell (2, 33) (c = 101) is the slot
// of the draw after S. The draws are read from a hidden draw-table grid
// (draw_rows.h): row 1 the newest draw N, one row per draw down to draw 1
// (no gaps), so draw d stands in row N + 1 - d. A table is given its start
// row N + 101 - S, the row of draw S - 100; cell c reads row start - c.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "base/draw_rows.h"
#include "base/games.h"
#include "base/sprite_cells.h"

namespace analysis {

// ---------------------------------------------------------------- matrix

constexpr int kRows = 3;
constexpr int kCols = 34;
constexpr int kDrawCells = 101;   // cells 0..100 hold draws
constexpr int kNextCell = 101;    // cell (2, 33)
constexpr int kHeaderMarks = 33;  // header cells 0..32 carry a verdict

constexpr int cellNumber(int row, int col) { return 3 * col + row; }
constexpr int cellRow(int cell) { return cell % 3; }
constexpr int cellCol(int cell) { return cell / 3; }
// Draw number shown by a cell when the last draw is `lastDraw`.
constexpr int cellDraw(int lastDraw, int cell) { return lastDraw - 100 + cell; }
// Grid row of draw S - 100 (the table's cell 0).
constexpr int startRow(int newest, int lastDraw) { return newest + 101 - lastDraw; }

// The kinds of table; the values are those the window keeps (HYO_MODE,
// LOCK_MODE): 0 none drawn yet.
enum class TableKind { None = 0, RiseFall = 1, EvenOdd = 2, Numbers = 3 };

// ---------------------------------------------------------------- cells

// What a cell of a rise/fall or even/odd table is, for the column verdict.
enum class MarkClass { None, Same, Rise, Fall, Even, Odd };

struct CellMark {
  QString text;        // "S", "H", "HH", "L", "LL", "E", "O"
  SpriteCell picture;
  MarkClass cls = MarkClass::None;
};

// Number n of a draw against p of the draw before it.
CellMark riseFallMark(int n, int p);
CellMark evenOddMark(int n);
// The mark a rise/fall or even/odd cell shows for its text; nullopt for a
// text that is no mark of that kind (and for the number tables).
std::optional<SpriteCell> markOfText(TableKind kind, const QString& text);

// Verdict of a rise/fall or even/odd column from the classes of its top and
// bottom cell: none when the top cell is none, a circle when both agree
// (a rise of one and of more agree), else a cross.
std::optional<SpriteCell> classVerdict(MarkClass top, MarkClass bottom);
// Verdict of a number-table column from the texts of its top and bottom
// cell: none when either is empty, S equal, H the bottom higher, L lower.
std::optional<SpriteCell> numberVerdict(const QString& top, const QString& bottom);

// Pictures of a number or digit v of `game`:
SpriteCell numberTile(const GameInfo& game, int v);       // number tables
SpriteCell highlightedTile(const GameInfo& game, int v);  // a highlighted cell
SpriteCell headerTile(const GameInfo& game, int v);       // the last draw above a table
SpriteCell nextDrawTile(const GameInfo& game, int v);     // the draw after the last one

// ---------------------------------------------------------------- tables

struct PlannedCell {
  bool written = false;  // false: the cell is left as the grid has it (empty after a clear)
  QString text;
  SpriteCell picture;
  bool hasPicture = false;
};

// One position's table as a build leaves it.
struct TablePlan {
  // A cell whose draw is not in the table was met: the table and its header
  // are emptied then (every text and picture, the next-draw slot and the
  // last-draw ball too), and only what `cells` and `headers` hold after the
  // last such cell remains.
  bool clearsGrids = false;
  std::array<PlannedCell, kDrawCells> cells{};
  std::array<std::optional<SpriteCell>, kHeaderMarks> headers{};
  // Number tables: lowest and highest number of the cells of the columns
  // after `boundsFrom` (43 and 0 when no cell counts).
  int low = 43;
  int high = 0;
};

// The table of `position` (1..7) of `kind` for the last draw `lastDraw`,
// read from `grid` from the start row `start`. A cell is in the table when
// its draw is at least 1 (2 for the rise/fall table, which compares with
// the draw before) and its grid row at least 1. `hlMax`: columns 0..hlMax
// are left out of the bounds.
TablePlan planTable(TableKind kind, const TextMatrix& grid, const GameInfo& game, int position,
                    int start, int lastDraw, int hlMax);

// The bound setting ("HI_LOW"/"MAX") as a number: 0 when empty or not a
// number, held to 16 bits.
int boundsSetting(const QString& text);

// Ball count of a game name ("LOTO7" .. "Numbers3"), nullopt for any other text.
std::optional<int> ballCntOfName(const QString& name);

// ---------------------------------------------------------------- highlighter

// The cells (0..100) of a position's table whose draw has the same number
// at `position` as the draw of the clicked cell (row, col), the clicked one
// included; empty when the clicked draw is not stored. Cells whose draw is
// not stored are never listed. The next-draw cell (2, 33) stands for draw
// S + 1 by its number: after a gap in the draw numbers (S + 1 missing, a
// later draw stored) it lists nothing.
std::vector<int> equalNumberCells(const TextMatrix& grid, int position, int newest, int lastDraw,
                                  int row, int col);

// ---------------------------------------------------------------- affinity

// Draws counted before the chosen one for a range text: every draw
// (gridRows - 1) for a text that is no number ("全て"), else the number - 1
// rounded half to even, 0 below 1.
int affinityRangeLength(const QString& text, int gridRows);

// Bar length of a count against the largest, in percent (0 for a largest of 0).
int floodPercent(int count, int largest);

struct DigitAffinity {
  std::array<std::array<int, 10>, 10> pairs{};  // (later or same-draw digit, other digit)
  std::array<int, 10> frequency{};
  int largest = 0;
};

// Digit pairs of a Numbers game over the draws in grid rows startRow ..
// startRow + rangeLength (held to the grid; a start below 1 counts as 1).
// Same draw: every ordered pair of two different positions. Next draw: each
// digit of the later draw with each distinct digit of the draw before it
// (the row below), the oldest draw of the grid adding to the frequencies only.
DigitAffinity digitAffinity(const TextMatrix& grid, int ballCnt, int startRow, int rangeLength,
                            bool nextDraw);

// Score of every digit f: the sum of its pair counts with the digits of the
// chosen draw (a digit standing twice counts twice).
std::array<int, 10> digitScores(const DigitAffinity& a, const std::vector<int>& chosenDigits);

struct NumberAffinity {
  std::array<std::array<int, 44>, 44> pairs{};  // indexed by the numbers 0..43
  std::array<int, 44> frequency{};
  int largest = 1;  // at least 1
};

// Number pairs of a LOTO game, main and bonus numbers alike, over the draws
// in grid rows startRow .. startRow + rangeLength (held to the grid, in the
// next-draw mode to the second-oldest draw; a start below 1 counts as 1).
NumberAffinity numberAffinity(const TextMatrix& grid, const GameInfo& game, int startRow,
                              int rangeLength, bool nextDraw);

}  // namespace analysis
