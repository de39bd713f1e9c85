#include "orv_canvas_ui/src/features/portfolio/prepara/portfolio_prepara_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#ifdef __unix__
#include <sys/stat.h>
#endif

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_pelle.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/share_sheet.h"

namespace orv::ui {
namespace {

class ProposalPage : public ::testing::Test, public testing::EditorStores {
 protected:
  ProposalPage() {
    S::makeCurrent(std::make_shared<S>(QStringLiteral("it"), Json::object(), std::vector<Json>{}));
    host.setTimers(&timers);
    host.resize(1400, 900);
  }
  ~ProposalPage() override {
    delete page;
    S::makeCurrent(before_);
  }

  void rows(const char* json) {
    ASSERT_TRUE(
        prefs.setString(QStringLiteral("orv_canvas_portfolio_entries_v1::ns"), QString::fromUtf8(json)).ok());
  }
  Json stored() {
    for (const Json& row : portfolio.loadEntries()) {
      if (rowText(row, "id") == "w1") return row.value("proposta", Json());
    }
    return {};
  }
  void open() {
    page = new PortfolioPreparaPage(QStringLiteral("w1"), QStringLiteral("Rose"),
                                    {.portfolio = &portfolio, .timers = &timers, .now = [] {
                                       return QDateTime(QDate(2026, 3, 3), QTime(10, 0));
                                     }});
    page->onClose = [this] { ++closed; };
    host.setChild(page);
    host.show();
  }
  template <typename W = QWidget>
  W* find(const char* name) {
    return page->findChild<W*>(QString::fromLatin1(name));
  }
  void hold(QPushButton* button) {
    QTest::mousePress(button, Qt::LeftButton);
    timers.advance(PortfolioPreparaPage::kPressioneLungaUs);
    QTest::mouseRelease(button, Qt::LeftButton);
  }
  void sign() {
    auto* pad = find<FirmaCampo>("prepara_firma");
    ASSERT_TRUE(pad && pad->isVisible());
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(pad, QPoint(60, 40));
    QTest::mouseMove(pad, QPoint(120, 30));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(120, 30));
  }

  ManualTimerService timers{1'000'000};
  PortaAvvisi host;
  PortfolioPreparaPage* page = nullptr;
  int closed = 0;

