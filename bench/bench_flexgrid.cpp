// The grid control with a list as long as the main window could ever hold.
#include <benchmark/benchmark.h>

#include "platform/flexgrid.h"
#include "platform/picture.h"
#include "platform/twips.h"

// 80,000 draws bound, a picture in four cells of every row, every row
// walked with the per-row operations, most rows hidden as the search hides
// them, walked again, shown and sorted.
static void BM_GridEightyThousandRows(benchmark::State& state) {
  GridTable table;
  table.fields = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  for (int i = 0; i < 80000; ++i)
    for (int f = 0; f < 10; ++f) table.values.push_back(QString::number(1000 * f + i));
  const Picture pic = PictureBox(300, 300, Qt::red).image();
  for (auto _ : state) {
    FlexGrid g;
    g.setRowHeightAll(315);
    g.setScrollBars(2);
    g.setDataSource(table);
    g.setCols(15);
    twips::place(&g, 0, 0, 8210, 8535);
    for (int row = 1; row < g.rows(); ++row)
      for (int c = 11; c < 15; ++c) g.setCellPicture(row, c, pic);
    int shown = 0;
    for (int row = 1; row < g.rows(); ++row)
      if (!g.rowHidden(row) && g.rowIsVisible(row) && !g.textMatrix(row, 1).isEmpty()) ++shown;
    for (int row = 1; row < g.rows(); ++row) g.setRowHidden(row, row % 1000 != 0);
    for (int row = 1; row < g.rows(); ++row)
      if (!g.rowHidden(row) && g.rowIsVisible(row)) ++shown;
    g.setRedraw(true);
    g.sortByColumn(1, FlexGrid::flexSortNumericDescending);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_GridEightyThousandRows)->Unit(benchmark::kMillisecond);
