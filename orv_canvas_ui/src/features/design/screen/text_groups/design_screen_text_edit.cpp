// The in-canvas text edit of DesignScreenUtils: opening a text, the caret editor, and the
// commit that turns an edit into one history entry.

#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_scatola_editor.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/text/nome_livello_testo.h"
#include "orv_canvas_ui/src/features/design/text/testo_identico.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

const QString kTextLayerName = QStringLiteral("Testo");

bool emptyLayer(const DesignLayer& layer) {
  return layer.strokes.empty() && layer.machineStrokes.empty() && layer.texts.empty() && layer.images.empty();
}

EditorTestoInCanvasNotifier* editorNotifier(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->notifier(editorTestoInCanvasProvider).get();
}

// A new text dropped empty takes its layer with it when nothing else is left there and the
// list keeps a layer.
void dropEmptyNewText(CanvasStateAccessors& a, const DesignLayerPtr& layer, const QString& id) {
  std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == id; });
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers || layers->length() <= 1 || !emptyLayer(*layer)) return;
  const auto& items = layers->items();
  const auto at = std::find(items.begin(), items.end(), layer);
  if (at == items.end()) return;
  const int index = static_cast<int>(at - items.begin());
  layers->removeAt(static_cast<std::size_t>(index));
  int active = a._docActiveLayerIdx();
  if (index < active) --active;
  a._docActiveLayerIdx(std::clamp(active, 0, static_cast<int>(layers->length()) - 1));
}

}  // namespace

void DesignScreenUtils::_openTextEditorAtScene(QPointF scene, const TextElementPtr& editing) {
  if (!editing) {
    auto text = std::make_shared<TextElement>();
    text->color = CanvasStateAccessors(s_)._toolState().penColor;
    text->fontFamily = s_._textDefaultFontFamily;
    text->mode = s_._textDefaultMode;
    text->circularRadius = s_._textDefaultCircularRadius;
    text->fontSize = s_._textDefaultFontSize;
    text->letterSpacing = s_._textDefaultLetterSpacing;
    text->position = scene;
    text->textAlign = TextAlign::start;
    _runTextEditorDialog(text, true, std::nullopt);
    return;
  }
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers) return;
  for (std::size_t li = 0; li < layers->length(); ++li) {
    const DesignLayerPtr& layer = (*layers)[li];
    for (std::size_t i = 0; i < layer->texts.size(); ++i) {
      if (layer->texts[i]->id != editing->id) continue;
      if (a._docActiveLayerIdx() != static_cast<int>(li))
        DesignScreenCommandHost(s_).mutate([&] { a._docActiveLayerIdx(static_cast<int>(li)); });
      _runTextEditorDialog(layer->texts[i], false, static_cast<int>(i));
      return;
    }
  }
}

