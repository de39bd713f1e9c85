#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

class ReferenceLibraryStoreTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void SetUp() override { ReferenceLibraryStore::clearCache(); }
  void TearDown() override { ReferenceLibraryStore::clearCache(); }

  const QString key = QStringLiteral("orv_canvas_reference_library_v1::ns");
  ReferenceLibraryStore references{{root, QStringLiteral("ns"), &prefs, &bundles}};

  void setRows(const Json& rows) {
    ASSERT_TRUE(prefs.setString(key, QString::fromStdString(rows.dump())).ok());
  }
  std::vector<Json> allRows() { return CloudIndexMerge::righeDaJson(prefs.getString(key)); }
  // A row as another device wrote it, with its picture where this device keeps it.
  Json rowFromElsewhere(const char* id, const char* style, const QByteArray& png) {
    const std::filesystem::path file =
        references.styleDirectory(QString::fromLatin1(style)) / (std::string(id) + ".png");
    orv::testing::writeFileBytes(file, png.toStdString());
    return {{"id", id},
            {"style", style},
            {"path", std::string("C:\\Users\\ada\\refs\\") + style + "\\" + id + ".png"},
            {"title", style},
            {"createdAt", "2026-12-01T10:00:00.000Z"},
            {"updatedAt", "2026-12-01T10:00:00.000Z"}};
  }
};

TEST_F(ReferenceLibraryStoreTest, APictureGoesIntoItsStylesFolderAndItsRowFirst) {
  const int revision = PortfolioStore::revision().value();
  ASSERT_TRUE(references.addReference("png-1", "old school", std::nullopt).ok());
  QThread::usleep(5);
  ASSERT_TRUE(references.addReference("png-2", "fineline", QStringLiteral("  Rose ")).ok());
  QThread::usleep(5);
  ASSERT_TRUE(references.addReference("png-3", "fineline", QStringLiteral("   ")).ok());
  const std::vector<Json> rows = references.loadEntries();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> keys;
  for (const auto& [k, v] : rows[2].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "style", "path", "title", "createdAt", "updatedAt"}));
  EXPECT_EQ(rows[2]["style"], "old school") << "the row keeps the style as given";
  EXPECT_EQ(rows[2]["title"], "old school");
  EXPECT_EQ(rows[1]["title"], "Rose");
  EXPECT_EQ(rows[0]["title"], "fineline") << "a blank title is the style";
  const QString id = QString::fromStdString(rows[2]["id"].get<std::string>());
  const std::filesystem::path file = references.libraryRoot() / "old_school" / (id.toStdString() + ".png");
  EXPECT_EQ(orv::testing::readFileBytes(file), "png-1");
  EXPECT_EQ(rows[2]["path"], file.string());
  EXPECT_EQ(references.imageBytes(id), QByteArray("png-1"));
  EXPECT_EQ(references.pathsForStyle("fineline").size(), 2u);
  EXPECT_EQ(PortfolioStore::revision().value(), revision) << "references never move the library's revision";
}

TEST_F(ReferenceLibraryStoreTest, StyleFolderNames) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"old school", "old_school"},   {"a/../b", "a_.._b"}, {".", "_"}, {"..", "_"},
      {"neo-trad.v2", "neo-trad.v2"}, {"  x  ", "_x_"},
  };
  for (const auto& [style, folder] : cases) EXPECT_EQ(ReferenceLibraryStore::styleFolderName(style), folder);
  EXPECT_EQ(references.styleDirectory(".."), references.libraryRoot() / "_");
}

// A style names a folder: one Windows cannot hold (a device name, a trailing dot) or no
// file system takes shares the folder of refused names, and adding to it still works.
TEST_F(ReferenceLibraryStoreTest, AStyleNoFolderCanHoldOnEveryPlatformSharesTheRefusedFolder) {
  for (const QString& style : {QStringLiteral("con"), QStringLiteral("Aux"), QStringLiteral("nul.png"),
                               QStringLiteral("linea."), QString(300, QLatin1Char('s'))}) {
    EXPECT_EQ(ReferenceLibraryStore::styleFolderName(style), ".refused-id") << style.left(20).toStdString();
    ASSERT_TRUE(references.addReference("png", style, std::nullopt).ok()) << style.left(20).toStdString();
    EXPECT_EQ(references.pathsForStyle(style).size(), 1u) << style.left(20).toStdString();
  }
  EXPECT_EQ(ReferenceLibraryStore::styleFolderName("con fiori"), "con_fiori");
}

TEST_F(ReferenceLibraryStoreTest, APathFromAnotherDeviceIsFoundInTheStylesFolder) {
  setRows(Json::array({rowFromElsewhere("100", "blackwork", "bw")}));
  const Json row = references.loadEntries().at(0);
  EXPECT_EQ(references.imageBytesForEntry(row), QByteArray("bw"));
  EXPECT_EQ(references.imageFile("100"), references.libraryRoot() / "blackwork" / "100.png");
}

