#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"

#include <algorithm>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/selection/contour_piece.h"
#include "orv_design_core/src/surface/scatola_orientata.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

template <typename Points, typename PositionOf>
bool takes(const QPainterPath& path, const Points& points, PositionOf positionOf) {
  const int inside = static_cast<int>(std::count_if(
      points.begin(), points.end(), [&](const auto& p) { return path.contains(positionOf(p)); }));
  return contourTakesPoints(inside, static_cast<int>(points.size()));
}

bool loaded(const ImageElementPtr& e) {
  return e && e->image && !e->image->isNull();
}

ImageElementPtr imageIn(const DesignLayerPtr& layer, const QString& id, const QString& except = {}) {
  if (!layer) return nullptr;
  for (const ImageElementPtr& e : layer->images) {
    if (e && e->id == id && e->id != except) return e;
  }
  return nullptr;
}

QRectF turnedBounds(const ImageElement& e) {
  return ScatolaOrientata::attornoAlCentro(e.rect(), e.rotation).aabb();
}

}  // namespace

bool contourTakesPoints(int inside, int total) {
  return inside >= 1 && (inside == total || 2 * inside > total);
}

void DesignScreenContourCut::_removeVectorContentInsideContour(const QPainterPath& path) {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return;
  std::erase_if(layer->strokes, [&path](const DrawStrokePtr& stroke) {
    return takes(path, stroke->points, [](const StrokePoint& p) { return p.position(); });
  });
  std::erase_if(layer->machineStrokes, [&path](const MachineStrokePtr& stroke) {
    return takes(path, stroke->dots, [](const MachineDot& d) { return d.position; });
  });
  std::erase_if(layer->images, [&path](const ImageElementPtr& image) {
    const QRectF r = image->rect();
    return image->image && path.contains(r.topLeft()) && path.contains(r.topRight()) &&
           path.contains(r.bottomLeft()) && path.contains(r.bottomRight());
  });
  if (const std::optional<QSizeF> canvas = s_._activeCanvasSize) {
    std::erase_if(layer->texts, [&path, canvas](const TextElementPtr& text) {
      return path.contains(text->boundsOnCanvas(*canvas).center());
    });
  }
  s_._layerRasterDirtyIds.insert(layer->id);
}

ImageElementPtr DesignScreenContourCut::lastOverlapping(const QRectF& area, const QString& except) const {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return nullptr;
  for (auto it = layer->images.rbegin(); it != layer->images.rend(); ++it) {
    if (loaded(*it) && (*it)->id != except && overlaps((*it)->rect(), area)) return *it;
  }
  return nullptr;
}

QCoro::Task<void> DesignScreenContourCut::_extractContourToMovableImage() {
  DesignScreenState& state = s_;
  CanvasStateAccessors a(state);
  const std::optional<QPainterPath> path = DesignScreenSelectionHud(state)._buildClosedContourPathScene();
  if (!path || !state._activeCanvasSize) co_return;
  const QRectF b = path->boundingRect();
  if (!(b.width() >= 2) || !(b.height() >= 2)) co_return;
  const AliveToken alive = state._aliveToken();
  std::optional<QImage> rendered =
      co_await DesignScreenSelectionHud(state)._rasterizeActiveLayerClippedToContour(*path);
  if (!alive.isAlive() || !rendered) co_return;
  QImage pixels = std::move(*rendered);
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) co_return;

  PieceStep step;
  step.before = DesignScreenStructuralCommit::_structSnapshot(a._docLayers()->items());
  step.activeIndex = a._docActiveLayerIdx();
  step.selectedBefore = a._selectedImageId();
  const ImageElementPtr base = DesignScreenContourCut(state).lastOverlapping(b);
  co_await DesignScreenSelectionHud(state)._finalizeContourCutOnLayer(*path);
  if (!alive.isAlive() || a._activeLayer() != layer) co_return;

  auto piece = std::make_shared<ImageElement>();
  piece->position = b.topLeft();
  piece->size = b.size();
  piece->image = std::move(pixels);
  DesignScreenCommandHost(state).mutate([&] {
    layer->images.push_back(piece);
    DesignScreenImageHelpers(state)._clearContour();
    a._tool(DrawTool::select);
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    a._selectionRasterMode(SelectionRasterMode::none);
    a._selectedImageId(piece->id);
    a._selectedLayerBounds(std::nullopt);
    state._imageWarpQuad.reset();
    state._imageWarpImageId.reset();
    state._imageHandle.reset();
    state._layerDragHandle.reset();
    a._layerSelectionAngle(0);
    state._contourPieceId = piece->id;
    state._contourPieceBaseId = base ? std::optional<QString>(base->id) : std::nullopt;
  });
  DesignScreenRaster(state)._invalidateLayerCache(layer->id);
  step.selectedAfter = piece->id;
  step.piece = piece->id;
  step.pieceBase = state._contourPieceBaseId;
  DesignScreenContourCut(state).commitPieceStep(std::move(step));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
}

