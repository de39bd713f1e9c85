// AI font jobs of the text tool: a photo of lettering and a name sent to the back end, the
// job polled every 3 s for up to 900 s with its tile's progress, its glyphs stored as a
// bitmap font and applied, and the jobs still running kept in a namespaced list so the next
// editor polls them again. A poll that the network or the server's own trouble fails is
// tried again at the next beat until the deadline: the job is paid for and its font would
// otherwise be lost.

#include <cmath>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kPollEveryMicros = 3'000'000;
constexpr std::int64_t kDeadlineMicros = 900'000'000;

QString textOf(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || object[key].is_null()) return {};
  const Json& value = object[key];
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

int intOf(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return 0;
  const double value = object[key].get<double>();
  return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e9, 1e9)) : 0;
}

std::shared_ptr<Preferences> preferencesOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->read(preferencesProvider);
}

std::shared_ptr<CanvasApi> apiOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->read(canvasApiProvider);
}

void republish(DesignScreenState& s) {
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

void togliTessera(DesignScreenState& s, const QString& jobId) {
  std::erase_if(TextAiJobsRecord::of(s)->_textFontJobs,
                [&](const TextFontJobBridgeItem& job) { return job.jobId == jobId; });
  republish(s);
}

void avviso(DesignScreenState& s, const QString& text, bool ok = false) {
  DesignScreenLayout(s)._snack(text, 3, ok);
}

QString testo(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

Json campiImmaginePerLivello(const Json& editor, ImageGenTier tier) {
  const bool draft = tier == ImageGenTier::draft;
  Json out = Json::object();
  out["image_model"] = editor.value("image_model", std::string());
  out["image_size"] = draft ? std::string("1024x1024") : editor.value("image_size", std::string("1024x1024"));
  out["image_quality"] = draft ? "low" : "high";
  out["image_style"] = editor.value("image_style", std::string());
  out["image_n"] = 1;
  return out;
}

int progressoFontJob(const QString& status, int done, int total) {
  if (total < 1) return status == QLatin1String("running") ? 10 : 2;
  return std::clamp(static_cast<int>(std::round(100.0 * done / total)), 1, 99);
}

QCoro::Task<void> DesignScreenUtils::_submitAndPollFontJob(QString name, QByteArray bytes) {
  DesignScreenState& s = s_;
  const std::shared_ptr<CanvasApi> api = apiOf(s);
  if (!api) co_return;
  const AliveToken alive = s._aliveToken();
  co_await api->ensureCanvasApiAuth();
  Json body = Json::object();
  body["reference_image_base64"] =
      AiUploadImage::dataUrlPerInvio(bytes, QStringLiteral("font")).toStdString();
  body["font_name"] = name.trimmed().toStdString();
  body["charset"] = "full";
  const Json fields = DesignScreenPreferences(s)._imageGenApiFields();
  for (auto it = fields.begin(); it != fields.end(); ++it) body[it.key()] = it.value();
  const Json reply = co_await api->post(QStringLiteral("/tools/generate-font-job"), std::move(body));
  const QString jobId = textOf(reply, "job_id");
  if (!alive.isAlive()) co_return;
  if (jobId.isEmpty()) {
    avviso(s, testo("design.font_import_failed"));
    co_return;
  }
  TextAiJobsRecord::of(s)->_textFontJobs.push_back({jobId, name.trimmed(), 2});
  republish(s);
  // Kept at once: an editor closed from here on still finds the job at its next start.
  DesignScreenUtils(s)._savePendingFontJobs();
  co_await DesignScreenUtils(s)._pollFontJobUntilDone(name.trimmed(), jobId);
}

QCoro::Task<void> DesignScreenUtils::_pollFontJobUntilDone(QString label, QString jobId) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  TimerService& timers = s._timers();
  const std::shared_ptr<Preferences> prefs = preferencesOf(s);
  const std::shared_ptr<CanvasApi> api = apiOf(s);
  const std::int64_t deadline = timers.nowMicros() + kDeadlineMicros;
  const auto clear = [prefs, jobId] {
    if (prefs) _clearPendingFontJob(*prefs, jobId);
  };
  while (true) {
    if (timers.nowMicros() >= deadline) {
      if (alive.isAlive()) {
        togliTessera(s, jobId);
        avviso(s, testo("design.font_import_failed"));
      }
      clear();
      co_return;
    }
    co_await delay(timers, kPollEveryMicros);
    if (!alive.isAlive() || !api) co_return;
    CanvasApiRawResponse raw;
    try {
      raw = co_await api->sendRaw("GET", QStringLiteral("/tools/font-jobs/") + jobId, {});
    } catch (const std::exception&) {
      raw.statusCode = 0;
    }
    if (!alive.isAlive()) co_return;
    // No answer, or the server's own trouble: asked again at the next beat.
    if (raw.statusCode == 0 || raw.statusCode >= 500) continue;
    try {
      const Json reply = *raw.json;
      if (raw.statusCode >= 400 || !reply.is_object())
        throw CanvasApiException(textOf(reply, "error").isEmpty() ? QStringLiteral("font_job_failed")
                                                                  : textOf(reply, "error"));
      QString status = textOf(reply, "status");
      if (status.isEmpty()) status = QStringLiteral("queued");
      const int progress = progressoFontJob(status, intOf(reply, "done"), intOf(reply, "total"));
      for (TextFontJobBridgeItem& job : TextAiJobsRecord::of(s)->_textFontJobs) {
        if (job.jobId == jobId) job = TextFontJobBridgeItem{jobId, label, progress};
      }
      republish(s);
      if (status == QLatin1String("done")) {
        const Json characters = reply.contains("characters") ? reply["characters"] : Json::array();
        if (!characters.is_array() || characters.empty()) {
          togliTessera(s, jobId);
          avviso(s, testo("design.font_import_failed"));
          clear();
          co_return;
        }
        CustomFontStore& store = CustomFontStore::instance();
        const QString family = co_await store.saveBitmapFont(api->mainSession(), characters, label);
        co_await store.ensureBitmapGlyphsLoaded(family);
        if (!alive.isAlive()) co_return;
        std::shared_ptr<TextAiJobsRecord> record = TextAiJobsRecord::of(s);
        std::erase_if(record->_textFontJobs,
                      [&](const TextFontJobBridgeItem& job) { return job.jobId == jobId; });
        record->_textFontReady.insert(
            record->_textFontReady.begin(),
            TextFontReadyBridgeItem{QStringLiteral("ready_") + jobId, family, label});
        s._textDefaultFontFamily = family;
        if (const TextElementPtr edited = s._testoInModifica) {
          edited->fontFamily = family;
          ++s._textLayoutTick;
        }
        republish(s);
        clear();
        avviso(s, testo("design.font_imported") + QStringLiteral(": ") + family, true);
        co_return;
      }
      if (status == QLatin1String("error")) {
        togliTessera(s, jobId);
        const QString message = textOf(reply, "error");
        avviso(s, testo("common.error") + QStringLiteral(": ") +
                      (message.isEmpty() ? QStringLiteral("font_job_failed") : message));
        clear();
        co_return;
      }
    } catch (const std::exception& error) {
      if (alive.isAlive()) {
        togliTessera(s, jobId);
        DesignScreenLayout(s)._snackApiError(error);
      }
      clear();
      co_return;
    }
  }
}

QCoro::Task<void> DesignScreenUtils::_generateTextAiLettering(QString text, ImageGenTier tier) {
  DesignScreenState& s = s_;
  std::shared_ptr<TextAiJobsRecord> record = TextAiJobsRecord::of(s);
  const QString trimmed = text.trimmed();
  const std::shared_ptr<CanvasApi> api = apiOf(s);
  if (!record->_textAiReferenceBytes || trimmed.isEmpty() || !s._mounted() || !api) co_return;
  const AliveToken alive = s._aliveToken();
  const std::int64_t now = s._timers().nowMicros();
  const QString jobId = QStringLiteral("txtai_") + QString::number(now);
  AiJobBridgeItem item;
  item.jobId = jobId;
  item.label = trimmed;
  item.progress = 10;
  item.startedAt = now;
  item.kind = QStringLiteral("genera");
  record->_textAiJobs.push_back(item);
  republish(s);
  const auto dropJob = [&s, jobId] {
    std::erase_if(TextAiJobsRecord::of(s)->_textAiJobs,
                  [&](const AiJobBridgeItem& j) { return j.jobId == jobId; });
    republish(s);
  };
  try {
    Json body = Json::object();
    body["reference_image_base64"] =
        AiUploadImage::dataUrlPerInvio(*record->_textAiReferenceBytes, QStringLiteral("lettering"))
            .toStdString();
    body["text"] = trimmed.toStdString();
    const Json fields = campiImmaginePerLivello(DesignScreenPreferences(s)._imageGenApiFields(), tier);
    for (auto it = fields.begin(); it != fields.end(); ++it) body[it.key()] = it.value();
    const Json reply = co_await api->post(QStringLiteral("/tools/generate-lettering"), std::move(body));
    if (!alive.isAlive()) co_return;
    const QString url = textOf(reply, "image_url");
    dropJob();
    if (url.isEmpty()) {
      const QString error = textOf(reply, "error");
      avviso(s, testo("common.error") + QStringLiteral(": ") +
                    (error.isEmpty() ? QStringLiteral("image_generation_failed") : error));
      co_return;
    }
    item.progress = 100;
    item.imageUrl = url;
    std::vector<AiJobBridgeItem>& results = TextAiJobsRecord::of(s)->_textAiResults;
    results.insert(results.begin(), item);
    republish(s);
  } catch (const std::exception& error) {
    if (!alive.isAlive()) co_return;
    dropJob();
    DesignScreenLayout(s)._snackApiError(error);
  }
}

void DesignScreenUtils::_savePendingFontJobs() {
  const std::shared_ptr<Preferences> prefs = preferencesOf(s_);
  if (!prefs) return;
  Json list = Json::array();
  for (const TextFontJobBridgeItem& job : TextAiJobsRecord::of(s_)->_textFontJobs)
    list.push_back(Json{{"job_id", job.jobId.toStdString()}, {"label", job.label.toStdString()}});
  (void)TenantPrefs(*prefs).setString(QString::fromLatin1(kPendingFontJobsKey),
                                      QString::fromStdString(list.dump()));
}

void DesignScreenUtils::_clearPendingFontJob(Preferences& prefs, const QString& jobId) {
  TenantPrefs tenant(prefs);
  const std::optional<QString> stored = tenant.getString(QString::fromLatin1(kPendingFontJobsKey)).value;
  if (!stored || stored->isEmpty()) return;
  const Json list = Json::parse(stored->toStdString(), nullptr, false);
  if (!list.is_array()) return;
  Json kept = Json::array();
  for (const Json& item : list) {
    if (item.is_object() && textOf(item, "job_id") != jobId) kept.push_back(item);
  }
  (void)tenant.setString(QString::fromLatin1(kPendingFontJobsKey), QString::fromStdString(kept.dump()));
}

void DesignScreenUtils::_resumePendingFontJobs() {
  const std::shared_ptr<Preferences> prefs = preferencesOf(s_);
  if (!prefs) return;
  const std::optional<QString> stored =
      TenantPrefs(*prefs).getString(QString::fromLatin1(kPendingFontJobsKey)).value;
  if (!stored || stored->isEmpty()) return;
  const Json list = Json::parse(stored->toStdString(), nullptr, false);
  if (!list.is_array()) return;
  for (const Json& item : list) {
    if (!item.is_object()) continue;
    const QString jobId = textOf(item, "job_id");
    QString label = textOf(item, "label");
    if (label.isEmpty() && !(item.contains("label") && item["label"].is_string()))
      label = QStringLiteral("Font");
    std::vector<TextFontJobBridgeItem>& jobs = TextAiJobsRecord::of(s_)->_textFontJobs;
    if (jobId.isEmpty() || std::any_of(jobs.begin(), jobs.end(),
                                       [&](const TextFontJobBridgeItem& j) { return j.jobId == jobId; }))
      continue;
    if (!s_._mounted()) return;
    jobs.push_back({jobId, label, 5});
    republish(s_);
    startUnawaited(u"ZR Design: ", _pollFontJobUntilDone(label, jobId));
  }
}

}  // namespace orv::ui
