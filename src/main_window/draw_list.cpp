/*
 * Turns a game index and drawn numbers into what the lists display: column geometry, sprite cells
 * and mark cells in the numbers' own order. Apart from a replaceable current date, nothing here
 * holds changing state.
 */
#include "main_window/draw_list.h"


namespace {
// index, cols, numbers, bonus, picture columns and their widths, grid and
// window widths, bar top.
const std::array<DrawListLayout, 5> kLayouts{{
    {0, 15, 2, 8, 9, 10, 11, 12, 13, 14, 2145, 615, 2115, 8210, 10595, 780},
    {1, 13, 2, 7, 8, 8, 9, 10, 11, 12, 1845, 315, 1815, 7010, 9395, 1560},
    {2, 12, 2, 6, 7, 7, 8, 9, 10, 11, 1545, 315, 1515, 6112, 8490, 2340},
    {3, 9, 2, 5, -1, -1, 6, -1, 7, 8, 1215, 0, 1215, 4865, 7250, 3150},
    {4, 8, 2, 4, -1, -1, 5, -1, 6, 7, 915, 0, 915, 3965, 6350, 3900},
}};
}  // namespace

// An index outside 0..4 throws.
const DrawListLayout& drawListLayout(int gameIndex) { return kLayouts.at(gameIndex); }

// Digits start at 0 but LOTO numbers at 1: 7 gives x = 340 for game 4, 120 for LOTO. The range is
// unchecked.
SpriteCell numberCell(int gameIndex, int value) {
  switch (gameIndex) {
    case 3:
      return {20 * value, 60};
    case 4:
      return {200 + 20 * value, 60};
    default:
      return {20 * (value - 1), 0};
  }
}

SpriteCell bonusCell(int value) { return {20 * (value - 1), 40}; }

std::vector<SpriteCell> evenOddMarks(const std::vector<int>& numbers) {
  std::vector<SpriteCell> out;
  out.reserve(numbers.size());
  for (int n : numbers) out.push_back(n % 2 == 0 ? kMarkEven : kMarkOdd);
  return out;
}

// A missing lower entry counts as 0. With 12 above 9, d is -3, hence kMarkHigh.
std::vector<SpriteCell> changeMarks(const std::vector<int>& numbers, const std::vector<int>& below) {
  std::vector<SpriteCell> out;
  out.reserve(numbers.size());
  for (size_t j = 0; j < numbers.size(); ++j) {
    const int d = (j < below.size() ? below[j] : 0) - numbers[j];
    out.push_back(d == 0 ? kMarkSame : (d < 0 ? kMarkHigh : kMarkLow));
  }
  return out;
}

// Form_Load selects the games in this order, so the last stays in view.
std::array<int, 5> startupGameOrder(const QDate& date) {
  switch (date.dayOfWeek()) {
    case Qt::Tuesday:
      return {0, 1, 3, 4, 2};
    case Qt::Wednesday:
      return {0, 1, 2, 4, 3};
    case Qt::Friday:
      return {1, 2, 3, 4, 0};
    default:  // Sunday, Monday, Thursday, Saturday
      return {0, 2, 3, 4, 1};
  }
}

// Zero gives an empty string. Inserting from the right keeps remaining positions valid: 1234567
// becomes 1234,567, then 1,234,567.
QString formatCount(int count) {
  if (count == 0) return QString();
  QString digits = QString::number(count < 0 ? -count : count);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
  return count < 0 ? QStringLiteral("-") + digits : digits;
}

namespace {
// While invalid, the real date applies.
QDate g_testDate;
}

QDate systemDate() { return g_testDate.isValid() ? g_testDate : QDate::currentDate(); }
void setSystemDateForTesting(const QDate& date) { g_testDate = date; }
