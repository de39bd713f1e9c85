#include "zr_design/src/core/api/api_client.h"

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "zr_design/src/core/api/api_client_keys.h"
#include "zr_design/src/core/api/api_reply_json.h"
#include "zr_design/src/core/api/api_url_policy.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/legal/guardie_ai.h"

namespace zr {
namespace {

const QString& kDeviceTokenKey = api_keys::kDeviceToken;
const QString& kDashTokenKey = api_keys::kDashToken;
const QString& kStudioIdKey = api_keys::kStudioId;
const QString& kEmailKey = api_keys::kEmail;
const QString& kOrvApiKey = api_keys::kOrvApiBaseUrl;
const QString& kBaseUrlKey = api_keys::kBaseUrl;
const QByteArray kJson = "application/json";

// A plain function: g++ 12 cannot keep a braced list inside a coroutine frame.
void forgetSessionPreferences(orv::Preferences& prefs) {
  for (const QString& key : {kStudioIdKey, kEmailKey, kOrvApiKey, kBaseUrlKey}) (void)prefs.remove(key);
}

// A stored value that could not ride in a header counts as no credential at all.
std::optional<QString> credentialOrNone(std::optional<QString> token) {
  return token && isCredentialToken(*token) ? token : std::nullopt;
}

}  // namespace

ApiClient::ApiClient(ApiClientOptions options)
    : productionApiBaseUrl(options.productionApiBaseUrl.isEmpty() ? zr::productionApiBaseUrl()
                                                                  : options.productionApiBaseUrl),
      _mainSession(orv::HttpSessionOptions{QString(), 20'000, 90'000, 90'000, {{"Content-Type", kJson}}}),
      baseUrl(productionApiBaseUrl),
      orvApiBaseUrl(productionApiBaseUrl),
      options_(std::move(options)) {
  _mainSession.setSslConfiguration(options_.ssl);
  conEtaDichiarata(conAvvisoFornitori(conVersioneApp(_mainSession)));
  // The choice to continue past the AI-provider notice is kept with this client's settings.
  if (options_.preferences) AvvisoFornitori::usaPreferenze(options_.preferences);
}

void ApiClient::resetStorage() {
  if (options_.resetStorageBootstrap) {
    options_.resetStorageBootstrap();
  } else {
    orv::ui::CanvasStorageBootstrap::reset();
  }
}

QString ApiClient::resolve(const QString& path) const {
  return path.startsWith(QLatin1String("http")) ? path : apiBase() + path;
}

std::unique_ptr<orv::HttpSession> ApiClient::bareSession(const QString& root, int connectMs,
                                                         std::optional<int> receiveMs) const {
  auto session = std::make_unique<orv::HttpSession>(
      orv::HttpSessionOptions{root, connectMs, std::nullopt, receiveMs, {{"Content-Type", kJson}}});
  session->setSslConfiguration(options_.ssl);
  return session;
}

std::unique_ptr<orv::HttpSession> ApiClient::_makeOrvApiBare(const QString& root) const {
  std::unique_ptr<orv::HttpSession> session = bareSession(root, 20'000, 30'000);
  conVersioneApp(*session);
  return session;
}

void ApiClient::_syncAuthHeader() {
  if (held(dashToken)) {
    _mainSession.setHeader("X-Dash-Token", dashToken->toUtf8());
    _mainSession.removeHeader("Authorization");
    return;
  }
  _mainSession.removeHeader("X-Dash-Token");
  if (held(deviceToken)) {
    _mainSession.setHeader("Authorization", "Bearer " + deviceToken->toUtf8());
  } else {
    _mainSession.removeHeader("Authorization");
  }
}

QCoro::Task<> ApiClient::init() {
  orv::Preferences& prefs = *options_.preferences;
  studioId = prefs.getString(kStudioIdKey);
  email = prefs.getString(kEmailKey);

  const std::optional<QString> storedOrvApi = prefs.getString(kOrvApiKey);
  orvApiBaseUrl = storedOrvApi && isAllowedOrvApiBaseUrlForLink(*storedOrvApi, productionApiBaseUrl)
                      ? *storedOrvApi
                      : productionApiBaseUrl;

  const std::optional<QString> storedBase = prefs.getString(kBaseUrlKey);
  baseUrl = storedBase && !storedBase->trimmed().isEmpty()
                ? enforceCanvasApiBaseUrlForRelease(*storedBase, productionApiBaseUrl)
                : productionApiBaseUrl;
  if (storedBase && !storedBase->trimmed().isEmpty() && storedBase->trimmed() != baseUrl) {
    if (baseUrl == productionApiBaseUrl)
      (void)prefs.remove(kBaseUrlKey);
    else
      (void)prefs.setString(kBaseUrlKey, baseUrl);
  }

  _mainSession.setBaseUrl(apiBase());
  // The health probe and the start's first request (the registration, or the legal gate's
  // question) go out together: their connections are made while the credentials are read.
  _mainSession.preconnect(2);
  deviceToken = credentialOrNone(co_await options_.tokens->read(kDeviceTokenKey));
  dashToken = credentialOrNone(co_await options_.tokens->read(kDashTokenKey));
  _syncAuthHeader();
  // Only a log line follows the probe: the start goes on beside it.
  orv::startUnawaited(u"ZR Design: ", _logIfCanvasApiUnreachable());
  if (!hasAuth()) co_await registerNewDevice();
  resetStorage();
}

QCoro::Task<> ApiClient::_logIfCanvasApiUnreachable() {
  const QString probed = baseUrl;
  // Nothing of this client is read after the probe: it may be gone by then.
  if (!co_await probeCanvasApiReachable()) {
    orv::Logger::instance().print(
        QStringLiteral("ZR Design: orv-canvas-api not reachable at ") + probed +
        QStringLiteral(" (expected GET /canvas/v1/health). Check Caddy proxy on the server."));
  }
}

QCoro::Task<bool> ApiClient::probeCanvasApiReachable() {
  auto session =
      std::make_unique<orv::HttpSession>(orv::HttpSessionOptions{baseUrl, 8'000, std::nullopt, 8'000, {}});
  session->setSslConfiguration(options_.ssl);
  try {
    const orv::HttpReply reply =
        co_await session->send(orv::httpRequest("GET", QStringLiteral("/canvas/v1/health")));
    const orv::Json body = jsonObjectOf(reply.body);
    co_return body.value("ok", orv::Json()) == true && body.value("service", orv::Json()) == "orv-canvas-api";
  } catch (...) {
    // Unreachable or not the canvas service: false is the probe's whole answer.
    co_return false;
  }
}

QCoro::Task<> ApiClient::registerNewDevice() {
  std::unique_ptr<orv::HttpSession> session = bareSession(baseUrl, 20'000, 90'000);
  const orv::HttpReply reply = co_await session->send(
      orv::httpRequest("POST", QStringLiteral("/canvas/v1/auth/device"), QByteArray("{}")));
  const std::optional<QString> token = credentialTokenOf(jsonObjectOf(reply.body));
  if (!token) throw std::runtime_error("canvas_device_register_failed");
  deviceToken = token;
  // The client holds the token from here on: the start goes on while the system's store,
  // slow to answer on a new computer, writes it.
  orv::startUnawaited(u"ZR Design: ",
                      [](std::shared_ptr<SecureTokenStorage> tokens, QString value) -> QCoro::Task<> {
                        co_await tokens->write(kDeviceTokenKey, std::move(value));
                      }(options_.tokens, *token));
  _mainSession.setBaseUrl(apiBase());
  _syncAuthHeader();
  resetStorage();
}

QCoro::Task<> ApiClient::ensureCanvasApiAuth() {
  if (!hasAuth()) co_await registerNewDevice();
}

void ApiClient::_rethrowCanvasApi(const orv::HttpFailure& failure) {
  const std::optional<orv::Json> body = failure.replyJsonObject();
  const std::optional<QString> code = body ? jsonTextOf(*body, "error") : std::nullopt;
  if (!code) throw failure;
  // A refusal that arrives after the session was already dropped signs out nothing.
  if (*code == QLatin1String("unauthorized_dash_token") && !_dashLogoutRunning && isVelmoraLinked()) {
    _dashLogoutRunning = true;
    dashLogoutAfterRefusal();
  }
  throw orv::ui::CanvasApiException(*code, jsonTextOf(*body, "hint"));
}

// The flag is cleared and the expiry told in every outcome, so a later refusal is
// handled again and the screens never stay signed in on a dropped session.
QCoro::Task<> ApiClient::dashLogoutAfterRefusal() {
  const orv::AliveToken alive = alive_.token();
  try {
    co_await logoutVelmora();
  } catch (const std::exception& error) {
    orv::Logger::instance().print(QStringLiteral("ZR Design: sign-out after a refused session failed: ") +
                                  QString::fromUtf8(error.what()));
  }
  if (!alive.isAlive()) co_return;
  _dashLogoutRunning = false;
  if (onDashSessionExpired) onDashSessionExpired();
}

QCoro::Task<orv::Json> ApiClient::get(QString path, orv::HttpQuery queryParameters) {
  orv::HttpReply reply;
  try {
    orv::HttpRequest request = orv::httpRequest("GET", resolve(path));
    request.query = std::move(queryParameters);
    reply = co_await sendGuarded(std::move(request));
  } catch (const orv::HttpFailure& failure) {
    _rethrowCanvasApi(failure);
  }
  co_return orv::ui::parseCanvasApiResponse(jsonObjectOf(reply.body));
}

QCoro::Task<orv::HttpReply> ApiClient::sendGuarded(orv::HttpRequest request) {
  if (orv::ui::isCanvasBackendAddress(_mainSession, request.url))
    co_return co_await _mainSession.send(std::move(request));
  std::unique_ptr<orv::HttpSession> foreign = orv::ui::canvasSessionWithoutCredentials(_mainSession);
  co_return co_await foreign->send(std::move(request));
}

QCoro::Task<orv::Json> ApiClient::post(QString path, orv::Json body) {
  orv::HttpReply reply;
  try {
    reply = co_await sendGuarded(orv::httpRequest("POST", resolve(path), jsonBodyOf(body)));
  } catch (const orv::HttpFailure& failure) {
    _rethrowCanvasApi(failure);
  }
  co_return orv::ui::parseCanvasApiResponse(jsonObjectOf(reply.body));
}

int ApiClient::tempoPerByte(qint64 bytes) {
  return 60 + int(std::max<qint64>(bytes, 0) / 32'768);
}

orv::ui::CanvasApiRawResponse ApiClient::_grezza(int status, const QByteArray& body, bool wantBytes) {
  orv::ui::CanvasApiRawResponse raw;
  raw.statusCode = status;
  raw.json = jsonObjectOf(body);
  if (wantBytes) raw.bytes = body;
  return raw;
}

QCoro::Task<orv::ui::CanvasApiRawResponse> ApiClient::sendRaw(QByteArray method, QString path,
                                                              orv::ui::CanvasApiRawOptions options) {
  orv::HttpRequest request = orv::httpRequest(method, resolve(path));
  request.query = options.query;
  request.acceptAnyStatus = true;
  if (options.bytesBody) {
    request.headers.emplace_back("Content-Type", "application/octet-stream");
    request.body = *options.bytesBody;
    request.sendTimeoutMs = tempoPerByte(options.bytesBody->size()) * 1000;
    request.receiveTimeoutMs = request.sendTimeoutMs;
  } else {
    request.headers.emplace_back("Content-Type", kJson);
    if (options.jsonBody) request.body = jsonBodyOf(**options.jsonBody);
  }
  if (options.wantBytes) {
    request.receiveTimeoutMs = tempoPerByte(26'214'400) * 1000;
    request.maxBodyBytes = orv::ui::canvasDownloadByteLimit();
  }
  try {
    const orv::HttpReply reply = co_await sendGuarded(std::move(request));
    co_return _grezza(reply.statusCode, reply.body, options.wantBytes);
  } catch (const orv::HttpFailure& failure) {
    // No reply at all answers the empty raw response, which callers read as no answer.
    if (!failure.reply()) co_return orv::ui::CanvasApiRawResponse{};
    co_return _grezza(failure.reply()->statusCode, failure.reply()->body, options.wantBytes);
  }
}

QCoro::Task<> ApiClient::setDashSession(QString newStudioId, QString token, std::optional<QString> newEmail) {
  if (!isCredentialToken(token)) throw std::runtime_error("velmora_login_no_token");
  dashToken = token;
  studioId = newStudioId;
  email = newEmail;
  co_await options_.tokens->write(kDashTokenKey, token);
  orv::Preferences& prefs = *options_.preferences;
  (void)prefs.setString(kStudioIdKey, newStudioId);
  if (newEmail)
    (void)prefs.setString(kEmailKey, *newEmail);
  else
    (void)prefs.remove(kEmailKey);
  _syncAuthHeader();
  resetStorage();
}

QCoro::Task<> ApiClient::logoutVelmora() {
  dashToken.reset();
  studioId.reset();
  email.reset();
  try {
    co_await options_.tokens->remove(kDashTokenKey);
    (void)options_.preferences->remove(kStudioIdKey);
    (void)options_.preferences->remove(kEmailKey);
    _syncAuthHeader();
    if (!hasDeviceToken()) co_await registerNewDevice();
  } catch (const std::exception& error) {
    orv::Logger::instance().print(QStringLiteral("ZR Design: device not registered after sign-out: ") +
                                  QString::fromUtf8(error.what()));
  }
  _syncAuthHeader();
  resetStorage();
}

QCoro::Task<> ApiClient::wipeLocalSession() {
  deviceToken.reset();
  dashToken.reset();
  studioId.reset();
  email.reset();
  co_await options_.tokens->remove(kDeviceTokenKey);
  co_await options_.tokens->remove(kDashTokenKey);
  forgetSessionPreferences(*options_.preferences);
  _syncAuthHeader();
  resetStorage();
}

}  // namespace zr
