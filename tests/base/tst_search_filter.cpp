// The number search of the draw list without the window: straight and box
// search, the digit counts of the Numbers games, and the re-filter after
// Backspace.
#include <QtTest>

#include "base/games.h"
#include "base/search_filter.h"

namespace {
using search::Mode;

// Keeps the order of the draws, so a draw's place in the list is its row number in `hidden` and in
// the expected results.
std::vector<search::Row> rowsOf(const QList<QStringList>& draws) {
  std::vector<search::Row> rows;
  for (const QStringList& d : draws) rows.emplace_back(d.begin(), d.end());
  return rows;
}

// The rows left shown after leaving the boxes `left` in order.
QList<int> shownAfter(int game, Mode mode, const QStringList& boxes, const QList<int>& left,
                      const QList<QStringList>& draws) {
  // All passes share one `hidden` vector that starts with every row shown, so each pass works on
  // what the earlier ones left. `boxes` holds its final texts from the first pass on.
  const std::vector<search::Row> rows = rowsOf(draws);
  std::vector<bool> hidden(rows.size(), false);
  for (int k : left) search::pass(gameByIndex(game), mode, k, boxes, rows, hidden);
  QList<int> shown;
  for (size_t r = 0; r < hidden.size(); ++r)
    if (!hidden[r]) shown << int(r);
  return shown;
}

// Rows 0 and 3 differ only in their first number. Rows 0, 1 and 3 hold both 12 and 33, and row 2
// holds neither.
const QList<QStringList> kLoto6 = {
    {"5", "9", "12", "20", "33", "40"},  // 0
    {"5", "10", "12", "21", "33", "41"},  // 1
    {"3", "7", "15", "29", "40", "43"},   // 2
    {"6", "9", "12", "20", "33", "40"},   // 3
};
// Number of 5s per row: two, three, one, two, none.
const QList<QStringList> kNumbers3 = {
    {"5", "5", "1"}, {"5", "5", "5"}, {"1", "2", "5"}, {"5", "1", "5"}, {"0", "7", "7"},
};
// Rows 0 to 2 are orders of 1, 1, 1, 2 and rows 4 and 5 of 3, 3, 3, 8. Rows 3, 6 and 7 use the
// same digits in other counts, so a search that ignored counts would show too much.
const QList<QStringList> kNumbers4 = {
    {"1", "1", "2", "1"}, {"2", "1", "1", "1"}, {"1", "1", "1", "2"}, {"1", "2", "2", "1"},
    {"3", "3", "8", "3"}, {"8", "3", "3", "3"}, {"3", "8", "3", "8"}, {"1", "1", "1", "1"},
};
}  // namespace

