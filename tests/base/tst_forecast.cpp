// The forecast side of the analysis window without the window: the choice
// buttons of each row, the candidate lists, the pick toggle, the hand-over,
// the magic wand, the four pattern predictors with the crystal's combining,
// and the automatic pick.
#include <QtTest>
#include <climits>

#include "base/forecast.h"
#include "base/games.h"
#include "testsupport.h"

using forecast::Verdict;
// Lets QTest keep a Verdict in a data column: addColumn<Verdict> and QFETCH go through the
// metatype system. The macro has to stand at global scope, so it comes before the namespace is
// reopened.
Q_DECLARE_METATYPE(forecast::Verdict)

namespace forecast {
// QCOMPARE finds this overload by argument-dependent lookup, which is why it sits in the namespace
// of Verdict; without it a failed comparison could not print the names. QTest releases the
// returned text with delete[], so it must be a fresh qstrdup copy and not a literal.
char* toString(Verdict v) {
  return qstrdup(v == Verdict::Circle ? "Circle" : v == Verdict::Cross ? "Cross" : "Tie");
}
}  // namespace forecast

namespace {

using Lists = QList<QList<int>>;

using testsupport::DrawGrid;

// A grid of seven-number draws whose `position` holds `column` (grid row 1
// first) and every other position `filler`; the draws are numbered down to 1.
DrawGrid makeGrid(const QList<int>& column, int position, int filler) {
  // Grid row 0 is the header and column 0 stays blank, so column[i] lands in grid row i + 1 and
  // position k in grid column k + 1. The predictor tests rely on that shift when they turn a
  // column c into position c - 1.
  DrawGrid g;
  QStringList head{"", "回数"};
  for (int k = 1; k <= 7; ++k) head << QString("数字%1").arg(k);
  g.cells << head;
  for (qsizetype i = 0; i < column.size(); ++i) {
    // Numbers count down with the rows: for 40 values grid row 1 is draw 40 and grid row 40 is
    // draw 1, so a higher row index means an older draw.
    QStringList row{"", QString::number(column.size() - i)};
    for (int k = 1; k <= 7; ++k) row << QString::number(k == position ? column[i] : filler);
    g.cells << row;
  }
  return g;
}

// `draws` values, grid row 1 first: 1 in the `oddRows`, `even` elsewhere.
QList<int> parityRows(int draws, const QList<int>& oddRows, int even = 2) {
  // The row numbers are 1-based grid rows and must lie in 1..draws, as they index the list
  // directly. The value for the other rows can be set to 0 to test that digit 0 counts as even.
  QList<int> d(draws, even);
  for (int r : oddRows) d[r - 1] = 1;
  return d;
}

// `draws` values, grid row 1 first, whose number rises from the draw
// before (the next row down) in the `rises` rows, falls in the `falls`
// rows and stays the same elsewhere.
QList<int> changeRows(int draws, const QList<int>& rises, const QList<int>& falls) {
  // The oldest row keeps 20 and has no change of its own. The loop must run upwards from there,
  // because each value is built on the row below it: with a rise in row 4 and row 5 holding 14,
  // row 4 becomes 15. A row named in both lists would rise.
  QList<int> d(draws, 20);
  for (int r = draws - 1; r >= 1; --r)
    d[r - 1] = d[r] + (rises.contains(r) ? 1 : falls.contains(r) ? -1 : 0);
  return d;
}

// Wand rows whose even/odd marks E(3k + 2, 3k), k = 1.., read `marks`
// ('o' / 'x', the oldest mark first, so the last mark is k = 1); the marks
// past the string are 'o'. Row 3k holds 1, row 3k + 2 holds 1 or 2.
QList<int> evenOddMarkRows(const QString& marks, int draws) {
  // marks[count - k] reads the string from its end, so k = 1 is the last mark. An 'x' makes row 3k
  // + 2 even while row 3k stays odd; for k = 1 these are rows 5 and 3. The two row sets do not
  // overlap, so one mark cannot disturb another. The list needs at least 3 * count + 2 rows.
  QList<int> d(draws, 1);
  const int count = int(marks.size());
  for (int k = 1; k <= count; ++k)
    if (marks[count - k] == 'x') d[3 * k + 2 - 1] = 2;
  return d;
}

// Wand rows whose rise/fall marks R(3k + 2) = (rise into 3k + 2) == (rise
// into 3k), k = 1.., read `marks` as above. The number falls into rows
// 3k + 1 and rises into the other rows, except for an 'x': then it falls
// into row 3k, or with `flat` 1 stays the same there, or with `flat` 2
// rises into row 3k but stays the same into row 3k + 2.
QList<int> riseFallMarkRows(const QString& marks, int draws, int flat) {
  // Built from the oldest row up, like changeRows, since only the differences between neighbouring
  // rows matter. The starting 50 carries no meaning of its own.
  QList<int> d(draws, 50);
  const int count = int(marks.size());
  for (int r = draws - 1; r >= 1; --r) {
    // Rows 3k + 2 and 3k belong to the same mark k: rows 5 and 3 both give k = 1. Rows 3k + 1 get
    // a k too, but their step is fixed below whatever it is. Row 2 gives k = 0 and is kept out by
    // the k >= 1 test.
    const int k = r % 3 == 2 ? (r - 2) / 3 : r / 3;
    const bool cross = k >= 1 && k <= count && marks[count - k] == 'x';
    int step = 1;
    // Exactly one of the two rows of an 'x' departs from the rise. With flat 0 or 1 it is row 3k,
    // by a fall or by an equal number; with flat 2 it is row 3k + 2, by an equal number. If both
    // departed, the two "rise" tests would agree again and the mark would read 'o'.
    if (r % 3 == 1) step = -1;
    else if (cross && r % 3 == 0 && flat != 2) step = flat == 1 ? 0 : -1;
    else if (cross && r % 3 == 2 && flat == 2) step = 0;
    d[r - 1] = d[r] + step;
  }
  return d;
}

// Both ends are included: span(2, 19) has 18 values and span(2, 36, 2) also has 18. It is empty
// when from lies above to, and step must be positive for the loop to end.
QList<int> span(int from, int to, int step = 1) {
  QList<int> r;
  for (int v = from; v <= to; v += step) r << v;
  return r;
}

// `head`, then 99 up to 42 entries.
QList<int> list42(const QList<int>& head) {
  // The 42 entries are seven positions of six pick slots each. A head that is already longer than
  // 42 would be returned unchanged.
  QList<int> r = head;
  while (r.size() < 42) r << 99;
  return r;
}

// Copies a container into a QList<int>, so that fixed-size pick arrays and candidate lists can be
// compared with the expected lists of the data rows, and printed when they differ.
template <class C>
QList<int> toList(const C& c) {
  return QList<int>(c.begin(), c.end());
}

// Picks of positions 1..7 (index 0 of `lists` is position 1).
std::array<forecast::Picks, 8> picksOf(const Lists& lists) {
  // The array has eight entries so that the position itself is the index; entry 0 only holds empty
  // slots. Filling comes first, because positions left out of `lists` and slots past an inner list
  // must read as "no pick". An inner list may hold at most as many numbers as a position has
  // slots.
  std::array<forecast::Picks, 8> p;
  for (auto& s : p) s.fill(forecast::kNoPick);
  for (qsizetype k = 0; k < lists.size(); ++k)
    for (qsizetype i = 0; i < lists[k].size(); ++i) p[size_t(k + 1)][size_t(i)] = lists[k][i];
  return p;
}

// A data column of plain ints cannot hold "nothing", and 0 is a real lower bound for the Numbers
// games, so a value outside any real bound is used. autoPicks() below turns it into an empty
// optional.
constexpr int kNone = INT_MIN;  // a missing bound

// Names the predictors in the data tables. The enum is unscoped and cast to int there, so the
// column needs no metatype of its own.
enum Predictor { GuukiYoko, GuukiTate, ZougenYoko, ZougenTate };

// Runs one of the four predictors, so that a data row can choose it by number. `range` goes in as
// the highest row a window may start at and comes back as the limit in force, which the callers
// compare as well. Any number outside the first three cases ends at the last predictor.
int predict(int which, const TextMatrix& grid, int c, int q, int& range) {
  switch (which) {
    case GuukiYoko: return forecast::PAT_GUUKI_YOKO(grid, c, q, range);
    case GuukiTate: return forecast::PAT_GUUKI_TATE(grid, c, q, range);
    case ZougenYoko: return forecast::PAT_ZOUGEN_YOKO(grid, c, q, range);
    default: return forecast::PAT_ZOUGEN_TATE(grid, c, q, range);
  }
}
}  // namespace

