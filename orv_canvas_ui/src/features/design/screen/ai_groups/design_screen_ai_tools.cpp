#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"

#include <QBuffer>
#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"
#include "orv_canvas_ui/src/features/design/ai/genera_payload.h"
#include "orv_canvas_ui/src/features/design/ai/stencil_ai_prompt.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoAzioneAi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The request fields of the tier with the editor's image choices.
Json campiDelTierAi(const DesignScreenState& s, ImageGenTier tier) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return Json::object();
  return imageGenFieldsForTier(container->notifier(editorImageGenProvider)->state().imageGen, tier);
}

void aggiungiCampiAi(Json& payload, const Json& fields) {
  for (const auto& [key, value] : fields.items()) payload[key] = value;
}

}  // namespace

QCoro::Task<void> DesignScreenAiTools::_applyStencilWithParams(ImageGenTier tier, double lineWeight,
                                                               double realism) {
  if (!s_._stencilWorkshop) s_._stencilWorkshop = StencilWorkshopRecord{};
  s_._stencilWorkshop->lineWeight = std::clamp(lineWeight, 0.0, 1.0);
  s_._stencilWorkshop->realism = std::clamp(realism, 0.0, 1.0);
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  auto run = _applyStencil(tier);
  co_await std::move(run);
}

QCoro::Task<void> DesignScreenAiTools::_applyStencil(std::optional<ImageGenTier> tier) {
  DesignScreenState& s = s_;
  if (s._workspaceSection() == WorkspaceMegaSection::stencil && s._stencilWorkshop &&
      !s._stencilWorkshop->placements.empty()) {
    auto placement = DesignScreenSettingsStencil(s)._applyStencilFromWorkspace();
    co_await std::move(placement);
    co_return;
  }
  DesignScreenState* state = &s;
  auto build = [state, tier](const QString& reference) {
    const StencilWorkshopRecord workshop = state->_stencilWorkshop.value_or(StencilWorkshopRecord{});
    Json payload = Json::object();
    payload["prompt"] = buildStencilAiPrompt(workshop.lineWeight, workshop.realism);
    payload["mode"] = "stencil";
    payload["reference_image_base64"] = reference;
    payload["stencil_line_weight"] = workshop.lineWeight;
    payload["stencil_realism"] = workshop.realism;
    aggiungiCampiAi(payload, DesignScreenPreferences(*state)._stencilApiFields());
    if (tier) payload["image_quality"] = *tier == ImageGenTier::draft ? "low" : "high";
    return payload;
  };
  AiImageJobSubmit submit;
  submit.tier = tier;
  auto run = _inviaSelezione(std::move(build), S::current()->t(QStringLiteral("design.stencil")),
                             std::move(submit), true);
  co_await std::move(run);
}

void DesignScreenAiTools::_aggiungiPersonale(const QString& prefix, const QString& label, const QString& url,
                                             const QString& operation, const QString& jobId) {
  if (!AiJobsRecord::of(s_)) return;
  _soloNellaStriscia(url, label, prefix.endsWith(QLatin1Char('_')) ? prefix.chopped(1) : prefix, jobId);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  if (s_._tenantPrefs) AiUsageTracker::instance().record(*s_._tenantPrefs, operation);
}

void DesignScreenAiTools::_soloNellaStriscia(const QString& url, const QString& label, const QString& kind,
                                             const QString& jobId) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!ai) return;
  ai->_personalReadyItems.insert(
      ai->_personalReadyItems.begin(),
      PersonalReadyItem{kind + QLatin1Char('_') + QString::number(s_._timers().nowMicros()), label, url,
                        jobId});
  DesignScreenAiJobs(s_)._rememberShownResults();
}

QCoro::Task<> DesignScreenAiTools::_risultatoNellaStrisciaEInUnLivello(QString url, QString label,
                                                                       QString kind, QString jobId) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  _soloNellaStriscia(url, label, kind, jobId);
  auto layer = DesignScreenSettingsAiApply(s)._addAiResultLayer(url, label, true);
  co_await std::move(layer);
  if (alive.isAlive()) DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

QCoro::Task<std::optional<QByteArray>> DesignScreenAiTools::_pngDellImmagineSulFoglio(ImageElementPtr image) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!image) co_return std::nullopt;
  co_await DesignScreenMemoryEvict(s)._memBudgetPixelDi(image);
  if (!alive.isAlive()) co_return std::nullopt;
  if (!image->image || image->image->isNull()) {
    DesignScreenLayout(s)._snack(testoAzioneAi("design.estimate_canvas_image_unavailable"));
    co_return std::nullopt;
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image->image->save(&buffer, "PNG") || png.isEmpty()) {
    DesignScreenLayout(s)._snackApiError(CanvasApiException(QStringLiteral("image_encode_failed")));
    co_return std::nullopt;
  }
  co_return png;
}

ImageGenTier DesignScreenAiTools::_currentImageTier() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return ImageGenTier::draft;
  return container->notifier(editorImageGenProvider)->state().imageGen.tier;
}

