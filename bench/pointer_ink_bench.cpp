// Move-to-ink latency of the pointer road on the CPU: one tablet move delivered through the
// move session, then the editor's canvas area (a real widget, shown on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise) repaints what the move asked for through
// Qt's own update request and paint event, side by side with painting the same frame
// straight from the cached layers and the live stroke; and the same delivery on 20 layers
// of 500 strokes each against 20 empty layers. Every event checks that the stroke grew, that
// the widget painted, and (untimed) that what the widget shows has the new ink; ratios come
// last.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <chrono>
#include <cmath>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/editor_probes.h"
#include "bench/side_by_side.h"
#include "bench/wavy_stroke.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLayers = 20;
constexpr int kStrokePoints = 200;
const QSizeF kSheet(800, 600);

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A widgets application, made once, on the offscreen platform unless one is named.
QApplication& widgets() {
  static int argc = 1;
  static char name[] = "pointer_ink_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// The editor on hand-driven timers and frames with 20 layers whose baked bitmaps are in
// its raster cache, each layer holding `strokesPerLayer` strokes.
struct InkingEditor {
  QApplication& app = widgets();
  orv::ManualTimerService timers{1'000'000'000};
  orv::ManualFrameScheduler frames;
  orv::ui::DesignScreenState state{orv::ui::DesignScreenServices{.timers = &timers, .frames = &frames}};
  orv::ui::CanvasStateAccessors a{state};

  explicit InkingEditor(int strokesPerLayer) {
    state._activeCanvasSize = kSheet;
    state._sheetPaintSize = kSheet;
    QImage baked(kSheet.toSize(), QImage::Format_ARGB32_Premultiplied);
    baked.fill(0x10000000);
    auto layers = std::make_shared<std::vector<orv::DesignLayerPtr>>();
    for (int l = 0; l < kLayers; ++l) {
      auto layer = std::make_shared<orv::DesignLayer>();
      for (int s = 0; s < strokesPerLayer; ++s)
        layer->strokes.push_back(orv::bench::wavyStroke(l * 500 + s, kSheet.width(), kSheet.height()));
      state._layerCache.insert(layer->id, baked);
      state._layerRasterBakeCursor.insert(layer->id, orv::LayerRasterBakeCursor{0, strokesPerLayer, 0});
      layers->push_back(layer);
    }
    a._layers(layers);
    a._tool(orv::ui::DrawTool::pen);
    a._brushId(QStringLiteral("vector.classic"));
    a._penWidth(6);
    state._penMinDistancePx = 0;
    // The view on the mother sheet, as the canvas area starts: viewport and sheet points agree.
    orv::ui::ViewMatrix view = orv::ui::identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
    // A document of the sheet's proportions, so the area's layout keeps the sheet's size.
    state._docWidthMm = kSheet.width() / 2;
    state._docHeightMm = kSheet.height() / 2;
    area = std::make_unique<orv::ui::DesignCanvasArea>(state);
    area->resize(kSheet.toSize());
    area->installEventFilter(&paintCount);
    area->show();
    QCoreApplication::processEvents();
  }

  // Lets Qt deliver what the widget asked for, until it has painted once more than
  // `before` (a bounded number of event-loop turns).
  bool repainted(int before) {
    for (int turn = 0; turn < 1000 && paintCount.paints == before; ++turn) QCoreApplication::processEvents();
    return paintCount.paints > before;
  }

  orv::PointerEvent event(int i) const {
    const QPointF p(100 + i * 3.0, 300 + 40 * std::sin(i * 0.05));
    return orv::PointerEvent{.pointer = 1,
                             .position = p,
                             .timeStampUs = timers.nowMicros(),
                             .kind = orv::PointerDeviceKind::stylus,
                             .pressure = 0.6};
  }

  orv::bench::PaintCount paintCount;
  std::unique_ptr<orv::ui::DesignCanvasArea> area;
};

// What the widget shows around the stroke's end has dark ink (read back untimed).
bool widgetShowsInkAtEnd(orv::ui::DesignCanvasArea& area, const orv::DrawStroke& stroke) {
  const QPoint end = stroke.points.back().position().toPoint();
  const QImage shown = area.grab(QRect(end, QSize(1, 1))).toImage();
  return !shown.isNull() && qRed(shown.pixel(0, 0)) < 128;
}

// The frame shows dark ink where the stroke ended, over the white sheet.
bool inkAtEnd(const QImage& frame, const orv::DrawStroke& stroke) {
  const QPoint end = stroke.points.back().position().toPoint();
  return qRed(frame.pixel(end)) < 128;
}

struct StrokeTimes {
  double delivered = 0;
  double direct = 0;
  int events = 0;
  bool ok = true;
};

// One 200-event pen stroke: each move is delivered and the canvas area repaints; with
// `peer` the frame is painted again straight from the layers, cache and live stroke. The
// stroke is cancelled at the end, so the document stays as it was.
StrokeTimes drawOneStroke(InkingEditor& e, QImage& frame, bool peer) {
  StrokeTimes t;
  orv::ui::PointerDownSession{e.state, e.event(0)}.run();
  e.repainted(e.paintCount.paints);
  for (int i = 1; i < kStrokePoints && t.ok; ++i) {
    e.timers.advance(4000);
    const size_t before = e.state._liveStroke->points.size();
    const int paints = e.paintCount.paints;
    const auto start = Clock::now();
    orv::ui::PointerMoveSession{e.state, e.event(i)}.run();
    const bool painted = e.repainted(paints);
    t.delivered += secondsSince(start);
    t.ok = painted && e.state._liveStroke && e.state._liveStroke->points.size() > before &&
           widgetShowsInkAtEnd(*e.area, *e.state._liveStroke);
    if (peer && t.ok) {
      const auto directStart = Clock::now();
      orv::DesignCanvasPainterInputs in;
      in.flatStampLayerPaint = true;
      in.stampInkFlatCompositing = true;
      auto images = std::make_shared<std::map<QString, QImage>>();
      for (auto it = e.state._layerCache.cbegin(); it != e.state._layerCache.cend(); ++it)
        images->emplace(it.key(), it.value());
      auto cursors = std::make_shared<std::map<QString, orv::LayerRasterBakeCursor>>();
      for (auto it = e.state._layerRasterBakeCursor.cbegin(); it != e.state._layerRasterBakeCursor.cend();
           ++it)
        cursors->emplace(it.key(), it.value());
      in.layerRasterCache = images;
      in.layerRasterBakeCursor = cursors;
      in.activeStroke = e.state._liveStroke;
      const orv::DesignCanvasPainter direct(0, 0xFFFFFFFF, e.a._docLayers()->items(), 40, in);
      frame.fill(0);
      {
        orv::QPainterCanvas canvas(frame);
        direct.paint(canvas, kSheet);
        canvas.flush();
      }
      t.direct += secondsSince(directStart);
      t.ok = inkAtEnd(frame, *e.state._liveStroke);
    }
    ++t.events;
  }
  orv::ui::CanvasPointerCoreHelpers(e.state)._onPointerCancel(e.event(kStrokePoints));
  e.repainted(e.paintCount.paints);
  return t;
}

// The iteration time is one event's, the mean over the stroke.
void BM_MoveToInkVsDirectPaint(benchmark::State& state) {
  InkingEditor editor(500);
  QImage frame(kSheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const StrokeTimes t = drawOneStroke(editor, frame, true);
    if (!orv::bench::didWork(state, t.ok && t.events > 0, "a move left no ink in what the widget shows"))
      return;
    times.add(state, t.delivered / t.events, t.direct / t.events);
  }
  times.report(state, "move_to_ink", "direct_paint");
}
BENCHMARK(BM_MoveToInkVsDirectPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoveToInkFullVsEmptyLayers(benchmark::State& state) {
  InkingEditor full(500);
  InkingEditor empty(0);
  QImage frame(kSheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const StrokeTimes f = drawOneStroke(full, frame, false);
    const StrokeTimes z = drawOneStroke(empty, frame, false);
    if (!orv::bench::didWork(state, f.ok && z.ok && f.events > 0 && z.events > 0,
                             "a move left no ink in what the widget shows"))
      return;
    times.add(state, f.delivered / f.events, z.delivered / z.events);
  }
  times.report(state, "layers_of_500_strokes", "empty_layers");
}
BENCHMARK(BM_MoveToInkFullVsEmptyLayers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
