#include "orv_canvas_ui/src/services/ai_job_service.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Who hears the reports of each polled id, and the last state reported for it: a resume of
// an id already polled takes over its reports.
struct AbbonatoJob {
  AiJobService::OnUpdate onUpdate;
  std::optional<AiJobState> ultimo;
};

std::map<QString, AbbonatoJob>& abbonati() {
  static std::map<QString, AbbonatoJob> all;
  return all;
}

void riferisci(const AiJobState& state) {
  AbbonatoJob& entry = abbonati()[state.jobId];
  entry.ultimo = state;
  // A copy: the subscriber may be replaced while it runs.
  const AiJobService::OnUpdate onUpdate = entry.onUpdate;
  if (onUpdate) onUpdate(state);
}

// Releases the id however the loop ends.
struct RilascioManiglia {
  QString id;
  ~RilascioManiglia() {
    AiJobService::maniglieInCorso().rilascia(id);
    abbonati().erase(id);
  }
};

// A value in its text form; nothing when absent or null.
std::optional<QString> testoDi(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  return QString::fromStdString(found->dump());
}

// A number cut to an integer; nothing when absent or null; anything else is an error.
std::optional<int> interoDi(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  const std::optional<double> number = jsonNumber(*found);
  if (!number) throw std::invalid_argument(std::string("not a number: ") + key);
  const double cut = std::trunc(*number);
  if (cut >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (cut <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(cut);
}

AiJobStatus statusDaTesto(const std::optional<QString>& status) {
  if (status == QStringLiteral("running")) return AiJobStatus::running;
  if (status == QStringLiteral("succeeded")) return AiJobStatus::succeeded;
  if (status == QStringLiteral("failed")) return AiJobStatus::failed;
  return AiJobStatus::queued;
}

}  // namespace

ImageGenTier imageGenTierFromPayload(const Json& payload) {
  return testoDi(payload, "image_quality").value_or(QString()).toLower() == QStringLiteral("low")
             ? ImageGenTier::draft
             : ImageGenTier::finalDrawing;
}

ManiglieInCorso& AiJobService::maniglieInCorso() {
  static ManiglieInCorso held;
  return held;
}

QCoro::Task<AiJobState> AiJobService::submitBackground(QString label, OnUpdate onUpdate, Json payload,
                                                       AiJobSubmitOptions options) {
  std::shared_ptr<CanvasApi> api = api_;
  TimerService* timers = &timers_;
  co_await api->ensureCanvasApiAuth();
  Json body = Json::object();
  body["type"] = "image_generate";
  body["payload"] = payload;
  const Json reply = co_await api->post(QStringLiteral("/jobs"), std::move(body));
  const QString jobId = testoDi(reply, "job_id").value_or(QString());
  if (jobId.isEmpty()) throw std::runtime_error("missing_job_id");
  AiJobState state;
  state.jobId = jobId;
  state.label = label;
  state.tier = options.tier ? *options.tier : imageGenTierFromPayload(payload);
  state.startedAt = timers->nowMicros();
  state.kind = options.kind;
  state.sheetIndex = options.sheetIndex;
  _avvia(std::move(api), timers, state, std::move(onUpdate));
  co_return state;
}

AiJobState AiJobService::resumeBackground(const AiJobResume& job, OnUpdate onUpdate) {
  const auto polled = abbonati().find(job.jobId);
  if (maniglieInCorso().contiene(job.jobId) && polled != abbonati().end() && polled->second.ultimo) {
    polled->second.onUpdate = onUpdate;
    const AiJobState latest = *polled->second.ultimo;
    if (onUpdate) onUpdate(latest);
    return latest;
  }
  AiJobState state;
  state.jobId = job.jobId;
  state.label = job.label;
  state.tier = job.tier;
  state.startedAt = job.startedAt;
  state.kind = job.kind;
  state.sourceLayerName = job.sourceLayerName;
  state.sheetIndex = job.sheetIndex;
  _avvia(api_, &timers_, state, std::move(onUpdate));
  return state;
}

void AiJobService::_avvia(std::shared_ptr<CanvasApi> api, TimerService* timers, const AiJobState& state,
                          OnUpdate onUpdate) {
  if (onUpdate) onUpdate(state);
  if (!maniglieInCorso().prendi(state.jobId)) return;
  AbbonatoJob& entry = abbonati()[state.jobId];
  entry.onUpdate = std::move(onUpdate);
  entry.ultimo = state;
  startUnawaited(u"ZR Design: ", _sonda(std::move(api), timers, state));
}

QCoro::Task<> AiJobService::_sonda(std::shared_ptr<CanvasApi> api, TimerService* timers, AiJobState state) {
  const RilascioManiglia release{state.jobId};
  const std::int64_t now = timers->nowMicros();
  MacchinaPoll machine(ManigliaLavoro{state.jobId, TipoLavoro::jobImmagine, state.startedAt.value_or(now),
                                      std::nullopt, state.label},
                       now);
  const QString path = QStringLiteral("/jobs/") + state.jobId;
  try {
    for (;;) {
      if (const std::optional<StatoManiglia> end = machine.fineAnticipata()) {
        riferisci(_conStato(state, *end));
        co_return;
      }
      co_await delay(*timers, machine.prossimaAttesa());
      std::exception_ptr failure;
      try {
        const Json reply = co_await api->get(path);
        const AiJobState merged = _fondi(state, reply);
        const EsitoSondaggio esito = classificaStatoJob(testoDi(reply, "status"), testoDi(reply, "error"));
        ++machine.sondaggi;
        machine.serieTransitori = 0;
        riferisci(merged);
        if (esito.stato != StatoManiglia::inCorso) co_return;
        state = merged;
        continue;
      } catch (...) {
        failure = std::current_exception();
      }
      const DiagnosiErrore diagnosi = leggiErroreSondaggio(failure);
      ++machine.sondaggi;
      const std::optional<StatoManiglia> end = machine.fineDopoErrore(diagnosi.lettura);
      if (end) {
        riferisci(_conStato(state, *end, diagnosi.codice));
        co_return;
      }
    }
  } catch (const std::exception& error) {
    // Only the last report can get here; the id is released all the same.
    Logger::instance().print(u"ZR Design: ", QStringLiteral("ai_job[") + state.jobId + QStringLiteral("]: ") +
                                                 QString::fromUtf8(error.what()));
  }
}

AiJobState AiJobService::_fondi(const AiJobState& state, const Json& reply) {
  AiJobState next = state;
  next.status = statusDaTesto(testoDi(reply, "status"));
  if (const std::optional<int> progress = interoDi(reply, "progress")) next.progress = *progress;
  QStringList urls;
  if (reply.is_object()) {
    if (const auto list = reply.find("image_urls"); list != reply.end() && list->is_array()) {
      for (const Json& item : *list) {
        if (item.is_null()) continue;
        const QString url = item.is_string() ? QString::fromStdString(item.get<std::string>())
                                             : QString::fromStdString(item.dump());
        if (!url.isEmpty()) urls.push_back(url);
      }
    }
  }
  const std::optional<QString> main = testoDi(reply, "image_url");
  if (main && !main->isEmpty() && !urls.contains(*main)) urls.push_front(*main);
  next.imageUrls = urls;
  if (!urls.isEmpty()) {
    next.imageUrl = urls.front();
  } else if (main) {
    next.imageUrl = main;
  }
  Json result = Json::object();
  if (reply.is_object()) {
    if (const auto found = reply.find("result"); found != reply.end() && found->is_object()) result = *found;
  }
  if (std::vector<AiComposeRef> refs = AiComposeRef::listaDaJson(result.value("refs", Json())); !refs.empty())
    next.refs = std::move(refs);
  if (std::optional<QString> session = testoDi(result, "session_id")) next.sessionId = std::move(session);
  if (std::optional<QString> response = testoDi(result, "response_id")) next.responseId = std::move(response);
  if (const std::optional<int> turn = interoDi(result, "turn")) next.turn = *turn;
  if (std::optional<QString> error = testoDi(reply, "error")) next.error = std::move(error);
  if (std::optional<QString> kind = testoDi(reply, "error_kind")) next.errorKind = std::move(kind);
  return next;
}

AiJobState AiJobService::_conStato(const AiJobState& state, StatoManiglia outcome,
                                   std::optional<QString> codice) {
  AiJobState next = state;
  switch (outcome) {
    case StatoManiglia::perso:
      next.status = AiJobStatus::perso;
      break;
    case StatoManiglia::nonAutorizzato:
      next.status = AiJobStatus::nonAutorizzato;
      break;
    case StatoManiglia::sospeso:
      next.status = AiJobStatus::sospeso;
      break;
    case StatoManiglia::riuscito:
      next.status = AiJobStatus::succeeded;
      break;
    default:
      next.status = AiJobStatus::failed;
      break;
  }
  if (codice) {
    next.error = std::move(codice);
  } else if (outcome == StatoManiglia::sospeso) {
    next.error = QStringLiteral("sospeso");
  } else if (outcome == StatoManiglia::perso) {
    next.error = QStringLiteral("job_not_found");
  }
  if (outcome != StatoManiglia::sospeso) next.progress = 100;
  return next;
}

}  // namespace orv::ui
