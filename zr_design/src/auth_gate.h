#pragma once

// The home of the application: the storage gate for the account signed in or for the
// device, and the sign-in screen after an account session expired.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"
#include "zr_design/src/storage_gate.h"

class QVBoxLayout;

namespace zr {

class AuthGate final : public QWidget {
  Q_OBJECT

 public:
  AuthGate(orv::ProviderContainer& container, StorageGate::AppHostFactory appHost, QWidget* parent = nullptr);

  // "account:" and the studio id when signed in, else "dispositivo".
  static QString chiaveArchivio(const CanvasAuthState& state);

  // The storage gate shown, or none while the spinner or the sign-in screen is.
  StorageGate* storageGate() const;
  QWidget* shown() const { return shown_; }

  // The sign-in screen in place of the storage gate, once an account signed in is signed out.
  QCoro::Task<> apriAccesso();

 private:
  void onAuthState(const CanvasAuthState& next);
  void build();
  void mostra(QWidget* widget, QString identity);

  orv::ProviderContainer& container_;
  StorageGate::AppHostFactory appHost_;
  bool _accessoIntero = false;
  bool _primoStatoVisto = false;
  CanvasAuthState previous_;
  orv::ProviderSubscription watch_;
  QVBoxLayout* layout_;
  QPointer<QWidget> shown_;
  QString shownIdentity_;
  orv::AliveFlag alive_;
};

}  // namespace zr
