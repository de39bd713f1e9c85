// The portfolio's pages and small parts: the gallery show, the reference album, the text
// dialogs, the category ids and the cloud strip.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_nuvola.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_mostra.h"
#include "orv_canvas_ui/src/features/portfolio/pagine_scorrevoli.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_gallery_show_page.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_reference_album_page.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::vector<Json> works(int n) {
  std::vector<Json> rows;
  for (int i = 0; i < n; ++i) {
    rows.push_back({{"id", "w" + std::to_string(i)}, {"title", "Opera " + std::to_string(i)}});
  }
  return rows;
}

TEST(PortfolioGalleryShow, TheStartWorkIsClampedAndTheDotsTurnIntoACounterAboveTwelve) {
  struct Case {
    int count;
    int start;
    int index;
  };
  for (const Case c : {Case{6, 3, 3}, Case{6, 9, 5}, Case{6, -2, 0}}) {
    PortfolioGalleryShowPage page(works(c.count), {}, c.start, {});
    EXPECT_EQ(page.currentIndex(), c.index) << c.start;
  }
  EXPECT_EQ(PortfolioGalleryShowPage::testoPuntini(12, 0), "");
  EXPECT_EQ(PortfolioGalleryShowPage::testoPuntini(13, 0), "1 / 13");
  PortfolioGalleryShowPage thirteen(works(13), {}, 0, {});
  auto* counter = thirteen.findChild<QLabel*>("mostra_puntini");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->text(), "1 / 13");
  PortfolioGalleryShowPage one(works(1), {}, 0, {});
  EXPECT_FALSE(one.findChild<QWidget*>("mostra_puntini")) << "a single work has no dots";
}

TEST(PortfolioGalleryShow, BackShowsTheHintAndOnlyALongPressOnTheExitKeyCloses) {
  const int holders = SchermoAcceso::holders();
  auto* page = new PortfolioGalleryShowPage(works(3), {}, 0, {});
  EXPECT_EQ(SchermoAcceso::holders(), holders + 1) << "the screen is kept on while the show is open";
  bool closed = false;
  page->onClose = [&] { closed = true; };
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(page->hintShown());
  auto* exit = page->findChild<QPushButton*>("mostra_esci");
  ASSERT_TRUE(exit);
  QTest::mouseClick(exit, Qt::LeftButton);
  EXPECT_FALSE(closed) << "a tap shows the hint";
  exit = page->findChild<QPushButton*>("mostra_esci");
  QTest::mousePress(exit, Qt::LeftButton);
  QTest::qWait(650);
  EXPECT_TRUE(closed);
  EXPECT_EQ(SchermoAcceso::holders(), holders);
  QCoreApplication::processEvents();
  PortfolioGalleryShowPage empty({}, {}, 0, {});
  bool emptyClosed = false;
  empty.onClose = [&] { emptyClosed = true; };
  empty.back();
  EXPECT_TRUE(emptyClosed) << "with nothing to show back closes at once";
}

TEST(PortfolioGalleryShow, CategoriesShowOnlyThoseTheStoreListsAndWorksUse) {
  std::vector<Json> rows = works(4);
  rows[0]["galleryCategory"] = "blackwork";
  rows[2]["galleryCategory"] = "blackwork";
  rows[3]["galleryCategory"] = "not-listed";
  PortfolioGalleryShowPage page(rows, {{"custom", "custom"}}, 2, {.categoryIds = [] {
                                  return std::vector<QString>{"general", "fineline", "blackwork"};
                                }});
  EXPECT_EQ(page._categorieConDisegni(), (std::vector<QString>{"general", "blackwork"}));
  page._setCategoryFilter(QStringLiteral("blackwork"));
  ASSERT_EQ(page.shown().size(), 2u);
  EXPECT_EQ(page.currentIndex(), 1) << "the current work stays current in its category";
  page._setCategoryFilter(QStringLiteral("general"));
  EXPECT_EQ(page.currentIndex(), 0) << "else the category's first";
  EXPECT_EQ(PortfolioGalleryShowPage::nomeCategoria("custom", {{"custom", "custom"}}), "custom");
  EXPECT_EQ(PortfolioGalleryShowPage::nomeCategoria("fineline", {}),
            S::current()->t("portfolio.cat_fineline"));
  EXPECT_EQ(PortfolioGalleryShowPage::nomeCategoria("mine", {}), "mine");
  EXPECT_EQ(PortfolioGalleryShowPage::nomeCategoria("mine", {{"mine", " Mia "}}), "Mia");
}

