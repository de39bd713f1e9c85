#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

namespace orv::ui {
namespace {

void redraw(DesignScreenState& s, const QString& layerId) {
  DesignScreenRaster(s)._invalidateLayerCache(layerId, true);
  s._doc().markContentChanged();
}

}  // namespace

bool DesignScreenMaschera::_mascheraAttivaInModifica() const {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  return layer && layer->maschera && s_._idLivelloMascheraInModifica == layer->id;
}

bool DesignScreenMaschera::_trattoNellaMaschera(const DrawStrokePtr& stroke) {
  if (!_mascheraAttivaInModifica() || !stroke || stroke->points.empty()) return false;
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  CanvasPointerStrokeCommit commit(s_);
  std::vector<DrawStrokePtr> added = commit._takeGestureSegments();
  commit._takeGestureSegmentsCreatedLayer();
  std::erase_if(layer->strokes, [&](const DrawStrokePtr& s) {
    return std::find(added.begin(), added.end(), s) != added.end();
  });
  for (const DrawStrokePtr& variant :
       DesignScreenStroke(s_)._strokeCommitVariants(DesignScreenStroke::_cloneStroke(*stroke))) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*variant);
    copy->escapesSheet = false;
    added.push_back(std::move(copy));
  }
  for (const DrawStrokePtr& s : added) layer->maschera->tratti.push_back(s);
  DesignScreenState* state = &s_;
  const size_t count = added.size();
  auto undo = [state, layer, count] {
    if (layer->maschera) {
      std::vector<DrawStrokePtr>& tratti = layer->maschera->tratti;
      for (size_t i = 0; i < count && !tratti.empty(); ++i) tratti.pop_back();
    }
    redraw(*state, layer->id);
  };
  auto redo = [state, layer, added] {
    if (layer->maschera) {
      for (const DrawStrokePtr& s : added)
        layer->maschera->tratti.push_back(DesignScreenStroke::_cloneStroke(*s));
    }
    redraw(*state, layer->id);
  };
  DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), layer->id);
  redraw(s_, layer->id);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

QString DesignScreenMaschera::idLivelloMaschera(const QString& layerId) {
  return layerId + QChar(0x241F) + QStringLiteral("maschera");
}

QString DesignScreenMaschera::_idAttivoSulMotore() const {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return QString();
  return _mascheraAttivaInModifica() ? idLivelloMaschera(layer->id) : layer->id;
}

bool DesignScreenMaschera::_maschereSulMotore() const {
  if (const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela())
    return engine->ensureCapabilities().maschere();
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  return backend && backend->capabilities().maschere();
}

std::vector<GpuLayerEntry> DesignScreenMaschera::_conLivelliMaschera(
    std::vector<GpuLayerEntry> entries) const {
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  if (!list) return entries;
  QHash<QString, MascheraLivelloPtr> masks;
  for (const DesignLayerPtr& layer : list->items())
    if (layer && layer->maschera) masks.insert(layer->id, layer->maschera);
  if (masks.isEmpty()) return entries;
  const bool onEngine = _maschereSulMotore();
  std::vector<GpuLayerEntry> out;
  for (GpuLayerEntry& entry : entries) {
    const QString id = QString::fromStdString(entry.id);
    out.push_back(std::move(entry));
    const MascheraLivelloPtr mask = masks.value(id);
    if (!mask) continue;
    GpuLayerEntry m;
    m.id = idLivelloMaschera(id).toStdString();
    m.visible = onEngine && mask->accesa;
    m.maskOf = id.toStdString();
    m.maskInv = mask->invertita;
    out.push_back(std::move(m));
  }
  return out;
}

void DesignScreenMaschera::_rigiocaMaschera(CanvasGpuBackend& backend, const DesignLayer& layer) {
  if (!layer.maschera || !_maschereSulMotore()) return;
  if (!backend.ensureCapabilities().replayBatch() || !s_._mounted()) return;
  DesignScreenMetalDocument document(s_);
  const RigiocoDeiTratti builder = document._rigiocoVivo();
  const bool inProcess = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela() != nullptr;
  std::vector<metal::MetalReplayStroke> list;
  for (const DrawStrokePtr& stroke : layer.maschera->tratti) {
    if (!stroke || MetalCanvasBrushBridge::nonSullaGpu(*stroke)) continue;
    // Unlike layer ink, a stroke the blob cannot carry is left out and the rest still go.
    const std::optional<metal::MetalReplayBrushConfig> config = builder.configDelLotto(*stroke);
    if (config)
      list.push_back(
          builder.lottoDelTratto(*stroke, *config, inProcess, RigiocoDeiTratti::isNeedle(*stroke)));
  }
  const std::string maskId = idLivelloMaschera(layer.id).toStdString();
  backend.layerClear(maskId);
  if (!list.empty())
    backend.strokeReplayBatch(metal::MetalStrokeBatchCodec::encode(list, inProcess), maskId,
                              CanvasStateAccessors(s_)._anniPelle());
  if (s_._mounted()) DesignScreenMetalPointer(s_)._rimettiConfigDelloStrumento();
}

}  // namespace orv::ui
