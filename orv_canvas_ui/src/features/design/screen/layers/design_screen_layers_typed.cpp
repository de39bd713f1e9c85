#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"

#include <QSet>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"

namespace orv::ui {

bool DesignScreenLayersTyped::_layerTakesInk(const DesignLayer& layer) {
  const DesignLayerKind kind = layer.layerKind;
  // Exports leave a measures layer out whole, so ink there would be missing from the print.
  return !layer.isReferenceLayer && kind != DesignLayerKind::reference &&
         kind != DesignLayerKind::clientPhoto && kind != DesignLayerKind::corpo3d &&
         kind != DesignLayerKind::measures;
}

bool DesignScreenLayersTyped::_layerHasAnyContent(const DesignLayer& layer) {
  return !layer.images.empty() || !layer.strokes.empty() || !layer.machineStrokes.empty() ||
         !layer.texts.empty();
}

int DesignScreenLayersTyped::_nextDraftNumber() const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const auto drafts = std::count_if(layers->begin(), layers->end(), [](const DesignLayerPtr& l) {
    return l->layerKind == DesignLayerKind::draft;
  });
  return static_cast<int>(drafts) + 1;
}

QString DesignScreenLayersTyped::_nomeLibero(const DesignLayerList& layers, const QString& base, int from) {
  QSet<QString> taken;
  for (const DesignLayerPtr& layer : layers) taken.insert(layer->name);
  for (int n = from;; ++n) {
    const QString name = base + QLatin1Char(' ') + QString::number(n);
    if (!taken.contains(name)) return name;
  }
}

bool DesignScreenLayersTyped::_ensureActiveDraftForDrawing(bool forEraser) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int count = static_cast<int>(layers->length());
  if (count > 0 && (a._docActiveLayerIdx() < 0 || a._docActiveLayerIdx() >= count)) {
    a._docActiveLayerIdx(std::clamp(a._docActiveLayerIdx(), 0, count - 1));
  }
  const DesignLayerPtr active = a._activeLayer();
  if (active && _layerTakesInk(*active)) return false;
  if (forEraser) return false;
  if (!DesignScreenLayersMgmt(s_)._ensureRoomForOneMoreLayer()) return false;
  auto draft = std::make_shared<DesignLayer>();
  draft->layerKind = DesignLayerKind::draft;
  draft->name = _nomeLibero(*layers, QStringLiteral("Layer"), _nextDraftNumber());
  DesignScreenCommandHost(s_).mutate([&] {
    layers->add(draft);
    a._docActiveLayerIdx(static_cast<int>(layers->length()) - 1);
    _syncImageGenTierToActiveLayer();
  });
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

void DesignScreenLayersTyped::_addDraftLayer() {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  auto draft = std::make_shared<DesignLayer>();
  draft->layerKind = DesignLayerKind::draft;
  draft->name = _nomeLibero(*layers, QStringLiteral("Layer"), _nextDraftNumber());
  _insertTypedLayer(draft);
}

void DesignScreenLayersTyped::_insertTypedLayer(const DesignLayerPtr& layer, std::optional<int> at) {
  DesignScreenLayersMgmt mgmt(s_);
  if (!mgmt._ensureRoomForOneMoreLayer()) return;
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const std::vector<DesignLayerPtr> before = layers->items();
  const int index = std::clamp(at.value_or(0), 0, static_cast<int>(layers->length()));
  DesignScreenCommandHost(s_).mutate([&] {
    layers->insert(static_cast<std::size_t>(index), layer);
    a._docActiveLayerIdx(index);
  });
  mgmt._commitLayerListHistory(index, layers->items(), before, layers);
  DesignScreenRaster(s_)._scheduleMetalDocumentReplay(false);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

bool DesignScreenLayersTyped::_activeLayerIsDraft() const {
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  return active &&
         (active->layerKind == DesignLayerKind::draft || active->layerKind == DesignLayerKind::variant);
}

void DesignScreenLayersTyped::_syncImageGenTierToActiveLayer() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  EditorImageGenController& gen = *container->notifier(editorImageGenProvider);
  EditorImageGenState next = gen.state();
  next.imageGen.tier = _activeLayerIsDraft() ? ImageGenTier::draft : ImageGenTier::finalDrawing;
  gen.setState(std::move(next));
}

bool DesignScreenLayersTyped::_layerIntersectsRect(const DesignLayer& layer, const QRectF& rect) {
  const auto inside = [&](QPointF p) {
    return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
  };
  for (const ImageElementPtr& image : layer.images) {
    const QRectF box = image->rect();
    if (box.left() < rect.right() && rect.left() < box.right() && box.top() < rect.bottom() &&
        rect.top() < box.bottom())
      return true;
  }
  for (const DrawStrokePtr& stroke : layer.strokes) {
    for (const StrokePoint& point : stroke->points) {
      if (inside(point.position())) return true;
    }
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    for (const MachineDot& dot : stroke->dots) {
      if (inside(dot.position)) return true;
    }
  }
  return !layer.texts.empty();
}

DesignLayerPtr DesignScreenLayersTyped::_livelloVuotoPerUnImmagine() const {
  if (!_activeLayerIsDraft()) return nullptr;
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  if (active->isReferenceLayer || active->alphaLock || _layerHasAnyContent(*active)) return nullptr;
  return active;
}

DesignScreenLayersTyped::ImageTarget DesignScreenLayersTyped::_resolveImageTargetLayer(
    ImageBlendMode blendMode, std::optional<QString> name, double opacity) {
  if (DesignLayerPtr empty = _livelloVuotoPerUnImmagine()) return {empty, false};
  return {_createContentLayerOn(*CanvasStateAccessors(s_)._docLayers(), blendMode, std::move(name), opacity),
          true};
}

DesignLayerPtr DesignScreenLayersTyped::_createContentLayerOn(DesignLayerList& layers,
                                                              ImageBlendMode blendMode,
                                                              std::optional<QString> name, double opacity) {
  _ensureEmptyBaseLayer(layers);
  auto layer = std::make_shared<DesignLayer>();
  layer->layerKind = DesignLayerKind::draft;
  layer->blendMode = blendMode;
  layer->opacity = opacity;
  layer->name =
      name.value_or(_nomeLibero(layers, QStringLiteral("Layer"), static_cast<int>(layers.length()) + 1));
  layers.add(layer);
  return layer;
}

void DesignScreenLayersTyped::_ensureEmptyBaseLayer(DesignLayerList& layers) {
  if (!layers.isEmpty()) return;
  auto base = std::make_shared<DesignLayer>();
  base->layerKind = DesignLayerKind::draft;
  base->name = QStringLiteral("Layer 1");
  layers.add(base);
}

bool DesignScreenLayersTyped::_pruneEmptyContentLayer(DesignLayerList& layers, const DesignLayerPtr& layer) {
  if (_layerHasAnyContent(*layer) || !holdsLayer(layers, layer) || layers.length() < 2) return false;
  layers.remove(layer);
  _ensureEmptyBaseLayer(layers);
  return true;
}

}  // namespace orv::ui
