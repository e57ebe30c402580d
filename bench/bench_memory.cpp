// Memory on the full sample database: the peak resident memory with every
// window open and every list scrolled through, and the heap that opening and
// closing one window leaves behind.
//
// The peak is per process: run Memory/EverythingOpen alone
//   lumarix_bench --benchmark_filter=Memory/EverythingOpen
// Selected by a filter that names Memory, the benchmarks run without the
// allocator's per-thread cache (see main), so that freed chunks are not
// counted as in use.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <functional>

#include "analysis/frm_analize.h"
#include "bench_support.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "markcard/frm_print.h"
#include "platform/flexgrid.h"

namespace {

// VmHWM of this process, in kB.
long peakResidentKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Heap in use after returning what can be returned.
size_t heapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Scrolls a grid from its top row to its last, a screen at a time.
void scrollThrough(FlexGrid* g) {
  if (!g->isVisible() || g->rows() <= g->fixedRows()) return;
  for (int top = g->fixedRows(); top < g->rows();) {
    g->setTopRow(top);
    QCoreApplication::processEvents();
    const int bottom = g->bottomRow();
    if (bottom >= g->rows() - 1 || bottom < top) break;
    top = bottom + 1;
  }
  g->setTopRow(g->fixedRows());
  QCoreApplication::processEvents();
}

void scrollEveryGrid(QWidget* w) {
  for (FlexGrid* g : w->findChildren<FlexGrid*>()) scrollThrough(g);
}

void chooseLotoSevenNumbers() {
  for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < 20 ? QVariant(2 * i % 37 + 1) : QVariant(99);
  FROM_MAIN = FALSE_FLG;
}

void provideAll() {
  benchsupport::prepareData();
  windows::provide<frmANALIZE>();
  windows::provide<frmFORECAST>();
  windows::provide<frmPRINT>();
  windows::provide<frmINPUT>();
  windows::provide<frmHISTRY>();
}

void closeAll() {
  for (Window w : {Window::Analysis, Window::Interval, Window::MarkCard, Window::Entry, Window::History})
    if (Form* f = windows::ifLoaded(w)) f->unloadWithoutAsking();
  benchsupport::closeMain();
  settle();
}

}  // namespace

// The whole walk: every list of every game scrolled through; the mark-card
// window with 20 LOTO7 numbers, its 77,520 combinations scrolled through and
// 1,000 tickets transferred; the analysis and interval windows on each of
// the five games; the entry and past-predictions windows open as well.
static void BM_EverythingOpen(benchmark::State& state) {
  provideAll();
  for (auto _ : state) {
    frmMAIN* m = mainWindow();
    m->show();
    settle();
    for (int g = 0; g < 5; ++g) {
      m->Option1(g)->setValue(true);
      settle();
      scrollThrough(m->listGrid(g));
    }

    m->Option1(0)->setValue(true);
    chooseLotoSevenNumbers();
    frmPRINT* p = windows::show<frmPRINT>();
    settle();
    p->Get_KUMIAWASE();
    settle();
    scrollThrough(p->Y1);
    p->Image18_Click();
    settle();
    scrollThrough(p->Y2);

    for (int g = 0; g < 5; ++g) {
      m->Option1(g)->setValue(true);
      settle();
      frmANALIZE* a = windows::show<frmANALIZE>();
      a->Form_Activate();
      settle();
      scrollEveryGrid(a);
      frmFORECAST::selectGame(g, true);
      settle();
      if (frmFORECAST* f = windows::ifLoaded<frmFORECAST>()) scrollEveryGrid(f);
    }

    windows::show<frmINPUT>();
    windows::show<frmHISTRY>();
    settle();
    for (Window w : {Window::Entry, Window::History}) scrollEveryGrid(windows::ifLoaded(w));

    state.counters["peak_rss_MB"] = double(peakResidentKb()) / 1024.0;
    state.PauseTiming();
    closeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EverythingOpen)->Name("Memory/EverythingOpen")->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
// Opens window `w` (the main window on LOTO7 behind it) and closes it again,
// 5 times to warm up, then 50 times measured: the heap left behind per cycle.
void openClose(benchmark::State& state, Window w, const std::function<void()>& beforeOpen) {
  provideAll();
  frmMAIN* m = mainWindow();
  m->show();
  m->Option1(0)->setValue(true);
  settle();
  auto cycle = [&] {
    if (beforeOpen) beforeOpen();
    windows::show(w);
    settle();
    if (Form* f = windows::ifLoaded(w)) f->unloadWithoutAsking();
    settle();
  };
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) cycle();
    const size_t before = heapInUse();
    for (int i = 0; i < 50; ++i) cycle();
    const size_t after = heapInUse();
    state.counters["retained_B_per_cycle"] = (double(after) - double(before)) / 50.0;
  }
  closeAll();
}
}  // namespace

BENCHMARK_CAPTURE(openClose, Analysis, Window::Analysis, nullptr)
    ->Name("Memory/OpenClose/Analysis")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openClose, Interval, Window::Interval, nullptr)
    ->Name("Memory/OpenClose/Interval")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openClose, MarkCard, Window::MarkCard, chooseLotoSevenNumbers)
    ->Name("Memory/OpenClose/MarkCard")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openClose, Entry, Window::Entry, nullptr)
    ->Name("Memory/OpenClose/Entry")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openClose, History, Window::History, nullptr)
    ->Name("Memory/OpenClose/History")->Unit(benchmark::kMillisecond)->Iterations(1);
