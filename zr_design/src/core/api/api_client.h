#pragma once

// The application's one client of the maker's back end: holds the device and account
// credentials, picks the one each request carries, keeps its roots on the production
// host, registers the device when it holds none, and maps refusals to CanvasApiException.

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/preferences.h"
#include "zr_design/src/core/api/secure_token_storage.h"

namespace zr {

// Where the account's e-mail confirmation stands: "a_posto", "in_attesa" (with the
// deadline when the service gave one) or "scaduta" (refused because the deadline passed).
struct StatoConfermaEmail {
  QString stato = QStringLiteral("a_posto");
  std::optional<QDateTime> entro;
};

// A guest account (no e-mail) that an earlier version left waiting to be opened.
struct AccountSenzaEmail {
  QString token;
  QString studioId;
};

struct ApiClientOptions {
  QString productionApiBaseUrl;
  std::shared_ptr<orv::Preferences> preferences;
  std::shared_ptr<SecureTokenStorage> tokens;
  // TLS trust of every session (a local stand-in's own certificate); system trust when none.
  std::optional<QSslConfiguration> ssl;
  // Called after every change of credential, so storage is resolved again; the storage
  // bootstrap's reset when none is given.
  std::function<void()> resetStorageBootstrap;
};

class ApiClient final : public orv::ui::CanvasApi {
 public:
  explicit ApiClient(ApiClientOptions options);

  QCoro::Task<> init();

  QString apiBase() const override { return baseUrl + QStringLiteral("/canvas/v1"); }
  QString resolve(const QString& path) const override;
  QCoro::Task<orv::Json> get(QString path, orv::HttpQuery queryParameters = {}) override;
  QCoro::Task<orv::Json> post(QString path, orv::Json body) override;
  QCoro::Task<orv::ui::CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                                     orv::ui::CanvasApiRawOptions options) override;
  QCoro::Task<> ensureCanvasApiAuth() override;

  QCoro::Task<> registerNewDevice();
  QCoro::Task<bool> probeCanvasApiReachable();
  // Logs when the back end does not answer as the canvas service; reads nothing of this
  // client once it waits.
  QCoro::Task<> _logIfCanvasApiUnreachable();
  void _syncAuthHeader();

  bool hasAuth() const override { return held(deviceToken) || held(dashToken); }
  std::optional<QString> authCredential() const override { return held(dashToken) ? dashToken : deviceToken; }
  std::optional<QString> claimSourceToken() const override {
    return held(deviceToken) ? deviceToken : std::nullopt;
  }
  bool hasDeviceToken() const override { return held(deviceToken); }
  bool isVelmoraLinked() const override { return held(dashToken); }
  orv::HttpSession& mainSession() override { return _mainSession; }

  // A fresh account session on the root: connect 20 s, receive 30 s, app headers.
  std::unique_ptr<orv::HttpSession> _makeOrvApiBare(const QString& root) const;
  // A fresh session without app headers or interceptors.
  std::unique_ptr<orv::HttpSession> bareSession(const QString& root, int connectMs,
                                                std::optional<int> receiveMs) const;

  // Account session, stored (token in the secure store). Without an e-mail the stored one
  // is removed too, so a later start cannot show another account's address.
  QCoro::Task<> setDashSession(QString studioId, QString token, std::optional<QString> email = std::nullopt);
  // Forgets the account session locally; the storage reset runs in every outcome, and a
  // device registration that fails is left to the next ensureCanvasApiAuth.
  QCoro::Task<> logoutVelmora();
  QCoro::Task<> wipeLocalSession();
  QCoro::Task<bool> isPlatformSuperAdmin();

