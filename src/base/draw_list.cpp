/*
 * Holds the fixed measures of each game's draw list, chooses the sprites shown in its rows, and
 * gives the order of games for a weekday. The mark functions return one sprite per number in the
 * same order, so place j of a result belongs to number j. The only state is a test date that, once
 * set, replaces the clock in systemDate().
 */
#include "base/draw_list.h"

namespace {
// index, cols, numbers, bonus, picture columns and their widths, grid and
// window widths, bar top.
const std::array<DrawListLayout, 5> kLayouts{{
    {.gameIndex = 0, .cols = 15, .firstNumber = 2, .lastNumber = 8, .bonusFirst = 9,
     .bonusLast = 10, .ballCol = 11, .bonusCol = 12, .evenOddCol = 13, .changeCol = 14,
     .ballWidth = 2145, .bonusWidth = 615, .markWidth = 2115, .gridWidth = 8210,
     .windowWidth = 10595, .barTop = 780},
    {.gameIndex = 1, .cols = 13, .firstNumber = 2, .lastNumber = 7, .bonusFirst = 8,
     .bonusLast = 8, .ballCol = 9, .bonusCol = 10, .evenOddCol = 11, .changeCol = 12,
     .ballWidth = 1845, .bonusWidth = 315, .markWidth = 1815, .gridWidth = 7010,
     .windowWidth = 9395, .barTop = 1560},
    {.gameIndex = 2, .cols = 12, .firstNumber = 2, .lastNumber = 6, .bonusFirst = 7,
     .bonusLast = 7, .ballCol = 8, .bonusCol = 9, .evenOddCol = 10, .changeCol = 11,
     .ballWidth = 1545, .bonusWidth = 315, .markWidth = 1515, .gridWidth = 6112,
     .windowWidth = 8490, .barTop = 2340},
    {.gameIndex = 3, .cols = 9, .firstNumber = 2, .lastNumber = 5, .bonusFirst = -1,
     .bonusLast = -1, .ballCol = 6, .bonusCol = -1, .evenOddCol = 7, .changeCol = 8,
     .ballWidth = 1215, .bonusWidth = 0, .markWidth = 1215, .gridWidth = 4865,
     .windowWidth = 7250, .barTop = 3150},
    {.gameIndex = 4, .cols = 8, .firstNumber = 2, .lastNumber = 4, .bonusFirst = -1,
     .bonusLast = -1, .ballCol = 5, .bonusCol = -1, .evenOddCol = 6, .changeCol = 7,
     .ballWidth = 915, .bonusWidth = 0, .markWidth = 915, .gridWidth = 3965,
     .windowWidth = 6350, .barTop = 3900},
}};
}  // namespace

// at() checks the index, so one outside 0 to 4 throws std::out_of_range instead of reading past
// the table.
const DrawListLayout& drawListLayout(int gameIndex) { return kLayouts.at(gameIndex); }

// Games 3 and 4 show digit tiles, told apart by the flag; any other index gets a ball.
SpriteCell numberCell(int gameIndex, int value) {
  switch (gameIndex) {
    case 3:
      return sprite::digitTile(true, value);
    case 4:
      return sprite::digitTile(false, value);
    default:
      return sprite::ball(value);
  }
}

SpriteCell bonusCell(int value) { return sprite::greyBall(value); }

std::vector<SpriteCell> evenOddMarks(const std::vector<int>& numbers) {
  std::vector<SpriteCell> out;
  out.reserve(numbers.size());
  for (int n : numbers) out.push_back(n % 2 == 0 ? sprite::markEven : sprite::markOdd);
  return out;
}

std::vector<SpriteCell> changeMarks(const std::vector<int>& numbers, const std::vector<int>& below) {
  std::vector<SpriteCell> out;
  out.reserve(numbers.size());
  for (size_t j = 0; j < numbers.size(); ++j) {
    // The difference is the row below minus this one, so a negative value means the number went
    // up. With 5 over 7 it is 2 and gives markLow; 12 over 12 gives markSame. Where `below` has no
    // such place it counts as 0, so a 5 there gives markHigh.
    const int d = (j < below.size() ? below[j] : 0) - numbers[j];
    out.push_back(d == 0 ? sprite::markSame : (d < 0 ? sprite::markHigh : sprite::markLow));
  }
  return out;
}

// Each order holds every game index once: one game, chosen by the weekday, goes last and the
// others stay ascending. An invalid date has weekday 0 and takes the default.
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

namespace {
// A default QDate is invalid, which systemDate() takes as no test date set; passing an invalid
// date to the setter brings the real clock back.
QDate g_testDate;
}

QDate systemDate() { return g_testDate.isValid() ? g_testDate : QDate::currentDate(); }
void setSystemDateForTesting(const QDate& date) { g_testDate = date; }
