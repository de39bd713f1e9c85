#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_lista.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/stores/draft_piles_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/portfolio/drawn_project.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::string at(const QDateTime& local) {
  return local.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// The portfolio inside a notice host over a library of its own, with opens whose answers
// the test gives and timers the test drives.
struct Portfolio {
  // The real string tables.
  testing::AssetRootScope assets{testing::sourceAssets()};
  std::shared_ptr<const S> previousStrings = S::current();
  orv::testing::TempDir dir;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<LibraryStores> stores;
  ManualTimerService timers;
  std::vector<RichiestaAperturaProgetto> asked;
  std::unique_ptr<QPromise<EsitoCambioProgetto>> pending;
  PortaAvvisi host;
  PortfolioWorkspace* portfolio = nullptr;
  std::optional<QString> mounted;
  // What the photo picker hands over; none: the pick is cancelled.
  std::optional<QByteArray> fotoScelta;

  // Shown at 1000 × 700 and settled, unless `shown` is false.
  explicit Portfolio(bool withStores = true, std::function<void(Portfolio&)> before = {}, bool shown = true) {
    S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
    QCoro::waitFor(CanvasI18n::load(QStringLiteral("it")));
    if (withStores) stores = std::make_shared<LibraryStores>(prefs, dir.path(), QStringLiteral("ns"));
    if (before) before(*this);
    PortfolioWorkspace::Comandi comandi;
    comandi.openProject = [this](RichiestaAperturaProgetto r) -> QCoro::Task<EsitoCambioProgetto> {
      asked.push_back(std::move(r));
      pending = std::make_unique<QPromise<EsitoCambioProgetto>>();
      pending->start();
      QFuture<EsitoCambioProgetto> answer = pending->future();
      co_return co_await answer;
    };
    comandi.bozzaMontata = [this] { return mounted; };
    comandi.scegliFoto = [this]() -> QCoro::Task<std::optional<PickedFile>> {
      if (!fotoScelta) co_return std::nullopt;
      co_return PickedFile{.name = QStringLiteral("scelta.jpg"), .path = {}, .bytes = *fotoScelta};
    };
    comandi.timers = &timers;
    portfolio = new PortfolioWorkspace(stores, std::move(comandi), &host);
    host.setTimers(&timers);
    host.setChild(portfolio);
    host.resize(1000, 700);
    if (!shown) return;
    host.show();
    settle();
  }
  // An open still waiting is answered before the portfolio goes, as the workspace does.
  ~Portfolio() {
    if (pending && !pending->future().isFinished()) answer(EsitoCambioProgetto::smontato);
    host.setChild(nullptr);
    delete portfolio;
    S::makeCurrent(previousStrings);
  }
  _PortfolioWorkspaceState& state() { return portfolio->state(); }
  _PortfolioPagina& page() { return *portfolio->pagina(); }
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    timers.flush();
  }
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return portfolio->findChild<T*>(name);
  }
  void click(const QString& name) {
    QWidget* w = host.window()->findChild<QWidget*>(name);
    ASSERT_TRUE(w) << name.toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->click();
    } else {
      QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    settle();
  }
  void answer(EsitoCambioProgetto esito) {
    pending->addResult(esito);
    pending->finish();
    for (int i = 0; i < 20 && portfolio->aperturaInCorso(); ++i) QCoreApplication::processEvents();
  }
  void setRows(const char* kind, const Json& rows) {
    ASSERT_TRUE(prefs
                    ->setString(QString::fromLatin1(kind) + QStringLiteral("::ns"),
                                QString::fromStdString(rows.dump()))
                    .ok());
  }
  std::vector<QString> ids(const std::vector<Json>& rows) {
    std::vector<QString> out;
    for (const Json& row : rows) out.push_back(testoDiRiga(row, "id"));
    return out;
  }
};

constexpr const char* kDrafts = "orv_canvas_drafts_entries_v1";
constexpr const char* kWorks = "orv_canvas_portfolio_entries_v1";

