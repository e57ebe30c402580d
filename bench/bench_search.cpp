// The number search on the full sample database, from leaving a box to the
// list redrawn: box search over every Numbers4 draw (with and without a
// repeated digit) and straight search over LOTO6.
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {
frmMAIN* openOn(int game, bool box) {
  benchsupport::prepareData();
  frmMAIN* w = mainWindow();
  w->show();
  w->Option1(game)->setValue(true);
  w->Check2->setValue(box ? 1 : 0);
  QCoreApplication::processEvents();
  return w;
}

// Leaves boxes 0..n-1 holding `texts`, the first one starting from the whole list.
void leave(frmMAIN* w, const QStringList& texts) {
  for (int k = 0; k < texts.size(); ++k) {
    w->Text1(k)->setText(texts[k]);
    w->leaveSearchBox(k);
  }
  QCoreApplication::processEvents();
}
}  // namespace

// Box search, Numbers4: leaving box 0 ("1") resets and shows the draws holding
// a 1; leaving box 1 ("2") narrows them.
static void BM_BoxNumbers4(benchmark::State& state) {
  frmMAIN* w = openOn(3, true);
  for (auto _ : state) leave(w, {"1", "2"});
  state.counters["rows"] = w->listGrid(3)->rows() - 1;
  state.counters["shown"] = w->Label1->caption().remove(',').toInt();
  w->Image3_Click();
  benchsupport::closeMain();
}
BENCHMARK(BM_BoxNumbers4)->Name("Search/BoxNumbers4/1,2")->Unit(benchmark::kMillisecond);

// Box search, Numbers4 with a repeated digit: 1, 2, 1, 1, the count test.
static void BM_BoxNumbers4Repeat(benchmark::State& state) {
  frmMAIN* w = openOn(3, true);
  for (auto _ : state) leave(w, {"1", "2", "1", "1"});
  state.counters["shown"] = w->Label1->caption().remove(',').toInt();
  w->Image3_Click();
  benchsupport::closeMain();
}
BENCHMARK(BM_BoxNumbers4Repeat)->Name("Search/BoxNumbers4/1,2,1,1")->Unit(benchmark::kMillisecond);

// Straight search, LOTO6: one box left over the whole list (the list shown
// again between runs, outside the timing).
static void BM_StraightLoto6(benchmark::State& state) {
  frmMAIN* w = openOn(1, false);
  for (auto _ : state) {
    state.PauseTiming();
    w->Image3_Click();
    state.ResumeTiming();
    leave(w, {"1"});
  }
  state.counters["rows"] = w->listGrid(1)->rows() - 1;
  state.counters["shown"] = w->Label1->caption().remove(',').toInt();
  w->Image3_Click();
  benchsupport::closeMain();
}
BENCHMARK(BM_StraightLoto6)->Name("Search/StraightLoto6")->Unit(benchmark::kMillisecond);
