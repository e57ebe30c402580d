// The analysis window on the full sample database: choosing a last draw
// (every table of every position rebuilt, the next-draw cells, the affinity
// view), a full affinity count over every draw, and both automatic
// forecasts over every draw.
#include <benchmark/benchmark.h>

#include "analysis/frm_analize.h"
#include "bench_support.h"

namespace {
// The analysis window loaded on game `game` with the rise/fall tables shown.
frmANALIZE* openAnalysis(int game) {
  benchsupport::prepareData();
  windows::provide<frmANALIZE>();
  frmMAIN* m = mainWindow();
  m->Option1(game)->setValue(true);
  frmANALIZE* w = windows::show<frmANALIZE>();
  w->Option1(0)->setValue(true);
  QCoreApplication::processEvents();
  return w;
}

void closeAnalysis() {
  if (frmANALIZE* w = windows::ifLoaded<frmANALIZE>()) w->unload();
  benchsupport::closeMain();
}

// Alternates between two last draws far apart, so every table changes; the
// window is painted after each.
void chooseLastDraw(benchmark::State& state, int game) {
  frmANALIZE* w = openAnalysis(game);
  const int count = w->Combo1->listCount();
  int i = 0;
  for (auto _ : state) {
    i = i == 0 ? count / 2 : 0;
    w->Combo1->setListIndex(i);
    QCoreApplication::processEvents();  // and painted
    benchmark::DoNotOptimize(w->LAST_NUM[1]);
  }
  closeAnalysis();
}

// The affinity view over "全て" from the newest draw, in the next-draw mode.
void affinityAll(benchmark::State& state, int game) {
  frmANALIZE* w = openAnalysis(game);
  ComboBox* range = gameByIndex(game).isNumbers ? w->Combo4 : w->Combo5;
  if (!gameByIndex(game).isNumbers) w->Command6_Click();  // the chart on show
  for (auto _ : state) {
    range->setText(QStringLiteral("全て"));
    QCoreApplication::processEvents();
  }
  closeAnalysis();
}
}  // namespace

BENCHMARK_CAPTURE(chooseLastDraw, LOTO7, 0)->Name("Analysis/ChooseLastDraw/LOTO7")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chooseLastDraw, Numbers4, 3)->Name("Analysis/ChooseLastDraw/Numbers4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(affinityAll, LOTO6, 1)->Name("Analysis/AffinityAll/LOTO6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(affinityAll, Numbers4, 3)->Name("Analysis/AffinityAll/Numbers4")->Unit(benchmark::kMillisecond);

namespace {
// One automatic forecast over every draw ("全て") from the newest draw,
// closing message included (answered at once).
void forecastAll(benchmark::State& state, int game, bool crystal) {
  frmANALIZE* w = openAnalysis(game);
  w->Combo3->setText(QStringLiteral("全て"));
  for (auto _ : state) {
    if (crystal)
      w->Command4->click();
    else
      w->Command7->click();
    QCoreApplication::processEvents();
  }
  closeAnalysis();
}
}  // namespace

BENCHMARK_CAPTURE(forecastAll, WandNumbers4, 3, false)->Name("Forecast/Wand/Numbers4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forecastAll, WandLOTO6, 1, false)->Name("Forecast/Wand/LOTO6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forecastAll, CrystalNumbers4, 3, true)->Name("Forecast/Crystal/Numbers4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forecastAll, CrystalLOTO6, 1, true)->Name("Forecast/Crystal/LOTO6")->Unit(benchmark::kMillisecond);
