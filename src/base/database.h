#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A whole result read forward and kept: field names and every record. Values
// are as SQLite returned them (integers as qint64, texts as QString, NULL as
// an invalid QVariant).
struct QueryResult {
  QStringList fields;
  std::vector<std::vector<QVariant>> rows;
  bool atEnd() const { return rows.empty(); }
};

// One connection to an SQLite file through the C API. Statements are prepared
// with every outside value bound as a parameter; failures come back to the
// caller with a message, never as an exception.
class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  // A connection moves to its new owner whole (the one moved from is
  // closed), for example from the thread that opened it to the one that
  // goes on using it.
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;

  // How long a statement waits for a file that another program holds;
  // the statements of one Transaction (or of one SharedWait) share that
  // time, so that a transaction or a series of reads waits for another
  // program once, however many statements (or spills of its page cache)
  // find the file held.
  static constexpr int kBusyTimeoutMs = 2000;
  // While one lives, its function is called on the thread that waits each
  // time before it sleeps (at most about 100 ms apart) while a statement
  // waits for a file that another program holds: a window lets its paint
  // events through then, a test releases the file, so that the wait ends on
  // that event and not on a clock. Hooks nest: every living one is called,
  // the innermost first, and each ends with its scope. Make one only while
  // no other thread uses a database.
  //
  // A hook runs inside SQLite's busy handler of the connection that waits,
  // where that connection must not be used: until the hook returns, that
  // connection refuses every statement (with a reason of its own, see
  // waiting()), and close(), open() and a move do nothing to it.
  class BusyWaitHook {
   public:
    explicit BusyWaitHook(std::function<void()> hook);
    ~BusyWaitHook();
    BusyWaitHook(const BusyWaitHook&) = delete;
    BusyWaitHook& operator=(const BusyWaitHook&) = delete;

   private:
    friend class Database;
    std::function<void()> hook_;
    BusyWaitHook* outer_ = nullptr;
  };
  // Whether this connection is waiting for another program right now, with
  // a busy-wait hook running: its statements are then refused at once
  // (lastError() says the database is being waited for; the code is
  // SQLite's busy code, so callers take it as a file held).
  bool waiting() const;

  // ReadWrite: the program's own files. ReadOnly: the program's own file,
  // only read, with the locks that keep a read consistent. Untrusted: a
  // file from outside that is only to be read: opened read-only as a file
  // nothing else changes (no lock, nothing created beside it), SQLite's
  // defensive mode on, no write allowed and nothing in its schema run or
  // trusted (triggers, views, CHECK constraints, functions in indexes).
  enum class Mode { ReadWrite, ReadOnly, Untrusted };

  // Opens an existing database file for reading and writing; never creates
  // one. Fails, with the reason in lastError() for the user, on a missing
  // file, a folder, a file that may not be read, and a file that is not an
  // SQLite database (probed with a first statement, which waits for a file
  // that another program holds for a moment).
  bool open(const QString& path, Mode mode = Mode::ReadWrite);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  QString path() const { return path_; }

  // Runs one statement with the given parameters bound in order and reads
  // every record. Returns false (result left empty) on failure.
  bool query(const QString& sql, const QVariantList& params, QueryResult* out);
  bool query(const QString& sql, QueryResult* out) { return query(sql, {}, out); }
  // The same, every value read as the text that grids show (integers in
  // decimal, other numbers as short as they read, texts as they are, NULL
  // as "") and handed over record by record as it is read, never held
  // whole: `fields` gets the field names before the first record, `record`
  // the texts of each record in field order (to take over). A failure may
  // come after some records.
  bool queryText(const QString& sql, const QVariantList& params, QStringList* fields,
                 const std::function<void(QString* values)>& record);
  // Runs one statement that returns no rows (or whose rows are not needed).
  bool exec(const QString& sql, const QVariantList& params = {});
  // Runs several statements separated by ";" (no parameters); for schema set-up.
  bool execScript(const QString& sql);
  // Runs one statement and hands each record's values to `record` as it is
  // read, never holding the result whole; `record` returns false to stop
  // reading (the call then succeeds).
  bool queryEach(const QString& sql, const QVariantList& params,
                 const std::function<bool(const std::vector<QVariant>& values)>& record);

  // Why the last call failed, in a few Japanese words for the user; never
  // SQLite's own English or a statement.
  QString lastError() const { return lastError_; }
  // The same for the developer: the statement and SQLite's message.
  QString lastDetail() const { return lastDetail_; }
  // The words for the user for an SQLite result code.
  static QString reasonOf(int code);
  // A name or text that comes from a file (a table, a column, a trigger's
  // message) as a message may show it: one line, every control, format or
  // line-separator character written as an escape (a line break as \n,
  // U+202E as \u202E), cut to about 40 characters with "…".
  static QString shownName(const QString& name);
  // A reason or sentence set in （ ） at the end of a sentence of a
  // message, just before the caller's closing "。": "（text）" without the
  // text's own closing full stops, so that the sentence ends in one. A text
  // that holds parentheses of its own, or several lines, is never set in
  // parentheses: the sentence ends first and the text follows it on a line
  // of its own ("。\ntext", the caller's "。" closing it).
  static QString inParentheses(QString text);

  friend class Statement;
  friend class Transaction;
  friend class SharedWait;
  // SQLite's extended result code of the last failure (0 when the last
  // failure was not SQLite's).
  int lastErrorCode() const { return lastErrorCode_; }
  sqlite3* handle() const { return db_; }
  // Rows changed through this connection since it was opened (0 when closed).
  qint64 totalChanges() const;

 private:
  bool fail(const QString& what);
  // Clears the last failure; false (with the reason) when not open, or
  // when the connection waits inside its own busy handler (`what`: the
  // statement refused, for lastDetail()).
  bool ready(const QString& what = {});
  bool refuseWhileWaiting(const QString& what);
  // Prepares `sql`, binds `params`, names the fields and calls `record` with
  // the statement on each record in turn.
  template <class Record>
  bool run(const QString& sql, const QVariantList& params, QStringList* fields, Record record);
  // How long this connection has waited for another program: per
  // statement, or in all while a Transaction or SharedWait lives; and
  // whether it is waiting now.
  struct WaitBudget;
  std::unique_ptr<WaitBudget> wait_;
  // A Transaction or SharedWait counts itself in the connection's shared
  // time and out again (the first one in starts the time afresh).
  static WaitBudget* shareWait(Database& db);
  static void unshareWait(Database& db, WaitBudget* budget);
  static int waitWhileBusy(void* budget, int count);
  sqlite3* db_ = nullptr;
  QString path_;
  QString lastError_;
  QString lastDetail_;
  int lastErrorCode_ = 0;
};

