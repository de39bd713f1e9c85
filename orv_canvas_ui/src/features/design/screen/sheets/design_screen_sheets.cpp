#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/bundle/session_records_policy.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_capture_gallery.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cover.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "platform/src/async.h"

namespace orv::ui {

void DesignScreenSheets::_applyLoadedProject(const OrvCanvasProjectLoad& load,
                                             const std::optional<std::filesystem::path>& folder,
                                             const std::optional<BlobReader>& readBlob) {
  DesignDocumentModel& doc = s_._doc();
  std::vector<DesignCanvasSheetPtr> sheets;
  for (const DesignCanvasSheetPtr& sheet : load.sheets) sheets.push_back(sheet->copyWith());
  if (sheets.empty()) {
    auto first = std::make_shared<DesignCanvasSheet>();
    first->name = QStringLiteral("Foglio 1");
    sheets.push_back(first);
  }
  const int count = static_cast<int>(sheets.size());
  doc.setSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::move(sheets)));
  doc.setActiveSheetIndex(std::clamp(load.activeSheetIndex, 0, count - 1));
  DesignScreenBridgeZones zones(s_);
  zones._togliFogliVecchi();
  zones._allargaFoglioLiberoDopoLoad();
  zones._riallineaZoneMadriDopoLoad();
  s_._docWidthMm = load.docWidthMm;
  s_._docHeightMm = load.docHeightMm;
  zones._ensureMotherZoneSheets();
  CanvasStateAccessors(s_)._selectedImageId(std::nullopt);
  s_._pendingJobs = load.pendingJobs;
  DesignScreenClientReferences(s_)._restoreClientReferences(load.clientReferences);
  s_._loadedBrushes = load.brushes;
  _restoreSessionRecord(load.session);
  DesignScreenSessionPersistence(s_)._restoreAiResults(load.aiResults, folder, readBlob);
  _restoreCaptureGallery(load.captures, readBlob);
  // The queues come back at once: a save while the workshop's placements are still being
  // fetched must not write them empty.
  startUnawaited(u"ZR Design: ", DesignScreenStencilLayers(s_)._restoreStencilWorkshop(load.stencilWorkshop));
  DesignScreenStencilLayers(s_)._restoreStencilReadyItems(load.stencilReadyItems);
  DesignScreenCover(s_)._restoreCoverVariants(load.coverVariants);
  DesignScreenMannequin(s_)._restoreMannequinWorkshop(load.mannequinWorkshop);
  DesignScreenCorpo3d(s_)._portaLaScansioneDelManichino();
  startUnawaited(u"DesignScreenCorpo3d: ", DesignScreenCorpo3d(s_)._portaLeMaglieNelProgetto());
  _restoreSectionUi(load.sectionUi);
  s_._everHadContent = true;
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  // The loaded sheets' millimetres give the editor's sheet its size at the next layout.
  s_._sheetMmTick.setValue(s_._sheetMmTick.value() + 1);
}

void DesignScreenSheets::_restoreSessionRecord(const std::optional<ProjectSessionRecord>& record) {
  if (!record) return;
  CanvasStateAccessors a(s_);
  if (record->viewport && !s_._awaitingProjectFit) {
    DesignScreenBridgeZones(s_)._restoreView(*record->viewport);
    s_._viewportRestored = true;
  }
  if (record->selectedImageId && !record->selectedImageId->isEmpty())
    a._selectedImageId(record->selectedImageId);
  if (record->activeTool) {
    if (const std::optional<DrawTool> tool = drawToolFromName(*record->activeTool)) a._tool(*tool);
  }
  if (record->symmetryVertical) a._symmetryVertical(*record->symmetryVertical);
  if (record->symmetryHorizontal) a._symmetryHorizontal(*record->symmetryHorizontal);
  if (record->symmetryMandala) a._symmetryMandala(*record->symmetryMandala);
  if (const auto axes = record->symmetryAxes) {
    // One axis is no symmetry a user can choose: it is left as it was.
    if (*axes == 0) a._symmetryAxes(0);
    if (*axes > 1) a._symmetryAxes(std::min<std::int64_t>(*axes, 24));
  }
  if (const auto last = record->symmetryLastRadialAxes; last && *last > 1) {
    a._symmetryLastRadialAxes(std::clamp<std::int64_t>(*last, 2, 24));
  }
  if (record->symmetryAngle && std::isfinite(*record->symmetryAngle))
    a._symmetryAngle(*record->symmetryAngle);
  if (record->symmetryCenterX && record->symmetryCenterY && std::isfinite(*record->symmetryCenterX) &&
      std::isfinite(*record->symmetryCenterY)) {
    s_._symmetryCenter = QPointF(*record->symmetryCenterX, *record->symmetryCenterY);
  }
  s_._sessionRestored = true;
}

void DesignScreenSheets::_restoreCaptureGallery(const std::vector<CaptureRecord>& records,
                                                const std::optional<BlobReader>& readBlob) {
  if (records.empty()) return;
  DesignScreenCaptureGallery(s_)._restoreCaptureGallery(
      SessionRecordsPolicy::registerCaptureRecords(s_._captureRecords, records), readBlob);
}

}  // namespace orv::ui
