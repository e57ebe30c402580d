// The appearance-interval window on the full sample database: the Numbers4
// interval table with its digit summary and ranking row, then its bar graph,
// over all draws; the LOTO6 table.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "interval/frm_forecast.h"

namespace {
frmFORECAST* openInterval(int game) {
  benchsupport::prepareData();
  windows::provide<frmFORECAST>();
  mainWindow();
  frmFORECAST::selectGame(game, true);
  QCoreApplication::processEvents();
  return windows::ifLoaded<frmFORECAST>();
}

void closeInterval() {
  if (frmFORECAST* w = windows::ifLoaded<frmFORECAST>()) w->unload();
  benchsupport::closeMain();
}

// One build of the game's interval table (the reset button), painted.
void table(benchmark::State& state, int game) {
  frmFORECAST* w = openInterval(game);
  for (auto _ : state) {
    w->Command1_Click();
    QCoreApplication::processEvents();
  }
  closeInterval();
}

// The bar graph over the table and its appearance counts, painted.
void barGraph(benchmark::State& state, int game) {
  frmFORECAST* w = openInterval(game);
  for (auto _ : state) {
    w->Command4_Click();
    QCoreApplication::processEvents();
  }
  closeInterval();
}
}  // namespace

BENCHMARK_CAPTURE(table, Numbers4, 3)->Name("Interval/Table/Numbers4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(barGraph, Numbers4, 3)->Name("Interval/BarGraph/Numbers4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(table, LOTO6, 1)->Name("Interval/Table/LOTO6")->Unit(benchmark::kMillisecond);
