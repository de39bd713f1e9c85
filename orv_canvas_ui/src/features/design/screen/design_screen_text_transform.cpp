#include "orv_canvas_ui/src/features/design/screen/design_screen_text_transform.h"

#include "orv_canvas_ui/src/features/design/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/testo_identico.h"

namespace orv::ui {
namespace {

TextElementPtr textById(const DesignLayerListPtr& layers, const QString& layerId, const QString& id) {
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id != layerId) continue;
    for (const TextElementPtr& text : layer->texts) {
      if (text->id == id) return text;
    }
  }
  return nullptr;
}

}  // namespace

bool DesignScreenTextTransform::_tryBeginTextGesture(const PointerEvent&, QPointF) {
  return false;
}

void DesignScreenTextTransform::_updateTextGesture(QPointF) {}

void DesignScreenTextTransform::_endTextGesture() {
  _committaTransazioneTesto();
  s_._textHandlePointer.reset();
}

void DesignScreenTextTransform::_cancelTextGesture() {
  _annullaTransazioneTesto();
  s_._textHandlePointer.reset();
}

void DesignScreenTextTransform::_annullaGestoTestoPerSecondoDito() {
  if (!s_._textDragPointer && !s_._textHandlePointer) return;
  pointerTrace(s_, "text.gesture_cancel_second_pointer");
  _cancelTextGesture();
  _clearTextDragFields();
}

void DesignScreenTextTransform::_apriTransazioneTesto(const TextElementPtr&, MotivoTransazione) {
  // Only transforms open here, and the drag fields are their record.
}

void DesignScreenTextTransform::_committaTransazioneTesto() {
  const TextElementPtr text = s_._editedText;
  if (!text || !s_._textDragOrigin) return;
  TextElement before = *text;
  before.position = *s_._textDragOrigin;
  if (trasformazioneNulla(before, *text)) return;
  const std::optional<SedeDelTesto> sede = _sedeDelTesto(text);
  if (!sede) return;
  const TextElement after = *text;
  refreshLayer(sede->layerId);
  DesignScreenState* state = &s_;
  const QString layerId = sede->layerId;
  const auto apply = [state, layerId](const TextElement& value) {
    const TextElementPtr found = textById(CanvasStateAccessors(*state)._docLayers(), layerId, value.id);
    if (!found) return;
    found->assegnaDa(value);
    DesignScreenTextTransform(*state).refreshLayer(layerId);
  };
  CanvasCommandPtr command = CanvasCommands::textReplace(DesignScreenTypedHistory(s_)._historySheetIndex(),
                                                         layerId, sede->indice, before, after);
  DesignScreenTypedHistory(s_)._commitTyped(
      std::move(command), [apply, after] { apply(after); }, [apply, before] { apply(before); }, layerId);
}

void DesignScreenTextTransform::_annullaTransazioneTesto() {
  const TextElementPtr text = s_._editedText;
  if (!text || !s_._textDragOrigin) return;
  text->position = *s_._textDragOrigin;
  if (const std::optional<SedeDelTesto> sede = _sedeDelTesto(text)) refreshLayer(sede->layerId);
}

std::optional<SedeDelTesto> DesignScreenTextTransform::_sedeDelTesto(const TextElementPtr& text) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!text || !layers) return std::nullopt;
  for (const DesignLayerPtr& layer : *layers) {
    for (size_t i = 0; i < layer->texts.size(); ++i) {
      if (layer->texts[i] == text) return SedeDelTesto{.indice = static_cast<int>(i), .layerId = layer->id};
    }
  }
  return std::nullopt;
}

void DesignScreenTextTransform::_riallineaTestoInModificaDopoStoria() {
  const TextElementPtr edited = s_._editedText;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!edited || !layers) return;
  for (const DesignLayerPtr& layer : *layers) {
    for (const TextElementPtr& text : layer->texts) {
      if (text->id == edited->id) {
        s_._editedText = text;
        return;
      }
    }
  }
  s_._editedText = nullptr;
  _clearTextDragFields();
  s_._textHandlePointer.reset();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenTextTransform::_clearTextDragFields() {
  s_._textDragPointer.reset();
  s_._textDragStart.reset();
  s_._textDragOrigin.reset();
}

void DesignScreenTextTransform::refreshLayer(const QString& layerId) {
  DesignScreenRaster raster(s_);
  raster._invalidateLayerCache(layerId);
  raster._flushLayerRasterCacheForLiveEdit(layerId);
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
