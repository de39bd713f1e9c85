// The live editor's CPU time per pointer event on each road, in one run: a pen drag as a
// tablet reports it (position, pressure and tilt every 4 ms, 300 moves: about 1.2 s and 1800
// px, as long as a hand's line across the sheet) is sent as Qt tablet events to
// the editor's canvas area on a sheet of 20 inked layers, one frame after every 4 moves (as a
// screen shows 60 pictures a second).
// On the engine road the area's engine view shows the sheet and every frame must send the
// engine its samples and present a picture; on the CPU road the area paints every frame
// from the layers' baked bitmaps and must paint once more each time. Both editors draw the
// same drag in every iteration, with the needle pen or with a stamp brush (the argument). The figures are the
// main thread's CPU time per event and the whole process's (on llvmpipe the engine's drawing runs in the
// process's own threads, so the second counts it too); the ratios are engine over CPU painter. Run under a
// display (xvfb-run).
//
// The second benchmark takes every brush of the case in turn, picked as its tile picks it (the
// inker with its tapers, the pencil, the airbrush, the wet watercolour, the hard and the soft
// eraser at their starting and at their largest size, the smudge) on one road
// (the second argument: 0 the CPU painter, 1 the engine) beside the needle pen on the same road
// and sheet, the same drag each: targets 1 ms of the main thread per event for every brush on
// both roads, and 2 ms of the whole process on the CPU road.

#include <benchmark/benchmark.h>

#include <ctime>
#include <optional>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/editor_roads.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"

