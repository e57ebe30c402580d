// The arithmetic of the appearance-interval window: the intervals of every
// column item, the ranking by current interval, the Numbers digit summary,
// the bars and appearance counts of the graph and the colour classes of the
// rise/fall map.
#include <QtTest>
#include <cstdint>

#include "base/games.h"
#include "base/intervals.h"
#include "testsupport.h"

namespace {

using Draws = QList<QList<int>>;  // each draw's numbers in table order, oldest first
using Cells = QList<QList<int>>;  // {place, column, interval, bonus}

// The values are the indexes handed to gameByIndex. The data rows cast them to int because QTest
// wants the streamed type to be exactly the type of the column.
enum Game { Loto7 = 0, Loto6 = 1, Mini = 2, Numbers4 = 3, Numbers3 = 4 };

std::vector<std::vector<int>> toVectors(const Draws& draws) {
  std::vector<std::vector<int>> v;
  for (const auto& d : draws) v.emplace_back(d.begin(), d.end());
  return v;
}

// Brings results into the QList form of the expected values, which also allows joining them with +
// in digitSummary.
template <class C>
QList<int> toList(const C& c) {
  return QList<int>(c.begin(), c.end());
}

// The cells of `t` in the given columns, by place, in field order.
Cells cellsIn(const intervals::IntervalTable& t, const QList<int>& columns) {
  Cells cells;
  // Places count from 1 with the oldest draw first, so places[k] is place k + 1.
  for (size_t k = 0; k < t.places.size(); ++k)
    for (const auto& i : t.places[k])
      if (columns.contains(i.column)) cells << QList<int>{int(k + 1), i.column, i.interval, i.bonus ? 1 : 0};
  return cells;
}

// Every cell of `t`, by place, in field order.
Cells allCells(const intervals::IntervalTable& t) {
  Cells cells;
  for (size_t k = 0; k < t.places.size(); ++k)
    for (const auto& i : t.places[k]) cells << QList<int>{int(k + 1), i.column, i.interval, i.bonus ? 1 : 0};
  return cells;
}

// `count` draws of `game` from a fixed seed: LOTO draws hold distinct main
// and bonus numbers, Numbers draws any digits.
Draws pseudoRandomDraws(const GameInfo& game, int count, uint32_t seed) {
  // A linear congruential generator of its own: unsigned overflow wraps modulo 2^32 by definition,
  // so a seed gives the same draws on every platform and a failure can be repeated.
  uint32_t x = seed;
  auto next = [&x](int below) {
    x = x * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken. The result lies in 0..below - 1.
    return int((x >> 8) % uint32_t(below));
  };
  Draws draws;
  for (int d = 0; d < count; ++d) {
    QList<int> draw;
    if (game.isNumbers) {
      // Digits may repeat within a draw, as each position is a column group of its own.
      for (int p = 0; p < game.ballCnt; ++p) draw << next(10);
    } else {
      // Draws again until the number is new. This ends only because a game has more numbers than a
      // draw takes, for LOTO7 nine out of 37. The last bonusCount entries are the bonus numbers,
      // and nothing is sorted.
      while (draw.size() < game.ballCnt + game.bonusCount) {
        const int n = 1 + next(game.maxNumber);
        if (!draw.contains(n)) draw << n;
      }
    }
    draws << draw;
  }
  return draws;
}

// Current intervals 1..`columns` (index 0 unused): `fill`, except {column, interval} pairs.
std::vector<int> currentOf(int columns, int fill, const QList<QList<int>>& except = {}) {
  // One entry more than there are columns, so that a column number is its own index. currentOf(43,
  // 8, {{40, 1}, {4, 1}}) gives 44 entries: 0 at index 0, 1 at 4 and 40, and 8 elsewhere.
  std::vector<int> c(size_t(columns + 1), fill);
  c[0] = 0;
  for (const auto& e : except) c[size_t(e[0])] = e[1];
  return c;
}

// Both ends are included: span(1, 30) has thirty entries.
QList<int> span(int from, int to) {
  QList<int> r;
  for (int v = from; v <= to; ++v) r << v;
  return r;
}

// `head`, then the remaining columns 1..count in ascending order.
QList<int> thenTheRest(const QList<int>& head, int count) {
  // Fits a ranking in which the columns outside `head` share one interval larger than those of
  // `head`, because equal intervals are ordered by column.
  QList<int> r = head;
  for (int c = 1; c <= count; ++c)
    if (!head.contains(c)) r << c;
  return r;
}

// Summary rows {digit, sum, intervals...}: `head`, then the other digits
// from 9 down with every interval `fill`.
QList<QList<int>> summaryRows(const QList<QList<int>>& head, int positions, int fill = 1) {
  // The rows of `head` must be given in their final order and with sums above positions * fill,
  // since the filled rows follow them. Those tie with one another and therefore run from the
  // higher digit to the lower.
  QList<QList<int>> rows = head;
  QList<int> listed;
  for (const auto& h : head) listed << h[0];
  for (int d = 9; d >= 0; --d) {
    if (listed.contains(d)) continue;
    // With four positions and fill 2 a row starts {d, 8} and is followed by four 2s.
    QList<int> row{d, positions * fill};
    for (int p = 0; p < positions; ++p) row << fill;
    rows << row;
  }
  return rows;
}

// One letter per class makes a whole column readable in a failure message, for example "LESL".
QString classesText(const std::vector<intervals::Change>& classes) {
  QString s;
  for (auto c : classes)
    s += c == intervals::Change::Longer ? 'L' : c == intervals::Change::Shorter ? 'S' : 'E';
  return s;
}
}  // namespace