void DesignScreenContourCut::_releaseContourExtractedPiece() {
  if (!s_._contourPieceId) return;
  startUnawaited(u"ZR Design: ", _mergeContourExtractedPieceIntoBase());
}

QCoro::Task<void> DesignScreenContourCut::_mergeContourExtractedPieceIntoBase() {
  DesignScreenState& state = s_;
  if (!state._contourPieceId) co_return;
  const QString pieceId = *std::exchange(state._contourPieceId, std::nullopt);
  const std::optional<QString> baseId = std::exchange(state._contourPieceBaseId, std::nullopt);
  CanvasStateAccessors a(state);
  const auto rebuildOnly = [&state] { DesignScreenCommandHost(state).mutate([] {}); };
  const DesignLayerPtr layer = a._activeLayer();
  ImageElementPtr piece = imageIn(layer, pieceId);
  if (!loaded(piece)) {
    rebuildOnly();
    co_return;
  }
  if (baseId) {
    if (const ImageElementPtr named = imageIn(layer, *baseId, pieceId)) {
      const AliveToken alive = state._aliveToken();
      co_await DesignScreenMemoryEvict(state)._memBudgetPixelDi(named);
      if (!alive.isAlive()) co_return;
      piece = imageIn(a._activeLayer(), pieceId);
      if (!loaded(piece)) co_return;
    }
  }
  const DesignLayerPtr now = a._activeLayer();
  ImageElementPtr base = baseId ? imageIn(now, *baseId, pieceId) : nullptr;
  if (!loaded(base)) base = DesignScreenContourCut(state).lastOverlapping(piece->rect(), pieceId);
  if (!base) {
    rebuildOnly();
    co_return;
  }
  PieceStep step;
  step.before = DesignScreenStructuralCommit::_structSnapshot(a._docLayers()->items());
  step.activeIndex = a._docActiveLayerIdx();
  step.selectedBefore = a._selectedImageId();
  const QRectF u = turnedBounds(*base).united(turnedBounds(*piece));
  QImage merged = renderContourMerge(u, *base, *piece);
  if (merged.isNull()) co_return;
  DesignScreenCommandHost(state).mutate([&] {
    base->position = u.topLeft();
    base->size = u.size();
    base->image = std::move(merged);
    base->rotation = 0;
    base->flipX = false;
    base->flipY = false;
    base->opacity = 1;
    std::erase_if(now->images, [&pieceId](const ImageElementPtr& e) { return e && e->id == pieceId; });
    if (a._selectedImageId() == pieceId) {
      a._selectedImageId(std::nullopt);
      a._selectedLayerBounds(std::nullopt);
    }
  });
  DesignScreenRaster(state)._invalidateLayerCache(now->id);
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  DesignScreenContourCut(state).commitPieceStep(std::move(step));
}

void DesignScreenContourCut::commitPieceStep(PieceStep step) {
  CanvasStateAccessors a(s_);
  const std::vector<DesignLayerPtr> after =
      DesignScreenStructuralCommit::_structSnapshot(a._docLayers()->items());
  DesignScreenStructuralCommit structural(s_);
  CanvasCommandPtr command = structural._structuralCommandFor(
      DesignScreenStructuralCommit::_structSnapshot(after),
      DesignScreenStructuralCommit::_structSnapshot(step.before), step.activeIndex, step.activeIndex,
      step.selectedBefore, step.selectedAfter);
  DesignScreenState* state = &s_;
  const auto restore = [state](const std::vector<DesignLayerPtr>& layers, int active,
                               const std::optional<QString>& selected, const std::optional<QString>& piece,
                               const std::optional<QString>& base) {
    CanvasStateAccessors sa(*state);
    DesignScreenCommandHost(*state).mutate([&] {
      const DesignLayerListPtr live = sa._docLayers();
      live->clear();
      live->addAll(DesignScreenStructuralCommit::_structSnapshot(layers));
      sa._docActiveLayerIdx(std::clamp(active, 0, std::max(0, static_cast<int>(live->length()) - 1)));
      sa._selectedImageId(selected);
      state->_contourPieceId = piece;
      state->_contourPieceBaseId = base;
    });
    DesignScreenRaster(*state)._invalidateAllLayerCaches();
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  auto undo = [restore, step] {
    restore(step.before, step.activeIndex, step.selectedBefore, std::nullopt, std::nullopt);
  };
  auto redo = [restore, step, after] {
    restore(after, step.activeIndex, step.selectedAfter, step.piece,
            step.piece ? step.pieceBase : std::nullopt);
  };
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo));
  }
}

}  // namespace orv::ui