 private:
  std::shared_ptr<const S> before_ = S::current();
};

TEST_F(ProposalPage, AWorkWithoutAProposalShowsEmptyRowsTheLimbAndOneLetter) {
  rows(R"([{"id":"w1","title":"Rose"}])");
  open();
  ASSERT_TRUE(page->caricata());
  for (const char* field : {"zona", "misura", "sedute", "tempo", "prezzo", "acconto"}) {
    const std::string name = std::string("prepara_riga_") + field;
    auto* row = find(name.c_str());
    ASSERT_TRUE(row) << field;
    EXPECT_EQ(row->findChild<QLabel*>("valore")->text(), "portfolio.prepara_da_scrivere");
  }
  EXPECT_TRUE(page->pelle()->dati().foto.isNull());
  EXPECT_TRUE(find("prepara_versione_0")->isVisible());
  EXPECT_FALSE(find("prepara_versione_1")->isVisible());
  EXPECT_TRUE(find("prepara_aggiungi_versione")->isVisible());
  // Letters and pills sit along the skin view's bottom edge, 16 in.
  const QRect skin = page->pelle()->rect();
  EXPECT_EQ(find("prepara_versione_0")->geometry().bottom() + 1, skin.height() - 16);
  EXPECT_EQ(find("prepara_aggiungi_versione")->geometry().right() + 1, skin.width() - 16);
  EXPECT_EQ(find("prepara_foto")->geometry().left(), 16);
  EXPECT_EQ(find<QLabel>("prepara_titolo")->text(), "portfolio.prepara_titolo");
  EXPECT_EQ(find<QLabel>("prepara_sottotitolo")->text(), "Rose");
}

TEST_F(ProposalPage, WithThreeVersionsThePlusGoesAndALongPressTakesOneAway) {
  rows(R"([{"id":"w1","proposta":{"versioni":["b","c"],"scelta":2}},{"id":"b"},{"id":"c"}])");
  open();
  EXPECT_EQ(page->_versioni().size(), 3u);
  EXPECT_FALSE(find("prepara_aggiungi_versione")->isVisible());
  EXPECT_EQ(page->_corrente(), "c");
  hold(find<QPushButton>("prepara_versione_2"));
  EXPECT_EQ(page->proposta().versioni, std::vector<QString>{QStringLiteral("b")});
  EXPECT_EQ(page->_corrente(), "w1");
  EXPECT_EQ(dumpJson(stored()), R"({"versioni":["b"],"sfondo":"manichino"})");
  EXPECT_TRUE(find("prepara_aggiungi_versione")->isVisible());
  // A tap picks a letter; the work itself cannot be taken away.
  QTest::mouseClick(find<QPushButton>("prepara_versione_1"), Qt::LeftButton);
  EXPECT_EQ(page->_corrente(), "b");
  hold(find<QPushButton>("prepara_versione_0"));
  EXPECT_EQ(page->_versioni().size(), 2u);
}

TEST_F(ProposalPage, TheClientFaceKeepsThePageOnBackAndLeavesOnALongPress) {
  rows(R"([{"id":"w1","clientName":" Ada ","proposta":{"foto":"/nowhere/foto_1.jpg","sfondo":"foto"}}])");
  open();
  // A photo taken on another machine: the painted limb and the photo pill not highlighted.
  EXPECT_TRUE(page->pelle()->dati().foto.isNull());
  EXPECT_TRUE(find<QPushButton>("prepara_foto")->styleSheet().contains("rgba"));
  QTest::mouseClick(find<QPushButton>("prepara_gira"), Qt::LeftButton);
  ASSERT_TRUE(page->cliente());
  EXPECT_EQ(find<QLabel>("prepara_titolo")->text(), "portfolio.prepara_tua_proposta_nome");
  EXPECT_TRUE(find("prepara_foto")->isVisible()) << "the proposal has a photo path";
  EXPECT_FALSE(find("prepara_versione_0")->isVisible()) << "one version shows no letters";
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(page->suggerimento());
  EXPECT_TRUE(find("prepara_suggerimento")->isVisible());
  timers.advance(PortfolioPreparaPage::kSuggerimentoUs);
  EXPECT_FALSE(page->suggerimento());
  hold(find<QPushButton>("prepara_esci"));
  EXPECT_FALSE(page->cliente());
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_EQ(closed, 1);
}

#ifdef __unix__
TEST_F(ProposalPage, APhotoPathThatIsNoFileIsNotReadAndShowsTheLimb) {
  // A synced row may name anything; a pipe would keep a read waiting for ever.
  const std::filesystem::path pipe = root / "foto_1.jpg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string row = R"([{"id":"w1","proposta":{"sfondo":"foto","foto":")" + pipe.string() + R"("}}])";
  rows(row.c_str());
  open();
  EXPECT_TRUE(page->caricata());
  EXPECT_TRUE(page->pelle()->dati().foto.isNull());
}
#endif

TEST_F(ProposalPage, ApprovingNeedsASignatureAndLeavesTheDesignAsTheClientSawIt) {
  rows(R"([{"id":"w1","proposta":{"larghezzaCm":12,"altezzaCm":15,
           "posizioni":{"w1":{"dx":0.3,"dy":0.6,"scala":0.65,"rotazione":0.25}}}}])");
  open();
  page->_gira();
  QTest::mouseClick(find<QPushButton>("prepara_approvo"), Qt::LeftButton);
  EXPECT_EQ(host.testo(), "portfolio.prepara_firma_prima");
  EXPECT_FALSE(stored().contains("esito"));

  sign();
  const DatiPelle seen = page->pelle()->dati();
  ASSERT_TRUE(seen.misura);
  EXPECT_EQ(seen.misura->larghezza, 8);
  EXPECT_EQ(seen.misura->altezza, 10);
  const std::optional<QImage> shownBefore = page->pelle()->cattura();
  QTest::mouseClick(find<QPushButton>("prepara_approvo"), Qt::LeftButton);
  const Json saved = stored();
  EXPECT_EQ(saved["larghezzaCm"], 12.0);
  EXPECT_EQ(saved["altezzaCm"], 15.0);
  EXPECT_EQ(dumpJson(saved["posizioni"]["w1"]), R"({"dx":0.3,"dy":0.6,"scala":0.65,"rotazione":0.25})");
  // The skin view, which the shared card is drawn from, shows the design where it was, with
  // the same size labels.
  const DatiPelle after = page->pelle()->dati();
  const QSizeF view = page->pelle()->size();
  EXPECT_EQ(corniceDisegno(view, std::nullopt, after.posizione),
            corniceDisegno(view, std::nullopt, seen.posizione));
  ASSERT_TRUE(after.misura);
  EXPECT_EQ(after.misura->larghezza, 8);
  EXPECT_EQ(after.misura->altezza, 10);
  const std::optional<QImage> shownAfter = page->pelle()->cattura();
  ASSERT_TRUE(shownBefore && shownAfter);
  EXPECT_EQ(*shownBefore, *shownAfter);
  EXPECT_EQ(saved["esito"]["tipo"], "approvato");
  const QString signature = saved["esito"]["firma"].get<QString>();
  EXPECT_TRUE(signature.endsWith(
      QStringLiteral("firma_%1.png").arg(QDateTime(QDate(2026, 3, 3), QTime(10, 0)).toMSecsSinceEpoch())));
  EXPECT_FALSE(QImage(signature).isNull());
  EXPECT_EQ(host.testo(), "portfolio.prepara_grazie");
  EXPECT_EQ(page->findChild<QLabel*>("valore")->text(), "portfolio.prepara_misura_cm")
      << "the size row stays filled";
  EXPECT_FALSE(find("prepara_firma_area")->isVisible());
  // The studio's redo clears the answer; the signature file stays.
  page->_esciCliente();
  QTest::mouseClick(find<QPushButton>("prepara_rifai"), Qt::LeftButton);
  EXPECT_FALSE(stored().contains("esito"));
  EXPECT_TRUE(QFileInfo::exists(signature));
}

