#include "orv_canvas_ui/src/services/ai_mesh_generation_service.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr const char* kCartella = AiMeshGenerationService::kCartellaScansioni;
constexpr const char* kPromptUmano = "realistic human mannequin figure, neutral pose, clean topology";
// A mesh file is far larger than the replies a back end answers with.
constexpr qint64 kMaglieMassime = 512LL * 1024 * 1024;

void logMesh(const QString& line) {
  Logger::instance().print(line);
}

QString whatOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

QString textOf(const Json& reply, const char* key) {
  if (!reply.is_object()) return {};
  const auto found = reply.find(key);
  return found != reply.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

// A number of the reply, 0 when missing; a value of another type fails the poll.
double numberOf(const Json& reply, const char* key) {
  if (!reply.is_object()) return 0;
  const auto found = reply.find(key);
  if (found == reply.end() || found->is_null()) return 0;
  if (!found->is_number())
    throw std::runtime_error(std::string("mesh status: \"") + key + "\" is not a number");
  const double value = found->get<double>();
  return std::isfinite(value) ? value : 0;
}

QCoro::Task<> waitOn(TimerService* timers, std::int64_t micros) {
  co_await delay(*timers, micros);
}

QCoro::Task<QByteArray> fetch(std::shared_ptr<HttpSession> session, QString url) {
  HttpRequest request = httpRequest("GET", std::move(url));
  request.maxBodyBytes = kMaglieMassime;
  auto sending = session->send(std::move(request));
  const HttpReply reply = co_await std::move(sending);
  co_return reply.body;
}

QCoro::Task<> fetchToFile(std::shared_ptr<HttpSession> session, QString url, QString path) {
  auto fetching = fetch(session, std::move(url));
  const QByteArray bytes = co_await std::move(fetching);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

AiMeshGenerationService::AiMeshGenerationService(AiMeshServices services) : services_(std::move(services)) {
  TimerService* timers = services_.timers;
  _attesaVera = [timers](std::int64_t micros) { return waitOn(timers, micros); };
  // Downloads carry none of the back end's headers: a plain session, trusting what the
  // back end's own session trusts.
  auto plain = std::make_shared<HttpSession>();
  if (services_.api) plain->setSslConfiguration(services_.api->mainSession().sslConfiguration());
  _scaricatoreVero = [plain](QString url, QString path) {
    return fetchToFile(plain, std::move(url), std::move(path));
  };
  _scaricaByteVero = [plain](QString url) { return fetch(plain, std::move(url)); };
}

void AiMeshGenerationService::_azzera() {
  errore_ = AiMeshError::none;
  stato_ = StatoManiglia::idle;
  codice_.reset();
  crediti_ = 0;
  glbPath_.reset();
  usdzUrl_.clear();
  glbUrl_.reset();
}

void AiMeshGenerationService::_chiudi(StatoManiglia stato, std::optional<QString> codice) {
  stato_ = stato;
  codice_ = std::move(codice);
  switch (stato) {
    case StatoManiglia::riuscito:
      errore_ = AiMeshError::none;
      return;
    case StatoManiglia::annullato:
      errore_ = AiMeshError::cancelled;
      return;
    case StatoManiglia::nonAutorizzato:
      errore_ = AiMeshError::unauthorized;
      return;
    case StatoManiglia::perso:
      errore_ = AiMeshError::perso;
      return;
    case StatoManiglia::sospeso:
      errore_ = AiMeshError::sospeso;
      return;
    default:
      errore_ = codice_ == QStringLiteral("mesh_key_missing") ? AiMeshError::keyMissing : AiMeshError::failed;
  }
}

void AiMeshGenerationService::_chiudiDaErrore(const std::exception_ptr& error) {
  const DiagnosiErrore d = leggiErroreSondaggio(error);
  const StatoManiglia stato = d.lettura == LetturaErrore::perso            ? StatoManiglia::perso
                              : d.lettura == LetturaErrore::nonAutorizzato ? StatoManiglia::nonAutorizzato
                                                                           : StatoManiglia::fallito;
  _chiudi(stato, d.codice);
}

QString AiMeshGenerationService::_nomeFile(const QString& extension) const {
  QString id = maniglia_ ? maniglia_->id : QString();
  if (id.isEmpty()) {
    id = QString::number(services_.timers ? services_.timers->nowMicros() / 1000 : 0);
  } else {
    for (QChar& c : id) {
      const char16_t u = c.unicode();
      const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'-';
      if (!kept) c = QLatin1Char('_');
    }
  }
  return QStringLiteral("ai_mesh_") + id + QLatin1Char('.') + extension;
}

QCoro::Task<StatoManiglia> AiMeshGenerationService::_ciclo(Sondaggio sondaggio, Annullato annullato) {
  MacchinaPoll machine(*maniglia_, services_.timers->nowMicros());
  while (!annullato()) {
    if (const std::optional<StatoManiglia> end = machine.fineAnticipata()) {
      _chiudi(*end);
      co_return *end;
    }
    auto wait = _attesaVera(machine.prossimaAttesa());
    co_await std::move(wait);
    if (annullato()) break;
    std::exception_ptr failure;
    EsitoSondaggio outcome;
    try {
      auto poll = sondaggio();
      outcome = co_await std::move(poll);
    } catch (...) {
      failure = std::current_exception();
    }
    ++machine.sondaggi;
    if (!failure) {
      machine.serieTransitori = 0;
      if (outcome.stato == StatoManiglia::inCorso) continue;
      _chiudi(outcome.stato, outcome.codice);
      co_return outcome.stato;
    }
    const DiagnosiErrore d = leggiErroreSondaggio(failure);
    logMesh(QStringLiteral("AiMeshGenerationService poll: ") + d.toString() + QStringLiteral(" (") +
            whatOf(failure) + QStringLiteral(")"));
    const std::optional<StatoManiglia> end = machine.fineDopoErrore(d.lettura);
    if (end) {
      _chiudi(*end, d.codice);
      co_return *end;
    }
  }
  _chiudi(StatoManiglia::annullato);
  co_return StatoManiglia::annullato;
}

EsitoSondaggio AiMeshGenerationService::_leggiStato(const Json& reply, double from, double to,
                                                    const OnProgresso& progresso, bool largest) {
  const double percent = numberOf(reply, "progress");
  const int credits = int(numberOf(reply, "consumed_credits"));
  if (progresso) progresso(std::clamp(from + (to - from) * percent / 100.0, 0.0, 1.0));
  if (largest) {
    crediti_ = std::max(crediti_, credits);
  } else if (credits > 0) {
    crediti_ = credits;
  }
  const EsitoSondaggio outcome = classificaStatoMeshy(textOf(reply, "status"));
  if (outcome.stato == StatoManiglia::riuscito) {
    usdzUrl_ = textOf(reply, "usdz_url");
    const QString glb = textOf(reply, "glb_url");
    glbUrl_ = glb.isEmpty() ? std::nullopt : std::optional<QString>(glb);
  }
  return outcome;
}

// Posts a task's start; its reply when it names a task, else the handle is closed (and the
// failure logged under `where`, when given) and there is none.
QCoro::Task<std::optional<Json>> AiMeshGenerationService::_avvia(QString route, Json body, QString where) {
  std::exception_ptr failure;
  Json reply;
  try {
    auto request = services_.api->post(route, std::move(body));
    reply = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (!where.isEmpty())
      logMesh(QStringLiteral("AiMeshGenerationService ") + where + QStringLiteral(": ") + whatOf(failure));
    _chiudiDaErrore(failure);
    co_return std::nullopt;
  }
  if (textOf(reply, "task_id").isEmpty()) {
    _chiudi(StatoManiglia::fallito, QStringLiteral("task_id_mancante"));
    co_return std::nullopt;
  }
  co_return reply;
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::generate(QList<QByteArray> photos,
                                                                      OnManiglia aperta,
                                                                      OnProgresso progresso,
                                                                      Annullato annullato) {
  _azzera();
  QList<QByteArray> sent = photos.mid(0, 4);
  auto encode = [sent] { return AiUploadImage::tuttiBase64PerInvio(sent, QStringLiteral("mesh")); };
  const QStringList images = co_await runOnWorker(std::move(encode));
  if (images.isEmpty()) {
    _chiudi(StatoManiglia::fallito, QStringLiteral("nessuna_immagine"));
    co_return std::nullopt;
  }
  Json body = Json::object();
  body["images"] = Json::array();
  for (const QString& image : images) body["images"].push_back(image.toStdString());
  body["texture"] = true;
  body["model"] = kModello;
  auto started = _avvia(QStringLiteral("/mesh/generate"), std::move(body), QStringLiteral("start"));
  const std::optional<Json> reply = co_await std::move(started);
  if (!reply) co_return std::nullopt;
  const QString id = textOf(*reply, "task_id");
  const bool multi =
      reply->contains("multi") && (*reply)["multi"].is_boolean() && (*reply)["multi"].get<bool>();
  const ManigliaLavoro handle{
      id, TipoLavoro::meshImmagine, services_.timers->nowMicros(), std::nullopt, QString(), multi};
  maniglia_ = handle;
  if (aperta) aperta(handle);
  auto follow = riprendiScan(handle, std::move(progresso), std::move(annullato));
  co_return co_await std::move(follow);
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::generateHuman(OnManiglia aperta,
                                                                           OnProgresso progresso,
                                                                           Annullato annullato) {
  _azzera();
  Json body = Json::object();
  body["prompt"] = kPromptUmano;
  body["mode"] = "preview";
  body["model"] = kModello;
  body["pose_mode"] = "a-pose";
  auto started = _avvia(QStringLiteral("/mesh/text"), std::move(body), QStringLiteral("generateHuman"));
  const std::optional<Json> reply = co_await std::move(started);
  if (!reply) co_return std::nullopt;
  const QString id = textOf(*reply, "task_id");
  const ManigliaLavoro handle{
      id, TipoLavoro::meshTesto, services_.timers->nowMicros(), FaseLavoro::preview, QString(), false};
  maniglia_ = handle;
  if (aperta) aperta(handle);
  auto follow = riprendiTesto(handle, std::move(aperta), std::move(progresso), std::move(annullato));
  co_return co_await std::move(follow);
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::riprendiScan(ManigliaLavoro maniglia,
                                                                          OnProgresso progresso,
                                                                          Annullato annullato) {
  _azzera();
  maniglia_ = maniglia;
  Sondaggio poll = [this, progresso]() -> QCoro::Task<EsitoSondaggio> {
    return [](AiMeshGenerationService* self, OnProgresso progresso) -> QCoro::Task<EsitoSondaggio> {
      const HttpQuery query{{QStringLiteral("id"), self->maniglia_->id},
                            {QStringLiteral("multi"),
                             self->maniglia_->multi ? QStringLiteral("true") : QStringLiteral("false")}};
      auto request = self->services_.api->get(QStringLiteral("/mesh/status"), query);
      const Json reply = co_await std::move(request);
      co_return self->_leggiStato(reply, 0, 1, progresso, false);
    }(this, progresso);
  };
  auto cycle = _ciclo(std::move(poll), std::move(annullato));
  const StatoManiglia end = co_await std::move(cycle);
  if (end != StatoManiglia::riuscito) co_return std::nullopt;
  if (usdzUrl_.isEmpty()) {
    _chiudi(StatoManiglia::fallito, QStringLiteral("usdz_url_mancante"));
    co_return std::nullopt;
  }
  _registraCrediti(QStringLiteral("mesh_3d"));
  auto download = _download(usdzUrl_, QStringLiteral("usdz"), false);
  const std::optional<QString> usdz = co_await std::move(download);
  auto withGlb = _conIlGlb(usdz, glbUrl_);
  co_return co_await std::move(withGlb);
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::_fase(double from, double to,
                                                                   OnProgresso progresso,
                                                                   Annullato annullato) {
  Sondaggio poll = [this, from, to, progresso]() -> QCoro::Task<EsitoSondaggio> {
    return [](AiMeshGenerationService* self, double from, double to,
              OnProgresso progresso) -> QCoro::Task<EsitoSondaggio> {
      const HttpQuery query{{QStringLiteral("id"), self->maniglia_->id}};
      auto request = self->services_.api->get(QStringLiteral("/mesh/text/status"), query);
      const Json reply = co_await std::move(request);
      // The credits kept are the most any poll of either phase reported.
      co_return self->_leggiStato(reply, from, to, progresso, true);
    }(this, from, to, progresso);
  };
  auto cycle = _ciclo(std::move(poll), std::move(annullato));
  const StatoManiglia end = co_await std::move(cycle);
  if (end != StatoManiglia::riuscito) co_return std::nullopt;
  co_return usdzUrl_;
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::riprendiTesto(ManigliaLavoro maniglia,
                                                                           OnManiglia aperta,
                                                                           OnProgresso progresso,
                                                                           Annullato annullato) {
  _azzera();
  maniglia_ = maniglia;
  if (maniglia.fase != FaseLavoro::refine) {
    auto phase = _fase(0.0, 0.45, progresso, annullato);
    const std::optional<QString> preview = co_await std::move(phase);
    if (!preview) co_return std::nullopt;
    Json body = Json::object();
    body["mode"] = "refine";
    body["preview_task_id"] = maniglia_->id.toStdString();
    body["model"] = kModello;
    auto started = _avvia(QStringLiteral("/mesh/text"), std::move(body), QString());
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply) co_return std::nullopt;
    const QString id = textOf(*reply, "task_id");
    maniglia_ = maniglia_->ripartita(services_.timers->nowMicros(), id);
    if (aperta) aperta(*maniglia_);
  }
  auto refine = _fase(0.45, 1.0, progresso, annullato);
  const std::optional<QString> usdzUrl = co_await std::move(refine);
  if (usdzUrl && !usdzUrl->isEmpty()) {
    _registraCrediti(QStringLiteral("mesh_text"));
    auto download = _download(*usdzUrl, QStringLiteral("usdz"), false);
    const std::optional<QString> usdz = co_await std::move(download);
    auto withGlb = _conIlGlb(usdz, glbUrl_);
    co_return co_await std::move(withGlb);
  }
  if (stato_ == StatoManiglia::riuscito) _chiudi(StatoManiglia::fallito, QStringLiteral("usdz_url_mancante"));
  co_return std::nullopt;
}

void AiMeshGenerationService::_registraCrediti(const QString& label) {
  if (crediti_ < 1) crediti_ = 30;
  if (TenantPrefs* prefs = services_.prefs ? services_.prefs() : nullptr)
    AiUsageTracker::instance().recordMeshyCredits(*prefs, crediti_, label);
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::_download(QString url, QString extension,
                                                                       bool tolerant) {
  const QString name = _nomeFile(extension);
  const std::optional<std::filesystem::path> documents =
      services_.documentsFolder ? services_.documentsFolder() : std::nullopt;
  std::exception_ptr failure;
  std::optional<QString> path;
  try {
    if (!documents) {
      logMesh(
          QStringLiteral("AiMeshGenerationService: nessuna cartella dei file (no documents folder), il corpo "
                         "resta in memoria"));
      const QString memory = QString::fromLatin1(FileDellaMaglia::kPrefisso) +
                             QString::fromLatin1(kCartella) + QStringLiteral("/") + name;
      if (extension != QStringLiteral("usdz")) {
        auto fetching = _scaricaByteVero(url);
        const QByteArray bytes = co_await std::move(fetching);
        co_await FileDellaMaglia::scrivi(memory, bytes);
      }
      path = memory;
    } else {
      const std::filesystem::path folder = *documents / kCartella;
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      if (error) throw std::runtime_error(error.message());
      const QString target = QString::fromStdU16String(documents->generic_u16string()) + QStringLiteral("/") +
                             QString::fromLatin1(kCartella) + QStringLiteral("/") + name;
      auto fetching = _scaricatoreVero(url, target);
      co_await std::move(fetching);
      path = target;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return path;
  logMesh(QStringLiteral("AiMeshGenerationService download (") + extension + QStringLiteral("): ") +
          whatOf(failure));
  if (!tolerant) _chiudi(StatoManiglia::fallito, QStringLiteral("download_fallito"));
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AiMeshGenerationService::_conIlGlb(std::optional<QString> usdz,
                                                                       std::optional<QString> glbUrl) {
  if (!usdz) co_return std::nullopt;
  if (glbUrl && !glbUrl->isEmpty()) {
    auto download = _download(*glbUrl, QStringLiteral("glb"), true);
    glbPath_ = co_await std::move(download);
  }
  if (!FileDellaMaglia::inMemoria(*usdz) || glbPath_) co_return usdz;
  _chiudi(StatoManiglia::fallito, QStringLiteral("download_fallito"));
  co_return std::nullopt;
}

}  // namespace orv::ui
