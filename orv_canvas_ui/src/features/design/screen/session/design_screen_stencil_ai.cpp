#include <QImage>
#include <algorithm>
#include <exception>
#include <utility>

#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_stencil_queue.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_sorgente_su_bianco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The placement's stencil on white, as PNG; none when it has no readable image.
std::optional<QByteArray> placementOnWhite(const StencilPlacementRecord& placement) {
  const std::optional<QImage> image = placement.pixels();
  if (!image || image->isNull()) return std::nullopt;
  std::optional<QByteArray> png = uiImageToPngBytes(stencilSorgenteSuBianco(*image));
  if (!png || png->isEmpty()) return std::nullopt;
  return png;
}

// The AI stencil put in the placement it was made from, once its image is loaded.
QCoro::Task<void> placeAiStencil(DesignScreenState* state, AliveToken alive, int index,
                                 StencilPlacementRecord from, QString url) {
  const std::optional<QImage> image = co_await _loadNetworkImage(*state, url);
  if (!alive.isAlive() || !image || image->isNull()) co_return;
  DesignScreenState& s = *state;
  if (!s._stencilWorkshop) co_return;
  auto& placements = s._stencilWorkshop->placements;
  if (index < 0 || index >= static_cast<int>(placements.size())) co_return;
  placements[static_cast<std::size_t>(index)] = stencilPlacementCopyWith(from, *image, url);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  if (s._tenantPrefs) AiUsageTracker::instance().record(*s._tenantPrefs, QStringLiteral("stencil"));
}

}  // namespace

StencilPlacementRecord stencilPlacementCopyWith(const StencilPlacementRecord& placement, const QImage& image,
                                                const QString& imageUrl) {
  StencilPlacementRecord out = placement;
  out.image = image;
  out.pngBase64 = encodeWorkshopInlineImage(image).base64;
  out.imageUrl = imageUrl;
  return out;
}

QCoro::Task<void> DesignScreenSettingsStencil::_applyStencilFromWorkspace() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!s._stencilWorkshop || s._stencilWorkshop->placements.empty()) {
    DesignScreenSettingsAiCapture(s)._snackSelectContentFirst();
    co_return;
  }
  try {
    const StencilWorkshopRecord& workshop = *s._stencilWorkshop;
    const int last = static_cast<int>(workshop.placements.size()) - 1;
    const int index = static_cast<int>(std::clamp<qint64>(workshop.selectedPlacement, 0, last));
    const StencilPlacementRecord placement = workshop.placements[static_cast<std::size_t>(index)];
    const std::optional<QByteArray> png = placementOnWhite(placement);
    if (!png) co_return;
    Json payload = stencilJobPayload(*png, workshop.lineWeight, workshop.realism,
                                     DesignScreenPreferences(s)._stencilApiFields(),
                                     QStringLiteral("stencil_workspace"));
    AiImageJobSubmit submit;
    submit.successSnack = S::current()->t(QStringLiteral("design.stencil_applied"));
    DesignScreenState* state = &s;
    submit.onDone = [state, alive, index, placement](const QString& url, const QString&) {
      if (!alive.isAlive()) return;
      startUnawaited(u"ZR Design: ", placeAiStencil(state, alive, index, placement, url));
    };
    auto job = DesignScreenAiJobs(s)._submitImageJob(
        S::current()->t(QStringLiteral("design.stencil_ai_refine")), std::move(payload), std::move(submit));
    co_await std::move(job);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

}  // namespace orv::ui
