#pragma once

// The live editor on either road for benchmarks: one editor with its canvas area on
// hand-driven timers and frames, the pen chosen, a sheet of inked layers, on the engine
// road (with an engine host) or the CPU road; both roads side by side with one brush; and a
// pen drag as a tablet reports it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointingDevice>
#include <QSizeF>
#include <QTabletEvent>
#include <cmath>
#include <memory>
#include <optional>

#include "bench/bench_work_check.h"
#include "bench/editor_probes.h"
#include "bench/gpu_bench_context.h"
#include "bench/wavy_stroke.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace orv::bench {

// A widgets application sharing OpenGL contexts, as the studio makes it, before the
// engine's context is asked for; false without OpenGL 3.3.
inline bool widgetsEngineContext() {
  static QApplication* app = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "editor_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
  return contestoPerBenchmark() != nullptr;
}

// widgetsEngineContext, the benchmark skipped when there is none.
inline bool engineContextOrSkip(benchmark::State& state) {
  if (widgetsEngineContext()) return true;
  state.SkipWithError("no OpenGL 3.3");
  return false;
}

// Routes the editor's engine to `host` and its engine views to the host's engines, for as
// long as it lives.
class EngineRoadHost {
 public:
  EngineRoadHost() : host_(std::make_shared<SampleCountingHost>()) {
    metal::MetalCanvasController::usaNativoInterno(host_);
    metal::MetalCanvasView::vistaInterna() = [host = host_](std::int64_t textureId) -> QWidget* {
      if (const std::shared_ptr<MotoreGpu> motore = host->motore(textureId))
        return new ui::VistaMotoreUnico(motore);
      return new QWidget;
    };
    ui::richiediVistaMotore(true);
  }
  ~EngineRoadHost() {
    ui::richiediVistaMotore(false);
    metal::MetalCanvasController::usaNativoInterno(nullptr);
  }
  const std::shared_ptr<SampleCountingHost>& host() const { return host_; }

 private:
  std::shared_ptr<SampleCountingHost> host_;
};

// The editor's engine started with no view asked of it, for as long as it lives, as the
// studio runs its CPU road: the brushes only the engine has (the smudge, the bucket) are
// themselves, drawn by the CPU painter, not the classic pen they stand in for without it.
class EngineBesideTheCpuRoad {
 public:
  EngineBesideTheCpuRoad() {
    metal::MetalCanvasController::usaNativoInterno(std::make_shared<ui::NativoMotoreUnico>());
  }
  ~EngineBesideTheCpuRoad() { metal::MetalCanvasController::usaNativoInterno(nullptr); }
  EngineBesideTheCpuRoad(const EngineBesideTheCpuRoad&) = delete;
  EngineBesideTheCpuRoad& operator=(const EngineBesideTheCpuRoad&) = delete;
};

constexpr int kRoadLayers = 20;
// The brush a drag is drawn with, by the benchmark's argument: the needle pen the editor
// starts with (0) or a stamp brush: the inker (1), the pencil (2) or the charcoal (3).
inline QString roadBrush(std::int64_t arg) {
  switch (arg) {
    case 1:
      return QStringLiteral("stamp.inker");
    case 2:
      return QStringLiteral("stamp.pencil6b");
    case 3:
      return QStringLiteral("stamp.charcoal");
    default:
      return QString();
  }
}
constexpr int kRoadStrokesPerLayer = 60;

// The sheet a road starts with: how many inked layers, and the paper in millimetres (the
// editor's own when none).
struct RoadSheet {
  int layers = kRoadLayers;
  std::optional<QSizeF> paperMm;
};

struct Road {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  std::unique_ptr<ui::DesignScreenState> state;
  std::unique_ptr<ui::DesignCanvasArea> area;
  std::shared_ptr<SampleCountingHost> host;
  PaintCount paintCount;

  int layerCount = kRoadLayers;

