// The login screen's Google sign-in: the attempt starts here, the browser shows Google's
// pages, and the accepted returning link comes back to _handleNativeOAuthCallback.
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/auth/canvas_google_oauth_link_handler.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"
#include "zr_design/src/features/auth/reply_text.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"

namespace zr {
namespace {

const QString kGoogleError = QStringLiteral("google_sign_in_error");

QString failureText(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

}  // namespace

QCoro::Task<> CanvasLoginScreen::_launchGoogleSignIn() {
  const orv::AliveToken alive = alive_.token();
  GoogleOAuthPendingLogin& pending = CanvasGoogleOAuthLinkHandler::instance().pending;
  const QString nonce = pending.avvia();
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  QString authUrl;
  try {
    const orv::Json reply = co_await api->startGoogleDesignLogin(nonce);
    pending.confermaAvvio(replyTextOf(reply, "state"));
    authUrl = replyTextOf(reply, "auth_url");
  } catch (const std::exception& error) {
    orv::logLine(u"oauth_start_fallito: ", failureText(error));
    pending.annulla();
    if (alive.isAlive()) _showError(AppLocalizationsScope::of(this)->auth(kGoogleError));
    co_return;
  }
  if (!alive.isAlive()) co_return;
  _oauthCallbackBusy = false;
  // A launcher that fails by throwing counts as one that answered false.
  bool opened = false;
  try {
    opened = orv::UrlLauncher::open(QUrl(authUrl));
  } catch (...) {
    opened = false;
  }
  if (!opened) {
    pending.annulla();
    if (alive.isAlive()) _showError(AppLocalizationsScope::of(this)->auth(kGoogleError));
  }
}

QCoro::Task<> CanvasLoginScreen::_handleNativeOAuthCallback(GoogleOAuthCallbackAccettato accepted) {
  if (_oauthCallbackBusy || !alive_.isAlive()) co_return;
  const orv::AliveToken alive = alive_.token();
  _oauthCallbackBusy = true;
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  orv::Json reply;
  try {
    reply = co_await api->exchangeGoogleAuthCode(accepted.nonce, accepted.code);
  } catch (const std::exception& error) {
    orv::logLine(u"oauth_exchange_fallito: ", failureText(error));
    CanvasGoogleOAuthLinkHandler::instance().pending.annulla();
    if (!alive.isAlive()) co_return;
    _oauthCallbackBusy = false;
    _showError(AppLocalizationsScope::of(this)->auth(kGoogleError));
    co_return;
  }
  if (!alive.isAlive()) co_return;
  const auto createRequired = reply.find("create_required");
  if (createRequired != reply.end() && *createRequired == true) {
    auto create = _completaRegistrazioneGoogle(accepted.nonce, replyTextOf(reply, "email"),
                                               replyTextOf(reply, "signup_code"));
    co_await std::move(create);
  } else {
    auto enter = _entraConSessioneGoogle(std::move(reply));
    co_await std::move(enter);
  }
}

QCoro::Task<> CanvasLoginScreen::_entraConSessioneGoogle(orv::Json reply) {
  const orv::AliveToken alive = alive_.token();
  QString token = replyTextOf(reply, "dash_token");
  if (!reply.contains("dash_token")) token = replyTextOf(reply, "token");
  const QString studioId = replyTextOf(reply, "studio_id");
  if (token.isEmpty() || studioId.isEmpty()) {
    _oauthCallbackBusy = false;
    _showError(AppLocalizationsScope::of(this)->auth(kGoogleError));
    co_return;
  }
  const auto name = reply.find("studio_name");
  auth_->studioName = name != reply.end() && name->is_string()
                          ? std::optional<QString>(QString::fromStdString(name->get<std::string>()))
                          : std::nullopt;
  const QString email = replyTextOf(reply, "email");
  const std::optional<QString> knownEmail = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
  const auto auth = auth_;
  bool signedIn = false;
  try {
    auto signIn = auth->loginWithOAuthToken(knownEmail, studioId, token);
    signedIn = co_await std::move(signIn);
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("Google sign-in failed"));
    signedIn = false;
  }
  if (signedIn || !alive.isAlive()) co_return;
  _oauthCallbackBusy = false;
  const std::optional<QString> code = auth->state().error;
  if (code == QLatin1String("email_not_verified")) co_return;  // the confirmation dialog opens instead
  const auto s = AppLocalizationsScope::of(this);
  _showError(_localizeError(*s, code.value_or(QString()), s->auth(kGoogleError)));
}

QCoro::Task<> CanvasLoginScreen::_completaRegistrazioneGoogle(QString nonce, QString email,
                                                              QString signupCode) {
  const orv::AliveToken alive = alive_.token();
  if (!alive.isAlive()) co_return;
  if (signupCode.isEmpty()) {
    _oauthCallbackBusy = false;
    _showError(AppLocalizationsScope::of(this)->auth(kGoogleError));
    co_return;
  }
  const std::optional<bool> accepted = co_await mostraUltimoPasso(this, email);
  if (!alive.isAlive()) co_return;
  if (accepted != true) {
    _oauthCallbackBusy = false;
    co_return;
  }
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  orv::Json created;
  try {
    created = co_await api->createGoogleAccount(nonce, signupCode);
  } catch (const std::exception& error) {
    orv::logLine(u"google_registrazione_fallita: ", failureText(error));
    if (!alive.isAlive()) co_return;
    _oauthCallbackBusy = false;
    _showError(AppLocalizationsScope::of(this)->t(QStringLiteral("iscrizione.non_creato")));
    co_return;
  }
  if (!alive.isAlive()) co_return;
  auto enter = _entraConSessioneGoogle(std::move(created));
  co_await std::move(enter);
}

}  // namespace zr