Json draftRow(const char* id, const QDateTime& when, Json extra = Json::object()) {
  Json row{{"id", id}, {"title", id}, {"createdAt", at(when)}, {"updatedAt", at(when)}, {"hasProject", true}};
  for (const auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

Json workRow(const char* id, const QDateTime& when, Json extra = Json::object()) {
  Json row = draftRow(id, when, extra);
  row["category"] = "portfolio";
  row["galleryCategory"] = "general";
  return row;
}

const QDateTime kNow = QDateTime::currentDateTime();

// The editor holds back its timed save thumbnails only while the portfolio covers it: a
// portfolio hidden under the editor no longer counts as open.
TEST(PortfolioWorkspace, CountsAsOpenOnlyWhileShown) {
  const int before = PortfolioASchermo::aperti().value();
  {
    Portfolio p;
    EXPECT_EQ(PortfolioASchermo::aperti().value(), before + 1);
    p.portfolio->hide();
    EXPECT_EQ(PortfolioASchermo::aperti().value(), before);
    p.portfolio->hide();
    EXPECT_EQ(PortfolioASchermo::aperti().value(), before) << "hidden twice, counted down once";
    p.portfolio->show();
    EXPECT_EQ(PortfolioASchermo::aperti().value(), before + 1);
  }
  EXPECT_EQ(PortfolioASchermo::aperti().value(), before) << "closed while shown";
}

TEST(PortfolioWorkspace, ANewProjectAsksForNeitherIdAndFurtherOpensWaitForTheAnswer) {
  Portfolio p(false);
  p.click("portfolio_nuovo_disegno");
  ASSERT_EQ(p.asked.size(), 1u);
  EXPECT_FALSE(p.asked[0].portfolio.has_value());
  EXPECT_FALSE(p.asked[0].bozza.has_value());
  EXPECT_TRUE(p.portfolio->aperturaInCorso());
  EXPECT_EQ(p.state()._apertura.value(), QString::fromLatin1(_PortfolioWorkspaceState::kNuovoProgetto))
      << "no card carries the new project's mark";
  p.portfolio->apri({.bozza = QStringLiteral("draft-1")});
  EXPECT_EQ(p.asked.size(), 1u) << "ignored while the first open runs";
  p.answer(EsitoCambioProgetto::completato);
  EXPECT_FALSE(p.portfolio->aperturaInCorso());
  EXPECT_TRUE(p.host.testo().isEmpty()) << "a completed open says nothing";
  p.portfolio->apri({.bozza = QStringLiteral("draft-1")});
  ASSERT_EQ(p.asked.size(), 2u);
  EXPECT_EQ(p.asked[1].bozza, QStringLiteral("draft-1"));
}

TEST(PortfolioWorkspace, EachAnswerThatOpenedNothingIsToldToTheArtist) {
  struct Case {
    EsitoCambioProgetto esito;
    const char* key;
    bool error;
    int duration;
  };
  for (const Case c : {Case{EsitoCambioProgetto::giaInCorso, "portfolio.open_busy", false, 2000},
                       Case{EsitoCambioProgetto::smontato, "portfolio.open_aborted", false, 2000},
                       Case{EsitoCambioProgetto::salvataggioFallito, "portfolio.open_save_failed", true, -1},
                       Case{EsitoCambioProgetto::giaMontato, nullptr, false, -1}}) {
    Portfolio p(false);
    p.click("portfolio_nuovo_disegno");
    p.answer(c.esito);
    const QString expected = c.key ? S::current()->t(QString::fromLatin1(c.key)) : QString();
    EXPECT_EQ(p.host.testo(), expected) << esitoCambioProgettoText(c.esito).toStdString();
    EXPECT_EQ(p.host.errore(), c.error) << esitoCambioProgettoText(c.esito).toStdString();
    if (c.duration > 0) {
      EXPECT_EQ(p.host.durataMs(), c.duration);
    }
    EXPECT_FALSE(p.portfolio->aperturaInCorso());
  }
}

TEST(PortfolioWorkspace, TheCurrentWeekStartsOpenAndOlderWeeksFoldedAndKeepTheChoice) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("now", kNow), draftRow("old", kNow.addDays(-15)),
                                    draftRow("older", kNow.addDays(-40))}));
  });
  const std::vector<QString> keys = p.state()._draftPeriodKeys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], "week");
  EXPECT_FALSE(p.state()._settimaneChiuse.contains("week"));
  EXPECT_TRUE(p.state()._settimaneChiuse.contains(keys[1]));
  EXPECT_TRUE(p.state()._settimaneChiuse.contains(keys[2]));
  EXPECT_TRUE(p.find("portfolio_scheda_now"));
  EXPECT_FALSE(p.find("portfolio_scheda_old")) << "a folded week builds no card";
  p.click("portfolio_settimana_" + keys[1]);
  EXPECT_TRUE(p.find("portfolio_scheda_old"));
  p.portfolio->reload();
  p.settle();
  EXPECT_FALSE(p.state()._settimaneChiuse.contains(keys[1])) << "an opened week stays open across reloads";
}