void DesignScreenUtils::_runTextEditorDialog(const TextElementPtr& text, bool isNew,
                                             std::optional<int> index) {
  if (s_._testoInModifica) _commitUnifiedTextEdit();
  SessionSentinel::breadcrumb(QStringLiteral("testo.apre"),
                              isNew ? QStringLiteral("nuovo") : QStringLiteral("esistente"));
  CanvasStateAccessors a(s_);
  DesignScreenCommandHost host(s_);
  if (isNew) {
    host.mutate([&] {
      auto layer = std::make_shared<DesignLayer>();
      layer->name = kTextLayerName;
      layer->layerKind = DesignLayerKind::text;
      const DesignLayerListPtr layers = a._docLayers();
      layers->add(layer);
      a._docActiveLayerIdx(static_cast<int>(layers->length()) - 1);
    });
  }
  const DesignLayerPtr active = a._activeLayer();
  if (!active) return;
  TextElementPtr snapshot;
  if (isNew) {
    host.mutate([&] { active->texts.push_back(text); });
    DesignScreenRaster(s_)._invalidateLayerCache(active->id);
  } else if (index && *index >= 0 && *index < static_cast<int>(active->texts.size())) {
    snapshot = active->texts[static_cast<std::size_t>(*index)]->copia();
  }
  s_._testoInModifica = text;
  s_._testoNuovo = isNew;
  s_._indiceTestoInModifica = index;
  s_._layerTestoInModifica = active->id;
  s_._scattoTestoInModifica = snapshot;
  ++s_._textLayoutTick;
  if (!s_._mounted()) return;
  DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(active->id);
  _apriEditorTestoInCanvas(text);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenUtils::_apriEditorTestoInCanvas(const TextElementPtr& text) {
  if (!s_._mounted()) return;
  if (EditorTestoInCanvasNotifier* editor = editorNotifier(s_))
    editor->setState(EditorTestoAperto{.testo = text, .dimensioneTela = _textLayoutCanvasSize()});
  // The canvas leaves the text to the caret field from now on.
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

void DesignScreenUtils::_chiudiEditorTestoInCanvas() {
  if (!s_._mounted()) return;
  EditorTestoInCanvasNotifier* editor = editorNotifier(s_);
  const bool open = editor && editor->state().has_value();
  if (editor && (s_._testoAlloSmontaggio || open)) editor->setState(std::nullopt);
  DesignScreenScatolaEditor(s_)._togliScatolaSeChiuso();
  // The canvas paints the text itself again.
  if (open && !s_._testoAlloSmontaggio) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

bool DesignScreenUtils::_editorTestoAperto() const {
  const EditorTestoInCanvasNotifier* editor = editorNotifier(s_);
  return editor && editor->state().has_value();
}

void DesignScreenUtils::_chiudiModificaTestoInCanvas() {
  _chiudiEditorTestoInCanvas();
  if (s_._testoInModifica) _commitUnifiedTextEdit();
}

void DesignScreenUtils::_commitUnifiedTextEdit() {
  const TextElementPtr text = s_._testoInModifica;
  if (!text) return;
  SessionSentinel::breadcrumb(QStringLiteral("testo.conferma"));
  DesignScreenTextTransform(s_)._committaTransazioneTesto();
  _chiudiEditorTestoInCanvas();
  CanvasStateAccessors a(s_);
  const bool isNew = std::exchange(s_._testoNuovo, false);
  const std::optional<int> index = std::exchange(s_._indiceTestoInModifica, std::nullopt);
  const TextElementPtr snapshot = std::exchange(s_._scattoTestoInModifica, nullptr);
  const std::optional<QString> layerId = std::exchange(s_._layerTestoInModifica, std::nullopt);
  s_._testoInModifica = nullptr;
  DesignLayerPtr layer =
      _layerConId(layerId ? *layerId : (a._activeLayer() ? a._activeLayer()->id : QString()));
  if (!layer) layer = a._activeLayer();
  if (!s_._mounted() || !layer) return;
  const QString trimmed = text->text.trimmed();
  if (trimmed.isEmpty()) {
    if (isNew) {
      _ridisegnaAlConfineTesto([&] { dropEmptyNewText(a, layer, text->id); });
      _invalidaLayerAlConfineTesto(layer->id);
    }
    _ridisegnaAlConfineTesto([] {});
    return;
  }
  text->text = trimmed;
  if (layer->layerKind == DesignLayerKind::text) {
    const std::optional<QString> previous =
        isNew || !snapshot ? std::nullopt : std::optional<QString>(snapshot->text);
    const QSet<QString> defaults = {kTextLayerName,
                                    S::current()->t(QStringLiteral("workspace.unified_cat_text"))};
    if (const std::optional<QString> name =
            NomeLivelloTesto::nomeNuovo(layer->name, defaults, trimmed, previous))
      layer->name = *name;
  }
  if (isNew) {
    _applyDefaultsFromTextElement(*text);
    _invalidaLayerAlConfineTesto(layer->id);
    _depositaNascitaTesto(*text, layer->id);
    _ridisegnaAlConfineTesto([] {});
  } else if (index && snapshot) {
    _ridisegnaAlConfineTesto([&] {
      _applyDefaultsFromTextElement(*text);
      if (*index >= 0 && *index < static_cast<int>(layer->texts.size()))
        layer->texts[static_cast<std::size_t>(*index)] = text;
    });
    if (!testoIdentico(*text, *snapshot)) {
      _invalidaLayerAlConfineTesto(layer->id);
      DesignScreenTextTransform(s_)._depositaVoceTesto(
          {.idTesto = text->id, .layerId = layer->id, .indice = *index, .prima = *snapshot, .dopo = *text});
      _ridisegnaAlConfineTesto([] {});
    }
  } else {
    _ridisegnaAlConfineTesto([] {});
  }
  _invalidaLayerAlConfineTesto(layer->id, true);
  _sincronizzaSelezioneAlConfine();
}

void DesignScreenUtils::_committaTestoAlloSmontaggio() {
  if (!s_._testoInModifica && !s_._quadernoTransazioniTesto.aperta()) return;
  s_._testoAlloSmontaggio = true;
  try {
    _chiudiModificaTestoInCanvas();
    DesignScreenTextTransform(s_)._committaTransazioneTesto();
  } catch (...) {
    s_._testoAlloSmontaggio = false;
    throw;
  }
  s_._testoAlloSmontaggio = false;
}

bool DesignScreenUtils::_chiudiCursoreTestoPerToccoFuori() {
  if (!s_._mounted() || !_editorTestoAperto()) return false;
  const TextElementPtr text = s_._testoInModifica;
  _chiudiModificaTestoInCanvas();
  if (text) _riprendiSelezioneTestoSenzaCursore(text);
  if (const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer())
    DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(active->id);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

void DesignScreenUtils::_riprendiSelezioneTestoSenzaCursore(const TextElementPtr& text) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return;
  for (const DesignLayerPtr& layer : *layers) {
    for (std::size_t i = 0; i < layer->texts.size(); ++i) {
      const TextElementPtr& found = layer->texts[i];
      if (found->id != text->id) continue;
      s_._testoInModifica = found;
      s_._testoNuovo = false;
      s_._indiceTestoInModifica = static_cast<int>(i);
      s_._layerTestoInModifica = layer->id;
      s_._scattoTestoInModifica = found->copia();
      return;
    }
  }
}

void DesignScreenUtils::_riapriCursoreSulTestoSelezionato(const TextElementPtr& text) {
  if (!s_._mounted() || !s_._testoInModifica || !text || s_._testoInModifica->id != text->id ||
      _editorTestoAperto())
    return;
  _apriEditorTestoInCanvas(s_._testoInModifica);
}

void DesignScreenUtils::_armTextAddMode() {
  _commitUnifiedTextEdit();
  DesignScreenLayersTyped(s_)._spegniRighelloPerCambioStrumento();
  CanvasStateAccessors a(s_);
  s_._textAddArmed = true;
  a._tool(DrawTool::text);
  DesignScreenImageHelpers(s_)._selectImageState(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenUtils::_disarmTextAddMode() {
  if (!s_._textAddArmed) return;
  DesignScreenCommandHost(s_).mutate([&] {
    s_._textAddArmed = false;
    CanvasStateAccessors a(s_);
    if (a._tool() == DrawTool::text) a._tool(DrawTool::pan);
  });
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenUtils::_rasterizeTextLayerById(const QString& layerId) {
  CanvasStateAccessors a(s_);
  if (!_layerConId(layerId)) return;
  const DesignLayerPtr active = a._activeLayer();
  if (s_._testoInModifica && active && active->id == layerId) _commitUnifiedTextEdit();
  // The commit may drop a new text left empty with its layer: the index is taken after it.
  const DesignLayerListPtr layers = a._docLayers();
  const auto& items = layers->items();
  const auto at = std::find_if(items.begin(), items.end(),
                               [&](const DesignLayerPtr& layer) { return layer->id == layerId; });
  if (at == items.end()) return;
  startUnawaited(u"ZR Design: ",
                 DesignScreenExport(s_)._flattenLayerAtAsync(static_cast<int>(at - items.begin())));
}

DesignLayerPtr DesignScreenUtils::_layerConId(const QString& layerId) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id == layerId) return layer;
  }
  return nullptr;
}

void DesignScreenUtils::_applyDefaultsFromTextElement(const TextElement& text) {
  s_._textDefaultFontFamily = text.fontFamily;
  s_._textDefaultFontSize = text.fontSize;
  s_._textDefaultLetterSpacing = text.letterSpacing;
  s_._textDefaultMode = text.mode;
  s_._textDefaultCircularRadius = text.circularRadius;
}

void DesignScreenUtils::_depositaNascitaTesto(const TextElement& text, const QString& layerId) {
  const TextElementPtr born = text.copia();
  DesignScreenState* state = &s_;
  const auto redo = [state, born, layerId] {
    DesignScreenUtils utils(*state);
    utils._ridisegnaAlConfineTesto([&] {
      if (const DesignLayerPtr layer = utils._layerConId(layerId)) layer->texts.push_back(born->copia());
    });
    utils._invalidaLayerAlConfineTesto(layerId);
  };
  const auto undo = [state, id = born->id, layerId] {
    DesignScreenUtils utils(*state);
    utils._ridisegnaAlConfineTesto([&] {
      if (const DesignLayerPtr layer = utils._layerConId(layerId))
        std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == id; });
    });
    utils._invalidaLayerAlConfineTesto(layerId);
  };
  DesignScreenTypedHistory history(s_);
  history._commitTyped(CanvasCommands::textAdd(history._historySheetIndex(), layerId, *born), redo, undo,
                       layerId);
}

void DesignScreenUtils::_ridisegnaAlConfineTesto(const std::function<void()>& change) {
  if (s_._testoAlloSmontaggio) {
    change();
    return;
  }
  DesignScreenCommandHost(s_).mutate(change);
}

void DesignScreenUtils::_invalidaLayerAlConfineTesto(const QString& layerId, bool vivo) {
  if (s_._testoAlloSmontaggio) return;
  DesignScreenRaster raster(s_);
  raster._invalidateLayerCache(layerId);
  if (vivo) raster._flushLayerRasterCacheForLiveEdit(layerId);
}

void DesignScreenUtils::_sincronizzaSelezioneAlConfine() {
  if (!s_._testoAlloSmontaggio) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
