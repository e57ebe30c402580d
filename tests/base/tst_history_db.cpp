// The history database: the file and its tables, the two saves, the lists
// and the deletes, the stored dates and the ticket texts.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "base/database.h"
#include "base/draw_database.h"
#include "base/history_db.h"

namespace {
// Fixed times instead of the clock, so that stored rows can be compared as whole strings. The
// first is the earlier one, which lets the tests tell a replaced row from a kept one. The second
// has a one-digit hour and minute and must come out padded, as 09:05:00.
const QDateTime kMay12(QDate(2025, 5, 12), QTime(13, 45, 7));
const QDateTime kMay19(QDate(2025, 5, 19), QTime(9, 5, 0));

// Every row of a table, "回数|予想番号|種類|日付|fifth", in rowid order.
QStringList tableRows(Database& db, const QString& table) {
  QueryResult r;
  // A table name cannot be bound as a parameter, so it is pasted in; callers pass only literals. A
  // failed query gives the single entry "error", which cannot be taken for an empty table.
  if (!db.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid;").arg(table), &r)) return {QStringLiteral("error")};
  QStringList out;
  for (const auto& row : r.rows) {
    QStringList cells;
    // Integers and texts look alike after this, so a comparison of rows says nothing about the
    // stored types. savingTwiceForOneDrawKeepsOneRowPerTicket asks typeof() for those.
    for (const QVariant& v : row) cells << v.toString();
    out << cells.join('|');
  }
  return out;
}

// Keeps the order of the listing and drops game and date, so a comparison checks which rows came
// back and in what order.
QStringList listed(const std::vector<history::SavedRow>& rows) {
  QStringList out;
  for (const history::SavedRow& r : rows) out << QStringLiteral("%1 %2").arg(r.draw).arg(r.text);
  return out;
}
}  // namespace

// The tests share one temporary folder and one history path inside it, while each opens its own
// Database. Qt runs the slots in the order they stand here, after initTestCase. Most tests begin
// with fresh(), which deletes the file an earlier test left; the first two handle files
// themselves, because a missing or unusable file is what they are about.
class TestHistoryDb : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  // A fresh history database, opened.
  bool fresh(Database& db) {
    // The result is ignored because a file that is not there is fine too. What matters is that no
    // rows of an earlier test remain.
    QFile::remove(drawdb::historyDatabasePath());
    QString error;
    if (!history::open(db, &error)) {
      // QVERIFY returns without a value and so cannot stand in a bool function. The reason goes
      // out as a warning, and the caller's QVERIFY turns the false into a failure.
      qWarning("%s", qPrintable(error));
      return false;
    }
    return true;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Has to happen before anything asks for the history path, so that the tests work in the
    // temporary folder and not in the user's own application data.
    qputenv("APPDATA", dir_.path().toUtf8());
  }

