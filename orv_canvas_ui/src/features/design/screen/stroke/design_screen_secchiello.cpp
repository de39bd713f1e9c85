#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello.h"

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"

namespace orv::ui {
QPoint pixelDelSeme(QPointF native, int width, int height) {
  const auto cell = [](double v, int size) {
    const double top = std::max(size - 1, 0);
    return static_cast<int>(std::isnan(v) ? 0.0 : std::clamp(std::floor(v), 0.0, top));
  };
  return {cell(native.x(), width), cell(native.y(), height)};
}

QCoro::Task<> DesignScreenSecchiello::_secchielloAlTocco(PointerEvent event) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  CanvasStateAccessors a(state);
  const DesignLayerPtr active = a._activeLayer();
  const QString target = active ? active->id : QString();
  const QPointF seed = state._liveStroke && !state._liveStroke->points.empty()
                           ? state._liveStroke->points.front().position()
                           : DesignScreenStroke(state)._inkSceneFromPointer(event);
  state._liveStroke.reset();
  state._lastSamplerTime.reset();
  state._lastStabilizerTime.reset();
  state._fingerStrokeStartedAt.reset();
  DesignScreenMetalPointer pointer(state);
  pointer._finalizeMetalPointerUp(event);
  const DrawStrokePtr stroke = co_await DesignScreenSecchiello(state)._trattoDelSecchiello(target, seed);
  if (!alive.isAlive()) co_return;
  state._statoSecchiello.finisci();
  if (!stroke) co_return;
  state._metalLiveSamples = DesignScreenSecchiello(state)._colpiDelSecchiello(*stroke);
  if (state._metalBatcher && state._metalCanvas && state._metalCanvas->handle()) {
    pointer._syncMetalBrushConfig();
    state._metalBatcher->holdUntil(pointer._metalBeginStroke());
    state._metalBatcher->enqueueAll(state._metalLiveSamples);
  }
  state._liveStroke = stroke;
  pointer._metalCommitDocumentStroke();
  state._liveStroke.reset();
  co_await DesignScreenMetalPointer::_metalCloseLiveGpuStroke(state, false, target);
}

QCoro::Task<DrawStrokePtr> DesignScreenSecchiello::_trattoDelSecchiello(QString targetLayerId, QPointF seed) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(state)._motoreUnicoDellaTela();
  if (!engine) co_return DrawStrokePtr{};
  co_await DesignScreenMetalPointer::_afterPendingStrokeEnd(state);
  if (!alive.isAlive()) co_return DrawStrokePtr{};
  const DesignScreenSecchielloIntelligente smart(state);
  const QString lines = smart._livelloLineeSecchiello();
  const std::optional<GpuLayerPixels> pixels = engine->layerPixels(lines.toStdString());
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) co_return DrawStrokePtr{};
  const DesignScreenMetalDocument document(state);
  const QPoint at = pixelDelSeme(document._metalNativoDaScena(seed), pixels->width, pixels->height);
  const MascheraRiempimento mask = smart._mascheraDelSecchiello(*pixels, at.x(), at.y());
  const std::vector<Contorno> outlines = contorniMaschera(mask, pixels->width, pixels->height);
  if (outlines.empty()) co_return DrawStrokePtr{};
  const std::optional<Ricolora> ricolora =
      lines == targetLayerId
          ? ricoloraDaPixel(pixels->bgra, pixels->width, pixels->height, at.x(), at.y(), mask)
          : std::nullopt;
  std::vector<std::vector<QPointF>> scene;
  scene.reserve(outlines.size());
  for (const Contorno& outline : outlines) {
    std::vector<QPointF>& out = scene.emplace_back();
    out.reserve(outline.size());
    for (const QPointF& p : outline) out.push_back(document._metalScenaDaNativo(p));
  }
  std::vector<StrokePoint> points = puntiDelSecchiello(scene, ricolora);
  if (points.empty()) co_return DrawStrokePtr{};
  const ToolState& tool = CanvasStateAccessors(state)._toolState();
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::move(points);
  stroke->color = tool.penInk();
  stroke->width = tool.penWidth;
  stroke->brushId = QString::fromLatin1(kSecchielloBrushId);
  stroke->smoothness = 0;
  stroke->pressureWidth = false;
  stroke->penSpeedOpacity = false;
  stroke->opacityScale = 1;
  co_return stroke;
}

std::vector<metal::MetalPointerSample> DesignScreenSecchiello::_colpiDelSecchiello(
    const DrawStroke& stroke) const {
  return DesignScreenMetalDocument(s_)._rigiocoVivo().colpiDelSecchiello(stroke);
}

}  // namespace orv::ui