// A replicated "path" that points outside the library is neither read nor deleted.
TEST_F(ReferenceLibraryStoreTest, APathOutsideTheLibraryIsNeverFollowed) {
  const std::filesystem::path outside = dir / "outside.png";
  orv::testing::writeFileBytes(outside, "secret");
  Json row = rowFromElsewhere("200", "dotwork", "dots");
  row["path"] = outside.string();
  Json escaping = {{"id", "../../outside"}, {"style", "dotwork"}, {"updatedAt", "2026-12-01T10:00:00.000Z"}};
  setRows(Json::array({row, escaping}));
  EXPECT_EQ(references.imageBytes("200"), QByteArray("dots"));
  EXPECT_EQ(references.imageFile("../../outside"), std::nullopt);
  ASSERT_TRUE(references.removeReference("200").ok());
  ASSERT_TRUE(references.removeReference("../../outside").ok());
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(references.libraryRoot() / "dotwork" / "200.png"));
  EXPECT_TRUE(references.loadEntries().empty());
}

TEST_F(ReferenceLibraryStoreTest, TheFortyFirstPictureDropsTheFirstCached) {
  Json rows = Json::array();
  for (int i = 0; i <= ReferenceLibraryStore::kCacheSize; ++i) {
    const std::string id = std::to_string(1000 + i);
    rows.push_back(rowFromElsewhere(id.c_str(), "s", QByteArray::fromStdString("p" + id)));
  }
  setRows(rows);
  for (int i = 0; i < ReferenceLibraryStore::kCacheSize; ++i)
    references.imageBytes(QString::number(1000 + i));
  EXPECT_TRUE(ReferenceLibraryStore::cachedBytes("1000"));
  references.imageBytes("1000");  // read again: the order stays
  references.imageBytes(QString::number(1000 + ReferenceLibraryStore::kCacheSize));
  EXPECT_EQ(ReferenceLibraryStore::cachedBytes("1000"), std::nullopt);
  EXPECT_TRUE(ReferenceLibraryStore::cachedBytes("1001"));
  EXPECT_TRUE(ReferenceLibraryStore::cachedBytes(QString::number(1000 + ReferenceLibraryStore::kCacheSize)));
}

TEST_F(ReferenceLibraryStoreTest, ALegacyCopyThatDoesNotDecodeFallsThroughToThePlainKey) {
  setRows(Json::array({{{"id", "300"}, {"updatedAt", "2026-12-01T10:00:00.000Z"}}}));
  ASSERT_TRUE(prefs.setString("reference_img::300::png_b64::ns", "*** not base64 ***").ok());
  ASSERT_TRUE(prefs.setString("reference_img::300::png_b64", QByteArray("legacy").toBase64()).ok());
  EXPECT_EQ(references.imageBytes("300"), QByteArray("legacy"));
  EXPECT_EQ(references.imageBytes("absent"), std::nullopt);
}

TEST_F(ReferenceLibraryStoreTest, NotesAndTombstones) {
  setRows(Json::array({rowFromElsewhere("400", "s", "x")}));
  ASSERT_TRUE(references.updateNote("400", "  shade lightly ").ok());
  EXPECT_EQ(references.loadEntries().at(0)["note"], "shade lightly");
  const std::string stamped = references.loadEntries().at(0)["updatedAt"];
  EXPECT_GT(stamped, "2026-12-01T10:00:00.000Z");
  ASSERT_TRUE(references.updateNote("400", "   ").ok());
  EXPECT_FALSE(references.loadEntries().at(0).contains("note"));
  ASSERT_TRUE(references.updateNote("none", "x").ok());
  EXPECT_EQ(allRows().size(), 1u) << "a note for no live row writes nothing new";

  ASSERT_TRUE(references.imageBytes("400"));
  ASSERT_TRUE(references.removeReference("400").ok());
  EXPECT_EQ(ReferenceLibraryStore::cachedBytes("400"), std::nullopt);
  ASSERT_TRUE(references.removeReference("500").ok());
  const std::vector<Json> all = allRows();
  ASSERT_EQ(all.size(), 2u) << "an id without a row gets a tombstone too";
  for (const Json& row : all) EXPECT_TRUE(CloudIndexMerge::eLapide(row)) << row.dump();
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](const Json& row) { return row.value("id", "") == "500"; }), 1);
}

TEST(ReferenceStyles, DistinctAndSorted) {
  const std::vector<Json> rows = {{{"style", "blackwork"}},
                                  {{"style", ""}},
                                  {{"style", "fineline"}},
                                  {{"style", "blackwork"}},
                                  {{"id", "x"}}};
  EXPECT_EQ(ReferenceLibraryStore::stylesFromEntries(rows), (std::vector<QString>{"blackwork", "fineline"}));
}

}  // namespace
}  // namespace orv::ui
