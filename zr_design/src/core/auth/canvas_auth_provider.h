#pragma once

// The one controller of the studio-account sign-in: opens and closes the account session
// through the back-end client, follows the e-mail confirmation, creates accounts, and maps
// every failure to an error code the screens turn into text.

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/auth/canvas_apple_login_outcome.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"
#include "zr_design/src/core/auth/pulizia_uscita.h"

namespace zr {

enum class EsitoIscrizione { entrato, entratoInQuelloCheCera, accountEsistente, daConfermare, fallita };

// A session the service refused only because its confirmation deadline passed; kept
// until the e-mail is confirmed or the user gives up.
struct SessioneInAttesa {
  QString token;
  QString studioId;
  QString email;  // empty when none was known
};

class CanvasAuthNotifier final : public orv::StateNotifier<CanvasAuthState> {
 public:
  CanvasAuthNotifier(std::shared_ptr<ApiClient> api, PuliziaUscita pulizia);
  ~CanvasAuthNotifier() override;

  // Failures pass to the caller after the loading flag is cleared.
  QCoro::Task<> init();
  QCoro::Task<bool> loginWithEmailPassword(QString email, QString password);
  QCoro::Task<EsitoIscrizione> registerWithEmail(QString email, QString name, QString password);
  QCoro::Task<bool> loginWithOAuthToken(std::optional<QString> email, QString studioId, QString token);
  // Signs in to a studio by its id; the failure passes to the caller after the error code
  // is published.
  QCoro::Task<bool> accediAlloStudio(QString email, QString password, QString studioId);
  QCoro::Task<CanvasAppleLoginOutcome> loginWithApple(orv::Json payload);
  QCoro::Task<bool> requestPasswordReset(QString email);
  QCoro::Task<bool> resetPasswordWithCode(QString code, QString email, QString newPassword);
  QCoro::Task<bool> confermaEmail(QString code);
  QCoro::Task<bool> rimandaConfermaEmail();
  void annullaConfermaEmail();
  QCoro::Task<> aggiornaConfermaEmail();
  QCoro::Task<> completaAccountSenzaEmail(QString email, QString name, QString password);
  void clearError();
  // Ends signed out in every outcome.
  QCoro::Task<> logout();

  // Failure text to error code: "invalid_credentials", "connection_error" or "unknown_error".
  static QString _extractError(const QString& failureText);
  static std::optional<QString> _codiceDelServer(const orv::HttpFailure& failure);
  static QString _erroreIscrizione(const orv::HttpFailure& failure);

  std::optional<QString> studioName;
  std::optional<SessioneInAttesa> sessioneInAttesa;

 private:
  QCoro::Task<bool> _apriSessione(std::optional<QString> email, QString studioId, QString token);
  QCoro::Task<EsitoIscrizione> entra(orv::Json reply, EsitoIscrizione outcome, QString email);
  QCoro::Task<EsitoIscrizione> iscrivi(QString email, QString name, QString password);
  QCoro::Task<std::optional<orv::Json>> registraConRitento(QString email, QString name, QString password,
                                                           std::optional<orv::HttpFailure>& refusal);
  void startLoading();
  void stopWithError(const QString& code);
  void stopQuietly();
  // After an operation that let a failure through: loading off, then the failure again.
  void endLoadingAndRethrow(std::exception_ptr failure);
  static QString lang();

  std::shared_ptr<ApiClient> _api;
  PuliziaUscita _pulizia;
  orv::AliveFlag alive_;
};

// The sign-out clean-up of this host: the Drive secret goes; no declared age is held here.
PuliziaUscita puliziaUscitaStandard(std::shared_ptr<orv::SecureStore> secure);

extern const orv::NotifierProvider<CanvasAuthNotifier> canvasAuthProvider;

}  // namespace zr
