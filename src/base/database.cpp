#include "base/database.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sqlite3.h>
#include <type_traits>
#include <utility>

#include "base/numbers.h"

struct Database::WaitBudget {
  int waitedMs = 0;      // waited so far in this statement, or in the shared time
  int shared = 0;        // Transactions and SharedWaits open: their statements share the time
  bool waiting = false;  // a busy-wait hook runs for this connection now
};

namespace {
Database::BusyWaitHook*& innermostHook() {
  static Database::BusyWaitHook* hook = nullptr;
  return hook;
}
}  // namespace

Database::BusyWaitHook::BusyWaitHook(std::function<void()> hook) : hook_(std::move(hook)), outer_(innermostHook()) {
  innermostHook() = this;
}

Database::BusyWaitHook::~BusyWaitHook() {
  // Scopes end in the order they began.
  Q_ASSERT(innermostHook() == this);
  innermostHook() = outer_;
}

// Waits for a file that another program holds, in the steps SQLite's own
// busy timeout takes, up to Database::kBusyTimeoutMs in all for a
// statement, or for all the statements of a transaction or shared wait.
// SQLite counts the calls of each statement afresh (and a spill of the page
// cache in the middle of a large write waits anew in every statement that
// spills), so the time waited is kept here.
int Database::waitWhileBusy(void* budget, int count) {
  static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int kSteps = int(std::size(kDelays));
  auto* b = static_cast<WaitBudget*>(budget);
  if (b->waiting) return 0;  // never waits inside its own wait
  if (count == 0 && b->shared == 0) b->waitedMs = 0;
  const int delay = std::min(kDelays[std::min(count, kSteps - 1)], Database::kBusyTimeoutMs - b->waitedMs);
  if (delay <= 0) return 0;
  // The hooks may run events; whatever reaches this connection meanwhile
  // is refused (ready()), as SQLite's busy handler must not use it.
  b->waiting = true;
  for (BusyWaitHook* h = innermostHook(); h; h = h->outer_)
    if (h->hook_) h->hook_();
  b->waiting = false;
  sqlite3_sleep(delay);
  b->waitedMs += delay;
  return 1;
}

bool Database::waiting() const { return wait_ && wait_->waiting; }

Database::WaitBudget* Database::shareWait(Database& db) {
  if (!db.wait_ || db.waiting()) return nullptr;
  if (db.wait_->shared++ == 0) db.wait_->waitedMs = 0;  // the outermost one starts the time
  return db.wait_.get();
}

void Database::unshareWait(Database& db, WaitBudget* budget) {
  // Only the time it counted itself in: not one of a connection opened
  // again or moved in since.
  if (budget && db.wait_.get() == budget && budget->shared > 0) --budget->shared;
}

Database::Database() = default;
Database::~Database() { close(); }

Database::Database(Database&& other) noexcept { *this = std::move(other); }

Database& Database::operator=(Database&& other) noexcept {
  if (this == &other) return *this;
  // A connection inside its own busy handler stays where it is.
  Q_ASSERT(!waiting() && !other.waiting());
  if (waiting() || other.waiting()) return *this;
  close();
  db_ = std::exchange(other.db_, nullptr);
  wait_ = std::move(other.wait_);
  if (wait_) wait_->shared = 0;  // the scopes on `other` no longer reach it
  path_ = std::move(other.path_);
  lastError_ = std::move(other.lastError_);
  lastDetail_ = std::move(other.lastDetail_);
  lastErrorCode_ = std::exchange(other.lastErrorCode_, 0);
  other.path_.clear();
  other.lastError_.clear();
  other.lastDetail_.clear();
  return *this;
}

QString Database::reasonOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral("他のプログラムが使用中です");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return QStringLiteral("ファイルが壊れています");
    case SQLITE_READONLY: return QStringLiteral("読み取り専用です");
    case SQLITE_CONSTRAINT:
      return QStringLiteral("データベースの制約に合わない値です");
    case SQLITE_FULL:
      return QStringLiteral("ディスクの空きが足りません");
    case SQLITE_IOERR:
      return QStringLiteral("ファイルの読み書きに失敗しました");
    case SQLITE_CANTOPEN:
      return QStringLiteral("ファイルを開けません");
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return QStringLiteral("権限がありません");
    case SQLITE_NOMEM:
      return QStringLiteral("メモリが足りません");
    case SQLITE_TOOBIG:
      return QStringLiteral("値が大きすぎます");
    case SQLITE_ERROR:
      return QStringLiteral("データベースの表か列が見つからないか、形が違います");
    default: return QStringLiteral("コード %1 のデータベースのエラーです").arg(code);
  }
}

