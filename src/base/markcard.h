#pragma once

// The arithmetic of the mark-card window "マークカード印刷", without the
// window: ticket texts, the chosen numbers taken from a hand-over, every
// combination of them, the number keyboard and the random pick.
//
// A ticket (or a list of chosen numbers) is written as its entries in
// decimal, joined by "," (3,11,17,24,30,36,37). The entries are LOTO
// numbers, or DigitCodes (10 x position + digit + 1) for the Numbers games.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "base/games.h"

namespace markcard {

constexpr int kMaxChosen = 20;
constexpr int kHandOverEntries = 42;
constexpr int kBulkRows = 1000;  // the bulk transfer looks at this many combinations
constexpr int kRandomDraws = 5;

QString ticketText(const std::vector<int>& entries);
// The entries of a ticket text; false when a piece is not plain decimal digits.
bool ticketEntries(const QString& text, std::vector<int>* entries);
// True when `text` is a ticket of `game`: ballCnt entries, each a number of
// the game (a DigitCode 1..10P for the Numbers games).
bool isTicketOf(const GameInfo& game, const QString& text);

// The largest entry the game's chosen numbers can hold (43, 37, 31, 40, 30).
int largestEntry(const GameInfo& game);
// A chosen-number entry of the game: 1..largestEntry.
bool holdsEntry(const GameInfo& game, int v);

// The chosen numbers taken from a hand-over or a saved list (entries as
// texts): in order, skipping "99", entries that are no whole number of the
// game, and an entry equal to the one placed just before; at most 20.
std::vector<int> intake(const GameInfo& game, const QStringList& entries);

// The number of k-combinations of n items.
std::uint64_t combinationCount(int n, int k);
// Every k-combination of `chosen` in the order of their positions in the
// list (the last position varying fastest), as ticket texts.
std::vector<QString> combinationTexts(const std::vector<int>& chosen, int k);

// Keyboard: key k of row r, column c is 10r + c + 1, as far as the game has
// that key; 0 for a cell without a key.
int keyAt(const GameInfo& game, int row, int col);

// The random pick's draws: row indexes 0..rows-1, uniform. A generator that
// differs from run to run unless seeded (tests).
class RowDraw {
 public:
  RowDraw();
  explicit RowDraw(std::uint64_t seed);
  int operator()(int rows);

 private:
  std::mt19937_64 gen_;
};
// The program's one generator of the random pick.
RowDraw& pickGenerator();
void seedPickGenerator(std::uint64_t seed);

}  // namespace markcard
