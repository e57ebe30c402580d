// Reading the draw tables into grids, measured on the full sample database.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/query_grid.h"
#include "base/database.h"
#include "base/draw_database.h"
#include "base/sample_db.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"

namespace {
// The full sample database, built once for every benchmark.
const QString& fullDatabase() {
  static QTemporaryDir dir;
  static QString path;
  if (path.isEmpty()) {
    path = dir.filePath("Tessaly.db");
    QString error;
    if (!createSampleDatabase(QStringLiteral(LUMARIX_DRAWS_DIR), path, &error))
      qFatal("cannot build the sample database: %s", qPrintable(error));
  }
  return path;
}
}  // namespace

// The five hidden draw-table grids filled as at start-up: read, bind.
static void BM_ReadAllTablesIntoGrids(benchmark::State& state) {
  Database db;
  if (!db.open(fullDatabase())) state.SkipWithError("cannot open the database");
  FlexGrid grids[5];
  for (auto _ : state) {
    for (int g = 0; g < 5; ++g) {
      bindQuery(&grids[g], db, drawdb::allDrawsStatement(g));
    }
    benchmark::DoNotOptimize(grids[4].rows());
  }
}
BENCHMARK(BM_ReadAllTablesIntoGrids)->Unit(benchmark::kMillisecond);

// The largest list (Numbers4, 7109 draws) bound and laid out with its
// picture columns.
static void BM_BindAndLayOutLargestList(benchmark::State& state) {
  Database db;
  if (!db.open(fullDatabase())) state.SkipWithError("cannot open the database");
  for (auto _ : state) {
    FlexGrid grid;
    grid.setRowHeightAll(315);
    bindQuery(&grid, db, drawdb::listStatement(3), 9);
    grid.setCols(9);
    grid.setColWidth(0, 20);
    grid.setColWidth(1, 900);
    for (int c = 2; c <= 5; ++c) grid.setColWidth(c, 0);
    for (int c = 6; c <= 8; ++c) grid.setColWidth(c, 1215);
    twips::place(&grid, 2250, 750, 4865, 8535);
    int drawn = 0;
    for (int row = 1; row < grid.rows() && grid.rowIsVisible(row); ++row) ++drawn;
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(BM_BindAndLayOutLargestList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {  // shared by every benchmark file
  // The heap figures of the memory benchmarks count what is in use; chunks
  // that the allocator keeps in its per-thread cache look in use too and
  // swing the figure by tens of kB. Those benchmarks run without that cache.
  bool memory = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0 && std::strstr(argv[i], "Memory")) memory = true;
  if (memory && !qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("tcache_count"))) {
    qputenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
    ::execv("/proc/self/exe", argv);  // returns only on failure: go on with the cache
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
