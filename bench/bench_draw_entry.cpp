// The entry window opened on the full sample database, with and without a
// stored LOTO6 draw numbered 2,147,483,647: its draw-number lists must cost
// the same whatever the numbers. Counters: the resident memory the opened
// window adds (MB).
#include <benchmark/benchmark.h>

#include <QFile>

#include "base/database.h"
#include "base/draw_database.h"
#include "bench_support.h"
#include "draw_entry/frm_input.h"

namespace {
double residentMb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

bool storeHugeDraw(bool on) {
  Database db;
  if (!db.open(drawdb::drawDatabasePath())) return false;
  return on ? db.exec(QStringLiteral("INSERT INTO LOTO6 VALUES (2147483647, 1, 2, 3, 4, 5, 6, 7);"))
            : db.exec(QStringLiteral("DELETE FROM LOTO6 WHERE 回数 = 2147483647;"));
}

void openEntry(benchmark::State& state, bool huge) {
  benchsupport::prepareData();
  windows::provide<frmINPUT>();
  if (huge && !storeHugeDraw(true)) {
    state.SkipWithError("cannot store the draw");
    return;
  }
  mainWindow();
  QCoreApplication::processEvents();
  double added = 0;
  for (auto _ : state) {
    const double before = residentMb();
    frmINPUT* w = windows::show<frmINPUT>();
    QCoreApplication::processEvents();  // and painted
    added = std::max(added, residentMb() - before);
    benchmark::DoNotOptimize(w->box(10)->listCount());
    state.PauseTiming();
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["added_MB"] = added;
  benchsupport::closeMain();
  if (huge) storeHugeDraw(false);
}
}  // namespace

BENCHMARK_CAPTURE(openEntry, Open, false)->Name("DrawEntry/Open")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEntry, OpenWithHugeDrawNumber, true)
    ->Name("DrawEntry/OpenWithHugeDrawNumber")
    ->Unit(benchmark::kMillisecond);