QString Database::inParentheses(QString text) {
  while (text.endsWith(QChar(0x3002))) text.chop(1);  // 。
  // Parentheses never stand inside parentheses, and a reason of several
  // lines is no aside: such a text follows the sentence, which the caller
  // ends, on lines of its own.
  if (text.contains(QChar(0xFF08)) || text.contains(QChar(0xFF09)) || text.contains(QLatin1Char('\n')))
    return QChar(0x3002) + QLatin1Char('\n') + text;
  return QChar(0xFF08) + text + QChar(0xFF09);  // （ ）
}

QString Database::shownName(const QString& name) {
  constexpr qsizetype kMax = 40;
  QString out;
  for (qsizetype i = 0; i < name.size();) {
    char32_t c = name[i].unicode();
    qsizetype len = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(name[i], name[i + 1]);
      len = 2;
    }
    QString piece;
    switch (QChar::category(c)) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Other_Surrogate:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        if (c == '\n')
          piece = QStringLiteral("\\n");
        else if (c == '\r')
          piece = QStringLiteral("\\r");
        else if (c == '\t')
          piece = QStringLiteral("\\t");
        else
          piece = QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        break;
      default: piece = name.mid(i, len);
    }
    if (out.size() + piece.size() > kMax) {
      out += QChar(0x2026);  // …
      break;
    }
    out += piece;
    i += len;
  }
  return out;
}

bool Database::fail(const QString& what) {
  lastErrorCode_ = db_ ? sqlite3_extended_errcode(db_) : 0;
  lastError_ = reasonOf(lastErrorCode_);
  lastDetail_ = what;
  if (!db_) return false;
  const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
  lastDetail_ += QStringLiteral(": ") + message;
  // A statement about a table or column that is not there names it; a
  // trigger of the database's own that refuses a write gives its reason.
  // Both texts may come from a file, so they are shown as names are.
  static const QLatin1String kNoTable("no such table: "), kNoColumn("no such column: ");
  if (message.startsWith(kNoTable))
    lastError_ = QStringLiteral("テーブル %1 がありません").arg(shownName(message.mid(kNoTable.size())));
  else if (message.startsWith(kNoColumn))
    lastError_ = QStringLiteral("列 %1 がありません").arg(shownName(message.mid(kNoColumn.size())));
  else if (lastErrorCode_ == SQLITE_CONSTRAINT_TRIGGER)
    lastError_ += QStringLiteral("：") + shownName(message);
  return false;
}

bool Database::ready(const QString& what) {
  lastError_.clear();
  lastDetail_.clear();
  lastErrorCode_ = 0;
  if (!db_) lastError_ = QStringLiteral("データベースが開いていません");
  if (db_ && waiting()) return refuseWhileWaiting(what);
  return db_ != nullptr;
}

bool Database::refuseWhileWaiting(const QString& what) {
  lastErrorCode_ = SQLITE_BUSY;
  lastError_ = QStringLiteral("他のプログラムが使用中のため、待っているところです");
  lastDetail_ = QStringLiteral("refused while the connection waits for another program inside its busy handler: %1")
                    .arg(what.isEmpty() ? QStringLiteral("(no statement)") : what.trimmed());
  return false;
}

