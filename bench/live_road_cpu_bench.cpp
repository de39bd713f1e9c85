// The live editor's CPU time per pointer event on each road, in one run: a pen drag as a
// tablet reports it (position, pressure and tilt every 4 ms) is sent as Qt tablet events to
// the editor's canvas area on a sheet of 20 inked layers, one frame after every 8 moves.
// On the engine road the area's engine view shows the sheet and every frame must send the
// engine its samples and present a picture; on the CPU road the area paints every frame
// from the layers' baked bitmaps and must paint once more each time. Both editors draw the
// same drag in every iteration, with the needle pen or with a stamp brush (the argument). The figures are the
// main thread's CPU time per event and the whole process's (on llvmpipe the engine's drawing runs in the
// process's own threads, so the second counts it too); the ratios are engine over CPU painter. Run under a
// display (xvfb-run).

#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/bench_work_check.h"
#include "bench/editor_roads.h"
#include "bench/side_by_side.h"

namespace {

using namespace orv;
using namespace orv::ui;
using bench::Road;

constexpr int kMoves = 96;
constexpr int kMovesPerFrame = 8;

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct CpuTimes {
  double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  CpuTimes since() const {
    const CpuTimes now;
    return {now.thread - thread, now.process - process};
  }
};

// The drag through one road: CPU time of all its events and whether every frame did its
// work (samples sent and a picture presented, or a paint). The stroke is kept, as a hand's is.
struct Drag {
  CpuTimes spent{0, 0};
  bool ok = true;
};

Drag drag(Road& road, const QPointingDevice& pen) {
  Drag out;
  const CpuTimes start;
  bench::sendPen(road, pen, QEvent::TabletPress, 0);
  for (int i = 1; i <= kMoves && out.ok; ++i) {
    bench::sendPen(road, pen, QEvent::TabletMove, i);
    road.timers.advance(4'000);
    if (i % kMovesPerFrame == 0) out.ok = road.frameShown();
  }
  bench::sendPen(road, pen, QEvent::TabletRelease, kMoves);
  out.spent = start.since();
  // The stroke's end (commit, bake or replay) is left out of the figures.
  for (int i = 0; i < 60; ++i) road.settle();
  return out;
}

void BM_LiveCpuPerPointerEventEngineVsCpuRoad(benchmark::State& state) {
  if (!bench::widgetsEngineContext()) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  {
    const bench::EngineRoadHost road;
    Road engine(road.host());
    Road cpu(nullptr);
    QPointingDevice pen(QStringLiteral("bench pen"), 4102, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
    const QString brush = bench::roadBrush(state.range(0));
    engine.useBrush(brush);
    cpu.useBrush(brush);
    state.SetLabel(brush.isEmpty() ? "needle pen" : brush.toStdString());
    if (bench::didWork(state, engine.ready() && cpu.ready() && !cpu.engineShown(),
                       "the engine view did not show the sheet, or the CPU road did not bake its layers")) {
      bench::SideBySide mainThread;
      double engineProcess = 0;
      double cpuProcess = 0;
      for (auto _ : state) {
        const std::size_t engineStrokes = CanvasStateAccessors(*engine.state)._activeLayer()->strokes.size();
        const std::size_t cpuStrokes = CanvasStateAccessors(*cpu.state)._activeLayer()->strokes.size();
        const Drag e = drag(engine, pen);
        const Drag c = drag(cpu, pen);
        const bool kept =
            CanvasStateAccessors(*engine.state)._activeLayer()->strokes.size() == engineStrokes + 1 &&
            CanvasStateAccessors(*cpu.state)._activeLayer()->strokes.size() == cpuStrokes + 1;
        if (!bench::didWork(state, e.ok && c.ok && kept,
                            "a frame sent no samples or showed no new picture, or a stroke was lost"))
          break;
        const double events = kMoves + 2;
        mainThread.add(state, e.spent.thread / events, c.spent.thread / events);
        engineProcess += e.spent.process / events;
        cpuProcess += c.spent.process / events;
      }
      const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
      state.counters["process_engine_us"] = engineProcess / n * 1e6;
      state.counters["process_cpu_painter_us"] = cpuProcess / n * 1e6;
      state.counters["process_ratio"] = cpuProcess > 0 ? engineProcess / cpuProcess : 0;
      mainThread.report(state, "main_thread_engine", "cpu_painter");
    }
  }
}
BENCHMARK(BM_LiveCpuPerPointerEventEngineVsCpuRoad)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace
