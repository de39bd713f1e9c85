#include "zr_design/src/zr_design_app.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/testo_di_sistema_con_tetto.h"
#include "platform/src/frame_scheduler_provider.h"
#include "zr_design/src/auth_gate.h"
#include "zr_design/src/canvas_app_host.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/core/legal/guardia_fornitori_design.h"
#include "zr_design/src/core/update/guardia_versione_design.h"
#include "zr_design/src/core/update/update_banner_overlay.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/src/features/auth/conferma_email_striscia.h"
#include "zr_design/src/features/impronta/allinea_impronta_accesso_design.h"
#include "zr_design/src/features/impronta/blocco_impronta.h"
#include "zr_design/src/indietro_di_android.h"
#include "zr_design/src/legal_gate.h"

namespace zr {

ZrDesignApp::ZrDesignApp(orv::ProviderContainer& container, ContentFactory content, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("zr_design_app"));
  AppLocalizationsScope::install(this, S::current());
  orv::ui::ManicoPopupSpostabile::usaFotogrammi(container.read(orv::frameSchedulerProvider));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto appHost = [&container, content = std::move(content)](QWidget* parent) -> QWidget* {
    auto* legal = new LegalGate(container, [&container, content](QWidget* parent) -> QWidget* {
      return new IndietroDiAndroid(container, new CanvasAppHost(container, content), parent);
    });
    return new ConfermaEmailStriscia(container, legal, parent);
  };
  authGate_ = new AuthGate(container, std::move(appHost), this);
  layout->addWidget(avvolgiRotta(container, authGate_));
  // A new language gives every page below the new table; the pages stay as they are.
  localeWatch_ = container.watch(localeProvider, [this](const QString&) { build(); });
  build();
}

ZrDesignApp::~ZrDesignApp() {
  alive_.kill();
  orv::ui::ManicoPopupSpostabile::usaFotogrammi(nullptr);
  UpdateService::instance().stopPeriodicCheck();
}

// The text-scale cap, the biometric proposal and key alignment, the update banner, the
// app-too-old screen and the AI-provider notice with the age questions wrap every route in
// this order.
QWidget* ZrDesignApp::avvolgiRotta(orv::ProviderContainer& container, QWidget* content) {
  return new orv::ui::TestoDiSistemaConTetto(new BloccoImprontaDesign(
      container,
      new AllineaImprontaAccessoDesign(container, new UpdateBannerOverlay(new GuardiaVersioneDesign(
                                                      new GuardiaFornitoriDesign(content))))));
}

void ZrDesignApp::build() {
  AppLocalizationsScope::install(this, S::current());
  const orv::AliveToken alive = alive_.token();
  container_.read(orv::frameSchedulerProvider)->addPostFrameCallback([this, alive] {
    if (alive.isAlive()) _checkForUpdates();
  });
  container_.read(orv::frameSchedulerProvider)->scheduleFrame();
}

void ZrDesignApp::_checkForUpdates() {
  if (_controlloAvviato) return;
  _controlloAvviato = true;
  UpdateService& updates = UpdateService::instance();
  const orv::AliveToken alive = alive_.token();
  firstRefresh_ = updates.timers().oneShot(kFirstRefreshMicros, [alive] {
    if (alive.isAlive()) UpdateService::instance().refreshUpdateState();
  });
  updates.startPeriodicCheck();
}

}  // namespace zr
