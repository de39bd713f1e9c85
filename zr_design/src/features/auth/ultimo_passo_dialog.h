#pragma once

// The last step before an account is made from a Google or Apple sign-in: the user
// accepts the legal terms or goes back.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "zr_design/src/features/auth/dialogo_accesso.h"

class QPushButton;

namespace zr {

class CanvasLegalConsent;

class UltimoPassoDialog final : public DialogoAccesso {
  Q_OBJECT

 public:
  UltimoPassoDialog(const QString& email, QWidget* parent);

 private:
  bool _accettato = false;
  CanvasLegalConsent* consent_;
  QPushButton* create_;
};

// True only after the consent was ticked and the create button pressed; none otherwise.
QCoro::Task<std::optional<bool>> mostraUltimoPasso(QWidget* context, QString email);

}  // namespace zr
