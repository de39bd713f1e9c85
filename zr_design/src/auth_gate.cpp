#include "zr_design/src/auth_gate.h"

#include <QTimer>
#include <QVBoxLayout>

#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"

namespace zr {

namespace {

const QString kSessionExpired = QStringLiteral("session_expired");

}  // namespace

AuthGate::AuthGate(orv::ProviderContainer& container, StorageGate::AppHostFactory appHost, QWidget* parent)
    : QWidget(parent),
      container_(container),
      appHost_(std::move(appHost)),
      previous_(container.read(canvasAuthProvider)) {
  setObjectName(QStringLiteral("auth_gate"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // A session already found expired at start asks for the sign-in at once.
  if (previous_.error == kSessionExpired) _accessoIntero = true;
  watch_ = container.watch(canvasAuthProvider, [this](const CanvasAuthState& next) { onAuthState(next); });
  build();
}

QString AuthGate::chiaveArchivio(const CanvasAuthState& state) {
  return state.isLoggedIn ? QStringLiteral("account:") + state.studioId.value_or(QString())
                          : QStringLiteral("dispositivo");
}

StorageGate* AuthGate::storageGate() const {
  return qobject_cast<StorageGate*>(shown_.data());
}

void AuthGate::onAuthState(const CanvasAuthState& next) {
  const CanvasAuthState previous = std::exchange(previous_, next);
  if (next.error == kSessionExpired && previous.error != kSessionExpired) _accessoIntero = true;
  if (next.isLoggedIn && _accessoIntero) _accessoIntero = false;
  build();
}

void AuthGate::build() {
  const CanvasAuthState& state = previous_;
  if (state.isLoading && !_primoStatoVisto && !_accessoIntero) {
    mostra(schermataAttesa(this), QStringLiteral("attesa"));
    return;
  }
  _primoStatoVisto = true;
  if (!state.isLoggedIn && _accessoIntero) {
    if (shownIdentity_ == QLatin1String("accesso")) return;
    // onDone may run inside the screen's own handler: replace it after that returns.
    auto* login = new CanvasLoginScreen(
        container_,
        [this] {
          QTimer::singleShot(0, this, [this] {
            _accessoIntero = false;
            build();
          });
        },
        this);
    mostra(login, QStringLiteral("accesso"));
    return;
  }
  const QString key = chiaveArchivio(state);
  if (shownIdentity_ == key) return;
  auto* gate = new StorageGate(container_, key, appHost_, this);
  gate->setApriAccesso([this] { apriAccesso(); });
  mostra(gate, key);
}

QCoro::Task<> AuthGate::apriAccesso() {
  const orv::AliveToken alive = alive_.token();
  _accessoIntero = true;
  if (previous_.isLoggedIn) {
    // The new state shows the sign-in screen.
    auto logout = container_.notifier(canvasAuthProvider)->logout();
    co_await std::move(logout);
    co_return;
  }
  if (alive.isAlive()) build();
}

void AuthGate::mostra(QWidget* widget, QString identity) {
  if (shown_) {
    layout_->removeWidget(shown_);
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = widget;
  shownIdentity_ = std::move(identity);
  layout_->addWidget(widget);
  widget->show();
}

}  // namespace zr
