// The main window on the full sample database: start-up with all five lists
// built, a game switch, and the memory after every row of every list drawn.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench_support.h"

namespace {
using benchsupport::closeMain;
using benchsupport::prepareData;

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
}  // namespace

// Start-up: the main window's load (database opened, hidden tables read, the
// five lists built in the weekday's order) and the window shown.
static void BM_StartUpAllListsBuilt(benchmark::State& state) {
  prepareData();
  for (auto _ : state) {
    state.PauseTiming();
    closeMain();
    state.ResumeTiming();
    frmMAIN* w = mainWindow();
    w->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w->listGrid(3)->rows());
  }
  closeMain();
}
BENCHMARK(BM_StartUpAllListsBuilt)->Unit(benchmark::kMillisecond);

// A game switch between lists already built (flags clear: nothing is read).
static void BM_GameSwitch(benchmark::State& state) {
  prepareData();
  frmMAIN* w = mainWindow();
  w->show();
  int game = 0;
  for (auto _ : state) {
    game = game == 3 ? 0 : 3;
    w->Option1(game)->setValue(true);
    QCoreApplication::processEvents();
  }
  closeMain();
}
BENCHMARK(BM_GameSwitch)->Unit(benchmark::kMillisecond);

// Every list scrolled from top to bottom, so that every row has been drawn;
// reports the process's peak memory.
static void BM_ScrollEveryListPeakMemory(benchmark::State& state) {
  prepareData();
  for (auto _ : state) {
    frmMAIN* w = mainWindow();
    w->show();
    for (int g = 0; g < 5; ++g) {
      w->Option1(g)->setValue(true);
      FlexGrid* list = w->listGrid(g);
      for (int top = 1; top < list->rows(); top = list->bottomRow() + 1) {
        list->setTopRow(top);
        QCoreApplication::processEvents();
        if (list->bottomRow() >= list->rows() - 1) break;
      }
    }
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
    state.PauseTiming();
    closeMain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScrollEveryListPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
