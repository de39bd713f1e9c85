#include "orv_canvas_ui/src/features/design/screen/session/design_screen_stencil_queue.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/ai/stencil_ai_prompt.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_sorgente_su_bianco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/json/json.h"

namespace orv::ui {

Json stencilJobPayload(const QByteArray& png, double lineWeight, double realism, const Json& imageFields,
                       const QString& tag) {
  Json payload = Json::object();
  payload["prompt"] = buildStencilAiPrompt(lineWeight, realism);
  payload["mode"] = "stencil";
  payload["reference_image_base64"] = AiUploadImage::dataUrlPerInvio(png, tag);
  payload["stencil_line_weight"] = lineWeight;
  payload["stencil_realism"] = realism;
  for (const auto& [key, value] : imageFields.items()) payload[key] = value;
  return payload;
}

Json DesignScreenStencilQueue::_buildStencilJobPayload(const QImage& image) const {
  const std::optional<QByteArray> png = uiImageToPngBytes(stencilSorgenteSuBianco(image));
  if (!png || png->isEmpty()) throw std::runtime_error("export_error");
  const StencilWorkshopRecord workshop = s_._stencilWorkshop.value_or(StencilWorkshopRecord{});
  return stencilJobPayload(*png, workshop.lineWeight, workshop.realism,
                           DesignScreenPreferences(s_)._stencilApiFields(), QStringLiteral("stencil"));
}

QCoro::Task<bool> DesignScreenStencilQueue::_queueStencilFromImage(QString label, QImage image,
                                                                   std::optional<int> sheetIndex) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  Json payload;
  try {
    payload = _buildStencilJobPayload(image);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
    co_return false;
  }
  image = QImage();
  // Only an error heard while the post runs is the post's own; later ones are the job's,
  // which its tile shows.
  const auto posting = std::make_shared<bool>(true);
  const auto postError = std::make_shared<std::optional<AiJobErrore>>();
  AiJobSubmit submit;
  submit.kind = AiJobKind::stencil;
  submit.sheetIndex = sheetIndex;
  DesignScreenState* state = &s;
  submit.onDone = [state, alive, label, sheetIndex](const AiJobState& job) {
    if (!alive.isAlive()) return;
    DesignScreenStencilQueue(*state)._addStencilReadyItem(job, label, sheetIndex);
  };
  submit.onError = [posting, postError](const AiJobErrore& error) {
    if (*posting) *postError = error;
  };
  auto job = DesignScreenAiJobs(s)._submitAiJobBackground(label, std::move(payload), std::move(submit));
  co_await std::move(job);
  *posting = false;
  if (!alive.isAlive()) co_return !postError->has_value();
  if (*postError) {
    avvisoErroreAi(s, **postError);
    co_return false;
  }
  DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.stencil_job_queued")), 3, true);
  co_return true;
}

void DesignScreenStencilQueue::_addStencilReadyItem(const AiJobState& job, const QString& label,
                                                    std::optional<int> sheetIndex,
                                                    const std::optional<QString>& sourceLayerName) {
  if (!job.imageUrl || job.imageUrl->isEmpty()) return;
  const std::int64_t now = s_._timers().nowMicros();
  StencilReadyItemRecord item;
  item.id = QStringLiteral("stencil_ready_%1").arg(now);
  item.label = label;
  item.imageUrl = *job.imageUrl;
  item.sourceLayerName = sourceLayerName;
  if (sheetIndex) item.sheetIndex = *sheetIndex;
  item.readyAtMs = now / 1000;
  s_._stencilReadyItems.insert(s_._stencilReadyItems.begin(), std::move(item));
  if (s_._tenantPrefs) AiUsageTracker::instance().record(*s_._tenantPrefs, QStringLiteral("stencil"));
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.stencil_job_ready")), 3, true);
}

}  // namespace orv::ui