  explicit Road(std::shared_ptr<SampleCountingHost> engineHost, RoadSheet sheetOf = {})
      : host(std::move(engineHost)), layerCount(sheetOf.layers) {
    using namespace ui;
    state = std::make_unique<DesignScreenState>(DesignScreenServices{.timers = &timers, .frames = &frames});
    if (sheetOf.paperMm) {
      state->_docWidthMm = sheetOf.paperMm->width();
      state->_docHeightMm = sheetOf.paperMm->height();
    }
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
    for (int l = 0; l < layerCount; ++l) {
      auto layer = std::make_shared<DesignLayer>();
      for (int s = 0; s < kRoadStrokesPerLayer; ++s)
        layer->strokes.push_back(
            wavyStroke(l * kRoadStrokesPerLayer + s, sheet.width() - 150, sheet.height()));
      layers->push_back(layer);
    }
    a._layers(layers);
    for (const DesignLayerPtr& layer : *layers)
      DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
    if (host) DesignScreenMetalDocSync(*state)._metalDocMarkAllDirty();
    // The engine replays the layers, or the CPU bakes their bitmaps, before timing starts.
    for (int i = 0; i < 400 && !ready(); ++i) settle();
  }
  // The pen draws with `brush` from now on; an empty id keeps the editor's.
  void useBrush(const QString& brush) {
    if (!brush.isEmpty()) ui::CanvasStateAccessors(*state)._brushId(brush);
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
    return state->_layerCache.size() >= layerCount;
  }
  // Pictures shown so far: the engine view's presents, or the area's paints.
  int pictures() const {
    if (!host) return paintCount.paints;
    ui::VistaMotoreUnico* surface = area->motore().superficie();
    return surface ? surface->dipinti() : 0;
  }
  void settle() {
    timers.advance(20'000);
    frames.pumpFrame();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
  // Ends a frame: true once it has shown a new picture and, on the engine road, sent the
  // engine its samples.
  bool frameShown() {
    const int appends = host ? host->appends : 0;
    const int before = pictures();
    frames.pumpFrame();
    for (int turn = 0; turn < 1000; ++turn) {
      QCoreApplication::processEvents();
      if (pictures() > before && (!host || host->appends > appends)) return true;
    }
    return false;
  }
};

// The engine road and the CPU road on the same sheet, both drawing with the brush of the
// benchmark's argument (its label), and the pen that drags on them.
struct EngineAndCpuRoads {
  EngineRoadHost host;
  Road engine{host.host()};
  Road cpu{nullptr};
  QPointingDevice pen{QStringLiteral("bench pen"),
                      4102,
                      QInputDevice::DeviceType::Stylus,
                      QPointingDevice::PointerType::Pen,
                      QInputDevice::Capability::All,
                      1,
                      2};

  explicit EngineAndCpuRoads(benchmark::State& state) {
    const QString brush = roadBrush(state.range(0));
    engine.useBrush(brush);
    cpu.useBrush(brush);
    state.SetLabel(brush.isEmpty() ? "needle pen" : brush.toStdString());
  }
  // Both roads show the sheet, the CPU road without an engine view; the benchmark fails
  // otherwise.
  bool ready(benchmark::State& state) const {
    return didWork(state, engine.ready() && cpu.ready() && !cpu.engineShown(),
                   "the engine view did not show the sheet, or the CPU road did not bake its layers");
  }
};

// The pen at step i of a drag: a wave across the sheet and back every 140 steps, pressure
// rising and falling.
inline QTabletEvent penEvent(const QPointingDevice& pen, QEvent::Type type, int i) {
  const int across = i % 280;
  const QPointF p(150 + (across < 140 ? across : 280 - across) * 6.0, 300 + 120 * std::sin(i * 0.06));
  const double pressure =
      type == QEvent::TabletRelease ? 0 : 0.35 + 0.4 * std::sin(i * 0.05) * std::sin(i * 0.05);
  const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
  return QTabletEvent(type, &pen, p, p, pressure, 25 + i % 10, -15, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                      buttons);
}

inline void sendPen(Road& road, const QPointingDevice& pen, QEvent::Type type, int i) {
  QTabletEvent e = penEvent(pen, type, i);
  QApplication::sendEvent(road.area.get(), &e);
}

}  // namespace orv::bench
