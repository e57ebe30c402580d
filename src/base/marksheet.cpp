/*
 * Turns ticket texts into mark positions on the cards and works out the sheet count, price, memo
 * cells and texts of a purchase list. The functions keep no state between calls; what differs per
 * game comes from GameInfo and from kLayouts, a table read by game.index, so its rows must stay in
 * game index order. Mark functions return cell coordinates, and onCard turns those into
 * millimetres to test them against the card's edges.
 */
#include "base/marksheet.h"

#include <algorithm>

#include "base/numbers.h"

namespace marksheet {

namespace {
// Per game (game index order).
struct SheetLayout {
  int x0;           // column of number 1 (LOTO) / digit 0 (Numbers)
  int base[5];      // top row of each block
  const char* title;
  const char* file;
  const char* memoFile;
  const char* memoGame;
};
constexpr SheetLayout kLayouts[5] = {
    {225, {166, 265, 365, 465, 563}, "ロト７マークシート印刷", "LOTO7.xls", "LOTO7.xls", "Loto7"},
    {221, {164, 262, 361, 460, 560}, "ロト６マークシート印刷", "LOTO6.xls", "LOTO6.xls", "Loto6"},
    {225, {159, 258, 357, 457, 556}, "ミニロトマークシート印刷", "MiniLOTO.xls", "miniLOTO.xls", "MiniLoto"},
    {225, {49, 78, 107, 136, 165}, "ナンバーズ４マークシート印刷", "Numbers4.xls", "Numbers4.xls", "Numbers4"},
    {225, {49, 78, 107, 136, 165}, "ナンバーズ３マークシート印刷", "Numbers3.xls", "Numbers3.xls", "Numbers3"},
};

// The card: 83 x 160 mm; a cell is 15 twips wide (1/96 inch) and 15 or 45
// twips high.
constexpr double kCardWidthMm = 83.0, kCardHeightMm = 160.0, kCellMm = 25.4 / 96.0;

int entryValue(const QString& piece) {
  bool ok = false;
  const int v = piece.trimmed().toInt(&ok);
  // An unreadable piece becomes 0 and then goes through the caller's holds() test like a number
  // that was read.
  return ok ? v : 0;
}
}  // namespace

std::vector<MarkPlace> lotoMarks(const GameInfo& game, const QString& ticketText, int block) {
  std::vector<MarkPlace> marks;
  if (game.isNumbers || block < 1 || block > 5) return marks;
  const SheetLayout& l = kLayouts[game.index];
  const QStringList entries = ticketText.split(QLatin1Char(','));
  // A skipped entry still uses up its place: later entries do not move up to fill the ballCnt.
  for (int e = 0; e < game.ballCnt && e < entries.size(); ++e) {
    const int m = entryValue(entries[e]);
    if (!game.holds(m)) continue;
    // Numbers run right to left, ten to a row: with x0 225 and base 166, 37 lands at column 225 -
    // 25 * 6 = 75, row 166 + 20 * 3 = 226.
    marks.push_back({l.x0 - 25 * ((m - 1) % 10), l.base[block - 1] + 20 * ((m - 1) / 10), m});
  }
  return marks;
}

std::vector<MarkPlace> numbersMarks(const GameInfo& game, const QString& ticketText, int block, int buyType) {
  std::vector<MarkPlace> marks;
  if (!game.isNumbers || block < 1 || block > 5) return marks;
  const int top = kLayouts[game.index].base[block - 1];
  const QStringList entries = ticketText.split(QLatin1Char(','));
  for (int p = 0; p < game.ballCnt && p < entries.size(); ++p) {
    const QString e = entries[p].trimmed();
    if (e.isEmpty() || !e.back().isDigit()) continue;
    // The last character: "1".."9" are the digits 0..8, "0" the digit 9.
    const int c = e.back().digitValue();
    // Codes are one above the digit, so 24 ends in 4 and gives digit 3, while 30 ends in 0 and
    // gives 9.
    const int d = c == 0 ? 9 : c - 1;
    marks.push_back({225 - 25 * d, top + 5 * p, d});
  }
  static constexpr int kBuyColumn[3] = {200, 150, 100};
  if (buyType >= 0 && buyType <= 2) marks.push_back({kBuyColumn[buyType], top + 5 * game.ballCnt, -1});
  return marks;
}

bool onCard(const GameInfo& game, const MarkPlace& place) {
  // Only the row step is three times as high on the Numbers sheet; the mark's own height is
  // counted in 15-twip cells for both.
  const double cellH = game.isNumbers ? 3 * kCellMm : kCellMm;
  const double left = place.col * kCellMm, top = place.row * cellH;
  const double right = left + kMarkWidth * kCellMm, bottom = top + kMarkHeight * kCellMm;
  return left >= 0 && top >= 0 && right <= kCardWidthMm + 1e-9 && bottom <= kCardHeightMm + 1e-9;
}

// Rounds up, so 6 tickets need (6 + 4) / 5 = 2 sheets.
int sheetCount(int tickets) { return tickets <= 0 ? 0 : (tickets + kTicketsPerSheet - 1) / kTicketsPerSheet; }

int price(const GameInfo& game, int tickets) { return tickets * (game.ballCnt == 7 ? 300 : 200); }

QString largeRunText(const GameInfo& game, int tickets) {
  return QStringLiteral("おっと！マークシートがなんと%1枚で%2口も印刷する事になります。\r\n合計金額は%3円になりますが、本当に印刷しますか。")
      .arg(sheetCount(tickets))
      .arg(tickets)
      .arg(numbers::groupedCount(price(game, tickets)));
}

// Fills 55 rows from row 3 down, then moves two columns right: i = 54 is row 57, columns 2 and 3;
// i = 55 is row 3, columns 4 and 5.
MemoPlace memoPlace(int i) {
  const int pair = i / 55;
  return {3 + i % 55, 2 + 2 * pair, 3 + 2 * pair};
}

QString memoTicket(const GameInfo& game, const QString& ticketText) {
  if (!game.isNumbers) return ticketText;
  QStringList digits;
  const QStringList entries = ticketText.split(QLatin1Char(','));
  for (int p = 0; p < game.ballCnt && p < entries.size(); ++p) {
    bool ok = false;
    const int v = entries[p].trimmed().toInt(&ok);
    if (!ok || v < 1 || v > 10 * game.ballCnt) continue;
    // Drops the position from the code: "4,18,21" becomes "3,7,0".
    digits << QString::number((v - 1) % 10);
  }
  return digits.join(QLatin1Char(','));
}

QString memoTitle(const GameInfo& game, const QString& nextDraw) {
  return QStringLiteral("第%1回 %2 予想 Lumarix2").arg(nextDraw, QString::fromLatin1(kLayouts[game.index].memoGame));
}

QString reportFileName(const GameInfo& game, bool memo) {
  return QString::fromLatin1(memo ? kLayouts[game.index].memoFile : kLayouts[game.index].file);
}

// The titles hold Japanese text and need UTF-8 decoding; the file names are plain ASCII.
QString reportTitle(const GameInfo& game) { return QString::fromUtf8(kLayouts[game.index].title); }

}  // namespace marksheet
