#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPromise>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/portfolio/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/portfolio/drawn_project.h"
#include "platform/src/json.h"

namespace orv::ui {
namespace {

// The portfolio inside a notice host, with opens whose answers the test gives.
struct Portfolio {
  std::vector<RichiestaAperturaProgetto> asked;
  std::unique_ptr<QPromise<EsitoCambioProgetto>> pending;
  PortaAvvisi host;
  PortfolioWorkspace* portfolio;

  explicit Portfolio(std::shared_ptr<LibraryStores> stores = nullptr) {
    PortfolioWorkspace::Comandi comandi;
    comandi.openProject = [this](RichiestaAperturaProgetto r) -> QCoro::Task<EsitoCambioProgetto> {
      asked.push_back(std::move(r));
      pending = std::make_unique<QPromise<EsitoCambioProgetto>>();
      pending->start();
      QFuture<EsitoCambioProgetto> answer = pending->future();
      co_return co_await answer;
    };
    portfolio = new PortfolioWorkspace(std::move(stores), std::move(comandi));
    host.setChild(portfolio);
    host.resize(800, 600);
  }
  // An open still waiting is answered before the portfolio goes, as the workspace does.
  ~Portfolio() {
    if (pending && !pending->future().isFinished()) answer(EsitoCambioProgetto::smontato);
  }
  void clickNewProject() {
    QTest::mouseClick(portfolio->findChild<QPushButton*>("portfolio-new-project"), Qt::LeftButton);
  }
  void answer(EsitoCambioProgetto esito) {
    pending->addResult(esito);
    pending->finish();
    for (int i = 0; i < 20 && portfolio->aperturaInCorso(); ++i) QCoreApplication::processEvents();
  }
};

TEST(PortfolioWorkspace, ANewProjectAsksForNeitherIdAndFurtherOpensWaitForTheAnswer) {
  Portfolio p;
  p.clickNewProject();
  ASSERT_EQ(p.asked.size(), 1u);
  EXPECT_FALSE(p.asked[0].portfolio.has_value());
  EXPECT_FALSE(p.asked[0].bozza.has_value());
  EXPECT_TRUE(p.portfolio->aperturaInCorso());
  p.clickNewProject();
  p.portfolio->apri({.bozza = QStringLiteral("draft-1")});
  EXPECT_EQ(p.asked.size(), 1u) << "ignored while the first open runs";
  p.answer(EsitoCambioProgetto::completato);
  EXPECT_FALSE(p.portfolio->aperturaInCorso());
  EXPECT_TRUE(p.host.testo().isEmpty()) << "a completed open says nothing";
  p.portfolio->apri({.bozza = QStringLiteral("draft-1")});
  ASSERT_EQ(p.asked.size(), 2u);
  EXPECT_EQ(p.asked[1].bozza, QStringLiteral("draft-1"));
  EXPECT_FALSE(p.asked[1].portfolio.has_value());
}

TEST(PortfolioWorkspace, EachAnswerThatOpenedNothingIsToldToTheArtist) {
  struct Case {
    EsitoCambioProgetto esito;
    const char* key;
    bool error;
  };
  for (const Case c : {Case{EsitoCambioProgetto::giaInCorso, "portfolio.open_busy", false},
                       Case{EsitoCambioProgetto::smontato, "portfolio.open_aborted", false},
                       Case{EsitoCambioProgetto::salvataggioFallito, "portfolio.open_save_failed", true},
                       Case{EsitoCambioProgetto::giaMontato, nullptr, false}}) {
    Portfolio p;
    p.clickNewProject();
    p.answer(c.esito);
    const QString expected = c.key ? S::current()->t(QString::fromLatin1(c.key)) : QString();
    EXPECT_EQ(p.host.testo(), expected) << esitoCambioProgettoText(c.esito).toStdString();
    EXPECT_EQ(p.host.errore(), c.error) << esitoCambioProgettoText(c.esito).toStdString();
    EXPECT_FALSE(p.portfolio->aperturaInCorso());
  }
}

TEST(PortfolioWorkspace, DraftRowsNewestFirstAndEqualTimesKeepTheirOrder) {
  const auto row = [](const char* id, const char* at) { return Json{{"id", id}, {"updatedAt", at}}; };
  const std::vector<Json> rows =
      PortfolioWorkspace::newestFirst({row("a", "2026-01-02T10:00:00Z"), row("b", "2026-03-01T09:00:00Z"),
                                       row("c", "2026-01-02T10:00:00Z"), Json{{"id", "d"}}});
  std::vector<std::string> ids;
  for (const Json& r : rows) ids.push_back(r["id"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST(PortfolioWorkspace, WorksAndDraftsShowTheirThumbnailsAndFollowEverySave) {
  orv::testing::TempDir dir;
  auto stores = std::make_shared<LibraryStores>(std::make_shared<MemoryPreferences>(), dir.path(),
                                                QStringLiteral("ns"));
  Portfolio p(stores);
  EXPECT_EQ(p.portfolio->works().count(), 0);
  const ProjectEncoder encode = [](const BlobWriter*) {
    return EncodedProject{Status::success(), QByteArray(R"({"v":1})")};
  };
  const QByteArray thumb = testing::pngOf(testing::filled(512, 362, Qt::red));
  QFuture<Status> published = stores->portfolio().addProjectEntryEncoded(
      encode, QStringLiteral("w1"), std::nullopt, {}, thumb, QStringLiteral("Koi"));
  QFuture<Status> drafted =
      stores->drafts().upsertDraftEncoded(std::nullopt, encode, QStringLiteral("d1"), {});
  ASSERT_TRUE(testing::waitUntil([&] { return published.isFinished() && drafted.isFinished(); }));
  ASSERT_TRUE(published.result().ok());
  ASSERT_TRUE(drafted.result().ok());

  // Each save reloaded the lists.
  ASSERT_EQ(p.portfolio->works().count(), 1);
  QListWidgetItem* work = p.portfolio->works().item(0);
  EXPECT_EQ(work->text(), "Koi");
  EXPECT_FALSE(work->icon().isNull());
  ASSERT_EQ(p.portfolio->drafts().count(), 1);
  // A draft saved without a thumbnail shows its title alone.
  EXPECT_TRUE(p.portfolio->drafts().item(0)->icon().isNull());

  p.portfolio->works().itemActivated(work);
  ASSERT_EQ(p.asked.size(), 1u);
  EXPECT_EQ(p.asked[0].portfolio, std::optional<QString>("w1"));
}

// A draft whose thumbnail went missing gets one rendered from its project, and the list
// shows it once it lands.
TEST(PortfolioWorkspace, AMissingThumbnailIsRenderedAndShown) {
  orv::testing::TempDir dir;
  auto stores = std::make_shared<LibraryStores>(std::make_shared<MemoryPreferences>(), dir.path(),
                                                QStringLiteral("ns"));
  const QByteArray project = testing::drawnProject();
  const ProjectEncoder encode = [project](const BlobWriter*) {
    return EncodedProject{Status::success(), project};
  };
  QFuture<Status> drafted =
      stores->drafts().upsertDraftEncoded(std::nullopt, encode, QStringLiteral("d2"), {});
  ASSERT_TRUE(testing::waitUntil([&] { return drafted.isFinished(); }));
  ASSERT_TRUE(drafted.result().ok());
  const std::filesystem::path thumb = stores->drafts().draftDirectory("d2") / "thumb.png";
  ASSERT_FALSE(std::filesystem::exists(thumb));

  Portfolio p(stores);
  ASSERT_TRUE(testing::waitUntil([&] {
    return p.portfolio->drafts().count() == 1 && !p.portfolio->drafts().item(0)->icon().isNull();
  })) << "the rendered thumbnail shows";
  const QImage rendered(QString::fromStdString(thumb.string()));
  ASSERT_FALSE(rendered.isNull());
  EXPECT_LE(std::max(rendered.width(), rendered.height()), 512);
  EXPECT_GT(std::max(rendered.width(), rendered.height()), 256) << "drawn for a 512-px sheet";
}

}  // namespace
}  // namespace orv::ui
