#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_ai_tools.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/ai/stencil_ai_prompt.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json.h"

namespace orv::ui {

QCoro::Task<void> DesignScreenAiTools::_applyStencilWithParams(ImageGenTier tier, double lineWeight,
                                                               double realism) {
  if (!s_._stencilWorkshop) s_._stencilWorkshop = StencilWorkshopRecord{};
  s_._stencilWorkshop->lineWeight = lineWeight;
  s_._stencilWorkshop->realism = realism;
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  auto run = _applyStencil(tier);
  co_await std::move(run);
}

QCoro::Task<void> DesignScreenAiTools::_applyStencil(std::optional<ImageGenTier> tier) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (s._workspaceSection() == WorkspaceMegaSection::stencil && s._stencilWorkshop &&
      !s._stencilWorkshop->placements.empty()) {
    auto placement = DesignScreenSettingsStencil(s)._applyStencilFromWorkspace();
    co_await std::move(placement);
    co_return;
  }
  try {
    auto capture = DesignScreenSettingsAiCapture(s)._selectionReferenceBase64(true);
    const std::optional<QString> reference = co_await std::move(capture);
    if (!alive.isAlive()) co_return;
    if (!reference) {
      DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.select_image_first")));
      co_return;
    }
    const StencilWorkshopRecord workshop = s._stencilWorkshop.value_or(StencilWorkshopRecord{});
    Json payload = Json::object();
    payload["prompt"] = buildStencilAiPrompt(workshop.lineWeight, workshop.realism);
    payload["mode"] = "stencil";
    payload["reference_image_base64"] = *reference;
    payload["stencil_line_weight"] = workshop.lineWeight;
    payload["stencil_realism"] = workshop.realism;
    for (const auto& [key, value] : DesignScreenPreferences(s)._stencilApiFields().items())
      payload[key] = value;
    if (tier) payload["image_quality"] = *tier == ImageGenTier::draft ? "low" : "high";
    AiImageJobSubmit submit;
    submit.tier = tier;
    auto job = DesignScreenAiJobs(s)._submitImageJob(S::current()->t(QStringLiteral("design.stencil")),
                                                     std::move(payload), std::move(submit));
    co_await std::move(job);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

}  // namespace orv::ui
