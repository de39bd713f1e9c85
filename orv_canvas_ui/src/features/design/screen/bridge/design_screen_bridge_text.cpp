#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_text.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_scatola_editor.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_ricco.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_properties.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/text/testo_identico.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// A font file that cannot be copied or loaded says so instead of failing unseen.
QCoro::Task<void> importaFont(DesignScreenState* s, AliveToken alive) {
  try {
    co_await DesignScreenUtils(*s)._importFontForTextEditor();
  } catch (const std::exception& error) {
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("font import failed: %1").arg(QString::fromUtf8(error.what())));
    if (alive.isAlive())
      DesignScreenLayout(*s)._snack(S::current()->t(QStringLiteral("design.font_import_failed")));
  }
}

}  // namespace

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
  bridge.textAddArmed = s_._textAddArmed;
  bridge.editingText = s_._testoInModifica;
  const QStringList families = CustomFontStore::instance().allFamilies();
  bridge.textFontFamilies.assign(families.begin(), families.end());
  bridge.textFontFamily = s_._textDefaultFontFamily;
  bridge.textFontSize = s_._textDefaultFontSize;
  bridge.textLetterSpacing = s_._textDefaultLetterSpacing;
  bridge.textAlign = TextAlign::start;
  bridge.textMode = s_._textDefaultMode;
  bridge.textCircularRadius = s_._textDefaultCircularRadius;
  DesignScreenScatolaEditor(s_)._togliScatolaSeChiuso(bridge);

  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.importTextFont = [s, alive] {
    if (alive.isAlive()) importaFont(s, alive);
  };
  bridge.applyTextFontFamily = [s, alive](const QString& family) {
    if (alive.isAlive()) DesignScreenUtils(*s)._applyTextFontFamily(family);
  };
  bridge.dismissTextFontReady = [s, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenUtils(*s)._dismissTextFontReady(id);
  };
  bridge.generateTextAiLettering = [s, alive](const QString& prompt, ImageGenTier tier) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenUtils(*s)._generateTextAiLettering(prompt, tier));
  };
  bridge.pickTextAiReference = [s, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenUtils(*s)._pickTextAiReference());
  };
  bridge.importAiFontFromGallery = [s, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenUtils(*s)._importAiFontFromGallery());
  };
  bridge.setTextAiReferenceBytes = [s, alive](const QByteArray& bytes) {
    if (!alive.isAlive() || bytes.isEmpty()) return;
    TextAiJobsRecord::of(*s)->_textAiReferenceBytes = bytes;
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
  bridge.clearTextAiReference = [s, alive] {
    if (!alive.isAlive()) return;
    TextAiJobsRecord::of(*s)->_textAiReferenceBytes.reset();
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
  bridge.dismissTextAiResult = [s, alive](const QString& id) {
    if (!alive.isAlive()) return;
    std::erase_if(TextAiJobsRecord::of(*s)->_textAiResults,
                  [&](const AiJobBridgeItem& r) { return r.jobId == id; });
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
  DesignScreenTestoRicco(s_)._collegaTestoRicco(bridge, [s, alive] {
    if (alive.isAlive()) DesignScreenBridgeText(*s)._flushLiveText();
  });
  // Runs the change on the edited text (one entry at once, or as a burst of the property
  // `burst` names), or on the default when none is edited, then flushes.
  const auto setter = [s, alive](auto onText, auto onDefault, const char* burst = nullptr) {
    return [s, alive, onText, onDefault, burst](auto value) {
      if (!alive.isAlive()) return;
      if (const TextElementPtr edited = s->_testoInModifica) {
        const auto change = [&](TextElement& t) { onText(t, value); };
        DesignScreenTextProperties properties(*s);
        if (burst) {
          properties._rafficaProprietaTesto(edited, QString::fromLatin1(burst), change);
        } else {
          properties._voceProprietaTestoSubito(edited, change);
        }
      } else {
        onDefault(*s, value);
      }
      DesignScreenBridgeText(*s)._flushLiveText();
    };
  };
  bridge.setTextFontFamily =
      setter([](TextElement& t, const QString& v) { t.fontFamily = v; },
             [](DesignScreenState& st, const QString& v) { st._textDefaultFontFamily = v; });
  bridge.setTextFontSize =
      setter([](TextElement& t, double v) { t.fontSize = v; },
             [](DesignScreenState& st, double v) { st._textDefaultFontSize = v; }, "fontSize");
  bridge.setTextLetterSpacing =
      setter([](TextElement& t, double v) { t.letterSpacing = v; },
             [](DesignScreenState& st, double v) { st._textDefaultLetterSpacing = v; }, "letterSpacing");
  bridge.setTextCircularRadius =
      setter([](TextElement& t, double v) { t.circularRadius = v; },
             [](DesignScreenState& st, double v) { st._textDefaultCircularRadius = v; }, "circularRadius");
  bridge.setTextMode = setter([](TextElement& t, TextElementMode v) { t.mode = v; },
                              [](DesignScreenState& st, TextElementMode v) { st._textDefaultMode = v; });
  bridge.setTextColor =
      setter([](TextElement& t, quint32 v) { t.color = v; },
             [](DesignScreenState& st, quint32 v) { CanvasStateAccessors(st)._penColor(v); });
  // Alignment belongs to a text: with none edited there is nothing to align.
  bridge.setTextAlign =
      setter([](TextElement& t, TextAlign v) { t.textAlign = v; }, [](DesignScreenState&, TextAlign) {});
  // The box the last key left, so the next key need not lay the text out twice.
  struct UltimaScatola {
    std::optional<TextElement> testo;
    QSizeF foglio;
    QRectF scatola;
  };
  // Typing changes the characters only: no undo step, and no publication after its redraw;
  // the typed count tells the other field (caret or panel) to show them.
  bridge.setTextContent = [s, alive, ultima = std::make_shared<UltimaScatola>()](const QString& content) {
    if (!alive.isAlive()) return;
    const TextElementPtr edited = s->_testoInModifica;
    if (!edited || edited->text == content) return;
    // Only the text's pixels change, inside its box before and after (a glyph may reach a
    // little past its advance): the canvas paints that box alone again.
    const QSizeF sheet = DesignScreenCanvasArea(*s)._activeSheetContentSize();
    const bool known = ultima->testo && ultima->foglio == sheet && ultima->testo->id == edited->id &&
                       testoIdentico(*ultima->testo, *edited);
    QRectF box = known ? ultima->scatola : edited->boundsOnCanvas(sheet);
    edited->text = content;
    std::optional<DesignScreenState::CambioNelFoglio> changed;
    if (const std::optional<SedeDelTesto> sede = DesignScreenTextTransform(*s)._sedeDelTesto(edited)) {
      // While the caret field shows the text, the canvas paints it nowhere (the layer's
      // raster holds none of its texts and the live pass leaves it out): the keys change no
      // layer's pixels, and the change is reported over all of them.
      const bool caret = DesignScreenCanvasArea(*s)._caretMostraIlTesto(edited);
      if (!caret) {
        DesignScreenRaster raster(*s);
        raster._invalidateLayerCache(sede->layerId);
        raster._flushLayerRasterCacheForLiveEdit(sede->layerId);
      }
      const QRectF after = edited->boundsOnCanvas(sheet);
      *ultima = UltimaScatola{*edited, sheet, after};
      box |= after;
      const double reach = 0.25 * std::max(edited->fontSize, 0.0) + 2;
      const DesignLayerListPtr layers = CanvasStateAccessors(*s)._docLayers();
      const int count = layers ? int(layers->length()) : 0;
      int strato = caret ? count : 0;
      while (strato < count && (*layers)[std::size_t(strato)]->id != sede->layerId) ++strato;
      changed = DesignScreenState::CambioNelFoglio{box.adjusted(-reach, -reach, reach, reach), strato};
    }
    s->_cambioNelFoglio = changed;
    s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
    s->_cambioNelFoglio.reset();
    if (ProviderContainer* container = s->_container(); container && !container->isDisposed()) {
      const auto typed = container->notifier(testoDigitatoProvider);
      typed->setState(typed->state() + 1);
    }
  };
}

}  // namespace orv::ui
