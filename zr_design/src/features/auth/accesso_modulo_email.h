#pragma once

// The create-account view of the sign-in screen: name, e-mail, password and consent.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/text_edit_controller.h"

class QLineEdit;
class QPushButton;

namespace zr {

class _RiquadroErrore;
class CanvasLegalConsent;
class TastoPieno;

struct AccessoModuloEmailValori {
  bool loading = false;
  bool obscurePassword = true;
  bool legalAccepted = false;
  std::optional<QString> error;
};

struct AccessoModuloEmailAzioni {
  std::function<void()> onToggleObscure;
  std::function<void(bool)> onLegalChanged;
  std::function<void()> onBack, onCreate, onHaveAccount;
};

class AccessoModuloEmail final : public QWidget {
  Q_OBJECT

 public:
  AccessoModuloEmail(std::shared_ptr<orv::TextEditController> nameController,
                     std::shared_ptr<orv::TextEditController> emailController,
                     std::shared_ptr<orv::TextEditController> passwordController,
                     AccessoModuloEmailAzioni azioni, QWidget* parent = nullptr);

  void aggiorna(const AccessoModuloEmailValori& valori);

 private:
  AccessoModuloEmailAzioni azioni_;
  AccessoModuloEmailValori valori_;
  QPushButton* back_;
  QLineEdit* password_;
  CanvasLegalConsent* consent_;
  _RiquadroErrore* error_;
  TastoPieno* create_;
  QPushButton* haveAccount_;
};

}  // namespace zr
