#pragma once

// The first view of the sign-in screen: e-mail and password, the provider buttons, the
// remembered accounts, and the links to recovery and to account creation.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/text_edit_controller.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zr {

class _RiquadroErrore;
class _TastoAccesso;
class TastoPieno;

struct AccessoPrimaSchermataValori {
  bool showApple = false;
  bool loading = false;
  bool obscurePassword = true;
  std::optional<QString> error;
};

struct AccessoPrimaSchermataAzioni {
  std::function<void()> onToggleObscure, onLogin, onForgotPassword, onApple, onGoogle, onCreateAccount;
};

class AccessoPrimaSchermata final : public QWidget {
  Q_OBJECT

 public:
  AccessoPrimaSchermata(std::shared_ptr<orv::TextEditController> emailController,
                        std::shared_ptr<orv::TextEditController> passwordController,
                        AccessoPrimaSchermataAzioni azioni, QWidget* rememberedAccounts,
                        QWidget* parent = nullptr);

  void aggiorna(const AccessoPrimaSchermataValori& valori);

 private:
  AccessoPrimaSchermataAzioni azioni_;
  AccessoPrimaSchermataValori valori_;
  QVBoxLayout* column_;
  QLineEdit* password_;
  QPushButton* forgot_;
  _RiquadroErrore* error_;
  TastoPieno* login_;
  _TastoAccesso* google_;
  _TastoAccesso* apple_;
  QPushButton* create_;
};

}  // namespace zr
