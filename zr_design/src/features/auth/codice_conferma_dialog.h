#pragma once

// The modal dialog that takes the six-digit code sent to an e-mail address and hands it
// to the sign-in controller; it closes with true only once the code was accepted.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "platform/src/base/alive_token.h"
#include "zr_design/src/features/auth/dialogo_accesso.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class CanvasAuthNotifier;
class TastoPieno;

class CodiceConfermaDialog final : public DialogoAccesso {
  Q_OBJECT

 public:
  CodiceConfermaDialog(std::shared_ptr<CanvasAuthNotifier> auth, const QString& email, bool entrando,
                       QWidget* parent = nullptr);
  ~CodiceConfermaDialog() override;

  QCoro::Task<> _conferma();

 private:
  void aggiorna();

  std::shared_ptr<CanvasAuthNotifier> auth_;
  bool _busy = false;
  bool _sbagliato = false;
  QLineEdit* code_;
  QLabel* wrong_;
  TastoPieno* confirm_;
  QPushButton* resend_;
  QPushButton* skip_;
  orv::AliveFlag alive_;
};

// Answers true only when the dialog closed on a confirmed code; false when it was skipped
// or its parent went away.
QCoro::Task<bool> mostraCodiceConferma(QWidget* context, std::shared_ptr<CanvasAuthNotifier> auth,
                                       QString email, bool entrando = false);
// Sends the code again and tells the outcome in a notice at the context.
QCoro::Task<> _rimandaLaMail(QWidget* context, std::shared_ptr<CanvasAuthNotifier> auth);

}  // namespace zr
