#include "zr_design/src/features/impronta/allinea_impronta_accesso_design.h"

#include <QTimer>
#include <QVBoxLayout>

#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/core/impronta/servizio_impronta_accesso_design.h"

namespace zr {

AllineaImprontaAccessoDesign::AllineaImprontaAccessoDesign(orv::ProviderContainer& container, QWidget* child,
                                                           QWidget* parent)
    : QWidget(parent), container_(container), visto_(container.read(canvasAuthProvider)) {
  setObjectName(QStringLiteral("allinea_impronta"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  controllerWatch_ = orv::ListenerSubscription(*container.read(improntaAccessoDesignControllerProvider),
                                               [this] { _allinea(); });
  authWatch_ = container.watch(canvasAuthProvider, [this](const CanvasAuthState& next) {
    const bool changed = next.isLoggedIn != visto_.isLoggedIn || next.isLoading != visto_.isLoading ||
                         next.email != visto_.email;
    visto_ = next;
    if (changed) _allinea();
  });
  QTimer::singleShot(0, this, [this] { _allinea(); });
}

void AllineaImprontaAccessoDesign::_allinea() {
  const std::shared_ptr<orv::impronta::ImprontaController>& controller =
      container_.read(improntaAccessoDesignControllerProvider);
  const CanvasAuthState& auth = container_.read(canvasAuthProvider);
  if (!controller->caricato() || auth.isLoading) return;
  const std::shared_ptr<CanvasAuthNotifier> notifier = container_.notifier(canvasAuthProvider);
  orv::impronta::RichiestaAllinea richiesta{
      controller->attivo() && controller->supportato(),
      auth.isLoggedIn && container_.read(apiClientProvider)->isVelmoraLinked(),
      auth.email.value_or(QString()), notifier->studioName.value_or(QString()),
      auth.studioId.value_or(QString())};
  container_.read(servizioImprontaAccessoDesignProvider)->allinea(std::move(richiesta));
}

}  // namespace zr
