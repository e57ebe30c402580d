// The analysis window's arithmetic: where each draw lies in the per-position
// tables, what the cells and column verdicts show, the position bounds, the
// cells a click highlights and the pair-affinity counts.
#include <QtTest>
#include <algorithm>
#include <numeric>

#include "base/analysis.h"
#include "base/games.h"
#include "base/sprite_cells.h"
#include "testsupport.h"

// Checks the analysis functions against fixed expectations, with no window and no database. The
// helpers build a grid of made-up draws, newest in row 1, and each `_data` slot feeds its rows to
// the slot of the same name, which calls the function and compares. Table expectations rest on one
// layout: with last draw S, cell c holds draw S - 100 + c, three cells to a column, so cell 100 is
// S itself. Enums travel through the data columns as int and are cast back. This overload lets a
// failed QCOMPARE print a sprite cell's place and size.
char* toString(const SpriteCell& c) {
  return QTest::toString(QString("(%1, %2, %3 x %4)").arg(c.x).arg(c.y).arg(c.w).arg(c.h));
}

namespace {

using analysis::MarkClass;
using analysis::TableKind;
using Draws = QList<QList<int>>;  // each draw's numbers in table order, oldest draw first
using Counts = QList<QList<int>>;  // {a, b, count} or {value, count}

using testsupport::DrawGrid;

// A grid of `draws` (oldest first) numbered from `firstDraw` on.
DrawGrid makeGrid(const Draws& draws, int firstDraw = 1) {
  DrawGrid g;
  QStringList head{"", "回数"};
  // An empty list has no first draw to take the width from, so the head then keeps its two fixed
  // columns.
  for (qsizetype k = 0; k < (draws.isEmpty() ? 0 : draws.first().size()); ++k)
    head << QString("数字%1").arg(k + 1);
  g.cells << head;
  // Walks backwards so that the newest draw lands in row 1, under the head. Draw d therefore
  // stands in row newest + 1 - d: of 150 draws, draw 150 is in row 1 and draw 1 in row 150. The
  // numbers start in column 2, after the empty column and the draw number.
  for (qsizetype i = draws.size() - 1; i >= 0; --i) {
    QStringList row{"", QString::number(firstDraw + i)};
    for (int v : draws[i]) row << QString::number(v);
    g.cells << row;
  }
  return g;
}

// `count` draws equal to `usual`, except the draws given as {draw number, numbers...}.
Draws drawsOf(int count, const QList<int>& usual, const QList<QList<int>>& except = {}) {
  Draws d(count, usual);
  // The first entry is a draw number counted from 1, the rest replace that draw whole: {20, 7, 8,
  // 9} puts 7 8 9 at index 19. The number must lie within 1 to `count`.
  for (const auto& e : except) d[e.first() - 1] = e.mid(1);
  return d;
}

// Draws whose numbers at one position are `values` (oldest first); the
// other positions of a game with `width` numbers hold the smallest number.
Draws drawsWithPosition(const QList<int>& values, int position, int width, int filler) {
  Draws d;
  for (int v : values) {
    QList<int> row(width, filler);
    // Positions count from 1, list indexes from 0.
    row[position - 1] = v;
    d << row;
  }
  return d;
}

// Both ends are included: range(1, 7) has seven numbers. It is empty when `from` is above `to`.
QList<int> range(int from, int to) {
  QList<int> r;
  for (int v = from; v <= to; ++v) r << v;
  return r;
}

// Every pair (a, b) of `as` x `bs` with `count`, pairs of equal numbers left
// out when `offDiagonal`.
Counts pairs(const QList<int>& as, const QList<int>& bs, int count, bool offDiagonal = false) {
  // The pairs are ordered, so {1, 2} with itself off the diagonal gives both (1, 2) and (2, 1).
  Counts c;
  for (int a : as)
    for (int b : bs)
      if (!(offDiagonal && a == b)) c << QList<int>{a, b, count};
  return c;
}

// Gives every value the same count, in the {value, count} form that compareCounts takes for
// frequencies.
Counts each(const QList<int>& values, int count) {
  Counts c;
  for (int v : values) c << QList<int>{v, count};
  return c;
}

// LOTO6 number at position k of draw d in the long test grids: it changes
// with every draw, so a cell's text tells which draw it shows.
int lotoNumber(int d, int k) { return 1 + (d + 10 * k) % 43; }

Draws lotoDraws(int first, int last) {
  Draws d;
  for (int n = first; n <= last; ++n) {
    QList<int> row;
    // Seven numbers: the six main ones and the bonus. Within one draw they differ, since the
    // offsets 10 to 70 leave different remainders by 43.
    for (int k = 1; k <= 7; ++k) row << lotoNumber(n, k);
    d << row;
  }
  return d;
}

// Numbers3 draw d has the digits of d from the right: ones, tens, hundreds.
Draws numbers3Draws(int count) {
  Draws d;
  // Draw 123 becomes 3, 2, 1, so position 1 repeats every ten draws and position 2 stays the same
  // for ten draws.
  for (int n = 1; n <= count; ++n) d << QList<int>{n % 10, n / 10 % 10, n / 100 % 10};
  return d;
}

// The grid row of the draw in cell 0, which is draw lastDraw - 100. With 150 draws and lastDraw
// 150 it is row 101, which holds draw 50. For an early last draw the row lies past the grid's end:
// lastDraw 60 gives row 191, though the oldest draw stands in row 150.
int tableStart(int newest, int lastDraw) { return newest + 101 - lastDraw; }


// Every pair count and frequency of an affinity count against the expected
// ones (pairs and values not listed are 0), and its largest count.
template <class Affinity>
void compareCounts(const Affinity& a, const Counts& pairCounts, const Counts& frequency, int largest) {
  const int n = int(a.frequency.size());
  std::vector<std::vector<int>> want(size_t(n), std::vector<int>(size_t(n), 0));
  // Adds instead of assigning, so a pair listed in two joined lists expects the sum of both. The
  // row "LOTO7 next draw over two pairs" needs this for the pairs ending in 9.
  for (const auto& p : pairCounts) want[size_t(p[0])][size_t(p[1])] += p[2];
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      QVERIFY2(a.pairs[size_t(x)][size_t(y)] == want[size_t(x)][size_t(y)],
               qPrintable(QString("(%1, %2): %3, expected %4").arg(x).arg(y)
                              .arg(a.pairs[size_t(x)][size_t(y)]).arg(want[size_t(x)][size_t(y)])));
  std::vector<int> freq(size_t(n), 0);
  // Assigned, not added: a value listed twice would keep its last count, so each value may be
  // listed only once.
  for (const auto& f : frequency) freq[size_t(f[0])] = f[1];
  for (int x = 0; x < n; ++x)
    QVERIFY2(a.frequency[size_t(x)] == freq[size_t(x)],
             qPrintable(QString("frequency of %1: %2, expected %3").arg(x)
                            .arg(a.frequency[size_t(x)]).arg(freq[size_t(x)])));
  // A failed check returns from this helper alone and not from the slot that called it, so callers
  // put the call last.
  QCOMPARE(a.largest, largest);
}
}  // namespace

