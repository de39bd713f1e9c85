#pragma once

// Around every route: keeps the device keys of the biometric quick sign-in in line with
// the signed-in account and the biometric switch, on every change of either.

#include <QWidget>

#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"

namespace zr {

class AllineaImprontaAccessoDesign final : public QWidget {
  Q_OBJECT

 public:
  AllineaImprontaAccessoDesign(orv::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);

  void _allinea();

 private:
  orv::ProviderContainer& container_;
  CanvasAuthState visto_;
  orv::ListenerSubscription controllerWatch_;
  orv::ProviderSubscription authWatch_;
};

}  // namespace zr