  void createsAMissingFileAndItsTables() {
    const QString path = drawdb::historyDatabasePath();
    // Only the end is compared, since the temporary folder in front of it has a different name on
    // each run.
    QVERIFY(path.endsWith(QStringLiteral("/Quorvane/Lumarix/data/Tessaly_h.db")));
    // Takes away the whole tree, the temporary folder included, so that open() must cope with
    // missing folders and not just a missing file.
    QDir(dir_.path()).removeRecursively();
    QVERIFY(!QFile::exists(path));
    Database db;
    // Starts with text in it to show that a successful open empties the error string.
    QString error = QStringLiteral("left over");
    QVERIFY2(history::open(db, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(QFile::exists(path));
    for (const QString& table : {QStringLiteral("HISTRY"), QStringLiteral("HISTRY2")}) {
      QueryResult r;
      QVERIFY(db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid;"), {table}, &r));
      // QCOMPARE leaves the test on a mismatch, so the indexing below never reaches past the rows.
      QCOMPARE(r.rows.size(), size_t(5));
      QCOMPARE(r.rows[0][0].toString(), QStringLiteral("回数"));
      QCOMPARE(r.rows[1][0].toString(), QStringLiteral("予想番号"));
      QCOMPARE(r.rows[2][0].toString(), QStringLiteral("種類"));
      QCOMPARE(r.rows[3][0].toString(), QStringLiteral("日付"));
      // The fifth column is checked by type alone; its name is not compared.
      const QStringList types{"INTEGER", "TEXT", "INTEGER", "TEXT", "INTEGER"};
      for (int c = 0; c < 5; ++c) QCOMPARE(r.rows[size_t(c)][1].toString(), types[c]);
    }
    // Opening it again keeps what it holds.
    QVERIFY(history::saveTickets(db, 300, 6, {"1,2,3,4,5,6"}, kMay12, &error));
    // The second open() runs its table creation against a file that already has tables and a row.
    // The row must survive that. Its last cell is 0 although saveTickets is given no value for
    // that column.
    db.close();
    QVERIFY2(history::open(db, &error), qPrintable(error));
    QCOMPARE(tableRows(db, "HISTRY"), QStringList{"300|1,2,3,4,5,6|6|2025-05-12 13:45:07|0"});
  }

  void aFileThatCannotBeOpenedIsRefused() {
    QString error;
    Database db;
    // A folder in the file's place.
    const QString folder = dir_.filePath("folder.db");
    // Makes a folder whose name looks like a database file, so the name alone cannot decide the
    // case.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!history::openFile(db, folder, &error));
    QVERIFY(!db.isOpen());
    QVERIFY2(error.contains("フォルダー"), qPrintable(error));
    // A file that is no database.
    const QString text = dir_.filePath("notes.db");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // SQLite does not look at the contents when it opens a file, only at the first access.
    // openFile therefore has to touch the database before it can report success, and must close
    // the connection again when that fails.
    f.write("this is no history of anything, only a line of text\n");
    f.close();
    // Emptied so that the message checked below must come from this attempt and not from the
    // folder case.
    error.clear();
    QVERIFY(!history::openFile(db, text, &error));
    QVERIFY(!db.isOpen());
    QVERIFY(!error.isEmpty());
    // The same through the program's own path.
    QFile::remove(drawdb::historyDatabasePath());
    // QFile::copy neither overwrites a file nor creates folders. Hence the removal just before,
    // and the need for the data folder that the preceding test leaves behind.
    QVERIFY(QFile::copy(text, drawdb::historyDatabasePath()));
    error.clear();
    QVERIFY(!history::open(db, &error));
    QVERIFY(!error.isEmpty());
    QFile::remove(drawdb::historyDatabasePath());
  }

  void savingTwiceForOneDrawKeepsOneRowPerTicket() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    const QStringList tickets{"1,5,12,20,28,33", "2,6,13,21,29,34"};
    QVERIFY2(history::saveTickets(db, 300, 6, tickets, kMay12, &error), qPrintable(error));
    // Same draw and same tickets, later date: the rows are replaced, not added to. Two rows
    // remain, both dated May 19.
    QVERIFY2(history::saveTickets(db, 300, 6, tickets, kMay19, &error), qPrintable(error));
    // The extra parentheses keep the commas between the list entries from being read as further
    // arguments of the macro.
    QCOMPARE(tableRows(db, "HISTRY"), (QStringList{"300|1,5,12,20,28,33|6|2025-05-19 09:05:00|0",
                                                   "300|2,6,13,21,29,34|6|2025-05-19 09:05:00|0"}));
    // Values go in with their own types.
    QueryResult r;
    QVERIFY(db.query("SELECT typeof(回数), typeof(予想番号), typeof(種類), typeof(日付) FROM HISTRY;", &r));
    QCOMPARE(r.rows[0][0].toString(), QStringLiteral("integer"));
    QCOMPARE(r.rows[0][1].toString(), QStringLiteral("text"));
    QCOMPARE(r.rows[0][2].toString(), QStringLiteral("integer"));
    QCOMPARE(r.rows[0][3].toString(), QStringLiteral("text"));
  }

  void theSameTicketForTwoDrawsIsTwoRows() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveTickets(db, 300, 5, {"3,9,14,22,30"}, kMay12, &error));
    QVERIFY(history::saveTickets(db, 301, 5, {"3,9,14,22,30"}, kMay12, &error));
    // The draw is part of what identifies a ticket. This save replaces the row of draw 301 and
    // must leave the one of draw 300 with its May 12 date.
    QVERIFY(history::saveTickets(db, 301, 5, {"3,9,14,22,30"}, kMay19, &error));
    QCOMPARE(tableRows(db, "HISTRY"), (QStringList{"300|3,9,14,22,30|5|2025-05-12 13:45:07|0",
                                                   "301|3,9,14,22,30|5|2025-05-19 09:05:00|0"}));
  }

