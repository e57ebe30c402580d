/*
 * Converts chosen entries to and from comma-separated ticket text, filters a handed-over list, and
 * spells out every combination of a choice. The checks share largestEntry as the upper limit, so
 * Numbers digits count as position codes, not as bare digits. Random rows come from one generator
 * shared by the whole process, which can be reseeded.
 */
#include "base/markcard.h"

#include <algorithm>

#include "base/draw_rows.h"
#include "base/numbers.h"

namespace markcard {

QString ticketText(const std::vector<int>& entries) {
  QString s;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) s += QLatin1Char(',');
    s += numbers::numberText(entries[i]);
  }
  return s;
}

// On false, entries may still hold the pieces read before the bad one.
bool ticketEntries(const QString& text, std::vector<int>* entries) {
  entries->clear();
  if (text.isEmpty()) return true;
  // Plain decimal pieces only: a ticket is matched by its exact text.
  for (const QString& piece : text.split(QLatin1Char(','))) {
    // At most four digits, so toInt cannot overflow. The empty piece in "1,,2" fails here.
    if (piece.isEmpty() || piece.size() > 4) return false;
    for (QChar c : piece)
      if (c < u'0' || c > u'9') return false;
    entries->push_back(piece.toInt());
  }
  return true;
}

int largestEntry(const GameInfo& game) { return game.isNumbers ? 10 * game.ballCnt : game.maxNumber; }

bool holdsEntry(const GameInfo& game, int v) { return v >= 1 && v <= largestEntry(game); }

// Judges count and range only; order and repeats play no part.
bool isTicketOf(const GameInfo& game, const QString& text) {
  std::vector<int> e;
  if (!ticketEntries(text, &e) || int(e.size()) != game.ballCnt) return false;
  return std::all_of(e.begin(), e.end(), [&](int v) { return holdsEntry(game, v); });
}

std::vector<int> intake(const GameInfo& game, const QStringList& entries) {
  std::vector<int> placed;
  QString last;  // the text placed just before (empty before the first)
  for (int i = 0; i < entries.size() && i < kHandOverEntries; ++i) {
    const QString t = entries[i].trimmed();
    if (t == QLatin1String("99")) continue;
    const std::optional<int> v = drawrows::wholeNumber(t);
    if (!v || !holdsEntry(game, *v)) continue;
    // Compares with the last placed entry only, so an ascending list loses all its repeats, but 4,
    // 7, 4 stays as it is.
    if (numbers::numberText(*v) == last) continue;
    placed.push_back(*v);
    last = numbers::numberText(*v);
    if (int(placed.size()) == kMaxChosen) break;
  }
  return placed;
}

std::uint64_t combinationCount(int n, int k) {
  if (k < 0 || n < k) return 0;
  std::uint64_t c = 1;
  // After step i, c is the count for choosing i out of n - k + i, so each division is exact: n =
  // 5, k = 3 runs 3, 6, 10.
  for (int i = 1; i <= k; ++i) c = c * std::uint64_t(n - k + i) / std::uint64_t(i);
  return c;
}

std::vector<QString> combinationTexts(const std::vector<int>& chosen, int k) {
  std::vector<QString> out;
  const int n = int(chosen.size());
  if (k < 1 || n < k) return out;
  out.reserve(size_t(combinationCount(n, k)));
  std::vector<int> idx(static_cast<size_t>(k));
  for (int j = 0; j < k; ++j) idx[size_t(j)] = j;
  std::vector<int> entries(static_cast<size_t>(k));
  while (true) {
    for (int j = 0; j < k; ++j) entries[size_t(j)] = chosen[size_t(idx[size_t(j)])];
    out.push_back(ticketText(entries));
    // Finds the rightmost index that can still grow; index j ends at n - k + j. For n = 4, k = 2
    // the pair 0,3 is followed by 1,2, since the indexes behind the raised one restart right after
    // it.
    int j = k - 1;
    while (j >= 0 && idx[size_t(j)] == n - k + j) --j;
    if (j < 0) break;
    ++idx[size_t(j)];
    for (int m = j + 1; m < k; ++m) idx[size_t(m)] = idx[size_t(m - 1)] + 1;
  }
  return out;
}

int keyAt(const GameInfo& game, int row, int col) {
  if (row < 0 || col < 0 || col > 9) return 0;
  // Ten keys a row: row 3, column 6 is 37, the last key of LOTO7, and column 7 there gives 0.
  const int k = 10 * row + col + 1;
  return k <= largestEntry(game) ? k : 0;
}

RowDraw::RowDraw() : gen_(std::random_device{}()) {}
RowDraw::RowDraw(std::uint64_t seed) : gen_(seed) {}

int RowDraw::operator()(int rows) {
  // One row or none needs no random number, and the generator does not advance.
  if (rows <= 1) return 0;
  return std::uniform_int_distribution<int>(0, rows - 1)(gen_);
}

RowDraw& pickGenerator() {
  static RowDraw g;
  return g;
}

// Assigns into the shared object, so references from pickGenerator() stay valid and continue with
// the new sequence.
void seedPickGenerator(std::uint64_t seed) { pickGenerator() = RowDraw(seed); }

}  // namespace markcard
