#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"

#include <QStandardPaths>
#include <vector>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {

LibraryStores::LibraryStores(std::shared_ptr<Preferences> prefs, const std::filesystem::path& dataRoot,
                             const QString& ns)
    : prefs_(std::move(prefs)),
      ns_(ns),
      tenant_(*prefs_, [ns] { return std::optional<QString>(ns); }),
      bundles_(AtomicWriteQueue::instance(), Cloud::instance(), &tenant_),
      drafts_({dataRoot, ns, prefs_.get(), &bundles_}),
      portfolio_({dataRoot, ns, prefs_.get(), &bundles_}),
      references_({dataRoot, ns, prefs_.get(), &bundles_}),
      matita_(tenant_) {
  matita_.carica();
}

const Provider<std::filesystem::path> libraryDataRootProvider([](ProviderRef&) {
  return std::filesystem::path(
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String());
});

namespace {

// An editor's last save may end after the workspace, and the provider that made its
// stores, are gone: the stores it writes through stay for the process's life (never
// destroyed, so no exit-time order of statics can reach them).
std::shared_ptr<LibraryStores> keptAlive(std::shared_ptr<LibraryStores> stores) {
  static auto* const kept = new std::vector<std::shared_ptr<LibraryStores>>();
  kept->push_back(stores);
  return stores;
}

}  // namespace

const Provider<std::shared_ptr<LibraryStores>> libraryStoresProvider(
    [](ProviderRef& ref) -> std::shared_ptr<LibraryStores> {
      ref.watch(canvasHostConfigProvider);
      // Another owner of the library, another set of stores.
      ref.watch(canvasTenancyProvider);
      const std::optional<QString> ns = PortfolioNamespace::currentOrNone();
      if (!ns) return nullptr;
      std::shared_ptr<LibraryStores> stores = keptAlive(std::make_shared<LibraryStores>(
          ref.read(preferencesProvider), ref.watch(libraryDataRootProvider), *ns));
      // The brush base settings belong to the library, not to an editor: read now, and
      // written on every change even while no editor is open.
      caricaImpostazioniBasePennelli(ImpostazioniBasePennello::instance(), stores->tenant());
      installaSalvataggioImpostazioniBase([weak = std::weak_ptr<LibraryStores>(stores)]() -> TenantPrefs* {
        const std::shared_ptr<LibraryStores> held = weak.lock();
        return held ? &held->tenant() : nullptr;
      });
      return stores;
    });

}  // namespace orv::ui