// One statement prepared once and run for many rows of whole numbers (each
// run binds its values in order); failures land in the database's
// lastError().
class Statement {
 public:
  Statement(Database& db, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool prepared() const { return st_ != nullptr; }
  bool run(const std::vector<qint64>& values);

 private:
  Database& db_;
  QString sql_;
  sqlite3_stmt* st_ = nullptr;
};

// One transaction on `db`: BEGIN IMMEDIATE when made, COMMIT at commit(),
// ROLLBACK when it ends without a commit. Its statements, the BEGIN and the
// COMMIT among them, wait for another program Database::kBusyTimeoutMs in
// all (inside a SharedWait, what is left of that one's time): once that
// time is spent, a statement that finds the file held fails at once (a
// spill of the page cache is then put off to the commit, which fails and
// rolls back). Transactions do not nest: one made while a transaction is
// open on `db` is not begun (db.lastError() says so) and leaves the open
// one and its time as they were.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool begun() const { return begun_; }
  // False (and rolled back) when the commit fails; error() tells why and
  // errorCode() is SQLite's extended result code.
  bool commit();
  QString error() const { return error_; }
  int errorCode() const { return errorCode_; }

 private:
  Database& db_;
  bool begun_ = false;
  bool done_ = false;
  Database::WaitBudget* shared_ = nullptr;  // the time it counts itself in
  QString error_;
  int errorCode_ = 0;
  void end();
};

// While it lives, the statements on `db` that find the file held by another
// program wait Database::kBusyTimeoutMs in all, as those of a Transaction
// do: a series of reads waits for another program once, then each read
// that still finds the file held fails at once (and one that finds it free
// goes on). Scopes nest; the outermost one's time counts.
class SharedWait {
 public:
  explicit SharedWait(Database& db);
  ~SharedWait();
  SharedWait(const SharedWait&) = delete;
  SharedWait& operator=(const SharedWait&) = delete;

 private:
  Database& db_;
  Database::WaitBudget* counted_ = nullptr;  // the time it counts itself in
};
