/*
 * Keeps saved tickets and chosen-number lists in an SQL file, one row each, and turns their saving
 * moments into text and back. openFile has to succeed first, because it creates the tables that
 * the other calls read and write. A save runs a delete and an insert per text inside one
 * Transaction, while both lists go through readRows, which takes columns by position. The
 * functions that touch the database answer with a bool and put the reason into an optional error
 * string through failed and succeeded.
 */
#include "base/history_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "base/draw_database.h"
#include "base/games.h"

namespace history {

namespace {

// Both tables alike; statements that write them give no column list, so the
// order of the columns is part of the file's layout.
const QString kCreateTables = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS HISTRY (回数 INTEGER, 予想番号 TEXT, 種類 INTEGER, 日付 TEXT, 予備 INTEGER);"
    "CREATE TABLE IF NOT EXISTS HISTRY2 (回数 INTEGER, 予想番号 TEXT, 種類 INTEGER, 日付 TEXT, 予備 INTEGER);");

// Zero-padded with the largest unit first, so comparing two texts compares the moments. listChosen
// orders by this column as text and depends on that.
const QString kStoredForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Always gives false, so a caller can store the reason and leave in one return statement. A null
// error is allowed.
bool failed(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Clears the string so that a reason left by an earlier call is not taken for this one's.
bool succeeded(QString* error) {
  if (error) error->clear();
  return true;
}

// Reads rows of (回数, 予想番号, 種類, 日付) by position.
bool readRows(Database& db, const QString& sql, int game, std::vector<SavedRow>* rows, QString* error) {
  // Cleared before the query, so a failed read leaves an empty list and not the previous rows.
  // With null rows the query still runs and only its success is reported.
  if (rows) rows->clear();
  QueryResult r;
  if (!db.query(sql, {game}, &r)) return failed(error, db.lastError());
  if (rows) {
    rows->reserve(r.rows.size());
    for (const std::vector<QVariant>& v : r.rows) {
      SavedRow row;
      // A missing column leaves the field's default. Columns past the fourth are ignored, which
      // lets listTickets select everything.
      if (v.size() > 0) row.draw = v[0].toInt();
      if (v.size() > 1) row.text = v[1].toString();
      if (v.size() > 2) row.game = v[2].toInt();
      if (v.size() > 3) row.date = v[3].toString();
      rows->push_back(std::move(row));
    }
  }
  return succeeded(error);
}

}  // namespace

// ---------------------------------------------------------------- transaction

// ---------------------------------------------------------------- the file

bool open(Database& db, QString* error) { return openFile(db, drawdb::historyDatabasePath(), error); }

bool openFile(Database& db, const QString& path, QString* error) {
  // The handle is released before the path is looked at, so failing to create the folder or file
  // leaves db closed, not on its former file.
  db.close();
  const QFileInfo info(path);
  if (!info.exists()) {
    // A new machine: the file and its tables come into being here. An empty
    // file is an empty database.
    if (!QDir().mkpath(info.absolutePath()))
      return failed(error, QStringLiteral("%1 を作れません。").arg(info.absolutePath()));
    QFile f(path);
    // NewOnly refuses a file that appeared after the check above, so its contents cannot be
    // truncated here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !info.exists())
      return failed(error, QStringLiteral("%1 を作れません（%2）。").arg(path, f.errorString()));
    f.close();
  }
  if (!db.open(path)) return failed(error, db.lastError());
  // Runs at each opening; IF NOT EXISTS leaves present tables and their rows alone.
  if (!db.execScript(kCreateTables)) {
    // The message is built before close(), while lastError() still belongs to the failed script.
    const QString why = QStringLiteral("%1 に履歴の表を作れません（%2）。").arg(path, db.lastError());
    db.close();
    return failed(error, why);
  }
  return succeeded(error);
}

// ---------------------------------------------------------------- dates

QString dateText(const QDateTime& t) { return t.toString(kStoredForm); }

QDateTime readDate(const QString& stored) {
  const QString s = stored.trimmed();
  if (s.isEmpty()) return {};
  // Ours first, then the forms that the regional settings of older versions
  // wrote (a time of 0:00:00 was left out).
  static const char* const forms[] = {
      "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-M-d H:m:s", "yyyy-M-d H:m",
      "yyyy/M/d H:m:s",      "yyyy/M/d H:m",        "yyyy/M/d",       "yyyy-M-d",
      "yyyy.M.d H:m:s",      "yyyy.M.d",
  };
  // The first form that fits the whole text wins. "2024/5/12" fails the forms with a time and is
  // read by "yyyy/M/d" as midnight of that day.
  for (const char* form : forms) {
    const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(form));
    if (t.isValid()) return t;
  }
  // 2024年5月12日 13:45:07
  static const char* const japanese[] = {"yyyy年M月d日 H:m:s", "yyyy年M月d日"};
  for (const char* form : japanese) {
    // These forms hold 年, 月 and 日, which Latin-1 cannot carry, hence fromUtf8 here.
    const QDateTime t = QDateTime::fromString(s, QString::fromUtf8(form));
    if (t.isValid()) return t;
  }
  return {};
}