// Each test here is a pair: X_data fills a table and QTest runs X once for each row of it. The
// pairing works by name alone, and QFETCH looks a column up by its name and type, so a renamed
// slot, column or variable has to be changed on both sides.
class TestForecast : public QObject {
  Q_OBJECT
 private slots:
  // ------------------------------------------------------------ choice buttons

  void rowButtons_data() {
    // From row 2 on the indexes follow a rule: odd 2(r - 1), even one more, free r + 12, and same,
    // low, high from 3(r - 1) upwards. Row 4 gives 6, 7, 16 and 9, 10, 11. Row 1 breaks it, with
    // even before odd, free at 20, and high, low, same in the reverse order, so it cannot be
    // computed like the others.
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("buttons");  // even, odd, free, high, low, same
    QTest::newRow("row 1") << 1 << QList<int>{0, 1, 20, 0, 1, 2};
    QTest::newRow("row 2") << 2 << QList<int>{3, 2, 14, 5, 4, 3};
    QTest::newRow("row 3") << 3 << QList<int>{5, 4, 15, 8, 7, 6};
    QTest::newRow("row 4") << 4 << QList<int>{7, 6, 16, 11, 10, 9};
    QTest::newRow("row 5") << 5 << QList<int>{9, 8, 17, 14, 13, 12};
    QTest::newRow("row 6") << 6 << QList<int>{11, 10, 18, 17, 16, 15};
    QTest::newRow("row 7") << 7 << QList<int>{13, 12, 19, 20, 19, 18};
  }
  void rowButtons() {
    QFETCH(int, row);
    QFETCH(QList<int>, buttons);
    const auto b = forecast::rowButtons(row);
    QCOMPARE((QList<int>{b.even, b.odd, b.free, b.high, b.low, b.same}), buttons);
  }

  void buttonRowsInvertTheRowButtons() {
    // Seven rows of three buttons make the 21 indexes of each group. The row is checked to be in
    // 1..7 before it is handed to rowButtons, and the index must then be found among the buttons
    // of that row; a failed QVERIFY2 leaves the test at once.
    for (int i = 0; i <= 20; ++i) {
      const int p = forecast::rowOfParityButton(i);
      QVERIFY2(p >= 1 && p <= 7, qPrintable(QString("parity button %1: row %2").arg(i).arg(p)));
      const auto pb = forecast::rowButtons(p);
      QVERIFY2(i == pb.even || i == pb.odd || i == pb.free,
               qPrintable(QString("parity button %1 is not one of row %2").arg(i).arg(p)));
      const int c = forecast::rowOfChangeButton(i);
      QVERIFY2(c >= 1 && c <= 7, qPrintable(QString("change button %1: row %2").arg(i).arg(c)));
      const auto cb = forecast::rowButtons(c);
      QVERIFY2(i == cb.high || i == cb.low || i == cb.same,
               qPrintable(QString("change button %1 is not one of row %2").arg(i).arg(c)));
    }
    // Indexes outside 0..20 give row 0, which no real row uses, so a caller can tell "no such
    // button" apart.
    for (int i : {-1, 21, 99}) {
      QCOMPARE(forecast::rowOfParityButton(i), 0);
      QCOMPARE(forecast::rowOfChangeButton(i), 0);
    }
  }

  // ------------------------------------------------------------ candidates

  void rowBounds_data() {
    // In a LOTO row the bounds leave room for the other numbers of an ascending draw. LOTO7 row 1
    // stops at 31, because 32 to 37 are needed for the six numbers after it, and row 7 starts at
    // 7. Numbers positions are independent digits, so row 3 still spans 0 to 9.
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("LOTO7 row 1") << 0 << 1 << 1 << 31;
    QTest::newRow("LOTO7 row 7") << 0 << 7 << 7 << 37;
    QTest::newRow("LOTO6 row 6") << 1 << 6 << 6 << 43;
    QTest::newRow("MiniLOTO row 1") << 2 << 1 << 1 << 27;
    QTest::newRow("Numbers4 row 3") << 3 << 3 << 0 << 9;
  }
  void rowBounds() {
    QFETCH(int, game);
    QFETCH(int, row);
    QFETCH(int, low);
    QFETCH(int, high);
    QCOMPARE(forecast::rowLow(gameByIndex(game), row), low);
    QCOMPARE(forecast::rowHigh(gameByIndex(game), row), high);
  }

