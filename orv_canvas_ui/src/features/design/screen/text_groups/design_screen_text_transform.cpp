#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"

#include <numbers>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/text/testo_identico.h"
#include "orv_canvas_ui/src/features/design/text/text_handle_gesture.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

bool sameId(const TextElementPtr& a, const TextElementPtr& b) {
  return a && b && a->id == b->id;
}

}  // namespace

bool DesignScreenTextTransform::_tryBeginTextGesture(const PointerEvent& event, QPointF scene) {
  const TextElementPtr text = s_._testoInModifica;
  const std::optional<QRectF> box = DesignScreenUtils(s_)._textEditSelectionBounds();
  if (!text || !box) return false;
  DesignScreenObjectSelect select(s_);
  const std::optional<HandleType> handle = DesignScreenObjectSelect::_hitTestLayerBoundsHandle(
      *box, scene, select._misureManiglie(), text->rotation);
  if (!handle || *handle == HandleType::body) return false;
  const TextGestureStart start = textGestureStartOf(*text, *handle, *box, scene);
  s_._textHandlePointer = event.pointer;
  s_._textGestureHandle = start.handle;
  s_._textGestureBox = start.box;
  s_._textGestureStartScene = start.scene;
  s_._textGestureStartFontSize = start.fontSize;
  s_._textGestureStartPosition = start.position;
  s_._textGestureStartRotation = start.rotation;
  s_._textGestureStartWrapWidth = start.wrapWidth;
  s_._textGestureStartAngle = start.angle;
  _apriTransazioneTesto(text, MotivoTransazione::trasformazione);
  return true;
}

void DesignScreenTextTransform::_updateTextGesture(QPointF scene) {
  const TextElementPtr text = s_._testoInModifica;
  if (!text || !s_._textGestureHandle || !s_._textGestureBox || !s_._textGestureStartScene ||
      !s_._textGestureStartFontSize || !s_._textGestureStartPosition)
    return;
  const TextGestureStart start{.handle = *s_._textGestureHandle,
                               .box = *s_._textGestureBox,
                               .scene = *s_._textGestureStartScene,
                               .fontSize = *s_._textGestureStartFontSize,
                               .position = *s_._textGestureStartPosition,
                               .rotation = s_._textGestureStartRotation.value_or(0),
                               .wrapWidth = s_._textGestureStartWrapWidth,
                               .angle = s_._textGestureStartAngle.value_or(0)};
  if (start.handle == HandleType::rotate && (!s_._textGestureStartAngle || !s_._textGestureStartRotation))
    return;
  if (applyTextHandleDrag(start, scene, *text)) showGestureHud();
  const TransazioneTesto* open = s_._quadernoTransazioniTesto.aperta();
  std::optional<QString> layerId;
  if (open) {
    layerId = open->layerId;
  } else if (const std::optional<SedeDelTesto> sede = _sedeDelTesto(text)) {
    layerId = sede->layerId;
  }
  if (layerId) DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(*layerId);
  ++s_._textLayoutTick;
  if (s_._mounted()) bump(*s_._canvasRepaintTick);
}

// The value the handle sets: the turn in degrees, the wrap width, or the text's size on the
// sheet in centimetres once the canvas has a size.
void DesignScreenTextTransform::showGestureHud() {
  const TextElementPtr& text = s_._testoInModifica;
  DesignScreenRaster raster(s_);
  switch (*s_._textGestureHandle) {
    case HandleType::rotate:
      raster._showHud(QString::number(text->rotation * 180 / std::numbers::pi, 'f', 0) + QStringLiteral("°"));
      return;
    case HandleType::middleLeft:
    case HandleType::middleRight:
      raster._showHud(QString::number(text->wrapWidth.value_or(0), 'f', 0) + QStringLiteral(" px"));
      return;
    default: {
      const QSizeF paint = s_._sheetPaintSize;
      if (paint.isEmpty()) return;
      const QRectF bounds = text->boundsOnCanvas(paint);
      const double perCm =
          pxPerCmForDocWidth(paint.width(), DesignScreenFloatingSheets(s_)._activeDocWidthMm());
      raster._showHud(QString::number(bounds.width() / perCm, 'f', 1) + QStringLiteral(" × ") +
                      QString::number(bounds.height() / perCm, 'f', 1) + QStringLiteral(" cm"));
    }
  }
}

