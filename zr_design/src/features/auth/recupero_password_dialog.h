#pragma once

// The forgot-password dialog: asks for the e-mail a reset code is mailed to, and hands
// it on as it closes so a slow request shows no dialog.

#include <QString>
#include <functional>

#include "zr_design/src/features/auth/dialogo_accesso.h"

class QLineEdit;

namespace zr {

class RecuperoPasswordDialog final : public DialogoAccesso {
  Q_OBJECT

 public:
  RecuperoPasswordDialog(const QString& email, std::function<void(QString)> onSend, QWidget* parent);

 private:
  void invia();

  std::function<void(QString)> onSend_;
  QLineEdit* email_;
};

}  // namespace zr