class TestAnalysis : public QObject {
  Q_OBJECT
 private slots:
  // ------------------------------------------------------------ table layout

  void tableCellsFollowTheLastDraw_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstDraw");  // of the grid
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("lastDraw");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<int>("firstWritten");  // -1: no cell

    const int rf = int(TableKind::RiseFall), eo = int(TableKind::EvenOdd),
              nb = int(TableKind::Numbers);
    // Draw 1 is the last draw and falls in cell 100, the middle of column 33. The top cell of that
    // column, 99, stays empty, so no column gets a verdict.
    QTest::newRow("S=1 numbers") << nb << 1 << 150 << 1 << true << 100;
    QTest::newRow("S=1 even/odd: only (1,33)") << eo << 1 << 150 << 1 << true << 100;
    // A rise or fall needs the draw before, and draw 1 has none.
    QTest::newRow("S=1 rise/fall: empty") << rf << 1 << 150 << 1 << true << -1;
    QTest::newRow("S=60 numbers") << nb << 1 << 150 << 60 << true << 41;
    QTest::newRow("S=60 even/odd") << eo << 1 << 150 << 60 << true << 41;
    // Cell 41 holds draw 1, which has nothing to be compared with, so the marks begin one cell
    // later than the numbers do, at draw 2.
    QTest::newRow("S=60 rise/fall") << rf << 1 << 150 << 60 << true << 42;
    // From S = 101 on, cell 0 is draw 1 or later, so the table is full and nothing has to be
    // cleared.
    QTest::newRow("S=101 even/odd") << eo << 1 << 150 << 101 << false << 0;
    QTest::newRow("S=101 rise/fall: draw 1 left out") << rf << 1 << 150 << 101 << true << 1;
    // One draw later than the row above: cell 0 is now draw 2, and draw 1 serves as the one before
    // it, so the rise/fall table is full as well.
    QTest::newRow("S=102 rise/fall") << rf << 1 << 150 << 102 << false << 0;
    QTest::newRow("S=N numbers") << nb << 1 << 150 << 150 << false << 0;
    QTest::newRow("S=N rise/fall") << rf << 1 << 150 << 150 << false << 0;
    // Draws 1..10 missing: their rows would lie past the grid's last row.
    QTest::newRow("rows past the grid, numbers") << nb << 11 << 160 << 60 << true << 51;
    // With S = 60, cell 51 is draw 11, the oldest in this grid. The cells before it must stay
    // empty although their draw numbers 1 to 10 are positive.
    QTest::newRow("rows past the grid, even/odd") << eo << 11 << 160 << 60 << true << 51;
  }
  void tableCellsFollowTheLastDraw() {
    QFETCH(int, kind);
    QFETCH(int, firstDraw);
    QFETCH(int, newest);
    QFETCH(int, lastDraw);
    QFETCH(bool, clears);
    QFETCH(int, firstWritten);
    const int position = 3;
    const DrawGrid grid = makeGrid(lotoDraws(firstDraw, newest), firstDraw);
    const auto plan = analysis::planTable(TableKind(kind), grid, gameByIndex(1), position,
                                          tableStart(newest, lastDraw), lastDraw, 0);
    QCOMPARE(plan.clearsGrids, clears);
    for (int c = 0; c < analysis::kDrawCells; ++c) {
      // The written cells form one unbroken run from `firstWritten` to the end; -1 expects none at
      // all.
      const bool expected = firstWritten >= 0 && c >= firstWritten;
      QVERIFY2(plan.cells[c].written == expected, qPrintable(QString("cell %1").arg(c)));
      if (!expected || kind != int(TableKind::Numbers)) continue;
      // The cell's draw is worked out from S alone: at S = 60, cell 41 must show lotoNumber(1, 3),
      // which is 32.
      const int v = lotoNumber(lastDraw - 100 + c, position);
      QCOMPARE(plan.cells[c].text, QString::number(v));
      QCOMPARE(plan.cells[c].picture, sprite::ball(v));
    }
    // A column gets its verdict exactly when its top cell holds a draw.
    for (int i = 0; i < analysis::kHeaderMarks; ++i)
      QVERIFY2(plan.headers[i].has_value() == plan.cells[3 * i].written,
               qPrintable(QString("header %1").arg(i)));
  }

  // A last draw above the newest one leaves every cell and verdict empty. The bounds of the
  // numbers table are still taken from the draws that do exist.
  void lastDrawBeyondNewestEmptiesTables_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hlMax");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("rise/fall") << int(TableKind::RiseFall) << 0 << 0 << 0;
    QTest::newRow("even/odd") << int(TableKind::EvenOdd) << 0 << 0 << 0;
    // Draws 148..150 sat in cells 93..95 before the grids were emptied.
    QTest::newRow("numbers") << int(TableKind::Numbers) << 30 << lotoNumber(148, 1)
                             << lotoNumber(150, 1);
    // The bounds count only columns after `hlMax`, and 33 is the last column. With nothing
    // counted, low stays at 43, the highest LOTO6 number, and high at 0, so low above high means
    // there are no bounds.
    QTest::newRow("numbers, no column counts") << int(TableKind::Numbers) << 33 << 43 << 0;
  }
  void lastDrawBeyondNewestEmptiesTables() {
    QFETCH(int, kind);
    QFETCH(int, hlMax);
    QFETCH(int, low);
    QFETCH(int, high);
    const DrawGrid grid = makeGrid(lotoDraws(1, 150));
    // Five past the newest draw: cell c would stand for draw 55 + c, and cells 96 to 100 for draws
    // 151 to 155, which have no row.
    const int typed = 155;
    const auto plan = analysis::planTable(TableKind(kind), grid, gameByIndex(1), 1,
                                          tableStart(150, typed), typed, hlMax);
    QVERIFY(plan.clearsGrids);
    for (const auto& cell : plan.cells) QVERIFY(!cell.written);
    for (const auto& h : plan.headers) QVERIFY(!h.has_value());
    if (kind == int(TableKind::Numbers)) {
      QCOMPARE(plan.low, low);
      QCOMPARE(plan.high, high);
    }
  }

  // ------------------------------------------------------------ cells and verdicts

  void riseFallMarks_data() {
    // `n` is the number of the draw itself, `p` that of the draw before it. A step of one gives
    // the single letter and the small picture, a bigger step the double letter; the class is the
    // same for both.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("text");
    QTest::addColumn<SpriteCell>("picture");
    QTest::addColumn<int>("cls");
    QTest::newRow("same") << 7 << 7 << "S" << sprite::markSame << int(MarkClass::Same);
    QTest::newRow("up by one") << 8 << 7 << "H" << sprite::smallHigh << int(MarkClass::Rise);
    // The numbers must be compared as numbers: as texts, "10" sorts before "9" and would read as a
    // fall.
    QTest::newRow("10 after 9 is a rise") << 10 << 9 << "H" << sprite::smallHigh << int(MarkClass::Rise);
    QTest::newRow("up by two") << 9 << 7 << "HH" << sprite::markHigh << int(MarkClass::Rise);
    QTest::newRow("down by one") << 6 << 7 << "L" << sprite::smallLow << int(MarkClass::Fall);
    QTest::newRow("down by more") << 1 << 43 << "LL" << sprite::markLow << int(MarkClass::Fall);
  }
  void riseFallMarks() {
    QFETCH(int, n);
    QFETCH(int, p);
    QFETCH(QString, text);
    QFETCH(SpriteCell, picture);
    QFETCH(int, cls);
    const auto m = analysis::riseFallMark(n, p);
    QCOMPARE(m.text, text);
    QCOMPARE(m.picture, picture);
    QCOMPARE(int(m.cls), cls);
  }

  // Zero is tested because it is a real digit in the Numbers games and must count as even.
  void evenOddMarks() {
    const std::pair<int, QString> cases[] = {{0, "E"}, {1, "O"}, {42, "E"}, {43, "O"}};
    for (const auto& [n, text] : cases) {
      const auto m = analysis::evenOddMark(n);
      QCOMPARE(m.text, text);
      QCOMPARE(m.picture, text == "E" ? sprite::markEven : sprite::markOdd);
      QCOMPARE(m.cls, text == "E" ? MarkClass::Even : MarkClass::Odd);
    }
  }

  // A text is a mark only within its own kind of table: "E" means nothing in a rise/fall table,
  // and a numbers table has no marks at all, not even for "S". Anything else gives no value
  // instead of a default picture.
  void markOfText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isMark");
    QTest::addColumn<SpriteCell>("picture");
    const int rf = int(TableKind::RiseFall), eo = int(TableKind::EvenOdd),
              nb = int(TableKind::Numbers);
    QTest::newRow("rise/fall S") << rf << "S" << true << sprite::markSame;
    QTest::newRow("rise/fall H") << rf << "H" << true << sprite::smallHigh;
    QTest::newRow("rise/fall HH") << rf << "HH" << true << sprite::markHigh;
    QTest::newRow("rise/fall L") << rf << "L" << true << sprite::smallLow;
    QTest::newRow("rise/fall LL") << rf << "LL" << true << sprite::markLow;
    QTest::newRow("rise/fall E") << rf << "E" << false << SpriteCell{};
    QTest::newRow("rise/fall empty") << rf << "" << false << SpriteCell{};
    QTest::newRow("even/odd E") << eo << "E" << true << sprite::markEven;
    QTest::newRow("even/odd O") << eo << "O" << true << sprite::markOdd;
    QTest::newRow("even/odd H") << eo << "H" << false << SpriteCell{};
    QTest::newRow("numbers S") << nb << "S" << false << SpriteCell{};
    QTest::newRow("numbers 12") << nb << "12" << false << SpriteCell{};
  }
  void markOfText() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, isMark);
    QFETCH(SpriteCell, picture);
    const auto m = analysis::markOfText(TableKind(kind), text);
    QCOMPARE(m.has_value(), isMark);
    // The optional may be read only after it is known to hold a picture.
    if (isMark) QCOMPARE(*m, picture);
  }

  // The verdict compares classes: equal ones give the circle, different ones the cross. The two
  // sides are not treated alike: without a top class there is no verdict, whatever stands below
  // it.
  void classVerdict_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<SpriteCell>("picture");
    auto row = [](const char* name, MarkClass t, MarkClass b, bool marked, SpriteCell p) {
      QTest::newRow(name) << int(t) << int(b) << marked << p;
    };
    row("top none", MarkClass::None, MarkClass::Rise, false, {});
    row("both none", MarkClass::None, MarkClass::None, false, {});
    row("rise and rise", MarkClass::Rise, MarkClass::Rise, true, sprite::circleMark);
    row("same and same", MarkClass::Same, MarkClass::Same, true, sprite::circleMark);
    row("same and rise", MarkClass::Same, MarkClass::Rise, true, sprite::crossMark);
    row("rise and fall", MarkClass::Rise, MarkClass::Fall, true, sprite::crossMark);
    row("even and even", MarkClass::Even, MarkClass::Even, true, sprite::circleMark);
    row("even and odd", MarkClass::Even, MarkClass::Odd, true, sprite::crossMark);
    // A missing bottom class counts as different, so the top one alone is enough for a cross.
    row("odd over none", MarkClass::Odd, MarkClass::None, true, sprite::crossMark);
  }
  void classVerdict() {
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(bool, marked);
    QFETCH(SpriteCell, picture);
    const auto v = analysis::classVerdict(MarkClass(top), MarkClass(bottom));
    QCOMPARE(v.has_value(), marked);
    if (marked) QCOMPARE(*v, picture);
  }

  // The verdict tells how the bottom number stands to the top one, and the texts are compared by
  // value, so 10 is higher than 9. Here either cell being empty means no verdict, unlike
  // classVerdict, where an empty bottom gives the cross.
  void numberVerdict_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<SpriteCell>("picture");
    QTest::newRow("9 then 10: higher") << "9" << "10" << true << sprite::markHigh;
    QTest::newRow("10 then 9: lower") << "10" << "9" << true << sprite::markLow;
    QTest::newRow("equal") << "7" << "7" << true << sprite::markSame;
    QTest::newRow("top empty") << "" << "7" << false << SpriteCell{};
    QTest::newRow("bottom empty") << "7" << "" << false << SpriteCell{};
  }
  void numberVerdict() {
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(bool, marked);
    QFETCH(SpriteCell, picture);
    const auto v = analysis::numberVerdict(top, bottom);
    QCOMPARE(v.has_value(), marked);
    if (marked) QCOMPARE(*v, picture);
  }

  // Column 5 of a Numbers3 table at S = 101 holds draws 16, 17, 18; draw 15
  // is the one before its top cell.
  void columnVerdicts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("digits");  // draws 15..18
    QTest::addColumn<QString>("topText");
    QTest::addColumn<SpriteCell>("topPicture");
    QTest::addColumn<QString>("bottomText");
    QTest::addColumn<SpriteCell>("bottomPicture");
    QTest::addColumn<SpriteCell>("verdict");
    const int rf = int(TableKind::RiseFall), eo = int(TableKind::EvenOdd),
              nb = int(TableKind::Numbers);
    // Draw 16 is 4 after 3, a rise of one: H. Draw 18 is 9 after 4, a rise of five: HH. The texts
    // differ but both are rises, so the verdict is the circle.
    QTest::newRow("H over HH agree") << rf << QList<int>{3, 4, 4, 9} << "H" << sprite::smallHigh
                                     << "HH" << sprite::markHigh << sprite::circleMark;
    QTest::newRow("S over H differ") << rf << QList<int>{5, 5, 5, 6} << "S" << sprite::markSame
                                     << "H" << sprite::smallHigh << sprite::crossMark;
    QTest::newRow("L over LL agree") << rf << QList<int>{9, 8, 8, 2} << "L" << sprite::smallLow
                                     << "LL" << sprite::markLow << sprite::circleMark;
    QTest::newRow("HH over L differ") << rf << QList<int>{2, 4, 4, 3} << "HH" << sprite::markHigh
                                      << "L" << sprite::smallLow << sprite::crossMark;
    // The middle draw 17 is 1, an odd number, and must not disturb the verdict: only the top cell
    // (0) and the bottom cell (4) count.
    QTest::newRow("E over E agree") << eo << QList<int>{5, 0, 1, 4} << "E" << sprite::markEven
                                    << "E" << sprite::markEven << sprite::circleMark;
    QTest::newRow("O over E differ") << eo << QList<int>{5, 3, 3, 0} << "O" << sprite::markOdd
                                     << "E" << sprite::markEven << sprite::crossMark;
    // The 9 in the middle is higher than both others; comparing it with either would give the
    // wrong arrow in one of these rows or hide the difference between 2 and 3.
    QTest::newRow("numbers: bottom higher")
        << nb << QList<int>{5, 2, 9, 3} << "2" << sprite::digitTile(false, 2) << "3"
        << sprite::digitTile(false, 3) << sprite::markHigh;
    QTest::newRow("numbers: bottom lower")
        << nb << QList<int>{5, 3, 0, 2} << "3" << sprite::digitTile(false, 3) << "2"
        << sprite::digitTile(false, 2) << sprite::markLow;
    QTest::newRow("numbers: equal") << nb << QList<int>{5, 4, 9, 4} << "4"
                                    << sprite::digitTile(false, 4) << "4"
                                    << sprite::digitTile(false, 4) << sprite::markSame;
  }
  void columnVerdicts() {
    QFETCH(int, kind);
    QFETCH(QList<int>, digits);
    QFETCH(QString, topText);
    QFETCH(SpriteCell, topPicture);
    QFETCH(QString, bottomText);
    QFETCH(SpriteCell, bottomPicture);
    QFETCH(SpriteCell, verdict);
    QList<int> values(101, 5);
    // Index 14 is draw 15, as the list starts with draw 1. The remaining draws keep the digit 5.
    for (int i = 0; i < 4; ++i) values[14 + i] = digits[i];
    const DrawGrid grid = makeGrid(drawsWithPosition(values, 1, 3, 5));
    const auto plan = analysis::planTable(TableKind(kind), grid, gameByIndex(4), 1,
                                          tableStart(101, 101), 101, 0);
    // Row 0 and row 2 of column 5 are cells 15 and 17. At S = 101 cell c holds draw c + 1, so
    // these are draws 16 and 18.
    const auto& top = plan.cells[analysis::cellNumber(0, 5)];
    const auto& bottom = plan.cells[analysis::cellNumber(2, 5)];
    QVERIFY(top.written && top.hasPicture);
    QCOMPARE(top.text, topText);
    QCOMPARE(top.picture, topPicture);
    QVERIFY(bottom.written && bottom.hasPicture);
    QCOMPARE(bottom.text, bottomText);
    QCOMPARE(bottom.picture, bottomPicture);
    QVERIFY(plan.headers[5].has_value());
    QCOMPARE(*plan.headers[5], verdict);
  }

  // ------------------------------------------------------------ number tables

  void tilesPerGame_data() {
    // The index follows the order LOTO7, LOTO6, MiniLOTO, Numbers4, Numbers3. The flag given to
    // the digit tiles is true for Numbers4 and false for Numbers3.
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("v");
    QTest::addColumn<SpriteCell>("number");
    QTest::addColumn<SpriteCell>("highlighted");
    QTest::addColumn<SpriteCell>("header");
    QTest::addColumn<SpriteCell>("next");
    // A LOTO number's tile is its ball, its highlight the highlighted ball,
    // its header the ball on its square, its next-draw cell the keypad face;
    // a Numbers digit's tile is the game's coloured tile, its highlight and
    // header the highlighted tile, its next-draw cell the grey digit.
    using sprite::ball, sprite::highlightedBall, sprite::headerBall, sprite::key;
    using sprite::digitTile, sprite::highlightedDigitTile, sprite::greyDigit;
    QTest::newRow("LOTO7 37") << 0 << 37 << ball(37) << highlightedBall(37) << headerBall(37) << key(37);
    QTest::newRow("LOTO6 43") << 1 << 43 << ball(43) << highlightedBall(43) << headerBall(43) << key(43);
    QTest::newRow("MiniLOTO 12") << 2 << 12 << ball(12) << highlightedBall(12) << headerBall(12) << key(12);
    QTest::newRow("Numbers4 0") << 3 << 0 << digitTile(true, 0) << highlightedDigitTile(true, 0)
                                << highlightedDigitTile(true, 0) << greyDigit(0);
    QTest::newRow("Numbers4 7") << 3 << 7 << digitTile(true, 7) << highlightedDigitTile(true, 7)
                                << highlightedDigitTile(true, 7) << greyDigit(7);
    QTest::newRow("Numbers3 5") << 4 << 5 << digitTile(false, 5) << highlightedDigitTile(false, 5)
                                << highlightedDigitTile(false, 5) << greyDigit(5);
    QTest::newRow("Numbers3 9") << 4 << 9 << digitTile(false, 9) << highlightedDigitTile(false, 9)
                                << highlightedDigitTile(false, 9) << greyDigit(9);
  }
  void tilesPerGame() {
    QFETCH(int, game);
    QFETCH(int, v);
    QFETCH(SpriteCell, number);
    QFETCH(SpriteCell, highlighted);
    QFETCH(SpriteCell, header);
    QFETCH(SpriteCell, next);
    const GameInfo& g = gameByIndex(game);
    QCOMPARE(analysis::numberTile(g, v), number);
    QCOMPARE(analysis::highlightedTile(g, v), highlighted);
    QCOMPARE(analysis::headerTile(g, v), header);
    QCOMPARE(analysis::nextDrawTile(g, v), next);
  }

  void numberTablePictures_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("v");
    QTest::addColumn<SpriteCell>("picture");
    QTest::newRow("LOTO7 37") << 0 << 37 << sprite::ball(37);
    QTest::newRow("LOTO6 43") << 1 << 43 << sprite::ball(43);
    QTest::newRow("MiniLOTO 31") << 2 << 31 << sprite::ball(31);
    QTest::newRow("Numbers4 7") << 3 << 7 << sprite::digitTile(true, 7);
    QTest::newRow("Numbers4 0") << 3 << 0 << sprite::digitTile(true, 0);
    QTest::newRow("Numbers3 7") << 4 << 7 << sprite::digitTile(false, 7);
  }
  void numberTablePictures() {
    QFETCH(int, game);
    QFETCH(int, v);
    QFETCH(SpriteCell, picture);
    const GameInfo& g = gameByIndex(game);
    QList<int> values(101, g.minNumber);
    // Only the newest draw, 101, holds `v`. It lands in cell 100, which is row 1 of column 33; the
    // others hold the game's smallest number, so a cell taken from a wrong draw shows another
    // picture unless `v` is that number.
    values.last() = v;
    const DrawGrid grid =
        makeGrid(drawsWithPosition(values, 2, g.ballCnt + g.bonusCount, g.minNumber));
    const auto plan = analysis::planTable(TableKind::Numbers, grid, g, 2, tableStart(101, 101),
                                          101, 0);
    const auto& last = plan.cells[analysis::cellNumber(1, 33)];
    QVERIFY(last.written && last.hasPicture);
    QCOMPARE(last.text, QString::number(v));
    QCOMPARE(last.picture, picture);
  }

  void numberBounds_data() {
    QTest::addColumn<QList<int>>("values");  // position 1, draw 1 first
    QTest::addColumn<int>("lastDraw");
    QTest::addColumn<int>("hlMax");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    // S = 150 of 160 draws: cell c holds draw 50 + c.
    QList<int> v(160, 20);
    // This 3 is below the 5 expected for `hlMax` 0, so reading one draw too many at the table's
    // start would show there.
    v[49 - 1] = 3;                   // the draw before the table
    v[50 - 1] = 2;                   // column 0
    v[51 - 1] = 42;                  // column 0
    v[53 - 1] = 5;                   // cell 3, column 1
    v[142 - 1] = 40;                 // cell 92, column 30
    const int newest[] = {15, 25, 20, 20, 20, 20, 18, 24};  // draws 143..150
    for (int i = 0; i < 8; ++i) v[142 + i] = newest[i];
    // Odd draws get 1 and even ones 43, the ends of the LOTO6 range: reading even two draws past S
    // would stretch the bounds to 1 and 43.
    for (int d = 151; d <= 160; ++d) v[d - 1] = d % 2 ? 1 : 43;  // after S
    QTest::newRow("hlMax -1: every cell") << v << 150 << -1 << 2 << 42;
    // Only columns after `hlMax` count. Column 0 holds draws 50 to 52 with the 2 and the 42, so
    // the next extremes remain: 5 in draw 53 and 40 in draw 142.
    QTest::newRow("hlMax 0: column 0 left out") << v << 150 << 0 << 5 << 40;
    // Columns 31 to 33 are cells 93 to 100, draws 143 to 150. The 40 of draw 142 sits in cell 92,
    // the last of column 30, and just misses.
    QTest::newRow("hlMax 30: draws S-7..S") << v << 150 << 30 << 15 << 25;
    // Column 33 has only two draws, cells 99 and 100: 18 and 24.
    QTest::newRow("hlMax 32: draws S-1..S") << v << 150 << 32 << 18 << 24;
    QTest::newRow("hlMax 33: none") << v << 150 << 33 << 43 << 0;
    QTest::newRow("hlMax 50: none") << v << 150 << 50 << 43 << 0;
    // Draws 1 to 5 fill cells 96 to 100, all in columns 32 and 33, so all five count. The empty
    // cells before them add nothing, and the 1 and 43 of draws 6 to 10 come after S.
    QTest::newRow("S=5, hlMax 30: draws 1..5")
        << QList<int>{2, 9, 7, 30, 11, 1, 43, 1, 43, 1} << 5 << 30 << 2 << 30;
  }
  void numberBounds() {
    QFETCH(QList<int>, values);
    QFETCH(int, lastDraw);
    QFETCH(int, hlMax);
    QFETCH(int, low);
    QFETCH(int, high);
    const int newest = int(values.size());
    // The other positions hold 1, so reading a wrong one would pull `low` down to 1.
    const DrawGrid grid = makeGrid(drawsWithPosition(values, 1, 7, 1));
    const auto plan = analysis::planTable(TableKind::Numbers, grid, gameByIndex(1), 1,
                                          tableStart(newest, lastDraw), lastDraw, hlMax);
    QCOMPARE(plan.low, low);
    QCOMPARE(plan.high, high);
  }

  // A missing or unreadable setting gives 0, which as `hlMax` leaves column 0 out of the bounds.
  void boundsSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("30") << "30" << 30;
    QTest::newRow("not a number") << "abc" << 0;
  }
  void boundsSetting() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(analysis::boundsSetting(text), value);
  }

  // An unknown name gives no value. The check turns that into -1, which no game has as its count.
  void ballCntOfName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ballCnt");  // -1: none
    QTest::newRow("LOTO7") << "LOTO7" << 7;
    QTest::newRow("LOTO6") << "LOTO6" << 6;
    QTest::newRow("MiniLOTO") << "MiniLOTO" << 5;
    QTest::newRow("Numbers4") << "Numbers4" << 4;
    QTest::newRow("Numbers3") << "Numbers3" << 3;
    QTest::newRow("Numbers5") << "Numbers5" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void ballCntOfName() {
    QFETCH(QString, name);
    QFETCH(int, ballCnt);
    QCOMPARE(analysis::ballCntOfName(name).value_or(-1), ballCnt);
  }

  // ------------------------------------------------------------ highlighter

  // Numbers3 draws 1..150: position 1 the ones digit of the draw number,
  // position 2 the tens digit. `missing`: a draw deleted (0: none); the
  // last draw is then given by its place among the stored draws.
  void equalNumberCells_data() {
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lastDraw");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("cells");
    // At S = 150, cell c is draw 50 + c, so the ones digit 0 stands in every tenth cell from 0 to
    // 100: that is `tens`. The other lists are worked out the same way for their own S.
    QList<int> tens, ones, fromFifty, fromOne;
    for (int c = 0; c <= 100; c += 10) tens << c;
    for (int c = 50; c <= 100; c += 10) fromFifty << c;
    for (int c = 1; c <= 91; c += 10) fromOne << c;
    ones = range(0, 9) << 100;
    QTest::newRow("newest draw, digit 0") << 0 << 1 << 150 << 1 << 33 << tens;
    // Draw 150 has the tens digit 5. It shares it with draws 50 to 59 in cells 0 to 9, and with
    // itself in cell 100.
    QTest::newRow("second position") << 0 << 2 << 150 << 1 << 33 << ones;
    // Cells 0..40 stand for draws 0 and below: never listed, though the clicked digit is 0.
    QTest::newRow("S=60: cells before draw 1 left out") << 0 << 1 << 60 << 2 << 16 << fromFifty;
    // Row 1 of column 13 is cell 40, draw 0 at S = 60, so there is no number to look for.
    QTest::newRow("S=60: click before draw 1") << 0 << 1 << 60 << 1 << 13 << QList<int>{};
    // Row 2 of column 33 is the slot after S. Draw 101 is stored and ends in 1, so the cells of
    // draws 1, 11 up to 91 are listed; at S = 100 the cell number equals the draw number.
    QTest::newRow("next slot, next draw stored") << 0 << 1 << 100 << 2 << 33 << fromOne;
    QTest::newRow("next slot of the newest draw") << 0 << 1 << 150 << 2 << 33 << QList<int>{};
    // Draw 101 deleted, S = 100: the next slot is draw 101, not the stored 102
    // (whose digit 2 stands in cells 2, 12, .., 92).
    QTest::newRow("gap: next slot of S when S + 1 is missing") << 101 << 1 << 100 << 2 << 33 << QList<int>{};
    // Draw 100 ends in 0. Cell 0 would be draw 0, which does not exist, so the list starts at cell
    // 10.
    QTest::newRow("gap: S itself") << 101 << 1 << 100 << 1 << 33 << tens.mid(1);
    // Draw 100 deleted, S = 99 (place 99), S + 1 = 101 missing too ...
    QTest::newRow("gap: draw 100 deleted, S = 99") << 100 << 1 << 99 << 2 << 33 << QList<int>{};
    // ... while S = 98 has its next draw 99 stored: digit 9 in cells 11, 21, .., 91 (draws 9 .. 89).
    QList<int> nines;
    for (int c = 11; c <= 91; c += 10) nines << c;
    QTest::newRow("gap above: S + 1 stored") << 100 << 1 << 98 << 2 << 33 << nines;
  }
  void equalNumberCells() {
    QFETCH(int, missing);
    QFETCH(int, position);
    QFETCH(int, lastDraw);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QList<int>, cells);
    DrawGrid grid = makeGrid(numbers3Draws(150));
    // Draw d stands in row 151 - d, as the head takes row 0. The row is removed whole, so the
    // draws keep their numbers while the older ones move up by one row.
    if (missing > 0) grid.cells.removeAt(150 + 1 - missing);
    const auto got = analysis::equalNumberCells(grid, position, grid.rows() - 1, lastDraw, row, col);
    QList<int> sorted(got.begin(), got.end());
    // The order in which the cells are returned does not matter, but a cell listed twice would
    // still fail.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, cells);
  }

  // ------------------------------------------------------------ affinity

  void affinityRangeLength_data() {
    // The length is the number of further draws behind the chosen one, so "50" gives 49 and covers
    // 50 draws in all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("all") << "全て" << 80;
    QTest::newRow("50") << "50" << 49;
    QTest::newRow("1") << "1" << 0;
    // One less than 0 would be -1; the length stops at 0, which is the chosen draw alone.
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("12.5: 11.5 to even") << "12.5" << 12;
    // Halves go to the even neighbour: 12.5 becomes 12, where rounding halves up would give 13.
    // The row above, 11.5 to 12, cannot tell the two apart.
    QTest::newRow("13.5: 12.5 to even") << "13.5" << 12;
  }
  void affinityRangeLength() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(analysis::affinityRangeLength(text, 81), length);
  }

  void floodPercent_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("percent");
    QTest::newRow("full") << 6 << 6 << 100;
    QTest::newRow("half") << 1 << 2 << 50;
    QTest::newRow("three quarters") << 3 << 4 << 75;
    QTest::newRow("none") << 0 << 5 << 0;
    // With nothing counted the share must be 0, not a division by zero.
    QTest::newRow("largest 0") << 0 << 0 << 0;
  }
  void floodPercent() {
    QFETCH(int, count);
    QFETCH(int, largest);
    QFETCH(int, percent);
    QCOMPARE(analysis::floodPercent(count, largest), percent);
  }

  void digitAffinity_data() {
    QTest::addColumn<int>("ballCnt");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("rangeLength");
    QTest::addColumn<bool>("nextDraw");
    QTest::addColumn<Counts>("pairCounts");  // every pair not listed is 0
    QTest::addColumn<Counts>("frequency");
    QTest::addColumn<int>("largest");

    const QList<int> d123{1, 2, 3}, d789{7, 8, 9};
    QTest::newRow("same draw: 1 2 3 alone")
        << 3 << Draws{{4, 5, 6}, {1, 2, 3}} << 2 << 0 << false << pairs(d123, d123, 1, true)
        << each(d123, 1) << 1;
    // Each of the three places pairs with the other two, 3 x 2 = 6, so a digit does pair with
    // itself when it stands twice. The largest count is the highest pair count, not the frequency.
    QTest::newRow("same draw: 7 7 7") << 3 << Draws{{7, 7, 7}} << 1 << 0 << false
                                      << Counts{{7, 7, 6}} << Counts{{7, 3}} << 6;
    // The first digit of a pair comes from the later draw, the second from the draw before it. The
    // 1 standing twice in the later draw counts twice, but the 5 standing twice in the earlier
    // draw counts once: (1, 5) is 2, not 4, and (2, 5) is 1.
    QTest::newRow("next draw: 1 1 2 3 over 5 5 1 0")
        << 4 << Draws{{5, 5, 1, 0}, {1, 1, 2, 3}} << 2 << 0 << true
        << Counts{{1, 5, 2}, {1, 1, 2}, {1, 0, 2}, {2, 5, 1}, {2, 1, 1},
                  {2, 0, 1}, {3, 5, 1}, {3, 1, 1}, {3, 0, 1}}
        << Counts{{1, 2}, {2, 1}, {3, 1}} << 2;
    // With no draw before it there are no pairs, yet its digits still enter the frequencies.
    QTest::newRow("next draw: the oldest draw alone")
        << 3 << Draws{{3, 4, 5}} << 1 << 0 << true << Counts{} << each({3, 4, 5}, 1) << 0;

    // 80 draws of 1 2 3; range "50" on draw 30 reaches back to draw 1 only.
    const Draws short30 = drawsOf(80, d123, {{1, 7, 8, 9}, {31, 4, 5, 6}});
    // Draws 30 to 1 are counted: 29 of them 1 2 3, and draw 1 with 7 8 9. The 4 5 6 of draw 31
    // must not appear, since it is newer than the chosen draw.
    QTest::newRow("range past draw 1, same draw")
        << 3 << short30 << 30 << 49 << false
        << pairs(d123, d123, 29, true) + pairs(d789, d789, 1, true)
        << each(d123, 29) + each(d789, 1) << 29;
    // Draws 30 to 3 each follow a 1 2 3, which makes 28, and draw 2 follows the 7 8 9 once. The
    // diagonal is included here, because a digit may repeat from one draw to the next.
    QTest::newRow("range past draw 1, next draw: draw 1 in the frequencies only")
        << 3 << short30 << 30 << 49 << true << pairs(d123, d123, 28) + pairs(d123, d789, 1)
        << each(d123, 29) + each(d789, 1) << 28;
    // Range "50" on draw 70: draws 70..21; draw 20 only as the one before 21.
    const Draws full50 = drawsOf(80, d123, {{20, 7, 8, 9}, {71, 4, 5, 6}});
    QTest::newRow("range of 50, same draw") << 3 << full50 << 70 << 49 << false
                                            << pairs(d123, d123, 50, true) << each(d123, 50) << 50;
    // Draws 70 to 22 follow a 1 2 3, 49 times, and draw 21 follows draw 20. Since 20 lies outside
    // the range, its 7 8 9 shows in the pairs but not in the frequencies.
    QTest::newRow("range of 50, next draw")
        << 3 << full50 << 70 << 49 << true << pairs(d123, d123, 49) + pairs(d123, d789, 1)
        << each(d123, 50) << 49;
  }
  void digitAffinity() {
    QFETCH(int, ballCnt);
    QFETCH(Draws, draws);
    QFETCH(int, chosen);
    QFETCH(int, rangeLength);
    QFETCH(bool, nextDraw);
    QFETCH(Counts, pairCounts);
    QFETCH(Counts, frequency);
    QFETCH(int, largest);
    const DrawGrid grid = makeGrid(draws);
    // The start is a grid row: with n draws and the head there are n + 1 rows, so the chosen draw
    // stands in row n + 1 - chosen.
    const auto a = analysis::digitAffinity(grid, ballCnt, grid.rows() - chosen, rangeLength,
                                           nextDraw);
    compareCounts(a, pairCounts, frequency, largest);
  }

  void digitScores_data() {
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QList<int>>("scores");
    // A digit's score is the sum of its pair counts with the chosen digits. For 4 that is 3 with
    // the 1 and 7 with the 2, together 10; 1 gets 2 and 9 gets 1.
    QTest::newRow("three digits") << QList<int>{1, 2, 3}
                                  << QList<int>{0, 2, 0, 0, 10, 0, 0, 0, 0, 1};
    // The 1 counts once for each time it was chosen: 4 now scores 3 + 3 + 7 = 13.
    QTest::newRow("a digit standing twice") << QList<int>{1, 1, 2}
                                            << QList<int>{0, 4, 0, 0, 13, 0, 0, 0, 0, 2};
    // Only `pairs[1][4]` counts, giving 1 a score of 5. Reading the row of 4 instead would score 3
    // for 1 and 7 for 2, which is why the two mirrored pairs differ.
    QTest::newRow("scores read the chosen digit's column") << QList<int>{4, 0, 0, 0}
                                                           << QList<int>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0};
  }
  void digitScores() {
    QFETCH(QList<int>, chosen);
    QFETCH(QList<int>, scores);
    analysis::DigitAffinity a;
    a.pairs[4][1] = 3;
    a.pairs[1][4] = 5;
    a.pairs[4][2] = 7;
    a.pairs[9][1] = 1;
    a.pairs[1][1] = 2;
    const auto s = analysis::digitScores(a, std::vector<int>(chosen.begin(), chosen.end()));
    QCOMPARE(QList<int>(s.begin(), s.end()), scores);
  }

  void numberAffinity_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("rangeLength");
    QTest::addColumn<bool>("nextDraw");
    QTest::addColumn<Counts>("pairCounts");  // every pair not listed is 0
    QTest::addColumn<Counts>("frequency");
    QTest::addColumn<int>("largest");

    QTest::newRow("LOTO6 same draw, bonus included")
        << 1 << Draws{range(10, 16), range(1, 7)} << 2 << 0 << false
        << pairs(range(1, 7), range(1, 7), 1, true) << each(range(1, 7), 1) << 1;
    // The later draw's bonus 9 is a main number of the draw before it.
    QTest::newRow("LOTO7 next draw: 81 counts")
        << 0 << Draws{range(9, 17), range(1, 9)} << 2 << 0 << true
        << pairs(range(1, 9), range(9, 17), 1) << each(range(1, 9), 1) << 1;
    // Draw 3 follows 1 to 9 and draw 2 follows 9 to 17. Only the 9 is in both earlier draws, so
    // the pairs ending in 9 count 2 and give the largest count.
    QTest::newRow("LOTO7 next draw over two pairs")
        << 0 << Draws{range(9, 17), range(1, 9), range(1, 9)} << 3 << 1 << true
        << pairs(range(1, 9), range(1, 9), 1) + pairs(range(1, 9), range(9, 17), 1)
        << each(range(1, 9), 2) << 2;
    // Unlike digitAffinity, a draw without one before it adds nothing to the frequencies here, and
    // the largest count is 1 instead of 0.
    QTest::newRow("next draw with no draw before: largest 1")
        << 1 << Draws{range(1, 7)} << 1 << 10 << true << Counts{} << Counts{} << 1;
  }
  void numberAffinity() {
    QFETCH(int, game);
    QFETCH(Draws, draws);
    QFETCH(int, chosen);
    QFETCH(int, rangeLength);
    QFETCH(bool, nextDraw);
    QFETCH(Counts, pairCounts);
    QFETCH(Counts, frequency);
    QFETCH(int, largest);
    const DrawGrid grid = makeGrid(draws);
    const auto a = analysis::numberAffinity(grid, gameByIndex(game), grid.rows() - chosen,
                                            rangeLength, nextDraw);
    compareCounts(a, pairCounts, frequency, largest);
  }

  // LOTO6, ten draws: draw 1 is 31..37, draws 2..8 are 1..7, draws 9 and 10
  // are 20..26.
  void numberAffinityRange_data() {
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("rangeLength");
    QTest::addColumn<bool>("nextDraw");
    QTest::addColumn<int>("numbersCounted");  // sum of the frequencies
    QTest::addColumn<int>("pairsCounted");
    QTest::addColumn<int>("frequencyOf31");
    QTest::addColumn<int>("pair1And31");
    QTest::addColumn<int>("largest");
    // Draws 8 to 1 make eight draws of seven numbers, each with 7 x 6 = 42 ordered pairs. The
    // numbers 1 to 7 come together in draws 2 to 8, so the largest count is 7.
    QTest::newRow("same draw back to draw 1") << 8 << 49 << false << 8 * 7 << 8 * 42 << 1 << 0 << 7;
    // Draw 1 serves only as the one before draw 2: its 31 is in a pair but not in the frequencies.
    // Seven draws remain with 7 x 7 = 49 pairs each, and draws 3 to 8 repeat 1 to 7 over 1 to 7
    // six times.
    QTest::newRow("next draw back to draw 2") << 8 << 49 << true << 7 * 7 << 7 * 49 << 0 << 1 << 6;
    QTest::newRow("next draw, every draw from the newest")
        << 10 << 10 << true << 9 * 7 << 9 * 49 << 0 << 1 << 6;
    // Length 2 covers draws 8, 7 and 6, each following a draw of 1 to 7, so every pair count is 3
    // and draw 1 is not reached.
    QTest::newRow("next draw within the table") << 8 << 2 << true << 3 * 7 << 3 * 49 << 0 << 0 << 3;
  }
  void numberAffinityRange() {
    QFETCH(int, chosen);
    QFETCH(int, rangeLength);
    QFETCH(bool, nextDraw);
    QFETCH(int, numbersCounted);
    QFETCH(int, pairsCounted);
    QFETCH(int, frequencyOf31);
    QFETCH(int, pair1And31);
    QFETCH(int, largest);
    const DrawGrid grid =
        makeGrid(drawsOf(10, range(1, 7), {QList<int>{1} + range(31, 37),
                                           QList<int>{9} + range(20, 26),
                                           QList<int>{10} + range(20, 26)}));
    const auto a = analysis::numberAffinity(grid, gameByIndex(1), grid.rows() - chosen,
                                            rangeLength, nextDraw);
    int numbers = 0, pairCount = 0;
    // Indexes run to 43, the highest LOTO6 number; the sums catch a stray count that the single
    // checks below would miss.
    for (int x = 0; x < 44; ++x) {
      numbers += a.frequency[x];
      for (int y = 0; y < 44; ++y) pairCount += a.pairs[x][y];
    }
    QCOMPARE(numbers, numbersCounted);
    QCOMPARE(pairCount, pairsCounted);
    QCOMPARE(a.frequency[31], frequencyOf31);
    QCOMPARE(a.pairs[1][31], pair1And31);
    QCOMPARE(a.largest, largest);
  }

  // A start row above the newest draw counts from the newest draw.
  void startBelowFirstRowCountsFromRowOne_data() {
    QTest::addColumn<bool>("nextDraw");
    QTest::addColumn<int>("start");
    // Row 0 is the head and holds no numbers, and a negative row lies outside the grid; both must
    // give the same result as row 1.
    QTest::newRow("same draw, 0") << false << 0;
    QTest::newRow("same draw, -4") << false << -4;
    QTest::newRow("next draw, 0") << true << 0;
    QTest::newRow("next draw, -4") << true << -4;
  }
  void startBelowFirstRowCountsFromRowOne() {
    QFETCH(bool, nextDraw);
    QFETCH(int, start);
    const DrawGrid digits = makeGrid(numbers3Draws(12));
    const auto d = analysis::digitAffinity(digits, 3, start, 3, nextDraw);
    const auto d1 = analysis::digitAffinity(digits, 3, 1, 3, nextDraw);
    QVERIFY(d.pairs == d1.pairs);
    QVERIFY(d.frequency == d1.frequency);
    QCOMPARE(d.largest, d1.largest);

    const DrawGrid loto = makeGrid(lotoDraws(1, 12));
    const auto n = analysis::numberAffinity(loto, gameByIndex(1), start, 3, nextDraw);
    const auto n1 = analysis::numberAffinity(loto, gameByIndex(1), 1, 3, nextDraw);
    QVERIFY(n.pairs == n1.pairs);
    QVERIFY(n.frequency == n1.frequency);
    QCOMPARE(n.largest, n1.largest);
    // Equal results could also both be empty, so the total is checked as well: length 3 covers
    // four draws of seven numbers. With twelve draws each of the four has one before it, so the
    // total holds for both modes.
    QCOMPARE(std::accumulate(n.frequency.begin(), n.frequency.end(), 0), 4 * 7);
  }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