void DesignScreenTextTransform::_endTextGesture() {
  _committaTransazioneTesto();
  _clearTextGestureFields();
}

void DesignScreenTextTransform::_cancelTextGesture() {
  _annullaTransazioneTesto();
  _clearTextGestureFields();
}

void DesignScreenTextTransform::_annullaGestoTestoPerSecondoDito() {
  if (!s_._textDragPointer && !s_._textHandlePointer && !s_._quadernoTransazioniTesto.aperta()) return;
  pointerTrace(s_, "text.gesture_cancel_second_pointer");
  _clearTextDragFields();
  _cancelTextGesture();
}

void DesignScreenTextTransform::_clearTextGestureFields() {
  s_._textHandlePointer.reset();
  s_._textGestureHandle.reset();
  s_._textGestureBox.reset();
  s_._textGestureStartScene.reset();
  s_._textGestureStartFontSize.reset();
  s_._textGestureStartPosition.reset();
  s_._textGestureStartRotation.reset();
  s_._textGestureStartWrapWidth.reset();
  s_._textGestureStartAngle.reset();
}

void DesignScreenTextTransform::_apriTransazioneTesto(const TextElementPtr& text, MotivoTransazione motivo) {
  if (!text) return;
  const bool transform = motivo == MotivoTransazione::trasformazione;
  if (transform) _committaNascitaTestoPrimaDelGesto(text);
  if (const std::optional<EsitoTransazione> esito = s_._quadernoTransazioniTesto.chiudi())
    _depositaVoceTesto(*esito);
  s_._chiaveRafficaTesto.reset();
  if (transform) {
    _committaModificaPendentePrimaDelGesto(text);
  } else {
    _committaContenutoPendentePrimaDellaProprieta(text);
  }
  const std::optional<SedeDelTesto> sede = _sedeDelTesto(text);
  if (!sede) return;
  const TextElementPtr& snapshot = s_._scattoTestoInModifica;
  const TextElement* base = sameId(snapshot, text) ? snapshot.get() : nullptr;
  s_._quadernoTransazioniTesto.apri(base, text, sede->indice, sede->layerId, motivo,
                                    s_._timers().nowMicros());
}

void DesignScreenTextTransform::_committaTransazioneTesto() {
  s_._chiaveRafficaTesto.reset();
  if (const std::optional<EsitoTransazione> esito = s_._quadernoTransazioniTesto.chiudi())
    _depositaVoceTesto(*esito);
}

void DesignScreenTextTransform::_annullaTransazioneTesto() {
  const std::shared_ptr<TransazioneTesto> taken = s_._quadernoTransazioniTesto.annulla();
  if (taken) refreshLayer(taken->layerId);
}

void DesignScreenTextTransform::_depositaVoceTesto(const EsitoTransazione& esito) {
  if (!_testoPerId(esito.layerId, esito.idTesto)) {
    _rilasciaTestoFantasma(esito.idTesto);
    return;
  }
  DesignScreenUtils(s_)._invalidaLayerAlConfineTesto(esito.layerId);
  DesignScreenState* state = &s_;
  const QString layerId = esito.layerId;
  const auto apply = [state, layerId](const TextElement& value) {
    DesignScreenTextTransform transform(*state);
    const TextElementPtr found = transform._testoPerId(layerId, value.id);
    if (!found) return;
    found->assegnaDa(value);
    transform.refreshLayer(layerId);
  };
  DesignScreenTypedHistory history(s_);
  CanvasCommandPtr command = CanvasCommands::textReplace(history._historySheetIndex(), layerId, esito.indice,
                                                         esito.prima, esito.dopo);
  history._commitTyped(
      std::move(command), [apply, after = esito.dopo] { apply(after); },
      [apply, before = esito.prima] { apply(before); }, layerId);
  // Pending typing stays pending: the snapshot takes the entry's geometry and properties only.
  if (const TextElementPtr& snapshot = s_._scattoTestoInModifica; snapshot && snapshot->id == esito.idTesto) {
    const QString content = snapshot->text;
    snapshot->assegnaDa(esito.dopo);
    snapshot->text = content;
  }
}

