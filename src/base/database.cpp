#include "base/database.h"

#include <QFileInfo>
#include <cmath>
#include <sqlite3.h>

#include "base/numbers.h"

Database::~Database() { close(); }

bool Database::fail(const QString& what) {
  lastError_ = what;
  lastErrorCode_ = db_ ? sqlite3_extended_errcode(db_) : 0;
  if (db_) lastError_ += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
  return false;
}

bool Database::open(const QString& path, Mode mode) {
  close();
  lastError_.clear();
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
  const int flags = mode == Mode::Untrusted ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    lastError_ = (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_CANTOPEN
                     ? QStringLiteral("%1 を開けません。読み書きの権限を確かめてください（%2）。").arg(path, why)
                     : QStringLiteral("%1 を開けません（%2）。").arg(path, why);
    sqlite3_close(db);
    return false;
  }
  // Another program may hold the file for a moment: wait for it, also at
  // the very first statement.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (mode == Mode::Untrusted) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA trusted_schema=OFF;", nullptr, nullptr, nullptr);
  }
  // A file that is not an SQLite database opens fine and fails only at its
  // first statement: probe it now.
  char* err = nullptr;
  const int probe = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err);
  if (probe != SQLITE_OK) {
    lastErrorCode_ = sqlite3_extended_errcode(db);
    const QString why = QString::fromUtf8(err ? err : sqlite3_errstr(probe));
    switch (probe & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        lastError_ = QStringLiteral("%1 は他のプログラムが使用中です（%2）。").arg(path, why);
        break;
      case SQLITE_NOTADB:
        lastError_ = QStringLiteral("%1 はデータベースのファイルではありません（%2）。").arg(path, why);
        break;
      default:
        lastError_ = QStringLiteral("%1 を読めません（%2）。").arg(path, why);
    }
    sqlite3_free(err);
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  path_ = path;
  return true;
}

void Database::close() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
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
  lastError_.clear();
  lastErrorCode_ = 0;
  if (!db_) {
    lastError_ = QStringLiteral("the database is not open");
    return false;
  }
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
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) record(st, ncol);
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

bool Database::execScript(const QString& sql) {
  lastError_.clear();
  lastErrorCode_ = 0;
  if (!db_) {
    lastError_ = QStringLiteral("the database is not open");
    return false;
  }
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    lastError_ = QString::fromUtf8(err ? err : "unknown error");
    lastErrorCode_ = sqlite3_extended_errcode(db_);
    sqlite3_free(err);
    return false;
  }
  return true;
}

Transaction::Transaction(Database& db) : db_(db) { begun_ = db_.exec(QStringLiteral("BEGIN IMMEDIATE;")); }

Transaction::~Transaction() {
  if (begun_ && !done_) db_.exec(QStringLiteral("ROLLBACK;"));
}

bool Transaction::commit() {
  if (!begun_ || done_) return false;
  done_ = true;
  if (db_.exec(QStringLiteral("COMMIT;"))) return true;
  // A commit that could not finish leaves the transaction open: undo it,
  // keeping the commit's reason for the caller.
  error_ = db_.lastError();
  db_.exec(QStringLiteral("ROLLBACK;"));
  return false;
}
