// The text tool's fonts in the editor: the bitmap painter and the font store started with
// the editor, the stored bitmap fonts offered as ready tiles, a font file imported for new
// texts, and a family applied to new texts and the edited one.

#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/text/bitmap_text_painter.h"
#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/file_picker.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {

QCoro::Task<void> DesignScreenUtils::_avviaFontDelTesto() {
  DesignScreenState& s = s_;
  BitmapTextPainter::installa();
  CustomFontStore& store = CustomFontStore::instance();
  if (ProviderContainer* container = s._container(); container && !container->isDisposed()) {
    CustomFontStore::Servizi servizi;
    servizi.preferences = container->read(preferencesProvider);
    servizi.picker = container->read(filePickerProvider);
    // The fonts live under the cloud provider's data root; earlier ones beside the library's
    // folders are brought over.
    servizi.dataRootPrecedente = [root = container->read(libraryDataRootProvider)] { return root; };
    store.collega(servizi);
  }
  const AliveToken alive = s._aliveToken();
  co_await store.init();
  if (!alive.isAlive()) co_return;
  DesignScreenUtils(s)._syncTextFontReadyFromStore();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  DesignScreenUtils(s)._resumePendingFontJobs();
}

void DesignScreenUtils::_syncTextFontReadyFromStore() {
  std::vector<TextFontReadyBridgeItem>& ready = TextAiJobsRecord::of(s_)->_textFontReady;
  for (const CustomFontEntry& entry : CustomFontStore::instance().fonts()) {
    if (!entry.bitmap) continue;
    const bool shown = std::any_of(ready.begin(), ready.end(), [&](const TextFontReadyBridgeItem& r) {
      return r.family == entry.family;
    });
    if (!shown) ready.push_back({QStringLiteral("store_") + entry.family, entry.family, entry.family});
  }
}

void DesignScreenUtils::_dismissTextFontReady(const QString& id) {
  std::erase_if(TextAiJobsRecord::of(s_)->_textFontReady,
                [&](const TextFontReadyBridgeItem& r) { return r.id == id; });
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenUtils::_applyTextFontFamily(const QString& family) {
  s_._textDefaultFontFamily = family;
  if (const TextElementPtr edited = s_._testoInModifica) {
    edited->fontFamily = family;
    ++s_._textLayoutTick;
    if (const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer())
      DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(active->id);
    s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  }
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

QCoro::Task<void> DesignScreenUtils::_importFontForTextEditor() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<QString> family = co_await CustomFontStore::instance().pickAndImport();
  if (!family || !alive.isAlive()) co_return;
  s._textDefaultFontFamily = *family;
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  DesignScreenLayout(s)._snack(
      S::current()->t(QStringLiteral("design.font_imported")) + QStringLiteral(": ") + *family, 3, true);
}

}  // namespace orv::ui
