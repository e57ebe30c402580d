#pragma once

// The number search of the main window's draw list, without the window: which
// draws stay shown when a search box is left, in straight search (box k
// against the k-th number) or box search (the numbers in any order; a digit
// typed into n boxes must come up n times). The result is the hidden flag of
// every draw row.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "base/games.h"

namespace search {

enum class Mode { Straight, Box };

// The cells of one draw that the search compares: the main numbers of a LOTO
// draw, the digits of a Numbers draw, as the list shows them.
using Row = std::vector<QString>;

// Per digit 0..9, the boxes (of the game's `count`) holding it, box k as bit 2^k.
std::array<int, 10> digitMasks(const QStringList& boxes, int count);
bool hasRepeat(const std::array<int, 10>& masks);

// The pass that runs when box k is left; `boxes` are the texts of the game's
// boxes as they stand. Changes `hidden` (one flag per row).
void pass(const GameInfo& game, Mode mode, int k, const QStringList& boxes, const std::vector<Row>& rows,
          std::vector<bool>& hidden);

// The filter made again from scratch over boxes 0..k-1 (after Backspace):
// box search starts from a list with every row hidden and stops at the first
// empty box; straight search starts from every row shown and passes over
// empty boxes. Box search with k = 0 leaves the rows as they are.
void refilter(const GameInfo& game, Mode mode, int k, const QStringList& boxes, const std::vector<Row>& rows,
              std::vector<bool>& hidden);

}  // namespace search
