#include "app/startup_read.h"

#include <future>

#include "app/quorv_bas.h"
#include "base/draw_database.h"

namespace {
std::future<std::unique_ptr<StartupRead>>& pending() {
  static std::future<std::unique_ptr<StartupRead>> f;
  return f;
}

std::unique_ptr<StartupRead> readAll() {
  auto r = std::make_unique<StartupRead>();
  r->path = drawdb::drawDatabasePath();
  r->opened = DB_OPEN(r->path);
  if (!r->opened) {
    r->openError = DB_CONN.lastError();
    return r;
  }
  r->problems = drawdb::tableProblems(DB_CONN);
  for (int g = 0; g < 5; ++g) {
    if (!r->problems[size_t(g)].isEmpty()) continue;
    ReadAhead& t = r->tables[size_t(g)];
    t.ok = DB_CONN.queryText(drawdb::allDrawsStatement(g), {}, &t.fields, [&t](QString* values) {
      for (qsizetype f = 0; f < t.fields.size(); ++f) t.texts.emplace_back(values[f]);
    });
    if (!t.ok) {
      t.error = DB_CONN.lastError();
      t.texts.clear();
    }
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
  if (r->path != path) return nullptr;
  return r;
}
