#include "zr_design/src/core/auth/canvas_auth_provider.h"

#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/secure_store.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/api_reply_json.h"
#include "zr_design/src/core/auth/iscrizione_email.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/legal/guardie_ai.h"

namespace zr {
namespace {

const QString kEmailNotVerified = QStringLiteral("email_not_verified");

// The value when it is a non-empty text.
std::optional<QString> nonEmptyText(const orv::Json& reply, const char* key) {
  const auto found = reply.find(key);
  if (found == reply.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

int statusOf(const orv::HttpFailure& failure) {
  return failure.reply() ? failure.reply()->statusCode : 0;
}

CanvasAuthState signedInState(std::optional<QString> email, std::optional<QString> studioId,
                              const StatoConfermaEmail& stato) {
  CanvasAuthState state;
  state.isLoggedIn = true;
  state.email = std::move(email);
  state.studioId = std::move(studioId);
  state.emailDaConfermare = stato.stato == QLatin1String("in_attesa");
  if (state.emailDaConfermare) state.verificaEntro = stato.entro;
  return state;
}

// The store is held by the coroutine itself, not by a closure that may go first.
QCoro::Task<> forgetDrive(std::shared_ptr<orv::SecureStore> secure) {
  co_await orv::ui::CanvasDriveAuthorizer::dimenticaTutto(*secure);
}

}  // namespace

CanvasAuthNotifier::CanvasAuthNotifier(std::shared_ptr<ApiClient> api, PuliziaUscita pulizia)
    : orv::StateNotifier<CanvasAuthState>(CanvasAuthState::signedOut()),
      _api(std::move(api)),
      _pulizia(std::move(pulizia)) {
  _api->onDashSessionExpired = [this, alive = alive_.token()] {
    if (alive.isAlive()) setState(CanvasAuthState::sessionExpired());
  };
}

CanvasAuthNotifier::~CanvasAuthNotifier() {
  alive_.kill();
  _api->onDashSessionExpired = nullptr;
}

QString CanvasAuthNotifier::lang() {
  const std::shared_ptr<const S> strings = S::current();
  return strings ? strings->lang() : QStringLiteral("it");
}

void CanvasAuthNotifier::startLoading() {
  setState(state().copyWith(CanvasAuthStateChanges().loading(true).withoutError()));
}

void CanvasAuthNotifier::stopWithError(const QString& code) {
  setState(state().copyWith(CanvasAuthStateChanges().loading(false).withError(code)));
}

void CanvasAuthNotifier::stopQuietly() {
  setState(state().copyWith(CanvasAuthStateChanges().loading(false).withoutError()));
}

void CanvasAuthNotifier::endLoadingAndRethrow(std::exception_ptr failure) {
  if (state().isLoading) setState(state().copyWith(CanvasAuthStateChanges().loading(false)));
  std::rethrow_exception(failure);
}

QString CanvasAuthNotifier::_extractError(const QString& text) {
  if (text.contains(QLatin1String("401")) || text.contains(QLatin1String("invalid_credentials")))
    return QStringLiteral("invalid_credentials");
  if (text.contains(QLatin1String("timeout")) || text.contains(QLatin1String("connection")) ||
      text.contains(QLatin1String("SocketException")))
    return QStringLiteral("connection_error");
  return QStringLiteral("unknown_error");
}

std::optional<QString> CanvasAuthNotifier::_codiceDelServer(const orv::HttpFailure& failure) {
  const std::optional<orv::Json> body = failure.replyJsonObject();
  return body ? jsonTextOf(*body, "error") : std::nullopt;
}

QString CanvasAuthNotifier::_erroreIscrizione(const orv::HttpFailure& failure) {
  if (!failure.reply()) return QStringLiteral("connection_error");
  if (statusOf(failure) == 429) return QStringLiteral("too_many_attempts");
  const std::optional<QString> code = _codiceDelServer(failure);
  for (const char* kept : {"account_exists", "password_too_short", "fields_required"}) {
    if (code == QLatin1String(kept)) return *code;
  }
  return QStringLiteral("signup_failed");
}

QCoro::Task<> CanvasAuthNotifier::init() {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  std::exception_ptr failure;
  try {
    if (!ApiClient::held(_api->dashToken)) {
      const std::optional<AccountSenzaEmail> guest = co_await _api->accountSenzaEmailInSospeso();
      if (guest) co_await _api->setDashSession(guest->studioId, guest->token);
    }
    // The guest record goes while the start goes on: the system's store can be slow to answer.
    orv::startUnawaited(u"ZR Design: ", [](std::shared_ptr<ApiClient> api) -> QCoro::Task<> {
      co_await api->dimenticaAccountSenzaEmail();
    }(_api));
    if (!alive.isAlive()) co_return;
    if (ApiClient::held(_api->dashToken)) {
      setState(signedInState(_api->email, _api->studioId, StatoConfermaEmail{}));
      aggiornaConfermaEmail();
    } else {
      setState(CanvasAuthState::signedOut());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive.isAlive()) co_return;
  setState(state().copyWith(CanvasAuthStateChanges().loading(false)));
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> CanvasAuthNotifier::aggiornaConfermaEmail() {
  const orv::AliveToken alive = alive_.token();
  if (!ApiClient::held(_api->dashToken)) co_return;
  const StatoConfermaEmail stato = co_await _api->statoConfermaEmail();
  if (!alive.isAlive() || !state().isLoggedIn) co_return;
  setState(state().copyWith(CanvasAuthStateChanges()
                                .confirmationPending(stato.stato == QLatin1String("in_attesa"))
                                .deadline(stato.entro)));
}

QCoro::Task<bool> CanvasAuthNotifier::_apriSessione(std::optional<QString> email, QString newStudioId,
                                                    QString token) {
  // A token from a link or a reply is sent as a header only once it is known sound.
  if (!isCredentialToken(token)) throw std::runtime_error("velmora_login_no_token");
  const orv::AliveToken alive = alive_.token();
  const StatoConfermaEmail stato = co_await _api->statoConfermaEmail(token);
  if (!alive.isAlive()) co_return false;
  if (email) email = email->trimmed();
  if (stato.stato == QLatin1String("scaduta")) {
    sessioneInAttesa = SessioneInAttesa{token, newStudioId, email.value_or(QString())};
    CanvasAuthState refused = CanvasAuthState::signedOut();
    refused.email = email;
    refused.error = kEmailNotVerified;
    setState(refused);
    co_return false;
  }
  sessioneInAttesa.reset();
  const std::optional<QString> held = _api->dashToken;
  if (state().senzaEmail() && ApiClient::held(held) && *held != token) {
    co_await _api->unisciSenzaEmail(token, *held);
  }
  co_await _api->setDashSession(newStudioId, token, email);
  if (!alive.isAlive()) co_return false;
  setState(signedInState(email, newStudioId, stato));
  co_return true;
}

QCoro::Task<bool> CanvasAuthNotifier::loginWithEmailPassword(QString email, QString password) {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  QString failure;
  try {
    const orv::Json reply = co_await _api->loginByEmail(email, password);
    studioName = jsonTextOf(reply, "studio_name");
    const std::optional<QString> token = credentialTokenOf(reply);
    const std::optional<QString> replyStudio = nonEmptyText(reply, "studio_id");
    if (token && replyStudio) co_return co_await _apriSessione(email, *replyStudio, *token);
    if (alive.isAlive()) stopWithError(jsonTextOf(reply, "error").value_or(QStringLiteral("login_failed")));
    co_return false;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (alive.isAlive()) stopWithError(_extractError(failure));
  co_return false;
}

QCoro::Task<EsitoIscrizione> CanvasAuthNotifier::registerWithEmail(QString email, QString name,
                                                                   QString password) {
  const orv::AliveToken alive = alive_.token();
  std::exception_ptr failure;
  try {
    co_return co_await iscrivi(email, name, password);
  } catch (...) {
    failure = std::current_exception();
  }
  if (alive.isAlive()) endLoadingAndRethrow(failure);
  std::rethrow_exception(failure);
}

QCoro::Task<EsitoIscrizione> CanvasAuthNotifier::iscrivi(QString email, QString name, QString password) {
  startLoading();
  const QString e = email.trimmed().toLower();
  std::optional<orv::Json> existing;
  std::optional<QString> code;
  try {
    existing = co_await _api->loginByEmail(e, password);
  } catch (const orv::HttpFailure& failure) {
    if (statusOf(failure) != 401) code = _erroreIscrizione(failure);
  } catch (const std::exception& failure) {
    code = _extractError(QString::fromUtf8(failure.what()));
  }
  if (code) {
    stopWithError(*code);
    co_return EsitoIscrizione::fallita;
  }
  if (existing && credentialTokenOf(*existing)) {
    studioName = jsonTextOf(*existing, "studio_name");
    co_return co_await entra(*existing, EsitoIscrizione::entratoInQuelloCheCera, e);
  }

  std::optional<orv::HttpFailure> refusal;
  const std::optional<orv::Json> created = co_await registraConRitento(e, name, password, refusal);
  if (refusal) {
    const QString refusalCode = _erroreIscrizione(*refusal);
    stopWithError(refusalCode);
    co_return refusalCode == QLatin1String("account_exists") ? EsitoIscrizione::accountEsistente
                                                             : EsitoIscrizione::fallita;
  }
  if (!created) {
    stopWithError(QStringLiteral("signup_failed"));
    co_return EsitoIscrizione::fallita;
  }
  if (credentialTokenOf(*created)) co_return co_await entra(*created, EsitoIscrizione::entrato, e);

  std::optional<orv::Json> signedIn;
  try {
    signedIn = co_await _api->loginByEmail(e, password);
  } catch (const std::exception&) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("sign-in after sign-up failed"));
  }
  if (!signedIn) {
    stopWithError(QStringLiteral("signup_then_login"));
    co_return EsitoIscrizione::fallita;
  }
  co_return co_await entra(*signedIn, EsitoIscrizione::entrato, e);
}

// A studio id already taken is tried once more with the name's slug and a random tail.
QCoro::Task<std::optional<orv::Json>> CanvasAuthNotifier::registraConRitento(
    QString email, QString name, QString password, std::optional<orv::HttpFailure>& refusal) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    refusal.reset();
    const QString slug = attempt == 0 ? QString() : studioIdConCoda(name);
    try {
      co_return co_await _api->registerAccount(email, lang(), name, password, slug);
    } catch (const orv::HttpFailure& failure) {
      refusal = failure;
    } catch (const std::exception&) {
      orv::logCaught(u"ZR Design: ", QStringLiteral("sign-up failed"));
      co_return std::nullopt;
    }
    const bool taken =
        statusOf(*refusal) == 409 && _codiceDelServer(*refusal) == QLatin1String("studio_already_exists");
    if (!taken) break;
  }
  co_return std::nullopt;
}

QCoro::Task<EsitoIscrizione> CanvasAuthNotifier::entra(orv::Json reply, EsitoIscrizione outcome,
                                                       QString email) {
  const QString token = credentialTokenOf(reply).value_or(QString());
  const QString replyStudio = jsonTextOr(reply, "studio_id");
  if (token.isEmpty() || replyStudio.isEmpty()) {
    stopWithError(QStringLiteral("signup_then_login"));
    co_return EsitoIscrizione::fallita;
  }
  if (co_await _apriSessione(email, replyStudio, token)) co_return outcome;
  co_return state().error == kEmailNotVerified ? EsitoIscrizione::daConfermare : EsitoIscrizione::fallita;
}

QCoro::Task<bool> CanvasAuthNotifier::accediAlloStudio(QString email, QString password, QString studioId) {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  std::exception_ptr failure;
  QString failureText;
  try {
    const orv::Json reply = co_await _api->studioLoginReply(email, password, studioId);
    const QString replyStudio = jsonTextOf(reply, "studio_id").value_or(studioId.trimmed());
    co_return co_await _apriSessione(email.trimmed(), replyStudio, *credentialTokenOf(reply));
  } catch (const std::exception& error) {
    failure = std::current_exception();
    failureText = QString::fromUtf8(error.what());
  }
  if (alive.isAlive()) stopWithError(_extractError(failureText));
  std::rethrow_exception(failure);
}

QCoro::Task<bool> CanvasAuthNotifier::loginWithOAuthToken(std::optional<QString> email, QString newStudioId,
                                                          QString token) {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  QString failure;
  try {
    co_return co_await _apriSessione(email, newStudioId, token);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  co_await _api->logoutVelmora();
  if (alive.isAlive()) stopWithError(_extractError(failure));
  co_return false;
}

QCoro::Task<CanvasAppleLoginOutcome> CanvasAuthNotifier::loginWithApple(orv::Json payload) {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  std::optional<orv::HttpFailure> refusal;
  QString failure;
  try {
    const orv::Json reply = co_await _api->authApple(std::move(payload));
    const std::optional<QString> token = credentialTokenOf(reply);
    const std::optional<QString> replyStudio = nonEmptyText(reply, "studio_id");
    if (token && replyStudio) {
      const bool opened = co_await _apriSessione(jsonTextOf(reply, "email"), *replyStudio, *token);
      co_return opened ? CanvasAppleLoginOutcome::success : CanvasAppleLoginOutcome::failed;
    }
    if (alive.isAlive())
      stopWithError(jsonTextOf(reply, "error").value_or(QStringLiteral("apple_sign_in_failed")));
    co_return CanvasAppleLoginOutcome::failed;
  } catch (const orv::HttpFailure& error) {
    refusal = error;
    failure = QString::fromUtf8(error.what());
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (refusal && alive.isAlive()) {
    const int status = statusOf(*refusal);
    const std::optional<orv::Json> body = refusal->replyJsonObject();
    const QString s = body ? jsonTextOr(*body, "error") : QString();
    std::optional<CanvasAppleLoginOutcome> quiet;
    if (status == 400 && s == QLatin1String("legal_acceptance_required")) {
      quiet = CanvasAppleLoginOutcome::signupRequired;
    } else if (status == 404 &&
               (s == QLatin1String("create_required") || s == QLatin1String("apple_account_not_found") ||
                (body && jsonTrue(*body, "create_required")))) {
      quiet = CanvasAppleLoginOutcome::createRequired;
    } else if (status == 409 || s == QLatin1String("apple_identity_conflict")) {
      quiet = CanvasAppleLoginOutcome::conflict;
    }
    if (quiet) {
      stopQuietly();
      co_return *quiet;
    }
  }
  co_await _api->logoutVelmora();
  if (alive.isAlive()) stopWithError(_extractError(failure));
  co_return CanvasAppleLoginOutcome::failed;
}

QCoro::Task<bool> CanvasAuthNotifier::requestPasswordReset(QString email) {
  const orv::AliveToken alive = alive_.token();
  QString failure;
  try {
    co_await _api->forgotPasswordByEmail(email.trimmed());
    co_return true;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (alive.isAlive()) setState(state().copyWith(CanvasAuthStateChanges().withError(_extractError(failure))));
  co_return false;
}

QCoro::Task<bool> CanvasAuthNotifier::resetPasswordWithCode(QString code, QString email,
                                                            QString newPassword) {
  const orv::AliveToken alive = alive_.token();
  startLoading();
  QString failure;
  try {
    const orv::Json reply = co_await _api->resetPassword(code, email, newPassword);
    if (!alive.isAlive()) co_return false;
    if (jsonTrue(reply, "ok")) {
      stopQuietly();
      co_return true;
    }
    stopWithError(jsonTextOf(reply, "error").value_or(QStringLiteral("reset_failed")));
    co_return false;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (alive.isAlive()) stopWithError(_extractError(failure));
  co_return false;
}

QCoro::Task<bool> CanvasAuthNotifier::confermaEmail(QString code) {
  const orv::AliveToken alive = alive_.token();
  const QString email =
      sessioneInAttesa ? sessioneInAttesa->email : state().email.value_or(_api->email.value_or(QString()));
  if (!co_await _api->verifyEmailCode(code, email) || !alive.isAlive()) co_return false;
  if (!sessioneInAttesa) {
    setState(state().copyWith(CanvasAuthStateChanges().confirmationPending(false)));
    co_return true;
  }
  const SessioneInAttesa pending = *sessioneInAttesa;
  startLoading();
  std::exception_ptr failure;
  try {
    co_return co_await _apriSessione(pending.email, pending.studioId, pending.token);
  } catch (...) {
    failure = std::current_exception();
  }
  if (alive.isAlive()) endLoadingAndRethrow(failure);
  std::rethrow_exception(failure);
}

QCoro::Task<bool> CanvasAuthNotifier::rimandaConfermaEmail() {
  const QString email = sessioneInAttesa ? sessioneInAttesa->email : state().email.value_or(QString());
  co_return co_await _api->rimandaConfermaEmail(email, lang());
}

void CanvasAuthNotifier::annullaConfermaEmail() {
  sessioneInAttesa.reset();
  if (state().error == kEmailNotVerified) setState(state().copyWith(CanvasAuthStateChanges().withoutError()));
}

QCoro::Task<> CanvasAuthNotifier::completaAccountSenzaEmail(QString email, QString name, QString password) {
  const orv::AliveToken alive = alive_.token();
  co_await _api->completaAccountSenzaEmail(email, name, password);
  if (!alive.isAlive()) co_return;
  setState(state().copyWith(
      CanvasAuthStateChanges().withEmail(email.trimmed().toLower()).confirmationPending(true)));
  aggiornaConfermaEmail();
}

void CanvasAuthNotifier::clearError() {
  if (state().error) setState(state().copyWith(CanvasAuthStateChanges().withoutError()));
}

// A device that cannot register offline, or a clean-up step that fails, never keeps
// the screens signed in.
QCoro::Task<> CanvasAuthNotifier::logout() {
  const orv::AliveToken alive = alive_.token();
  sessioneInAttesa.reset();
  try {
    co_await _api->logoutVelmora();
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("sign-out on the server failed"));
  }
  try {
    (void)co_await _pulizia.esegui();
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("sign-out clean-up failed"));
  }
  if (alive.isAlive()) setState(CanvasAuthState::signedOut());
}

PuliziaUscita puliziaUscitaStandard(std::shared_ptr<orv::SecureStore> secure) {
  auto cloud = [secure] { return forgetDrive(secure); };
  auto eta = []() -> QCoro::Task<> {
    EtaDichiarata::dimentica();
    co_return;
  };
  return PuliziaUscita(std::move(cloud), std::move(eta));
}

const orv::NotifierProvider<CanvasAuthNotifier> canvasAuthProvider([](orv::ProviderRef& ref) {
  return std::make_shared<CanvasAuthNotifier>(ref.read(apiClientProvider),
                                              puliziaUscitaStandard(ref.read(orv::secureStoreProvider)));
});

}  // namespace zr