TEST(PortfolioWorkspace, APeriodWhoseWeekVanishesFallsBackToAll) {
  const QDateTime old = kNow.addDays(-15);
  Portfolio p(true, [&](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("now", kNow), draftRow("old", old)}));
    p.setRows(kWorks, Json::array({workRow("w", kNow)}));
  });
  const QString week = DraftsTimeGroups::weekKeyFor(old);
  p.state()._selezione = true;
  p.state()._scelti = {"now", "old", "w"};
  p.state()._onDraftPeriodChanged(week);
  EXPECT_EQ(p.state()._effectiveDraftPeriod(), week);
  EXPECT_EQ(p.state()._scelti, (std::vector<QString>{"old", "w"}))
      << "drafts outside the week leave the selection; other ids stay";
  p.setRows(kDrafts, Json::array({draftRow("now", kNow)}));
  p.portfolio->reload();
  p.settle();
  EXPECT_EQ(p.state()._effectiveDraftPeriod(), "all");
  EXPECT_EQ(p.state()._draftPeriod, week) << "the chosen period is kept for when its week comes back";
}

TEST(PortfolioWorkspace, EveryIndexSaveReloadsTheScreen) {
  Portfolio p;
  ASSERT_TRUE(p.state()._drafts.empty());
  ASSERT_TRUE(p.stores->drafts().toccaRiga(QStringLiteral("d1")).ok());
  p.settle();
  EXPECT_EQ(p.ids(p.state()._drafts), std::vector<QString>{"d1"});
  ASSERT_TRUE(p.stores->drafts().updateTitle(QStringLiteral("d1"), QStringLiteral("Rosa")).ok());
  p.settle();
  EXPECT_EQ(testoDiRiga(p.state()._drafts[0], "title"), "Rosa");
}

TEST(PortfolioWorkspace, TheSyncStatusGoesBackToIdleAfterFourOrSixSeconds) {
  Portfolio p;
  ValueNotifier<CloudSyncStatus>& status = CloudProviderRegistry::instance().status();
  const CloudSyncStatus before = status.value();
  status.setValue(CloudSyncStatus::success);
  EXPECT_EQ(p.state()._syncStatus, CloudSyncStatus::success);
  EXPECT_TRUE(p.find("portfolio_stato_nuvola"));
  p.timers.advance(3'900'000);
  EXPECT_EQ(p.state()._syncStatus, CloudSyncStatus::success);
  p.timers.advance(200'000);
  EXPECT_EQ(p.state()._syncStatus, CloudSyncStatus::idle);
  status.setValue(CloudSyncStatus::error);
  p.timers.advance(5'000'000);
  EXPECT_EQ(p.state()._syncStatus, CloudSyncStatus::error);
  status.setValue(CloudSyncStatus::syncing);
  p.timers.advance(2'000'000);
  EXPECT_EQ(p.state()._syncStatus, CloudSyncStatus::syncing) << "a new status cancels the pending return";
  status.setValue(before);
}

TEST(PortfolioWorkspace, TheStyleCategoriesAreCompletedOnceAndAUserLabelStays) {
  Portfolio p(true, [](Portfolio& p) {
    ASSERT_TRUE(PortfolioCategoriesStore::saveCategories(p.stores->place(),
                                                         {"general", "fineline", "microrealism", "blackwork",
                                                          "geometric", "ornamental", "abstract"},
                                                         {{"blackwork", "Nero pieno"}})
                    .ok());
  });
  const std::vector<QString> ids = PortfolioCategoriesStore::loadCategoryIds(p.stores->place());
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), "lettering");
  const QMap<QString, QString> labels = PortfolioCategoriesStore::loadCategoryLabels(p.stores->place());
  EXPECT_EQ(labels.value("lettering"), "Lettering");
  EXPECT_EQ(labels.value("blackwork"), "Nero pieno");
  EXPECT_EQ(labels.value("fineline"), "Fineline");
}