  void emptyTicketsAreSkipped() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveTickets(db, 40, 3, {"", "3,15,27", ""}, kMay12, &error));
    QCOMPARE(tableRows(db, "HISTRY"), QStringList{"40|3,15,27|3|2025-05-12 13:45:07|0"});
    // Having nothing to save counts as success, both for an empty list and for a list of empty
    // texts. Draw 41 adds no row, so the count stays at 1.
    QVERIFY(history::saveTickets(db, 41, 3, {}, kMay12, &error));
    QVERIFY(history::saveTickets(db, 41, 3, {""}, kMay12, &error));
    QCOMPARE(tableRows(db, "HISTRY").size(), 1);
  }

  void aFailureHalfWayKeepsNothingOfTheSave() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveTickets(db, 300, 4, {"1,12,23,34"}, kMay12, &error));
    // Refuses only the ticket text 'x', which lets a save fail after an earlier ticket of the same
    // call has gone through. RAISE(ABORT) undoes just its own statement and leaves the transaction
    // open, so the rollback is up to saveTickets.
    QVERIFY(db.execScript("CREATE TRIGGER refuse_x BEFORE INSERT ON HISTRY WHEN NEW.予想番号='x' "
                          "BEGIN SELECT RAISE(ABORT,'x is refused'); END;"));
    error.clear();
    // The first ticket replaces the saved row, the second fails.
    QVERIFY(!history::saveTickets(db, 300, 4, {"1,12,23,34", "x", "2,13,24,35"}, kMay19, &error));
    QVERIFY2(error.contains("x is refused"), qPrintable(error));
    // The May 12 date proves the rollback: without it the first ticket would already carry May 19.
    // The third ticket must be absent as well.
    QCOMPARE(tableRows(db, "HISTRY"), QStringList{"300|1,12,23,34|4|2025-05-12 13:45:07|0"});
    // The connection is out of the transaction: the next save works.
    QVERIFY2(history::saveTickets(db, 300, 4, {"2,13,24,35"}, kMay19, &error), qPrintable(error));
    // The restored ticket and the newly saved one. SQLite refuses to begin a transaction inside
    // another, so a missing rollback would have made this save fail.
    QCOMPARE(tableRows(db, "HISTRY").size(), 2);

    // The same for a chosen-number list.
    QVERIFY(history::saveChosen(db, 300, 4, "1,12", kMay12, &error));
    // Created after the first saveChosen, since it refuses every insert. The old row must still be
    // there afterwards, even though the failed save was meant to replace it.
    QVERIFY(db.execScript("CREATE TRIGGER refuse_all BEFORE INSERT ON HISTRY2 "
                          "BEGIN SELECT RAISE(ABORT,'full'); END;"));
    QVERIFY(!history::saveChosen(db, 300, 4, "1,12", kMay19, &error));
    QVERIFY2(error.contains("full"), qPrintable(error));
    QCOMPARE(tableRows(db, "HISTRY2"), QStringList{"300|1,12|4|2025-05-12 13:45:07|0"});
  }

  void aChosenListOfAnotherGameStays() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveChosen(db, 120, 6, "3,12,27", kMay12, &error));
    QVERIFY(history::saveChosen(db, 120, 5, "3,12,27", kMay12, &error));
    // The game belongs to the identity of a chosen list, so only the row of game 6 is replaced. It
    // comes back with a new rowid, which is why it stands behind the row of game 5 in the
    // comparison.
    QVERIFY(history::saveChosen(db, 120, 6, "3,12,27", kMay19, &error));
    QCOMPARE(tableRows(db, "HISTRY2"), (QStringList{"120|3,12,27|5|2025-05-12 13:45:07|0",
                                                    "120|3,12,27|6|2025-05-19 09:05:00|0"}));
    // The game comes before the draw here, the reverse of saveChosen. Both are integers, so the
    // compiler would not notice a swap.
    QVERIFY(history::deleteChosen(db, 6, 120, "3,12,27", &error));
    QCOMPARE(tableRows(db, "HISTRY2"), QStringList{"120|3,12,27|5|2025-05-12 13:45:07|0"});
    // Twenty chosen numbers are one list.
    QStringList twenty;
    // The even numbers 2 to 40. They are saved as one comma-joined text and must come back as one
    // row with twenty parts.
    for (int n = 1; n <= 20; ++n) twenty << QString::number(2 * n);
    QVERIFY(history::saveChosen(db, 121, 6, twenty.join(','), kMay12, &error));
    std::vector<history::SavedRow> rows;
    QVERIFY(history::listChosen(db, 6, &rows, &error));
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].text.split(',').size(), 20);
  }

  void ticketsListHighestDrawFirst() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveTickets(db, 300, 6, {"1,2,3,4,5,6", "7,8,9,10,11,12"}, kMay12, &error));
    QVERIFY(history::saveTickets(db, 301, 6, {"13,14,15,16,17,18"}, kMay12, &error));
    // The lowest draw is saved last and with the latest date, yet must be listed last: neither
    // date nor order of saving outranks the draw number. The two tickets of draw 300 keep the
    // order in which they were given.
    QVERIFY(history::saveTickets(db, 299, 6, {"19,20,21,22,23,24"}, kMay19, &error));
    QVERIFY(history::saveTickets(db, 302, 7, {"1,2,3,4,5,6,7"}, kMay19, &error));
    std::vector<history::SavedRow> rows;
    QVERIFY2(history::listTickets(db, 6, &rows, &error), qPrintable(error));
    QCOMPARE(listed(rows), (QStringList{"301 13,14,15,16,17,18", "300 1,2,3,4,5,6", "300 7,8,9,10,11,12",
                                        "299 19,20,21,22,23,24"}));
    QCOMPARE(rows[0].game, 6);
    QCOMPARE(rows[0].date, QStringLiteral("2025-05-12 13:45:07"));
    // A game without rows is a success with an empty result. The vector still holds four rows from
    // the listing before, so listTickets must clear it and not append.
    QVERIFY(history::listTickets(db, 3, &rows, &error));
    QVERIFY(rows.empty());
  }

  void chosenListsListNewestSaveFirst() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveChosen(db, 300, 5, "1,2", kMay12, &error));
    QVERIFY(history::saveChosen(db, 302, 5, "3,4", kMay12, &error));
    // Draw 299 has the latest date and must come first despite its low number. Draws 302 and 300
    // share a date, and of these the one saved later leads. The row of game 4 must not show up.
    QVERIFY(history::saveChosen(db, 299, 5, "5,6", kMay19, &error));
    QVERIFY(history::saveChosen(db, 303, 4, "7,8", kMay19, &error));
    std::vector<history::SavedRow> rows;
    QVERIFY2(history::listChosen(db, 5, &rows, &error), qPrintable(error));
    QCOMPARE(listed(rows), (QStringList{"299 5,6", "302 3,4", "300 1,2"}));
  }

  void deletingATicketKeepsTheOthers() {
    Database db;
    QVERIFY(fresh(db));
    QString error;
    QVERIFY(history::saveTickets(db, 300, 3, {"1,12,23", "2,13,24"}, kMay12, &error));
    QVERIFY(history::saveTickets(db, 301, 3, {"1,12,23"}, kMay12, &error));
    // Draw 301 holds the same text and must stay, so the delete has to match draw and text
    // together.
    QVERIFY(history::deleteTicket(db, 300, "1,12,23", &error));
    std::vector<history::SavedRow> rows;
    QVERIFY(history::listTickets(db, 3, &rows, &error));
    QCOMPARE(listed(rows), (QStringList{"301 1,12,23", "300 2,13,24"}));
    // A text with a quote is only a value.
    QVERIFY(history::deleteTicket(db, 300, "x' OR 1=1 --", &error));
    QVERIFY(history::listTickets(db, 3, &rows, &error));
    QCOMPARE(rows.size(), size_t(2));
    // A closed connection says why.
    db.close();
    QVERIFY(!history::deleteTicket(db, 301, "1,12,23", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!history::listTickets(db, 3, &rows, &error));
    // A failed listing must also empty the vector, which held two rows, so that a caller cannot
    // show stale ones.
    QVERIFY(rows.empty());
  }

  void datesAreStoredInOneFormAndShownAsMonthAndDay() {
    QCOMPARE(history::dateText(kMay12), QStringLiteral("2025-05-12 13:45:07"));
    // Reading back gives the very same time because the constant has no milliseconds; the stored
    // form ends at the seconds.
    QCOMPARE(history::readDate("2025-05-12 13:45:07"), kMay12);
    QCOMPARE(history::shownDate("2025-05-12 13:45:07"), QStringLiteral("5月 12日"));
    // Older local forms.
    QCOMPARE(history::readDate("2019/05/12 13:45:07"), QDateTime(QDate(2019, 5, 12), QTime(13, 45, 7)));
    // Month, day and hour may have one digit. A date without a time, as on the next line, reads as
    // midnight.
    QCOMPARE(history::readDate("2019/5/2 8:05:00"), QDateTime(QDate(2019, 5, 2), QTime(8, 5, 0)));
    QCOMPARE(history::readDate("2019/11/03"), QDateTime(QDate(2019, 11, 3), QTime(0, 0)));
    QCOMPARE(history::shownDate("2019/11/03 23:59:59"), QStringLiteral("11月 3日"));
    QCOMPARE(history::shownDate("2019/1/9"), QStringLiteral("1月 9日"));
    // What is no date shows as it is.
    QVERIFY(!history::readDate("").isValid());
    QVERIFY(!history::readDate("yesterday").isValid());
    QCOMPARE(history::shownDate("yesterday"), QStringLiteral("yesterday"));
    // Shaped like a date, but there is no month 13, so the text must come back unchanged instead
    // of being moved into the next year.
    QCOMPARE(history::shownDate("2019/13/45"), QStringLiteral("2019/13/45"));
    QCOMPARE(history::shownDate(""), QString());
  }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryDb)
#include "tst_history_db.moc"
