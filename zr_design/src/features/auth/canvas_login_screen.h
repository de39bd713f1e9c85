#pragma once

// The screen through which a user signs in to a studio account or creates one; it closes
// itself (onDone) once signed in or when the user goes on without an account.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"
#include "platform/src/text_edit_controller.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"

class QHBoxLayout;
class QScrollArea;

namespace zr {

struct GoogleOAuthCallbackAccettato;
class AccessoModuloEmail;
class AccessoPrimaSchermata;
class CanvasAuthNotifier;
class S;

class CanvasLoginScreen final : public QWidget {
  Q_OBJECT

 public:
  enum class Vista { scelta, crea };

  static constexpr int kWideFrom = 800;
  static constexpr int kWideColumn = 440;
  static constexpr int kSideMargin = 24;

  CanvasLoginScreen(orv::ProviderContainer& container, std::function<void()> onDone,
                    QWidget* parent = nullptr);
  ~CanvasLoginScreen() override;

  // Any code without its own text reads as ripiego, else as auth text "unknown_error".
  static QString _localizeError(const S& s, const QString& code, const std::optional<QString>& ripiego = {});

  void _apri(Vista vista);
  QCoro::Task<> _handleLogin();
  QCoro::Task<> _handleCrea();
  QCoro::Task<> _chiediCodice();
  // A remembered account unlocked by biometrics: signs in with the reply's token.
  QCoro::Task<bool> _entraConImpronta(orv::Json reply);
  void _showError(const QString& message);
  // Google sign-in through the browser (canvas_login_screen_google.cpp).
  QCoro::Task<> _launchGoogleSignIn();
  QCoro::Task<> _handleNativeOAuthCallback(GoogleOAuthCallbackAccettato accepted);
  QCoro::Task<> _entraConSessioneGoogle(orv::Json reply);
  QCoro::Task<> _completaRegistrazioneGoogle(QString nonce, QString email, QString signupCode);
  // Apple sign-in; the button is not shown where the platform has no Apple service.
  QCoro::Task<> _launchAppleSignIn();
  void _showForgotPasswordFlow();
  QCoro::Task<> _showResetPasswordDialog(QString email);

  Vista vista() const { return _vista; }
  QWidget* view() const { return view_; }

 protected:
  // The column follows the scroll area's viewport, whose size is known only once the
  // scroll area has laid itself out (after the page's own resize when it opens hidden).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onAuthState(const CanvasAuthState& next);
  void buildView();
  void rebuild();
  void fitColumn();
  std::optional<QString> errorText() const;
  QCoro::Task<> inviaRecupero(QString email);

  orv::ProviderContainer& container_;
  std::function<void()> onDone_;
  std::shared_ptr<CanvasAuthNotifier> auth_;
  std::shared_ptr<orv::TextEditController> _nameController = std::make_shared<orv::TextEditController>();
  std::shared_ptr<orv::TextEditController> _emailController = std::make_shared<orv::TextEditController>();
  std::shared_ptr<orv::TextEditController> _passwordController = std::make_shared<orv::TextEditController>();
  bool _obscurePassword = true;
  bool _oauthCallbackBusy = false;
  Vista _vista = Vista::scelta;
  bool _legalAccepted = false;
  std::optional<QString> _formError;
  bool _codeDialogOpen = false;

  CanvasAuthState shown_;
  orv::ProviderSubscription authWatch_;
  QScrollArea* scroll_;
  QHBoxLayout* centre_;
  QWidget* view_ = nullptr;
  AccessoPrimaSchermata* prima_ = nullptr;
  AccessoModuloEmail* modulo_ = nullptr;
  orv::AliveFlag alive_;
};

}  // namespace zr
