/*
 * Reads the whole draw database on a worker thread and hands the result over through one shared
 * future. Rows and connection sit in a single heap object, so they change owner together. Taking
 * empties the future, so a second take yields null until another start.
 */
#include "app/startup_read.h"

#include <future>

#include "base/draw_database.h"
#include "base/draw_list.h"

namespace {
std::future<std::unique_ptr<StartupRead>>& pending() {
  static std::future<std::unique_ptr<StartupRead>> f;
  return f;
}

std::unique_ptr<StartupRead> readAll() {
  auto r = std::make_unique<StartupRead>();
  r->path = drawdb::drawDatabasePath();
  Database& db = r->connection;
  r->opened = db.open(r->path);
  if (!r->opened) {
    r->openError = db.lastError();
    return r;
  }
  r->problems = drawdb::tableProblems(db);
  for (int g = 0; g < 5; ++g) {
    // A table with a reported problem keeps ok false and null bindings; the other games are still
    // read.
    if (!r->problems[size_t(g)].isEmpty()) continue;
    ReadAhead& t = r->tables[size_t(g)];
    QStringList fields;
    std::unique_ptr<GridBinding> b;
    t.ok = db.queryText(drawdb::allDrawsStatement(g), {}, &fields, [&](QString* values) {
      if (!b) b = std::make_unique<GridBinding>(1, 1, fields);
      b->add(values);
    });
    if (!t.ok) {
      t.error = db.lastError();
      continue;
    }
    if (!b) b = std::make_unique<GridBinding>(1, 1, fields);  // no records
    // The copy must be made before b is moved away.
    t.list = b->copy(drawListLayout(g).cols);
    t.table = std::move(b);
  }
  return r;
}
}  // namespace

void startStartupRead() {
  if (!pending().valid()) pending() = std::async(std::launch::async, readAll);
}

std::unique_ptr<StartupRead> takeStartupRead(const QString& path) {
  if (!pending().valid()) return nullptr;
  std::unique_ptr<StartupRead> r = pending().get();
  // A result for another path is dropped here, along with its connection.
  if (r->path != path) return nullptr;
  return r;
}
