// The mark-card printout without printing: where the marks of LOTO and
// Numbers tickets go on the sheets, whether they land on the 83 x 160 mm
// card, the sheet count and price of a purchase list with the confirmation
// of a large run, and the places, tickets, title and file names of the memo.
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <tuple>
#include <vector>

#include "base/games.h"
#include "base/marksheet.h"

using marksheet::MarkPlace;

namespace {

// These values go to gameByIndex, and the first three also index kLoto directly, so the LOTO games
// must stay 0 to 2 in this order.
constexpr int kLoto7 = 0, kLoto6 = 1, kMini = 2, kNumbers4 = 3, kNumbers3 = 4;

// The sheet layout as the cards have it, per game index.
struct LotoLayout {
  // Column of the numbers 1, 11, 21 and so on. Each following number lies 25 cells further left,
  // so number m sits at x0 - 25 * ((m - 1) % 10): in LOTO7, 37 gives 225 - 150 = 75.
  int x0;
  // First row of each block, indexed by block - 1 because blocks count from 1. Each further ten
  // numbers lie 20 rows lower: 37 in LOTO7 block 5 is at 563 + 3 * 20 = 623.
  int base[5];
};
// The blocks are not evenly spaced (LOTO7 steps by 99, 100, 100 and 98), so the rows are listed
// and not computed from a pitch.
constexpr LotoLayout kLoto[3] = {
    {225, {166, 265, 365, 465, 563}},  // LOTO7
    {221, {164, 262, 361, 460, 560}},  // LOTO6
    {225, {159, 258, 357, 457, 556}},  // MiniLOTO
};
// First row of each Numbers block, 29 rows apart. Positions are 5 rows apart and the buy type
// takes one more line, so Numbers4 block 1 uses rows 49 to 69 and ends before block 2 starts at
// 78.
constexpr int kNumbersTop[5] = {49, 78, 107, 136, 165};

// The buy-type mark moves 50 columns left per step: straight at 200, box at 150, set at 100. With
// -1 the expected marks contain the digits and no buy-type mark.
constexpr int kStraight = 0, kBox = 1, kSet = 2, kNoBuyType = -1;

// Marks written "col,row,number" separated by blanks.
std::vector<MarkPlace> parseMarks(const QString& text) {
  std::vector<MarkPlace> r;
  // Skipping empty parts makes an empty text yield an empty list, which is what the "empty ticket"
  // row expects, and lets extra blanks pass.
  for (const QString& m : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList p = m.split(QLatin1Char(','));
    // A typing slip in a test table stops here in debug builds. Where asserts are compiled out, a
    // row with fewer parts would index past the end of the list.
    Q_ASSERT(p.size() == 3);
    r.push_back({p[0].toInt(), p[1].toInt(), p[2].toInt()});
  }
  return r;
}

// Takes the marks by value, so sorting never reorders the caller's vector. The result is plain
// text, which makes a failed QCOMPARE print the readable places of both sides.
QString show(std::vector<MarkPlace> marks, bool sorted) {
  if (sorted)
    std::sort(marks.begin(), marks.end(), [](const MarkPlace& a, const MarkPlace& b) {
      // Comparing all three fields gives equal sets of marks one single order. Sorting drops
      // nothing, so a mark placed twice still shows up twice in the text.
      return std::tie(a.row, a.col, a.number) < std::tie(b.row, b.col, b.number);
    });
  QStringList r;
  for (const MarkPlace& m : marks) r << QStringLiteral("%1,%2,%3").arg(m.col).arg(m.row).arg(m.number);
  return r.join(QLatin1Char(' '));
}

// LOTO marks in any order: the page looks the same whatever order they are
// placed in.
QString lotoShown(int game, const QString& ticket, int block) {
  return show(marksheet::lotoMarks(gameByIndex(game), ticket, block), true);
}
// Expected marks take the same sort as the actual ones, so the tables can list them in ticket
// order, even where a later entry lies on a higher row.
QString expectedLoto(const QString& marks) { return show(parseMarks(marks), true); }

// Must build exactly the format of show(), since the two texts are compared character by
// character.
QString mark(int col, int row, int number) { return QStringLiteral("%1,%2,%3").arg(col).arg(row).arg(number); }

}  // namespace

// Qt Test runs each private slot as a test. Where a slot of the same name with _data exists, it
// runs first to fill the table, and the test then runs once per row. The names and types in QFETCH
// must match the addColumn calls, and the values of a row must follow the order of the columns.
class TestMarksheet : public QObject {
  Q_OBJECT
 private slots:
  // ------------------------------------------------------ sheets and price

  void sheetCount_data() {
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("sheets");
    // An empty purchase list needs no sheet at all. A formula such as tickets / 5 + 1 would fail
    // here and at 5 and 25 tickets.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("five") << 5 << 1;
    QTest::newRow("six") << 6 << 2;
    QTest::newRow("eleven") << 11 << 3;
    QTest::newRow("25") << 25 << 5;
    // A sheet holds five tickets and a started sheet counts in full: 26 tickets fill five sheets
    // and leave one over, giving 6.
    QTest::newRow("26") << 26 << 6;
    QTest::newRow("30") << 30 << 6;
    QTest::newRow("31") << 31 << 7;
  }
  void sheetCount() {
    QFETCH(int, tickets);
    QFETCH(int, sheets);
    QCOMPARE(marksheet::sheetCount(tickets), sheets);
  }

