#include "zr_design/src/storage_gate.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences_provider.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"

namespace zr {

namespace {

using orv::ui::CanvasStorageStage;
using orv::ui::CanvasStorageState;

// What the gate shows for a failure that is none of storage's own: it must not spin forever.
CanvasStorageState erroreImprevisto(const QString& detail) {
  CanvasStorageState state;
  state.stage = CanvasStorageStage::errore;
  state.detail = detail;
  return state;
}

}  // namespace

QWidget* schermataAttesa(QWidget* parent) {
  auto* screen = new QWidget(parent);
  screen->setObjectName(QStringLiteral("schermata_attesa"));
  auto* column = new QVBoxLayout(screen);
  auto* spinner = new QProgressBar(screen);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(120);
  column->addStretch(1);
  column->addWidget(spinner, 0, Qt::AlignCenter);
  column->addStretch(1);
  return screen;
}

StorageGate::StorageGate(orv::ProviderContainer& container, QString key, AppHostFactory appHost,
                         QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), appHost_(std::move(appHost)) {
  setObjectName(QStringLiteral("storage_gate"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  build();
  _risolvi();
}

StorageGate::~StorageGate() {
  alive_.kill();
}

QCoro::Task<> StorageGate::_risolvi(bool forza) {
  const orv::AliveToken alive = alive_.token();
  if (forza) {
    _stato =
        CanvasStorageState{.stage = CanvasStorageStage::inCorso, .tenancy = {}, .failure = {}, .detail = {}};
    build();
  }
  std::shared_ptr<orv::ui::CanvasApi> api = container_.read(apiClientProvider);
  CanvasStorageState result;
  try {
    auto resolve =
        orv::ui::CanvasStorageBootstrap::resolve(api, forza, container_.read(orv::preferencesProvider));
    result = co_await std::move(resolve);
  } catch (const std::exception& error) {
    result = erroreImprevisto(QString::fromUtf8(error.what()));
  }
  if (!alive.isAlive()) co_return;
  auto tenancy = container_.notifier(orv::ui::canvasTenancyProvider);
  tenancy->setState(std::nullopt);
  if (result.stage == CanvasStorageStage::pronto) {
    // A replica that forks a project or adds its row has the library's screens reload.
    orv::ui::BundleHooks::libreriaCambiata = [] {
      orv::ValueNotifier<int>& revision = orv::ui::PortfolioStore::revision();
      revision.setValue(revision.value() + 1);
    };
    tenancy->setState(result.tenancy);
    orv::ui::Cloud::autoEnableIfAvailable(*container_.read(orv::preferencesProvider));
  }
  _stato = result;
  build();
}

QCoro::Task<> StorageGate::riprova() {
  const orv::AliveToken alive = alive_.token();
  std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  if (!api->hasDeviceToken() && !api->isVelmoraLinked()) {
    try {
      auto auth = api->ensureCanvasApiAuth();
      co_await std::move(auth);
    } catch (const std::exception& error) {
      orv::logLine(u"ZR Design: ",
                   QStringLiteral("device registration failed: ") + QString::fromUtf8(error.what()));
    }
    if (!alive.isAlive()) co_return;
  }
  auto resolve = _risolvi(true);
  co_await std::move(resolve);
}

QCoro::Task<> StorageGate::esci() {
  const orv::AliveToken alive = alive_.token();
  auto auth = container_.notifier(canvasAuthProvider);
  auto logout = auth->logout();
  co_await std::move(logout);
  // Signing out of a device session keeps the key: resolve again here, as a new key would.
  if (alive.isAlive()) {
    auto resolve = riprova();
    co_await std::move(resolve);
  }
}

void StorageGate::build() {
  if (shown_) {
    layout_->removeWidget(shown_);
    delete shown_.data();
  }
  switch (_stato.stage) {
    case CanvasStorageStage::pronto:
      shown_ = appHost_ ? appHost_(this) : new QWidget(this);
      break;
    case CanvasStorageStage::errore:
      shown_ = errorScreen();
      break;
    default:
      shown_ = schermataAttesa(this);
  }
  layout_->addWidget(shown_);
  shown_->show();
}

QWidget* StorageGate::errorScreen() {
  auto* screen = new QWidget(this);
  screen->setObjectName(QStringLiteral("storage_gate_errore"));
  auto* column = new QVBoxLayout(screen);
  auto* icon = new QLabel(screen);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
  const auto& texts = orv::ui::CanvasI18n::instance();
  auto* message = new QLabel(texts.t(_stato.chiaveMessaggio()), screen);
  message->setObjectName(QStringLiteral("storage_gate_messaggio"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // A first start offline holds no credential yet, and a failure of no known kind has no
  // other way out: both offer a retry too.
  const bool senzaCredenziale = _stato.failure == orv::ui::CanvasPrincipalFailure::nessunaCredenziale;
  if (_stato.riprovabile() || senzaCredenziale || !_stato.failure) {
    auto* retry = new QPushButton(texts.t(QStringLiteral("tenancy.retry")), screen);
    retry->setObjectName(QStringLiteral("storage_gate_riprova"));
    connect(retry, &QPushButton::clicked, this, [this] { riprova(); });
    row->addWidget(retry);
  }
  if (_stato.failure == orv::ui::CanvasPrincipalFailure::libreriaSpostata) {
    // Signing out of the device would come back here: the library is the other profile's.
    auto* signIn =
        new QPushButton(AppLocalizationsScope::of(this)->t(QStringLiteral("iscrizione.entra")), screen);
    signIn->setObjectName(QStringLiteral("storage_gate_accedi"));
    connect(signIn, &QPushButton::clicked, this, [this] {
      if (apriAccesso_) apriAccesso_();
    });
    row->addWidget(signIn);
  } else if (_stato.richiedeLogin()) {
    auto* logout =
        new QPushButton(AppLocalizationsScope::of(this)->t(QStringLiteral("settings.logout")), screen);
    logout->setObjectName(QStringLiteral("storage_gate_esci"));
    connect(logout, &QPushButton::clicked, this, [this] { esci(); });
    row->addWidget(logout);
  }
  row->addStretch(1);
  column->addStretch(1);
  column->addWidget(icon, 0, Qt::AlignCenter);
  column->addWidget(message);
  column->addLayout(row);
  column->addStretch(1);
  return screen;
}

}  // namespace zr