Json DesignScreenAiTools::_imageGenFieldsForTier(ImageGenTier tier) const {
  return campiDelTierAi(s_, tier);
}

QCoro::Task<void> DesignScreenAiTools::_inviaSelezione(std::function<Json(const QString& reference)> payload,
                                                       QString label, AiImageJobSubmit submit,
                                                       bool suBianco) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  try {
    auto capture = DesignScreenSettingsAiCapture(s)._selectionReferenceBase64(suBianco);
    const std::optional<QString> reference = co_await std::move(capture);
    if (!alive.isAlive()) co_return;
    if (!reference) {
      DesignScreenSettingsAiCapture(s)._snackSelectContentFirst();
      co_return;
    }
    auto job =
        DesignScreenAiJobs(s)._submitImageJob(std::move(label), payload(*reference), std::move(submit));
    co_await std::move(job);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

QCoro::Task<void> DesignScreenAiTools::_applyVarianteWithParams(ImageGenTier tier,
                                                                std::optional<QString> prompt,
                                                                double creativity) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  AiImageJobSubmit submit;
  submit.tier = tier;
  submit.tag = QStringLiteral("personal:variante");
  submit.onDone = [state, alive](const QString& url, const QString& jobId) {
    if (!alive.isAlive()) return;
    const DesignLayerListPtr layers = CanvasStateAccessors(*state)._layers();
    const auto variants = layers ? std::count_if(layers->begin(), layers->end(),
                                                 [](const DesignLayerPtr& layer) {
                                                   return layer->layerKind == DesignLayerKind::variant;
                                                 })
                                 : 0;
    DesignScreenAiTools(*state)._aggiungiPersonale(QStringLiteral("var_"),
                                                   QStringLiteral("Variante %1").arg(variants + 1), url,
                                                   QStringLiteral("variant"), jobId);
  };
  const Json fields = campiDelTierAi(s_, tier);
  const double strength = std::clamp(creativity, 0.0, 1.0);
  auto build = [words = prompt.value_or(QString()), strength, fields](const QString& reference) {
    Json payload = Json::object();
    payload["prompt"] = AiImagePrompts::variant(words);
    payload["mode"] = "variant";
    payload["variant_creativity"] = strength;
    payload["reference_image_base64"] = reference;
    aggiungiCampiAi(payload, fields);
    return payload;
  };
  auto run = _inviaSelezione(std::move(build), testoAzioneAi("design.variante"), std::move(submit));
  co_await std::move(run);
}

QCoro::Task<void> DesignScreenAiTools::_applyVariante() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  AiImageJobSubmit submit;
  submit.successSnack = testoAzioneAi("design.variante_done");
  submit.onDone = [state, alive](const QString& url, const QString&) {
    if (!alive.isAlive()) return;
    startUnawaited(u"ZR Design: ", DesignScreenSettingsAiApply(*state)._addQuickVariantLayer(url));
    if (state->_tenantPrefs)
      AiUsageTracker::instance().record(*state->_tenantPrefs, QStringLiteral("variant"));
  };
  const Json fields = campiDelTierAi(s_, _currentImageTier());
  auto build = [fields](const QString& reference) {
    Json payload = Json::object();
    payload["prompt"] = AiImagePrompts::variant(QString());
    payload["mode"] = "variant";
    payload["variant_creativity"] = 0.45;
    payload["reference_image_base64"] = reference;
    aggiungiCampiAi(payload, fields);
    return payload;
  };
  auto run = _inviaSelezione(std::move(build), testoAzioneAi("design.variante"), std::move(submit));
  co_await std::move(run);
}

QCoro::Task<void> DesignScreenAiTools::_applyReferenceWithQuality(ImageGenTier tier) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  ProviderContainer* container = s_._container();
  const QString style = container && !container->isDisposed()
                            ? container->notifier(designSelectedStyleProvider)->state()
                            : QStringLiteral("fineline");
  AiImageJobSubmit submit;
  submit.tier = tier;
  submit.tag = QStringLiteral("personal:reference");
  submit.successSnack = testoAzioneAi("design.reference_applied");
  submit.onDone = [state, alive](const QString& url, const QString& jobId) {
    if (alive.isAlive())
      DesignScreenAiTools(*state)._aggiungiPersonale(QStringLiteral("ref_"),
                                                     testoAzioneAi("design.canvas_ai_reference"), url,
                                                     QStringLiteral("reference"), jobId);
  };
  const Json fields = campiDelTierAi(s_, tier);
  auto build = [style, fields](const QString& reference) {
    Json payload = Json::object();
    payload["prompt"] = QStringLiteral("Professional tattoo reference cleanup. ") +
                        DesignScreenSettingsAiCapture::_referenceAiPromptSuffix(0.72, 0.35);
    payload["mode"] = "reference";
    payload["style"] = style;
    payload["reference_image_base64"] = reference;
    aggiungiCampiAi(payload, fields);
    return payload;
  };
  auto run =
      _inviaSelezione(std::move(build), testoAzioneAi("design.canvas_ai_reference"), std::move(submit));
  co_await std::move(run);
}

}  // namespace orv::ui
