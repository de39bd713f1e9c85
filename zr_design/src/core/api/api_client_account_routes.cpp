// The account API ("/dash/") and the device and account routes of the canvas API.

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "zr_design/src/core/api/account_route_bodies.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/api/api_client_keys.h"
#include "zr_design/src/core/api/api_reply_json.h"

namespace zr {
namespace {

namespace bodies = account_bodies;

// Built outside the coroutines: g++ 12 cannot keep a braced list inside a coroutine frame.
orv::HttpRequest jsonPost(const QString& path, const orv::Json& body) {
  return orv::httpRequest("POST", path, jsonBodyOf(body));
}

orv::HttpRequest withHeader(orv::HttpRequest request, const QByteArray& name, const QString& value) {
  request.headers.emplace_back(name, value.toUtf8());
  return request;
}

orv::HttpRequest withLanguage(orv::HttpRequest request, const QString& language) {
  return language.trimmed().isEmpty() ? request
                                      : withHeader(std::move(request), "Accept-Language", language.trimmed());
}

std::optional<QDateTime> dateTimeOf(const orv::Json& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end() || !found->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(found->get<std::string>());
  QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
  return when.isValid() ? std::optional<QDateTime>(when) : std::nullopt;
}

StatoConfermaEmail statoDaRisposta(const orv::Json& reply) {
  if (!jsonTrue(reply, "email_da_confermare")) return {};
  return {QStringLiteral("in_attesa"), dateTimeOf(reply, "verifica_entro")};
}

bool confermaScaduta(const orv::HttpFailure& failure) {
  const std::optional<orv::Json> body = failure.replyJsonObject();
  return failure.reply() && failure.reply()->statusCode == 401 && body &&
         jsonTextOr(*body, "error") == QLatin1String("email_not_verified");
}

[[noreturn]] void notLinked() {
  throw std::runtime_error("not_linked");
}

}  // namespace

QCoro::Task<orv::Json> ApiClient::sendOnce(std::unique_ptr<orv::HttpSession> session,
                                           orv::HttpRequest request) {
  const orv::HttpReply reply = co_await session->send(std::move(request));
  co_return jsonObjectOf(reply.body);
}

std::unique_ptr<orv::HttpSession> ApiClient::_dashBareForDelete() const {
  if (!held(dashToken)) notLinked();
  std::unique_ptr<orv::HttpSession> session = bareSession(orvApiBaseUrl, 20'000, 60'000);
  session->setHeader("X-Dash-Token", dashToken->toUtf8());
  return session;
}

QCoro::Task<orv::Json> ApiClient::studioLoginReply(QString loginEmail, QString password,
                                                   QString loginStudioId) {
  orv::HttpRequest request = jsonPost(QStringLiteral("/dash/auth/login"),
                                      bodies::loginWithVelmora(loginEmail, password, loginStudioId));
  const orv::Json reply =
      co_await sendOnce(bareSession(productionApiBaseUrl, 20'000, 30'000), std::move(request));
  if (!credentialTokenOf(reply)) throw std::runtime_error("velmora_login_no_token");
  co_return reply;
}

QCoro::Task<orv::Json> ApiClient::loginWithVelmora(QString loginEmail, QString password,
                                                   QString loginStudioId) {
  const orv::Json reply = co_await studioLoginReply(loginEmail, password, loginStudioId);
  const QString token = *credentialTokenOf(reply);
  dashToken = token;
  studioId = jsonTextOf(reply, "studio_id").value_or(loginStudioId.trimmed());
  email = loginEmail.trimmed();
  orvApiBaseUrl = productionApiBaseUrl;
  co_await options_.tokens->write(api_keys::kDashToken, token);
  orv::Preferences& prefs = *options_.preferences;
  (void)prefs.setString(api_keys::kStudioId, *studioId);
  (void)prefs.setString(api_keys::kEmail, *email);
  (void)prefs.setString(api_keys::kOrvApiBaseUrl, orvApiBaseUrl);
  _syncAuthHeader();
  resetStorage();
  co_return reply;
}

QCoro::Task<orv::Json> ApiClient::loginByEmail(QString loginEmail, QString password) {
  orv::HttpRequest request =
      jsonPost(QStringLiteral("/dash/auth/login-by-email"), bodies::loginByEmail(loginEmail, password));
  co_return co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

QCoro::Task<orv::Json> ApiClient::registerAccount(QString newEmail, QString language, QString name,
                                                  QString password, QString newStudioId) {
  orv::HttpRequest request =
      withLanguage(jsonPost(QStringLiteral("/dash/auth/register-studio"),
                            bodies::registerAccount(newEmail, name, password, newStudioId)),
                   language);
  co_return co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

QCoro::Task<orv::Json> ApiClient::startGoogleDesignLogin(QString appNonce) {
  orv::HttpRequest request =
      jsonPost(QStringLiteral("/dash/auth/google/start"), bodies::startGoogleDesignLogin(appNonce));
  const orv::Json reply = co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
  const QString authUrl = jsonTextOr(reply, "auth_url").trimmed();
  const QString state = jsonTextOr(reply, "state").trimmed();
  if (authUrl.isEmpty() || state.isEmpty()) throw std::runtime_error("google_login_start_incompleto");
  orv::Json answer = orv::Json::object();
  answer["auth_url"] = authUrl;
  answer["state"] = state;
  co_return answer;
}

QCoro::Task<orv::Json> ApiClient::exchangeGoogleAuthCode(QString appNonce, QString code) {
  co_return co_await accountOkOr(
      jsonPost(QStringLiteral("/dash/auth/google/exchange"), bodies::exchangeGoogleAuthCode(appNonce, code)),
      "google_exchange_rifiutato");
}

QCoro::Task<orv::Json> ApiClient::createGoogleAccount(QString appNonce, QString signupCode) {
  co_return co_await accountOkOr(
      jsonPost(QStringLiteral("/dash/auth/google/create"), bodies::createGoogleAccount(appNonce, signupCode)),
      "google_create_rifiutato");
}

QCoro::Task<orv::Json> ApiClient::accountOkOr(orv::HttpRequest request, const char* refusedCode) {
  const orv::Json reply = co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
  if (!jsonTrue(reply, "ok")) throw std::runtime_error(refusedCode);
  co_return reply;
}

QCoro::Task<orv::Json> ApiClient::authApple(orv::Json body) {
  orv::HttpRequest request = jsonPost(QStringLiteral("/dash/auth/apple"), body);
  co_return co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

QCoro::Task<StatoConfermaEmail> ApiClient::statoConfermaEmail(std::optional<QString> token) {
  const std::optional<QString> credential = held(token) ? token : dashToken;
  if (!held(credential)) co_return StatoConfermaEmail{};
  orv::HttpRequest request =
      withHeader(orv::httpRequest("GET", QStringLiteral("/dash/auth/me")), "X-Dash-Token", *credential);
  try {
    const orv::Json reply = co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
    co_return statoDaRisposta(reply);
  } catch (const orv::HttpFailure& failure) {
    if (confermaScaduta(failure)) co_return StatoConfermaEmail{QStringLiteral("scaduta"), std::nullopt};
    orv::logCaught(u"ZR Design: ", QStringLiteral("email confirmation state not read"));
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("email confirmation state not read"));
  }
  co_return StatoConfermaEmail{};
}

QCoro::Task<bool> ApiClient::rimandaConfermaEmail(QString toEmail, QString language) {
  if (bodies::lowerTrim(toEmail).isEmpty()) co_return false;
  orv::HttpRequest request = withLanguage(
      jsonPost(QStringLiteral("/dash/auth/resend-verification"), bodies::emailOnly(toEmail)), language);
  try {
    co_return jsonTrue(co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request)), "ok");
  } catch (const orv::HttpFailure&) {
    // A refusal answers false, as for a reply without "ok"; the caller tells the artist.
    co_return false;
  }
}

QCoro::Task<bool> ApiClient::verifyEmailCode(QString code, QString forEmail) {
  orv::HttpRequest request =
      jsonPost(QStringLiteral("/dash/auth/verify-email"), bodies::verifyEmailCode(code, forEmail));
  try {
    co_return jsonTrue(co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request)), "ok");
  } catch (const orv::HttpFailure&) {
    // A refusal answers false, as for a reply without "ok"; the caller tells the artist.
    co_return false;
  }
}

