// The arithmetic of the mark-card window without the window: ticket texts,
// the chosen numbers taken from a hand-over, the combinations of the chosen
// numbers, the number keyboard and the random pick's draws.
#include <QtTest>
#include <algorithm>
#include <set>

#include "base/games.h"
#include "base/markcard.h"

namespace {

// Both ends are included, so span(1, 20) holds 20 values; with from above to the list is empty.
QList<int> span(int from, int to) {
  QList<int> r;
  for (int v = from; v <= to; ++v) r << v;
  return r;
}

// Plain decimal without padding, the form in which the literal entries of the hand-over rows are
// written, so both can be joined into one list.
QStringList texts(const QList<int>& values) {
  QStringList r;
  for (int v : values) r << QString::number(v);
  return r;
}

// `head`, then "99" up to the 42 entries of a hand-over.
QStringList handOver(const QStringList& head) {
  // The loop only pads: a head that already has 42 or more entries comes back unchanged. 99 lies
  // above the largest entry of all five games (43), so the padding adds no chosen number.
  QStringList r = head;
  while (r.size() < markcard::kHandOverEntries) r << QStringLiteral("99");
  return r;
}

// Together with toList and toStringList this bridges the std::vector interface of markcard and the
// Qt lists that serve as column types in the test data.
std::vector<int> toVector(const QList<int>& l) { return std::vector<int>(l.begin(), l.end()); }

template <class C>
QList<int> toList(const C& c) {
  return QList<int>(c.begin(), c.end());
}

QStringList toStringList(const std::vector<QString>& v) { return QStringList(v.begin(), v.end()); }

// `count` draws of `draw` over `rows` rows.
QList<int> drawsOf(markcard::RowDraw& draw, int rows, int count) {
  // The generator comes in by reference and keeps its state, so a second call on the same one
  // continues the sequence instead of repeating it. The seed tests depend on this.
  QList<int> r;
  for (int i = 0; i < count; ++i) r << draw(rows);
  return r;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot named like another plus _data fills the table,
// and its partner then runs once for each row. The game column is an index for gameByIndex: 0
// LOTO7, 1 LOTO6, 2 MiniLOTO, 3 Numbers4, 4 Numbers3.
class TestMarkcard : public QObject {
  Q_OBJECT
 private slots:
  // ---------------------------------------------------------------- tickets

  void ticketRoundTrip_data() {
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("LOTO7") << QList<int>{3, 11, 17, 24, 30, 36, 37} << "3,11,17,24,30,36,37";
    // A DigitCode is position * 10 + digit + 1, positions counted from 0: 6 is digit 5 in the
    // first place, 14 digit 3 in the second, 29 digit 8 in the third.
    QTest::newRow("Numbers3 DigitCodes") << QList<int>{6, 14, 29} << "6,14,29";
    QTest::newRow("one entry") << QList<int>{43} << "43";
    QTest::newRow("saved list of 20") << span(1, 20) << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    // A wholly empty text is a valid list of no entries, unlike an empty piece between commas,
    // which ticketEntriesBadPiece expects to fail.
    QTest::newRow("none") << QList<int>{} << "";
  }
  void ticketRoundTrip() {
    QFETCH(QList<int>, entries);
    QFETCH(QString, text);
    QCOMPARE(markcard::ticketText(toVector(entries)), text);
    // Starts with a stale entry to show that ticketEntries replaces the contents of the vector. If
    // it appended, each row would come back with a leading 99, the empty one included.
    std::vector<int> back{99};
    QVERIFY(markcard::ticketEntries(text, &back));
    QCOMPARE(toList(back), entries);
  }

  void ticketEntriesBadPiece_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty piece") << "3,,5";
    QTest::newRow("leading comma") << ",3,5";
    QTest::newRow("trailing comma") << "3,5,";
    QTest::newRow("letters") << "3,x,5";
    QTest::newRow("number with letters") << "3,5a";
    QTest::newRow("fraction") << "3,5.5";
    QTest::newRow("other separator") << "3;5";
  }
  void ticketEntriesBadPiece() {
    QFETCH(QString, text);
    std::vector<int> entries;
    // Only the return value is checked; what the vector holds after a failure is left open here.
    QVERIFY(!markcard::ticketEntries(text, &entries));
  }

  void isTicketOf_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ticket");
    // A ticket needs exactly the game's number of entries (7, 6, 5, 4 or 3), each from 1 to the
    // game's largest entry. The rows sit on both sides of these limits.
    QTest::newRow("LOTO7") << 0 << "3,11,17,24,30,36,37" << true;
    QTest::newRow("LOTO7 six entries") << 0 << "3,11,17,24,30,36" << false;
    QTest::newRow("LOTO7 eight entries") << 0 << "1,3,11,17,24,30,36,37" << false;
    QTest::newRow("LOTO7 38") << 0 << "3,11,17,24,30,36,38" << false;
    QTest::newRow("LOTO7 0") << 0 << "0,11,17,24,30,36,37" << false;
    QTest::newRow("LOTO7 bad piece") << 0 << "3,11,17,x,30,36,37" << false;
    QTest::newRow("LOTO6 43") << 1 << "1,2,3,4,5,43" << true;
    QTest::newRow("LOTO6 44") << 1 << "1,2,3,4,5,44" << false;
    QTest::newRow("LOTO6 seven entries") << 1 << "1,2,3,4,5,6,7" << false;
    QTest::newRow("MiniLOTO 31") << 2 << "1,2,3,4,31" << true;
    QTest::newRow("MiniLOTO 32") << 2 << "1,2,3,4,32" << false;
    QTest::newRow("Numbers4 DigitCodes") << 3 << "1,12,23,40" << true;
    QTest::newRow("Numbers4 41") << 3 << "1,12,23,41" << false;
    QTest::newRow("Numbers4 three entries") << 3 << "1,12,23" << false;
    QTest::newRow("Numbers3 DigitCodes") << 4 << "6,14,29" << true;
    QTest::newRow("Numbers3 30") << 4 << "10,20,30" << true;
    QTest::newRow("Numbers3 31") << 4 << "6,14,31" << false;
    // DigitCodes start at 1: digit 0 in the first place has code 1, so a 0 is out of range here as
    // in the LOTO games.
    QTest::newRow("Numbers3 digit 0 is no DigitCode") << 4 << "0,14,29" << false;
    QTest::newRow("Numbers3 empty") << 4 << "" << false;
    // The blank belongs to the piece " 5" and makes it invalid; a reader that trims its pieces
    // would fail this row.
    QTest::newRow("a blank in a piece") << 2 << "1, 5,12,20,28" << false;
    QTest::newRow("an empty piece") << 2 << "1,,5,12,20" << false;
  }
  void isTicketOf() {
    QFETCH(int, game);
    QFETCH(QString, text);
    QFETCH(bool, ticket);
    QCOMPARE(markcard::isTicketOf(gameByIndex(game), text), ticket);
  }

