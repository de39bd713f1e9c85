#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/portfolio/downscale_png_bytes.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

ProjectEncoder smallProject() {
  return [](const BlobWriter*) { return EncodedProject{Status::success(), QByteArray(R"({"v":1})"), {}}; };
}

class PortfolioStoreTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void setRows(const char* json) {
    ASSERT_TRUE(
        prefs.setString(QStringLiteral("orv_canvas_portfolio_entries_v1::ns"), QString::fromUtf8(json)).ok());
  }
  LibraryPlace place() const { return portfolio.place(); }
};

TEST_F(PortfolioStoreTest, PublishingPutsTheNewRowFirstAndFilingChangesItsCategory) {
  setRows(R"([{"id":"old","title":"Old"}])");
  ASSERT_TRUE(testing::waitResult(portfolio.addProjectEntryEncoded(smallProject(), QStringLiteral("42"),
                                                                   QStringLiteral("  d7 "), {}, {},
                                                                   QStringLiteral("Rose")))
                  .ok());
  std::vector<Json> rows = portfolio.loadEntries();
  ASSERT_EQ(rows.size(), 2u);
  const Json& row = rows[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : row.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "createdAt", "updatedAt", "hasProject", "category",
                                            "galleryCategory", "origineBozza"}));
  EXPECT_EQ(row["id"], "42");
  EXPECT_EQ(row["title"], "Rose");
  EXPECT_EQ(row["galleryCategory"], "general");
  EXPECT_EQ(row["origineBozza"], "d7");
  EXPECT_TRUE(std::filesystem::exists(portfolio.projectDirectory(QStringLiteral("42"))));

  ASSERT_TRUE(portfolio.updateGalleryCategory(QStringLiteral("blackwork"), QStringLiteral("42")).ok());
  EXPECT_EQ(portfolio.loadEntries()[0]["galleryCategory"], "blackwork");
  // A project without a live row is left alone.
  ASSERT_TRUE(portfolio.updateGalleryCategory(QStringLiteral("x"), QStringLiteral("missing")).ok());
  EXPECT_EQ(portfolio.loadEntries().size(), 2u);
}

TEST_F(PortfolioStoreTest, ABlankDraftIdPublishesWithoutAnOrigin) {
  ASSERT_TRUE(
      testing::waitResult(portfolio.addProjectEntryEncoded(smallProject(), QStringLiteral("1"),
                                                           QStringLiteral("  "), {}, {}, QStringLiteral("T")))
          .ok());
  EXPECT_FALSE(portfolio.loadEntries()[0].contains("origineBozza"));
}

TEST_F(PortfolioStoreTest, TheWorkOfADraftIsFoundByItsTrimmedOriginAmongOddRows) {
  setRows(R"([{"id":"a","origineBozza":7},{"id":"","origineBozza":"d1"},{"id":5,"origineBozza":" d1 "},
              {"id":"z","origineBozza":"d1","deletedAt":"2026-01-01T00:00:00.000Z"}])");
  EXPECT_EQ(portfolio.galleriaDellaBozza(QStringLiteral("d1")), std::optional<QString>("5"));
  EXPECT_EQ(portfolio.galleriaDellaBozza(QStringLiteral("7")), std::optional<QString>("a"));
  EXPECT_EQ(portfolio.galleriaDellaBozza(QStringLiteral("   ")), std::nullopt);
  EXPECT_EQ(portfolio.galleriaDellaBozza(QStringLiteral("d9")), std::nullopt);
}

TEST_F(PortfolioStoreTest, CategoriesHideDeletedIdsAndFallBackToGeneral) {
  struct Case {
    const char* ids;
    const char* tomb;
    std::vector<QString> expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, {"general"}},
      {"not json", nullptr, {"general"}},
      {"{}", nullptr, {"general"}},
      {"[]", nullptr, {"general"}},
      {R"(["old"])", R"([{"id":"old","updatedAt":"t","deletedAt":"t"}])", {"general"}},
      {R"(["a","b",3])",
       R"([{"id":"b","updatedAt":"t","deletedAt":"t"},{"id":"a","updatedAt":"t"}])",
       {"a", "3"}},
  };
  for (const Case& c : cases) {
    for (const QString& key : prefs.keys()) ASSERT_TRUE(prefs.remove(key).ok());
    const auto store = [this](const char* key, const char* value) {
      if (value) {
        ASSERT_TRUE(prefs.setString(QString::fromLatin1(key), QString::fromUtf8(value)).ok());
      }
    };
    store("orv_canvas_portfolio_categories_v1::ns", c.ids);
    store("orv_canvas_portfolio_categories_tomb_v1::ns", c.tomb);
    EXPECT_EQ(PortfolioCategoriesStore::loadCategoryIds(place()), c.expected) << (c.ids ? c.ids : "none");
  }
  ASSERT_TRUE(prefs
                  .setString(QStringLiteral("orv_canvas_portfolio_categories_v1_labels::ns"),
                             QStringLiteral(R"({"a":"Alpha","b":"Beta"})"))
                  .ok());
  const QMap<QString, QString> labels = PortfolioCategoriesStore::loadCategoryLabels(place());
  EXPECT_EQ(labels, (QMap<QString, QString>{{"a", "Alpha"}}));
  ASSERT_TRUE(
      prefs.setString(QStringLiteral("orv_canvas_portfolio_categories_v1_labels::ns"), QStringLiteral("[1]"))
          .ok());
  EXPECT_TRUE(PortfolioCategoriesStore::loadCategoryLabels(place()).isEmpty());
}

