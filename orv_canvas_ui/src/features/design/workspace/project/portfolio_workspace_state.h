#pragma once

// The portfolio screen's one state object: the rows it loaded from the library's stores,
// the section, search, filters, period, open weeks, selection and detail choice, and the
// cloud status and usage it follows. Loading, the background refresh from the cloud and the
// item actions are its operations; the page, lists, panels and show rows are groups of their
// own files that read it and change it through `aggiorna`.

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/richiesta_apertura_progetto.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/status.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

class QWidget;

namespace orv {
struct PickedFile;
}

namespace orv::ui {

class CanvasApi;
class Cloud;
class CloudProviderRegistry;
class LibraryStores;
class PortfolioPreviewLoader;
class PortfolioThumbBackfill;
struct LibraryPlace;

// A failed store write stops the action: the error reaches the caller's error hooks.
void seFallisce(const Status& status);

// The sections of the portfolio screen, in the order of the side bar.
enum class PortfolioVoce { progetti, clienti, galleria, riferimenti };
QString nomeVoce(PortfolioVoce voce);

enum class _TipoScelta { bozza, galleria, cliente };

// The item shown in the detail panel: a draft id, a portfolio project id or a client key.
struct _Scelta {
  _TipoScelta tipo;
  QString id;
  friend bool operator==(const _Scelta&, const _Scelta&) = default;
};

class _PortfolioWorkspaceState {
 public:
  // What the screen is given: the library, the workspace's commands and the platform.
  struct Servizi {
    std::shared_ptr<LibraryStores> stores{};
    TimerService* timers = nullptr;
    Cloud* cloud = nullptr;
    CloudProviderRegistry* registry = nullptr;
    std::function<QCoro::Task<EsitoCambioProgetto>(RichiestaAperturaProgetto)> openProject{};
    std::function<QCoro::Task<std::optional<PickedFile>>()> scegliFoto{};
    // The back end, for the gallery show's AI texts.
    std::shared_ptr<CanvasApi> api{};
    // The time-lapse player, the client proposal page and the time-lapse settings, given
    // the draft or work id and its title; nothing opens while the workspace gives none.
    std::function<void(const QString& draftId, const QString& title)> openReplay{};
    std::function<void(const QString& projectId, const QString& title)> openLavora{};
    std::function<void(const QString& draftId)> openReplaySettings{};
    // The clock the weeks are read by.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  };

  static constexpr const char* kAll = "all";
  static constexpr const char* kNuovoProgetto = "#nuovo-progetto";

  _PortfolioWorkspaceState(Servizi servizi, QWidget* context);
  ~_PortfolioWorkspaceState();
  _PortfolioWorkspaceState(const _PortfolioWorkspaceState&) = delete;
  _PortfolioWorkspaceState& operator=(const _PortfolioWorkspaceState&) = delete;

  // initState: loads, and follows the sync status and the store revision.
  void initState();
  // The screen counts as open while it is shown: hidden under the editor it no longer
  // holds back the editor's save thumbnails.
  void _sulloSchermo(bool shown);
  // dispose: stops every listener and timer; nothing after it changes the state.
  void dispose();
  bool mounted() const { return alive_.isAlive(); }
  AliveToken token() const { return alive_.token(); }
  // A state update: the page follows the members.
  void aggiorna();
  std::function<void()> onAggiorna;
  QWidget* context() const { return context_; }
  const Servizi& servizi() const { return servizi_; }
  std::shared_ptr<LibraryStores> stores() const { return servizi_.stores; }
  QDateTime now() const { return servizi_.now(); }

  // Loading.
  QCoro::Task<> _load();
  QCoro::Task<> _readEntriesIntoState();
  QCoro::Task<> _backgroundCloudRefresh();
  void _prefetchThumbnails(const std::vector<Json>& portfolioRows, const std::vector<Json>& drafts);
  void _chiediContoNuvolaDopoLaGriglia();
  QCoro::Task<> _loadIcloudUsage();
  void _onStoreRevisionChanged();
  void _onICloudStatusChanged(CloudSyncStatus status);
  void _ensureStyleCategories();