  void price_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("yen");
    // LOTO7 costs 300 yen a ticket, while the rows below work out to 200 for the other games: 26
    // tickets are 7800 yen here and 5200 there.
    QTest::newRow("LOTO7 one") << kLoto7 << 1 << 300;
    QTest::newRow("LOTO7 26") << kLoto7 << 26 << 7800;
    QTest::newRow("LOTO6 26") << kLoto6 << 26 << 5200;
    QTest::newRow("MiniLOTO 30") << kMini << 30 << 6000;
    QTest::newRow("Numbers4 26") << kNumbers4 << 26 << 5200;
    QTest::newRow("Numbers3 26") << kNumbers3 << 26 << 5200;
    QTest::newRow("none") << kLoto7 << 0 << 0;
  }
  void price() {
    QFETCH(int, game);
    QFETCH(int, tickets);
    QFETCH(int, yen);
    QCOMPARE(marksheet::price(gameByIndex(game), tickets), yen);
  }

  void largeRunThreshold() {
    // Other rows rely on these two values: the sheet counts assume five tickets per sheet, and the
    // smallest run in the text table is 26, one above the threshold.
    QCOMPARE(marksheet::kLargeRun, 25);
    QCOMPARE(marksheet::kTicketsPerSheet, 5);
  }

  void largeRunText_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<QString>("text");
    // Builds the expected message from figures already formatted as text, so the digit grouping is
    // spelled out in the rows and not computed. The line break is \r\n and is part of the
    // comparison.
    const auto text = [](const char* sheets, const char* tickets, const char* yen) {
      return QStringLiteral("おっと！マークシートがなんと%1枚で%2口も印刷する事になります。\r\n"
                            "合計金額は%3円になりますが、本当に印刷しますか。")
          .arg(QLatin1String(sheets), QLatin1String(tickets), QLatin1String(yen));
    };
    QTest::newRow("26 LOTO7") << kLoto7 << 26 << text("6", "26", "7,800");
    QTest::newRow("26 LOTO6") << kLoto6 << 26 << text("6", "26", "5,200");
    QTest::newRow("30 MiniLOTO") << kMini << 30 << text("6", "30", "6,000");
    QTest::newRow("26 Numbers4") << kNumbers4 << 26 << text("6", "26", "5,200");
    QTest::newRow("100 Numbers3") << kNumbers3 << 100 << text("20", "100", "20,000");
    // Only the price is grouped by thousands. The ticket count stays "4000", and in the next row
    // the sheet count stays "1001".
    QTest::newRow("4000 LOTO7") << kLoto7 << 4000 << text("800", "4000", "1,200,000");
    // One ticket over a full sheet on a large scale: 5001 tickets are 1000 full sheets and one
    // more, and 5001 * 200 is 1,000,200 yen, which needs two separators.
    QTest::newRow("5001 LOTO6") << kLoto6 << 5001 << text("1001", "5001", "1,000,200");
  }
  void largeRunText() {
    QFETCH(int, game);
    QFETCH(int, tickets);
    QFETCH(QString, text);
    QCOMPARE(marksheet::largeRunText(gameByIndex(game), tickets), text);
  }

  // ------------------------------------------------------------ LOTO marks

  void lotoMarks_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("marks");
    QTest::newRow("LOTO7 1 to 7")
        << kLoto7 << "1,2,3,4,5,6,7" << 1
        << "225,166,1 200,166,2 175,166,3 150,166,4 125,166,5 100,166,6 75,166,7";
    // The place depends on the number and the block, not on the position in the ticket: 37 stands
    // alone here and seventh in the next row, both times at 75,623.
    QTest::newRow("LOTO7 37 in block 5") << kLoto7 << "37" << 5 << "75,623,37";
    QTest::newRow("LOTO7 37 among seven in block 5")
        << kLoto7 << "3,11,17,24,30,36,37" << 5
        << "175,563,3 225,583,11 75,583,17 150,603,24 0,603,30 100,623,36 75,623,37";
    // Number 31 opens the fourth row of the card, so it returns to column 225: 258 + 3 * 20 = 318.
    QTest::newRow("MiniLOTO 31 in block 2") << kMini << "31" << 2 << "225,318,31";
    QTest::newRow("MiniLOTO ticket in block 2")
        << kMini << "1,10,11,20,31" << 2 << "225,258,1 0,258,10 225,278,11 0,278,20 225,318,31";
    QTest::newRow("LOTO6 43 in block 5") << kLoto6 << "43" << 5 << "171,640,43";
    // Multiples of ten take the last of the ten columns. LOTO6 starts at 221 and not 225, so 221 -
    // 9 * 25 gives -4, and the mark is returned with its negative column.
    QTest::newRow("LOTO6 10 20 30 40 at column -4")
        << kLoto6 << "10,20,30,40,41,42" << 1 << "-4,164,10 -4,184,20 -4,204,30 -4,224,40 221,244,41 196,244,42";
    // Only as many entries as the game draws are read. The seventh entry is a valid LOTO6 number,
    // so it is the count and not the range that leaves it out.
    QTest::newRow("LOTO6 seven entries mark six")
        << kLoto6 << "1,2,3,4,5,6,7" << 3 << "221,361,1 196,361,2 171,361,3 146,361,4 121,361,5 96,361,6";
    QTest::newRow("LOTO7 eight entries mark seven")
        << kLoto7 << "1,2,3,4,5,6,7,8" << 1
        << "225,166,1 200,166,2 175,166,3 150,166,4 125,166,5 100,166,6 75,166,7";
    QTest::newRow("MiniLOTO six entries mark five")
        << kMini << "1,2,3,4,5,6" << 4 << "225,457,1 200,457,2 175,457,3 150,457,4 125,457,5";
    QTest::newRow("LOTO7 38 places nothing") << kLoto7 << "1,2,3,4,5,6,38" << 1
                                             << "225,166,1 200,166,2 175,166,3 150,166,4 125,166,5 100,166,6";
    // A number above the game's highest is skipped without ending the reading: 43 behind it is
    // still marked, at 221 - 2 * 25 = 171 and 164 + 4 * 20 = 244.
    QTest::newRow("LOTO6 44 places nothing") << kLoto6 << "44,43" << 1 << "171,244,43";
    QTest::newRow("MiniLOTO 32 places nothing") << kMini << "32,31" << 1 << "225,219,31";
    QTest::newRow("0 places nothing") << kLoto7 << "0,37" << 1 << "75,226,37";
    QTest::newRow("negative places nothing") << kLoto6 << "-1,1" << 1 << "221,164,1";
    // Text and an empty entry are passed over in the same way, and the 1 that follows them still
    // gets its normal place.
    QTest::newRow("not a number places nothing") << kLoto6 << "x,,1" << 1 << "221,164,1";
    QTest::newRow("empty ticket") << kLoto7 << "" << 1 << "";
    // Repeats are not merged. The comparison can tell this because sorting keeps both copies in
    // the text.
    QTest::newRow("repeated entry is marked twice") << kLoto6 << "5,5" << 2 << "121,262,5 121,262,5";
    // Every block's corners: the first and the last number of the card's
    // first row, the first of its second row and the game's highest number.
    QTest::newRow("corners LOTO7 block 1") << kLoto7 << "1,10,11,37" << 1 << "225,166,1 0,166,10 225,186,11 75,226,37";
    // In each of these rows 10 and 11 catch an error at the end of a line: 10 must stay on the
    // block's first row in the last column, and 11 must drop 20 rows and return to the first
    // column.
    QTest::newRow("corners LOTO7 block 2") << kLoto7 << "1,10,11,37" << 2 << "225,265,1 0,265,10 225,285,11 75,325,37";
    QTest::newRow("corners LOTO7 block 3") << kLoto7 << "1,10,11,37" << 3 << "225,365,1 0,365,10 225,385,11 75,425,37";
    QTest::newRow("corners LOTO7 block 4") << kLoto7 << "1,10,11,37" << 4 << "225,465,1 0,465,10 225,485,11 75,525,37";
    QTest::newRow("corners LOTO7 block 5") << kLoto7 << "1,10,11,37" << 5 << "225,563,1 0,563,10 225,583,11 75,623,37";
    QTest::newRow("corners LOTO6 block 1") << kLoto6 << "1,10,11,43" << 1 << "221,164,1 -4,164,10 221,184,11 171,244,43";
    QTest::newRow("corners LOTO6 block 2") << kLoto6 << "1,10,11,43" << 2 << "221,262,1 -4,262,10 221,282,11 171,342,43";
    QTest::newRow("corners LOTO6 block 3") << kLoto6 << "1,10,11,43" << 3 << "221,361,1 -4,361,10 221,381,11 171,441,43";
    QTest::newRow("corners LOTO6 block 4") << kLoto6 << "1,10,11,43" << 4 << "221,460,1 -4,460,10 221,480,11 171,540,43";
    QTest::newRow("corners LOTO6 block 5") << kLoto6 << "1,10,11,43" << 5 << "221,560,1 -4,560,10 221,580,11 171,640,43";
    QTest::newRow("corners MiniLOTO block 1") << kMini << "1,10,11,31" << 1 << "225,159,1 0,159,10 225,179,11 225,219,31";
    QTest::newRow("corners MiniLOTO block 2") << kMini << "1,10,11,31" << 2 << "225,258,1 0,258,10 225,278,11 225,318,31";
    QTest::newRow("corners MiniLOTO block 3") << kMini << "1,10,11,31" << 3 << "225,357,1 0,357,10 225,377,11 225,417,31";
    QTest::newRow("corners MiniLOTO block 4") << kMini << "1,10,11,31" << 4 << "225,457,1 0,457,10 225,477,11 225,517,31";
    QTest::newRow("corners MiniLOTO block 5") << kMini << "1,10,11,31" << 5 << "225,556,1 0,556,10 225,576,11 225,616,31";
  }
  void lotoMarks() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    QFETCH(int, block);
    QFETCH(QString, marks);
    QCOMPARE(lotoShown(game, ticket, block), expectedLoto(marks));
  }

  // Every number of every block of the three games has a place of its own,
  // on the block's rows: from the block's first row to before the next
  // block's, on the card's ten columns 25 cells apart.
  void lotoEveryNumber_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("block");
    for (int g : {kLoto7, kLoto6, kMini})
      for (int block = 1; block <= 5; ++block) QTest::addRow("%s block %d", gameByIndex(g).name, block) << g << block;
  }
  void lotoEveryNumber() {
    QFETCH(int, game);
    QFETCH(int, block);
    const GameInfo& g = gameByIndex(game);
    const int top = kLoto[game].base[block - 1];
    // The last block has no successor to run into, so a value far beyond every row of the card
    // stands in as its upper limit.
    const int next = block < 5 ? kLoto[game].base[block] : 99999;
    // The ten permitted columns, derived from x0 so that LOTO6 gets its own set from -4 to 221. A
    // column between two of them fails even if it is unique.
    const QList<int> columns = {kLoto[game].x0 - 225, kLoto[game].x0 - 200, kLoto[game].x0 - 175, kLoto[game].x0 - 150,
                                kLoto[game].x0 - 125, kLoto[game].x0 - 100, kLoto[game].x0 - 75,  kLoto[game].x0 - 50,
                                kLoto[game].x0 - 25,  kLoto[game].x0};
    QSet<QPair<int, int>> places;
    for (int m = 1; m <= g.maxNumber; ++m) {
      const std::vector<MarkPlace> marks = marksheet::lotoMarks(g, QString::number(m), block);
      // QCOMPARE leaves the test function on failure, so front() below is reached only when there
      // is exactly one mark.
      QCOMPARE(int(marks.size()), 1);
      const MarkPlace& p = marks.front();
      QCOMPARE(p.number, m);
      // Checks the column grid and the row range of the block, but not the exact row of each
      // number. The corner rows of lotoMarks and the extremes test pin exact rows.
      QVERIFY2(columns.contains(p.col) && p.row >= top && p.row < next, qPrintable(show(marks, false)));
      places.insert({p.col, p.row});
    }
    // A set merges equal places, so reaching maxNumber entries proves that no two numbers of the
    // block share one.
    QCOMPARE(int(places.size()), g.maxNumber);
  }

  void lotoExtremes_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("minCol");
    QTest::addColumn<int>("maxCol");
    QTest::addColumn<int>("minRow");
    QTest::addColumn<int>("maxRow");
    QTest::newRow("LOTO7") << kLoto7 << 0 << 225 << 166 << 623;
    // The corners of the whole sheet: 221 - 225 = -4 on the left, 164 as the first row of block 1,
    // and 560 + 4 * 20 = 640 for 41 to 43 in block 5.
    QTest::newRow("LOTO6") << kLoto6 << -4 << 221 << 164 << 640;
    QTest::newRow("MiniLOTO") << kMini << 0 << 225 << 159 << 616;
  }
  void lotoExtremes() {
    QFETCH(int, game);
    QFETCH(int, minCol);
    QFETCH(int, maxCol);
    QFETCH(int, minRow);
    QFETCH(int, maxRow);
    const GameInfo& g = gameByIndex(game);
    QStringList all;
    for (int m = 1; m <= g.maxNumber; ++m) all << QString::number(m);
    // The numbers are fed in slices of ballCnt because lotoMarks reads no more than that from one
    // ticket. mid() shortens the last slice: 37 LOTO7 numbers give five slices of seven and one of
    // two.
    std::vector<MarkPlace> marks;
    // Every number, read one ticket's worth at a time.
    for (int from = 0; from < all.size(); from += g.ballCnt)
      for (int block = 1; block <= 5; ++block)
        for (const MarkPlace& p : marksheet::lotoMarks(g, all.mid(from, g.ballCnt).join(QLatin1Char(',')), block))
          marks.push_back(p);
    // Besides proving that no number was lost, this stops the test before an empty vector could
    // make the iterators below point at its end.
    QCOMPARE(int(marks.size()), 5 * g.maxNumber);
    // The bound names are iterators into marks, not copies, so the vector must not be changed
    // before they are read.
    const auto [lc, hc] = std::minmax_element(marks.begin(), marks.end(),
                                              [](const MarkPlace& a, const MarkPlace& b) { return a.col < b.col; });
    const auto [lr, hr] = std::minmax_element(marks.begin(), marks.end(),
                                              [](const MarkPlace& a, const MarkPlace& b) { return a.row < b.row; });
    QCOMPARE(lc->col, minCol);
    QCOMPARE(hc->col, maxCol);
    QCOMPARE(lr->row, minRow);
    QCOMPARE(hr->row, maxRow);
  }

  void lotoMarksNothingForNumbers() {
    // The codes of this ticket would all be valid LOTO numbers, so an empty result shows that the
    // kind of game decides and not the values.
    QVERIFY(marksheet::lotoMarks(gameByIndex(kNumbers4), "1,12,23,34", 1).empty());
    QVERIFY(marksheet::lotoMarks(gameByIndex(kNumbers3), "1,12,23", 1).empty());
  }

  // A ticket with fewer entries than the game reads must not fail; whatever
  // it marks is among its own numbers.
  void lotoShortTicket_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::newRow("LOTO7 three entries") << kLoto7 << "3,11,17";
    QTest::newRow("LOTO6 one entry") << kLoto6 << "43";
    QTest::newRow("MiniLOTO empty") << kMini << "";
    // The codes of a Numbers ticket are read as ordinary LOTO6 numbers here. Three entries for a
    // game of six must simply give fewer marks.
    QTest::newRow("LOTO6 a Numbers ticket") << kLoto6 << "1,12,23";
  }
  void lotoShortTicket() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    const GameInfo& g = gameByIndex(game);
    // Splitting keeps empty parts, so an empty ticket counts as one empty entry and the limit
    // below is 1, not 0.
    const QStringList entries = ticket.split(QLatin1Char(','));
    for (int block = 1; block <= 5; ++block) {
      const std::vector<MarkPlace> marks = marksheet::lotoMarks(g, ticket, block);
      // Only an upper limit is set for the number of marks. The test does not demand that every
      // entry of a short ticket is marked.
      QVERIFY(int(marks.size()) <= int(entries.size()));
      for (const MarkPlace& p : marks) {
        QVERIFY2(entries.contains(QString::number(p.number)), qPrintable(show({p}, false)));
        // The same place as the number alone on the block.
        QCOMPARE(show({p}, false), lotoShown(game, QString::number(p.number), block));
      }
    }
  }

  // --------------------------------------------------------- Numbers marks

  void numbersMarks_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("buyType");
    QTest::addColumn<QString>("marks");
    // A digit is the last character of its code minus one, and lies at column 225 - 25 * digit.
    // Code 34 is digit 3, so column 150, and as fourth position it sits on row 49 + 3 * 5 = 64.
    // The buy type follows on row 49 + 4 * 5 = 69 with -1 as its number.
    QTest::newRow("Numbers4 1,12,23,34 box") << kNumbers4 << "1,12,23,34" << 1 << kBox
                                             << "225,49,0 200,54,1 175,59,2 150,64,3 150,69,-1";
    QTest::newRow("Numbers4 straight") << kNumbers4 << "1,12,23,34" << 1 << kStraight
                                       << "225,49,0 200,54,1 175,59,2 150,64,3 200,69,-1";
    QTest::newRow("Numbers4 set") << kNumbers4 << "1,12,23,34" << 1 << kSet
                                  << "225,49,0 200,54,1 175,59,2 150,64,3 100,69,-1";
    QTest::newRow("Numbers4 no buy type") << kNumbers4 << "1,12,23,34" << 1 << kNoBuyType
                                          << "225,49,0 200,54,1 175,59,2 150,64,3";
    // A last character of 0 stands for the digit 9, which lies at column 225 - 225 = 0.
    // Subtracting one without this case would give -1 and a column right of the digit 0.
    QTest::newRow("Numbers4 entries ending in 0") << kNumbers4 << "10,20,30,40" << 2 << kBox
                                                  << "0,78,9 0,83,9 0,88,9 0,93,9 150,98,-1";
    QTest::newRow("Numbers4 block 5") << kNumbers4 << "5,16,27,38" << 5 << kSet
                                      << "125,165,4 100,170,5 75,175,6 50,180,7 100,185,-1";
    // The surplus entry gets no mark and does not push the buy type down: its row stays 107 + 4 *
    // 5 = 127.
    QTest::newRow("Numbers4 five entries mark four") << kNumbers4 << "1,12,23,34,5" << 3 << kBox
                                                     << "225,107,0 200,112,1 175,117,2 150,122,3 150,127,-1";
    // Numbers3 has one position fewer, so its buy type comes one step earlier than in Numbers4: 49
    // + 3 * 5 = 64.
    QTest::newRow("Numbers3 1,12,23 box") << kNumbers3 << "1,12,23" << 1 << kBox
                                          << "225,49,0 200,54,1 175,59,2 150,64,-1";
    QTest::newRow("Numbers3 straight") << kNumbers3 << "1,12,23" << 4 << kStraight
                                       << "225,136,0 200,141,1 175,146,2 200,151,-1";
    QTest::newRow("Numbers3 set") << kNumbers3 << "1,12,23" << 2 << kSet << "225,78,0 200,83,1 175,88,2 100,93,-1";
    QTest::newRow("Numbers3 no buy type") << kNumbers3 << "1,12,23" << 1 << kNoBuyType
                                          << "225,49,0 200,54,1 175,59,2";
    // The codes need not belong to their position. Code 2 stands second but still gives digit 1 on
    // the second row, and 11 gives digit 0 on the third.
    QTest::newRow("Numbers3 1,2,11") << kNumbers3 << "1,2,11" << 1 << kBox << "225,49,0 200,54,1 225,59,0 150,64,-1";
    QTest::newRow("Numbers3 entries ending in 0") << kNumbers3 << "10,20,30" << 3 << kStraight
                                                  << "0,107,9 0,112,9 0,117,9 200,122,-1";
    QTest::newRow("Numbers3 four entries mark three") << kNumbers3 << "1,12,23,34" << 5 << kBox
                                                      << "225,165,0 200,170,1 175,175,2 150,180,-1";
    QTest::newRow("Numbers3 last character decides") << kNumbers3 << "9,19,29" << 1 << kBox
                                                     << "25,49,8 25,54,8 25,59,8 150,64,-1";
  }
  void numbersMarks() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    QFETCH(int, block);
    QFETCH(int, buyType);
    QFETCH(QString, marks);
    // Compared without sorting, unlike the LOTO marks, so the order is fixed too: the digits by
    // position first, the buy type last.
    QCOMPARE(show(marksheet::numbersMarks(gameByIndex(game), ticket, block, buyType), false), marks);
  }

  // Every digit at every position of every block, and the buy-type row.
  void numbersEveryDigit_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("digit");
    for (int g : {kNumbers4, kNumbers3})
      for (int block = 1; block <= 5; ++block)
        for (int d = 0; d <= 9; ++d)
          QTest::addRow("%s block %d digit %d", gameByIndex(g).name, block, d) << g << block << d;
  }
  void numbersEveryDigit() {
    QFETCH(int, game);
    QFETCH(int, block);
    QFETCH(int, digit);
    const GameInfo& g = gameByIndex(game);
    QStringList codes;
    QStringList expected;
    // The expected places come from the table and plain arithmetic, independent of numbersMarks.
    // Only the ticket codes are made by digitCode.
    const int top = kNumbersTop[block - 1];
    for (int p = 0; p < g.ballCnt; ++p) {
      // digitCode turns a position and a digit into the code of a ticket entry, so the test also
      // proves that numbersMarks gets the same digit back out of it.
      codes << QString::number(digitCode(p, digit));
      expected << mark(225 - 25 * digit, top + 5 * p, digit);
    }
    // The digit marks must be identical for every buy type, so they are built once and only the
    // final mark differs in the four comparisons.
    const QString digits = expected.join(QLatin1Char(' '));
    QCOMPARE(show(marksheet::numbersMarks(g, codes.join(QLatin1Char(',')), block, kStraight), false),
             digits + QLatin1Char(' ') + mark(200, top + 5 * g.ballCnt, -1));
    QCOMPARE(show(marksheet::numbersMarks(g, codes.join(QLatin1Char(',')), block, kBox), false),
             digits + QLatin1Char(' ') + mark(150, top + 5 * g.ballCnt, -1));
    QCOMPARE(show(marksheet::numbersMarks(g, codes.join(QLatin1Char(',')), block, kSet), false),
             digits + QLatin1Char(' ') + mark(100, top + 5 * g.ballCnt, -1));
    // Without a buy type the text must end after the last digit, with no trailing blank and no
    // mark of number -1.
    QCOMPARE(show(marksheet::numbersMarks(g, codes.join(QLatin1Char(',')), block, kNoBuyType), false), digits);
  }

  void numbersMarksNothingForLoto() {
    // The entries could be read as Numbers codes and a buy type is given, yet not even the
    // buy-type mark may appear for a LOTO game.
    for (int g : {kLoto7, kLoto6, kMini}) QVERIFY(marksheet::numbersMarks(gameByIndex(g), "1,2,3,4,5", 1, kBox).empty());
  }

  // A short or broken ticket: the entries that end in a digit are marked on
  // their positions' rows, the others are left out; the buy type is marked.
  void numbersShortTicket_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("marks");  // block 2, box
    // Even with no digit to mark, the buy type keeps the row it has on a full Numbers4 ticket: 78
    // + 4 * 5 = 98.
    QTest::newRow("Numbers4 empty") << kNumbers4 << "" << "150,98,-1";
    QTest::newRow("Numbers4 two entries") << kNumbers4 << "1,12" << "225,78,0 200,83,1 150,98,-1";
    // The entry "1x" leaves its row 83 empty, and 23 stays on row 88. Dropping the bad entry
    // before counting positions would move 23 up one row.
    QTest::newRow("Numbers3 letter at the end") << kNumbers3 << "1,1x,23" << "225,78,0 175,88,2 150,93,-1";
    QTest::newRow("Numbers3 empty entry") << kNumbers3 << "1,,23" << "225,78,0 175,88,2 150,93,-1";
  }
  void numbersShortTicket() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    QFETCH(QString, marks);
    QCOMPARE(show(marksheet::numbersMarks(gameByIndex(game), ticket, 2, kBox), false), marks);
  }

  // ------------------------------------------------------- on the card

  void onCard_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("on");
    // A LOTO cell is 25.4/96 mm square, the mark 15 x 5 of them; the card
    // is 83 x 160 mm: 313.7 cells wide, 604.7 high.
    QTest::newRow("LOTO top left") << kLoto7 << 0 << 0 << true;
    // The whole mark has to fit, not just its left edge: 298 + 15 = 313 lies within 313.7 cells,
    // while 299 + 15 = 314 does not.
    QTest::newRow("LOTO rightmost") << kLoto7 << 298 << 0 << true;
    QTest::newRow("LOTO past the right edge") << kLoto7 << 299 << 0 << false;
    // The same at the bottom with a mark 5 cells high: 599 + 5 = 604 fits into 604.7 cells and 600
    // + 5 = 605 does not.
    QTest::newRow("LOTO lowest") << kLoto6 << 0 << 599 << true;
    QTest::newRow("LOTO past the bottom") << kLoto6 << 0 << 600 << false;
    QTest::newRow("LOTO left of the card") << kLoto6 << -1 << 164 << false;
    QTest::newRow("LOTO above the card") << kLoto6 << 0 << -1 << false;
    QTest::newRow("LOTO7 row 623 (164.8 mm)") << kLoto7 << 75 << 623 << false;
    // The mark starts on the card but ends below it: 608 cells are 160.9 mm. A check of the top
    // edge alone would accept it.
    QTest::newRow("LOTO7 row 603 ends at 160.9 mm") << kLoto7 << 225 << 603 << false;
    QTest::newRow("LOTO7 block 5 first row") << kLoto7 << 225 << 563 << true;
    QTest::newRow("LOTO6 column -4") << kLoto6 << -4 << 164 << false;
    QTest::newRow("LOTO6 row 640") << kLoto6 << 171 << 640 << false;
    QTest::newRow("LOTO6 row 600 ends at 160.07 mm") << kLoto6 << 221 << 600 << false;
    QTest::newRow("LOTO6 row 580") << kLoto6 << 221 << 580 << true;
    QTest::newRow("MiniLOTO row 616 (163 mm)") << kMini << 225 << 616 << false;
    QTest::newRow("MiniLOTO row 596") << kMini << 0 << 596 << true;
    // A Numbers cell is three times as high: row 202 starts at 160.3 mm.
    QTest::newRow("Numbers top left") << kNumbers4 << 0 << 0 << true;
    // Only the height of a cell differs between the kinds of game. The right edge lies at the same
    // columns 298 and 299 as for LOTO.
    QTest::newRow("Numbers rightmost") << kNumbers3 << 298 << 49 << true;
    QTest::newRow("Numbers past the right edge") << kNumbers3 << 299 << 49 << false;
    QTest::newRow("Numbers row 185") << kNumbers4 << 0 << 185 << true;
    QTest::newRow("Numbers row 202") << kNumbers4 << 0 << 202 << false;
    // The same row number gives different answers by game: as a LOTO row 500 ends at cell 505 and
    // fits, but a Numbers row is three times as high and lies far below the card.
    QTest::newRow("Numbers row 500 (fits a LOTO card)") << kNumbers4 << 0 << 500 << false;
    QTest::newRow("Numbers left of the card") << kNumbers4 << -1 << 49 << false;
  }
  void onCard() {
    QFETCH(int, game);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, on);
    // The game is passed because it decides the cell height. The rows of the table vary only the
    // column and row, with the number held at 1.
    QCOMPARE(marksheet::onCard(gameByIndex(game), {col, row, 1}), on);
  }

  void lotoBlocksOneToFourOnCard_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("LOTO7") << kLoto7;
    QTest::newRow("LOTO6") << kLoto6;
    QTest::newRow("MiniLOTO") << kMini;
  }
  void lotoBlocksOneToFourOnCard() {
    QFETCH(int, game);
    const GameInfo& g = gameByIndex(game);
    // Block 5 is left out because its lower rows run off the card, for example LOTO7 from row 603
    // on. The lowest row of block 4 is 460 + 80 = 540 in LOTO6, well above the bottom edge.
    for (int block = 1; block <= 4; ++block)
      for (int m = 1; m <= g.maxNumber; ++m) {
        const std::vector<MarkPlace> marks = marksheet::lotoMarks(g, QString::number(m), block);
        QCOMPARE(int(marks.size()), 1);
        // LOTO6's tens lie left of the card in every block.
        const bool expected = !(game == kLoto6 && m % 10 == 0);
        QVERIFY2(marksheet::onCard(g, marks[0]) == expected,
                 qPrintable(QStringLiteral("block %1 number %2 at %3").arg(block).arg(m).arg(show(marks, false))));
      }
  }

  void lotoOffCard_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<int>("block");
    // All seven numbers share row 623, which is below the card, so a full ticket can lose every
    // one of its marks.
    QTest::newRow("LOTO7 31..37 in block 5") << kLoto7 << "31,32,33,34,35,36,37" << 5;
    QTest::newRow("LOTO6 10,20,30,40 in block 1") << kLoto6 << "10,20,30,40" << 1;
    QTest::newRow("LOTO6 10,20,30,40 in block 4") << kLoto6 << "10,20,30,40" << 4;
    QTest::newRow("LOTO6 41..43 in block 5") << kLoto6 << "41,42,43" << 5;
    QTest::newRow("MiniLOTO 31 in block 5") << kMini << "31" << 5;
  }
  void lotoOffCard() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    QFETCH(int, block);
    const GameInfo& g = gameByIndex(game);
    const std::vector<MarkPlace> marks = marksheet::lotoMarks(g, ticket, block);
    // lotoMarks returns places off the card like any others, and onCard is the separate check.
    // Comparing the count first also keeps the loop below from passing on an empty list.
    QCOMPARE(int(marks.size()), int(ticket.split(QLatin1Char(',')).size()));
    for (const MarkPlace& p : marks) QVERIFY2(!marksheet::onCard(g, p), qPrintable(show({p}, false)));
  }

  void numbersAllOnCard_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("Numbers4") << kNumbers4;
    QTest::newRow("Numbers3") << kNumbers3;
  }
  void numbersAllOnCard() {
    QFETCH(int, game);
    const GameInfo& g = gameByIndex(game);
    int count = 0;
    for (int block = 1; block <= 5; ++block)
      for (int d = 0; d <= 9; ++d) {
        QStringList codes;
        for (int p = 0; p < g.ballCnt; ++p) codes << QString::number(digitCode(p, d));
        for (int buyType : {kStraight, kBox, kSet})
          for (const MarkPlace& p : marksheet::numbersMarks(g, codes.join(QLatin1Char(',')), block, buyType)) {
            QVERIFY2(marksheet::onCard(g, p), qPrintable(show({p}, false)));
            ++count;
          }
      }
    // Five blocks, ten digits and three buy types, each with one mark per position and one for the
    // buy type: 750 for Numbers4 and 600 for Numbers3. Without this count, missing marks would go
    // unnoticed.
    QCOMPARE(count, 5 * 10 * 3 * (g.ballCnt + 1));
  }

  // ------------------------------------------------------------------ memo

  void memoPlace_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("numberCol");
    QTest::addColumn<int>("ticketCol");
    QTest::newRow("1st: B3 C3") << 0 << 3 << 2 << 3;
    QTest::newRow("2nd: B4 C4") << 1 << 4 << 2 << 3;
    // Each column pair holds 55 tickets on rows 3 to 57, with rows and columns counted from 1. Row
    // is 3 + index % 55 and the number column is 2 + 2 * (index / 55), so index 54 ends the first
    // pair and index 55 starts at row 3 of column 4.
    QTest::newRow("55th: B57 C57") << 54 << 57 << 2 << 3;
    QTest::newRow("56th: D3 E3") << 55 << 3 << 4 << 5;
    QTest::newRow("110th: D57 E57") << 109 << 57 << 4 << 5;
    QTest::newRow("111th: F3 G3") << 110 << 3 << 6 << 7;
    QTest::newRow("165th: F57 G57") << 164 << 57 << 6 << 7;
    QTest::newRow("166th: H3 I3") << 165 << 3 << 8 << 9;
    // Index 199 is 3 * 55 + 34, so it lies on row 37 in the fourth pair, columns 8 and 9.
    QTest::newRow("200th: H37 I37") << 199 << 37 << 8 << 9;
    QTest::newRow("220th: H57 I57") << 219 << 57 << 8 << 9;
  }
  void memoPlace() {
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, numberCol);
    QFETCH(int, ticketCol);
    const marksheet::MemoPlace p = marksheet::memoPlace(index);
    QCOMPARE(p.row, row);
    QCOMPARE(p.numberCol, numberCol);
    QCOMPARE(p.ticketCol, ticketCol);
  }

  void memoPlacesAreDistinct() {
    // Four column pairs of 55 rows give 220. The range checks below allow exactly that many cells,
    // so a larger value could not pass.
    QCOMPARE(marksheet::kMemoTickets, 220);
    QSet<QPair<int, int>> cells;
    for (int i = 0; i < marksheet::kMemoTickets; ++i) {
      const marksheet::MemoPlace p = marksheet::memoPlace(i);
      QVERIFY(p.row >= 3 && p.row <= 57);
      QVERIFY(p.numberCol >= 2 && p.numberCol <= 8 && p.numberCol % 2 == 0);
      QCOMPARE(p.ticketCol, p.numberCol + 1);
      cells.insert({p.row, p.numberCol});
    }
    // Equal cells would merge in the set, so the full count proves that no ticket overwrites
    // another.
    QCOMPARE(int(cells.size()), marksheet::kMemoTickets);
  }

  void memoTicket_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Numbers3 1,12,23") << kNumbers3 << "1,12,23" << "0,1,2";
    // The memo shows digits where the ticket holds codes: a code ending in 0 becomes 9 and one
    // ending in 1 becomes 0, whatever its tens.
    QTest::newRow("Numbers4 10,11,30,31") << kNumbers4 << "10,11,30,31" << "9,0,9,0";
    QTest::newRow("Numbers4 highest codes") << kNumbers4 << "10,20,30,40" << "9,9,9,9";
    QTest::newRow("Numbers4 1,12,23,34") << kNumbers4 << "1,12,23,34" << "0,1,2,3";
    QTest::newRow("Numbers3 21 and 30") << kNumbers3 << "5,21,30" << "4,0,9";
    QTest::newRow("Numbers3 four entries show three") << kNumbers3 << "1,12,23,34" << "0,1,2";
    QTest::newRow("Numbers4 five entries show four") << kNumbers4 << "2,13,24,35,6" << "1,2,3,4";
    // LOTO entries are the numbers themselves, so the ticket passes through as it is. Applying the
    // Numbers conversion here would turn 30 into 9.
    QTest::newRow("LOTO6 unchanged") << kLoto6 << "3,11,17,24,30,43" << "3,11,17,24,30,43";
    QTest::newRow("LOTO7 unchanged") << kLoto7 << "1,2,3,4,5,6,37" << "1,2,3,4,5,6,37";
    QTest::newRow("MiniLOTO unchanged") << kMini << "1,10,11,20,31" << "1,10,11,20,31";
    QTest::newRow("LOTO6 empty unchanged") << kLoto6 << "" << "";
    QTest::newRow("Numbers4 empty") << kNumbers4 << "" << "";
    QTest::newRow("Numbers3 one entry shows one") << kNumbers3 << "1" << "0";
    // Unusable entries leave neither a gap nor a comma, so 5 appears as a lone "4". The card marks
    // differ: there a bad entry keeps its position's row free.
    QTest::newRow("Numbers3 entries that are no numbers are left out") << kNumbers3 << "x,,5" << "4";
  }
  void memoTicket() {
    QFETCH(int, game);
    QFETCH(QString, ticket);
    QFETCH(QString, shown);
    QCOMPARE(marksheet::memoTicket(gameByIndex(game), ticket), shown);
  }

  void memoTitle_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("title");
    // The title spells the games as MiniLoto, Loto7 and Loto6, unlike the file names in
    // reportNames, so neither can be derived from the other without changing case.
    QTest::newRow("MiniLOTO 1234") << kMini << "1234" << QStringLiteral("第1234回 MiniLoto 予想 Lumarix2");
    QTest::newRow("LOTO7") << kLoto7 << "500" << QStringLiteral("第500回 Loto7 予想 Lumarix2");
    QTest::newRow("LOTO6") << kLoto6 << "1850" << QStringLiteral("第1850回 Loto6 予想 Lumarix2");
    QTest::newRow("Numbers4") << kNumbers4 << "6000" << QStringLiteral("第6000回 Numbers4 予想 Lumarix2");
    QTest::newRow("Numbers3") << kNumbers3 << "6001" << QStringLiteral("第6001回 Numbers3 予想 Lumarix2");
    // The draw number is inserted as text. An empty one leaves the characters around it standing
    // and is not an error.
    QTest::newRow("no draw number") << kLoto6 << "" << QStringLiteral("第回 Loto6 予想 Lumarix2");
  }
  void memoTitle() {
    QFETCH(int, game);
    QFETCH(QString, draw);
    QFETCH(QString, title);
    QCOMPARE(marksheet::memoTitle(gameByIndex(game), draw), title);
  }

  void reportNames_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("memoFile");
    QTest::newRow("LOTO7") << kLoto7 << QStringLiteral("ロト７マークシート印刷") << "LOTO7.xls" << "LOTO7.xls";
    QTest::newRow("LOTO6") << kLoto6 << QStringLiteral("ロト６マークシート印刷") << "LOTO6.xls" << "LOTO6.xls";
    // The only game whose two file names differ: the memo file starts with a small m. On a
    // case-sensitive file system these are two separate files.
    QTest::newRow("MiniLOTO") << kMini << QStringLiteral("ミニロトマークシート印刷") << "MiniLOTO.xls"
                              << "miniLOTO.xls";
    QTest::newRow("Numbers4") << kNumbers4 << QStringLiteral("ナンバーズ４マークシート印刷") << "Numbers4.xls"
                              << "Numbers4.xls";
    QTest::newRow("Numbers3") << kNumbers3 << QStringLiteral("ナンバーズ３マークシート印刷") << "Numbers3.xls"
                              << "Numbers3.xls";
  }
  void reportNames() {
    QFETCH(int, game);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(QString, memoFile);
    const GameInfo& g = gameByIndex(game);
    QCOMPARE(marksheet::reportTitle(g), title);
    // The flag selects the memo's file name. For four of the five games both calls give the same
    // name, so only the MiniLOTO row shows that it has an effect.
    QCOMPARE(marksheet::reportFileName(g, false), file);
    QCOMPARE(marksheet::reportFileName(g, true), memoFile);
  }
};

// Creates a QCoreApplication without a GUI, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMarksheet)
#include "tst_marksheet.moc"