bool Database::open(const QString& path, Mode mode) {
  if (waiting()) return refuseWhileWaiting(QStringLiteral("open ") + path);
  close();
  lastError_.clear();
  lastDetail_.clear();
  lastErrorCode_ = 0;
  const QFileInfo info(path);
  if (!info.exists()) {
    lastError_ = QStringLiteral("ファイルがありません: %1").arg(path);
    return false;
  }
  if (info.isDir()) {
    lastError_ = QStringLiteral("%1 はフォルダーです。データベースのファイルを指定してください。").arg(path);
    return false;
  }
  if (!info.isFile()) {
    lastError_ = QStringLiteral("%1 は普通のファイルではありません。").arg(path);
    return false;
  }
  if (!info.isReadable()) {
    lastError_ = QStringLiteral("%1 を読む権限がありません。").arg(path);
    return false;
  }
  sqlite3* db = nullptr;
  // Never create the file: read-write on an existing database only. A
  // connection is used by one thread at a time: SQLite need not lock it.
  // A file from outside is opened as one that nothing else changes: SQLite
  // then takes no lock and makes no journal, -wal or -shm file beside it.
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  QByteArray name = path.toUtf8();
  if (mode == Mode::Untrusted) {
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + "?mode=ro&immutable=1";
  }
  const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    lastDetail_ = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    lastError_ = (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_CANTOPEN
                     ? QStringLiteral("%1 を開けません。読み書きの権限を確かめてください。").arg(path)
                     : QStringLiteral("%1 を開けません（%2）。").arg(path, reasonOf(code));
    lastErrorCode_ = code;
    sqlite3_close(db);
    return false;
  }
  // Another program may hold the file for a moment: wait for it, also at
  // the very first statement.
  auto wait = std::make_unique<WaitBudget>();
  sqlite3_busy_handler(db, waitWhileBusy, wait.get());
  if (mode == Mode::Untrusted) {
    // Nothing in the file's schema runs: no function that is not harmless,
    // no CHECK constraint; no write of any kind; damaged cells caught early.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_exec(db, "PRAGMA trusted_schema=OFF; PRAGMA ignore_check_constraints=ON; PRAGMA cell_size_check=ON;"
                     " PRAGMA query_only=ON;", nullptr, nullptr, nullptr);
  }
  // A file that is not an SQLite database opens fine and fails only at its
  // first statement: probe it now.
  char* err = nullptr;
  const int probe = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err);
  if (probe != SQLITE_OK) {
    lastErrorCode_ = sqlite3_extended_errcode(db);
    lastDetail_ = QString::fromUtf8(err ? err : sqlite3_errstr(probe));
    switch (probe & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        lastError_ = QStringLiteral("%1 は他のプログラムが使用中です。").arg(path);
        break;
      case SQLITE_NOTADB:
        lastError_ = QStringLiteral("%1 はデータベースのファイルではありません。").arg(path);
        break;
      default:
        lastError_ = QStringLiteral("%1 を読めません（%2）。").arg(path, reasonOf(lastErrorCode_));
    }
    sqlite3_free(err);
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  wait_ = std::move(wait);
  path_ = path;
  return true;
}

void Database::close() {
  if (waiting()) {
    refuseWhileWaiting(QStringLiteral("close"));
    return;
  }
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  wait_.reset();
}

namespace {
// Binds every value as a parameter, by its type.
bool bindAll(sqlite3_stmt* st, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int rc;
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(st, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::Bool:
          rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(st, i + 1, v.toDouble());
          break;
        default: {
          const QByteArray text = v.toString().toUtf8();
          rc = sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
      }
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

QVariant columnValue(sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
      return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
      return QVariant();
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                        sqlite3_column_bytes(st, c)));
  }
}
QString columnText(sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
      return numbers::numberText(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(st, c);
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return numbers::numberText(qint64(d));
      return QString::number(d, 'g', 15);
    }
    case SQLITE_NULL:
      return QString();
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                               sqlite3_column_bytes(st, c));
  }
}
}  // namespace

template <class Record>
bool Database::run(const QString& sql, const QVariantList& params, QStringList* fields, Record record) {
  if (!ready(sql)) return false;
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
    return fail(QStringLiteral("cannot prepare \"%1\"").arg(sql.trimmed()));
  if (!st) return true;  // empty statement
  if (!bindAll(st, params)) {
    sqlite3_finalize(st);
    return fail(QStringLiteral("cannot bind the values of \"%1\"").arg(sql.trimmed()));
  }
  const int ncol = sqlite3_column_count(st);
  if (fields)
    for (int c = 0; c < ncol; ++c) *fields << QString::fromUtf8(sqlite3_column_name(st, c));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if constexpr (std::is_same_v<decltype(record(st, ncol)), bool>) {
      if (!record(st, ncol)) {  // the caller has read enough
        rc = SQLITE_DONE;
        break;
      }
    } else {
      record(st, ncol);
    }
  }
  if (rc != SQLITE_DONE) {
    fail(QStringLiteral("\"%1\" failed").arg(sql.trimmed()));
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_finalize(st);
  return true;
}

