#include "zr_design/src/core/api/design_host_config.h"

#include <stdexcept>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/i18n/locale_provider.h"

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
    const QString lang = ref.watch(localeProvider);
    const std::weak_ptr<ApiClient> client = api;
    auto claimSourceToken = [client]() -> QCoro::Task<std::optional<QString>> {
      const std::shared_ptr<ApiClient> held = client.lock();
      co_return held ? held->claimSourceToken() : std::nullopt;
    };
    // The settings sections of this host are not built yet; the popup leaves them out.
    return orv::ui::CanvasHostConfig::standalone(api, lang, std::move(claimSourceToken), {}, {}, false);
  });
}

}  // namespace zr
