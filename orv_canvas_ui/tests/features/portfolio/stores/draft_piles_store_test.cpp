#include "orv_canvas_ui/src/features/portfolio/stores/draft_piles_store.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

class NameStoresTest : public ::testing::Test, public testing::EditorStores {
 protected:
  LibraryPlace place() const { return portfolio.place(); }
  std::optional<QString> stored(const char* key) {
    return prefs.getString(QString::fromLatin1(key) + QStringLiteral("::ns"));
  }
  int revision() const { return PortfolioStore::revision().value(); }
};

using Names = QMap<QString, QString>;

TEST_F(NameStoresTest, GroupsAreNamedRenamedAndDeletedWithTheirMarkers) {
  const QString pile = QStringLiteral("pile_1");
  ASSERT_TRUE(DraftPilesStore::rename(place(), QStringLiteral(" Koi "), pile).ok());
  EXPECT_EQ(DraftPilesStore::loadNames(place()), (Names{{pile, "Koi"}}));
  EXPECT_TRUE(stored("orv_canvas_draft_pile_names_tomb_v1")->contains("pile_1"));

  // The same name again writes nothing.
  const int settled = revision();
  const std::optional<QString> tomb = stored("orv_canvas_draft_pile_names_tomb_v1");
  ASSERT_TRUE(DraftPilesStore::rename(place(), QStringLiteral("Koi"), pile).ok());
  EXPECT_EQ(revision(), settled);
  EXPECT_EQ(stored("orv_canvas_draft_pile_names_tomb_v1"), tomb);
  ASSERT_TRUE(DraftPilesStore::remove(place(), QStringLiteral("pile_none")).ok());
  EXPECT_EQ(revision(), settled);

  // A blank name deletes the group: its tombstone hides it even from a names text that
  // another device still sends with it.
  ASSERT_TRUE(DraftPilesStore::rename(place(), QStringLiteral("  "), pile).ok());
  EXPECT_EQ(revision(), settled + 1);
  ASSERT_TRUE(prefs
                  .setString(QStringLiteral("orv_canvas_draft_pile_names_v1::ns"),
                             QStringLiteral(R"({"pile_1":"Koi","pile_2":"Rose"})"))
                  .ok());
  EXPECT_EQ(DraftPilesStore::loadNames(place()), (Names{{"pile_2", "Rose"}}));
  ASSERT_TRUE(
      prefs.setString(QStringLiteral("orv_canvas_draft_pile_names_v1::ns"), QStringLiteral("[1]")).ok());
  EXPECT_TRUE(DraftPilesStore::loadNames(place()).isEmpty());
}

TEST_F(NameStoresTest, UnusedGroupsArePrunedOnlyWhenAllowed) {
  for (const char* id : {"a", "b", "c"})
    ASSERT_TRUE(
        DraftPilesStore::rename(place(), QString::fromLatin1(id).toUpper(), QString::fromLatin1(id)).ok());
  const int settled = revision();
  ASSERT_TRUE(DraftPilesStore::pruneMissing(place(), {QStringLiteral("a")}, false).ok());
  ASSERT_TRUE(DraftPilesStore::pruneMissing(place(), {"a", "b", "c"}, true).ok());
  EXPECT_EQ(revision(), settled);
  EXPECT_EQ(DraftPilesStore::loadNames(place()).size(), 3);
  ASSERT_TRUE(DraftPilesStore::pruneMissing(place(), {QStringLiteral("b")}, true).ok());
  EXPECT_EQ(DraftPilesStore::loadNames(place()), (Names{{"b", "B"}}));
  const QSet<QString> dead = place().index().deadIds(QStringLiteral("orv_canvas_draft_pile_names_tomb_v1"));
  EXPECT_EQ(dead, (QSet<QString>{"a", "c"}));
}

TEST_F(NameStoresTest, AnAddedCategoryKeepsItsPlaceAndComesBackFromATombstone) {
  ASSERT_TRUE(
      PortfolioCategoriesStore::addCategory(place(), QStringLiteral("fineline"), QStringLiteral("Fine"))
          .ok());
  EXPECT_EQ(PortfolioCategoriesStore::loadCategoryIds(place()),
            (std::vector<QString>{"general", "fineline"}));
  const int settled = revision();
  ASSERT_TRUE(
      PortfolioCategoriesStore::addCategory(place(), QStringLiteral("general"), QStringLiteral("All")).ok());
  EXPECT_EQ(PortfolioCategoriesStore::loadCategoryIds(place()),
            (std::vector<QString>{"general", "fineline"}));
  EXPECT_EQ(PortfolioCategoriesStore::loadCategoryLabels(place()),
            (Names{{"general", "All"}, {"fineline", "Fine"}}));
  // Categories never move the library's change counter.
  EXPECT_EQ(revision(), settled);

  // Deleted on another device, then made again here.
  CloudIndexPrefs index = place().index();
  ASSERT_TRUE(index
                  .saveRows(QStringLiteral("orv_canvas_portfolio_categories_tomb_v1"),
                            {CloudIndexMerge::lapidePerId(QStringLiteral("fineline"))})
                  .status.ok());
  EXPECT_EQ(PortfolioCategoriesStore::loadCategoryIds(place()), (std::vector<QString>{"general"}));
  QThread::msleep(2);
  ASSERT_TRUE(
      PortfolioCategoriesStore::addCategory(place(), QStringLiteral("fineline"), QStringLiteral("Fine"))
          .ok());
  EXPECT_EQ(PortfolioCategoriesStore::loadCategoryIds(place()),
            (std::vector<QString>{"general", "fineline"}));
}

}  // namespace
}  // namespace orv::ui
