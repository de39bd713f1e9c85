#include "orv_canvas_ui/src/features/design/workspace/settings/unified_general_settings_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/brushes/brush_pack_io.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_nell_archivio.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_action_btn.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_body.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"
#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {
namespace {

constexpr const char* kDocWidthKey = "orv_canvas_doc_width_mm";
constexpr const char* kDocHeightKey = "orv_canvas_doc_height_mm";

QString txt(const QString& key, const StringParams& params = {}) {
  return S::current()->t(key, params);
}

QString nomeProvider(const QString& id) {
  return txt(QStringLiteral("portfolio.cloud_provider_") + id);
}

QString _nomeDestinazione(const QString& id) {
  for (const char* known : {"icloud", "drive", "orvcloud"})
    if (id == QLatin1String(known)) return nomeProvider(id);
  return txt(QStringLiteral("portfolio.copia_none"));
}

// The provider's own error text when the table has one.
QString replicaError(const QString& id) {
  const QString own = QStringLiteral("portfolio.replica_error_") + id;
  const StringParams params{{QStringLiteral("provider"), nomeProvider(id)}};
  const QString text = txt(own, params);
  return text != own ? text : txt(QStringLiteral("portfolio.replica_error"), params);
}

QLabel* testoSotto(const QString& text, QWidget* parent) {
  QLabel* label = settings_kit::makeLabel(text, 10.5, QFont::Normal, settings_kit::text(0.45), parent);
  label->setWordWrap(true);
  label->setContentsMargins(14, 0, 14, 6);
  return label;
}

const DriveCloudProvider* driveProvider() {
  return dynamic_cast<const DriveCloudProvider*>(
      CloudProviderRegistry::instance().provider(QStringLiteral("drive")).get());
}

// The string-table key of a Drive notice, or empty.
QString driveAvvisoKey(const std::optional<QString>& code) {
  if (!code) return {};
  for (const char* known : {"drive_unauthorized", "drive_quota_exceeded", "drive_oauth_timeout"})
    if (*code == QLatin1String(known)) return QStringLiteral("portfolio.") + *code;
  return {};
}

QString copiaAvvisoKey(const std::optional<QString>& code) {
  if (!code) return {};
  for (const char* known :
       {"copia_platform", "copia_unlinked", "copia_unauthorized", "copia_full", "copia_network"})
    if (*code == QLatin1String(known)) return QStringLiteral("portfolio.") + *code;
  return {};
}

// An amber warning line; nothing when there is no text.
QWidget* avviso(const QString& text, QWidget* parent) {
  auto* line = new QLabel(text, parent);
  line->setWordWrap(true);
  line->setContentsMargins(14, 0, 14, 6);
  line->setStyleSheet(QStringLiteral("color: #F59E0B; font-size: 10.5px;"));
  line->setVisible(!text.isEmpty());
  return line;
}

}  // namespace

UnifiedGeneralSettingsPopup::UnifiedGeneralSettingsPopup(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("unified-general-settings"));
  scroll_ = makeSettingsScroll(this);
  const auto later = [this] {
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
  };
  listeners_.emplace_back(backupChoice_, later);
  listeners_.emplace_back(backupBusy_, later);
  listeners_.emplace_back(CopiaSicurezza::instance().avviso, later);
  if (const auto* drive = driveProvider()) {
    driveAvviso_ = drive->avviso();
    listeners_.emplace_back(*driveAvviso_, later);
  }
  watches_.push_back(
      container_.watch(canvasHostConfigProvider, [later](const CanvasHostConfig&) { later(); }));
  rebuild();
  startUnawaited(u"ZR Design: ", _loadPrefs());
  startUnawaited(u"ZR Design: ", _loadICloudState());
}

UnifiedGeneralSettingsPopup::~UnifiedGeneralSettingsPopup() {
  alive_.kill();
}

