// The generate action of DesignScreenSettingsAiApply: the options of the run read from the
// bridge, the selection captured as the reference when asked, the payload assembled and sent
// as an image job, and the run's results and wait
// published on the bridge.

#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"
#include "orv_canvas_ui/src/features/design/ai/genera_payload.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {

std::optional<Json> DesignScreenSettingsAiApply::_applyCanvasAiGenerate(const QString& freeText,
                                                                        const QString& style) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return std::nullopt;
  if (freeText.isEmpty() && _tattooPromptInput(style, freeText).subject.isEmpty()) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.genera_hint")), 3, true);
    return std::nullopt;
  }
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  const GeneraOpzioni opzioni = bridge->generaOpzioni.value();
  const EditorImageGenState& gen = container->notifier(editorImageGenProvider)->state();
  std::optional<QString> stylePrompt;
  if (const auto it = gen.stylePrompts.find(style); it != gen.stylePrompts.end()) stylePrompt = it->second;
  Json extra = imageGenFieldsForTier(gen.imageGen, gen.imageGen.tier);
  const Json campi = opzioni.campi();
  for (const auto& [key, value] : campi.items()) extra[key] = value;
  const DesignScreenSettingsAiCapture capture(s_);
  const bool withReference = opzioni.riferimento && capture._generaUsaRiferimento();
  std::optional<QString> reference;
  if (withReference) {
    if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage(); image && image->image)
      reference = DesignScreenSettingsAiCapture::_downscaledImageBase64(*image->image, false);
  }
  const Json tattooFields = _tattooPromptFields(style, freeText);
  Json payload = payloadGenera(tattooFields, extra, freeText, stylePrompt, reference, style);
  bridge->generaRisultati.setValue(RisultatiGenera{.imageUrls = {}, .flag = true});
  if (withReference && !reference) {
    // A drawn contour is rasterised first; the run goes once its picture is ready, with
    // no reference when the contour gives none.
    startUnawaited(u"ZR Design: ",
                   [](DesignScreenState* state, AliveToken alive, Json tattoo, Json extraFields, QString text,
                      std::optional<QString> styleText, QString styleId) -> QCoro::Task<> {
                     const std::optional<QString> captured =
                         co_await DesignScreenSettingsAiCapture(*state)._selectionReferenceBase64();
                     if (!alive.isAlive()) co_return;
                     DesignScreenSettingsAiApply(*state)._sendGenera(
                         payloadGenera(tattoo, extraFields, text, styleText, captured, styleId));
                   }(&s_, s_._aliveToken(), tattooFields, extra, freeText, stylePrompt, style));
    return payload;
  }
  _sendGenera(payload);
  return payload;
}

void DesignScreenSettingsAiApply::_sendGenera(const Json& payload) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  // The bridge outlives the editor: a run that ends after the editor went still ends its wait.
  const std::weak_ptr<DesignScreenBridge> weakBridge = bridge;
  const auto endWait = [weakBridge] {
    if (const std::shared_ptr<DesignScreenBridge> b = weakBridge.lock()) {
      if (b->generaRisultati.value().flag) b->generaRisultati.setValue(RisultatiGenera{});
    }
  };
  AiImageJobSubmit submit;
  // The library's preferences outlive the editor.
  TenantPrefs* usage = s_._tenantPrefs;
  submit.onSuccessTutte = [weakBridge, usage](const QStringList& urls) {
    if (const std::shared_ptr<DesignScreenBridge> b = weakBridge.lock())
      b->generaRisultati.setValue(RisultatiGenera{.imageUrls = {urls.begin(), urls.end()}, .flag = false});
    if (usage) AiUsageTracker::instance().record(*usage, QStringLiteral("generate"));
  };
  submit.onErrore = [endWait](const AiJobErrore&) { endWait(); };
  submit.onSospeso = endWait;
  startUnawaited(u"ZR Design: ",
                 DesignScreenAiJobs(s_)._submitImageJob(S::current()->t(QStringLiteral("design.generate")),
                                                        payload, std::move(submit)));
}

void DesignScreenSettingsAiApply::_generaNonInAttesa(DesignScreenBridge& bridge) {
  if (bridge.generaRisultati.value().flag) bridge.generaRisultati.setValue(RisultatiGenera{});
}

}  // namespace orv::ui
