#pragma once

// The application's one client of the maker's back end: holds the device and account
// credentials, picks the one each request carries, keeps its roots on the production
// host, registers the device when it holds none, and maps refusals to CanvasApiException.

#include <qcoro/qcorotask.h>

#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/alive_token.h"
#include "platform/src/http_session.h"
#include "platform/src/preferences.h"
#include "zr_design/src/core/auth/secure_token_storage.h"

namespace zr {

struct ApiClientOptions {
  QString productionApiBaseUrl;
  std::shared_ptr<orv::Preferences> preferences;
  std::shared_ptr<SecureTokenStorage> tokens;
  // TLS trust of every session (a local stand-in's own certificate); system trust when none.
  std::optional<QSslConfiguration> ssl;
  // Called after every change of credential, so storage is resolved again.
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
  [[noreturn]] void _rethrowCanvasApi(const orv::HttpFailure& failure);
  QCoro::Task<> dashLogoutAfterRefusal();
  void resetStorage();

  ApiClientOptions options_;
  orv::AliveFlag alive_;
};

}  // namespace zr