SettingsPopupShell* UnifiedGeneralSettingsPopup::open(QWidget* screen, ProviderContainer& container,
                                                      std::function<void()> onClose,
                                                      QPointer<QWidget> anchor) {
  auto* body = new UnifiedGeneralSettingsPopup(container);
  return new SettingsPopupShell(
      screen, body,
      SettingsPopupShellOptions{.title = txt(QStringLiteral("workspace.settings_title")),
                                .icon = {},
                                .onClose = std::move(onClose),
                                .maxWidth = 336,
                                .heightFraction = 0.76,
                                .rightInset = 52,
                                .closeOnOutsideTap = true,
                                .anchor = std::move(anchor)});
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_loadPrefs() {
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  if (bridge->syncEditorSettings) bridge->syncEditorSettings();
  _ensureA4Only();
  if (bridge->essentialUi && bridge->setEssentialUi) bridge->setEssentialUi(false);
  co_return;
}

void UnifiedGeneralSettingsPopup::_ensureA4Only() {
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const std::shared_ptr<LibraryStores> stores = container_.read(libraryStoresProvider);
  const auto stored = [&stores](const char* key) -> std::optional<double> {
    if (!stores) return std::nullopt;
    return stores->tenant().getDouble(QString::fromLatin1(key)).value;
  };
  const double width = bridge->docWidthMm.value_or(stored(kDocWidthKey).value_or(210));
  const double height = bridge->docHeightMm.value_or(stored(kDocHeightKey).value_or(297));
  if (std::abs(width - 210) < 2 && std::abs(height - 297) < 2) return;
  if (bridge->applyDocSizeMm) bridge->applyDocSizeMm(210, 297);
  if (!stores) return;
  (void)stores->tenant().setDouble(QString::fromLatin1(kDocWidthKey), 210);
  (void)stores->tenant().setDouble(QString::fromLatin1(kDocHeightKey), 297);
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_loadICloudState() {
  const AliveToken alive = alive_.token();
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const std::shared_ptr<Preferences> store = container_.read(preferencesProvider);
  const std::shared_ptr<CloudProvider> current = registry.resolve(*store);
  bool available = false;
  if (registry.selezionabili().size() >= 2) available = co_await current->isAvailable();
  const bool on = co_await current->isEnabled();
  if (!alive.isAlive()) co_return;
  const bool identity = PortfolioNamespace::installed().has_value();
  const QString copia = CopiaSicurezza::instance().scelta(*store);
  backupChoice_.setValue(copia);
  cloudAvailable_ = available;
  providerId_ = on ? current->id() : QStringLiteral("local");
  identityReady_ = identity;
  rebuild();
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_scegliProvider(QString id) {
  if (busy_ || id == providerId_) co_return;
  const AliveToken alive = alive_.token();
  const bool switchingOn = id != QLatin1String("local");
  const QString previous = providerId_;
  busy_ = true;
  rebuild();
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const std::shared_ptr<Preferences> store = container_.read(preferencesProvider);
  std::vector<QString> spenti;
  std::optional<bool> failed;  // whether for want of a tenancy
  try {
    if (switchingOn) {
      const std::shared_ptr<CloudProvider> provider = registry._perId(id);
      if (!provider) throw std::invalid_argument("provider non selezionabile");
      spenti = co_await registry.accendiSolo(provider);
      registry.select(id, *store);
    } else {
      co_await registry.resolve(*store)->setEnabled(false);
      registry.select(QStringLiteral("local"), *store);
    }
  } catch (const TenancyNotResolvedError&) {
    failed = true;
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("cloud provider switch failed"));
    failed = false;
  }
  if (failed) {
    if (!alive.isAlive()) co_return;
    busy_ = false;
    if (*failed) identityReady_ = false;
    rebuild();
    notice(*failed ? txt(QStringLiteral("portfolio.cloud_waiting_identity"))
                   : replicaError(switchingOn ? id : previous),
           !*failed);
    // A change that failed half-way may have switched a provider on or off: show what
    // holds now rather than the choice from before.
    if (!*failed) co_await _loadICloudState();
    co_return;
  }
  if (!alive.isAlive()) co_return;
  providerId_ = id;
  busy_ = false;
  rebuild();
  if (!spenti.empty()) {
    notice(txt(QStringLiteral("portfolio.replica_sostituita"),
               {{QStringLiteral("provider"), nomeProvider(id)},
                {QStringLiteral("precedente"), nomeProvider(spenti.front())}}),
           false);
  } else if (switchingOn) {
    notice(txt(QStringLiteral("portfolio.replica_enabled"), {{QStringLiteral("provider"), nomeProvider(id)}}),
           false);
  } else {
    notice(txt(QStringLiteral("portfolio.replica_disabled"),
               {{QStringLiteral("provider"), nomeProvider(previous)}}),
           false);
  }
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_scegliCopia(QString id) {
  if (backupBusy_.value() || id == backupChoice_.value()) co_return;
  const AliveToken alive = alive_.token();
  backupBusy_.setValue(true);
  bool ready = id == QLatin1String("none");
  if (!ready) {
    try {
      ready = co_await CloudProviderRegistry::instance().preparaCopia(id);
    } catch (const std::exception&) {
      logCaught(u"ZR Design: ", QStringLiteral("backup not prepared"));
      ready = false;
    }
  }
  if (ready) {
    CopiaSicurezza& copia = CopiaSicurezza::instance();
    copia.imposta(id, *container_.read(preferencesProvider));
    if (id != QLatin1String("none")) copia.pianificaGiro();
  }
  if (!alive.isAlive()) co_return;
  backupBusy_.setValue(false);
  if (ready) {
    backupChoice_.setValue(id);
  } else {
    notice(txt(QStringLiteral("portfolio.copia_error")), true);
  }
}

void UnifiedGeneralSettingsPopup::askResetBrushes() {
  if (resetQuestion_ || !brushesColumn_) return;
  // Every brush change saved so far goes: the artist says so first.
  resetQuestion_ = new QWidget(brushesColumn_->parentWidget());
  resetQuestion_->setObjectName(QStringLiteral("pennelli-ripristina-domanda"));
  auto* column = new QVBoxLayout(resetQuestion_);
  column->setContentsMargins(14, 4, 14, 8);
  QLabel* title = settings_kit::makeLabel(txt(QStringLiteral("design.brush_studio_reset_confirm_title")),
                                          12.5, QFont::DemiBold, settings_kit::text(), resetQuestion_);
  column->addWidget(title);
  QLabel* body = settings_kit::makeLabel(txt(QStringLiteral("design.brush_studio_reset_confirm_body")), 11,
                                         QFont::Normal, settings_kit::text(0.6), resetQuestion_);
  body->setWordWrap(true);
  column->addWidget(body);
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton(txt(QStringLiteral("common.cancel")), resetQuestion_);
  cancel->setObjectName(QStringLiteral("pennelli-ripristina-annulla"));
  auto* yes = new QPushButton(txt(QStringLiteral("design.brush_studio_reset_confirm")), resetQuestion_);
  yes->setObjectName(QStringLiteral("pennelli-ripristina-conferma"));
  yes->setStyleSheet(QStringLiteral("color:#D92D20; font-weight:600;"));
  const auto close = [this] {
    if (!resetQuestion_) return;
    resetQuestion_->hide();
    resetQuestion_->deleteLater();
    resetQuestion_ = nullptr;
  };
  connect(cancel, &QPushButton::clicked, this, close);
  connect(yes, &QPushButton::clicked, this, [this, close] {
    close();
    startUnawaited(u"ZR Design: ", _resetBrushes());
  });
  buttons->addWidget(cancel);
  buttons->addWidget(yes);
  column->addLayout(buttons);
  brushesColumn_->addWidget(resetQuestion_);
  resetQuestion_->show();
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_importBrushArchive() {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<Preferences> store = container_.read(preferencesProvider);
  const std::vector<QString> ids = co_await importBrushArchiveFormat(this, container_);
  if (!alive.isAlive() || ids.empty()) co_return;
  co_await UserBrushPrefs::saveFromRegistry(*store);
  if (!alive.isAlive()) co_return;
  notice(
      txt(QStringLiteral("design.brush_imported_ok"), {{QStringLiteral("n"), QString::number(ids.size())}}),
      false);
}

QCoro::Task<> UnifiedGeneralSettingsPopup::_resetBrushes() {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<Preferences> store = container_.read(preferencesProvider);
  co_await UserBrushPrefs::clearSaved(*store);
  co_await DesignBrushFactory::reloadBuiltInDefaults();
  co_await UserBrushPrefs::saveFromRegistry(*store);
  if (!alive.isAlive()) co_return;
  notice(txt(QStringLiteral("design.brush_studio_reset_done")), false);
}

bool UnifiedGeneralSettingsPopup::notaCronologia() const {
  if (providerId_ == QLatin1String("local")) return false;
  const std::shared_ptr<CloudProvider> provider = CloudProviderRegistry::instance()._perId(providerId_);
  return provider && !provider->conservaCronologia();
}

void UnifiedGeneralSettingsPopup::notice(const QString& text, bool error) {
  AvvisoOpzioni options = AvvisoOpzioni::diErrore(error);
  if (!error) options.durataMs = 3000;
  mostraAvviso(this, text, options);
}

void UnifiedGeneralSettingsPopup::rebuild() {
  resetQuestion_ = nullptr;
  QWidget* body = nullptr;
  QVBoxLayout* column = newSettingsBody(body);
  const CanvasHostConfig& host = container_.read(canvasHostConfigProvider);
  if (host.callbacks.buildSystemSection) {
    column->addWidget(host.callbacks.buildSystemSection(body));
    column->addWidget(new SettingsThinDivider(body));
  }
  column->addWidget(buildStorageSection(body));
  column->addWidget(buildBrushesSection(body));
  if (host.callbacks.buildAccountSection) {
    column->addWidget(new SettingsThinDivider(body));
    column->addWidget(host.callbacks.buildAccountSection(body));
  }
  column->addStretch(1);
  replaceSettingsBody(scroll_, body);
}

QWidget* UnifiedGeneralSettingsPopup::buildStorageSection(QWidget* parent) {
  const auto [section, column] = newSettingsSection(parent, QStringLiteral("sezione-archivio"));
  const std::vector<std::shared_ptr<CloudProvider>> providers =
      CloudProviderRegistry::instance().selezionabili();
  if (providers.size() < 2) {
    section->hide();
    return section;
  }
  column->addWidget(new SettingsSectionLabel(txt(QStringLiteral("workspace.settings_storage")), section));
  std::vector<std::pair<QString, QString>> options;
  for (const auto& p : providers) options.emplace_back(p->id(), nomeProvider(p->id()));
  const AliveToken alive = alive_.token();
  auto* chips = new SettingsChipRow<QString>(
      glyphIcon(QStringLiteral("\u2601"), 15), txt(QStringLiteral("portfolio.cloud_provider")), providerId_,
      options,
      [this, alive](QString id) {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", _scegliProvider(std::move(id)));
      },
      cloudAvailable_ && !busy_ && identityReady_, section);
  chips->setObjectName(QStringLiteral("provider-chips"));
  column->addWidget(chips);
  QString note = QStringLiteral("portfolio.icloud_hint");
  if (!identityReady_) {
    note = QStringLiteral("portfolio.cloud_waiting_identity");
  } else if (!cloudAvailable_) {
    note = QStringLiteral("portfolio.icloud_unavailable_hint");
  } else if (providerId_ == QLatin1String("orvcloud")) {
    note = QStringLiteral("portfolio.orvcloud_hint");
  } else if (providerId_ == QLatin1String("drive")) {
    note = QStringLiteral("portfolio.drive_hint");
  }
  QLabel* noteLabel = testoSotto(txt(note), section);
  noteLabel->setObjectName(QStringLiteral("provider-nota"));
  column->addWidget(noteLabel);
  if (const DriveCloudProvider* drive = driveProvider()) {
    const QString key = driveAvvisoKey(drive->avviso()->value());
    QWidget* warning = avviso(key.isEmpty() ? QString() : txt(key), section);
    warning->setObjectName(QStringLiteral("avviso-drive"));
    column->addWidget(warning);
  }
  if (notaCronologia()) {
    QLabel* history = testoSotto(txt(QStringLiteral("portfolio.orvcloud_history_local_only")), section);
    history->setObjectName(QStringLiteral("nota-cronologia"));
    column->addWidget(history);
  }
  column->addWidget(buildCopiaSection(section));
  return section;
}

QWidget* UnifiedGeneralSettingsPopup::buildCopiaSection(QWidget* parent) {
  const auto [section, column] = newSettingsSection(parent, QStringLiteral("sezione-copia"));
  const std::vector<QString> offered = CopiaSicurezza::instance().offribili(providerId_);
  if (offered.empty()) {
    section->hide();
    return section;
  }
  std::vector<std::pair<QString, QString>> options{
      {QStringLiteral("none"), txt(QStringLiteral("portfolio.copia_none"))}};
  for (const QString& id : offered) options.emplace_back(id, _nomeDestinazione(id));
  const AliveToken alive = alive_.token();
  column->addWidget(new SettingsChipRow<QString>(
      glyphIcon(QStringLiteral("\u2601"), 15), txt(QStringLiteral("portfolio.copia_label")),
      backupChoice_.value(), options,
      [this, alive](QString id) {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", _scegliCopia(std::move(id)));
      },
      !backupBusy_.value() && !busy_, section));
  const bool off = backupChoice_.value() == QLatin1String("none");
  column->addWidget(testoSotto(
      txt(off ? QStringLiteral("portfolio.copia_hint") : QStringLiteral("portfolio.copia_on_hint")),
      section));
  const QString key = copiaAvvisoKey(CopiaSicurezza::instance().avviso.value());
  column->addWidget(avviso(key.isEmpty() ? QString() : txt(key), section));
  return section;
}

QWidget* UnifiedGeneralSettingsPopup::buildBrushesSection(QWidget* parent) {
  const SettingsSection made = newSettingsSection(parent, QStringLiteral("sezione-pennelli"));
  QWidget* section = made.widget;
  brushesColumn_ = made.column;
  brushesColumn_->addWidget(new SettingsThinDivider(section));
  brushesColumn_->addWidget(
      new SettingsSectionLabel(txt(QStringLiteral("workspace.settings_brushes")), section));
  QLabel* hint = testoSotto(txt(QStringLiteral("design.brush_studio_import_export_hint")), section);
  hint->setObjectName(QStringLiteral("pennelli-suggerimento"));
  brushesColumn_->addWidget(hint);
  const auto tileRow = [] {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(14, 4, 14, 4);
    return row;
  };
  const AliveToken alive = alive_.token();
  QHBoxLayout* packs = tileRow();
  // Both actions report over the popup: a rebuild of the section does not drop their
  // notices, a closed popup does.
  auto* exportTile = new SettingsActionBtn(
      glyphIcon(QStringLiteral("\u2B06"), 16), txt(QStringLiteral("design.brush_studio_export_json")),
      [this, alive] {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", BrushPackIo::exportJsonPack(this, container_));
      },
      false, section);
  exportTile->setObjectName(QStringLiteral("pennelli-esporta"));
  auto* importTile = new SettingsActionBtn(
      glyphIcon(QStringLiteral("\u2B07"), 16), txt(QStringLiteral("design.brush_studio_import_json")),
      [this, alive] {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", BrushPackIo::importJsonPack(this, container_));
      },
      false, section);
  importTile->setObjectName(QStringLiteral("pennelli-importa"));
  packs->addWidget(exportTile, 1);
  packs->addWidget(importTile, 1);
  brushesColumn_->addLayout(packs);
  QHBoxLayout* row = tileRow();
  auto* archive = new SettingsActionBtn(
      glyphIcon(QStringLiteral("\U0001F58C"), 16), txt(QStringLiteral("design.brush_import_set")),
      [this, alive] {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", _importBrushArchive());
      },
      false, section);
  archive->setObjectName(QStringLiteral("pennelli-archivio"));
  row->addWidget(archive, 1);
  auto* reset = new SettingsActionBtn(
      glyphIcon(QStringLiteral("\u21BB"), 16), txt(QStringLiteral("design.brush_studio_reset")),
      [this] { askResetBrushes(); }, true, section);
  reset->setObjectName(QStringLiteral("pennelli-ripristina"));
  row->addWidget(reset);
  brushesColumn_->addLayout(row);
  return section;
}

}  // namespace orv::ui
