// The live editor's CPU time per pointer event on each road, in one run: a pen drag as a
// tablet reports it (position, pressure and tilt every 4 ms) is sent as Qt tablet events to
// the editor's canvas area on a sheet of 20 inked layers, one frame after every 8 moves.
// On the engine road the area's engine view shows the sheet and every frame must send the
// engine its samples and present a picture; on the CPU road the area paints every frame
// from the layers' baked bitmaps and must paint once more each time. Both editors draw the
// same drag in every iteration. The figures are the main thread's CPU time per event and the
// whole process's (on llvmpipe the engine's drawing runs in the process's own threads, so the
// second counts it too); the ratios are engine over CPU painter. Run under a display
// (xvfb-run).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <ctime>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/editor_probes.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "bench/wavy_stroke.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/timer_service.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr int kLayers = 20;
constexpr int kStrokesPerLayer = 60;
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

// A widgets application sharing OpenGL contexts, as the studio makes it, before the
// engine's context is asked for.
bool engineContext() {
  static QApplication* app = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "live_road_cpu_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
  return bench::contestoPerBenchmark() != nullptr;
}

// One editor with its canvas area on hand-driven timers and frames, the pen chosen, on the
// engine road (with `host`) or the CPU road.
struct Road {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  std::unique_ptr<DesignScreenState> state;
  std::unique_ptr<DesignCanvasArea> area;
  std::shared_ptr<bench::SampleCountingHost> host;
  bench::PaintCount paintCount;

  explicit Road(std::shared_ptr<bench::SampleCountingHost> engineHost) : host(std::move(engineHost)) {
    state = std::make_unique<DesignScreenState>(DesignScreenServices{.timers = &timers, .frames = &frames});
    if (host) {
      state->_metalCanvas = std::make_shared<metal::MetalCanvasController>();
      state->_metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state->_metalCanvas, frames);
    }
    // The built-in brushes, as the editor loads them: the pen is the needle pen on both roads.
    QCoro::waitFor(DesignScreenSettingsBrushes(*state)._initBrushRegistry());
    CanvasStateAccessors a(*state);
    a._tool(DrawTool::pen);
    a._penWidth(8);
    area = std::make_unique<DesignCanvasArea>(*state);
    area->resize(1100, 800);
    area->installEventFilter(&paintCount);
    area->show();
    settle();
    const QSizeF sheet = state->_activeCanvasSize.value_or(QSizeF(800, 600));
    auto layers = std::make_shared<std::vector<DesignLayerPtr>>();
    for (int l = 0; l < kLayers; ++l) {
      auto layer = std::make_shared<DesignLayer>();
      for (int s = 0; s < kStrokesPerLayer; ++s)
        layer->strokes.push_back(
            bench::wavyStroke(l * kStrokesPerLayer + s, sheet.width() - 150, sheet.height()));
      layers->push_back(layer);
    }
    a._layers(layers);
    for (const DesignLayerPtr& layer : *layers)
      DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
    if (host) DesignScreenMetalDocSync(*state)._metalDocMarkAllDirty();
    // The engine replays the layers, or the CPU bakes their bitmaps, before timing starts.
    for (int i = 0; i < 400 && !ready(); ++i) settle();
  }
  ~Road() {
    area.reset();
    if (state && state->_metalCanvas) state->_metalCanvas->dispose();
    state.reset();
  }

  bool engineShown() const {
    const metal::MetalCanvasView* view = area->motore().vista();
    return area->motore().mostraIlMotore() && view && view->isVisible() && area->motore().superficie();
  }
  bool ready() const {
    if (host) return engineShown();
    return state->_layerCache.size() >= kLayers;
  }
  int pictures() const {
    if (!host) return paintCount.paints;
    VistaMotoreUnico* surface = area->motore().superficie();
    return surface ? surface->dipinti() : 0;
  }
  void settle() {
    timers.advance(20'000);
    frames.pumpFrame();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
};

QTabletEvent penEvent(const QPointingDevice& pen, QEvent::Type type, int i) {
  const QPointF p(150 + i * 6.0, 300 + 120 * std::sin(i * 0.06));
  const double pressure =
      type == QEvent::TabletRelease ? 0 : 0.35 + 0.4 * std::sin(i * 0.05) * std::sin(i * 0.05);
  const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
  return QTabletEvent(type, &pen, p, p, pressure, 25 + i % 10, -15, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                      buttons);
}

// The drag through one road: CPU time of all its events and whether every frame did its
// work (samples sent and a picture presented, or a paint). The stroke is kept, as a hand's is.
struct Drag {
  CpuTimes spent{0, 0};
  bool ok = true;
};

Drag drag(Road& road, const QPointingDevice& pen) {
  Drag out;
  const CpuTimes start;
  QTabletEvent press = penEvent(pen, QEvent::TabletPress, 0);
  QApplication::sendEvent(road.area.get(), &press);
  for (int i = 1; i <= kMoves && out.ok; ++i) {
    QTabletEvent move = penEvent(pen, QEvent::TabletMove, i);
    QApplication::sendEvent(road.area.get(), &move);
    road.timers.advance(4'000);
    if (i % kMovesPerFrame != 0) continue;
    const int appends = road.host ? road.host->appends : 0;
    const int pictures = road.pictures();
    road.frames.pumpFrame();
    bool done = false;
    for (int turn = 0; turn < 1000 && !done; ++turn) {
      QCoreApplication::processEvents();
      done = road.pictures() > pictures && (!road.host || road.host->appends > appends);
    }
    out.ok = done;
  }
  QTabletEvent release = penEvent(pen, QEvent::TabletRelease, kMoves);
  QApplication::sendEvent(road.area.get(), &release);
  out.spent = start.since();
  // The stroke's end (commit, bake or replay) is left out of the figures.
  road.settle();
  return out;
}

void BM_LiveCpuPerPointerEventEngineVsCpuRoad(benchmark::State& state) {
  if (!engineContext()) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  auto host = std::make_shared<bench::SampleCountingHost>();
  metal::MetalCanvasController::usaNativoInterno(host);
  metal::MetalCanvasView::vistaInterna() = [host](std::int64_t textureId) -> QWidget* {
    if (const std::shared_ptr<MotoreGpu> motore = host->motore(textureId))
      return new VistaMotoreUnico(motore);
    return new QWidget;
  };
  richiediVistaMotore(true);
  {
    Road engine(host);
    Road cpu(nullptr);
    QPointingDevice pen(QStringLiteral("bench pen"), 4102, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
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
  richiediVistaMotore(false);
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}
BENCHMARK(BM_LiveCpuPerPointerEventEngineVsCpuRoad)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace
