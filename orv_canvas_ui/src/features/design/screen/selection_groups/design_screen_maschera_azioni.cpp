#include <QPainter>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/foto_pro/curva_dalla_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

DesignLayerPtr layerWithId(DesignScreenState& s, const QString& id) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._docLayers();
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers)
    if (layer->id == id) return layer;
  return nullptr;
}

void snack(DesignScreenState& s, const char* key) {
  DesignScreenLayout(s)._snack(S::current()->t(QLatin1String(key)));
}

// The active sheet's paint size, which the engine's canvas covers: what an applied mask's
// picture covers.
QSizeF sheetSize(const DesignScreenState& s) {
  return s._sheetPaintSize;
}

MascheraLivelloPtr copiaDi(const MascheraLivelloPtr& mask) {
  return mask ? mask->copia() : nullptr;
}

// The layer picture with the mask picture laid over it: a covered mask hides the layer, or
// with an inverted mask is the only place the layer stays.
QImage conLaMaschera(const QImage& layer, const QImage& mask, bool inverted) {
  QImage out = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(inverted ? QPainter::CompositionMode_DestinationIn
                                      : QPainter::CompositionMode_DestinationOut);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(out.size())), mask);
  return out;
}

}  // namespace

std::function<void(const QString&, AzioneMaschera)> DesignScreenMaschera::_azioneMaschera() {
  DesignScreenState* state = &s_;
  return [state, alive = s_._aliveToken()](const QString& layerId, AzioneMaschera azione) {
    if (alive.isAlive()) DesignScreenMaschera(*state)._eseguiAzioneMaschera(layerId, azione);
  };
}

void DesignScreenMaschera::_eseguiAzioneMaschera(const QString& layerId, AzioneMaschera azione) {
  const DesignLayerPtr layer = layerWithId(s_, layerId);
  if (!layer) return;
  const auto flip = [](bool MascheraLivello::*flag) {
    return [flag](DesignLayer& l) {
      if (l.maschera) (*l.maschera).*flag = !((*l.maschera).*flag);
    };
  };
  switch (azione) {
    case AzioneMaschera::aggiungi:
      if (layer->maschera) break;
      _cambiaMaschera(layer, [](DesignLayer& l) { l.maschera = std::make_shared<MascheraLivello>(); });
      _apriModificaMaschera(layer, false);
      break;
    case AzioneMaschera::nascondi:
    case AzioneMaschera::rimetti:
      _apriModificaMaschera(layer, azione == AzioneMaschera::rimetti);
      break;
    case AzioneMaschera::fine:
      _chiudiModificaMaschera();
      break;
    case AzioneMaschera::spegni:
      _cambiaMaschera(layer, flip(&MascheraLivello::accesa));
      break;
    case AzioneMaschera::inverti:
      _cambiaMaschera(layer, flip(&MascheraLivello::invertita));
      break;
    case AzioneMaschera::togli:
      _chiudiModificaMaschera();
      _cambiaMaschera(layer, [](DesignLayer& l) { l.maschera.reset(); });
      break;
    case AzioneMaschera::applica:
      break;
  }
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  if (azione == AzioneMaschera::applica) _applicaMaschera(layer);
}

std::optional<MascheraInfo> DesignScreenMaschera::_infoMaschera(const DesignLayer& layer,
                                                                QSizeF paintSize) const {
  if (!layer.maschera) return std::nullopt;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr active = a._activeLayer();
  const bool editing = s_._idLivelloMascheraInModifica == layer.id && active && active->id == layer.id;
  return MascheraInfo{.accesa = layer.maschera->accesa,
                      .invertita = layer.maschera->invertita,
                      .inModifica = editing,
                      .inCancellazione = editing && a._tool() == DrawTool::eraser,
                      .tratti = static_cast<int>(layer.maschera->tratti.size()),
                      .paintSize = paintSize,
                      .strokes = layer.maschera->tratti};
}

