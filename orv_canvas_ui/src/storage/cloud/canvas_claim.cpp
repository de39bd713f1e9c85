#include "orv_canvas_ui/src/storage/cloud/canvas_claim.h"

#include <cmath>
#include <set>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/canvas_tenancy.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration_journal.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_client.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr int kMaxClaimRequests = 2000;
constexpr int kMaxChainHops = 8;

QString claimText(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? QString() : namespaceJsonText(*it);
}

// An integer unchanged, another number truncated, a decimal text parsed, else 0.
int claimInt(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return 0;
  if (it->is_number_integer()) return static_cast<int>(it->get<qint64>());
  if (it->is_number()) {
    const double value = it->get<double>();
    return std::isfinite(value) && std::abs(value) < 2e9 ? static_cast<int>(value) : 0;
  }
  if (it->is_string()) {
    bool ok = false;
    const int value = QString::fromStdString(it->get<std::string>()).toInt(&ok);
    return ok ? value : 0;
  }
  return 0;
}

CanvasClaimSondaEsito claimProbeOf(const Json& object) {
  CanvasClaimSondaEsito answer;
  answer.subject = claimText(object, "subject");
  const auto claimed = object.find("claimed");
  answer.claimed = claimed != object.end() && claimed->is_boolean() && claimed->get<bool>();
  if (answer.claimed) answer.principal = claimText(object, "principal");
  if (object.contains("state")) answer.state = claimText(object, "state");
  return answer;
}

}  // namespace

std::optional<QString> principalValido(const QString& text, const char* field) {
  if (text.isEmpty()) return std::nullopt;
  for (const CanvasPrincipalKind kind :
       {CanvasPrincipalKind::studioUser, CanvasPrincipalKind::artist, CanvasPrincipalKind::device}) {
    if (CanvasTenancy::isValidPrincipal(text, kind)) return text;
  }
  logLine(u"[claim] ", QStringLiteral("principal non valido in \"") + QString::fromLatin1(field) +
                           QStringLiteral("\", ignorato: ") + text.left(80));
  return std::nullopt;
}

Json CanvasClaimSorgente::corpo() const {
  return Json{{"from_device_token", fromDeviceToken.toStdString()}};
}

QString CanvasClaimEsito::text() const {
  return QStringLiteral("CanvasClaimEsito(") + principalFrom + QStringLiteral(" → ") + principalTo +
         QStringLiteral(", ") + QString::number(progetti) + QStringLiteral(" progetti, ") +
         QString::number(rinomine) + QStringLiteral(" rinomine, ") + QString::number(giri) +
         QStringLiteral(" giri)");
}

QString CanvasClaimRinomina::text() const {
  return QStringLiteral("CanvasClaimRinomina(") + from + QStringLiteral(" → ") + to + QLatin1Char(')');
}

QString CanvasClaimSondaEsito::text() const {
  if (claimed) {
    return QStringLiteral("CanvasClaimSondaEsito(") + subject + QStringLiteral(" → ") +
           principal.value_or(QString()) + QStringLiteral(", ") + state.value_or(QString()) +
           QLatin1Char(')');
  }
  return QStringLiteral("CanvasClaimSondaEsito(") + subject + QStringLiteral(", non reclamato)");
}

CanvasClaimException::CanvasClaimException(QString codiceIn, int statusIn, std::optional<int> retryAfter,
                                           std::optional<QString> into, std::optional<QString> detail)
    : std::runtime_error(codiceIn.toStdString()),
      codice(std::move(codiceIn)),
      status(statusIn),
      retryAfterMs(retryAfter),
      claimedInto(std::move(into)),
      dettaglio(std::move(detail)) {}

bool CanvasClaimException::riprovabile() const {
  if (status == 0 || status == 429 || status == 503) return true;
  return status == 500 && codice == QLatin1String("claim_failed");
}

QString CanvasClaimException::text() const {
  QString out =
      QStringLiteral("CanvasClaimException(") + codice + QStringLiteral(", http ") + QString::number(status);
  if (claimedInto) out += QStringLiteral(", → ") + *claimedInto;
  if (dettaglio) out += QStringLiteral(", ") + *dettaglio;
  return out + QLatin1Char(')');
}

QCoro::Task<CanvasClaimEsito> CanvasClaimClient::avvia(CanvasClaimSorgente sorgente) {
  for (int request = 1; request <= kMaxClaimRequests; ++request) {
    CanvasApiRawOptions options;
    options.jsonBody = JsonBox(sorgente.corpo());
    auto sent = api_->sendRaw("POST", QStringLiteral("/library/v1/claim/start"), std::move(options));
    const CanvasApiRawResponse answer = co_await std::move(sent);
    if (answer.statusCode < 200 || answer.statusCode > 299) throw _erroreDa(answer);
    const Json& object = *answer.json;
    const QString state = claimText(object, "state");
    const auto retry = object.find("retry");
    if (state == QLatin1String("migrating") ||
        (retry != object.end() && retry->is_boolean() && retry->get<bool>())) {
      continue;
    }
    if (state == QLatin1String("done")) {
      CanvasClaimEsito result;
      result.principalFrom = claimText(object, "principal_from");
      result.principalTo =
          principalValido(claimText(object, "principal_to"), "principal_to").value_or(QString());
      result.progetti = claimInt(object, "moved");
      result.rinomine = claimInt(object, "renamed_total");
      result.giri = request;
      co_return result;
    }
    throw CanvasClaimException(QStringLiteral("stato_inatteso"), answer.statusCode, std::nullopt,
                               std::nullopt, state.isEmpty() ? QStringLiteral("(nessuno stato)") : state);
  }
  throw CanvasClaimException(QStringLiteral("claim_non_finisce"), 0, std::nullopt, std::nullopt,
                             QStringLiteral("il server ha risposto `migrating` per 2000 giri di fila"));
}

CanvasClaimException CanvasClaimClient::_erroreDa(const CanvasApiRawResponse& answer) {
  const Json& object = *answer.json;
  QString codice = claimText(object, "error");
  if (codice.isEmpty()) codice = _nomeDiRipiego(answer.statusCode);
  std::optional<int> retryAfter;
  if (object.contains("retry_after_ms")) retryAfter = claimInt(object, "retry_after_ms");
  std::optional<QString> detail;
  if (object.is_object() && !object.empty()) detail = QString::fromStdString(dumpJson(object));
  return CanvasClaimException(codice, answer.statusCode, retryAfter, destinazioneDa(object), detail);
}

std::optional<QString> CanvasClaimClient::destinazioneDa(const Json& object) {
  const QString into = claimText(object, "claimed_into");
  if (!into.isEmpty()) return principalValido(into, "claimed_into");
  const QString principal = claimText(object, "principal");
  if (!principal.isEmpty() && claimText(object, "error") == QLatin1String("claimed_into")) {
    return principalValido(principal, "principal");
  }
  return std::nullopt;
}

QString CanvasClaimClient::_nomeDiRipiego(int status) {
  // The library's own names, but for a claim a 410 names where it went and a 404 is no library route.
  if (status == 410) return QStringLiteral("claimed_into");
  if (status == 404) return QStringLiteral("http_404");
  return OrvCloudClient::_nomeDiRipiego(status);
}

QCoro::Task<CanvasClaimSondaEsito> CanvasClaimSonda::di(QString principal, QString proofToken) {
  CanvasApiRawOptions options;
  options.jsonBody =
      JsonBox(Json{{"principal", principal.toStdString()}, {"proof_token", proofToken.toStdString()}});
  auto sent = api_->sendRaw("POST", QStringLiteral("/library/v1/claimed-into"), std::move(options));
  const CanvasApiRawResponse answer = co_await std::move(sent);
  if (answer.statusCode < 200 || answer.statusCode > 299) throw CanvasClaimClient::_erroreDa(answer);
  co_return claimProbeOf(*answer.json);
}

QCoro::Task<CanvasClaimSondaEsito> CanvasClaimSonda::io() {
  auto sent = api_->sendRaw("GET", QStringLiteral("/library/v1/claimed-into"), CanvasApiRawOptions{});
  const CanvasApiRawResponse answer = co_await std::move(sent);
  if (answer.statusCode < 200 || answer.statusCode > 299) throw CanvasClaimClient::_erroreDa(answer);
  co_return claimProbeOf(*answer.json);
}

QCoro::Task<QString> CanvasClaimCatena::insegui(QString start, Passo step) {
  std::set<QString> visited{start};
  QString current = start;
  for (int hop = 0; hop < kMaxChainHops; ++hop) {
    std::optional<QString> next;
    try {
      auto asked = step(current);
      next = co_await std::move(asked);
    } catch (const std::exception&) {
      co_return current;
    }
    if (!next || next->isEmpty() || !visited.insert(*next).second) break;
    current = *next;
  }
  co_return current;
}

CanvasClaimCatena::Passo CanvasClaimCatena::inFila(std::vector<Passo> probes) {
  return [probes = std::move(probes)](QString principal) -> QCoro::Task<std::optional<QString>> {
    for (const Passo& probe : probes) {
      auto asked = probe(principal);
      const std::optional<QString> answer = co_await std::move(asked);
      if (answer && !answer->isEmpty()) co_return answer;
    }
    co_return std::nullopt;
  };
}

QCoro::Task<std::optional<QString>> CanvasClaimCatena::sondaLocale(QString principal) {
  const std::optional<QString> seal = PortfolioNamespace::sigilloDi(_nsDi(principal));
  co_return seal ? std::optional<QString>(_principalDi(*seal)) : std::nullopt;
}

QCoro::Task<std::optional<QString>> CanvasClaimCatena::sondaServer(std::shared_ptr<CanvasApi> api,
                                                                   GancioProva proof, QString principal) {
  if (principal.isEmpty() || !api) co_return std::nullopt;
  try {
    std::optional<QString> token;
    if (proof) {
      auto asked = proof(principal);
      token = co_await std::move(asked);
    }
    CanvasClaimSonda sonda(api);
    CanvasClaimSondaEsito answer;
    if (token && !token->isEmpty()) {
      auto probed = sonda.di(principal, *token);
      answer = co_await std::move(probed);
    } else {
      auto probed = sonda.io();
      answer = co_await std::move(probed);
    }
    if (answer.subject != principal || !answer.principal || answer.principal->isEmpty())
      co_return std::nullopt;
    co_return principalValido(*answer.principal, "principal");
  } catch (const std::exception&) {
    logCaught(u"[claim] ", QStringLiteral("principal not read"));
  }
  co_return std::nullopt;
}

CanvasClaimCatena::Passo CanvasClaimCatena::standard(std::shared_ptr<CanvasApi> api, GancioProva proof) {
  return inFila({[](QString principal) { return sondaLocale(std::move(principal)); },
                 [api, proof](QString principal) { return sondaServer(api, proof, std::move(principal)); }});
}

QString CanvasClaimCatena::_nsDi(QString principal) {
  return principal.replace(QLatin1Char(':'), QLatin1Char('.'));
}

QString CanvasClaimCatena::_principalDi(QString ns) {
  return ns.replace(QLatin1Char('.'), QLatin1Char(':'));
}

}  // namespace orv::ui
