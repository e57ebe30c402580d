// The mark-card window on the full sample database: every combination of 20
// chosen LOTO7 numbers (77,520 rows) built and the first screen drawn, the
// whole purchase list deleted over those rows, the bulk transfer of 1,000
// rows, and the memory with the 77,520 rows shown.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench_support.h"
#include "markcard/frm_print.h"

namespace {
frmPRINT* openMarkCard() {
  benchsupport::prepareData();
  windows::provide<frmPRINT>();
  mainWindow()->Option1(0)->setValue(true);  // LOTO7
  for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < 20 ? QVariant(2 * i % 37 + 1) : QVariant(99);
  FROM_MAIN = FALSE_FLG;
  frmPRINT* w = windows::show<frmPRINT>();
  QCoreApplication::processEvents();
  return w;
}

void closeMarkCard() {
  if (frmPRINT* w = windows::ifLoaded<frmPRINT>()) w->unloadWithoutAsking();
  benchsupport::closeMain();
}

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
}  // namespace

static void BM_AllCombinations(benchmark::State& state) {
  frmPRINT* w = openMarkCard();
  for (auto _ : state) {
    w->Get_KUMIAWASE();
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = w->Y1->rows();
  state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
  closeMarkCard();
}
BENCHMARK(BM_AllCombinations)->Name("MarkCard/AllCombinations/LOTO7x20")->Unit(benchmark::kMillisecond);

// The whole purchase list deleted: every one of the 77,520 combination rows
// gets its blue button back.
static void BM_DeleteWholeList(benchmark::State& state) {
  frmPRINT* w = openMarkCard();
  for (auto _ : state) {
    state.PauseTiming();
    w->appendPurchase(w->Y1->textMatrix(0, 1));
    state.ResumeTiming();
    w->Image19_Click();
    QCoreApplication::processEvents();
  }
  closeMarkCard();
}
BENCHMARK(BM_DeleteWholeList)->Name("MarkCard/DeleteWholeList/LOTO7x20")->Unit(benchmark::kMillisecond);

static void BM_BulkTransfer(benchmark::State& state) {
  frmPRINT* w = openMarkCard();
  for (auto _ : state) {
    state.PauseTiming();
    w->Y2->setRows(0);
    state.ResumeTiming();
    w->Image18_Click();
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = w->Y2->rows();
  closeMarkCard();
}
BENCHMARK(BM_BulkTransfer)->Name("MarkCard/BulkTransfer/1000")->Unit(benchmark::kMillisecond);