QCoro::Task<> ApiClient::forgotPasswordByEmail(QString forEmail) {
  orv::HttpRequest request =
      jsonPost(QStringLiteral("/dash/auth/forgot-password-by-email"), bodies::emailOnly(forEmail));
  (void)co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

QCoro::Task<orv::Json> ApiClient::resetPassword(QString code, QString forEmail, QString newPassword) {
  orv::HttpRequest request = jsonPost(QStringLiteral("/dash/auth/reset-password"),
                                      bodies::resetPassword(code, forEmail, newPassword));
  co_return co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

QCoro::Task<> ApiClient::completaAccountSenzaEmail(QString newEmail, QString name, QString password) {
  orv::HttpRequest request = withHeader(jsonPost(QStringLiteral("/dash/auth/ospite/completa"),
                                                 bodies::completaAccountSenzaEmail(newEmail, name, password)),
                                        "X-Dash-Token", dashToken.value_or(QString()));
  (void)co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
  email = bodies::lowerTrim(newEmail);
  (void)options_.preferences->setString(api_keys::kEmail, *email);
}

QCoro::Task<bool> ApiClient::unisciSenzaEmail(QString accountToken, QString guestToken) {
  orv::HttpRequest request =
      withHeader(jsonPost(QStringLiteral("/dash/auth/ospite/unisci"), bodies::unisciSenzaEmail(guestToken)),
                 "X-Dash-Token", accountToken);
  try {
    (void)co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
    co_return true;
  } catch (const std::exception& error) {
    orv::Logger::instance().print(QStringLiteral("[accesso] niente da portare dall'account senza email: ") +
                                  QString::fromUtf8(error.what()));
  }
  co_return false;
}

QCoro::Task<std::optional<AccountSenzaEmail>> ApiClient::accountSenzaEmailInSospeso() {
  const std::optional<QString> token = co_await options_.tokens->read(api_keys::kGuestToken);
  const std::optional<QString> guestStudio = options_.preferences->getString(api_keys::kGuestStudioId);
  if (!token || !isCredentialToken(*token) || !held(guestStudio)) co_return std::nullopt;
  co_return AccountSenzaEmail{*token, *guestStudio};
}

QCoro::Task<> ApiClient::dimenticaAccountSenzaEmail() {
  co_await options_.tokens->remove(api_keys::kGuestToken);
  (void)options_.preferences->remove(api_keys::kGuestStudioId);
}

QCoro::Task<> ApiClient::acceptOrvLegal() {
  if (!held(dashToken)) notLinked();
  orv::HttpRequest request = withHeader(
      jsonPost(QStringLiteral("/dash/legal/accept"), bodies::legalVersions()), "X-Dash-Token", *dashToken);
  (void)co_await sendOnce(bareSession(orvApiBaseUrl, 15'000, std::nullopt), std::move(request));
}

QCoro::Task<orv::Json> ApiClient::getOrvLegalStatus() {
  orv::HttpRequest request = orv::httpRequest("GET", QStringLiteral("/dash/legal/status"));
  if (held(dashToken)) request = withHeader(std::move(request), "X-Dash-Token", *dashToken);
  co_return co_await sendOnce(bareSession(orvApiBaseUrl, 15'000, std::nullopt), std::move(request));
}

QCoro::Task<> ApiClient::acceptDeviceLegal() {
  (void)co_await post(QStringLiteral("/legal/accept"), bodies::legalVersions());
}

QCoro::Task<QString> ApiClient::requestDeleteAccountCode(QString forStudioId) {
  std::unique_ptr<orv::HttpSession> session = _dashBareForDelete();
  orv::HttpRequest request =
      jsonPost(QStringLiteral("/dash/account/delete/code"), bodies::deleteAccountCode(forStudioId));
  const orv::Json reply = co_await sendOnce(std::move(session), std::move(request));
  const auto ok = reply.find("ok");
  if (ok != reply.end() && *ok == false) {
    const QString error = jsonTextOr(reply, "error");
    throw std::runtime_error(error.isEmpty() ? "email_send_failed" : error.toStdString());
  }
  co_return jsonTextOr(reply, "sent_to");
}

QCoro::Task<> ApiClient::deleteVelmoraStudioAccount(QString emailCode, QString password,
                                                    QString forStudioId) {
  std::unique_ptr<orv::HttpSession> session = _dashBareForDelete();
  orv::HttpRequest request = jsonPost(QStringLiteral("/dash/account/delete"),
                                      bodies::deleteStudioAccount(emailCode, password, forStudioId));
  (void)co_await sendOnce(std::move(session), std::move(request));
}

QCoro::Task<> ApiClient::deleteDeviceOnServer() {
  (void)co_await _mainSession.send(orv::httpRequest("DELETE", apiBase() + QStringLiteral("/me")));
}

QCoro::Task<orv::Json> ApiClient::getUsage() {
  try {
    co_return co_await get(QStringLiteral("/me/usage"));
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("usage not read"));
  }
  co_return orv::Json::object();
}

QCoro::Task<orv::Json> ApiClient::getKeyStatus() {
  const orv::HttpReply reply = co_await _mainSession.send(orv::httpRequest("GET", apiBase() + "/me/keys"));
  co_return jsonObjectOf(reply.body);
}

QCoro::Task<bool> ApiClient::isPlatformSuperAdmin() {
  if (!held(dashToken)) co_return false;
  orv::HttpRequest request =
      withHeader(orv::httpRequest("GET", QStringLiteral("/dash/auth/me")), "X-Dash-Token", *dashToken);
  try {
    const orv::Json reply = co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
    const std::optional<QString> role = jsonTextOf(reply, "role");
    co_return role && role->trimmed().toLower() == QLatin1String("super_admin");
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("account role not read"));
  }
  co_return false;
}

QCoro::Task<orv::Json> ApiClient::postImpronta(QString operation, orv::Json body, bool withSession) {
  orv::HttpRequest request = jsonPost(QStringLiteral("/dash/auth/impronta/") + operation, body);
  if (withSession && held(dashToken)) request = withHeader(std::move(request), "X-Dash-Token", *dashToken);
  co_return co_await sendOnce(_makeOrvApiBare(orvApiBaseUrl), std::move(request));
}

}  // namespace zr