TEST(PortfolioGalleryShow, AStoredAnalysisOfTheSamePreviewAndLanguageIsShownWithoutAsking) {
  testing::EditorStores stores;
  ManualTimerService timers;
  PortfolioThumbBackfill backfill(
      timers, Cloud::instance(),
      {[&](const QString& id, bool) { return stores.portfolio.projectDirectory(id); },
       [](const QString&, bool) { return std::optional<QByteArray>(); }});
  PortfolioPreviewLoader loader(stores.portfolio, backfill);
  const QByteArray preview = testing::pngOf(testing::filled(300, 400, Qt::darkRed));
  std::filesystem::create_directories(stores.portfolio.projectDirectory("w"));
  orv::testing::writeFileBytes(stores.portfolio.projectDirectory("w") / "preview.png", preview.toStdString());
  const std::optional<QByteArray> loaded = QCoro::waitFor(loader.portfolioPreview(QStringLiteral("w"), 2048));
  ASSERT_TRUE(loaded);
  PortfolioTattooAnalysis analysis;
  analysis.clientPitch = QStringLiteral("Linee sottili e un fiore che resta");
  analysis.styleSummary = QStringLiteral("fineline");
  const QString lang = S::current()->lang().isEmpty() ? QStringLiteral("it") : S::current()->lang();
  const auto row = [&](const QString& fingerprint) {
    return Json{{"id", "w"}, {"galleryShowAi", true}, {"aiAnalysis", analysis.toJson(fingerprint, lang)}};
  };
  // No back end is given: a request would leave the line empty.
  PortfolioGalleryShowPage same({row(portfolioPreviewFingerprint(*loaded))}, {}, 0,
                                {.loader = &loader, .portfolio = &stores.portfolio});
  ASSERT_TRUE(testing::waitUntil([&] { return same.analysis("w").has_value(); }, 5000));
  auto* text = same.findChild<QLabel*>("mostra_testo_ai");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), analysis.clientPitch);
  PortfolioGalleryShowPage other({row(QStringLiteral("1:other"))}, {}, 0,
                                 {.loader = &loader, .portfolio = &stores.portfolio});
  testing::waitUntil([] { return false; }, 200);
  EXPECT_FALSE(other.analysis("w")) << "an analysis of another preview is not shown";
  Json off = row(portfolioPreviewFingerprint(*loaded));
  off.erase("galleryShowAi");
  PortfolioGalleryShowPage switchedOff({off}, {}, 0, {.loader = &loader, .portfolio = &stores.portfolio});
  testing::waitUntil([] { return false; }, 200);
  EXPECT_FALSE(switchedOff.analysis("w"));
  EXPECT_FALSE(switchedOff.findChild<QWidget*>("mostra_testo_ai"));
}

class ReferenceAlbum : public ::testing::Test, public testing::EditorStores {
 protected:
  void SetUp() override { ReferenceLibraryStore::clearCache(); }
  void TearDown() override { ReferenceLibraryStore::clearCache(); }
  ReferenceLibraryStore references{{root, QStringLiteral("ns"), &prefs, &bundles}};
  int changes = 0;