namespace {

using namespace orv;
using namespace orv::ui;
using bench::Road;

// As many moves as a line drawn across the sheet takes: a brush whose cost per move grows with
// its stroke (the inker's tapers are set against the whole length) shows it.
constexpr int kMoves = 300;
constexpr int kMovesPerFrame = 4;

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

// `drawnUnderThePen` false: the brush draws nothing until its stroke is laid, so its frames
// show no new picture and only the stroke kept tells the drag did its work.
Drag drag(Road& road, const QPointingDevice& pen, bool drawnUnderThePen = true) {
  Drag out;
  const CpuTimes start;
  bench::sendPen(road, pen, QEvent::TabletPress, 0);
  for (int i = 1; i <= kMoves && out.ok; ++i) {
    bench::sendPen(road, pen, QEvent::TabletMove, i);
    road.timers.advance(4'000);
    if (i % kMovesPerFrame != 0) continue;
    if (drawnUnderThePen) {
      out.ok = road.frameShown();
    } else {
      road.frames.pumpFrame();
      QCoreApplication::processEvents();
    }
  }
  bench::sendPen(road, pen, QEvent::TabletRelease, kMoves);
  out.spent = start.since();
  // The stroke's end (commit, bake or replay) is left out of the figures.
  for (int i = 0; i < 60; ++i) road.settle();
  return out;
}

// The two drags of every iteration, per event: the main thread's time side by side and the
// whole process's summed.
struct PerEvent {
  bench::SideBySide mainThread;
  double subjectProcess = 0;
  double peerProcess = 0;

  void add(benchmark::State& state, const Drag& subject, const Drag& peer) {
    const double events = kMoves + 2;
    mainThread.add(state, subject.spent.thread / events, peer.spent.thread / events);
    subjectProcess += subject.spent.process / events;
    peerProcess += peer.spent.process / events;
  }
  // "process_<subject>_us", "process_<peer>_us", "process_ratio", and the main thread's
  // "main_thread_<subject>_us", "peer_<peer>_us" and "ratio".
  void report(benchmark::State& state, const std::string& subject, const std::string& peer) const {
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["process_" + subject + "_us"] = subjectProcess / n * 1e6;
    state.counters["process_" + peer + "_us"] = peerProcess / n * 1e6;
    state.counters["process_ratio"] = peerProcess > 0 ? subjectProcess / peerProcess : 0;
    mainThread.report(state, "main_thread_" + subject, peer);
  }
};

void BM_LiveCpuPerPointerEventEngineVsCpuRoad(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  {
    bench::EngineAndCpuRoads roads(state);
    Road& engine = roads.engine;
    Road& cpu = roads.cpu;
    const QPointingDevice& pen = roads.pen;
    if (roads.ready(state)) {
      PerEvent perEvent;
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
        perEvent.add(state, e, c);
      }
      perEvent.report(state, "engine", "cpu_painter");
    }
  }
}
BENCHMARK(BM_LiveCpuPerPointerEventEngineVsCpuRoad)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

// A brush of the case, picked as its tile picks it: a pen brush with its preset's width,
// stabilisation, speed opacity, pressure and wet paint; an eraser hard or soft, at the size
// it starts with or at the largest the size slider gives.
struct CaseBrush {
  const char* name;
  DrawTool tool;
  const char* brush;  // for the pen; empty for the eraser
  bool hardEraser;
  bool largest;
  // The CPU painter draws a smudge only once it lies among its layer's strokes.
  bool drawnUnderThePenOnCpu = true;
};
constexpr CaseBrush kCase[] = {
    {"inker", DrawTool::pen, "stamp.inker", false, false},
    {"pencil", DrawTool::pen, "stamp.pencil6b", false, false},
    {"airbrush", DrawTool::pen, "stamp.airbrush", false, false},
    {"watercolour", DrawTool::pen, "stamp.watercolor", false, false},
    {"hard eraser", DrawTool::eraser, "", true, false},
    {"soft eraser", DrawTool::eraser, "", false, false},
    {"smudge", DrawTool::pen, "stamp.sfumino", false, false, false},
    {"hard eraser at the largest size", DrawTool::eraser, "", true, true},
    {"soft eraser at the largest size", DrawTool::eraser, "", false, true},
};

void choose(Road& road, const CaseBrush& brush, double startingEraserWidth) {
  CanvasStateAccessors a(*road.state);
  a._tool(brush.tool);
  if (brush.tool == DrawTool::eraser) {
    a._eraserHard(brush.hardEraser);
    a._eraserWidth(brush.largest ? brushWidthAt(1, true) : startingEraserWidth);
    return;
  }
  for (int i = 0; i < kDesignBrushPresetCount; ++i) {
    const auto preset = static_cast<DesignBrushPreset>(i);
    if (MetalCanvasBrushBridge::brushIdForPreset(preset) != QLatin1String(brush.brush)) continue;
    DesignScreenBrushPopup(*road.state)._activateClassicBrush(preset);
    return;
  }
}

// The needle as its tile picks it (what the brush before it set and the needle does not
// set stays, as in the editor).
void choosePen(Road& road) {
  CanvasStateAccessors(*road.state)._tool(DrawTool::pen);
  QCoro::waitFor(DesignScreenSettingsBrushes(*road.state)._applyPenNeedle(road.state->_penNeedlePreset));
  for (int i = 0; i < 20; ++i) road.settle();
}

void BM_LiveCpuPerPointerEventBrushBesideNeedle(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  const CaseBrush& brush = kCase[state.range(0)];
  const bool onEngine = state.range(1) == 1;
  {
    std::optional<bench::EngineRoadHost> host;
    std::optional<bench::EngineBesideTheCpuRoad> beside;
    if (onEngine) {
      host.emplace();
    } else {
      beside.emplace();
    }
    Road road(onEngine ? host->host() : nullptr);
    QPointingDevice pen(QStringLiteral("bench pen"), 4103, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
    const double startingEraserWidth = CanvasStateAccessors(*road.state)._eraserWidth();
    state.SetLabel(std::string(brush.name) + (onEngine ? " on the engine" : " on the CPU painter"));
    if (bench::didWork(state, road.ready() && road.engineShown() == onEngine,
                       "the road did not show its sheet")) {
      PerEvent perEvent;
      for (auto _ : state) {
        const auto strokes = [&] { return CanvasStateAccessors(*road.state)._activeLayer()->strokes.size(); };
        // A pen's stroke is drawn with its own brush, not one standing in for it.
        const auto brushOfTheLast = [&]() -> QString {
          if (brush.tool != DrawTool::pen) return QString::fromLatin1(brush.brush);
          const DrawStrokePtr& last = CanvasStateAccessors(*road.state)._activeLayer()->strokes.back();
          return last && last->brushId ? *last->brushId : QString();
        };
        const std::size_t before = strokes();
        choose(road, brush, startingEraserWidth);
        const Drag b = drag(road, pen, onEngine || brush.drawnUnderThePenOnCpu);
        const bool brushKept = strokes() == before + 1 && brushOfTheLast() == QLatin1String(brush.brush);
        choosePen(road);
        const Drag n = drag(road, pen);
        const bool needleKept = strokes() == before + 2;
        if (!bench::didWork(state, b.ok && n.ok && brushKept && needleKept,
                            "a frame showed nothing new, or a stroke was lost or drawn with another brush"))
          break;
        perEvent.add(state, b, n);
      }
      perEvent.report(state, "brush", "needle");
      state.counters["target_main_us"] = 1000;
      if (!onEngine) state.counters["target_process_us"] = 2000;
    }
  }
}
BENCHMARK(BM_LiveCpuPerPointerEventBrushBesideNeedle)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace
