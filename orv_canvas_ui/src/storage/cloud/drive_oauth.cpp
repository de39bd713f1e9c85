#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"

#include <qcoro/qcorofuture.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <array>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/lavoro_condiviso.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kOAuthSecond = 1'000'000;

QString oauthBase64url(const QByteArray& bytes) {
  return DrivePkce::senzaPadding(QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding)));
}

QString casuale32() {
  std::array<quint32, 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return oauthBase64url(QByteArray(reinterpret_cast<const char*>(words.data()), 32));
}

std::optional<QString> oauthTesto(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

}  // namespace

QString canvasOAuthPassoName(CanvasOAuthPasso passo) {
  switch (passo) {
    case CanvasOAuthPasso::autorizzazione:
      return QStringLiteral("autorizzazione");
    case CanvasOAuthPasso::letturaSegreto:
      return QStringLiteral("letturaSegreto");
    case CanvasOAuthPasso::conservazioneSegreto:
      return QStringLiteral("conservazioneSegreto");
  }
  return {};
}

Json CanvasOAuthRichiesta::toJson() const {
  Json map = Json::object();
  map["passo"] = canvasOAuthPassoName(passo);
  map["provider"] = provider;
  if (url) map["url"] = url->toString(QUrl::FullyEncoded);
  if (segreto) map["segreto"] = *segreto;
  return map;
}

std::optional<CanvasOAuthRichiesta> CanvasOAuthRichiesta::fromJson(const Json& map) {
  if (!map.is_object()) return std::nullopt;
  const QString name = oauthTesto(map, "passo").value_or(QString());
  CanvasOAuthRichiesta request;
  bool known = false;
  for (CanvasOAuthPasso passo : {CanvasOAuthPasso::autorizzazione, CanvasOAuthPasso::letturaSegreto,
                                 CanvasOAuthPasso::conservazioneSegreto}) {
    if (canvasOAuthPassoName(passo) == name) {
      request.passo = passo;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  request.provider = oauthTesto(map, "provider").value_or(QStringLiteral("drive"));
  if (const std::optional<QString> url = oauthTesto(map, "url")) request.url = QUrl(*url, QUrl::StrictMode);
  request.segreto = oauthTesto(map, "segreto");
  return request;
}

QUrl CanvasOAuthRichiesta::urlCon(const QString& redirect) const {
  if (!url) throw std::logic_error("urlCon vale solo per il passo di autorizzazione");
  QUrl out = *url;
  QUrlQuery query(out);
  query.removeAllQueryItems(QStringLiteral("redirect_uri"));
  query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
  out.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return out;
}

Json CanvasOAuthEsito::toJson() const {
  Json map = Json::object();
  if (ritorno) map["ritorno"] = *ritorno;
  if (segreto) map["segreto"] = *segreto;
  map["redirect"] = redirect;
  if (errore) map["errore"] = *errore;
  return map;
}

CanvasOAuthEsito CanvasOAuthEsito::fromJson(const Json& map) {
  CanvasOAuthEsito esito;
  if (!map.is_object()) {
    esito.errore = QStringLiteral("errore_host");
    return esito;
  }
  esito.ritorno = oauthTesto(map, "ritorno");
  esito.segreto = oauthTesto(map, "segreto");
  esito.redirect = oauthTesto(map, "redirect").value_or(QString());
  esito.errore = oauthTesto(map, "errore");
  return esito;
}

DrivePkce DrivePkce::genera() {
  DrivePkce pkce;
  pkce.verificatore = casuale32();
  pkce.codiceSfida = sfida(pkce.verificatore);
  return pkce;
}

QString DrivePkce::sfida(const QString& verificatore) {
  return oauthBase64url(QCryptographicHash::hash(verificatore.toLatin1(), QCryptographicHash::Sha256));
}

QString DrivePkce::senzaPadding(QString text) {
  while (text.endsWith(QLatin1Char('='))) text.chop(1);
  return text;
}

DriveToken DriveToken::daJson(const Json& map, std::int64_t nowMicros) {
  DriveToken token;
  std::int64_t seconds = 0;
  if (const auto it = map.find("expires_in"); it != map.end()) {
    if (it->is_number_integer()) {
      seconds = it->get<std::int64_t>();
    } else if (it->is_number()) {
      const double value = it->get<double>();
      seconds = value > 0 && value < 1e12 ? static_cast<std::int64_t>(value) : 0;
    } else if (it->is_string()) {
      bool ok = false;
      seconds = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
      if (!ok) seconds = 0;
    }
  }
  if (seconds < 1 || seconds > 10'000'000) seconds = seconds < 1 ? 3600 : 10'000'000;
  token.scade = nowMicros + seconds * kOAuthSecond;
  token.accesso = oauthTesto(map, "access_token").value_or(QString());
  if (std::optional<QString> refresh = oauthTesto(map, "refresh_token"); refresh && !refresh->isEmpty())
    token.rinnovo = std::move(refresh);
  return token;
}

bool DriveToken::scadutoA(std::int64_t nowMicros) const {
  return !(nowMicros + 120 * kOAuthSecond < scade);
}

QString DriveToken::text() const {
  return QStringLiteral("DriveToken(scade: %1)").arg(CloudIndexMerge::adessoIso(scade));
}

QUrl DriveOAuth::urlAutorizzazione(const DriveHosts& hosts, const QString& clientId, const QString& challenge,
                                   const QString& state) {
  QUrl url(hosts.autorizzazione + QStringLiteral("/o/oauth2/v2/auth"));
  QUrlQuery query;
  const auto add = [&query](const char* key, const QString& value) {
    query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
  };
  add("client_id", clientId);
  add("response_type", QStringLiteral("code"));
  add("scope", QStringLiteral("https://www.googleapis.com/auth/drive.file"));
  add("state", state);
  add("code_challenge", challenge);
  add("code_challenge_method", QStringLiteral("S256"));
  add("access_type", QStringLiteral("offline"));
  add("prompt", QStringLiteral("consent"));
  url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

QString DriveOAuth::statoNuovo() {
  return casuale32();
}

DriveForm DriveOAuth::corpoScambio(const QString& clientId, const QString& verifier, const QString& code,
                                   const QString& redirect) {
  return {{QStringLiteral("client_id"), clientId},
          {QStringLiteral("code"), code},
          {QStringLiteral("code_verifier"), verifier},
          {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
          {QStringLiteral("redirect_uri"), redirect}};
}

DriveForm DriveOAuth::corpoRinnovo(const QString& clientId, const QString& refreshToken) {
  return {{QStringLiteral("client_id"), clientId},
          {QStringLiteral("refresh_token"), refreshToken},
          {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
}

DriveRitorno DriveOAuth::leggiRitorno(const std::optional<QString>& returned, const QString& redirect,
                                      const QString& expectedState) {
  const auto refused = [](const char* error) {
    return DriveRitorno{std::nullopt, QString::fromLatin1(error)};
  };
  if (!returned) return refused("no_return");
  if (!redirect.isEmpty() && !returned->startsWith(redirect)) return refused("redirect_mismatch");
  const QUrlQuery query(QUrl(*returned, QUrl::TolerantMode));
  for (const char* key : {"code", "state", "error"}) {
    if (query.allQueryItemValues(QString::fromLatin1(key)).size() > 1) return refused("parametri_doppi");
  }
  const auto value = [&query](const char* key) {
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
  };
  if (expectedState.isEmpty() || value("state") != expectedState) return refused("state_mismatch");
  if (const QString error = value("error"); !error.isEmpty()) return DriveRitorno{std::nullopt, error};
  const QString code = value("code");
  if (code.isEmpty()) return refused("no_code");
  return DriveRitorno{code, std::nullopt};
}

QCoro::Task<std::optional<QString>> DriveCredenziale::tokenValido() {
  if (token_ && !token_->accesso.isEmpty() && !token_->scadutoA(orologio_())) co_return token_->accesso;
  if (!inCorso_) {
    const std::uint64_t serie = ++serie_;
    serieInCorso_ = serie;
    std::shared_ptr<DriveCredenziale> self = shared_from_this();
    const int generation = epoca_;
    const QFuture<std::optional<QString>> started = avviaCondiviso<std::optional<QString>>(
        [self, generation, serie]() -> QCoro::Task<std::optional<QString>> {
          std::optional<QString> result;
          try {
            result = co_await self->_rinnova(generation);
          } catch (...) {
            result.reset();
          }
          if (self->inCorso_ && self->serieInCorso_ == serie) self->inCorso_.reset();
          co_return result;
        });
    // A renewal that ended before it ever waited is over already: nothing to share.
    if (!started.isFinished()) inCorso_ = started;
    co_return co_await attendiCondiviso(started);
  }
  const QFuture<std::optional<QString>> shared = *inCorso_;
  co_return co_await attendiCondiviso(shared);
}

QCoro::Task<std::optional<QString>> DriveCredenziale::_rinnova(int generation) {
  std::optional<DriveToken> renewed = co_await rinnova_();
  if (epoca_ != generation) co_return std::nullopt;
  if (renewed && !renewed->accesso.isEmpty()) {
    token_ = renewed;
    co_return renewed->accesso;
  }
  token_.reset();
  co_return std::nullopt;
}

bool DriveCredenziale::installaSe(int generation, DriveToken token) {
  if (generation != epoca_) return false;
  token_ = std::move(token);
  return true;
}

void DriveCredenziale::azzera() {
  token_.reset();
  inCorso_.reset();
  ++epoca_;
}

}  // namespace orv::ui