TEST(PortfolioWorkspace, FoldersTheIndexesLostAreCountedOnceAndReadAgain) {
  Portfolio p(true, [](Portfolio& p) {
    const auto write = [](const std::filesystem::path& folder) {
      std::filesystem::create_directories(folder);
      orv::testing::writeFileBytes(folder / "project.json", testing::drawnProject().toStdString());
    };
    write(p.stores->portfolio().projectDirectory("1700000000000001"));
    write(p.stores->portfolio().projectDirectory("1700000000000002"));
    write(p.stores->drafts().draftDirectory("1700000000000003"));
  });
  ASSERT_TRUE(testing::waitUntil([&] { return !p.host.testo().isEmpty(); }, 10000));
  EXPECT_EQ(p.host.testo(), CanvasI18n::instance().t(QStringLiteral("portfolio.recovered_count"),
                                                     {{QStringLiteral("n"), QStringLiteral("3")}}));
  EXPECT_TRUE(p.state()._rescanFatto);
  EXPECT_EQ(p.state()._drafts.size(), 1u) << "read again after the recovery";
}

// The page is made when the portfolio is first shown, at the size it is shown at, and the
// cloud's answer after the first frame, with no usage to show, leaves it as it is.
TEST(PortfolioWorkspace, ThePageIsMadeOnceWhenFirstShownAtTheSizeItIsShownAt) {
  Portfolio p(true, {}, false);
  EXPECT_EQ(p.portfolio->pagina(), nullptr) << "made while hidden, at a size not laid out yet";
  p.host.show();
  ASSERT_NE(p.portfolio->pagina(), nullptr);
  EXPECT_TRUE(p.find("portfolio_barra_voci")) << "made at the width it is shown at";
  QWidget* const body = p.find("portfolio_pagina_corpo");
  ASSERT_TRUE(body);
  p.settle();
  EXPECT_EQ(p.find("portfolio_pagina_corpo"), body) << "made again with nothing new to show";
}

TEST(PortfolioWorkspace, TheLayoutIsWideFrom720Pixels) {
  EXPECT_TRUE(_PortfolioPagina::wide(720));
  EXPECT_FALSE(_PortfolioPagina::wide(719));
  Portfolio p;
  const auto menu = [&](bool wide) {
    std::vector<QString> keys;
    for (const auto& voce : p.page()._vociMenuAltro(wide)) keys.push_back(voce.divisore ? "—" : voce.chiave);
    return keys;
  };
  EXPECT_EQ(menu(true),
            (std::vector<QString>{"portfolio_seleziona", "portfolio_aggiorna", "portfolio_togli_vuoti"}));
  EXPECT_EQ(menu(false),
            (std::vector<QString>{"portfolio_seleziona", "portfolio_aggiorna", "portfolio_togli_vuoti", "—",
                                  "portfolio_vai_design.tab_editor", "portfolio_vai_workspace.zone_scuola",
                                  "portfolio_vai_workspace.zone_manichino"}));
  EXPECT_TRUE(p.find("portfolio_barra_voci"));
  p.host.resize(719, 700);
  p.settle();
  EXPECT_FALSE(p.find("portfolio_barra_voci"));
  EXPECT_TRUE(p.find("portfolio_pillole_voci"));
}

TEST(PortfolioWorkspace, TheGalleryShowButtonNeedsGalleryRowsWhateverTheSearch) {
  Portfolio p;
  p.page()._cambiaVoce(PortfolioVoce::galleria);
  auto* show = p.find<QPushButton>("portfolio_mostra_galleria");
  ASSERT_TRUE(show);
  EXPECT_FALSE(show->isEnabled());
  p.setRows(kWorks, Json::array({workRow("w1", kNow)}));
  p.portfolio->reload();
  p.settle();
  p.page()._cambiaRicerca(QStringLiteral("nothing matches this"));
  ASSERT_TRUE(p.find<QPushButton>("portfolio_mostra_galleria"));
  EXPECT_TRUE(p.find<QPushButton>("portfolio_mostra_galleria")->isEnabled());
  EXPECT_TRUE(p.find("portfolio_svuota_ricerca"));
}

TEST(PortfolioWorkspace, TheGroupMenusAllEntryClearsTheFilter) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("a", kNow, {{"pileId", "pile_1"}}), draftRow("b", kNow)}));
  });
  const auto voci = p.page()._vociGruppo();
  ASSERT_EQ(voci.size(), 2u);
  EXPECT_EQ(voci[0].first, "");
  EXPECT_EQ(voci[1].second, S::current()->t("portfolio.group_unnamed") + " · 1");
  p.page()._sceltaGruppo("pile_1");
  EXPECT_EQ(p.state()._gruppo, QString("pile_1"));
  EXPECT_TRUE(p.find("portfolio_testa_gruppo"));
  EXPECT_FALSE(p.find("portfolio_continua")) << "a filtered list has no continue card";
  p.page()._sceltaGruppo(voci[0].first);
  EXPECT_FALSE(p.state()._gruppo.has_value());
}

