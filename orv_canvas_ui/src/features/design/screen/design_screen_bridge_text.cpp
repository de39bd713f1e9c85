#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_text.h"

#include "orv_canvas_ui/src/features/design/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/testo_identico.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_state_providers.h"

namespace orv::ui {

void DesignScreenBridgeText::voceSubito(const TextElementPtr& text,
                                        const std::function<void(TextElement&)>& change) {
  const TextElement before = *text;
  change(*text);
  if (testoIdentico(before, *text)) return;
  const std::optional<SedeDelTesto> sede = DesignScreenTextTransform(s_)._sedeDelTesto(text);
  if (!sede) return;
  const TextElement after = *text;
  const QString layerId = sede->layerId;
  DesignScreenState* state = &s_;
  // Undo and redo find the text again by its id in its layer.
  const auto apply = [state, layerId](const TextElement& value) {
    const DesignLayerListPtr layers = CanvasStateAccessors(*state)._docLayers();
    if (!layers) return;
    for (const DesignLayerPtr& layer : *layers) {
      if (layer->id != layerId) continue;
      for (const TextElementPtr& t : layer->texts) {
        if (t->id == value.id) t->assegnaDa(value);
      }
    }
    DesignScreenRaster(*state)._invalidateLayerCache(layerId);
    DesignScreenBridgeText(*state)._flushLiveText();
  };
  DesignScreenRaster(s_)._invalidateLayerCache(layerId);
  DesignScreenTypedHistory history(s_);
  history._commitTyped(
      CanvasCommands::textReplace(history._historySheetIndex(), layerId, sede->indice, before, after),
      [apply, after] { apply(after); }, [apply, before] { apply(before); }, layerId);
}

void DesignScreenBridgeText::_flushLiveText() {
  if (!s_._aliveToken().isAlive()) return;
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const DesignLayerListPtr layers = s_._doc().activeSheetLayers();
  const int active = s_._doc().activeSheetLayerIndex();
  if (layers && layers->length() > 0 && active >= 0 && std::size_t(active) < layers->length())
    DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit((*layers)[std::size_t(active)]->id);
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  const auto epoch = container->notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBridgeText::_publishTextState(DesignScreenBridge& bridge) {
  bridge.textAddArmed = s_._textAddModeArmed;
  bridge.editingText = s_._editedText;
  // The custom font store is not in the studio yet: no families of its own.
  bridge.fontFamilies.clear();
  bridge.textFontFamily = s_._textDefaultFontFamily;
  bridge.textFontSize = s_._textDefaultFontSize;
  bridge.textLetterSpacing = s_._textDefaultLetterSpacing;
  bridge.textAlign = TextAlign::start;
  bridge.textMode = s_._textDefaultMode;
  bridge.textCircularRadius = s_._textDefaultCircularRadius;

  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  // Runs the change on the edited text, or the default when none is edited, then flushes.
  const auto setter = [s, alive](auto onText, auto onDefault) {
    return [s, alive, onText, onDefault](auto value) {
      if (!alive.isAlive()) return;
      DesignScreenBridgeText text(*s);
      if (const TextElementPtr edited = s->_editedText) {
        text.voceSubito(edited, [&](TextElement& t) { onText(t, value); });
      } else {
        onDefault(*s, value);
      }
      text._flushLiveText();
    };
  };
  bridge.setTextFontFamily =
      setter([](TextElement& t, const QString& v) { t.fontFamily = v; },
             [](DesignScreenState& st, const QString& v) { st._textDefaultFontFamily = v; });
  bridge.setTextFontSize = setter([](TextElement& t, double v) { t.fontSize = v; },
                                  [](DesignScreenState& st, double v) { st._textDefaultFontSize = v; });
  bridge.setTextLetterSpacing =
      setter([](TextElement& t, double v) { t.letterSpacing = v; },
             [](DesignScreenState& st, double v) { st._textDefaultLetterSpacing = v; });
  bridge.setTextCircularRadius =
      setter([](TextElement& t, double v) { t.circularRadius = v; },
             [](DesignScreenState& st, double v) { st._textDefaultCircularRadius = v; });
  bridge.setTextMode = setter([](TextElement& t, TextElementMode v) { t.mode = v; },
                              [](DesignScreenState& st, TextElementMode v) { st._textDefaultMode = v; });
  bridge.setTextColor =
      setter([](TextElement& t, quint32 v) { t.color = v; },
             [](DesignScreenState& st, quint32 v) { CanvasStateAccessors(st)._penColor(v); });
  // Alignment belongs to a text: with none edited there is nothing to align.
  bridge.setTextAlign =
      setter([](TextElement& t, TextAlign v) { t.textAlign = v; }, [](DesignScreenState&, TextAlign) {});
  // Typing changes the characters only: no undo step, and no publication after its redraw.
  bridge.setTextContent = [s, alive](const QString& content) {
    if (!alive.isAlive()) return;
    const TextElementPtr edited = s->_editedText;
    if (!edited) return;
    edited->text = content;
    if (const std::optional<SedeDelTesto> sede = DesignScreenTextTransform(*s)._sedeDelTesto(edited)) {
      DesignScreenRaster raster(*s);
      raster._invalidateLayerCache(sede->layerId);
      raster._flushLayerRasterCacheForLiveEdit(sede->layerId);
    }
    s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
  };
}

}  // namespace orv::ui
