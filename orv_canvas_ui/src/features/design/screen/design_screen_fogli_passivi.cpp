#include "orv_canvas_ui/src/features/design/screen/design_screen_fogli_passivi.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_document.h"

namespace orv::ui {

void DesignScreenFogliPassivi::_tieniInchiostroDelFoglioLasciato() {
  if (!finestraGpuDisponibile() || CanvasStateAccessors(s_)._onMannequinCanvas()) return;
  DesignDocumentModel& doc = s_._doc();
  const int index = doc.activeSheetIndex();
  if (index < 0 || index >= static_cast<int>(doc.sheets()->length())) return;
  std::optional<InchiostroVivoAllineato> live = DesignScreenMetalDocument(s_)._inchiostroVivoAllineato();
  if (!live) return;
  const DesignCanvasSheetPtr& sheet = (*doc.sheets())[static_cast<std::size_t>(index)];
  const DesignLayerListPtr layers = doc.activeSheetLayers();
  const std::uint64_t firma = firmaDeiLivelli(layers ? layers->items() : std::vector<DesignLayerPtr>{});
  auto record = std::make_shared<InchiostroDelFoglio>(InchiostroDelFoglio{
      .cache = std::move(live->cache), .firmaLivelli = firma, .anni = s_._anniPelleNotifier.value()});
  if (live->finestra) {
    record->finestra = live->finestra;
    record->zoomFinestra = live->zoomFinestra;
  } else {
    record->misuraTela = QSizeF(live->geometria->logicalWidth(), live->geometria->logicalHeight());
  }
  _mettiInchiostroDelFoglio(sheet->id, std::move(record));
}

void DesignScreenFogliPassivi::_mettiInchiostroDelFoglio(const QString& sheetId,
                                                         std::shared_ptr<InchiostroDelFoglio> record) {
  if (const auto old = s_._inchiostroDeiFogli.take(sheetId)) old->lascia();
  s_._inchiostroDeiFogli.insert(sheetId, std::move(record));
  _ridipingiIFogliPassivi();
}

void DesignScreenFogliPassivi::_ridipingiIFogliPassivi() {
  s_._passiveSheetRepaintTick.setValue(s_._passiveSheetRepaintTick.value() + 1);
}

}  // namespace orv::ui
