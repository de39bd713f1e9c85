#include "zr_design/src/design_host_config.h"

#include <stdexcept>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "platform/src/secure_store.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/drive_di_sviluppo.h"
#include "zr_design/src/core/api/strumenti_sviluppo_provider.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/features/settings/canvas_popup_account_section.h"
#include "zr_design/src/features/settings/canvas_popup_system_section.h"
#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"

namespace zr {

orv::ProviderOverride designHostConfigOverride() {
  return orv::ui::canvasHostConfigProvider.overrideWith([](orv::ProviderRef& ref) {
    if (!ref.watch(orv::ui::canvasTenancyProvider)) {
      throw std::logic_error(
          "CanvasHostConfig letto prima che la tenancy fosse risolta. ZR Design monta il canvas solo dopo "
          "CanvasStorageBootstrap.resolve (vedi _AuthGate): se questa eccezione arriva, qualcosa legge il "
          "contratto host fuori da quel percorso.");
    }
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    // The language the session starts in: a later choice is no new session (the editor host
    // loads the new tables and the workspace builds its screens again in them).
    const QString lang = ref.read(localeProvider);
    const bool devTools = ref.watch(strumentiSviluppoProvider);
    const std::weak_ptr<ApiClient> client = api;
    auto claimSourceToken = [client]() -> QCoro::Task<std::optional<QString>> {
      const std::shared_ptr<ApiClient> held = client.lock();
      co_return held ? held->claimSourceToken() : std::nullopt;
    };
    orv::ProviderContainer* container = &ref.container();
    auto systemSection = [container](QWidget* parent) -> QWidget* {
      return new CanvasPopupSystemSection(*container, parent);
    };
    auto accountSection = [container](QWidget* parent) -> QWidget* {
      return new CanvasSettingsPopupScope(new CanvasPopupAccountSection(*container), parent);
    };
    orv::ui::CanvasHostConfig config =
        orv::ui::CanvasHostConfig::standalone(api, lang, std::move(claimSourceToken),
                                              std::move(systemSection), std::move(accountSection), devTools);
    // The Drive sign-in's desktop half over the application's secure store.
    auto authorizer = std::make_shared<orv::ui::CanvasDriveAuthorizer>(ref.read(orv::secureStoreProvider));
    config.callbacks.driveAuthorizer = authorizer->comeGancio();
    static const std::optional<DriveDiSviluppo> sviluppo =
        driveDallAmbiente(QProcessEnvironment::systemEnvironment());
    if (sviluppo) {
      config.callbacks.driveHosts = sviluppo->hosts;
      if (!sviluppo->clientId.isEmpty()) config.callbacks.driveOAuthClientId = sviluppo->clientId;
    }
    return config;
  });
}

}  // namespace zr