bool Database::query(const QString& sql, const QVariantList& params, QueryResult* out) {
  if (out) *out = QueryResult{};
  QueryResult result;
  const bool ok = run(sql, params, &result.fields, [&](sqlite3_stmt* st, int ncol) {
    if (!out) return;
    std::vector<QVariant> row;
    row.reserve(size_t(ncol));
    for (int c = 0; c < ncol; ++c) row.push_back(columnValue(st, c));
    result.rows.push_back(std::move(row));
  });
  if (ok && out) *out = std::move(result);
  return ok;
}

bool Database::queryText(const QString& sql, const QVariantList& params, QStringList* fields,
                         const std::function<void(QString* values)>& record) {
  std::vector<QString> values;
  return run(sql, params, fields, [&](sqlite3_stmt* st, int ncol) {
    values.resize(size_t(ncol));
    for (int c = 0; c < ncol; ++c) values[size_t(c)] = columnText(st, c);
    record(values.data());
  });
}

qint64 Database::totalChanges() const { return db_ ? qint64(sqlite3_total_changes64(db_)) : 0; }

bool Database::exec(const QString& sql, const QVariantList& params) {
  return query(sql, params, nullptr);
}

bool Database::queryEach(const QString& sql, const QVariantList& params,
                         const std::function<bool(const std::vector<QVariant>& values)>& record) {
  std::vector<QVariant> values;
  return run(sql, params, nullptr, [&](sqlite3_stmt* st, int ncol) {
    values.resize(size_t(ncol));
    for (int c = 0; c < ncol; ++c) values[size_t(c)] = columnValue(st, c);
    return record(values);
  });
}

Statement::Statement(Database& db, const QString& sql) : db_(db), sql_(sql.trimmed()) {
  if (!db_.ready(sql_)) return;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db_.db_, text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK || !st_) {
    db_.fail(QStringLiteral("cannot prepare \"%1\"").arg(sql_));
    sqlite3_finalize(st_);
    st_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(st_); }

bool Statement::run(const std::vector<qint64>& values) {
  if (!st_) return false;
  if (db_.waiting()) return db_.refuseWhileWaiting(sql_);
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  for (size_t i = 0; i < values.size(); ++i) sqlite3_bind_int64(st_, int(i) + 1, values[i]);
  if (sqlite3_step(st_) == SQLITE_DONE) return true;
  db_.fail(QStringLiteral("\"%1\" failed").arg(sql_));
  return false;
}

bool Database::execScript(const QString& sql) {
  if (!ready(sql)) return false;
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    lastErrorCode_ = sqlite3_extended_errcode(db_);
    lastError_ = reasonOf(lastErrorCode_);
    lastDetail_ = QString::fromUtf8(err ? err : "unknown error");
    sqlite3_free(err);
    return false;
  }
  return true;
}

Transaction::Transaction(Database& db) : db_(db) {
  if (db_.db_ && !db_.waiting() && !sqlite3_get_autocommit(db_.db_)) {
    // One is open already: its statements keep their time, and it stays
    // the one that commits or rolls back.
    db_.lastErrorCode_ = SQLITE_MISUSE;
    db_.lastError_ = QStringLiteral("データベースへの書き込みが既に始まっています");
    db_.lastDetail_ = QStringLiteral("BEGIN refused: a transaction is already open on this connection");
    return;
  }
  shared_ = Database::shareWait(db_);
  begun_ = db_.exec(QStringLiteral("BEGIN IMMEDIATE;"));
  if (!begun_) end();
}

Transaction::~Transaction() {
  if (begun_ && !done_) db_.exec(QStringLiteral("ROLLBACK;"));
  end();
}

void Transaction::end() { Database::unshareWait(db_, std::exchange(shared_, nullptr)); }

bool Transaction::commit() {
  if (!begun_ || done_) return false;
  done_ = true;
  if (db_.exec(QStringLiteral("COMMIT;"))) {
    end();
    return true;
  }
  // A commit that could not finish leaves the transaction open: undo it,
  // keeping the commit's reason for the caller.
  error_ = db_.lastError();
  errorCode_ = db_.lastErrorCode();
  db_.exec(QStringLiteral("ROLLBACK;"));
  end();
  return false;
}

SharedWait::SharedWait(Database& db) : db_(db), counted_(Database::shareWait(db)) {}

SharedWait::~SharedWait() { Database::unshareWait(db_, counted_); }