TEST(PortfolioWorkspace, MovingToAGroupNeedsASelectedDraft) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("d", kNow)}));
    p.setRows(kWorks, Json::array({workRow("w", kNow)}));
  });
  p.state()._selezione = true;
  p.state()._scelti = {"w"};
  p.state().aggiorna();
  ASSERT_TRUE(p.find<QPushButton>("portfolio_sposta_selezionati"));
  EXPECT_FALSE(p.find<QPushButton>("portfolio_sposta_selezionati")->isEnabled());
  EXPECT_TRUE(p.find<QPushButton>("portfolio_elimina_selezionati")->isEnabled());
  p.state()._scelti.push_back("d");
  p.state().aggiorna();
  EXPECT_TRUE(p.find<QPushButton>("portfolio_sposta_selezionati")->isEnabled());
}

TEST(PortfolioWorkspace, DeletingNothingSelectedSaysSoAndOpensNoDialog) {
  Portfolio p;
  p.state()._deleteSelected();
  p.settle();
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.pag_nessuno_selezionato"));
  EXPECT_FALSE(p.host.window()->findChild<QWidget*>("portfolio_elimina_conferma"));
}

TEST(PortfolioWorkspace, ConfirmedDeletionGoesThroughEachItemsOwnStoreAndSkipsUnknownIds) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("d1", kNow), draftRow("d2", kNow), draftRow("keep", kNow)}));
    p.setRows(kWorks, Json::array({workRow("w1", kNow)}));
  });
  p.state()._selezione = true;
  p.state()._scelti = {"d1", "w1", "gone", "d2"};
  p.state()._scelta = _Scelta{_TipoScelta::bozza, "d1"};
  p.state()._deleteSelected();
  p.settle();
  p.click("portfolio_elimina_conferma");
  ASSERT_TRUE(testing::waitUntil([&] { return p.state()._drafts.size() == 1; }, 5000));
  EXPECT_EQ(p.ids(p.state()._drafts), std::vector<QString>{"keep"});
  EXPECT_TRUE(p.state()._gallery.empty());
  EXPECT_FALSE(p.state()._selezione);
  EXPECT_FALSE(p.state()._scelta.has_value());
  const std::vector<Json> works = CloudIndexMerge::righeDaJson(p.prefs->getString(QString(kWorks) + "::ns"));
  for (const Json& row : works)
    EXPECT_NE(testoDiRiga(row, "id"), "gone") << "no stray tombstone for an unknown id";
}

TEST(PortfolioWorkspace, TheDraftOpenInTheEditorIsNotDeleted) {
  Portfolio p(true, [](Portfolio& p) { p.setRows(kDrafts, Json::array({draftRow("open", kNow)})); });
  p.mounted = QStringLiteral("open");
  p.state()._eliminaUno("open", true);
  p.settle();
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.bozza_aperta"));
  EXPECT_FALSE(p.host.window()->findChild<QWidget*>("portfolio_elimina_conferma"));
  EXPECT_EQ(p.state()._drafts.size(), 1u);
}

TEST(PortfolioWorkspace, ADraftOfAGroupDroppedOnALooseDraftTakesItsGroupAlong) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("a1", kNow, {{"pileId", "pile_a"}}),
                                    draftRow("a2", kNow, {{"pileId", "pile_a"}}), draftRow("loose", kNow),
                                    draftRow("other", kNow)}));
  });
  p.state()._stackDrafts("a1", "loose");
  p.settle();
  std::map<QString, QString> piles;
  for (const Json& row : p.state()._drafts) piles[testoDiRiga(row, "id")] = testoDiRiga(row, "pileId");
  EXPECT_TRUE(piles["loose"].startsWith("pile_"));
  EXPECT_NE(piles["loose"], "pile_a");
  EXPECT_EQ(piles["a1"], piles["loose"]);
  EXPECT_EQ(piles["a2"], piles["loose"]);
  EXPECT_EQ(piles["other"], "");
  EXPECT_EQ(p.page()._nomeGruppo(piles["loose"]), S::current()->t("portfolio.group_unnamed"));
}