  std::vector<Json> add(int n, const char* style = "blackwork") {
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(
          references.addReference(testing::pngOf(testing::filled(20, 20, Qt::black)), style, std::nullopt)
              .ok());
      QThread::usleep(5);
    }
    std::vector<Json> rows;
    for (Json& row : references.loadEntries()) {
      if (testoDiRiga(row, "style") == QString::fromLatin1(style)) rows.push_back(row);
    }
    return rows;
  }
  std::unique_ptr<PortfolioReferenceAlbumPage> open(std::vector<Json> rows) {
    auto page = std::make_unique<PortfolioReferenceAlbumPage>(
        QStringLiteral("blackwork"), std::move(rows), [this] { ++changes; },
        PortfolioReferenceAlbumPage::Servizi{&references, {}});
    page->resize(600, 800);
    return page;
  }
};

TEST_F(ReferenceAlbum, AnEmptyAlbumOffersTheAddButtonOnly) {
  auto page = open({});
  EXPECT_TRUE(page->findChild<QWidget*>("album_aggiungi_primo"));
  EXPECT_EQ(page->findChild<QLabel*>("album_vuoto")->text(), "Nessun riferimento per Blackwork");
  for (const char* absent : {"album_contatore", "album_nota", "album_elimina", "album_didascalia"}) {
    EXPECT_FALSE(page->findChild<QWidget*>(absent)) << absent;
  }
}

TEST_F(ReferenceAlbum, DeletingTheOnlyReferenceClosesTheAlbumAndOneOfSeveralStays) {
  auto page = open(add(3));
  EXPECT_EQ(page->contatore(), "1/3");
  QCoro::waitFor(page->_deleteCurrent());
  EXPECT_EQ(page->entries().size(), 2u);
  EXPECT_EQ(changes, 1);
  QCoro::waitFor(page->_deleteCurrent());
  bool closed = false;
  page->onClose = [&] { closed = true; };
  QCoro::waitFor(page->_deleteCurrent());
  EXPECT_TRUE(closed);
  EXPECT_TRUE(references.loadEntries().empty());
  page.release();  // the page deletes itself once closed
  QCoreApplication::processEvents();
}

TEST_F(ReferenceAlbum, AReloadThatLeavesThePageOutOfRangeMovesThePagesBackToTheFirst) {
  const std::vector<Json> rows = add(3);
  auto page = open(rows);
  page->pagine()->moveTo(2);
  ASSERT_EQ(page->index(), 2);
  ASSERT_TRUE(references.removeReference(testoDiRiga(rows[2], "id")).ok());
  ASSERT_TRUE(references.removeReference(testoDiRiga(rows[1], "id")).ok());
  QCoro::waitFor(page->_reload());
  EXPECT_EQ(page->index(), 0);
  EXPECT_EQ(page->pagine()->index(), 0) << "the pages show what delete would remove";
  EXPECT_EQ(page->findChild<QLabel*>("album_contatore")->text(), "1/1");
  EXPECT_EQ(page->_current()->value("id", ""), rows[0]["id"]);
}

TEST(PortfolioDialoghi, TheTextIsAnsweredTrimmedAndABlankOneOnlyWhereAllowed) {
  struct Case {
    const char* typed;
    bool emptyAllowed;
    std::optional<QString> answer;
  };
  for (const Case& c : {Case{" Peonia ", false, QStringLiteral("Peonia")}, Case{"   ", false, std::nullopt},
                        Case{"   ", true, QString()}}) {
    std::optional<std::optional<QString>> closedWith;
    _DialogoTesto dialog({.vuotoPermesso = c.emptyAllowed},
                         [&](std::optional<QString> value) { closedWith = std::move(value); });
    dialog.campo().setText(QString::fromLatin1(c.typed));
    dialog._salva();
    if (c.answer) {
      ASSERT_TRUE(closedWith) << c.typed;
      EXPECT_EQ(*closedWith, c.answer);
    } else {
      EXPECT_FALSE(closedWith) << "the dialog stays open";
    }
  }
  std::optional<std::optional<QString>> cancelled;
  _DialogoTesto dialog({}, [&](std::optional<QString> value) { cancelled = std::move(value); });
  dialog.findChild<QPushButton*>("portfolio_dialogo_annulla")->click();
  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(*cancelled);
}