  // Period and weeks.
  QString _effectiveDraftPeriod() const;
  std::vector<QString> _draftPeriodKeys() const;
  void _onDraftPeriodChanged(const QString& key);
  void _pruneSelectionOutsideDraftPeriod();
  void _sincronizzaSettimaneChiuse();
  void _toggleSettimana(const QString& key);
  std::vector<QString> _bozzeScelte() const;
  std::optional<_Scelta> _sceltaValida(const std::optional<_Scelta>& scelta) const;

  // Item actions.
  QCoro::Task<> _apri(RichiestaAperturaProgetto richiesta, QString marked);
  void _openDraft(const QString& id);
  void _createNewProject();
  void _avvisa(const QString& text);
  QString _titoloDi(const QString& id, bool isDraft) const;
  QCoro::Task<bool> _confermaElimina(QString title);
  QCoro::Task<> _eliminaUno(QString id, bool isDraft);
  QCoro::Task<> _deleteEntryNoConfirm(QString id, bool isDraft);
  QCoro::Task<> _deleteSelected();
  QCoro::Task<> _collegaCliente(QString draftId);
  QCoro::Task<std::optional<QString>> _askGroupName(QString initial = {});
  static QString _newPileId();
  QCoro::Task<> _spostaNelGruppo(std::vector<QString> draftIds);
  QCoro::Task<> _moveDraftsToPile(std::vector<QString> draftIds, std::optional<QString> pileId);
  QCoro::Task<> _togliDalGruppo(QString draftId);
  QCoro::Task<> _stackDrafts(QString dragged, QString target);
  QCoro::Task<> _ungroupPile(QString pileId);
  QCoro::Task<> _renamePile(QString pileId);
  QCoro::Task<> _togliProgettiVuoti();
  QCoro::Task<> _spostaNeiRiferimenti(QString projectId);
  QCoro::Task<> _addReference();
  void _openReplay(const QString& draftId, const QString& title);
  void _openLavora(const QString& projectId, const QString& title);
  void _openReplaySettings(const QString& draftId);
  // Pages over the screen.
  QCoro::Task<> _openMostra(QString projectId);
  QCoro::Task<> _openReferenceStyle(QString styleId);

  // Shows a page over the screen until it closes itself.
  std::function<void(QWidget* page)> mostraPagina;
  // Whether a draft is open in the editor now; merges and deletions of it are refused.
  std::function<bool(const QString& draftId)> bozzaMontata;

  // Members (see the header comment).
  std::vector<Json> _drafts;
  std::vector<Json> _gallery;
  std::vector<Json> _references;
  QMap<QString, QString> _categoryLabels;
  QMap<QString, QString> _pileNames;
  bool _loading = true;
  bool _loadedOnce = false;
  CloudSyncStatus _syncStatus = CloudSyncStatus::idle;
  TimerHandle _statusTimer;
  bool _cloudAvailable = false;
  bool _cloudEnabled = false;
  std::optional<CloudUsage> _cloudUsage;
  bool _usageLoading = false;
  bool _usageAsked = false;
  bool _usageBusy = false;
  PortfolioVoce _voce = PortfolioVoce::progetti;
  QString _ricerca;
  std::optional<QString> _gruppo;
  std::optional<_Scelta> _scelta;
  bool _selezione = false;
  // In selection order.
  std::vector<QString> _scelti;
  ValueNotifier<std::optional<QString>> _apertura;
  QString _draftPeriod = QString::fromLatin1(kAll);
  QSet<QString> _settimaneChiuse;
  QSet<QString> _settimaneViste;
  bool _refreshing = false;
  bool _rescanFatto = false;
  bool _potaturaPermessa = false;
  // Where each section's list was scrolled to.
  QMap<QString, int> scorrimento;

  bool scelto(const QString& id) const;
  // The screen's thumbnails: the backfill that makes missing ones and the loader of them.
  std::unique_ptr<PortfolioThumbBackfill> backfill;
  std::unique_ptr<PortfolioPreviewLoader> loader;

 private:
  LibraryPlace place() const;

  std::unique_ptr<TimerService> ownTimers_;
  Servizi servizi_;
  QPointer<QWidget> context_;
  AliveFlag alive_;
  bool counted_ = false;
  ListenerSubscription statusWatch_;
  ListenerSubscription revisionWatch_;
  TimerHandle usageAfterFrame_;
};

}  // namespace orv::ui
