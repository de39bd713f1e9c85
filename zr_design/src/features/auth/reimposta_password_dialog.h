#pragma once

// The reset dialog: the mailed code and a new password twice; closes only once the
// account service took the new password.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "zr_design/src/features/auth/dialogo_accesso.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class CanvasAuthNotifier;
class TastoPieno;

class ReimpostaPasswordDialog final : public DialogoAccesso {
  Q_OBJECT

 public:
  static constexpr int kCodeLength = 6;

  ReimpostaPasswordDialog(std::shared_ptr<CanvasAuthNotifier> auth, const QString& email,
                          std::function<void(QString)> onReset, QWidget* parent);
  ~ReimpostaPasswordDialog() override;

  QCoro::Task<> invia();
  const std::optional<QString>& resetError() const { return resetError_; }

 private:
  void aggiorna();

  std::shared_ptr<CanvasAuthNotifier> auth_;
  QString email_;
  std::function<void(QString)> onReset_;
  std::optional<QString> resetError_;
  bool resetBusy_ = false;
  QLineEdit* code_;
  QLineEdit* password_;
  QLineEdit* confirm_;
  QLabel* error_;
  QPushButton* skip_;
  TastoPieno* submit_;
  orv::AliveFlag alive_;
};

}  // namespace zr