class TestSearchFilter : public QObject {
  Q_OBJECT
 private slots:
  // `game` is an index for gameByIndex: 1 has the LOTO6 rows, 3 the Numbers4 rows and 4 the
  // Numbers3 rows. Values must follow the column order and types.
  void passes_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("mode");  // 0 straight, 1 box
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QList<QStringList>>("draws");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("straight: first box") << 1 << 0 << QStringList{"5"} << QList<int>{0} << kLoto6 << QList<int>{0, 1};
    QTest::newRow("straight: second box narrows")
        << 1 << 0 << QStringList{"5", "9"} << QList<int>{0, 1} << kLoto6 << QList<int>{0};
    QTest::newRow("straight: changed first box only narrows")
        << 1 << 0 << QStringList{"6"} << QList<int>{0, 0} << kLoto6 << QList<int>{3};
    QTest::newRow("straight: empty box changes nothing")
        << 1 << 0 << QStringList{""} << QList<int>{0} << kLoto6 << QList<int>{0, 1, 2, 3};
    QTest::newRow("\"07\" matches no draw") << 1 << 0 << QStringList{"07"} << QList<int>{0} << kLoto6 << QList<int>{};
    QTest::newRow("box: any position") << 1 << 1 << QStringList{"40"} << QList<int>{0} << kLoto6 << QList<int>{0, 2, 3};
    QTest::newRow("box: both numbers") << 1 << 1 << QStringList{"12", "33"} << QList<int>{0, 1} << kLoto6
                                       << QList<int>{0, 1, 3};
    // 7 leaves row 2, which has no 33, so the second pass hides everything. Leaving box 0 again
    // brings row 2 back.
    QTest::newRow("box: the first box restarts")
        << 1 << 1 << QStringList{"7", "33"} << QList<int>{0, 1, 0} << kLoto6 << QList<int>{2};
    QTest::newRow("box: empty first box shows nothing")
        << 1 << 1 << QStringList{""} << QList<int>{0} << kLoto6 << QList<int>{};
    // The count is a minimum: 555 in row 1 also stays, while row 2 with its single 5 goes.
    QTest::newRow("Numbers3 box: two 5s") << 4 << 1 << QStringList{"5", "5"} << QList<int>{0, 1} << kNumbers3
                                          << QList<int>{0, 1, 3};
    QTest::newRow("Numbers3 box: three 5s") << 4 << 1 << QStringList{"5", "5", "5"} << QList<int>{0, 1, 2}
                                            << kNumbers3 << QList<int>{1};
    QTest::newRow("Numbers3 box: a digit box holds \" 5\"")
        << 4 << 1 << QStringList{"5", " 5"} << QList<int>{0, 1} << kNumbers3 << QList<int>{0, 1, 3};
    // Row 3 fails with only two 1s, and row 7 fails for want of a 2.
    QTest::newRow("Numbers4 box: three 1s and a 2")
        << 3 << 1 << QStringList{"1", "2", "1", "1"} << QList<int>{0, 1, 2, 3} << kNumbers4 << QList<int>{0, 1, 2};
    QTest::newRow("Numbers4 box: three 3s and an 8")
        << 3 << 1 << QStringList{"3", "3", "8", "3"} << QList<int>{0, 1, 2, 3} << kNumbers4 << QList<int>{4, 5};
  }
  void passes() {
    QFETCH(int, game);
    QFETCH(int, mode);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, left);
    QFETCH(QList<QStringList>, draws);
    QFETCH(QList<int>, shown);
    QCOMPARE(shownAfter(game, mode ? Mode::Box : Mode::Straight, boxes, left, draws), shown);
  }

  void digitMasks() {
    // Box k sets bit k in the mask of its digit. "05" in box 2 and "5.0" in box 3 both read as 5,
    // giving 4 + 8 = 12.
    const auto m = search::digitMasks({"1", "2", "05", "5.0"}, 4);
    QCOMPARE(m[1], 1);
    QCOMPARE(m[2], 2);
    QCOMPARE(m[5], 12);
    QVERIFY(search::hasRepeat(m));
    // If "12" counted as a 1 or a 2, that digit would have two bits and this would fail.
    QVERIFY(!search::hasRepeat(search::digitMasks({"1", "2", "a", "12"}, 4)));
  }

  // Backspace makes the filter again over the boxes in front of the focus.
  void refilter() {
    const std::vector<search::Row> rows = rowsOf(kLoto6);
    // Starts with every row hidden, so rows can only appear below if refilter itself clears the
    // flags.
    std::vector<bool> hidden(rows.size(), true);
    // Straight: from every row shown, empty boxes passed over.
    search::refilter(gameByIndex(1), Mode::Straight, 2, {"", "9"}, rows, hidden);
    // True means hidden: rows 0 and 3 have 9 as their second number.
    QCOMPARE(hidden, (std::vector<bool>{false, true, true, false}));
    // Box: from nothing, stopping at the first empty box.
    search::refilter(gameByIndex(1), Mode::Box, 2, {"12", ""}, rows, hidden);
    // Row 1, hidden by the straight search before, is back because it holds 12.
    QCOMPARE(hidden, (std::vector<bool>{false, false, true, false}));
    search::refilter(gameByIndex(1), Mode::Box, 2, {"", "12"}, rows, hidden);
    QCOMPARE(hidden, (std::vector<bool>{true, true, true, true}));
    // Box with k = 0 leaves the rows as they are.
    hidden = {false, true, false, true};
    search::refilter(gameByIndex(1), Mode::Box, 0, {"3"}, rows, hidden);
    QCOMPARE(hidden, (std::vector<bool>{false, true, false, true}));
    // Numbers3 "5", "5", "5" with Backspace in box 2: box 2 still holds its
    // 5 while the passes run, so only 555 stays.
    const std::vector<search::Row> n3 = rowsOf(kNumbers3);
    // The vector still has the four LOTO6 rows and must match the five Numbers3 rows.
    hidden.assign(n3.size(), false);
    search::refilter(gameByIndex(4), Mode::Box, 2, {"5", "5", "5"}, n3, hidden);
    // Rows 0 and 3 hold two 5s and would stay if only the two boxes in front were counted.
    QCOMPARE(hidden, (std::vector<bool>{true, false, true, true, true}));
  }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestSearchFilter)
#include "tst_search_filter.moc"
