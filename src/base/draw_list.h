#pragma once

// The draw lists of the main window without the window: per-game layout,
// the sprite cells of a row and the marks of a row, the start-up order of
// the game buttons and the count text.

#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "base/sprite_cells.h"

// Layout of one game's list grid (column numbers from 0, sizes in twips).
struct DrawListLayout {
  int gameIndex;
  int cols;           // Cols of the grid
  int firstNumber;    // first main-number column (always 2)
  int lastNumber;     // last main-number column
  int bonusFirst;     // first bonus column, -1 when none
  int bonusLast;
  int ballCol;        // picture columns
  int bonusCol;       // -1 for the Numbers games
  int evenOddCol;
  int changeCol;
  int ballWidth, bonusWidth, markWidth;
  int gridWidth;
  int windowWidth;
  int barTop;         // progress bar's Top while the list loads
};

const DrawListLayout& drawListLayout(int gameIndex);

constexpr int kListTop = 750;
constexpr int kListLeft = 2250;
constexpr int kListHeight = 8535;
constexpr int kListRowHeight = 315;
constexpr int kBarParkedTop = 10000;
constexpr int kMainWindowHeight = 9755;

// The picture of a main number of the game in a list: a ball (LOTO), a
// digit tile (Numbers); and of a bonus number: a grey ball.
SpriteCell numberCell(int gameIndex, int value);
SpriteCell bonusCell(int value);

// Even/odd mark per number: even E, odd O (a digit 0 is even).
std::vector<SpriteCell> evenOddMarks(const std::vector<int>& numbers);
// Change mark per position against the draw below: equal S, this one higher
// H, lower L.
std::vector<SpriteCell> changeMarks(const std::vector<int>& numbers, const std::vector<int>& below);

// Game buttons pressed at start-up, in order, for the weekday of `date`; the
// last one is the game shown.
std::array<int, 5> startupGameOrder(const QDate& date);

// The system date that decides the start-up order; tests set their own.
QDate systemDate();
void setSystemDateForTesting(const QDate& date);  // invalid date: the real one again
