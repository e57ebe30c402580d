#pragma once

// The arithmetic of the forecast side of the analysis window, without the
// window: the choice buttons of each position row, the candidate lists, the
// pick toggle, the hand-over of the picks, the magic-wand statistics, the
// four pattern predictors of the magic crystal and the automatic pick.
//
// Draws are read from a hidden draw-table grid (draw_rows.h): row 1 the
// newest draw, row i the i-th newest, column k + 1 position k.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "base/draw_rows.h"
#include "base/games.h"

namespace forecast {

// ---------------------------------------------------------------- choices

// Stored choices (GUUKI_SEL, ZOUGEN_SEL); 9 is "no condition".
enum Parity { Even = 0, Odd = 1, FreeParity = 9 };
enum Change { Same = 0, Low = 1, High = 2, NoChange = 9 };

// Button indexes of row r (1..7) in the two 21-button arrays: the parity
// buttons Even, Odd, Free and the change buttons Hight, Low, Same.
struct RowButtons {
  int even, odd, free;
  int high, low, same;
};
constexpr RowButtons rowButtons(int r) {
  if (r == 1) return {0, 1, 20, 0, 1, 2};
  return {2 * r - 1, 2 * r - 2, 12 + r, 3 * (r - 1) + 2, 3 * (r - 1) + 1, 3 * (r - 1)};
}
// The row (1..7) of a parity or change button index 0..20; 0 for any other index.
int rowOfParityButton(int index);
int rowOfChangeButton(int index);

// ---------------------------------------------------------------- candidates

constexpr int kMaxCandidates = 18;

// Lowest and highest number that row r (1..ballCnt) of the game can hold
// in an ascending draw (the digits 0..9 for the Numbers games).
int rowLow(const GameInfo& game, int r);
int rowHigh(const GameInfo& game, int r);

// The candidates of row r around its last number, ascending, at most 18:
// Same the last number itself; Low the numbers below it (LOTO: within 18,
// or 36 with a parity condition, and not below the row's lowest); High and
// no change the numbers above it up to the row's highest; all of the
// chosen parity. Empty for a row outside 1..ballCnt.
std::vector<int> candidates(const GameInfo& game, int r, int last, int change, int parity);

// Candidate n (from 0) stands in grid row n % 3 of column 6 + n / 3.
constexpr int candidateRow(int n) { return n % 3; }
constexpr int candidateCol(int n) { return 6 + n / 3; }

// ---------------------------------------------------------------- picks

using Picks = std::array<int, 6>;  // 99 marks an empty slot
constexpr int kNoPick = 99;

struct Toggle {
  bool changed = false;  // false: six picks already, nothing changed
  bool picked = false;   // the candidate's flag after the toggle
};
// Toggles candidate n whose cell is (`wasPicked`) or is not picked: adds it
// to the slots or drops it from them; six picks take no seventh. The slots
// end with the picks ascending, the empty slots last.
Toggle togglePick(Picks& held, int n, bool wasPicked);

// The 42 entries the picks of positions 1..7 (index 1..7) hand over: the
// picks ascending, 99 behind them. Numbers digits are coded by position
// (digit + 1 + 10 (p - 1)); an empty slot of a Numbers position is 99.
std::array<int, 42> handOver(const GameInfo& game, const std::array<Picks, 8>& picks);
// The same list before its values above 99 become 99 (what is sorted).
std::array<int, 42> handOverSorted(const GameInfo& game, const std::array<Picks, 8>& picks);

// ---------------------------------------------------------------- magic wand

enum class Verdict { Circle, Cross, Tie };

// Draws judged for a range text ("全て", "50" .. ): all draws for a text
// that is no number or a number above the count of draws, 0 below 1, else
// the number - 1 rounded half to even.
int wandRange(const QString& text, int draws);

// Even/odd and rise/fall verdicts of `position` over `range` draws of the
// newest draws (the grid needs at least 11 draws).
Verdict wandEvenOdd(const TextMatrix& grid, int position, int range);
Verdict wandRiseFall(const TextMatrix& grid, int position, int range);

// The button a verdict presses, from the text of the table cell (0, 33):
// even/odd "E" / "O" (Even, Odd or FreeParity); rise/fall the first letter
// "H" / "L" (Same, Low or High).
Parity wandParity(Verdict v, const QString& cell);
Change wandChange(Verdict v, const QString& cell);

// The least count of draws the wand reads.
constexpr int kWandLeastDraws = 11;

// ---------------------------------------------------------------- magic crystal

// Verdict codes: parity +1 odd followed more often, -1 even, 0 tie; change
// -1 rise followed more often, +1 fall, 2 tie.
constexpr int kParityTie = 0;
constexpr int kChangeTie = 2;

// The four predictors: (grid, position column c = position + 1, start row
// q = the chosen last draw's grid row, range) -> verdict. The range is
// adjusted as the first predictor of a run fixes it and written back.
int PAT_GUUKI_YOKO(const TextMatrix& grid, int c, int q, int& range);
int PAT_GUUKI_TATE(const TextMatrix& grid, int c, int q, int& range);
int PAT_ZOUGEN_YOKO(const TextMatrix& grid, int c, int q, int& range);
int PAT_ZOUGEN_TATE(const TextMatrix& grid, int c, int q, int& range);

// The range of the range box: 0 for "全て", else its number rounded half
// to even and held to 16 bits.
int crystalRange(const QString& text);

// Combining a horizontal and a vertical verdict by a method: 0 vertical,
// 1 horizontal, 2 the horizontal inverted where the vertical differs.
enum Method { Vertical = 0, Horizontal = 1, InvertedHorizontal = 2 };
int combineParity(Method m, int horizontal, int vertical);
int combineChange(Method m, int horizontal, int vertical);
// The buttons the combined verdicts press.
Parity crystalParity(int verdict);  // +1 Even, -1 Odd, else Free
Change crystalChange(int verdict);  // -1 High, +1 Low, else Same

// The least chosen last draw the crystal forecasts from.
constexpr int kCrystalLeastDraw = 15;

// ---------------------------------------------------------------- automatic pick

// Candidates of each position (index 1..7): the number of candidate cell n
// (n as for candidateRow/candidateCol), nullopt where there is none.
using CandidateCells = std::array<std::optional<int>, kMaxCandidates>;

struct AutoPick {
  int position;  // 1..7
  int cell;      // candidate cell n
};
// The picks of the automatic pick in the order they are made: cell by cell
// (columns 6..11, rows 0..2 within a column), position by position, each
// unlocked position takes a candidate inside its bounds (both inclusive)
// until it has three; in the LOTO games a number goes to one position only.
std::vector<AutoPick> autoPicks(const GameInfo& game, const std::array<CandidateCells, 8>& cells,
                                const std::array<std::optional<int>, 8>& low,
                                const std::array<std::optional<int>, 8>& high,
                                const std::array<bool, 8>& unlocked);

// "HI_LOW"/"MAX" as the forecasts read it: 30 when empty, else its number
// (0 when it is none), held to 16 bits.
int forecastBoundsSetting(const QString& text);

}  // namespace forecast
