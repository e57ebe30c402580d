#pragma once

// Where the marks of the tickets go on the official mark cards, how many
// sheets and yen a purchase list costs, and what the memo lists, without
// printing. Places are cells of the mark-card sheets: on the LOTO sheet a
// cell is 15 twips square, on the Numbers sheet 15 twips wide and 45 high;
// the card is 83 x 160 mm.

#include <QString>
#include <QStringList>
#include <vector>

#include "base/games.h"

namespace marksheet {

constexpr int kTicketsPerSheet = 5;
constexpr int kMarkWidth = 15;  // the mark picture, in cells of 15 twips
constexpr int kMarkHeight = 5;
constexpr int kMemoTickets = 220;

struct MarkPlace {
  int col = 0;
  int row = 0;
  int number = 0;  // the number or digit marked (the buy type: -1)
  bool operator==(const MarkPlace&) const = default;
};

// The marks of one ticket in block `block` (1..5) of a sheet.
// LOTO: the entries among the first ballCnt that are numbers of the game,
// at column x0 - 25 (m - 1) % 10 and row base(block) + 20 (m - 1) / 10.
std::vector<MarkPlace> lotoMarks(const GameInfo& game, const QString& ticketText, int block);
// Numbers: the digit of entry p (its last character) at column 225 - 25 d,
// row top(block) + 5p; then the buy type (0 straight, 1 box, 2 set, -1
// none) at column 200 / 150 / 100 of the row below the last position.
std::vector<MarkPlace> numbersMarks(const GameInfo& game, const QString& ticketText, int block, int buyType);

// The whole mark of a place lies on the 83 x 160 mm card.
bool onCard(const GameInfo& game, const MarkPlace& place);

// Sheets and price of a purchase list of n tickets.
int sheetCount(int tickets);
int price(const GameInfo& game, int tickets);
// The confirmation of a large run (more than 25 tickets).
constexpr int kLargeRun = 25;
QString largeRunText(const GameInfo& game, int tickets);

// The memo: where purchase row i goes (rows and columns from 1), and what
// its ticket column shows.
struct MemoPlace {
  int row = 0;
  int numberCol = 0;
  int ticketCol = 0;
};
MemoPlace memoPlace(int i);
QString memoTicket(const GameInfo& game, const QString& ticketText);
QString memoTitle(const GameInfo& game, const QString& nextDraw);
QString reportFileName(const GameInfo& game, bool memo);
QString reportTitle(const GameInfo& game);

}  // namespace marksheet