// Most tests come in pairs: the slot ending in _data fills a table, and the slot of the same name
// runs once per row and fetches its values. Hand-worked cases fix single rules, and
// intervalsSpanTheDraws checks a sum rule over generated draws. The sections follow the data:
// numbers become columns, columns get intervals, and ranking, summary, bars and colour classes are
// worked out from such intervals.
class TestIntervals : public QObject {
  Q_OBJECT
 private slots:
  // ------------------------------------------------------------ items of a draw

  void appearancesOf_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<QList<int>>>("expected");  // {column, bonus}
    // The last two of the nine fields are the bonus numbers. The result keeps field order, so 1
    // stays behind 37.
    QTest::newRow("LOTO7: two bonus numbers behind seven main ones")
        << int(Loto7) << QList<int>{3, 9, 14, 20, 26, 31, 37, 1, 18}
        << QList<QList<int>>{{3, 0}, {9, 0}, {14, 0}, {20, 0}, {26, 0}, {31, 0}, {37, 0}, {1, 1}, {18, 1}};
    // The bonus is recognised by its field and not by counting the numbers kept. With 0 and 44
    // dropped, 7 is only the fifth item but still the bonus.
    QTest::newRow("LOTO6: numbers outside 1..43 left out, the bonus still the bonus")
        << int(Loto6) << QList<int>{0, 2, 3, 4, 5, 44, 7}
        << QList<QList<int>>{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 1}};
    QTest::newRow("MiniLOTO: 32 is outside")
        << int(Mini) << QList<int>{1, 8, 15, 22, 32, 31}
        << QList<QList<int>>{{1, 0}, {8, 0}, {15, 0}, {22, 0}, {31, 1}};
    // For Numbers games a column is 10 * position + digit + 1, with the position counted from 0. A
    // 7 gives 8, 18, 28 and 38.
    QTest::newRow("Numbers4 7 7 7 7: one column per position")
        << int(Numbers4) << QList<int>{7, 7, 7, 7}
        << QList<QList<int>>{{8, 0}, {18, 0}, {28, 0}, {38, 0}};
    // By the column formula a 10 at the first position would land on column 11, the 0 of the
    // second, and a -1 at the third on column 20, the 9 of the second. The digit must be checked
    // before the column is worked out. Left are 10 + 5 + 1 = 16 and 30 + 3 + 1 = 34.
    QTest::newRow("Numbers4: digits outside 0..9 do not spill into the next position")
        << int(Numbers4) << QList<int>{10, 5, -1, 3}
        << QList<QList<int>>{{16, 0}, {34, 0}};
    QTest::newRow("Numbers3 0 9 4") << int(Numbers3) << QList<int>{0, 9, 4}
                                   << QList<QList<int>>{{1, 0}, {20, 0}, {25, 0}};
  }
  void appearancesOf() {
    QFETCH(int, game);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<QList<int>>, expected);
    QList<QList<int>> got;
    for (const auto& a : intervals::appearancesOf(gameByIndex(game), std::vector<int>(numbers.begin(), numbers.end())))
      got << QList<int>{a.column, a.bonus ? 1 : 0};
    QCOMPARE(got, expected);
  }

  // ------------------------------------------------------------ interval table

  void intervalTable_data() {
    // An interval is the distance in places to the previous appearance in the same column, with
    // place 0 standing in for a missing one. The current interval is N + 1 minus the last place.
    // The rows watch only the listed columns, and `cells` must name everything found there.
    QTest::addColumn<int>("game");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("lastDraw");
    QTest::addColumn<int>("n");  // the last draw read
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<Cells>("cells");  // every cell of those columns
    QTest::addColumn<QList<int>>("current");  // of those columns

    // Seven fields, the last being the bonus. It serves as filler that never touches the low
    // columns most of the LOTO6 rows watch.
    const QList<int> six{11, 12, 13, 14, 15, 16, 17};  // a LOTO6 draw without 1..10
    // Column 5 appears at places 2 and 3 of 4: intervals 2 - 0 = 2 and 3 - 2 = 1, current interval
    // 4 + 1 - 3 = 2.
    QTest::newRow("appearances in consecutive draws give 1")
        << int(Loto6) << Draws{six, {5, 12, 13, 14, 15, 16, 17}, {5, 12, 13, 14, 15, 16, 17}, six}
        << 4 << 4 << QList<int>{5} << Cells{{2, 5, 2, 0}, {3, 5, 1, 0}} << QList<int>{2};
    QTest::newRow("a first appearance at place k gives k")
        << int(Loto6) << Draws{six, six, six, {9, 12, 13, 14, 15, 16, 17}, six, six}
        << 6 << 6 << QList<int>{9} << Cells{{4, 9, 4, 0}} << QList<int>{3};
    QTest::newRow("a number in the last draw has current interval 1")
        << int(Loto7) << Draws{{1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13, 14, 15, 16, 17, 18, 1}}
        << 2 << 2 << QList<int>{1} << Cells{{1, 1, 1, 0}, {2, 1, 1, 1}} << QList<int>{1};
    QTest::newRow("a number only in draw 1 has current interval N")
        << int(Mini) << Draws{{1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}, {11, 12, 13, 14, 15, 16}}
        << 3 << 3 << QList<int>{3} << Cells{{1, 3, 1, 0}} << QList<int>{3};
    // With no appearance the last place counts as 0, so after three draws the current interval is
    // 3 + 1 = 4.
    QTest::newRow("a never-seen number: no cells, current interval N + 1")
        << int(Loto6) << Draws{six, six, six} << 3 << 3 << QList<int>{1, 43} << Cells{}
        << QList<int>{4, 4};
    // Main and bonus appearances form one chain: 30 is the bonus at place 2 and a main number at
    // place 3, which gives interval 1. Only the flag differs.
    QTest::newRow("a bonus number then a main number in the next draw")
        << int(Loto6) << Draws{six, {1, 2, 3, 4, 5, 6, 30}, {30, 2, 3, 4, 5, 6, 7}}
        << 3 << 3 << QList<int>{30} << Cells{{2, 30, 2, 1}, {3, 30, 1, 0}} << QList<int>{1};
    // In the second draw 37 stands before 36, and the cells must keep that order instead of
    // sorting by column.
    QTest::newRow("LOTO7 with both bonus numbers")
        << int(Loto7) << Draws{{1, 2, 3, 4, 5, 6, 7, 36, 37}, {8, 9, 10, 11, 12, 13, 14, 37, 36}}
        << 2 << 2 << QList<int>{36, 37}
        << Cells{{1, 36, 1, 1}, {1, 37, 1, 1}, {2, 37, 1, 1}, {2, 36, 1, 1}} << QList<int>{1, 1};
    // Draws 4 and 5 exist but must not count. Column 8 was last seen at place 2, giving 3 + 1 - 2
    // = 2; its appearance at place 4 would otherwise change that.
    QTest::newRow("a last draw below the draws ignores the later draws")
        << int(Loto6) << Draws{six, {8, 12, 13, 14, 15, 16, 17}, six, {8, 12, 13, 14, 15, 16, 17}, six}
        << 3 << 3 << QList<int>{8, 11} << Cells{{1, 11, 1, 0}, {2, 8, 2, 0}, {3, 11, 2, 0}}
        << QList<int>{2, 1};
    QTest::newRow("a last draw beyond the draws is held to the draws")
        << int(Loto6) << Draws{six, {8, 12, 13, 14, 15, 16, 17}} << 9 << 2 << QList<int>{8}
        << Cells{{2, 8, 2, 0}} << QList<int>{1};
    // The negative value is held to 0, so N is 0, there are no places, and each current interval
    // is 0 + 1 = 1.
    QTest::newRow("a negative last draw reads nothing")
        << int(Loto6) << Draws{six, six} << -4 << 0 << QList<int>{11, 20} << Cells{}
        << QList<int>{1, 1};
    QTest::newRow("no draws: every current interval 1")
        << int(Numbers3) << Draws{} << 0 << 0 << QList<int>{1, 30} << Cells{} << QList<int>{1, 1};
    QTest::newRow("Numbers4 7 7 7 7 fills columns 8, 18, 28, 38")
        << int(Numbers4) << Draws{{1, 2, 3, 4}, {7, 7, 7, 7}} << 2 << 2
        << QList<int>{8, 18, 28, 38}
        << Cells{{2, 8, 2, 0}, {2, 18, 2, 0}, {2, 28, 2, 0}, {2, 38, 2, 0}} << QList<int>{1, 1, 1, 1};
    // Digit 4 has columns 5, 15 and 25. Column 5 appears at places 1 and 4, giving 1 and 3; the 4s
    // at the other positions in between do not shorten that. The current intervals are 5 - 4, 5 -
    // 2 and 5 - 3.
    QTest::newRow("Numbers3: a digit at one position does not count at another")
        << int(Numbers3) << Draws{{4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 0}} << 4 << 4
        << QList<int>{5, 15, 25} << Cells{{1, 5, 1, 0}, {2, 15, 2, 0}, {3, 25, 3, 0}, {4, 5, 3, 0}}
        << QList<int>{1, 3, 2};
    // Columns 11, 21 and 29 are where 10, 10 and -2 would land without a range check. They must
    // stay unseen, with the current interval 2 + 1 = 3.
    QTest::newRow("out-of-range numbers are skipped")
        << int(Numbers4) << Draws{{10, 5, 7, 3}, {1, 10, 7, -2}} << 2 << 2
        << QList<int>{2, 11, 16, 21, 28, 29, 34}
        << Cells{{1, 16, 1, 0}, {1, 28, 1, 0}, {1, 34, 1, 0}, {2, 2, 2, 0}, {2, 28, 1, 0}}
        << QList<int>{1, 3, 2, 3, 1, 3, 2};
    // The first draw loses its bonus field altogether, because 44 is outside. In the second draw 6
    // is the bonus, seen for the first time at place 2.
    QTest::newRow("LOTO6 numbers 0 and 44 are skipped")
        << int(Loto6) << Draws{{0, 1, 2, 3, 4, 5, 44}, {43, 1, 2, 3, 4, 5, 6}} << 2 << 2
        << QList<int>{1, 6, 43} << Cells{{1, 1, 1, 0}, {2, 43, 2, 0}, {2, 1, 1, 0}, {2, 6, 2, 1}}
        << QList<int>{1, 1, 1};
  }
  void intervalTable() {
    QFETCH(int, game);
    QFETCH(Draws, draws);
    QFETCH(int, lastDraw);
    QFETCH(int, n);
    QFETCH(QList<int>, columns);
    QFETCH(Cells, cells);
    QFETCH(QList<int>, current);
    const GameInfo& g = gameByIndex(game);
    const auto t = intervals::intervalTable(g, toVectors(draws), lastDraw);
    QCOMPARE(t.lastDraw, n);
    QCOMPARE(int(t.places.size()), n);
    QCOMPARE(t.columns, intervals::columnCount(g));
    // Index 0 is unused, so the vector is one longer than the number of columns and can be indexed
    // by column.
    QCOMPARE(int(t.current.size()), t.columns + 1);
    QCOMPARE(cellsIn(t, columns), cells);
    QList<int> got;
    for (int c : columns) got << t.current[size_t(c)];
    QCOMPARE(got, current);
  }

  // For every column the intervals and the current interval add up to N + 1,
  // and each place holds exactly the items of its draw.
  void intervalsSpanTheDraws_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("lastDraw");
    QTest::addColumn<int>("columns");
    QTest::newRow("LOTO7, 150 draws") << int(Loto7) << 150 << 150 << 37;
    QTest::newRow("LOTO6, 200 draws") << int(Loto6) << 200 << 200 << 43;
    QTest::newRow("LOTO6, 200 draws up to 120") << int(Loto6) << 200 << 120 << 43;
    QTest::newRow("MiniLOTO, 150 draws") << int(Mini) << 150 << 150 << 31;
    QTest::newRow("Numbers4, 300 draws") << int(Numbers4) << 300 << 300 << 40;
    // Seven draws of four digits reach at most 28 of the 40 columns, so this row also covers
    // columns that were never seen, whose current interval must be 8.
    QTest::newRow("Numbers4, 300 draws up to 7") << int(Numbers4) << 300 << 7 << 40;
    QTest::newRow("Numbers3, 300 draws") << int(Numbers3) << 300 << 300 << 30;
  }
  void intervalsSpanTheDraws() {
    QFETCH(int, game);
    QFETCH(int, draws);
    QFETCH(int, lastDraw);
    QFETCH(int, columns);
    const GameInfo& g = gameByIndex(game);
    // The seed depends on the game alone, so the two LOTO6 rows work on the same 200 draws and
    // differ only in the last draw.
    const Draws all = pseudoRandomDraws(g, draws, 20240u + uint32_t(game));
    const auto t = intervals::intervalTable(g, toVectors(all), lastDraw);
    QCOMPARE(intervals::columnCount(g), columns);
    QCOMPARE(t.columns, columns);
    QCOMPARE(t.lastDraw, lastDraw);
    QCOMPARE(int(t.places.size()), lastDraw);
    QCOMPARE(int(t.current.size()), columns + 1);

    // The intervals of a column add up to the place of its last appearance, and the current
    // interval covers the rest up to N + 1. Appearances at places 2 and 3 of 4 give 2 + 1 + 2 = 5.
    std::vector<int> sum(size_t(columns + 1), 0);
    for (int k = 1; k <= lastDraw; ++k) {
      QList<QList<int>> got, want;
      for (const auto& i : t.places[size_t(k - 1)]) {
        // An interval cannot exceed k, because the furthest it reaches back is place 0. The column
        // check also has to come before `sum` is indexed with it.
        QVERIFY2(i.column >= 1 && i.column <= columns && i.interval >= 1 && i.interval <= k,
                 qPrintable(QString("place %1: column %2, interval %3").arg(k).arg(i.column).arg(i.interval)));
        got << QList<int>{i.column, i.bonus ? 1 : 0};
        sum[size_t(i.column)] += i.interval;
      }
      // The expected items come from appearancesOf, tested by itself above, so this ties the table
      // to the same columns, flags and field order.
      const auto& draw = all[k - 1];
      for (const auto& a : intervals::appearancesOf(g, std::vector<int>(draw.begin(), draw.end())))
        want << QList<int>{a.column, a.bonus ? 1 : 0};
      QCOMPARE(got, want);
    }
    for (int c = 1; c <= columns; ++c)
      QVERIFY2(sum[size_t(c)] + t.current[size_t(c)] == lastDraw + 1,
               qPrintable(QString("column %1: intervals %2 + current %3 != %4")
                              .arg(c).arg(sum[size_t(c)]).arg(t.current[size_t(c)]).arg(lastDraw + 1)));

    // The draws after the last draw change nothing.
    const auto head = intervals::intervalTable(g, toVectors(all.mid(0, lastDraw)), lastDraw);
    // Computes the table again from the shortened list. This says something only for the rows
    // whose last draw lies below the number of draws; in the others both lists are the same.
    QCOMPARE(allCells(head), allCells(t));
    QCOMPARE(toList(head.current), toList(t.current));
  }

  // ------------------------------------------------------------ chosen last draw

  void chosenLastDraw_data() {
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("expected");
    QTest::newRow("a place") << 37.0 << 50 << 37;
    QTest::newRow("the newest place") << 50.0 << 50 << 50;
    QTest::newRow("negative") << -3.0 << 50 << 0;
    QTest::newRow("beyond the draws") << 51.0 << 50 << 50;
    // 1e12 does not fit a 32-bit int, so the value has to be held to the range before it is
    // narrowed.
    QTest::newRow("far beyond the draws") << 1e12 << 50 << 50;
    QTest::newRow("far below zero") << -1e12 << 50 << 0;
    // Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. Rounding halves up would
    // fail here and in the 0.5 row.
    QTest::newRow("12.5 rounds to even 12") << 12.5 << 50 << 12;
    QTest::newRow("13.5 rounds to even 14") << 13.5 << 50 << 14;
    QTest::newRow("12.6 rounds up") << 12.6 << 50 << 13;
    QTest::newRow("0.5 rounds to 0") << 0.5 << 50 << 0;
    QTest::newRow("no draws") << 5.0 << 0 << 0;
  }
  void chosenLastDraw() {
    QFETCH(double, typed);
    QFETCH(int, draws);
    QFETCH(int, expected);
    std::vector<qint64> numbers;
    // Numbers without a gap, so draw number and place are the same in these rows.
    for (int d = 1; d <= draws; ++d) numbers.push_back(d);
    QCOMPARE(intervals::chosenLastDraw(typed, numbers), expected);
  }
  // With a gap (draw 3 deleted) a draw number names its place among the
  // stored draws.
  void chosenLastDrawAcrossAGap() {
    // The answer is the count of stored draws up to the typed number. Draw 3 is absent, so 3 gives
    // place 2, the same as 2 does, while 4 gives place 3 and 7 is held to the fifth and last.
    const std::vector<qint64> numbers{1, 2, 4, 5, 6};
    QCOMPARE(intervals::chosenLastDraw(2, numbers), 2);
    QCOMPARE(intervals::chosenLastDraw(3, numbers), 2);
    QCOMPARE(intervals::chosenLastDraw(4, numbers), 3);
    QCOMPARE(intervals::chosenLastDraw(6, numbers), 5);
    QCOMPARE(intervals::chosenLastDraw(7, numbers), 5);
  }

  // ------------------------------------------------------------ ranking

  void ranking_data() {
    QTest::addColumn<std::vector<int>>("current");
    QTest::addColumn<QList<int>>("expected");
    // Column 2 with 49 still comes before the columns filled with 50, so it belongs to the head of
    // the list.
    QTest::newRow("LOTO6: ascending by current interval")
        << currentOf(43, 50, {{30, 1}, {7, 2}, {12, 3}, {2, 49}})
        << thenTheRest({30, 7, 12, 2}, 43);
    // The exceptions are given with 40 first, but the order must depend on the column number
    // alone.
    QTest::newRow("LOTO6: equal intervals by number")
        << currentOf(43, 8, {{40, 1}, {4, 1}}) << thenTheRest({4, 40}, 43);
    // As text, 10 and 100 would sort before 9. As numbers the order is 9, 10, 100 and then the
    // 200s.
    QTest::newRow("LOTO7: intervals compared as numbers")
        << currentOf(37, 200, {{5, 100}, {6, 9}, {7, 10}}) << thenTheRest({6, 7, 5}, 37);
    QTest::newRow("Numbers4: column 5 before column 25")
        << currentOf(40, 6, {{25, 2}, {5, 2}}) << thenTheRest({5, 25}, 40);
    QTest::newRow("Numbers3: all equal, DigitCode order") << currentOf(30, 1) << span(1, 30);
  }
  void ranking() {
    QFETCH(std::vector<int>, current);
    QFETCH(QList<int>, expected);
    // The unused index 0 holds 0, which would rank ahead of every column if it were not left out.
    QCOMPARE(toList(intervals::ranking(current)), expected);
  }

  // ------------------------------------------------------------ digit summary

  void digitSummary_data() {
    QTest::addColumn<int>("positions");
    QTest::addColumn<std::vector<int>>("current");
    QTest::addColumn<QList<QList<int>>>("expected");  // {digit, sum, intervals...}
    // Digit 6 has columns 7, 17, 27 and 37. The sum is 12 + 3 + 40 + 3 = 58, and the intervals are
    // sorted ascending, so the row no longer tells which position each belongs to.
    QTest::newRow("Numbers4: 12, 3, 40, 3 show 3, 3, 12, 40")
        << 4 << currentOf(40, 1, {{7, 12}, {17, 3}, {27, 40}, {37, 3}})
        << summaryRows({{6, 58, 3, 3, 12, 40}}, 4);
    // Digit 4 has 21 + 1 + 1 + 1 = 24. Digits 7 and 2 both reach 20, as 2 + 8 + 4 + 6 and 4 * 5,
    // so 7 goes first. The filled digits have 4 * 2 = 8.
    QTest::newRow("Numbers4: largest sum first, equal sums the higher digit first")
        << 4 << currentOf(40, 2, {{3, 5}, {13, 5}, {23, 5}, {33, 5},
                                  {8, 2}, {18, 8}, {28, 4}, {38, 6},
                                  {5, 21}, {15, 1}, {25, 1}, {35, 1}})
        << summaryRows({{4, 24, 1, 1, 1, 21}, {7, 20, 2, 4, 6, 8}, {2, 20, 5, 5, 5, 5}}, 4, 2);
    // Digit 1 has 98 + 1 + 1 = 100 and digit 9 has 9 + 89 + 1 = 99. Compared as text, 99 would
    // come first.
    QTest::newRow("Numbers3: sums compared as numbers")
        << 3 << currentOf(30, 3, {{2, 98}, {12, 1}, {22, 1}, {10, 9}, {20, 89}, {30, 1}})
        << summaryRows({{1, 100, 1, 1, 98}, {9, 99, 1, 9, 89}}, 3, 3);
    QTest::newRow("Numbers4: empty table, digits 9 down to 0") << 4 << currentOf(40, 1) << summaryRows({}, 4);
    QTest::newRow("Numbers3: empty table, digits 9 down to 0") << 3 << currentOf(30, 1) << summaryRows({}, 3);
  }
  void digitSummary() {
    QFETCH(int, positions);
    QFETCH(std::vector<int>, current);
    QFETCH(QList<QList<int>>, expected);
    QList<QList<int>> got;
    // Flattens each row to digit, sum and intervals, so that one comparison covers the values and
    // the order of the rows.
    for (const auto& r : intervals::digitSummary(current, positions))
      got << QList<int>{r.digit, r.sum} + toList(r.intervals);
    QCOMPARE(got, expected);
  }

  // ------------------------------------------------------------ bar graph

  void barColumn_data() {
    QTest::addColumn<QList<int>>("values");  // current interval, then the draws newest first
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<double>>("percents");
    // The maximum takes in the current interval, here 20, which gets no bar itself. Zeros are
    // draws without an appearance and are left out: 5, 10 and 4 become 25, 50 and 20 percent.
    QTest::newRow("current interval the longest: every bar below 100 %")
        << QList<int>{20, 0, 5, 0, 10, 4} << 20 << QList<double>{25, 50, 20};
    // Both intervals of 12 reach 100 percent, and 6 gives 50; the current interval of 3 does not
    // set the scale here.
    QTest::newRow("a past interval the longest")
        << QList<int>{3, 0, 12, 6, 0, 0, 12} << 12 << QList<double>{100, 50, 100};
    QTest::newRow("shares as real numbers")
        << QList<int>{3, 2, 1} << 3 << QList<double>{200.0 / 3, 100.0 / 3};
    // The maximum is still 11 although there is nothing to draw, because the current interval
    // counts towards it.
    QTest::newRow("never seen: no bars") << QList<int>{11, 0, 0, 0, 0} << 11 << QList<double>{};
    QTest::newRow("no draws") << QList<int>{1} << 1 << QList<double>{};
  }
  void barColumn() {
    QFETCH(QList<int>, values);
    QFETCH(int, maximum);
    QFETCH(QList<double>, percents);
    const auto b = intervals::barColumn(std::vector<int>(values.begin(), values.end()));
    QCOMPARE(b.maximum, maximum);
    QCOMPARE(int(b.percents.size()), int(percents.size()));
    // QCOMPARE allows doubles a small relative difference, so thirds pass in spite of rounding.
    // Exact equality is the subject of equalIntervalsGiveEqualBars.
    for (qsizetype i = 0; i < percents.size(); ++i) QCOMPARE(b.percents[size_t(i)], percents[i]);
  }

  // The click on the graph matches bars by their percentage, so equal
  // intervals must give exactly equal shares.
  void equalIntervalsGiveEqualBars() {
    // Leaving out the zeros gives bars for 3, 3, 5 and 3 out of 7, so index 2 is the longer one.
    const auto b = intervals::barColumn({7, 3, 0, 3, 5, 0, 3});
    QCOMPARE(int(b.percents.size()), 4);
    // Uses == inside QVERIFY on purpose: QCOMPARE would accept values that are merely close.
    QVERIFY(b.percents[0] == b.percents[1]);
    QVERIFY(b.percents[0] == b.percents[3]);
    QVERIFY(b.percents[0] < b.percents[2]);
    QVERIFY(b.percents[2] < 100);
  }

  void appearanceCount_data() {
    QTest::addColumn<QList<int>>("draws");  // newest first, 0 for an empty cell
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    // Appearances stand in rows 1, 4 and 5 counted from 0. The latest two rows hold one of them,
    // the latest five hold two, and all six hold three.
    const QList<int> column{0, 3, 0, 0, 5, 1};
    QTest::newRow("the latest 2") << column << 2 << 1;
    QTest::newRow("the latest 5") << column << 5 << 2;
    QTest::newRow("all rows") << column << 6 << 3;
    // A count beyond the rows must stop at the last one and not read past the end. A negative
    // count, further down, works like 0.
    QTest::newRow("n beyond the rows") << column << 100 << 3;
    QTest::newRow("n = 0") << column << 0 << 0;
    QTest::newRow("negative n") << column << -5 << 0;
    QTest::newRow("no draw rows") << QList<int>{} << 100 << 0;
  }
  void appearanceCount() {
    QFETCH(QList<int>, draws);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(intervals::appearanceCount(std::vector<int>(draws.begin(), draws.end()), n), expected);
  }

  // ------------------------------------------------------------ colour map

  void changeClasses_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("past");  // newest first
    QTest::addColumn<QString>("expected");  // Longer, Shorter, Equal
    // Each past interval is compared with the next newer one, and the first with the current
    // interval: 5 against 3 is longer, 5 against 5 equal, 2 against 5 shorter, 7 against 2 longer.
    QTest::newRow("current 3, past 5 5 2 7") << 3 << QList<int>{5, 5, 2, 7} << "LESL";
    QTest::newRow("interval 1 after current 1") << 1 << QList<int>{1} << "E";
    // The newest interval of 4 is longer than the current 1, and the older 1 is shorter than that
    // 4.
    QTest::newRow("in the last draw but not the one before") << 1 << QList<int>{4, 1} << "LS";
    QTest::newRow("a run of equal intervals") << 6 << QList<int>{6, 6, 6} << "EEE";
    QTest::newRow("one past appearance, shorter") << 9 << QList<int>{2} << "S";
    // Without a past interval there is nothing to classify; the current interval gets no class of
    // its own.
    QTest::newRow("never seen") << 12 << QList<int>{} << "";
  }
  void changeClasses() {
    QFETCH(int, current);
    QFETCH(QList<int>, past);
    QFETCH(QString, expected);
    // The result has one class per past interval, in the same newest-first order.
    QCOMPARE(classesText(intervals::changeClasses(current, std::vector<int>(past.begin(), past.end()))), expected);
  }
};

QTEST_GUILESS_MAIN(TestIntervals)
#include "tst_intervals.moc"
