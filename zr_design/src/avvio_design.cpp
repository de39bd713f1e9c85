#include "zr_design/src/avvio_design.h"

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/replica_porte_libreria.h"
#include "orv_canvas_ui/src/host/load_canvas_localization.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_cloud_provider.h"
#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences_provider.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/legal_status_read_ahead.h"
#include "zr_design/src/core/api/secure_token_storage.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/src/design_host_config.h"

namespace zr {
namespace {

const QString kLangKey = QStringLiteral("orv_canvas_lang");

std::vector<orv::ProviderOverride> sostituzioniDellAvvio(OpzioniAvvio& opzioni,
                                                         std::shared_ptr<orv::Preferences> prefs) {
  std::vector<orv::ProviderOverride> overrides{orv::preferencesProvider.overrideWithValue(prefs),
                                               designHostConfigOverride()};
  if (opzioni.api) {
    overrides.push_back(apiClientProvider.overrideWith([api = *opzioni.api](orv::ProviderRef& ref) {
      return std::make_shared<ApiClient>(ApiClientOptions{api.baseUrl,
                                                          ref.read(orv::preferencesProvider),
                                                          ref.read(secureTokenStorageProvider),
                                                          api.ssl,
                                                          {}});
    }));
  }
  for (orv::ProviderOverride& extra : opzioni.sostituzioni) overrides.push_back(std::move(extra));
  return overrides;
}

// The client, then the sign-in state; the first failure ends the block for this run.
QCoro::Task<> bloccoApi(orv::ProviderContainer& container, std::function<void(const QString&)> tappa) {
  try {
    tappa(QStringLiteral("api.init"));
    const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
    co_await api->init();
    // The legal gate's question travels while the rest of the start and the window go on.
    container.read(legalStatusReadAheadProvider)->start(api);
    const std::shared_ptr<orv::HttpSession> session(api, &api->mainSession());
    tappa(QStringLiteral("trace"));
    orv::ui::DesignRemoteTrace::setSession(session);
    orv::ui::DesignRemoteTrace::setEnabled(true);
    // Reports of a run that ended badly go to the back end's tombstone route.
    orv::ui::SessionSentinel::configureUpload(api->resolve(QStringLiteral("/telemetry/tombstone")), session);
    tappa(QStringLiteral("auth.init"));
    co_await container.notifier(canvasAuthProvider)->init();
    // A cloud switched on later gets the owner's fonts and brush settings.
    tappa(QStringLiteral("cloud"));
    orv::ProviderContainer* const owner = &container;
    orv::ui::CloudProviderRegistry::instance().setAfterCloudEnabled(
        [owner](orv::ui::CloudProvider&) -> QCoro::Task<void> {
          std::shared_ptr<orv::ui::LibraryStores> stores;
          try {
            stores = owner->read(orv::ui::libraryStoresProvider);
          } catch (const std::exception& error) {
            orv::logLine(u"CloudSettingsSync: ",
                         QStringLiteral("onCloudEnabled failed: ") + QString::fromUtf8(error.what()));
          }
          if (stores) co_await orv::ui::CloudSettingsSync::onCloudEnabled(stores->tenant());
        });
    // The maker's cloud library, a replica until it is retired, and the stores it reaches.
    orv::ui::installaPorteReplica();
    orv::ui::CloudProviderRegistry::instance().registra(std::make_shared<orv::ui::OrvCloudCloudProvider>());
    // Development namespaces are offered for migration only when this device owns them.
    tappa(QStringLiteral("possesso"));
    orv::ui::NamespaceMigration::setPossessionProof([owner](QString ns) -> QCoro::Task<bool> {
      const bool device = owner->read(apiClientProvider)->hasDeviceToken();
      co_return co_await orv::ui::provaPossessoDispositivo(device, std::move(ns));
    });
  } catch (...) {
    // Whatever was thrown, std::exception or not, the start goes on without the back end.
    orv::logCaught(u"ZR Design: ", QStringLiteral("API init failed (avvia orv-canvas-api?)"));
  }
}

}  // namespace

QCoro::Task<std::unique_ptr<orv::ProviderContainer>> avviaDesign(OpzioniAvvio opzioni) {
  const std::function<void(const QString&)> tappa =
      opzioni.tappa ? opzioni.tappa : std::function<void(const QString&)>([](const QString&) {});
  tappa(QStringLiteral("preferenze"));
  std::shared_ptr<orv::Preferences> prefs =
      opzioni.preferenze ? opzioni.preferenze : orv::openApplicationPreferences();
  const QString lang = prefs->getString(kLangKey).value_or(QStringLiteral("it"));
  tappa(QStringLiteral("lingua:") + lang);
  // The editor's two larger tables are read while the app's own load; they are put in place
  // at their step below.
  orv::ui::CanvasLocalizationRead editorTables(lang);
  co_await S::load(lang);
  tappa(QStringLiteral("CanvasI18n"));
  co_await CanvasI18n::load(lang);
  tappa(QStringLiteral("versione"));
  VersioneApp::instance().pronta();
  UpdateService& updates = UpdateService::instance();
  updates.setPreferences(prefs);
  tappa(QStringLiteral("canvas_i18n"));
  auto installEditorTables = editorTables.install();
  co_await std::move(installEditorTables);
  if (opzioni.apiInArrivo) opzioni.api = opzioni.apiInArrivo();
  // A developer run's back end stands in for the download site too.
  if (opzioni.api) {
    const QUrl api(opzioni.api->baseUrl);
    updates.setDownloadSite(
        api.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(),
        opzioni.api->ssl);
  }

  tappa(QStringLiteral("container"));
  auto container = std::make_unique<orv::ProviderContainer>(sostituzioniDellAvvio(opzioni, prefs));
  co_await bloccoApi(*container, tappa);

  tappa(QStringLiteral("motore"));
  orv::ui::richiediAccensioneMotore(true);
  tappa(QStringLiteral("impronta"));
  co_await container->read(improntaAccessoDesignControllerProvider)->carica(prefs);
  co_return container;
}

}  // namespace zr