  void candidates_data() {
    using namespace forecast;
    // The change and parity choices travel as ints and are passed on as ints. The expected lists
    // are ascending, for Low as well, and hold at most 18 numbers.
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Same keeps the last number whatever the parity")
        << 1 << 3 << 7 << int(Same) << int(Even) << QList<int>{7};
    QTest::newRow("LOTO6 row 1, 1, High, free: the first 18")
        << 1 << 1 << 1 << int(High) << int(FreeParity) << span(2, 19);
    // The limit of 18 counts the numbers that pass the parity filter, not the numbers looked at:
    // the evens from 2 to 36 are 18 numbers, though the free row above already ends at 19.
    QTest::newRow("LOTO6 row 1, 1, High, even: the first 18 even")
        << 1 << 1 << 1 << int(High) << int(Even) << span(2, 36, 2);
    // 36 below 30 would be -6, so the row's lowest number, 3, sets the start, and the first even
    // number from there is 4.
    QTest::newRow("LOTO6 row 3, 30, Low, even: not below the row's lowest")
        << 1 << 3 << 30 << int(Low) << int(Even) << span(4, 28, 2);
    // 25 - 18 = 7, still above the lowest number of row 2, so the full 18 numbers 7..24 remain.
    QTest::newRow("LOTO7 row 2, 25, Low, free: 18 below")
        << 0 << 2 << 25 << int(Low) << int(FreeParity) << span(7, 24);
    QTest::newRow("LOTO6 row 4, 41, Low, free: 18 below")
        << 1 << 4 << 41 << int(Low) << int(FreeParity) << span(23, 40);
    // With a parity chosen the search reaches twice as far down, 41 - 36 = 5, so that 18 numbers
    // are left after filtering: 6, 8, up to 40.
    QTest::newRow("LOTO6 row 4, 41, Low, even: 36 below")
        << 1 << 4 << 41 << int(Low) << int(Even) << span(6, 40, 2);
    QTest::newRow("LOTO6 row 6, 40, no change, even")
        << 1 << 6 << 40 << int(NoChange) << int(Even) << QList<int>{42};
    // Without a change choice the list runs upwards from the last number, here up to 43, and the
    // last number itself is left out.
    QTest::newRow("LOTO6 row 6, 40, no change, free")
        << 1 << 6 << 40 << int(NoChange) << int(FreeParity) << QList<int>{41, 42, 43};
    // Row 2 of LOTO6 ends at 43 - 6 + 2 = 39, as four higher numbers must still fit after it. That
    // bound cuts the list before the limit of 18 does.
    QTest::newRow("LOTO6 row 2, 30, High, odd: up to the row's highest")
        << 1 << 2 << 30 << int(High) << int(Odd) << QList<int>{31, 33, 35, 37, 39};
    QTest::newRow("MiniLOTO row 1, 27, High: empty")
        << 2 << 1 << 27 << int(High) << int(FreeParity) << QList<int>{};
    QTest::newRow("LOTO7 row 7, 37, High: empty")
        << 0 << 7 << 37 << int(High) << int(FreeParity) << QList<int>{};
    QTest::newRow("LOTO Low from 1: empty")
        << 1 << 1 << 1 << int(Low) << int(FreeParity) << QList<int>{};
    // 4 is the lowest number row 4 can hold, so nothing is left below it, although 1 to 3 are
    // numbers of the game.
    QTest::newRow("LOTO Low on row 4 from 4: empty")
        << 0 << 4 << 4 << int(Low) << int(FreeParity) << QList<int>{};
    QTest::newRow("Numbers3 row 2, 4, High, odd")
        << 4 << 2 << 4 << int(High) << int(Odd) << QList<int>{5, 7, 9};
    QTest::newRow("Numbers4 row 2, 9, Low, even: from digit 0")
        << 3 << 2 << 9 << int(Low) << int(Even) << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("Numbers Low from 0: empty")
        << 3 << 1 << 0 << int(Low) << int(FreeParity) << QList<int>{};
    QTest::newRow("Numbers High from 9: empty")
        << 4 << 3 << 9 << int(High) << int(FreeParity) << QList<int>{};
    QTest::newRow("Numbers4 row 5: empty")
        << 3 << 5 << 3 << int(High) << int(FreeParity) << QList<int>{};
    // Same otherwise returns the last number whatever else is chosen, so this row shows that the
    // position is checked against the game first: MiniLOTO has five.
    QTest::newRow("MiniLOTO row 6: empty")
        << 2 << 6 << 20 << int(Same) << int(FreeParity) << QList<int>{};
    QTest::newRow("row 0: empty") << 1 << 0 << 20 << int(High) << int(FreeParity) << QList<int>{};
  }
  void candidates() {
    QFETCH(int, game);
    QFETCH(int, row);
    QFETCH(int, last);
    QFETCH(int, change);
    QFETCH(int, parity);
    QFETCH(QList<int>, expected);
    QCOMPARE(toList(forecast::candidates(gameByIndex(game), row, last, change, parity)), expected);
  }

  // ------------------------------------------------------------ picks

