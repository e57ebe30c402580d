/*
 * Reads grid cells as optional whole numbers, all through wholeNumber().
 */
#include "base/draw_rows.h"

namespace drawrows {

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<int> drawNumber(const TextMatrix& grid, int r) {
  return wholeNumber(grid.textMatrix(r, kDrawNumberCol));
}

std::optional<int> number(const TextMatrix& grid, int r, int k) {
  // With k = -1 the column would be 1, and the draw number would pass for a drawn one.
  if (k < 0) return std::nullopt;
  return wholeNumber(grid.textMatrix(r, kFirstNumberCol + k));
}

}  // namespace drawrows
