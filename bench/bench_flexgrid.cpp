// The grid control with a list as long as the main window could ever hold.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/flexgrid.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/ui_font.h"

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

// The combination list's running numbers 1 .. 77,520 in one font: a text of
// the column changed, then one cell painted (the column's widest number is
// looked for again), and a second cell painted (the font is reused).
static void BM_OneFontColumnAfterAChange(benchmark::State& state) {
  constexpr int kRows = 77520;
  FlexGrid g;
  g.setGridFont(uiFont(9));
  g.setFixedRows(0);
  g.setCols(3);
  g.setRows(kRows);
  g.setColWidth(0, 500);
  g.setColFitNumbers(0, true);
  for (int r = 0; r < kRows; ++r) g.setTextMatrix(r, 0, QString::number(r + 1));
  QImage image(100, 40, QImage::Format_ARGB32);
  const QRect cell(0, 0, twips::toPx(500), twips::toPx(315));
  int r = 0;
  for (auto _ : state) {
    r = (r + 7919) % kRows;
    g.setTextMatrix(r, 0, QString::number(r + 1));
    QPainter p(&image);
    g.paintCell(p, cell, r, 0);
    g.paintCell(p, cell, (r + 1) % kRows, 0);
  }
}
BENCHMARK(BM_OneFontColumnAfterAChange)->Unit(benchmark::kMillisecond);
