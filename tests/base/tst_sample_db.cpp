// The sample draw database builder: what it accepts from the draw CSV files,
// what it refuses and how it says so, and the files it leaves behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "base/database.h"
#include "base/games.h"
#include "base/sample_db.h"
#include "testsupport.h"

namespace {
// The builder is given a folder, not single files, so a test folder needs all five names.
const char* const kCsvNames[5] = {"loto7.csv", "loto6.csv", "miniloto.csv", "numbers4.csv",
                                  "numbers3.csv"};

// A missing file and an empty one both give an empty result, so callers compare with contents that
// aren't empty or check the number of lines.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns false when the file can't be opened or not all bytes were taken, so that the calling
// test can stop at its own line.
bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file of a folder, hidden ones too, by name.
QStringList filesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// Every row of every game table, in draw order, one text per row.
QStringList allRows(const QString& dbPath) {
  // An error comes back as a single row with its message. A comparison with the expected rows then
  // fails and shows the reason.
  QStringList out;
  Database db;
  if (!db.open(dbPath)) return {QStringLiteral("cannot open ") + db.lastError()};
  for (const GameInfo& g : kGames) {
    QueryResult r;
    if (!db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1;").arg(g.table), &r))
      return {db.lastError()};
    for (const auto& row : r.rows) {
      // The table name comes first, so equal numbers in two games still give different rows.
      QStringList cells{QString::fromLatin1(g.table)};
      for (const QVariant& v : row) cells << v.toString();
      out << cells.join(',');
    }
  }
  return out;
}

// The shipped lines of a draw file, header first, without line ends.
QList<QByteArray> shippedLines(const char* csvName) {
  // The line end after the last draw leaves an empty piece at the end of the split, which the loop
  // takes off. For an unreadable file the list ends up empty.
  QList<QByteArray> lines = readAll(testsupport::drawsDir() + '/' + csvName).split('\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// value(0) gives empty bytes when there are no lines, where an index would be out of range.
QByteArray shippedHeader(const char* csvName) { return shippedLines(csvName).value(0); }
}  // namespace

// Builds a database from the shipped files once, then compares other builds with it. Tests that
// change a draw file work on copies in a temporary folder of their own.
class TestSampleDb : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QStringList shippedRows_;  // every row built from the shipped files

  // A folder with copies of the shipped draw files.
  static bool copyShipped(const QTemporaryDir& csv) {
    // Stops at the first file that can't be copied. QFile::copy doesn't overwrite, so the folder
    // must not hold these names yet.
    for (const char* name : kCsvNames)
      if (!QFile::copy(testsupport::drawsDir() + '/' + name, csv.filePath(name))) return false;
    return true;
  }

 private slots:
  // Runs before the other tests and fills shippedRows_, which they compare with. If it fails, Qt
  // Test runs none of them.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath("shipped.db");
    QString error;
    QVERIFY2(createSampleDatabase(testsupport::drawsDir(), path, &error), qPrintable(error));
    shippedRows_ = allRows(path);
    // One count for each game, 18427 rows in all. The counts belong to the shipped files and must
    // change when draws are added to them.
    QCOMPARE(shippedRows_.size(), 701 + 2145 + 1363 + 7109 + 7109);
  }

  // The same draws written with other line ends, a byte order mark, blank
  // lines or a header in other letters load exactly as the shipped files.
  void writtenDifferentlyLoadsTheSameDraws_data() {
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("blankLines");  // a blank line after every tenth and at the end
    QTest::addColumn<bool>("finalEol");    // the last line ends with a line end
    QTest::addColumn<bool>("loudHeader");  // header in capitals, spaces around the names
    QTest::newRow("LF") << QByteArray("\n") << false << false << true << false;
    QTest::newRow("CRLF") << QByteArray("\r\n") << false << false << true << false;
    QTest::newRow("lone CR") << QByteArray("\r") << false << false << true << false;
    // Without a final line end, the last draw must be taken at the end of the file and not be
    // lost.
    QTest::newRow("lone CR, no final line end") << QByteArray("\r") << false << false << false << false;
    QTest::newRow("lone CR, blank lines") << QByteArray("\r") << false << true << true << false;
    QTest::newRow("CRLF, blank lines") << QByteArray("\r\n") << false << true << true << false;
    QTest::newRow("BOM, LF") << QByteArray("\n") << true << false << true << false;
    QTest::newRow("BOM, CRLF") << QByteArray("\r\n") << true << false << false << false;
    QTest::newRow("BOM, lone CR") << QByteArray("\r") << true << true << true << false;
    QTest::newRow("header in capitals") << QByteArray("\n") << false << false << true << true;
    QTest::newRow("header in capitals, BOM, CR") << QByteArray("\r") << true << false << true << true;
  }
  void writtenDifferentlyLoadsTheSameDraws() {
    QFETCH(QByteArray, eol);
    QFETCH(bool, bom);
    QFETCH(bool, blankLines);
    QFETCH(bool, finalEol);
    QFETCH(bool, loudHeader);
    QTemporaryDir csv;
    for (const char* name : kCsvNames) {
      QList<QByteArray> lines = shippedLines(name);
      QVERIFY(lines.size() > 1);
      // Turns "draw,date" into a tab, "DRAW , DATE" and a space, so case and blanks both differ
      // from the shipped header.
      if (loudHeader) lines[0] = lines[0].toUpper().replace(",", " , ").append(' ').prepend('\t');
      QByteArray text = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
      for (int i = 0; i < lines.size(); ++i) {
        // The line end goes before each line but the first, so the last line has none until the
        // code below adds it.
        if (i > 0) text += eol;
        text += lines[i];
        if (blankLines && i > 0 && i % 10 == 0) text += eol + "  " + eol;
      }
      if (blankLines) text += eol;
      if (finalEol) text += eol;
      QVERIFY(writeAll(csv.filePath(name), text));
    }
    // Each row gets a database file of its own, because the builder refuses a target that exists.
    const QString path = dir_.filePath(QStringLiteral("variant-%1.db").arg(QTest::currentDataTag()));
    QString error;
    QVERIFY2(createSampleDatabase(csv.path(), path, &error), qPrintable(error));
    const QStringList rows = allRows(path);
    // Comparing the counts first gives a short message when draws are lost or doubled.
    QCOMPARE(rows.size(), shippedRows_.size());
    QCOMPARE(rows, shippedRows_);
  }

  // One file is replaced by `contents`, the others are the shipped ones. The
  // build is refused with the file's path and the given texts in the message,
  // the message stays short, and no file is left behind.
  void badFileIsRefused_data() {
    QTest::addColumn<QString>("csvName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("mentions");

    const QByteArray loto6 = shippedHeader("loto6.csv");
    // Nine fields, as loto6.csv needs them: draw number, date, six numbers and one bonus number.
    const QByteArray d1 = "1,2000-10-05,2,8,10,13,27,30,39";
    const QByteArray d2 = "2,2000-10-12,1,9,16,20,21,43,5";
    const QByteArray d3 = "3,2000-10-19,1,7,12,23,39,41,43";
    const QByteArray garbage(100000, 'x');
    // A long bad value may appear in the message only as its first 20 characters and an ellipsis.
    const QString cut = QString(20, 'x') + QChar(0x2026);

    // The first line must be the header of that game.
    QTest::newRow("first line is a draw")
        << "loto6.csv" << d1 + '\n' + d2 + '\n' + d3 + '\n' << QStringList{"line 1:"};
    QTest::newRow("first line is a draw, CR")
        << "loto6.csv" << d1 + '\r' + d2 + '\r' << QStringList{"line 1:"};
    QTest::newRow("header of another game")
        << "loto6.csv" << shippedHeader("loto7.csv") + '\n' + d1 + '\n' << QStringList{"line 1:"};
    // The draw below is complete, so only the header can be the reason for the refusal.
    QTest::newRow("header without its bonus column")
        << "loto6.csv" << "draw,date,n1,n2,n3,n4,n5,n6\n" + d1 + '\n' << QStringList{"line 1:"};
    QTest::newRow("header with an extra column")
        << "loto6.csv" << "draw,date,n1,n2,n3,n4,n5,n6,b1,b2\n" + d1 + '\n' << QStringList{"line 1:"};
    QTest::newRow("header columns swapped")
        << "numbers4.csv" << QByteArray("date,draw,d1,d2,d3,d4\n1,1994-10-07,1,1,4,9\n")
        << QStringList{"line 1:"};
    QTest::newRow("Numbers header with LOTO names")
        << "numbers3.csv" << QByteArray("draw,date,n1,n2,n3\n1,1994-10-07,1,9,1\n")
        << QStringList{"line 1:"};
    QTest::newRow("LOTO header with Numbers names")
        << "miniloto.csv" << QByteArray("draw,date,d1,d2,d3,d4,d5,b1\n1,1999-04-13,1,3,17,20,25,26\n")
        << QStringList{"line 1:"};
    QTest::newRow("blank line before the header")
        << "loto6.csv" << "\n" + loto6 + '\n' + d1 + '\n' << QStringList{"line 1:"};
    QTest::newRow("long garbage header")
        << "loto6.csv" << garbage + '\n' + d1 + '\n' << QStringList{"line 1:", cut};

    // Nothing to load.
    const QByteArray loto7 = shippedHeader("loto7.csv");
    const QStringList empty{"is empty"};
    const QStringList noDraws{"no draws"};
    QTest::newRow("empty file") << "numbers4.csv" << QByteArray() << empty;
    QTest::newRow("only a byte order mark") << "numbers4.csv" << QByteArray("\xEF\xBB\xBF") << empty;
    QTest::newRow("only line ends") << "numbers4.csv" << QByteArray("\r\n\r\n") << empty;
    QTest::newRow("header only") << "loto7.csv" << loto7 + '\n' << noDraws;
    QTest::newRow("header only, no line end") << "loto7.csv" << loto7 << noDraws;
    QTest::newRow("header and blank lines") << "loto7.csv" << loto7 + "\r\n\r\n  \r\n" << noDraws;

    // A draw number given twice: the line of the second one.
    QTest::newRow("repeated draw") << "loto6.csv" << loto6 + '\n' + d1 + '\n' + d2 + '\n' + d1 + '\n'
                                   << QStringList{"line 4:"};
    // Blank lines count in the line numbers: header 1, first draw 2, blank 3, second draw 4, its
    // repeat 5.
    QTest::newRow("repeated draw, CRLF and a blank line")
        << "loto6.csv" << loto6 + "\r\n" + d1 + "\r\n\r\n" + d2 + "\r\n" + d2 + "\r\n"
        << QStringList{"line 5:"};
    QTest::newRow("repeated draw, lone CR and a blank line")
        << "loto6.csv" << loto6 + '\r' + d1 + "\r\r" + d2 + '\r' + d3 + '\r' + d1 + '\r'
        << QStringList{"line 6:"};
    // Draw numbers are compared as numbers, not as texts: 002 is the same draw as 2.
    QTest::newRow("repeated draw written with zeros")
        << "loto6.csv" << loto6 + '\n' + d2 + '\n' + "002,2000-10-12,1,9,16,20,21,43,5\n"
        << QStringList{"line 3:"};

    // Bad values: the line, and the value as written but cut short.
    QTest::newRow("number out of range")
        << "loto6.csv" << loto6 + '\n' + d1 + '\n' + "2,2000-10-12,1,2,3,4,5,44,7\n"
        << QStringList{"line 3:", "\"44\""};
    // 43 is accepted in the draws above, so 44 is the first number past the range.
    QTest::newRow("number out of range, lone CR")
        << "loto6.csv" << loto6 + '\r' + d1 + '\r' + "2,2000-10-12,1,2,3,4,5,44,7\r"
        << QStringList{"line 3:", "\"44\""};
    // The second draw has four fields where the header has five.
    QTest::newRow("too few fields, lone CR")
        << "numbers3.csv" << QByteArray("draw,date,d1,d2,d3\r1,1994-10-07,1,9,1\r2,1994-10-14,9,8\r")
        << QStringList{"line 3:"};
    QTest::newRow("long garbage number")
        << "loto6.csv" << loto6 + '\n' + d1 + '\n' + "2,2000-10-12,1,9,16,20," + garbage + ",43,5\n"
        << QStringList{"line 3:", cut};
    QTest::newRow("long garbage draw number")
        << "numbers3.csv" << "draw,date,d1,d2,d3\n" + garbage + ",1994-10-07,1,9,1\n"
        << QStringList{"line 2:", cut};
    // All digits, but far too many for any integer type, so the value must be refused and not wrap
    // round to some number.
    QTest::newRow("long run of digits")
        << "numbers3.csv" << "draw,date,d1,d2,d3\n1,1994-10-07,1,9," + QByteArray(100000, '1') + '\n'
        << QStringList{"line 2:", QString(20, '1') + QChar(0x2026)};
  }
  void badFileIsRefused() {
    QFETCH(QString, csvName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, mentions);
    QTemporaryDir csv;
    // The other four files stay good, so a refusal can come only from the one replaced next.
    QVERIFY(copyShipped(csv));
    const QString csvPath = csv.filePath(csvName);
    QVERIFY(writeAll(csvPath, contents));

    // The output has a folder of its own, so anything found there later was left by the builder.
    QTemporaryDir out;
    const QString path = out.filePath("Tessaly.db");
    QString error;
    QVERIFY(!createSampleDatabase(csv.path(), path, &error));
    QVERIFY2(error.contains(csvPath), qPrintable(error));
    for (const QString& m : mentions) QVERIFY2(error.contains(m), qPrintable(m + " not in: " + error));
    // Some rows hold 100000 bytes of garbage, which must not flow into the message. The path is
    // left out of the limit because its length depends on the machine.
    QVERIFY2(error.size() < csvPath.size() + 160, qPrintable(error.left(300)));
    // No target, temporary file or journal may stay after a failed build.
    QCOMPARE(filesIn(out.path()), QStringList());
  }

  // Files beside the target, with names a temporary file might have, are
  // never touched, whether the build works or not; the target appears only
  // when the build worked.
  void filesBesideAreKept_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("works");
    QTest::newRow("sample database") << "sample" << true;
    QTest::newRow("empty database") << "empty" << true;
    QTest::newRow("bad draw file") << "bad csv" << false;
    QTest::newRow("missing draw folder") << "no csv" << false;
    // The target is there before the build, which must refuse it and leave its bytes alone.
    QTest::newRow("target exists") << "exists" << false;
  }
  void filesBesideAreKept() {
    QFETCH(QString, how);
    QFETCH(bool, works);
    QTemporaryDir out;
    const QString target = out.filePath("Tessaly.db");
    const QStringList beside{"Tessaly.db.part", "Tessaly.db.tmp", "Tessaly.db~", ".Tessaly.db.part",
                             "Tessaly.db.part-journal"};
    // Each file holds its own name, so one overwritten by another or swapped with it would be
    // noticed.
    for (const QString& name : beside)
      QVERIFY(writeAll(out.filePath(name), "keep " + name.toUtf8()));
    if (how == "exists") QVERIFY(writeAll(target, "the old target"));
    // Taken before the build and with an existing target included, so it is the expected listing
    // for every failed build.
    const QStringList before = filesIn(out.path());

    QTemporaryDir csv;
    QVERIFY(copyShipped(csv));
    if (how == "bad csv")
      QVERIFY(writeAll(csv.filePath("numbers3.csv"), "draw,date,d1,d2,d3\n1,1994-10-07,1,9,10\n"));
    QString error;
    bool ok = false;
    if (how == "empty")
      ok = createEmptyDrawDatabase(target, &error);
    else
      ok = createSampleDatabase(how == "no csv" ? csv.filePath("nothing") : csv.path(), target, &error);
    QCOMPARE(ok, works);
    // An error text is set exactly when the build fails; a successful one leaves it empty.
    QCOMPARE(error.isEmpty(), works);

    for (const QString& name : beside) QCOMPARE(readAll(out.filePath(name)), "keep " + name.toUtf8());
    QStringList after = before;
    if (works) {
      after << "Tessaly.db";
      // The folder listing is sorted by name, so the added target must be moved to its place
      // before the two are compared.
      after.sort();
      const QStringList rows = allRows(target);
      // Zero rows also proves that the empty database has all the game tables: a missing one would
      // make allRows return its error as one row.
      QCOMPARE(rows.size(), how == "empty" ? 0 : shippedRows_.size());
    } else if (how == "exists") {
      QVERIFY2(error.contains("exists"), qPrintable(error));
      QCOMPARE(readAll(target), QByteArray("the old target"));
    }
    QCOMPARE(filesIn(out.path()), after);
  }
};

QTEST_GUILESS_MAIN(TestSampleDb)
#include "tst_sample_db.moc"