// A group made from a draft's panel keeps the name typed for it, also once the library has
// been pulled (when groups no draft uses are pruned).
TEST(PortfolioWorkspace, ANewGroupKeepsTheNameTypedForIt) {
  for (const bool pulled : {false, true}) {
    SCOPED_TRACE(pulled ? "after a pull" : "before a pull");
    Portfolio p(true, [](Portfolio& p) { p.setRows(kDrafts, Json::array({draftRow("d", kNow)})); });
    p.state()._potaturaPermessa = pulled;
    p.click("portfolio_scheda_d");
    p.click("portfolio_dettaglio_sposta_gruppo");
    p.click("portfolio_gruppo_nuovo");
    auto* field = p.host.window()->findChild<QLineEdit*>("portfolio_gruppo_nome");
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("Flash"));
    p.click("portfolio_dialogo_testo_salva");
    ASSERT_TRUE(
        testing::waitUntil([&] { return !testoDiRiga(p.state()._drafts[0], "pileId").isEmpty(); }, 5000));
    const QString pile = testoDiRiga(p.state()._drafts[0], "pileId");
    EXPECT_EQ(p.page()._nomeGruppo(pile), "Flash");
    EXPECT_EQ(DraftPilesStore::loadNames(p.stores->place()).value(pile), "Flash");
  }
}

// A draft's project of named sheets, written as the editor writes it.
void writeSheets(Portfolio& p, const char* id, std::vector<std::string> names) {
  Json sheets = Json::array();
  for (const std::string& name : names) sheets.push_back({{"id", name}, {"n", name}});
  ASSERT_TRUE(testing::waitResult(p.stores->drafts().writeDraftFiles(
                                      id, QByteArray::fromStdString(Json{{"sheets", sheets}}.dump())))
                  .ok());
}

std::vector<std::string> sheetNames(Portfolio& p, const char* id) {
  const std::optional<QByteArray> text = p.stores->drafts().loadProjectJson(id);
  std::vector<std::string> names;
  if (!text) return names;
  const Json project = Json::parse(text->toStdString());
  for (const Json& sheet : project["sheets"]) names.push_back(sheet.value("n", ""));
  return names;
}

TEST(PortfolioWorkspace, AClientsDraftsMergeOldestFirstIntoTheNewestAndTheUndoBringsThemBack) {
  Portfolio p(true, [](Portfolio& p) {
    writeSheets(p, "A", {"a"});
    writeSheets(p, "B", {"b1", "b2"});
    writeSheets(p, "C", {"c"});
    const Json anna{{"clientName", "Anna"}};
    p.setRows(kDrafts, Json::array({draftRow("A", kNow, anna), draftRow("B", kNow.addSecs(-60), anna),
                                    draftRow("C", kNow.addSecs(-120), anna)}));
  });
  p.page()._cambiaVoce(PortfolioVoce::clienti);
  p.page()._scegli({_TipoScelta::cliente, "name:anna"});

  // While one of them is open in the editor, its next autosave would undo the merge.
  p.mounted = QStringLiteral("B");
  p.click("portfolio_cliente_unisci");
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.bozza_aperta"));
  EXPECT_EQ(sheetNames(p, "A"), std::vector<std::string>{"a"});

  p.mounted.reset();
  p.page()._scegli({_TipoScelta::cliente, "name:anna"});
  p.click("portfolio_cliente_unisci");
  ASSERT_TRUE(testing::waitUntil([&] { return p.state()._drafts.size() == 1; }, 5000));
  EXPECT_EQ(sheetNames(p, "A"), (std::vector<std::string>{"a", "c", "b1", "b2"}));
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.pag_uniti", {{"n", "3"}})) << "sheets, not drafts";

  p.click("avviso_azione");
  ASSERT_TRUE(testing::waitUntil([&] { return p.state()._drafts.size() == 3; }, 5000));
  EXPECT_EQ(sheetNames(p, "A"), std::vector<std::string>{"a"});
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.pag_unione_annullata"));
}

TEST(PortfolioWorkspace, RemovingEmptyDraftsKeepsOneThatGainedContentBeforeTheConfirmation) {
  constexpr const char* kEmpty = R"({"sheets":[{"layers":[{"strokes":[]}]}]})";
  constexpr const char* kDrawn = R"({"sheets":[{"layers":[{"strokes":[{"w":2}]}]}]})";
  const char* ids[] = {"e1", "e2", "e3", "e4"};
  Portfolio p(true, [&](Portfolio& p) {
    Json rows = Json::array();
    for (const char* id : ids) {
      ASSERT_TRUE(testing::waitResult(p.stores->drafts().writeDraftFiles(id, kEmpty)).ok());
      rows.push_back(draftRow(id, kNow));
    }
    p.setRows(kDrafts, rows);
  });
  p.state()._togliProgettiVuoti();
  p.settle();
  auto* confirm = p.host.window()->findChild<QPushButton*>("portfolio_vuoti_conferma");
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->text(), S::current()->t("portfolio.vuoti_togli", {{"n", "4"}}));

  // The artist draws in one of them while the dialog is open.
  ASSERT_TRUE(testing::waitResult(p.stores->drafts().writeDraftFiles("e3", kDrawn)).ok());
  p.click("portfolio_vuoti_conferma");
  ASSERT_TRUE(testing::waitUntil([&] { return p.state()._drafts.size() == 1; }, 5000));
  EXPECT_EQ(p.ids(p.state()._drafts), std::vector<QString>{"e3"});
  EXPECT_EQ(p.host.testo(), S::current()->t("portfolio.vuoti_tolti", {{"n", "3"}}));
}

TEST(PortfolioWorkspace, TappingACardOpensItsPanelAndRenamingItMovesTheCard) {
  Portfolio p(true, [](Portfolio& p) { p.setRows(kDrafts, Json::array({draftRow("d", kNow)})); });
  p.click("portfolio_scheda_d");
  ASSERT_TRUE(p.find("portfolio_dettaglio"));
  p.click("portfolio_dettaglio_rinomina");
  auto* field = p.host.window()->findChild<QLineEdit*>("portfolio_rinomina_campo");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->selectedText(), "d") << "typing replaces the whole title";
  field->setText(QStringLiteral("  Peonia "));
  p.click("portfolio_rinomina_salva");
  ASSERT_TRUE(
      testing::waitUntil([&] { return testoDiRiga(p.state()._drafts[0], "title") == "Peonia"; }, 5000));
  auto* card = p.find<PortfolioScheda>("portfolio_scheda_d");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->accessibleName(), "Peonia");
  EXPECT_EQ(p.find<QLabel>("portfolio_dettaglio_titolo")->text(), "Peonia");
}

TEST(PortfolioWorkspace, TheGridsColumnsTilesAndFooterFollowTheWidthAndTextScale) {
  struct Case {
    double width;
    bool wide;
    int columns;
  };
  for (const Case c : {Case{300, false, 2}, Case{2000, true, 8}, Case{500, false, 3}, Case{760, true, 4}}) {
    EXPECT_EQ(PortfolioGriglia::colonne(c.width, c.wide), c.columns) << c.width;
  }
  const double tile = PortfolioGriglia::larghezzaTessera(500, 3);
  EXPECT_NEAR(tile, 158.67, 0.01);
  EXPECT_NEAR(PortfolioGriglia::altezzaTessera(tile, 4.0 / 3.0, 38, 1), 249.56, 0.01);
  EXPECT_DOUBLE_EQ(PortfolioGriglia::_piedeCarattere(38, 1.5), 54.5);
  EXPECT_DOUBLE_EQ(PortfolioGriglia::_piedeCarattere(38, 0.8), 38);
  EXPECT_DOUBLE_EQ(PortfolioGriglia::_piedeCarattere(4, 2), 4);
}

TEST(PortfolioWorkspace, MonthNamesAndDatesShowWhatCannotBeReadAsItIs) {
  EXPECT_EQ(_PortfolioVoci::_nomeMese("2023"), "2023");
  EXPECT_EQ(_PortfolioVoci::_nomeMese("abcd-07"), "abcd-07");
  EXPECT_EQ(_PortfolioVoci::_nomeMese(""), S::current()->t("portfolio.pag_senza_data"));
  EXPECT_EQ(_PortfolioVoci::_nomeMese("2023-07"),
            QLocale(S::current()->lang()).toString(QDate(2023, 7, 1), "MMMM yyyy"));
  EXPECT_EQ(_PortfolioVoci::_nomeMese("2023-07"), "luglio 2023");
  EXPECT_EQ(_PortfolioVoci::_fmt("not a date"), "");
  const QString local =
      QDateTime::fromString("2024-03-05T22:30:00Z", Qt::ISODate).toLocalTime().toString("dd/MM/yyyy");
  EXPECT_EQ(_PortfolioVoci::_fmt("2024-03-05T22:30:00Z"), local);
}

TEST(PortfolioWorkspace, WithASearchEveryWeekShowsItsGridWithoutChevronOrContinueCard) {
  Portfolio p(true, [](Portfolio& p) {
    p.setRows(kDrafts, Json::array({draftRow("rosa", kNow), draftRow("rosa antica", kNow.addDays(-20))}));
  });
  EXPECT_TRUE(p.find("portfolio_continua"));
  p.page()._cambiaRicerca(QStringLiteral("rosa"));
  EXPECT_FALSE(p.find("portfolio_continua"));
  EXPECT_TRUE(p.find("portfolio_scheda_rosa antica")) << "a folded week shows while searching";
  const QString key = DraftsTimeGroups::weekKeyFor(kNow.addDays(-20));
  p.click("portfolio_settimana_" + key);
  EXPECT_TRUE(p.state()._settimaneChiuse.contains(key)) << "a head ignores taps while searching";
}

// The desktop's picker hands over any file named like a picture: one that is none becomes no
// reference (a broken tile, copied to the cloud) but a notice.
TEST(PortfolioWorkspace, AddingAReferenceTakesOnlyAPictureAndSaysWhenTheFileIsNone) {
  QImage green(24, 16, QImage::Format_ARGB32);
  green.fill(Qt::green);
  const struct Case {
    const char* what;
    QByteArray bytes;
    bool added;
  } cases[] = {
      {"a picture", uiImageToPngBytes(green).value(), true},
      {"text named .jpg", QByteArray("non è una foto"), false},
      {"an empty file", QByteArray(), false},
      {"a cut picture header", uiImageToPngBytes(green).value().left(8), false},
  };
  for (const Case& c : cases) {
    Portfolio p;
    p.fotoScelta = c.bytes;
    p.page()._cambiaVoce(PortfolioVoce::riferimenti);
    p.settle();
    p.state()._addReference();
    p.settle();
    p.click("portfolio_riferimento_scegli_foto");
    ASSERT_TRUE(
        testing::waitUntil([&] { return !p.state()._references.empty() || !p.host.testo().isEmpty(); }, 5000))
        << c.what;
    EXPECT_EQ(p.stores->references().loadEntries().size(), c.added ? 1u : 0u) << c.what;
    EXPECT_EQ(p.host.testo(), c.added ? QString() : S::current()->t("portfolio.rif_non_una_foto")) << c.what;
  }
}

TEST(PortfolioWorkspace, AReferenceTileDrawsItsPictureWithRoundedCorners) {
  Portfolio p;
  QImage green(40, 40, QImage::Format_ARGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(p.stores->references().addReference(uiImageToPngBytes(green).value(), "fineline", {}).ok());
  p.state()._load();
  p.settle();
  p.page()._cambiaVoce(PortfolioVoce::riferimenti);
  p.settle();
  const QString id = testoDiRiga(p.state()._references.at(0), "id");
  QWidget* tile = p.find("portfolio_riferimento_" + id);
  ASSERT_TRUE(tile);
  const QImage drawn = tile->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(Qt::green));
  EXPECT_NE(drawn.pixelColor(0, 0), QColor(Qt::green)) << "the corner is rounded off";
}

TEST(PortfolioWorkspace, AWorksPanelOffersItsDraftsTimeLapseOnlyWhenItNamesOne) {
  for (const char* source : {"", "   ", "d1"}) {
    Portfolio p(true, [&](Portfolio& p) {
      p.setRows(kDrafts, Json::array({draftRow("d1", kNow)}));
      p.setRows(kWorks, Json::array({workRow("w", kNow, {{"origineBozza", source}})}));
    });
    p.page()._cambiaVoce(PortfolioVoce::galleria);
    p.page()._scegli({_TipoScelta::galleria, "w"});
    ASSERT_TRUE(p.find("portfolio_dettaglio")) << source;
    EXPECT_EQ(p.find("portfolio_dettaglio_rivedi_galleria") != nullptr, std::string(source) == "d1")
        << source;
    p.page()._cambiaVoce(PortfolioVoce::progetti);
    p.page()._scegli({_TipoScelta::bozza, "d1"});
    auto* inGallery = p.find("portfolio_dettaglio_in_galleria");
    ASSERT_TRUE(inGallery);
    EXPECT_EQ(inGallery->findChild<QLabel*>("valore")->text(),
              S::current()->t(std::string(source) == "d1" ? "portfolio.pag_si" : "portfolio.pag_no"))
        << source;
  }
}

}  // namespace
}  // namespace orv::ui