QString shownDate(const QString& stored) {
  const QDateTime t = readDate(stored);
  if (!t.isValid()) return stored;
  static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  const QDate d = t.date();
  return QStringLiteral("%1 %2日").arg(japanese.monthName(d.month(), QLocale::LongFormat)).arg(d.day());
}

// ---------------------------------------------------------------- saves

bool saveTickets(Database& db, int draw, int game, const QStringList& tickets, const QDateTime& now,
                 QString* error) {
  // The early returns below leave tx uncommitted, and that is what keeps a half-saved list out of
  // the table.
  Transaction tx(db);
  if (!tx.begun()) return failed(error, db.lastError());
  // Taken once, so the tickets of one save share the same 日付.
  const QString date = dateText(now);
  for (const QString& t : tickets) {
    if (t.isEmpty()) continue;
    // Deleting first also covers a ticket that occurs twice in the list: the second pass removes
    // the row the first one wrote, and one row remains.
    if (!db.exec(QStringLiteral(" DELETE from HISTRY WHERE HISTRY.回数=? AND HISTRY.予想番号=?;"), {draw, t}))
      return failed(error, db.lastError());
    // The values stand in the table's column order; the closing 0 fills 予備.
    if (!db.exec(QStringLiteral(" INSERT INTO HISTRY VALUES (?,?,?,?,?);"), {draw, t, game, date, 0}))
      return failed(error, db.lastError());
  }
  if (!tx.commit()) return failed(error, tx.error());
  return succeeded(error);
}

bool saveChosen(Database& db, int draw, int game, const QString& list, const QDateTime& now, QString* error) {
  Transaction tx(db);
  if (!tx.begun()) return failed(error, db.lastError());
  // The game belongs to the key here because a chosen list does not show its game by its length:
  // "3,7,12" can be a list of LOTO6 as well as of Numbers4.
  if (!db.exec(QStringLiteral(
                   " DELETE from HISTRY2 WHERE HISTRY2.回数=? AND HISTRY2.予想番号=? AND HISTRY2.種類=?;"),
               {draw, list, game}))
    return failed(error, db.lastError());
  if (!db.exec(QStringLiteral(" INSERT INTO HISTRY2 VALUES (?,?,?,?,?);"), {draw, list, game, dateText(now), 0}))
    return failed(error, db.lastError());
  if (!tx.commit()) return failed(error, tx.error());
  return succeeded(error);
}

// ---------------------------------------------------------------- lists

bool listTickets(Database& db, int game, std::vector<SavedRow>* rows, QString* error) {
  // SELECT * fits readRows only while the table begins with 回数, 予想番号, 種類, 日付 in that order.
  return readRows(db, QStringLiteral(" SELECT * from HISTRY WHERE HISTRY.種類=? ORDER BY HISTRY.回数 DESC;"), game,
                  rows, error);
}

bool listChosen(Database& db, int game, std::vector<SavedRow>* rows, QString* error) {
  return readRows(db,
                  QStringLiteral(" SELECT 回数,予想番号,種類,日付 from HISTRY2 WHERE HISTRY2.種類=? "
                                 "ORDER BY HISTRY2.日付 DESC,HISTRY2.回数 DESC;"),
                  game, rows, error);
}

// ---------------------------------------------------------------- deletes

bool deleteTicket(Database& db, int draw, const QString& text, QString* error) {
  if (!db.exec(QStringLiteral(" DELETE from HISTRY WHERE HISTRY.回数=? AND HISTRY.予想番号=?;"), {draw, text}))
    return failed(error, db.lastError());
  return succeeded(error);
}

// game comes before draw here, unlike in the save functions, and the bound values follow the
// statement's order instead. Both are int, so a swap would compile unnoticed.
bool deleteChosen(Database& db, int game, int draw, const QString& text, QString* error) {
  if (!db.exec(QStringLiteral(
                   " DELETE from HISTRY2 WHERE HISTRY2.回数=? AND HISTRY2.予想番号=? AND HISTRY2.種類=?;"),
               {draw, text, game}))
    return failed(error, db.lastError());
  return succeeded(error);
}

}  // namespace history
