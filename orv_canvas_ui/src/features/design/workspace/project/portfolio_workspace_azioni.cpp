// The portfolio screen's item actions: opening in place, deleting with a confirmation,
// linking clients, grouping drafts, removing empty drafts and adding references.

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include <qcoro/qcorofuture.h>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_gallery_show_page.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_reference_album_page.h"
#include "orv_canvas_ui/src/features/portfolio/stores/draft_piles_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/file_picker.h"

namespace orv::ui {
namespace {

bool holds(const std::vector<Json>& rows, const QString& id) {
  return std::any_of(rows.begin(), rows.end(), [&](const Json& row) { return testoDiRiga(row, "id") == id; });
}

const Json* rowOf(const std::vector<Json>& rows, const QString& id) {
  for (const Json& row : rows) {
    if (testoDiRiga(row, "id") == id) return &row;
  }
  return nullptr;
}

// Shows the page over the screen; ends when it closes.
template <typename Page>
QFuture<void> mostraFinoAllaChiusura(const std::function<void(QWidget*)>& show, Page* page) {
  auto closed = std::make_shared<QPromise<void>>();
  closed->start();
  page->onClose = [closed] { closed->finish(); };
  show(page);
  return closed->future();
}

}  // namespace

QCoro::Task<> _PortfolioWorkspaceState::_apri(RichiestaAperturaProgetto richiesta, QString marked) {
  if (_apertura.value() || !servizi_.openProject) co_return;
  const AliveToken alive = token();
  _apertura.setValue(marked);
  EsitoCambioProgetto esito;
  try {
    esito = co_await servizi_.openProject(std::move(richiesta));
  } catch (...) {
    if (alive.isAlive()) _apertura.setValue(std::nullopt);
    throw;
  }
  if (!alive.isAlive()) co_return;
  _apertura.setValue(std::nullopt);
  if (esito == EsitoCambioProgetto::giaInCorso) _avvisa(testoDi("portfolio.open_busy"));
  if (esito == EsitoCambioProgetto::smontato) _avvisa(testoDi("portfolio.open_aborted"));
  if (esito == EsitoCambioProgetto::salvataggioFallito) {
    mostraAvviso(context_, testoDi("portfolio.open_save_failed"), AvvisoOpzioni::diErrore());
  }
}

void _PortfolioWorkspaceState::_openDraft(const QString& id) {
  _apri({.bozza = id}, id);
}

void _PortfolioWorkspaceState::_createNewProject() {
  _apri({}, QString::fromLatin1(kNuovoProgetto));
}

void _PortfolioWorkspaceState::_openReplay(const QString& draftId, const QString& title) {
  if (servizi_.openReplay) servizi_.openReplay(draftId, title);
}

void _PortfolioWorkspaceState::_openLavora(const QString& projectId, const QString& title) {
  if (servizi_.openLavora) servizi_.openLavora(projectId, title);
}

void _PortfolioWorkspaceState::_openReplaySettings(const QString& draftId) {
  if (servizi_.openReplaySettings) servizi_.openReplaySettings(draftId);
}

void _PortfolioWorkspaceState::_avvisa(const QString& text) {
  AvvisoOpzioni options;
  options.durataMs = 2000;
  mostraAvviso(context_, text, options);
}

QString _PortfolioWorkspaceState::_titoloDi(const QString& id, bool isDraft) const {
  const Json* row = rowOf(isDraft ? _drafts : _gallery, id);
  if (!row) return testoDi("portfolio.pag_senza_titolo");
  const QString shown = titoloDaMostrare(testoDiRiga(*row, "title"));
  return shown.isEmpty() ? testoDi("portfolio.pag_senza_titolo") : shown;
}

QCoro::Task<bool> _PortfolioWorkspaceState::_confermaElimina(QString title) {
  const QString body = testoDi("portfolio.pag_elimina_corpo");
  const QString confirm = testoDi("portfolio.pag_elimina");
  co_return co_await chiediConferma(context_, title, body, confirm,
                                    QStringLiteral("portfolio_elimina_conferma"), true);
}

QCoro::Task<> _PortfolioWorkspaceState::_eliminaUno(QString id, bool isDraft) {
  const AliveToken alive = token();
  if (isDraft && bozzaMontata && bozzaMontata(id)) {
    _avvisa(testoDi("portfolio.bozza_aperta"));
    co_return;
  }
  const QString question =
      testoDi("portfolio.pag_elimina_titolo", {{QStringLiteral("titolo"), _titoloDi(id, isDraft)}});
  const bool yes = co_await _confermaElimina(question);
  if (!yes || !alive.isAlive()) co_return;
  co_await _deleteEntryNoConfirm(id, isDraft);
  if (!alive.isAlive()) co_return;
  _scelta.reset();
  aggiorna();
  co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_deleteEntryNoConfirm(QString id, bool isDraft) {
  const std::shared_ptr<LibraryStores> stores = servizi_.stores;
  const AliveToken alive = token();
  const Status removed = isDraft ? co_await stores->drafts().removeDraft(id)
                                 : co_await stores->portfolio().removeEntryAndFiles(id);
  seFallisce(removed);
  if (alive.isAlive()) std::erase(_scelti, id);
}

QCoro::Task<> _PortfolioWorkspaceState::_deleteSelected() {
  const AliveToken alive = token();
  if (_scelti.empty()) {
    _avvisa(testoDi("portfolio.pag_nessuno_selezionato"));
    co_return;
  }
  const std::vector<QString> ids = _scelti;
  for (const QString& id : ids) {
    if (bozzaMontata && holds(_drafts, id) && bozzaMontata(id)) {
      _avvisa(testoDi("portfolio.bozza_aperta"));
      co_return;
    }
  }
  const QString question =
      testoDi("portfolio.pag_elimina_tanti", {{QStringLiteral("n"), QString::number(ids.size())}});
  const bool yes = co_await _confermaElimina(question);
  if (!yes || !alive.isAlive()) co_return;
  // Each id by both lists: one in neither (gone meanwhile) is skipped, not taken for a work.
  const std::vector<Json> drafts = _drafts;
  const std::vector<Json> gallery = _gallery;
  for (const QString& id : ids) {
    const bool isDraft = holds(drafts, id);
    if (!isDraft && !holds(gallery, id)) continue;
    co_await _deleteEntryNoConfirm(id, isDraft);
    if (!alive.isAlive()) co_return;
  }
  _selezione = false;
  _scelta.reset();
  aggiorna();
  co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_collegaCliente(QString draftId) {
  const AliveToken alive = token();
  _DialogoTesto::Opzioni options{.titolo = testoDi("portfolio.pag_collega_cliente"),
                                 .suggerimento = testoDi("portfolio.pag_nome_cliente"),
                                 .chiaveCampo = QStringLiteral("portfolio_cliente_nome"),
                                 .salva = testoDi("common.ok"),
                                 .chiaveSalva = QStringLiteral("portfolio_cliente_collega")};
  const std::optional<QString> name = co_await chiediTesto(context_, std::move(options));
  if (!name || name->isEmpty() || !alive.isAlive()) co_return;
  seFallisce(servizi_.stores->drafts().setClient(draftId, QStringLiteral("name:") + name->toLower(), *name));
  if (!alive.isAlive()) co_return;
  _scelti.clear();
  _selezione = false;
  aggiorna();
  co_await _load();
}

QCoro::Task<std::optional<QString>> _PortfolioWorkspaceState::_askGroupName(QString initial) {
  _DialogoTesto::Opzioni options{.titolo = testoDi("portfolio.group_name"),
                                 .iniziale = initial,
                                 .suggerimento = testoDi("portfolio.group_unnamed"),
                                 .chiaveCampo = QStringLiteral("portfolio_gruppo_nome"),
                                 .vuotoPermesso = true};
  const std::optional<QString> name = co_await chiediTesto(context_, std::move(options));
  if (!name || name->isEmpty()) co_return std::nullopt;
  co_return name;
}

QString _PortfolioWorkspaceState::_newPileId() {
  return QStringLiteral("pile_") + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
}

QCoro::Task<> _PortfolioWorkspaceState::_spostaNelGruppo(std::vector<QString> draftIds) {
  if (draftIds.empty()) co_return;
  const AliveToken alive = token();
  std::vector<std::pair<QString, QString>> groups;
  for (const auto& [pile, drafts] : PortfolioPaginaDati::gruppi(_drafts)) {
    const QString name = _pileNames.value(pile);
    groups.emplace_back(pile, name.isEmpty() ? testoDi("portfolio.group_unnamed") : name);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second.toLower() < b.second.toLower(); });
  const QString nuovo = QStringLiteral("\u0001nuovo");
  std::vector<VoceDiLista> voci{{.valore = nuovo,
                                 .testo = testoDi("portfolio.pag_nuovo_gruppo"),
                                 .icona = glyphIcon(QStringLiteral("+")),
                                 .chiave = QStringLiteral("portfolio_gruppo_nuovo")}};
  for (const auto& [pile, name] : groups) {
    int count = 0;
    for (const Json& row : _drafts) count += testoDiRiga(row, "pileId") == pile ? 1 : 0;
    voci.push_back({.valore = pile, .testo = name, .sotto = QString::number(count)});
  }
  const QString heading = testoDi("portfolio.pag_sposta_gruppo");
  const std::optional<QString> chosen = co_await scegliDallaLista(context_, heading, voci);
  if (!chosen || !alive.isAlive()) co_return;
  co_await _moveDraftsToPile(std::move(draftIds), *chosen == nuovo ? std::nullopt : chosen);
}

QCoro::Task<> _PortfolioWorkspaceState::_moveDraftsToPile(std::vector<QString> draftIds,
                                                          std::optional<QString> pileId) {
  const AliveToken alive = token();
  std::optional<QString> newName;
  if (!pileId) {
    newName = co_await _askGroupName();
    if (!newName || !alive.isAlive()) co_return;
    pileId = _newPileId();
  }
  for (const QString& id : draftIds) seFallisce(servizi_.stores->drafts().setPile(id, pileId));
  // Named only once its drafts are in it: naming reloads the screen, and a reload prunes
  // the named groups no draft uses.
  if (newName) seFallisce(DraftPilesStore::rename(place(), *newName, *pileId));
  if (!alive.isAlive()) co_return;
  _scelti.clear();
  _selezione = false;
  aggiorna();
  co_await _load();
  if (alive.isAlive()) mostraAvviso(context_, testoDi("portfolio.moved_to_group"));
}

QCoro::Task<> _PortfolioWorkspaceState::_togliDalGruppo(QString draftId) {
  seFallisce(servizi_.stores->drafts().setPile(draftId, std::nullopt));
  if (mounted()) co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_stackDrafts(QString dragged, QString target) {
  if (dragged == target) co_return;
  const auto pileOf = [this](const QString& id) -> std::optional<QString> {
    const Json* row = rowOf(_drafts, id);
    const QString pile = row ? testoDiRiga(*row, "pileId") : QString();
    return pile.isEmpty() ? std::nullopt : std::optional<QString>(pile);
  };
  const std::optional<QString> destination = pileOf(target).value_or(_newPileId());
  const std::optional<QString> draggedPile = pileOf(dragged);
  std::vector<QString> moving;
  for (const Json& row : _drafts) {
    const QString id = testoDiRiga(row, "id");
    if (draggedPile ? testoDiRiga(row, "pileId") == *draggedPile : id == dragged) moving.push_back(id);
  }
  DraftsStore& drafts = servizi_.stores->drafts();
  seFallisce(drafts.setPile(target, destination));
  for (const QString& id : moving) seFallisce(drafts.setPile(id, destination));
  if (mounted()) co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_ungroupPile(QString pileId) {
  for (const Json& row : std::vector<Json>(_drafts)) {
    if (testoDiRiga(row, "pileId") == pileId) {
      seFallisce(servizi_.stores->drafts().setPile(testoDiRiga(row, "id"), std::nullopt));
    }
  }
  seFallisce(DraftPilesStore::remove(place(), pileId));
  if (mounted()) co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_renamePile(QString pileId) {
  const AliveToken alive = token();
  const std::optional<QString> name = co_await _askGroupName(_pileNames.value(pileId));
  if (!name || !alive.isAlive()) co_return;
  seFallisce(DraftPilesStore::rename(place(), *name, pileId));
}

QCoro::Task<> _PortfolioWorkspaceState::_togliProgettiVuoti() {
  const AliveToken alive = token();
  std::vector<QString> empty = servizi_.stores->drafts().bozzeVuote();
  if (!alive.isAlive()) co_return;
  if (empty.empty()) {
    _avvisa(testoDi("portfolio.vuoti_nessuno"));
    co_return;
  }
  const QString n = QString::number(empty.size());
  const QString title = testoDi("portfolio.vuoti_titolo", {{QStringLiteral("n"), n}});
  const QString body = testoDi("portfolio.vuoti_corpo");
  const QString confirm = testoDi("portfolio.vuoti_togli", {{QStringLiteral("n"), n}});
  const bool yes = co_await chiediConferma(context_, title, body, confirm,
                                           QStringLiteral("portfolio_vuoti_conferma"), false);
  if (!yes || !alive.isAlive()) co_return;
  const int removed = co_await servizi_.stores->drafts().togliBozzeVuote(std::move(empty));
  if (!alive.isAlive()) co_return;
  _avvisa(testoDi("portfolio.vuoti_tolti", {{QStringLiteral("n"), QString::number(removed)}}));
  co_await _readEntriesIntoState();
}

QCoro::Task<> _PortfolioWorkspaceState::_spostaNeiRiferimenti(QString projectId) {
  const AliveToken alive = token();
  std::vector<VoceDiLista> voci;
  for (const QString& style : TattooStyleCatalog::ids()) {
    voci.push_back({.valore = style,
                    .testo = TattooStyleCatalog::label(style),
                    .chiave = QStringLiteral("portfolio_stile_scelta_") + style});
  }
  const QString heading = testoDi("portfolio.pag_scegli_stile");
  const std::optional<QString> style = co_await scegliDallaLista(context_, heading, voci);
  if (!style || !alive.isAlive()) co_return;
  _scelta.reset();
  aggiorna();
  const std::shared_ptr<LibraryStores> stores = servizi_.stores;
  std::optional<QByteArray> png = stores->portfolio().previewPngIfExists(projectId);
  if (!png || png->isEmpty()) png = stores->portfolio().thumbPngIfExists(projectId);
  if (!png || png->isEmpty()) {
    if (alive.isAlive()) mostraAvviso(context_, testoDi("design.export_error"), AvvisoOpzioni::diErrore());
    co_return;
  }
  const Json* row = rowOf(_gallery, projectId);
  const std::optional<QString> title =
      row ? std::optional<QString>(titoloDaMostrare(testoDiRiga(*row, "title"))) : std::nullopt;
  seFallisce(stores->references().addReference(*png, *style, title));
  seFallisce(co_await stores->portfolio().removeEntryAndFiles(projectId));
  if (!alive.isAlive()) co_return;
  co_await _load();
  if (alive.isAlive()) mostraAvviso(context_, testoDi("portfolio.moved_to_reference"));
}

QCoro::Task<> _PortfolioWorkspaceState::_addReference() {
  const AliveToken alive = token();
  auto chosen = std::make_shared<QString>(TattooStyleCatalog::ids().front());
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(context_.data(), [chosen](CanvasDialogClose<bool> close) -> QWidget* {
        auto* card = new QWidget();
        card->setObjectName(QStringLiteral("portfolio_aggiungi_riferimento_dialogo"));
        card->setStyleSheet(QStringLiteral("#portfolio_aggiungi_riferimento_dialogo{background:white;}"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setFixedWidth(340);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 16);
        auto* title = new QLabel(QStringLiteral("Aggiungi riferimento"), card);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
        column->addWidget(new QLabel(QStringLiteral("Stile"), card));
        auto* styles = new QComboBox(card);
        styles->setObjectName(QStringLiteral("portfolio_riferimento_stile"));
        for (const QString& style : TattooStyleCatalog::ids())
          styles->addItem(TattooStyleCatalog::label(style), style);
        QObject::connect(styles, &QComboBox::currentIndexChanged, styles,
                         [styles, chosen](int) { *chosen = styles->currentData().toString(); });
        column->addWidget(styles);
        auto* cancel = new QPushButton(S::current()->t(QStringLiteral("common.cancel")), card);
        auto* pick = new QPushButton(QStringLiteral("Scegli foto"), card);
        pick->setObjectName(QStringLiteral("portfolio_riferimento_scegli_foto"));
        QObject::connect(cancel, &QPushButton::clicked, cancel, [close] { close(false); });
        QObject::connect(pick, &QPushButton::clicked, pick, [close] { close(true); });
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(pick);
        column->addLayout(buttons);
        return card;
      });
  const std::optional<bool> yes = co_await answer;
  if (!yes.value_or(false) || !alive.isAlive() || !servizi_.scegliFoto) co_return;
  const std::optional<PickedFile> photo = co_await servizi_.scegliFoto();
  if (!photo || !alive.isAlive()) co_return;
  const QByteArray bytes = byteDellaFoto(*photo);
  if (!eUnaFoto(bytes)) {
    _avvisa(testoDi("portfolio.rif_non_una_foto"));
    co_return;
  }
  seFallisce(servizi_.stores->references().addReference(bytes, *chosen, std::nullopt));
  if (alive.isAlive()) co_await _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_openMostra(QString projectId) {
  if (!mostraPagina) co_return;
  const AliveToken alive = token();
  int start = 0;
  for (std::size_t i = 0; i < _gallery.size(); ++i) {
    if (testoDiRiga(_gallery[i], "id") == projectId) start = static_cast<int>(i);
  }
  const std::shared_ptr<LibraryStores> stores = servizi_.stores;
  const LibraryPlace where = place();
  auto* page = new PortfolioGalleryShowPage(
      _gallery, _categoryLabels, start,
      {.loader = loader.get(),
       .portfolio = &stores->portfolio(),
       .api = servizi_.api,
       .categoryIds = [where] { return PortfolioCategoriesStore::loadCategoryIds(where); }});
  co_await mostraFinoAllaChiusura(mostraPagina, page);
  if (alive.isAlive()) _load();
}

QCoro::Task<> _PortfolioWorkspaceState::_openReferenceStyle(QString styleId) {
  if (!mostraPagina) co_return;
  const AliveToken alive = token();
  const std::shared_ptr<LibraryStores> stores = servizi_.stores;
  std::vector<Json> rows;
  for (Json& row : stores->references().loadEntries()) {
    if (testoDiRiga(row, "style") == styleId) rows.push_back(std::move(row));
  }
  if (!alive.isAlive()) co_return;
  auto* page = new PortfolioReferenceAlbumPage(
      styleId, std::move(rows),
      [this, alive] {
        if (alive.isAlive()) _load();
      },
      {.references = &stores->references(), .scegliFoto = servizi_.scegliFoto});
  co_await mostraFinoAllaChiusura(mostraPagina, page);
  if (alive.isAlive()) co_await _load();
}

}  // namespace orv::ui