void DesignScreenTextTransform::_committaContenutoPendentePrimaDellaProprieta(const TextElementPtr& text) {
  const TextElementPtr& snapshot = s_._scattoTestoInModifica;
  if (sameId(snapshot, text) && snapshot->text != text->text) depositPending(text);
}

void DesignScreenTextTransform::_committaModificaPendentePrimaDelGesto(const TextElementPtr& text) {
  const TextElementPtr& snapshot = s_._scattoTestoInModifica;
  if (sameId(snapshot, text) && (!snapshot->geometriaIdenticaA(*text) || snapshot->text != text->text))
    depositPending(text);
}

void DesignScreenTextTransform::_committaTestoPendenteAlConfine() {
  _committaTransazioneTesto();
  const TextElementPtr text = s_._testoInModifica;
  const TextElementPtr& snapshot = s_._scattoTestoInModifica;
  if (sameId(snapshot, text) && !testoIdentico(*text, *snapshot)) depositPending(text);
}

// What changed since the last committed copy becomes its own entry, and the copy follows.
void DesignScreenTextTransform::depositPending(const TextElementPtr& text) {
  const std::optional<SedeDelTesto> sede = _sedeDelTesto(text);
  if (!sede) return;
  _depositaVoceTesto({.idTesto = text->id,
                      .layerId = sede->layerId,
                      .indice = sede->indice,
                      .prima = *s_._scattoTestoInModifica,
                      .dopo = *text});
  s_._scattoTestoInModifica = text->copia();
}

void DesignScreenTextTransform::_committaNascitaTestoPrimaDelGesto(const TextElementPtr& text) {
  if (!s_._testoNuovo || !sameId(s_._testoInModifica, text) || text->text.trimmed().isEmpty()) return;
  const std::optional<SedeDelTesto> sede = _sedeDelTesto(text);
  if (!sede) return;
  DesignScreenUtils utils(s_);
  utils._applyDefaultsFromTextElement(*text);
  utils._depositaNascitaTesto(*text, sede->layerId);
  s_._testoNuovo = false;
  s_._indiceTestoInModifica = sede->indice;
  s_._layerTestoInModifica = sede->layerId;
  s_._scattoTestoInModifica = text->copia();
}

void DesignScreenTextTransform::_rilasciaTestoFantasma(const QString& id) {
  if (s_._testoInModifica && s_._testoInModifica->id != id) return;
  DesignScreenUtils(s_)._chiudiEditorTestoInCanvas();
  s_._testoInModifica = nullptr;
  s_._scattoTestoInModifica = nullptr;
  s_._indiceTestoInModifica.reset();
  s_._layerTestoInModifica.reset();
  s_._testoNuovo = false;
  _clearTextGestureFields();
  _clearTextDragFields();
  bump(*s_._canvasRepaintTick);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenTextTransform::_annullaGestoTestoPerStoria() {
  const TransazioneTesto* open = s_._quadernoTransazioniTesto.aperta();
  const bool gesture = s_._textDragPointer || s_._textHandlePointer;
  if (!open && !gesture) return;
  s_._chiaveRafficaTesto.reset();
  if (gesture || open->motivo == MotivoTransazione::trasformazione) {
    s_._quadernoTransazioniTesto.annulla();
    _clearTextGestureFields();
    _clearTextDragFields();
    return;
  }
  _committaTransazioneTesto();
}

void DesignScreenTextTransform::_riallineaTestoInModificaDopoStoria() {
  const TextElementPtr edited = s_._testoInModifica;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!edited) return;
  if (layers) {
    for (const DesignLayerPtr& layer : *layers) {
      for (std::size_t i = 0; i < layer->texts.size(); ++i) {
        const TextElementPtr& text = layer->texts[i];
        if (text->id != edited->id) continue;
        if (text != edited) {
          s_._testoInModifica = text;
          s_._scattoTestoInModifica = text->copia();
        }
        s_._indiceTestoInModifica = static_cast<int>(i);
        s_._layerTestoInModifica = layer->id;
        return;
      }
    }
  }
  _rilasciaTestoFantasma(edited->id);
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

TextElementPtr DesignScreenTextTransform::_testoPerId(const QString& layerId, const QString& id) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id != layerId) continue;
    for (const TextElementPtr& text : layer->texts) {
      if (text->id == id) return text;
    }
  }
  return nullptr;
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
  bump(*s_._canvasRepaintTick);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