  // ------------------------------------------------------------- hand-over

  void intake_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("chosen");
    QTest::newRow("repeat that follows") << 1 << handOver({"3", "3", "5"}) << QList<int>{3, 5};
    // A number is compared with the last one kept, not with the entry just before it. The 99 is
    // skipped and leaves that memory alone, so the second 3 still counts as a repeat.
    QTest::newRow("99 between a repeat") << 1 << handOver({"3", "99", "3"}) << QList<int>{3};
    // Only a repeat of the last kept number is dropped. With 5 kept in between, 3 is taken again,
    // so the chosen numbers may contain duplicates.
    QTest::newRow("repeat not next to it") << 1 << handOver({"3", "5", "3"}) << QList<int>{3, 5, 3};
    // The intake stops at 20 chosen numbers, so 21 to 25 are left out.
    QTest::newRow("25 numbers") << 1 << handOver(texts(span(1, 25))) << span(1, 20);
    // The 10 comes three times in a row. If the two dropped ones counted towards the limit, the
    // result would end at 18 instead of 20.
    QTest::newRow("passed repeats do not count towards 20")
        << 1 << handOver(texts(span(1, 10)) + QStringList{"10", "10"} + texts(span(11, 25))) << span(1, 20);
    QTest::newRow("all 99") << 0 << handOver({}) << QList<int>{};
    QTest::newRow("no entries") << 0 << QStringList{} << QList<int>{};
    // Numbers out of range are skipped without ending the intake, and the rest keep the order of
    // the hand-over: 37 stays before 1.
    QTest::newRow("LOTO7 range") << 0 << handOver({"0", "38", "37", "1", "-1"}) << QList<int>{37, 1};
    QTest::newRow("LOTO6 range") << 1 << handOver({"44", "43", "0", "1"}) << QList<int>{43, 1};
    QTest::newRow("MiniLOTO range") << 2 << handOver({"32", "31", "1", "37"}) << QList<int>{31, 1};
    QTest::newRow("Numbers4 DigitCodes") << 3 << handOver({"0", "41", "40", "1", "43"}) << QList<int>{40, 1};
    QTest::newRow("Numbers3 DigitCodes") << 4 << handOver({"31", "30", "0", "1", "40"}) << QList<int>{30, 1};
    QTest::newRow("not whole numbers") << 1 << handOver({"abc", "", "3.5", "12", "7x"}) << QList<int>{12};
    QTest::newRow("skipped entry between a repeat") << 1 << handOver({"3", "abc", "44", "3", "4"})
                                                    << QList<int>{3, 4};
    // Entries are counted from 0 here: after 41 fillers the 5 has index 41 and is the last of the
    // 42 that are read. In the next row it has index 42 and is ignored.
    QTest::newRow("entry 41 is read") << 1 << (QStringList(41, "99") << "5") << QList<int>{5};
    QTest::newRow("entry 42 is not read") << 1 << (QStringList(42, "99") << "5") << QList<int>{};
  }
  void intake() {
    QFETCH(int, game);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, chosen);
    QCOMPARE(toList(markcard::intake(gameByIndex(game), entries)), chosen);
  }

  // ---------------------------------------------------------- combinations

  void combinationCount_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    // The ull suffix in the rows is needed: Qt Test checks the type of each value against its
    // column when the row is filled, and a plain 8 would be an int.
    QTest::addColumn<qulonglong>("count");
    QTest::newRow("LOTO7 of 20") << 20 << 7 << 77520ull;
    QTest::newRow("LOTO6 of 20") << 20 << 6 << 38760ull;
    QTest::newRow("MiniLOTO of 20") << 20 << 5 << 15504ull;
    QTest::newRow("Numbers4 of 20") << 20 << 4 << 4845ull;
    QTest::newRow("Numbers3 of 20") << 20 << 3 << 1140ull;
    QTest::newRow("LOTO7 of 18") << 18 << 7 << 31824ull;
    QTest::newRow("LOTO7 of 19") << 19 << 7 << 50388ull;
    QTest::newRow("8 choose 7") << 8 << 7 << 8ull;
    QTest::newRow("4 choose 3") << 4 << 3 << 4ull;
    QTest::newRow("n = k") << 6 << 6 << 1ull;
    QTest::newRow("n < k") << 5 << 6 << 0ull;
    QTest::newRow("none chosen") << 0 << 3 << 0ull;
  }
  void combinationCount() {
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(qulonglong, count);
    // The cast gives both sides of QCOMPARE the same type, whatever integer type combinationCount
    // returns.
    QCOMPARE(qulonglong(markcard::combinationCount(n, k)), count);
  }

  void combinationTexts_data() {
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("tickets");
    // c1..c8 = 2, 5, 11, 17, 23, 29, 34, 37: the last position varies fastest.
    QTest::newRow("8 choose 7") << QList<int>{2, 5, 11, 17, 23, 29, 34, 37} << 7
                                << QStringList{"2,5,11,17,23,29,34", "2,5,11,17,23,29,37",
                                               "2,5,11,17,23,34,37", "2,5,11,17,29,34,37",
                                               "2,5,11,23,29,34,37", "2,5,17,23,29,34,37",
                                               "2,11,17,23,29,34,37", "5,11,17,23,29,34,37"};
    // 1 and 2 are both codes of the first place (digits 0 and 1), yet 1,2,11 is expected: the
    // combinations are formed from the bare numbers and do not ask for one digit per place.
    QTest::newRow("Numbers3 DigitCodes") << QList<int>{1, 2, 11, 21} << 3
                                         << QStringList{"1,2,11", "1,2,21", "1,11,21", "2,11,21"};
    // The order of the list, not of the values.
    QTest::newRow("hand-over order kept") << QList<int>{30, 4, 17, 9} << 3
                                          << QStringList{"30,4,17", "30,4,9", "30,17,9", "4,17,9"};
    QTest::newRow("n = k") << QList<int>{3, 9, 15, 22, 31, 40} << 6 << QStringList{"3,9,15,22,31,40"};
    // Fewer numbers than a ticket needs give an empty list, in line with the count of 0 in
    // combinationCount.
    QTest::newRow("n < k") << QList<int>{9, 22, 40} << 6 << QStringList{};
    QTest::newRow("none chosen") << QList<int>{} << 3 << QStringList{};
  }
  void combinationTexts() {
    QFETCH(QList<int>, chosen);
    QFETCH(int, k);
    QFETCH(QStringList, tickets);
    QCOMPARE(toStringList(markcard::combinationTexts(toVector(chosen), k)), tickets);
  }

  void combinationTextsLoto7Of20() {
    // Twenty ascending numbers within 1..37, so every combination must also pass isTicketOf for
    // LOTO7.
    const QList<int> chosen{1, 3, 4, 6, 8, 10, 12, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37};
    const std::vector<QString> all = markcard::combinationTexts(toVector(chosen), 7);
    QCOMPARE(all.size(), size_t(77520));
    QCOMPARE(all.front(), QStringLiteral("1,3,4,6,8,10,12"));      // c1..c7
    QCOMPARE(all.back(), QStringLiteral("25,27,29,31,33,35,37"));  // c14..c20
    // The chosen numbers ascend, so the tickets must ascend strictly as
    // lists: every combination once, in lexicographic order.
    std::vector<int> previous;
    for (const QString& t : all) {
      std::vector<int> e;
      QVERIFY2(markcard::isTicketOf(gameByIndex(0), t), qPrintable(t));
      QVERIFY(markcard::ticketEntries(t, &e));
      QVERIFY2(std::is_sorted(e.begin(), e.end()), qPrintable(t));
      // Compared as lists of numbers, since as texts "10" would sort before "3". The empty start
      // value is less than any ticket, so the first comparison holds; a ticket listed twice would
      // break the strict order.
      QVERIFY2(previous < e, qPrintable(t));
      previous = std::move(e);
    }
  }

  // -------------------------------------------------------------- keyboard

  void keyAt_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("lastKey");
    QTest::newRow("LOTO7") << 0 << 37;
    QTest::newRow("LOTO6") << 1 << 43;
    QTest::newRow("MiniLOTO") << 2 << 31;
    QTest::newRow("Numbers4") << 3 << 40;
    QTest::newRow("Numbers3") << 4 << 30;
  }
  void keyAt() {
    QFETCH(int, game);
    QFETCH(int, lastKey);
    const GameInfo& g = gameByIndex(game);
    // For the Numbers games the last key is ten digits times the number of places: 40 for Numbers4
    // and 30 for Numbers3.
    QCOMPARE(markcard::largestEntry(g), lastKey);
    // Row by row the keys run 1..lastKey without gaps; later cells have no key.
    int expected = 1;
    // The 50 cells cover more than the largest keyboard of 43 keys, so the keyless tail is checked
    // for every game. The expected value goes on counting there and is compared as 0.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 10; ++c) {
        const int k = markcard::keyAt(g, r, c);
        QCOMPARE(k, expected <= lastKey ? expected : 0);
        ++expected;
      }
    // For the Numbers games row r is the position and column c the digit.
    if (g.isNumbers)
      for (int p = 0; p < g.ballCnt; ++p)
        for (int d = 0; d <= 9; ++d) QCOMPARE(markcard::keyAt(g, p, d), digitCode(p, d));
  }

  void keyAtCorners_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    QTest::newRow("LOTO7 row 3 col 6") << 0 << 3 << 6 << 37;
    QTest::newRow("LOTO7 row 3 col 7") << 0 << 3 << 7 << 0;
    QTest::newRow("LOTO6 row 4 col 2") << 1 << 4 << 2 << 43;
    QTest::newRow("LOTO6 row 4 col 3") << 1 << 4 << 3 << 0;
    QTest::newRow("MiniLOTO row 3 col 0") << 2 << 3 << 0 << 31;
    QTest::newRow("MiniLOTO row 3 col 1") << 2 << 3 << 1 << 0;
    QTest::newRow("Numbers4 row 4 col 0") << 3 << 4 << 0 << 0;
    QTest::newRow("Numbers3 row 3 col 0") << 4 << 3 << 0 << 0;
    // The column needs its own bound: the plain formula would give 0 * 10 + 10 + 1 = 11, the key
    // that belongs to row 1, column 0.
    QTest::newRow("beyond column 9") << 1 << 0 << 10 << 0;
    QTest::newRow("negative row") << 1 << -1 << 5 << 0;
    // Here too the formula alone would give a real key, 1 * 10 - 1 + 1 = 10, so a check of the
    // result's range would not catch it.
    QTest::newRow("negative column") << 1 << 1 << -1 << 0;
  }
  void keyAtCorners() {
    QFETCH(int, game);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, key);
    QCOMPARE(markcard::keyAt(gameByIndex(game), row, col), key);
  }

  // ------------------------------------------------------------ random pick

  void rowDrawWithinRows_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("7") << 7;
    QTest::newRow("30001") << 30001;
    QTest::newRow("30002") << 30002;
    QTest::newRow("LOTO6 of 20") << 38760;
    QTest::newRow("LOTO7 of 20") << 77520;
  }
  void rowDrawWithinRows() {
    QFETCH(int, rows);
    // The fixed seed makes this half repeat exactly from run to run; the default-constructed
    // generator below adds fresh sequences.
    markcard::RowDraw draw(20240501);
    for (int i = 0; i < 5000; ++i) {
      const int d = draw(rows);
      QVERIFY2(d >= 0 && d < rows, qPrintable(QString::number(d)));
    }
    markcard::RowDraw unseeded;
    for (int i = 0; i < 5000; ++i) {
      const int d = unseeded(rows);
      QVERIFY2(d >= 0 && d < rows, qPrintable(QString::number(d)));
    }
  }

  void rowDrawOneRow() {
    markcard::RowDraw draw(7);
    // With one row, index 0 is the only possible result, whatever the seed.
    QCOMPARE(drawsOf(draw, 1, 20), QList<int>(20, 0));
  }

  void rowDrawReachesEveryRow() {
    markcard::RowDraw draw(12345);
    // One counter per row; the increment below relies on draws staying within 0..6, which
    // rowDrawWithinRows checks for 7 rows.
    QList<int> hits(7, 0);
    for (int d : drawsOf(draw, 7, 2000)) ++hits[d];
    // Uniform: about 286 each, the first and the last row as often as the others.
    for (int r = 0; r < 7; ++r)
      QVERIFY2(hits[r] > 200 && hits[r] < 370, qPrintable(QString("row %1: %2").arg(r).arg(hits[r])));
  }

  void rowDrawLongList() {
    // A LOTO6 list of 20 numbers: 38,760 rows, the last index 38759.
    markcard::RowDraw draw(99);
    // Shows that the draws spread over the whole list: a generator whose range ends short of
    // 38,760 would leave the upper thousands out.
    std::set<int> thousands;
    int tail = 0;  // rows whose index ends in 760..999
    int lastThousand = 0;
    for (int d : drawsOf(draw, 38760, 4000)) {
      thousands.insert(d / 1000);
      // The thousands 0 to 37 have 240 such rows each, 38 * 240 = 9,120. The last one ends at
      // 38759 and has none, so a draw that favours or misses these endings shows up in the count.
      if (d % 1000 >= 760) ++tail;
      if (d >= 38000) ++lastThousand;
    }
    QCOMPARE(int(thousands.size()), 39);  // 0..38
    // 9,120 of the 38,760 rows end in 760..999: about 941 of 4000 draws.
    QVERIFY2(tail > 800 && tail < 1080, qPrintable(QString::number(tail)));
    // 760 rows from 38000 on: about 78 draws.
    QVERIFY2(lastThousand > 40 && lastThousand < 120, qPrintable(QString::number(lastThousand)));
  }

  void rowDrawSeeds() {
    const QList<int> rowCounts{2, 7, 1140, 38760, 77520};
    for (int rows : rowCounts) {
      // Generators with equal seeds must agree draw by draw, and a neighbouring seed must lead
      // elsewhere. Fifty draws keep a chance match out of the question even with 2 rows.
      markcard::RowDraw a(42), b(42), c(43);
      const QList<int> first = drawsOf(a, rows, 50);
      QCOMPARE(drawsOf(b, rows, 50), first);
      QVERIFY2(drawsOf(c, rows, 50) != first, qPrintable(QString::number(rows)));
    }
  }

  void rowDrawUnseededDiffers() {
    // Two generators made right after each other must still start differently, so a seed taken
    // from a coarse clock alone would fail. Twenty equal draws out of 77,520 rows by chance are
    // practically impossible.
    markcard::RowDraw a, b;
    QVERIFY(drawsOf(a, 77520, 20) != drawsOf(b, 77520, 20));
  }

  void pickGeneratorSeeded() {
    // pickGenerator hands out one shared generator, so its state carries over between calls. The
    // other tests use their own RowDraw objects and are not affected by the seed set here.
    markcard::seedPickGenerator(2024);
    const QList<int> first = drawsOf(markcard::pickGenerator(), 38760, 20);
    // The sequence goes on from one pick to the next.
    QVERIFY(drawsOf(markcard::pickGenerator(), 38760, 20) != first);
    markcard::seedPickGenerator(2024);
    QCOMPARE(drawsOf(markcard::pickGenerator(), 38760, 20), first);
    // Seeding the shared generator must equal constructing a RowDraw with that seed, so a seeded
    // pick can be reproduced with a separate object.
    markcard::RowDraw same(2024);
    QCOMPARE(drawsOf(same, 38760, 20), first);
  }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_GUILESS_MAIN(TestMarkcard)
#include "tst_markcard.moc"