TEST_F(PortfolioStoreTest, GalleryUpdatesStampTheirRowAndLeaveOthersAlone) {
  setRows(R"([{"id":"w","title":"T","updatedAt":"2020-01-01T00:00:00.000Z","galleryShowAi":true,
              "gallerySubtitle":"old"}])");
  const auto row = [&] { return portfolio.loadEntries()[0]; };
  const QString w = QStringLiteral("w");
  ASSERT_TRUE(portfolio.updateGallerySubtitle(QStringLiteral("  "), w).ok());
  EXPECT_FALSE(row().contains("gallerySubtitle"));
  EXPECT_NE(row()["updatedAt"], "2020-01-01T00:00:00.000Z");
  ASSERT_TRUE(portfolio.updateGallerySubtitle(QStringLiteral(" Rose "), w).ok());
  EXPECT_EQ(row()["gallerySubtitle"], "Rose");
  ASSERT_TRUE(portfolio.updateGalleryShowAi(false, w).ok());
  EXPECT_FALSE(row().contains("galleryShowAi"));
  ASSERT_TRUE(portfolio.updateGalleryShowAi(true, w).ok());
  EXPECT_EQ(row()["galleryShowAi"], true);
  ASSERT_TRUE(portfolio.updateAiAnalysis(Json{{"style", "fineline"}}, w).ok());
  EXPECT_EQ(row()["aiAnalysis"]["style"], "fineline");
  ASSERT_TRUE(portfolio.updateProposta(w, Json{{"price", 120}}).ok());
  EXPECT_EQ(row()["proposta"]["price"], 120);

  const int settled = PortfolioStore::revision().value();
  ASSERT_TRUE(portfolio.updateEntryTitle(w, QStringLiteral("   ")).ok());
  ASSERT_TRUE(portfolio.updateGallerySubtitle(QStringLiteral("x"), QStringLiteral("missing")).ok());
  EXPECT_EQ(PortfolioStore::revision().value(), settled);
  EXPECT_EQ(row()["title"], "T");
  ASSERT_TRUE(portfolio.updateEntryTitle(w, QStringLiteral(" Koi ")).ok());
  EXPECT_EQ(row()["title"], "Koi");
  EXPECT_EQ(PortfolioStore::revision().value(), settled + 1);
}

TEST_F(PortfolioStoreTest, GalleryWorksAreRowsWithAProjectOutsideTheReferences) {
  const std::optional<Json> rows = parseJson(R"([{"id":"a","hasProject":true},
      {"id":"b","hasProject":true,"category":"reference"},{"id":"c"},{"id":"d","hasProject":"true"},
      {"id":"e","hasProject":true,"category":"portfolio"}])");
  std::vector<std::string> ids;
  for (const Json& row : PortfolioStore::galleryEntries(rows->get<std::vector<Json>>()))
    ids.push_back(row["id"]);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "e"}));
}

TEST_F(PortfolioStoreTest, RemovingAWorkDeletesOnlyItsOwnFolder) {
  ASSERT_TRUE(testing::waitResult(portfolio.addProjectEntryEncoded(smallProject(), QStringLiteral("1"),
                                                                   std::nullopt, {}, {}, QStringLiteral("T")))
                  .ok());
  ASSERT_TRUE(testing::waitResult(portfolio.addProjectEntryEncoded(smallProject(), QStringLiteral("2"),
                                                                   std::nullopt, {}, {}, QStringLiteral("T")))
                  .ok());
  ASSERT_TRUE(orv::testing::waitTask(portfolio.removeEntryAndFiles(QStringLiteral("1"))).ok());
  EXPECT_FALSE(std::filesystem::exists(portfolio.projectDirectory(QStringLiteral("1"))));
  ASSERT_EQ(portfolio.loadEntries().size(), 1u);
  for (const char* id : {"", "..", "..\\2", "../2"}) {
    ASSERT_TRUE(orv::testing::waitTask(portfolio.removeEntryAndFiles(QString::fromLatin1(id))).ok()) << id;
    EXPECT_TRUE(std::filesystem::exists(portfolio.projectDirectory(QStringLiteral("2")))) << id;
  }
  EXPECT_EQ(portfolio.loadEntries().size(), 1u);
}

TEST_F(PortfolioStoreTest, APreviewIsWrittenInTheFolderAndReadBackWhenThere) {
  const QString id = QStringLiteral("7");
  EXPECT_EQ(portfolio.previewPngIfExists(id), std::nullopt);
  EXPECT_EQ(portfolio.thumbPngIfExists(id), std::nullopt);
  ASSERT_TRUE(testing::waitResult(portfolio.writePreviewPng(id, {})).ok());
  EXPECT_FALSE(std::filesystem::exists(portfolio.projectDirectory(id)));
  const QByteArray png = testing::pngOf(testing::filled(8, 8, Qt::red));
  ASSERT_TRUE(testing::waitResult(portfolio.writePreviewPng(id, png)).ok());
  EXPECT_EQ(portfolio.previewPngIfExists(id), std::optional<QByteArray>(png));
  EXPECT_EQ(portfolio.thumbFileIfExists(id), std::nullopt);
}

TEST(DownscalePngBytes, OnlyALargerPictureIsReducedToItsLongSide) {
  QImage small;
  ASSERT_TRUE(small.loadFromData(downscalePngBytes(testing::pngOf(testing::filled(2048, 1024, Qt::red)))));
  EXPECT_EQ(small.size(), QSize(512, 256));
  const QByteArray fits = testing::pngOf(testing::filled(512, 100, Qt::red));
  EXPECT_EQ(downscalePngBytes(fits), fits);
  const QByteArray junk("not a png");
  EXPECT_EQ(downscalePngBytes(junk), junk);
}

}  // namespace
}  // namespace orv::ui