TEST_F(ProposalPage, APlacementIsSavedOnceAfterTheDragAndStillWhenThePageGoesAtOnce) {
  rows(R"([{"id":"w1"}])");
  open();
  page->_muovi({0.2, 0.3, 1, 0});
  page->_muovi({0.25, 0.35, 1, 0});
  EXPECT_FALSE(stored().contains("posizioni"));
  timers.advance(PortfolioPreparaPage::kSalvaPosizioneUs);
  EXPECT_EQ(stored()["posizioni"]["w1"]["dx"], 0.25);

  page->_muovi({0.9, 0.1, 2, 0});
  delete page;
  page = nullptr;
  EXPECT_EQ(stored()["posizioni"]["w1"]["dx"], 0.9) << "leaving right after a drag keeps it";
}

TEST_F(ProposalPage, SendingSharesOneCardOfTheSkinAsShown) {
  rows(R"([{"id":"w1","title":"Rose","proposta":{"zona":"polso"}}])");
  open();
  std::vector<SharedFile> shared;
  ShareSheet::setFileSharerForTest([&](const std::vector<SharedFile>& files, const QString&, const QRectF&) {
    shared = files;
    return true;
  });
  QTest::mouseClick(find<QPushButton>("prepara_manda"), Qt::LeftButton);
  testing::waitUntil([&] { return !shared.empty(); }, 5000);
  ShareSheet::setFileSharerForTest({});
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(QImage(shared[0].path).size(), QSize(1800, 1100));
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(ProposalPageFromThePortfolio, AWorksProposalOpensOverTheScreenAndItsBackArrowCloses) {
  orv::testing::TempDir dir;
  auto prefs = std::make_shared<MemoryPreferences>();
  auto stores = std::make_shared<LibraryStores>(prefs, dir.path(), QStringLiteral("ns"));
  ManualTimerService timers;
  PortfolioWorkspace::Comandi commands;
  commands.timers = &timers;
  PortfolioWorkspace workspace(stores, commands);
  workspace.resize(1200, 800);
  workspace.show();
  workspace.state()._openLavora(QStringLiteral("w1"), QStringLiteral("Rose"));
  auto* page = workspace.findChild<PortfolioPreparaPage*>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->geometry(), workspace.rect());
  EXPECT_EQ(page->findChild<QLabel*>("prepara_sottotitolo")->text(), "Rose");
  QTest::mouseClick(page->findChild<QPushButton*>("prepara_indietro"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(workspace.findChild<PortfolioPreparaPage*>());
}

}  // namespace
}  // namespace orv::ui
