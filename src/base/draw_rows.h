#pragma once

#include <QString>
#include <optional>

// The texts of a grid, as the readers below see them (the grid control
// implements it).
class TextMatrix {
 public:
  virtual ~TextMatrix() = default;
  virtual int rows() const = 0;
  virtual QString textMatrix(int r, int c) const = 0;
};

// Reads the draws of a game as the main window's hidden draw-table grids and
// its draw lists hold them: row 0 the field names, rows 1.. the draws,
// column 1 the draw number 回数, then the numbers in table order (the main
// numbers, then the bonus numbers). Every window that works from those grids
// reads them through these.
namespace drawrows {

constexpr int kDrawNumberCol = 1;
constexpr int kFirstNumberCol = 2;

// The whole number written in a cell; nullopt when the cell is empty or not
// a whole number.
std::optional<int> wholeNumber(const QString& text);

// The draw number 回数 of row r.
std::optional<int> drawNumber(const TextMatrix& grid, int r);
// Number k of row r (k from 0: the main numbers, then the bonus numbers).
std::optional<int> number(const TextMatrix& grid, int r, int k);

}  // namespace drawrows
