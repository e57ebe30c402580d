// Printing: 1,000 LOTO7 tickets (200 mark sheets) laid out and written to a
// PDF file through the report component.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "base/games.h"
#include "base/marksheet.h"
#include "platform/xls_report.h"

// Only layout and PDF writing are timed: the tickets are made once, before the loop.
static void BM_LayOutLoto7ToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  QImage mark(15, 5, QImage::Format_RGB32);
  mark.fill(Qt::black);
  const GameInfo& game = gameByIndex(0);
  QStringList tickets;
  for (int i = 0; i < 1000; ++i) {
    QStringList e;
    // The offsets 0, 5 .. 30 stay distinct modulo 37, so no ticket repeats a number: ticket 0 is
    // 1,6,11,16,21,26,31.
    for (int k = 0; k < 7; ++k) e << QString::number((i + 5 * k) % 37 + 1);
    tickets << e.join(',');
  }
  for (auto _ : state) {
    XlsReport r;
    r.BeginReport();
    // Five tickets fill a page. The ticket count must stay a multiple of 5, or tickets[s + k - 1]
    // runs past the end.
    for (int s = 0; s < tickets.size(); s += 5) {
      r.AddPage(QStringLiteral("LOTO"));
      for (int k = 1; k <= 5; ++k)
        for (const marksheet::MarkPlace& m : marksheet::lotoMarks(game, tickets[s + k - 1], k))
          r.AddPicture(r.CellAt(m.col, m.row), mark);
      r.EndPage();
    }
    if (!r.printToPdf(dir.filePath(QStringLiteral("loto7.pdf")))) state.SkipWithError("no PDF");
  }
}
BENCHMARK(BM_LayOutLoto7ToPdf)->Name("Print/Loto7Tickets1000ToPdf")->Unit(benchmark::kMillisecond);
