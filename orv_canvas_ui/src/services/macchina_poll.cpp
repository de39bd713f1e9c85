#include "orv_canvas_ui/src/services/macchina_poll.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kSecondUs = 1'000'000;

bool among(const QString& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes) {
    if (code == QLatin1String(c)) return true;
  }
  return false;
}

// The error's class name without its namespaces ("runtime_error").
QString typeNameOf(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  const int cut = name.lastIndexOf(QStringLiteral("::"));
  return cut < 0 ? name : name.mid(cut + 2);
}

}  // namespace

QString statoManigliaName(StatoManiglia stato) {
  static const std::array<const char*, 8> names{"idle",  "inCorso",        "riuscito",  "fallito",
                                                "perso", "nonAutorizzato", "annullato", "sospeso"};
  return QString::fromLatin1(names[static_cast<std::size_t>(stato)]);
}

QString letturaErroreName(LetturaErrore lettura) {
  static const std::array<const char*, 4> names{"riprovabile", "perso", "nonAutorizzato", "terminale"};
  return QString::fromLatin1(names[static_cast<std::size_t>(lettura)]);
}

QString EsitoSondaggio::toString() const {
  return QStringLiteral("EsitoSondaggio(") + statoManigliaName(stato) + QStringLiteral(", ") +
         codice.value_or(QStringLiteral("-")) + QStringLiteral(")");
}

QString DiagnosiErrore::toString() const {
  return QStringLiteral("DiagnosiErrore(") + letturaErroreName(lettura) + QStringLiteral(", ") + codice +
         QStringLiteral(")");
}

std::int64_t AiJobBackoff::attesa(TipoLavoro tipo, std::int64_t elapsedMicros) {
  const bool image = tipo == TipoLavoro::jobImmagine;
  if (elapsedMicros < 60 * kSecondUs) return (image ? 2 : 3) * kSecondUs;
  if (elapsedMicros < 300 * kSecondUs) return (image ? 4 : 6) * kSecondUs;
  return (image ? 8 : 20) * kSecondUs;
}

std::int64_t AiJobBackoff::limite(TipoLavoro tipo) {
  switch (tipo) {
    case TipoLavoro::meshImmagine:
      return 1200 * kSecondUs;
    case TipoLavoro::meshTesto:
      return 900 * kSecondUs;
    case TipoLavoro::jobImmagine:
      break;
  }
  return 480 * kSecondUs;
}

std::optional<StatoManiglia> MacchinaPoll::fineAnticipata() const {
  if (elapsed >= kPollEtaMassimaUs) return StatoManiglia::perso;
  if (sondaggi > 0 && elapsed >= AiJobBackoff::limite(maniglia.tipo)) return StatoManiglia::sospeso;
  return std::nullopt;
}

std::int64_t MacchinaPoll::prossimaAttesa() {
  const std::int64_t wait = AiJobBackoff::attesa(maniglia.tipo, elapsed);
  elapsed += wait;
  return wait;
}

EsitoSondaggio classificaStatoJob(const std::optional<QString>& status, const std::optional<QString>& error) {
  const QString s = status.value_or(QString());
  if (s == QStringLiteral("succeeded")) return {StatoManiglia::riuscito, std::nullopt};
  if (s == QStringLiteral("failed")) {
    const bool none = !error || error->isEmpty() || *error == QStringLiteral("null");
    return {StatoManiglia::fallito, none ? QStringLiteral("job_failed") : *error};
  }
  return {StatoManiglia::inCorso, std::nullopt};
}

EsitoSondaggio classificaStatoMeshy(const QString& status) {
  const QString s = status.toUpper();
  if (s == QStringLiteral("SUCCEEDED")) return {StatoManiglia::riuscito, std::nullopt};
  if (s == QStringLiteral("FAILED") || s == QStringLiteral("CANCELED"))
    return {StatoManiglia::fallito, QStringLiteral("meshy_") + s.toLower()};
  return {StatoManiglia::inCorso, std::nullopt};
}

DiagnosiErrore _dalCodice(const QString& code) {
  if (among(code, {"meshy_timeout", "meshy_unreachable", "meshy_error", "timeout", "connection",
                   "upstream_timeout", "service_unavailable", "federation_unavailable"}))
    return {LetturaErrore::riprovabile, code};
  if (among(code, {"job_not_found", "task_not_found", "not_found"})) return {LetturaErrore::perso, code};
  if (among(code, {"unauthorized", "unauthorized_dash_token", "unauthorized_device", "forbidden"}))
    return {LetturaErrore::nonAutorizzato, code};
  if (among(code, {"mesh_key_missing", "unsupported_job_type", "payload_too_large"}))
    return {LetturaErrore::terminale, code};
  return {LetturaErrore::riprovabile, code};
}

std::optional<StatoManiglia> MacchinaPoll::fineDopoErrore(LetturaErrore lettura) {
  switch (lettura) {
    case LetturaErrore::terminale:
      return StatoManiglia::fallito;
    case LetturaErrore::nonAutorizzato:
      return StatoManiglia::nonAutorizzato;
    case LetturaErrore::perso:
      return StatoManiglia::perso;
    case LetturaErrore::riprovabile:
      break;
  }
  if (++serieTransitori >= kMaxErroriTransitori) return StatoManiglia::sospeso;
  return std::nullopt;
}

DiagnosiErrore leggiErroreSondaggio(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CanvasApiException& refusal) {
    return _dalCodice(refusal.error());
  } catch (const HttpFailure& failure) {
    const int status = failure.reply() ? failure.reply()->statusCode : 0;
    if (status == 401 || status == 403)
      return {LetturaErrore::nonAutorizzato, QStringLiteral("unauthorized")};
    if (status == 404) return {LetturaErrore::perso, QStringLiteral("job_not_found")};
    if (const std::optional<Json> body = failure.replyJsonObject()) {
      const auto found = body->find("error");
      if (found != body->end() && found->is_string() && !found->get<std::string>().empty())
        return _dalCodice(QString::fromStdString(found->get<std::string>()));
    }
    return {LetturaErrore::riprovabile, QStringLiteral("http_") + QString::number(status)};
  } catch (const std::exception& other) {
    return {LetturaErrore::riprovabile, typeNameOf(other)};
  } catch (...) {
    return {LetturaErrore::riprovabile, QStringLiteral("unknown")};
  }
}

}  // namespace orv::ui