TEST(PortfolioDialoghi, ANewCategoryIdIsMadeFromItsName) {
  struct Case {
    const char* name;
    const char* id;
  };
  for (const Case c : {Case{"Neo Tradizionale", "neo_tradizionale"}, Case{"Old   School", "old_school"},
                       Case{"Realismo è", "realismo_"}, Case{"???", ""}, Case{"General", "general"}}) {
    EXPECT_EQ(_PortfolioMostraScheda::idDaNome(QString::fromUtf8(c.name)), c.id) << c.name;
  }
}

TEST(PortfolioCloudStrip, SizesWaitingItemsAndTheBarFollowTheUsage) {
  const auto usage = [](qint64 bytes, qint64 up = 0, qint64 down = 0) {
    return std::optional<CloudUsage>(
        CloudUsage{.usedBytes = bytes, .pendingUploads = up, .pendingPlatform = down});
  };
  struct Case {
    std::optional<CloudUsage> usage;
    const char* size;
    double fill;
  };
  for (const Case& c : {Case{usage(0), "0.0 MB", 0}, Case{usage(1572864), "2 MB", 1572864 / 5368709120.0},
                        Case{usage(1048575), "1.0 MB", 1048575 / 5368709120.0},
                        Case{usage(10LL * 1024 * 1024 * 1024), "10240 MB", 1}, Case{std::nullopt, "—", 0}}) {
    EXPECT_EQ(PortfolioIcloudUsageBar::sizeText(c.usage), QString::fromUtf8(c.size));
    EXPECT_DOUBLE_EQ(PortfolioIcloudUsageBar::fill(c.usage), c.fill) << c.size;
  }
  const std::shared_ptr<const S> strings = S::current();
  EXPECT_EQ(PortfolioIcloudUsageBar::pendingText(usage(0)), strings->t("portfolio.icloud_usage_all_synced"));
  EXPECT_EQ(PortfolioIcloudUsageBar::pendingText(std::nullopt),
            strings->t("portfolio.icloud_usage_all_synced"));
  EXPECT_EQ(PortfolioIcloudUsageBar::pendingText(usage(0, 1)),
            strings->t("portfolio.icloud_usage_pending_one", {{"count", "1"}}));
  EXPECT_EQ(PortfolioIcloudUsageBar::pendingText(usage(0, 1, 1)),
            strings->t("portfolio.icloud_usage_pending_many", {{"count", "2"}}));
  EXPECT_EQ(_ICloudStatusPill::testo(CloudSyncStatus::idle), "");
  EXPECT_EQ(_ICloudStatusPill::testo(CloudSyncStatus::error), strings->t("portfolio.icloud_sync_error"));
}

// The waiting items' text shows whole when the strip has the room, and cut with an
// ellipsis, never mid-letter, when it has not.
TEST(PortfolioCloudStrip, TheWaitingTextShowsWholeOrEndsInAnEllipsis) {
  const std::optional<CloudUsage> usage(CloudUsage{.usedBytes = 2 * 1048576, .pendingUploads = 12});
  const QString whole = PortfolioIcloudUsageBar::pendingText(usage);
  QWidget page;
  auto* line = new QHBoxLayout(&page);
  auto* strip = new PortfolioIcloudUsageBar(usage, false, {}, &page);
  line->addWidget(strip);
  line->addStretch(1);
  page.resize(1000, 60);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* waiting = strip->findChild<QLabel*>("portfolio_uso_attesa");
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->text(), whole);
  EXPECT_GE(waiting->width(), waiting->fontMetrics().horizontalAdvance(whole)) << "cut on a wide page";

  page.resize(strip->minimumWidth() + 20, 60);
  QTest::qWait(20);
  EXPECT_TRUE(waiting->text().endsWith(QStringLiteral("…"))) << waiting->text().toStdString();
  EXPECT_LE(waiting->fontMetrics().horizontalAdvance(waiting->text()), waiting->width());
}

}  // namespace
}  // namespace orv::ui