  void togglePick_data() {
    // The second entry of a click tells togglePick whether the candidate was already picked; it
    // decides between adding and removing.
    QTest::addColumn<Lists>("clicks");  // {candidate, was picked}
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<bool>("changed");  // by the last click
    QTest::addColumn<bool>("picked");
    QTest::newRow("5, 12, 3") << Lists{{5, 0}, {12, 0}, {3, 0}}
                              << QList<int>{3, 5, 12, 99, 99, 99} << true << true;
    QTest::newRow("dropping 5 closes the gap") << Lists{{5, 0}, {12, 0}, {3, 0}, {5, 1}}
                                               << QList<int>{3, 12, 99, 99, 99, 99} << true
                                               << false;
    QTest::newRow("numeric order") << Lists{{21, 0}, {10, 0}, {9, 0}}
                                   << QList<int>{9, 10, 21, 99, 99, 99} << true << true;
    // The seventh click finds all six slots taken: the list stays as it was, and the result
    // reports neither a change nor a pick, so the button must not be shown as picked.
    QTest::newRow("no seventh pick")
        << Lists{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}
        << QList<int>{1, 2, 3, 4, 5, 6} << false << false;
    // A full list blocks adding only. Removing 14 moves 15 and 16 one slot up and leaves one empty
    // slot at the end.
    QTest::newRow("six picks still drop one")
        << Lists{{11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {14, 1}}
        << QList<int>{11, 12, 13, 15, 16, 99} << true << false;
    // 0 is a real pick here and not an empty slot; empty slots hold 99 and therefore sort behind
    // any digit.
    QTest::newRow("digit 0 comes first") << Lists{{7, 0}, {0, 0}}
                                         << QList<int>{0, 7, 99, 99, 99, 99} << true << true;
  }
  void togglePick() {
    QFETCH(Lists, clicks);
    QFETCH(QList<int>, after);
    QFETCH(bool, changed);
    QFETCH(bool, picked);
    // The picks build up over all clicks of the row, starting from empty slots, while `t` is
    // overwritten each time, so only the last click's result is compared.
    forecast::Picks p;
    p.fill(forecast::kNoPick);
    forecast::Toggle t;
    for (const auto& c : clicks) t = forecast::togglePick(p, c[0], c[1] != 0);
    QCOMPARE(toList(p), after);
    QCOMPARE(t.changed, changed);
    QCOMPARE(t.picked, picked);
  }

  void handOver_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Lists>("picks");  // positions 1..7
    QTest::addColumn<QList<int>>("expected");
    // The picks of all positions are merged into one ascending list. A number picked at two
    // positions stays in twice, here the 5.
    QTest::newRow("LOTO6 3, 5 and 5, 12") << 1 << Lists{{3, 5}, {5, 12}}
                                          << list42({3, 5, 5, 12});
    QTest::newRow("LOTO7 25 numbers")
        << 0
        << Lists{{25, 26, 27, 28}, {29, 30, 31, 32}, {33, 34, 35, 36}, {1, 2, 3, 4},
                 {5, 6, 7}, {8, 9, 10}, {11, 12, 13}}
        << list42(span(1, 13) + span(25, 36));
    // Sorted as numbers: as text, "10" would come before "3" and "9".
    QTest::newRow("numeric order") << 1 << Lists{{10}, {9}, {3}} << list42({3, 9, 10});
    // Numbers digits are coded with their position as (position - 1) * 10 + digit + 1, so that
    // equal digits at different positions stay apart. Here 1 and 7 at position 1 become 2 and 8, 0
    // at position 2 becomes 11, and 9 at position 3 becomes 30.
    QTest::newRow("Numbers3 1, 7 and 0 and 9") << 4 << Lists{{1, 7}, {0}, {9}}
                                               << list42({2, 8, 11, 30});
    QTest::newRow("Numbers4 5 everywhere") << 3 << Lists{{5}, {5}, {5}, {5}}
                                           << list42({6, 16, 26, 36});
    // The two ends of the code for four positions: digit 0 at position 1 gives 1, digit 9 at
    // position 4 gives 40.
    QTest::newRow("Numbers4 0 first, 9 last") << 3 << Lists{{0}, {}, {}, {9}}
                                              << list42({1, 40});
    QTest::newRow("LOTO7 no picks") << 0 << Lists{} << list42({});
    QTest::newRow("Numbers3 no picks") << 4 << Lists{} << list42({});
  }
  void handOver() {
    QFETCH(int, game);
    QFETCH(Lists, picks);
    QFETCH(QList<int>, expected);
    QCOMPARE(toList(forecast::handOver(gameByIndex(game), picksOf(picks))), expected);
  }

