#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"
#include "orv_canvas_ui/src/features/portfolio/permesso_di_potare.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/features/portfolio/stores/draft_piles_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

namespace orv::ui {

void seFallisce(const Status& status) {
  if (!status.ok()) throw std::runtime_error(status.error().toStdString());
}

QString nomeVoce(PortfolioVoce voce) {
  switch (voce) {
    case PortfolioVoce::progetti:
      return QStringLiteral("progetti");
    case PortfolioVoce::clienti:
      return QStringLiteral("clienti");
    case PortfolioVoce::galleria:
      return QStringLiteral("galleria");
    case PortfolioVoce::riferimenti:
      return QStringLiteral("riferimenti");
  }
  return {};
}

_PortfolioWorkspaceState::_PortfolioWorkspaceState(Servizi servizi, QWidget* context)
    : servizi_(std::move(servizi)), context_(context) {
  if (!servizi_.timers) {
    ownTimers_ = std::make_unique<QtTimerService>();
    servizi_.timers = ownTimers_.get();
  }
  if (!servizi_.cloud) servizi_.cloud = &Cloud::instance();
  if (!servizi_.registry) servizi_.registry = &CloudProviderRegistry::instance();
  if (servizi_.stores) {
    const std::shared_ptr<LibraryStores> held = servizi_.stores;
    backfill = std::make_unique<PortfolioThumbBackfill>(
        *servizi_.timers, *servizi_.cloud,
        PortfolioThumbBackfill::Fonti{[held](const QString& id, bool isDraft) {
                                        return isDraft ? held->drafts().draftDirectory(id)
                                                       : held->portfolio().projectDirectory(id);
                                      },
                                      [held](const QString& id, bool isDraft) {
                                        return isDraft ? held->drafts().loadProjectJson(id)
                                                       : held->portfolio().loadProjectJson(id);
                                      }});
    loader = std::make_unique<PortfolioPreviewLoader>(held->portfolio(), *backfill);
  }
}

_PortfolioWorkspaceState::~_PortfolioWorkspaceState() {
  dispose();
}

void _PortfolioWorkspaceState::_sulloSchermo(bool shown) {
  if (!alive_.isAlive() || shown == counted_) return;
  counted_ = shown;
  PortfolioASchermo::aperti().setValue(PortfolioASchermo::aperti().value() + (shown ? 1 : -1));
}

void _PortfolioWorkspaceState::initState() {
  _syncStatus = servizi_.registry->status().value();
  statusWatch_ = ListenerSubscription(servizi_.registry->status(), [this] {
    if (mounted()) _onICloudStatusChanged(servizi_.registry->status().value());
  });
  revisionWatch_ = ListenerSubscription(PortfolioStore::revision(), [this] { _onStoreRevisionChanged(); });
  _load();
}

void _PortfolioWorkspaceState::dispose() {
  if (!alive_.isAlive()) return;
  alive_.kill();
  if (counted_) PortfolioASchermo::aperti().setValue(PortfolioASchermo::aperti().value() - 1);
  counted_ = false;
  _statusTimer.cancel();
  usageAfterFrame_.cancel();
  statusWatch_.reset();
  revisionWatch_.reset();
}

void _PortfolioWorkspaceState::aggiorna() {
  if (mounted() && onAggiorna) onAggiorna();
}

LibraryPlace _PortfolioWorkspaceState::place() const {
  return servizi_.stores->place();
}

bool _PortfolioWorkspaceState::scelto(const QString& id) const {
  return std::find(_scelti.begin(), _scelti.end(), id) != _scelti.end();
}

QCoro::Task<> _PortfolioWorkspaceState::_load() {
  const AliveToken alive = token();
  _loading = true;
  aggiorna();
  if (!servizi_.stores) {
    _loading = false;
    _loadedOnce = true;
    aggiorna();
    co_return;
  }
  _ensureStyleCategories();
  if (!alive.isAlive()) co_return;
  co_await _readEntriesIntoState();
  if (!alive.isAlive()) co_return;
  _backgroundCloudRefresh();
}

QCoro::Task<> _PortfolioWorkspaceState::_readEntriesIntoState() {
  const AliveToken alive = token();
  const std::shared_ptr<LibraryStores> stores = servizi_.stores;
  if (!stores) co_return;
  std::vector<Json> portfolioRows = stores->portfolio().loadEntries();
  std::vector<Json> drafts = stores->drafts().loadEntriesVisibili();
  std::vector<Json> references = stores->references().loadEntries();
  QMap<QString, QString> labels = PortfolioCategoriesStore::loadCategoryLabels(place());
  QSet<QString> inUse;
  for (const Json& row : drafts) {
    const QString pile = testoDiRiga(row, "pileId");
    if (!pile.isEmpty()) inUse.insert(pile);
  }
  seFallisce(DraftPilesStore::pruneMissing(place(), inUse, _potaturaPermessa));
  QMap<QString, QString> piles = DraftPilesStore::loadNames(place());
  const QString ns = stores->ns();
  if (!alive.isAlive()) co_return;
  std::vector<Json> gallery = PortfolioStore::galleryEntries(portfolioRows);
  std::map<QString, QString> firme = PortfolioReloadPolicy::signatures(drafts);
  for (auto& [id, firma] : PortfolioReloadPolicy::signatures(gallery)) firme[id] = firma;
  PortfolioPreviewLoader::allineaFirme(ns, std::move(firme));

  _drafts = std::move(drafts);
  _gallery = std::move(gallery);
  _references = std::move(references);
  _categoryLabels = std::move(labels);
  _pileNames = std::move(piles);
  _loading = false;
  _loadedOnce = true;
  _pruneSelectionOutsideDraftPeriod();
  _sincronizzaSettimaneChiuse();
  _scelta = _sceltaValida(_scelta);
  if (_gruppo && !inUse.contains(*_gruppo)) _gruppo.reset();
  aggiorna();
  _chiediContoNuvolaDopoLaGriglia();
  _prefetchThumbnails(portfolioRows, _drafts);
}

QCoro::Task<> _PortfolioWorkspaceState::_backgroundCloudRefresh() {
  if (_refreshing) co_return;
  _refreshing = true;
  const AliveToken alive = token();
  struct Guard {
    _PortfolioWorkspaceState* state;
    AliveToken alive;
    ~Guard() {
      if (alive.isAlive()) state->_refreshing = false;
    }
  } guard{this, alive};
  co_await Cloud::autoEnableIfAvailable(servizi_.stores->prefs());
  if (!alive.isAlive()) co_return;
  const bool pulled = co_await PermessoDiPotare::dalPrimoPull();
  if (!alive.isAlive()) co_return;
  if (pulled) _potaturaPermessa = true;
  co_await _readEntriesIntoState();
  if (!alive.isAlive() || _rescanFatto) co_return;
  _rescanFatto = true;
  const int n =
      servizi_.stores->portfolio().rescanDiskIntoIndex() + servizi_.stores->drafts().rescanDiskIntoIndex();
  if (!alive.isAlive() || n == 0) co_return;
  mostraAvviso(context_, CanvasI18n::instance().t(QStringLiteral("portfolio.recovered_count"),
                                                  {{QStringLiteral("n"), QString::number(n)}}));
  co_await _readEntriesIntoState();
}

void _PortfolioWorkspaceState::_prefetchThumbnails(const std::vector<Json>& portfolioRows,
                                                   const std::vector<Json>& drafts) {
  if (!backfill) return;
  std::vector<QString> draftIds, portfolioIds;
  for (const Json& row : drafts) draftIds.push_back(testoDiRiga(row, "id"));
  for (const Json& row : portfolioRows) {
    const auto it = row.find("hasProject");
    if (it != row.end() && it->is_boolean() && it->get<bool>())
      portfolioIds.push_back(testoDiRiga(row, "id"));
  }
  backfill->prefetch(std::move(draftIds), std::move(portfolioIds));
}

void _PortfolioWorkspaceState::_chiediContoNuvolaDopoLaGriglia() {
  if (_usageAsked) return;
  _usageAsked = true;
  // After the next turn of the event loop, once the grid has been drawn.
  usageAfterFrame_ = servizi_.timers->oneShot(0, [this, alive = token()] {
    if (alive.isAlive()) _loadIcloudUsage();
  });
}

QCoro::Task<> _PortfolioWorkspaceState::_loadIcloudUsage() {
  if (_usageBusy) co_return;
  _usageBusy = true;
  const AliveToken alive = token();
  struct Guard {
    _PortfolioWorkspaceState* state;
    AliveToken alive;
    ~Guard() {
      if (alive.isAlive()) state->_usageBusy = false;
    }
  } guard{this, alive};
  const bool available = servizi_.registry->offreReplica() ? co_await servizi_.cloud->isAvailable() : false;
  if (!alive.isAlive()) co_return;
  const bool enabled = co_await servizi_.cloud->isEnabled();
  if (!alive.isAlive()) co_return;
  const bool changed = available != _cloudAvailable || enabled != _cloudEnabled;
  _cloudAvailable = available;
  _cloudEnabled = enabled;
  if (!available || !enabled) {
    // Without a usage row to show the page stays as it is: it is not built again for nothing.
    if (changed) aggiorna();
    co_return;
  }
  _usageLoading = true;
  aggiorna();
  const CloudUsage usage = co_await servizi_.cloud->usage();
  if (!alive.isAlive()) co_return;
  _cloudUsage = usage;
  _usageLoading = false;
  aggiorna();
}

void _PortfolioWorkspaceState::_onStoreRevisionChanged() {
  if (mounted()) _load();
}

void _PortfolioWorkspaceState::_onICloudStatusChanged(CloudSyncStatus status) {
  _syncStatus = status;
  aggiorna();
  _statusTimer.cancel();
  const auto backToIdle = [this, alive = token()] {
    if (!alive.isAlive()) return;
    _syncStatus = CloudSyncStatus::idle;
    aggiorna();
  };
  if (status == CloudSyncStatus::success) {
    _load();
    if (_usageAsked) _loadIcloudUsage();
    _statusTimer = servizi_.timers->oneShot(4'000'000, backToIdle);
  } else if (status == CloudSyncStatus::error) {
    _statusTimer = servizi_.timers->oneShot(6'000'000, backToIdle);
  }
}

void _PortfolioWorkspaceState::_ensureStyleCategories() {
  std::vector<QString> ids = PortfolioCategoriesStore::loadCategoryIds(place());
  QMap<QString, QString> labels = PortfolioCategoriesStore::loadCategoryLabels(place());
  bool changed = false;
  for (const QString& style : TattooStyleCatalog::ids()) {
    if (std::find(ids.begin(), ids.end(), style) != ids.end()) {
      if (labels.value(style).isEmpty()) {
        labels[style] = TattooStyleCatalog::label(style);
        changed = true;
      }
    } else {
      ids.push_back(style);
      labels[style] = TattooStyleCatalog::label(style);
      changed = true;
    }
  }
  if (!changed) return;
  seFallisce(PortfolioCategoriesStore::saveCategories(place(), ids, labels));
}

std::vector<QString> _PortfolioWorkspaceState::_draftPeriodKeys() const {
  // The weeks of the projects list: drafts of no client.
  return DraftsTimeGroups::weekKeys(
      _drafts, now(), [](const Json& row) { return DraftsTimeGroups::clientKeyOf(row).isEmpty(); });
}

QString _PortfolioWorkspaceState::_effectiveDraftPeriod() const {
  if (_draftPeriod == QLatin1String(kAll)) return _draftPeriod;
  const std::vector<QString> keys = _draftPeriodKeys();
  return std::find(keys.begin(), keys.end(), _draftPeriod) != keys.end() ? _draftPeriod
                                                                         : QString::fromLatin1(kAll);
}

void _PortfolioWorkspaceState::_onDraftPeriodChanged(const QString& key) {
  _draftPeriod = key;
  _pruneSelectionOutsideDraftPeriod();
  aggiorna();
}

void _PortfolioWorkspaceState::_pruneSelectionOutsideDraftPeriod() {
  const QString period = _effectiveDraftPeriod();
  if (_scelti.empty() || period == QLatin1String(kAll)) return;
  std::set<QString> inPeriod;
  for (const DraftTimeGroup& group :
       PortfolioPaginaDati::settimane(PortfolioPaginaDati::progetti(_drafts), period, now())) {
    for (const Json& row : group.drafts) inPeriod.insert(testoDiRiga(row, "id"));
  }
  std::set<QString> draftIds;
  for (const Json& row : _drafts) draftIds.insert(testoDiRiga(row, "id"));
  std::erase_if(_scelti, [&](const QString& id) { return !inPeriod.contains(id) && draftIds.contains(id); });
}

void _PortfolioWorkspaceState::_sincronizzaSettimaneChiuse() {
  const std::vector<QString> keys = _draftPeriodKeys();
  const QSet<QString> present(keys.begin(), keys.end());
  for (const QString& key : keys) {
    if (_settimaneViste.contains(key)) continue;
    _settimaneViste.insert(key);
    if (key != QLatin1String("week")) _settimaneChiuse.insert(key);
  }
  _settimaneViste.intersect(present);
  _settimaneChiuse.intersect(present);
}

void _PortfolioWorkspaceState::_toggleSettimana(const QString& key) {
  if (!_settimaneChiuse.remove(key)) _settimaneChiuse.insert(key);
  aggiorna();
}

std::vector<QString> _PortfolioWorkspaceState::_bozzeScelte() const {
  std::vector<QString> out;
  for (const QString& id : _scelti) {
    if (std::any_of(_drafts.begin(), _drafts.end(),
                    [&](const Json& row) { return testoDiRiga(row, "id") == id; }))
      out.push_back(id);
  }
  return out;
}

std::optional<_Scelta> _PortfolioWorkspaceState::_sceltaValida(const std::optional<_Scelta>& scelta) const {
  if (!scelta) return std::nullopt;
  const auto hasId = [&](const std::vector<Json>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const Json& row) { return testoDiRiga(row, "id") == scelta->id; });
  };
  switch (scelta->tipo) {
    case _TipoScelta::bozza:
      return hasId(_drafts) ? scelta : std::nullopt;
    case _TipoScelta::galleria:
      return hasId(_gallery) ? scelta : std::nullopt;
    case _TipoScelta::cliente:
      return std::any_of(_drafts.begin(), _drafts.end(),
                         [&](const Json& row) { return DraftsTimeGroups::clientKeyOf(row) == scelta->id; })
                 ? scelta
                 : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orv::ui
