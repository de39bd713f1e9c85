#include "zr_design/src/canvas_app_host.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/project/canvas_session_teardown.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/load_canvas_localization.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/telemetry/error_hooks.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"
#include "zr_design/src/core/i18n/locale_provider.h"

namespace zr {

CanvasAppHost::CanvasAppHost(orv::ProviderContainer& container, ContentFactory content, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("canvas_app_host"));
  orv::ui::installErrorHooks();
  _initSessionSentinel();
  orv::ui::AppLocalizationsScope::install(this, orv::ui::S::current());
  // Every host configuration hands its Drive authorisation to the cloud registry first.
  const auto collegaCloud = [](const orv::ui::CanvasHostConfig& config) {
    orv::ui::CloudProviderRegistry::instance().collegaAutorizzazioneCloud(
        config.callbacks.driveAuthorizer, config.callbacks.driveOAuthClientId, config.callbacks.driveHosts);
  };
  collegaCloud(_container.read(orv::ui::canvasHostConfigProvider));
  configWatch_ = _container.watch(orv::ui::canvasHostConfigProvider,
                                  [this, collegaCloud](const orv::ui::CanvasHostConfig& config) {
                                    collegaCloud(config);
                                    _assicuraLingua();
                                  });
  localeWatch_ = _container.watch(localeProvider, [this](const QString&) { _assicuraLingua(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  content_ = content ? content(this) : new QWidget(this);
  layout->addWidget(content_);
  _assicuraLingua();
}

// The workspace goes first, so nothing it shows watches the session providers while they
// are reset; then the run is marked as ended cleanly.
CanvasAppHost::~CanvasAppHost() {
  alive_.kill();
  delete content_.data();
  content_ = nullptr;
  orv::ui::CanvasSessionTeardown::run(_container);
  orv::ui::SessionSentinel::cleanExit();
}

// The sentinel lives in the application's data folder; the host works without it.
void CanvasAppHost::_initSessionSentinel() {
  try {
    const std::filesystem::path folder = _container.read(orv::ui::libraryDataRootProvider);
    if (folder.empty()) throw std::runtime_error("no application data folder");
    orv::ui::SessionSentinel::init(folder);
  } catch (const std::exception& error) {
    orv::logLine(u"CanvasAppHost: ",
                 QStringLiteral("SessionSentinel non inizializzata: ") + QString::fromUtf8(error.what()));
  }
}

void CanvasAppHost::_assicuraLingua() {
  if (loadingLanguage_) return;  // the running load reads the language again when it ends
  _caricaLingua();
}

QCoro::Task<> CanvasAppHost::_caricaLingua() {
  const orv::AliveToken alive = alive_.token();
  loadingLanguage_ = true;
  QString loaded;
  for (;;) {
    QString wanted;
    try {
      wanted = _container.read(localeProvider);
    } catch (const std::exception&) {
      break;  // storage is being resolved again: this host is about to go
    }
    // A load that did not bring the language stops here; the next contract tries again.
    if (wanted == orv::ui::S::current()->lang() || wanted == loaded) break;
    try {
      auto load = orv::ui::loadCanvasLocalization(wanted);
      co_await std::move(load);
    } catch (const std::exception& error) {
      orv::logLine(u"CanvasAppHost: ",
                   QStringLiteral("language load failed: ") + QString::fromUtf8(error.what()));
    }
    if (!alive.isAlive()) co_return;
    loaded = wanted;
  }
  // The language notifier may have made the tables current before it published the choice:
  // the scope takes them either way, and tells the screens below when the language is new.
  orv::ui::AppLocalizationsScope::install(this, orv::ui::S::current());
  loadingLanguage_ = false;
}

}  // namespace zr