void DesignScreenMaschera::_apriModificaMaschera(const DesignLayerPtr& layer, bool erasing) {
  CanvasStateAccessors a(s_);
  const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
  const auto at = std::find(layers.begin(), layers.end(), layer);
  if (at != layers.end() && a._activeLayer() != layer)
    a._docActiveLayerIdx(static_cast<int>(at - layers.begin()));
  s_._idLivelloMascheraInModifica = layer->id;
  const DrawTool tool = erasing ? DrawTool::eraser : DrawTool::pen;
  if (a._tool() != tool) {
    DesignScreenTrace(s_)._zrTraceToolChange(tool, QStringLiteral("maschera"));
    DesignScreenMetalPointer(s_)._applyDrawTool(tool);
  }
  // The engine's active layer is part of the layer signature, so the sync resends the list.
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
}

void DesignScreenMaschera::_chiudiModificaMaschera() {
  if (!s_._idLivelloMascheraInModifica) return;
  s_._idLivelloMascheraInModifica.reset();
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
}

void DesignScreenMaschera::_cambiaMaschera(const DesignLayerPtr& layer,
                                           const std::function<void(DesignLayer&)>& change) {
  const MascheraLivelloPtr before = copiaDi(layer->maschera);
  change(*layer);
  const MascheraLivelloPtr after = copiaDi(layer->maschera);
  DesignScreenState* state = &s_;
  const auto put = [state, layer](const MascheraLivelloPtr& mask) {
    layer->maschera = copiaDi(mask);
    if (!mask && state->_idLivelloMascheraInModifica == layer->id)
      state->_idLivelloMascheraInModifica.reset();
    DesignScreenMaschera(*state)._ridisegnaConMaschera(layer->id);
  };
  DesignScreenLayersMgmt(s_)._commitHistory([put, before] { put(before); }, [put, after] { put(after); },
                                            layer->id);
  _ridisegnaConMaschera(layer->id);
}

void DesignScreenMaschera::_ridisegnaConMaschera(const QString& layerId) {
  DesignScreenDentroLaLinea(s_)._cambiaLivello(layerId, [](DesignLayer&) {});
}

void DesignScreenMaschera::_applicaMaschera(const DesignLayerPtr& layer) {
  if (!layer->maschera) return;
  if (!layer->maschera->accesa) return snack(s_, "design.maschera_spenta_applica");
  const std::optional<QImage> masked = _fotoConLaMaschera(*layer);
  if (!masked) return snack(s_, "design.layer_flatten_failed");
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr list = a._docLayers();
  const std::vector<DesignLayerPtr> layers = list->items();
  const auto at = std::find(layers.begin(), layers.end(), layer);
  if (!s_._mounted() || at == layers.end()) return;
  const LayerListSide before = layerListSideOf(s_);
  s_._idLivelloMascheraInModifica.reset();
  const DesignLayerPtr applied = livelloDellaFoto(*layer, *masked, sheetSize(s_));
  DesignScreenCommandHost(s_).mutate(
      [&] { list->set(static_cast<std::size_t>(at - layers.begin()), applied); });
  const LayerListSide after = layerListSideOf(s_);
  DesignScreenState* state = &s_;
  const auto put = [state](const LayerListSide& side) {
    restoreLayerListSide(*state, side);
    DesignScreenMetalDocSync(*state)._metalDocScheduleSync();
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  DesignScreenLayersMgmt(s_)._commitHistory([put, before] { put(before); }, [put, after] { put(after); });
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

std::optional<QImage> DesignScreenMaschera::_fotoConLaMaschera(const DesignLayer& layer) const {
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  const QSizeF frame = sheetSize(s_);
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode() || !backend || frame.isEmpty() ||
      !_maschereSulMotore())
    return std::nullopt;
  // Under a window the engine holds only the window's part of the sheet; stretching it over
  // the whole sheet would misplace the layer's ink.
  if (dynamic_cast<const FinestraGpu*>(s_._metalGeometry.get())) return std::nullopt;
  const std::optional<QImage> picture = DesignScreenImageRasterEdit(s_)._curvaLivelloDallaGpu(layer, frame);
  const std::optional<GpuLayerPixels> mask = backend->layerPixels(idLivelloMaschera(layer.id).toStdString());
  if (!picture || !mask || !s_._mounted()) return std::nullopt;
  const std::optional<QImage> maskPicture = immagineDaPixelGpu(*mask);
  if (!maskPicture) return std::nullopt;
  return conLaMaschera(*picture, *maskPicture, layer.maschera->invertita);
}

}  // namespace orv::ui