  void handOverSorted_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Lists>("picks");
    QTest::addColumn<QList<int>>("expected");
    // Numbers3 leaves four of the seven positions unused, and their 4 * 6 = 24 slots keep the
    // plain 99.
    const QList<int> n99(24, 99);
    // Empty slots of a used position get the same code as a digit: 99 gives 100 at position 1, 110
    // at position 2 and 120 at position 3. Position 1 holds two picks, which leaves four 100s; the
    // others hold one pick each, which leaves five. All together are 4 + 24 + 4 + 5 + 5 = 42
    // entries.
    QTest::newRow("Numbers3: empty slots coded by position")
        << 4 << Lists{{1, 7}, {0}, {9}}
        << QList<int>{2, 8, 11, 30} + n99 + QList<int>(4, 100) + QList<int>(5, 110) +
               QList<int>(5, 120);
    QTest::newRow("Numbers4 no picks")
        << 3 << Lists{}
        << QList<int>(18, 99) + QList<int>(6, 100) + QList<int>(6, 110) + QList<int>(6, 120) +
               QList<int>(6, 130);
    // LOTO numbers are not coded by position, so the empty slots stay 99 and the result equals
    // that of handOver.
    QTest::newRow("LOTO6: as handed over") << 1 << Lists{{3, 5}, {5, 12}}
                                           << list42({3, 5, 5, 12});
  }
  void handOverSorted() {
    QFETCH(int, game);
    QFETCH(Lists, picks);
    QFETCH(QList<int>, expected);
    QCOMPARE(toList(forecast::handOverSorted(gameByIndex(game), picksOf(picks))), expected);
  }

  // ------------------------------------------------------------ magic wand

  void wandRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("n");
    // The result is the typed number less one, kept between 0 and the count of draws. Text that is
    // not a number as a whole stands for all draws: 300 draws give 300, while typing "300" gives
    // 299.
    QTest::newRow("全て") << "全て" << 300 << 300;
    QTest::newRow("empty") << "" << 300 << 300;
    QTest::newRow("not only a number") << "12abc" << 300 << 300;
    QTest::newRow("100") << "100" << 300 << 99;
    QTest::newRow("the count of draws") << "300" << 300 << 299;
    QTest::newRow("above the count of draws") << "301" << 300 << 300;
    QTest::newRow("500 of 120 draws") << "500" << 120 << 120;
    QTest::newRow("0") << "0" << 300 << 0;
    QTest::newRow("negative") << "-5" << 300 << 0;
    QTest::newRow("1") << "1" << 300 << 0;
    // One is taken off before rounding, and a half goes to the even neighbour: 11.5 rises to 12,
    // and 12.5 in the next row falls to 12.
    QTest::newRow("12.5: 11.5 to even") << "12.5" << 300 << 12;
    QTest::newRow("13.5: 12.5 to even") << "13.5" << 300 << 12;
  }
  void wandRange() {
    QFETCH(QString, text);
    QFETCH(int, draws);
    QFETCH(int, n);
    QCOMPARE(forecast::wandRange(text, draws), n);
  }

  // The marks of the wand grids run oldest first; the last three (even/odd)
  // or two (rise/fall) are the pattern, and every run of four (three) marks
  // is a window whose last mark follows, as far as the range reaches: t =
  // 3, 6, .. up to N - 13 (even/odd) or N - 12 (rise/fall), window t / 3
  // ending t / 3 - 1 marks before the last. The other positions hold 1:
  // even/odd marks all ○, no rises.
  void wandEvenOdd_data() {
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("n");
    QTest::addColumn<Verdict>("verdict");
    // The pattern is the last three marks, ○×○. N = 31 allows t up to 18, so six windows; the
    // sixth holds the four oldest marks, ○×○○, and is the only match, so ○ wins.
    QTest::newRow("○×○ continued by ○×○○") << "oxoooooxo" << 1 << 31 << Verdict::Circle;
    QTest::newRow("○×○ continued by ○×○×") << "oxoxxoxo" << 3 << 28 << Verdict::Cross;
    // Windows 5 and 2 both begin with ○×○, one followed by ○ and the other by ×. An even count
    // gives a tie, the same verdict as no match at all in the next row.
    QTest::newRow("one of each: tie") << "oxooxoxo" << 7 << 28 << Verdict::Tie;
    QTest::newRow("windows beginning otherwise") << "xxoxo" << 2 << 19 << Verdict::Tie;
    QTest::newRow("N 16: one window") << "oooo" << 1 << 16 << Verdict::Circle;
    QTest::newRow("N 15: no window") << "oooo" << 1 << 15 << Verdict::Tie;
    // ○ follows ××× in window 28 only, × in window 29 only.
    const QString deep = "o" + QString("xxxx") + QString(25, 'o') + "xxx";
    // t runs up to 99 - 13 = 86, so the last step is 84 and window 28 is the last one read. N =
    // 100 reaches t = 87 and brings in window 29, whose × evens out the ○.
    QTest::newRow("N 99 (range 100): 28 windows") << deep << 4 << 99 << Verdict::Circle;
    QTest::newRow("N 100: 29 windows") << deep << 4 << 100 << Verdict::Tie;
    QTest::newRow("N 97: 28 windows") << deep << 4 << 97 << Verdict::Circle;
    QTest::newRow("N 96: 27 windows") << deep << 4 << 96 << Verdict::Tie;
  }
  void wandEvenOdd() {
    QFETCH(QString, marks);
    QFETCH(int, position);
    QFETCH(int, n);
    QFETCH(Verdict, verdict);
    // 110 draws hold the longest mark string: its 33 marks reach row 3 * 33 + 2 = 101. The wand
    // takes the position itself, while the predictors further down take the grid column.
    const DrawGrid grid = makeGrid(evenOddMarkRows(marks, 110), position, 1);
    QCOMPARE(forecast::wandEvenOdd(grid, position, n), verdict);
  }

  void wandRiseFall_data() {
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("flat");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("n");
    QTest::addColumn<Verdict>("verdict");
    // The pattern is ○×. N = 24 allows t up to 12, so four windows; the second and the fourth
    // begin with ○× and both go on with ○.
    QTest::newRow("○× continued twice by ○") << "oxoxox" << 0 << 1 << 24 << Verdict::Circle;
    QTest::newRow("○× continued by ×") << "oxxoox" << 0 << 2 << 24 << Verdict::Cross;
    // An equal number is not a rise, so the marks must read the same as in the row above, where
    // the number falls. The next row tests this for the older of the two draws.
    QTest::newRow("no rise into the newer draw: the same number")
        << "oxxoox" << 1 << 6 << 24 << Verdict::Cross;
    QTest::newRow("no rise into the older draw: the same number")
        << "oxxoox" << 2 << 7 << 24 << Verdict::Cross;
    QTest::newRow("N 15: one window") << "ooo" << 0 << 1 << 15 << Verdict::Circle;
    QTest::newRow("N 14: no window") << "ooo" << 0 << 1 << 14 << Verdict::Tie;
    // ○ follows ×× in window 29 only, × in window 30 only.
    const QString deep = "o" + QString("xxx") + QString(27, 'o') + "xx";
    // t runs up to 99 - 12 = 87, which is window 29 with its ○. Only from N = 102 on does t reach
    // 90 and window 30 add the × that makes it a tie.
    QTest::newRow("N 99 (range 100): 29 windows") << deep << 0 << 5 << 99 << Verdict::Circle;
    QTest::newRow("N 102: 30 windows") << deep << 0 << 5 << 102 << Verdict::Tie;
    QTest::newRow("N 101: 29 windows") << deep << 0 << 5 << 101 << Verdict::Circle;
    QTest::newRow("N 98: 28 windows") << deep << 0 << 5 << 98 << Verdict::Tie;
  }
  void wandRiseFall() {
    QFETCH(QString, marks);
    QFETCH(int, flat);
    QFETCH(int, position);
    QFETCH(int, n);
    QFETCH(Verdict, verdict);
    const DrawGrid grid = makeGrid(riseFallMarkRows(marks, 110, flat), position, 1);
    QCOMPARE(forecast::wandRiseFall(grid, position, n), verdict);
  }

  void wandParity_data() {
    using namespace forecast;
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("button");
    // ○ keeps the parity of the cell and × turns it round. A tie, an empty cell or a letter other
    // than E and O leaves the parity free.
    QTest::newRow("○ E") << Verdict::Circle << "E" << int(Even);
    QTest::newRow("○ O") << Verdict::Circle << "O" << int(Odd);
    QTest::newRow("× E") << Verdict::Cross << "E" << int(Odd);
    QTest::newRow("× O") << Verdict::Cross << "O" << int(Even);
    QTest::newRow("tie E") << Verdict::Tie << "E" << int(FreeParity);
    QTest::newRow("○ empty") << Verdict::Circle << "" << int(FreeParity);
    QTest::newRow("× S") << Verdict::Cross << "S" << int(FreeParity);
  }
  void wandParity() {
    QFETCH(Verdict, verdict);
    QFETCH(QString, cell);
    QFETCH(int, button);
    QCOMPARE(int(forecast::wandParity(verdict, cell)), button);
  }

  void wandChange_data() {
    using namespace forecast;
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("button");
    // A doubled letter counts like a single one. With a tie, an S or an empty cell the choice is
    // Same, as there is no direction to keep or turn round.
    QTest::newRow("○ H") << Verdict::Circle << "H" << int(Low);
    QTest::newRow("○ HH") << Verdict::Circle << "HH" << int(Low);
    QTest::newRow("○ LL") << Verdict::Circle << "LL" << int(High);
    QTest::newRow("× HH") << Verdict::Cross << "HH" << int(High);
    QTest::newRow("× L") << Verdict::Cross << "L" << int(Low);
    QTest::newRow("tie H") << Verdict::Tie << "H" << int(Same);
    QTest::newRow("○ S") << Verdict::Circle << "S" << int(Same);
    QTest::newRow("× empty") << Verdict::Cross << "" << int(Same);
  }
  void wandChange() {
    QFETCH(Verdict, verdict);
    QFETCH(QString, cell);
    QFETCH(int, button);
    QCOMPARE(int(forecast::wandChange(verdict, cell)), button);
  }

  // ------------------------------------------------------------ pattern predictors

  // Every other position holds 2: all marks E, no change.
  void parityPredictors_data() {
    QTest::addColumn<int>("predictor");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QList<int>>("oddRows");
    QTest::addColumn<int>("even");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("rangeAfter");

    // Pattern rows 27, 24, 21, 18: E E E E. Position 1 windows start at rows
    // 2, 5, .. and read rows i + 14 .. i + 5, then i + 2: only the window
    // at row 11 (follower row 13, O) and the one at 14 (row 16, E) match.
    const QList<int> a{13, 31};
    // Only window 11 counts: it reads rows 25, 22, 19 and 16, all E like the pattern, and its
    // follower in row 13 is O, which gives 1 for odd. Windows 2, 5 and 8 each read row 13
    // themselves and so do not match.
    QTest::newRow("horizontal: windows at rows 2, 5, 8, 11")
        << int(GuukiYoko) << 40 << a << 2 << 2 << 16 << 11 << 1 << 11;
    QTest::newRow("horizontal: range 13") << int(GuukiYoko) << 40 << a << 2 << 2 << 16 << 13 << 1
                                          << 13;
    QTest::newRow("horizontal: range 14 adds row 14")
        << int(GuukiYoko) << 40 << a << 2 << 2 << 16 << 14 << 0 << 14;
    QTest::newRow("horizontal: range 10 stops at row 8")
        << int(GuukiYoko) << 40 << a << 2 << 2 << 16 << 10 << 0 << 10;
    // 27 draws and the header make 28 rows, so range 0 becomes 28 - 15 = 13. The odd row 31 of the
    // other rows has to go here, because the list ends at row 27.
    QTest::newRow("horizontal: range 0 is Rows - 15")
        << int(GuukiYoko) << 27 << QList<int>{13} << 2 << 2 << 16 << 0 << 1 << 13;
    // Only 0 is replaced by the default. A negative range stays as it is, lies below the first
    // window and so gives a tie.
    QTest::newRow("horizontal: negative range")
        << int(GuukiYoko) << 40 << a << 2 << 2 << 16 << -3 << 0 << -3;
    // Position 7: the first window starts at row 8 and has its follower in row 10.
    QTest::newRow("horizontal: position 7 from row 8")
        << int(GuukiYoko) << 40 << QList<int>{10} << 2 << 8 << 16 << 8 << 1 << 8;
    QTest::newRow("horizontal: range 7 below column 8")
        << int(GuukiYoko) << 40 << QList<int>{10} << 2 << 8 << 16 << 7 << 0 << 7;

    // Windows read rows i + 4, i + 3, then i + 2. Pattern O E (q = 20):
    // matched at 2 (follower O), 5 (E), 8 (O) and 17 (E). Pattern E E
    // (q = 13): matched at 11, 14 and 20, always followed by E.
    const QList<int> b{4, 6, 9, 10, 12, 21};
    QTest::newRow("vertical: range 2") << int(GuukiTate) << 25 << b << 2 << 2 << 20 << 2 << 1 << 2;
    QTest::newRow("vertical: range 5") << int(GuukiTate) << 25 << b << 2 << 2 << 20 << 5 << 0 << 5;
    // Windows 2, 5 and 8 match with followers O, E, O, so odd leads two to one. Range 17 in the
    // next row adds window 17 with an E and evens the count.
    QTest::newRow("vertical: range 16") << int(GuukiTate) << 25 << b << 2 << 2 << 20 << 16 << 1
                                        << 16;
    QTest::newRow("vertical: range 17") << int(GuukiTate) << 25 << b << 2 << 2 << 20 << 17 << 0
                                        << 17;
    QTest::newRow("vertical: range 0 is Rows - 5")
        << int(GuukiTate) << 25 << b << 2 << 2 << 20 << 0 << 0 << 21;
    QTest::newRow("vertical: even followers")
        << int(GuukiTate) << 25 << b << 2 << 2 << 13 << 0 << -1 << 21;
    // The even rows hold 0 instead of 2 and the verdict must not change, so a digit 0 may not be
    // taken for an empty cell.
    QTest::newRow("vertical: digit 0 is even")
        << int(GuukiTate) << 25 << b << 0 << 2 << 13 << 0 << -1 << 21;
  }
  void parityPredictors() {
    QFETCH(int, predictor);
    QFETCH(int, draws);
    QFETCH(QList<int>, oddRows);
    QFETCH(int, even);
    QFETCH(int, c);
    QFETCH(int, q);
    QFETCH(int, range);
    QFETCH(int, verdict);
    QFETCH(int, rangeAfter);
    // c is a grid column and makeGrid wants a position; two columns come before the numbers, so
    // position 1 is column 2.
    const DrawGrid grid = makeGrid(parityRows(draws, oddRows, even), c - 1, 2);
    QCOMPARE(predict(predictor, grid, c, q, range), verdict);
    QCOMPARE(range, rangeAfter);
  }

  // Every other position holds 2: no change, all marks E.
  void changePredictors_data() {
    QTest::addColumn<int>("predictor");
    QTest::addColumn<QList<int>>("rises");
    QTest::addColumn<QList<int>>("falls");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("rangeAfter");

    // Windows read the changes into rows i + 8, i + 5, then i + 2. Pattern
    // L L (rows 20, 17): matched at 2 (rise), 5 (fall) and 14 (rise).
    const QList<int> yr{4, 16};
    const QList<int> yf{7, 10, 13, 17, 19, 20, 22};
    // The change verdicts use other codes than the parity ones: -1 is a rise, 1 a fall and 2 a
    // tie, so 0 does not occur here.
    QTest::newRow("horizontal: range 2") << int(ZougenYoko) << yr << yf << 15 << 2 << -1 << 2;
    QTest::newRow("horizontal: range 5") << int(ZougenYoko) << yr << yf << 15 << 5 << 2 << 5;
    QTest::newRow("horizontal: range 13") << int(ZougenYoko) << yr << yf << 15 << 13 << 2 << 13;
    // Window 14 brings the second rise against one fall, which turns the tie at range 13 into -1.
    QTest::newRow("horizontal: range 14") << int(ZougenYoko) << yr << yf << 15 << 14 << -1 << 14;
    QTest::newRow("horizontal: range 0 is Rows - 10")
        << int(ZougenYoko) << yr << yf << 15 << 0 << -1 << 16;

    // Windows read the changes into rows i + 4, i + 3, then i + 2. Pattern
    // H L (rows 21, 20): matched at 2 (rise), 5 (same), 8 (fall), 17 (fall).
    const QList<int> tr{4, 6, 9, 12, 21};
    const QList<int> tf{5, 8, 10, 11, 19, 20};
    QTest::newRow("vertical: range 2") << int(ZougenTate) << tr << tf << 20 << 2 << -1 << 2;
    QTest::newRow("vertical: a same follower counts for neither")
        << int(ZougenTate) << tr << tf << 20 << 5 << -1 << 5;
    QTest::newRow("vertical: range 8") << int(ZougenTate) << tr << tf << 20 << 8 << 2 << 8;
    QTest::newRow("vertical: range 16") << int(ZougenTate) << tr << tf << 20 << 16 << 2 << 16;
    // 25 draws make 26 rows, so range 0 becomes 18 and window 17 is read too. That makes two falls
    // against one rise.
    QTest::newRow("vertical: range 0 is Rows - 8")
        << int(ZougenTate) << tr << tf << 20 << 0 << 1 << 18;
    // Windows 2 and 5 both match the pattern, but the number stays the same into rows 4 and 7.
    // Neither count goes up, and the result is a tie.
    QTest::newRow("vertical: only same followers")
        << int(ZougenTate) << QList<int>{6, 9} << QList<int>{5, 8} << 5 << 0 << 2 << 18;
  }
  void changePredictors() {
    QFETCH(int, predictor);
    QFETCH(QList<int>, rises);
    QFETCH(QList<int>, falls);
    QFETCH(int, q);
    QFETCH(int, range);
    QFETCH(int, verdict);
    QFETCH(int, rangeAfter);
    const DrawGrid grid = makeGrid(changeRows(25, rises, falls), 1, 2);
    QCOMPARE(predict(predictor, grid, 2, q, range), verdict);
    QCOMPARE(range, rangeAfter);
  }

  // 40 draws: Rows is 41.
  void predictorRanges_data() {
    QTest::addColumn<int>("predictor");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rangeAfter");
    // Only the horizontal parity predictor also cuts a range that is too large, to 41 - 15 = 26.
    // The other three replace 0 and hand 500 back unchanged.
    QTest::newRow("parity horizontal 0") << int(GuukiYoko) << 0 << 26;
    QTest::newRow("parity horizontal 500") << int(GuukiYoko) << 500 << 26;
    QTest::newRow("parity horizontal 27") << int(GuukiYoko) << 27 << 26;
    QTest::newRow("parity horizontal 26") << int(GuukiYoko) << 26 << 26;
    QTest::newRow("parity horizontal 12") << int(GuukiYoko) << 12 << 12;
    QTest::newRow("parity vertical 0") << int(GuukiTate) << 0 << 36;
    QTest::newRow("parity vertical 500") << int(GuukiTate) << 500 << 500;
    QTest::newRow("change horizontal 0") << int(ZougenYoko) << 0 << 31;
    QTest::newRow("change horizontal 500") << int(ZougenYoko) << 500 << 500;
    QTest::newRow("change vertical 0") << int(ZougenTate) << 0 << 33;
    QTest::newRow("change vertical 500") << int(ZougenTate) << 500 << 500;
  }
  void predictorRanges() {
    QFETCH(int, predictor);
    QFETCH(int, range);
    QFETCH(int, rangeAfter);
    const DrawGrid grid = makeGrid(QList<int>(40, 2), 1, 2);
    // All numbers are equal here and the verdict is of no interest; only the range written back is
    // compared.
    predict(predictor, grid, 2, 20, range);
    QCOMPARE(range, rangeAfter);
  }

  // ------------------------------------------------------------ magic crystal

  void combineParity_data() {
    using namespace forecast;
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("combined");
    QTest::newRow("vertical") << int(Vertical) << 1 << -1 << -1;
    QTest::newRow("vertical tie") << int(Vertical) << 1 << 0 << 0;
    QTest::newRow("horizontal") << int(Horizontal) << -1 << 1 << -1;
    QTest::newRow("horizontal tie") << int(Horizontal) << 0 << 1 << 0;
    const int odd = 1, even = -1, tie = 0;
    // Rows are the horizontal verdict, columns the vertical one, both in the order odd, even, tie.
    // A horizontal tie stays a tie whatever the vertical says. Otherwise a vertical decision is
    // taken over, and with a vertical tie the horizontal verdict is turned round: odd with tie
    // gives even.
    const int table[3][3] = {{odd, even, even}, {odd, even, odd}, {tie, tie, tie}};
    const int order[3] = {odd, even, tie};
    const char* name[3] = {"odd", "even", "tie"};
    for (int h = 0; h < 3; ++h)
      for (int v = 0; v < 3; ++v)
        QTest::addRow("inverted: %s, %s", name[h], name[v])
            << int(InvertedHorizontal) << order[h] << order[v] << table[h][v];
  }
  void combineParity() {
    QFETCH(int, method);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(int, combined);
    QCOMPARE(forecast::combineParity(forecast::Method(method), horizontal, vertical), combined);
  }

  void combineChange_data() {
    using namespace forecast;
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("combined");
    QTest::newRow("vertical") << int(Vertical) << -1 << 1 << 1;
    QTest::newRow("vertical tie") << int(Vertical) << -1 << 2 << 2;
    QTest::newRow("horizontal") << int(Horizontal) << 1 << -1 << 1;
    QTest::newRow("horizontal tie") << int(Horizontal) << 2 << -1 << 2;
    const int rise = -1, fall = 1, tie = 2;
    // The same table as for parity, with rise and fall in place of odd and even. It is written out
    // again because a tie is 2 here and not 0.
    const int table[3][3] = {{rise, fall, fall}, {rise, fall, rise}, {tie, tie, tie}};
    const int order[3] = {rise, fall, tie};
    const char* name[3] = {"rise", "fall", "tie"};
    for (int h = 0; h < 3; ++h)
      for (int v = 0; v < 3; ++v)
        QTest::addRow("inverted: %s, %s", name[h], name[v])
            << int(InvertedHorizontal) << order[h] << order[v] << table[h][v];
  }
  void combineChange() {
    QFETCH(int, method);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(int, combined);
    QCOMPARE(forecast::combineChange(forecast::Method(method), horizontal, vertical), combined);
  }

  void crystalButtons_data() {
    using namespace forecast;
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("change");
    QTest::newRow("+1") << 1 << int(Even) << int(Low);
    QTest::newRow("-1") << -1 << int(Odd) << int(High);
    // 0 is the tie of the parity predictors and 2 that of the change predictors; both functions
    // accept either one as "no decision".
    QTest::newRow("0") << 0 << int(FreeParity) << int(Same);
    QTest::newRow("2") << 2 << int(FreeParity) << int(Same);
  }
  void crystalButtons() {
    QFETCH(int, verdict);
    QFETCH(int, parity);
    QFETCH(int, change);
    QCOMPARE(int(forecast::crystalParity(verdict)), parity);
    QCOMPARE(int(forecast::crystalChange(verdict)), change);
  }

  void crystalRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("range");
    // Text that is not a number gives 0, which the predictors replace by the largest range the
    // grid allows.
    QTest::newRow("全て") << "全て" << 0;
    QTest::newRow("100") << "100" << 100;
    QTest::newRow("12.5 to even") << "12.5" << 12;
    // Rounded half to even like the wand's range, but without taking one off first: 13.5 goes to
    // 14 here and to 12 there.
    QTest::newRow("13.5 to even") << "13.5" << 14;
    QTest::newRow("negative") << "-5" << -5;
    // Values beyond the signed 16-bit range are held at its ends and do not wrap round.
    QTest::newRow("70000") << "70000" << 32767;
    QTest::newRow("-70000") << "-70000" << -32768;
  }
  void crystalRange() {
    QFETCH(QString, text);
    QFETCH(int, range);
    QCOMPARE(forecast::crystalRange(text), range);
  }

  // ------------------------------------------------------------ automatic pick

  void autoPicks_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Lists>("candidates");  // positions 1..7
    QTest::addColumn<QList<int>>("low");    // kNone: no bound
    QTest::addColumn<QList<int>>("high");
    QTest::addColumn<QList<int>>("locked");  // positions
    QTest::addColumn<Lists>("picks");        // {position, cell} in order
    const QList<int> low1(7, 1), high43(7, 43);
    // Cells are visited one index at a time, with the positions in ascending order within each. 7
    // goes to position 2 at cell 0, so position 1 cannot take it at cell 1; 9 goes to position 1
    // at cell 2 and is then closed to position 2.
    QTest::newRow("LOTO6: a number goes to one position")
        << 1 << Lists{{5, 7, 9, 11}, {7, 8, 9, 10}} << low1 << high43 << QList<int>{}
        << Lists{{1, 0}, {2, 0}, {2, 1}, {1, 2}, {1, 3}, {2, 3}};
    QTest::newRow("same cell: the lower position first")
        << 1 << Lists{{9, 10}, {9, 11}} << low1 << high43 << QList<int>{}
        << Lists{{1, 0}, {1, 1}, {2, 1}};
    QTest::newRow("bounds inclusive")
        << 1 << Lists{{3, 4, 5, 6, 7}} << QList<int>{4, 1, 1, 1, 1, 1, 1}
        << QList<int>{5, 43, 43, 43, 43, 43, 43} << QList<int>{} << Lists{{1, 1}, {1, 2}};
    // 9 lies below the low bound of position 1. A number that is refused there does not count as
    // used, so position 2 can still take it at the same cell.
    QTest::newRow("a number out of bounds stays free")
        << 1 << Lists{{9, 12}, {9}} << QList<int>{10, 1, 1, 1, 1, 1, 1} << high43
        << QList<int>{} << Lists{{2, 0}, {1, 1}};
    QTest::newRow("low above high")
        << 1 << Lists{{5, 6, 7, 8}, {20, 21}} << QList<int>{9, 1, 1, 1, 1, 1, 1}
        << QList<int>{6, 43, 43, 43, 43, 43, 43} << QList<int>{} << Lists{{2, 0}, {2, 1}};
    // Position 1 has no low bound and position 2 no high bound. One bound is not enough, so both
    // are left out and only position 3 picks.
    QTest::newRow("missing bounds")
        << 1 << Lists{{5}, {6}, {7}} << QList<int>{kNone, 1, 1, 1, 1, 1, 1}
        << QList<int>{43, kNone, 43, 43, 43, 43, 43} << QList<int>{} << Lists{{3, 0}};
    // A locked position takes no numbers and also reserves none: 5, 6 and 7 all go to position 2.
    QTest::newRow("locked")
        << 1 << Lists{{5, 6, 7}, {5, 6, 7}} << low1 << high43 << QList<int>{1}
        << Lists{{2, 0}, {2, 1}, {2, 2}};
    // Position 1 has 18 candidates within its bounds and stops after three. The count is kept per
    // position, so position 2 still gets its own pick in between.
    QTest::newRow("three at most") << 0 << Lists{span(2, 19), {20}} << low1 << high43
                                   << QList<int>{} << Lists{{1, 0}, {2, 0}, {1, 1}, {1, 2}};
    // Digits may repeat across positions in the Numbers games, so 3 is taken at both.
    QTest::newRow("Numbers4: a digit at two positions")
        << 3 << Lists{{3}, {3, 4}} << QList<int>(7, 0) << QList<int>(7, 9) << QList<int>{}
        << Lists{{1, 0}, {2, 0}, {2, 1}};
    // 10 and 11 are within their bounds, but positions 6 and 7 do not exist in MiniLOTO.
    QTest::newRow("MiniLOTO: positions 1..5 only")
        << 2 << Lists{{}, {}, {}, {}, {12}, {10}, {11}} << low1 << high43 << QList<int>{}
        << Lists{{5, 0}};
  }
  void autoPicks() {
    QFETCH(int, game);
    QFETCH(Lists, candidates);
    QFETCH(QList<int>, low);
    QFETCH(QList<int>, high);
    QFETCH(QList<int>, locked);
    QFETCH(Lists, picks);
    // All four arrays have eight entries and are used from index 1, so that the index is the
    // position.
    std::array<forecast::CandidateCells, 8> cells{};
    std::array<std::optional<int>, 8> lo{}, hi{};
    std::array<bool, 8> unlocked{};
    for (int k = 1; k <= 7; ++k) {
      // value() returns an empty list past the end, so a data row can name only the positions it
      // needs.
      const QList<int> list = candidates.value(k - 1);
      for (qsizetype n = 0; n < list.size(); ++n) cells[size_t(k)][size_t(n)] = list[n];
      // With kNone the optional stays empty, which is how a missing bound reaches autoPicks.
      if (low[k - 1] != kNone) lo[size_t(k)] = low[k - 1];
      if (high[k - 1] != kNone) hi[size_t(k)] = high[k - 1];
      unlocked[size_t(k)] = !locked.contains(k);
    }
    // The picks are collected in the order they are returned, so the comparison covers the order
    // of picking and not just the set of picks.
    Lists got;
    for (const auto& p : forecast::autoPicks(gameByIndex(game), cells, lo, hi, unlocked))
      got << QList<int>{p.position, p.cell};
    QCOMPARE(got, picks);
  }

  void forecastBoundsSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Empty text gives the default 30, while text without a leading number gives 0, so the two
    // cases must be kept apart.
    QTest::newRow("empty") << "" << 30;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("12") << "12" << 12;
    // Digits at the start are enough here, unlike in wandRange, where "12abc" is no number at all.
    QTest::newRow("leading number") << "12abc" << 12;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("70000") << "70000" << 32767;
    QTest::newRow("-70000") << "-70000" << -32768;
  }
  void forecastBoundsSetting() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(forecast::forecastBoundsSetting(text), value);
  }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it
// belongs to the Q_OBJECT class defined in this source file; without it the class would lack its
// meta-object code when linking.
QTEST_GUILESS_MAIN(TestForecast)
#include "tst_forecast.moc"