  // Account API: sign-in and sign-up. HTTP failures reach the caller unchanged.
  QCoro::Task<orv::Json> loginWithVelmora(QString email, QString password, QString studioId);
  // The studio sign-in's reply alone, nothing stored; throws without a token.
  QCoro::Task<orv::Json> studioLoginReply(QString email, QString password, QString studioId);
  QCoro::Task<orv::Json> loginByEmail(QString email, QString password);
  QCoro::Task<orv::Json> registerAccount(QString email, QString language, QString name, QString password,
                                         QString studioId = {});
  QCoro::Task<orv::Json> startGoogleDesignLogin(QString appNonce);
  QCoro::Task<orv::Json> exchangeGoogleAuthCode(QString appNonce, QString code);
  QCoro::Task<orv::Json> createGoogleAccount(QString appNonce, QString signupCode);
  QCoro::Task<orv::Json> authApple(orv::Json body);

  // E-mail confirmation and password. The confirmation queries never fail for transport.
  QCoro::Task<StatoConfermaEmail> statoConfermaEmail(std::optional<QString> token = std::nullopt);
  QCoro::Task<bool> rimandaConfermaEmail(QString email, QString language);
  QCoro::Task<bool> verifyEmailCode(QString code, QString email);
  QCoro::Task<> forgotPasswordByEmail(QString email);
  QCoro::Task<orv::Json> resetPassword(QString code, QString email, QString newPassword);

  // Guest accounts (without e-mail).
  QCoro::Task<> completaAccountSenzaEmail(QString email, QString name, QString password);
  QCoro::Task<bool> unisciSenzaEmail(QString accountToken, QString guestToken);
  QCoro::Task<std::optional<AccountSenzaEmail>> accountSenzaEmailInSospeso();
  QCoro::Task<> dimenticaAccountSenzaEmail();

  // Legal documents.
  QCoro::Task<> acceptOrvLegal();
  QCoro::Task<orv::Json> getOrvLegalStatus();
  QCoro::Task<> acceptDeviceLegal();

  // Account deletion; both need the account token ("not_linked" without one).
  QCoro::Task<QString> requestDeleteAccountCode(QString studioId);
  QCoro::Task<> deleteVelmoraStudioAccount(QString emailCode, QString password, QString studioId);

  // Canvas API routes of the device and account.
  QCoro::Task<> deleteDeviceOnServer();
  QCoro::Task<orv::Json> getUsage();
  QCoro::Task<orv::Json> getKeyStatus();

  // Biometric sign-in transport under "/dash/auth/impronta/".
  QCoro::Task<orv::Json> postImpronta(QString operation, orv::Json body, bool withSession);

  // 60 s plus one second per whole 32 KiB.
  static int tempoPerByte(qint64 bytes);
  static orv::ui::CanvasApiRawResponse _grezza(int status, const QByteArray& body, bool wantBytes);

  static bool held(const std::optional<QString>& token) { return token && !token->isEmpty(); }

  const QString productionApiBaseUrl;
  orv::HttpSession _mainSession;
  QString baseUrl;
  std::optional<QString> deviceToken;
  std::optional<QString> dashToken;
  std::optional<QString> studioId;
  std::optional<QString> email;
  QString orvApiBaseUrl;
  std::function<void()> onDashSessionExpired;
  bool _dashLogoutRunning = false;

 private:
  // Sends one request on a session made for it and answers the reply as a map.
  static QCoro::Task<orv::Json> sendOnce(std::unique_ptr<orv::HttpSession> session, orv::HttpRequest request);
  // The account-session reply when its "ok" is true; otherwise fails with the code.
  QCoro::Task<orv::Json> accountOkOr(orv::HttpRequest request, const char* refusedCode);
  std::unique_ptr<orv::HttpSession> _dashBareForDelete() const;
  // The main session for the back end's own host; an address elsewhere goes out on a
  // session without the credential header.
  QCoro::Task<orv::HttpReply> sendGuarded(orv::HttpRequest request);
  [[noreturn]] void _rethrowCanvasApi(const orv::HttpFailure& failure);
  QCoro::Task<> dashLogoutAfterRefusal();
  void resetStorage();

  ApiClientOptions options_;
  orv::AliveFlag alive_;
};

}  // namespace zr
