#pragma once

// The settings row of the biometric lock: a switch ("interruttore_impronta") that turns
// the lock on through a prompt and off after a confirmation, with a hint where the device
// has no such check.

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <memory>

#include "orv_impronta/src/impronta_controller.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QVBoxLayout;

namespace zr {

class ImprontaRow final : public QWidget {
  Q_OBJECT

 public:
  explicit ImprontaRow(std::shared_ptr<orv::impronta::ImprontaController> controller,
                       QWidget* parent = nullptr);

  QCoro::Task<> _cambia(bool acceso);

 private:
  void costruisci();

  std::shared_ptr<orv::impronta::ImprontaController> controller_;
  QVBoxLayout* layout_;
  QWidget* contenuto_ = nullptr;
  orv::ListenerSubscription ascolto_;
  orv::AliveFlag alive_;
};

}  // namespace zr
