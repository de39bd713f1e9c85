#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

ProjectEncoder projectOf(const char* json) {
  return [json](const BlobWriter*) { return EncodedProject{Status::success(), QByteArray(json), {}}; };
}

const char* const kEmpty = R"({"sheets":[{"layers":[{"strokes":[]}]}]})";
const char* const kDrawn = R"({"sheets":[{"layers":[{"strokes":[{"w":2}]}]}]})";

class DraftsStoreTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void setRows(const char* json) {
    ASSERT_TRUE(
        prefs.setString(QStringLiteral("orv_canvas_drafts_entries_v1::ns"), QString::fromUtf8(json)).ok());
  }
  std::vector<Json> allRows() {
    return CloudIndexMerge::righeDaJson(prefs.getString(QStringLiteral("orv_canvas_drafts_entries_v1::ns")));
  }
  Json rowOf(const char* id) {
    for (const Json& row : drafts.loadEntries())
      if (row.value("id", "") == id) return row;
    return nullptr;
  }
  void save(const char* id, const char* json = kDrawn) {
    ASSERT_TRUE(testing::waitResult(
                    drafts.upsertDraftEncoded(std::nullopt, projectOf(json), QString::fromLatin1(id), {}))
                    .ok());
  }
};

std::vector<std::string> keysOf(const Json& row) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : row.items()) keys.push_back(key);
  return keys;
}

TEST_F(DraftsStoreTest, TheFirstAutosaveMakesTheRowAndTheNextOnlyStampsIt) {
  setRows(R"([{"id":"old","title":"Old","updatedAt":"2020-01-01T00:00:00.000Z"}])");
  save("d1");
  std::vector<Json> rows = drafts.loadEntries();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(keysOf(rows[0]),
            (std::vector<std::string>{"id", "title", "createdAt", "updatedAt", "hasProject"}));
  EXPECT_EQ(rows[0]["createdAt"], rows[0]["updatedAt"]);
  EXPECT_TRUE(QString::fromStdString(rows[0]["title"].get<std::string>()).startsWith("Progetto "));
  const Json first = rows[0];
  QThread::msleep(3);
  save("d1");
  const Json second = rowOf("d1");
  EXPECT_EQ(second["title"], first["title"]);
  EXPECT_EQ(second["createdAt"], first["createdAt"]);
  EXPECT_GT(second["updatedAt"].get<std::string>(), first["updatedAt"].get<std::string>());
  EXPECT_EQ(drafts.loadEntries()[0]["id"], "d1");

  EXPECT_EQ(DraftsStore::_defaultTitle(QStringLiteral("2026-03-07T09:4")), "Bozza");
  EXPECT_EQ(DraftsStore::_defaultTitle(QStringLiteral("2026-03-07T09:41:12.345")),
            "Progetto 2026-03-07 09:41");
}

TEST_F(DraftsStoreTest, RowChangesStampOnlyWhatTheArtistSees) {
  setRows(R"([{"id":"d","title":"T","updatedAt":"2020-01-01T00:00:00.000Z","clientId":"c0"}])");
  const auto stamp = [&] { return rowOf("d")["updatedAt"].get<std::string>(); };
  const int before = PortfolioStore::revision().value();

  ASSERT_TRUE(
      drafts.setClient(QStringLiteral("d"), QStringLiteral("name:rosa"), QStringLiteral("Rosa")).ok());
  EXPECT_EQ(rowOf("d")["clientName"], "Rosa");
  ASSERT_TRUE(drafts.setClient(QStringLiteral("d"), QString(), QString()).ok());
  EXPECT_FALSE(rowOf("d").contains("clientId"));
  EXPECT_FALSE(rowOf("d").contains("clientName"));
  ASSERT_TRUE(drafts.setPile(QStringLiteral("d"), QStringLiteral("p1")).ok());
  EXPECT_EQ(rowOf("d")["pileId"], "p1");
  ASSERT_TRUE(drafts.setPile(QStringLiteral("d"), QString()).ok());
  EXPECT_FALSE(rowOf("d").contains("pileId"));
  EXPECT_EQ(stamp(), "2020-01-01T00:00:00.000Z");
  EXPECT_EQ(PortfolioStore::revision().value(), before + 4);

  ASSERT_TRUE(drafts.updateTitle(QStringLiteral("d"), QStringLiteral("   ")).ok());
  EXPECT_EQ(rowOf("d")["title"], "T");
  EXPECT_EQ(PortfolioStore::revision().value(), before + 4);
  ASSERT_TRUE(drafts.updateTitle(QStringLiteral("d"), QStringLiteral("  Rosa dei venti ")).ok());
  EXPECT_EQ(rowOf("d")["title"], "Rosa dei venti");
  EXPECT_EQ(rowOf("d")["titoloScelto"], true);
  EXPECT_NE(stamp(), "2020-01-01T00:00:00.000Z");

  // A draft without a live row is left alone, and nothing counts as a change.
  const int settled = PortfolioStore::revision().value();
  ASSERT_TRUE(drafts.updateTitle(QStringLiteral("gone"), QStringLiteral("X")).ok());
  ASSERT_TRUE(drafts.setPile(QStringLiteral("gone"), QStringLiteral("p")).ok());
  EXPECT_EQ(drafts.loadEntries().size(), 1u);
  EXPECT_EQ(PortfolioStore::revision().value(), settled);
}

TEST_F(DraftsStoreTest, AMergedDraftIsHiddenUntilTheMergeIsUndone) {
  setRows(
      R"([{"id":"a","updatedAt":"2020-01-01T00:00:00.000Z"},{"id":"t","updatedAt":"2020-01-01T00:00:00.000Z"}])");
  ASSERT_TRUE(drafts.segnaUniti({QStringLiteral("a"), QStringLiteral("none")}, QStringLiteral("t")).ok());
  EXPECT_EQ(rowOf("a")["unitoIn"], "t");
  EXPECT_NE(rowOf("a")["updatedAt"], "2020-01-01T00:00:00.000Z");
  EXPECT_EQ(drafts.loadEntries().size(), 2u);
  ASSERT_EQ(drafts.loadEntriesVisibili().size(), 1u);
  EXPECT_EQ(drafts.loadEntriesVisibili()[0]["id"], "t");
  ASSERT_TRUE(drafts.segnaUniti({QStringLiteral("a")}, std::nullopt).ok());
  EXPECT_EQ(drafts.loadEntriesVisibili().size(), 2u);
}

TEST_F(DraftsStoreTest, RemovingADraftDeletesItsFolderAndLeavesATombstone) {
  save("d1");
  ASSERT_TRUE(std::filesystem::exists(drafts.draftDirectory(QStringLiteral("d1"))));
  ASSERT_TRUE(orv::testing::waitTask(drafts.removeDraft(QStringLiteral("d1"))).ok());
  EXPECT_FALSE(std::filesystem::exists(drafts.draftDirectory(QStringLiteral("d1"))));
  EXPECT_TRUE(drafts.loadEntries().empty());
  ASSERT_EQ(allRows().size(), 1u);
  EXPECT_EQ(keysOf(allRows()[0]), (std::vector<std::string>{"id", "createdAt", "updatedAt", "deletedAt"}));

  // An id without a row still leaves its tombstone, for a deletion made elsewhere.
  ASSERT_TRUE(orv::testing::waitTask(drafts.removeDraft(QStringLiteral("never"))).ok());
  const std::vector<Json> rows = allRows();
  ASSERT_EQ(rows.size(), 2u);
  const auto never = std::find_if(rows.begin(), rows.end(), [](const Json& r) { return r["id"] == "never"; });
  ASSERT_NE(never, rows.end());
  EXPECT_EQ(keysOf(*never), (std::vector<std::string>{"id", "updatedAt", "deletedAt"}));
}

TEST_F(DraftsStoreTest, AnIdFromAnotherDeviceNeverDeletesOutsideItsOwnFolder) {
  save("keep");
  const std::filesystem::path outside = root / "orv_canvas_drafts" / "x";
  std::filesystem::create_directories(outside);
  for (const char* id : {"", ".", "..", "../x", "..\\x", "a/b", "c:", "../../orv_canvas_drafts"}) {
    ASSERT_TRUE(orv::testing::waitTask(drafts.removeDraft(QString::fromLatin1(id))).ok()) << id;
    EXPECT_TRUE(std::filesystem::exists(drafts.draftDirectory(QStringLiteral("keep")))) << id;
    EXPECT_TRUE(std::filesystem::exists(outside)) << id;
    EXPECT_TRUE(drafts.loadEntries().size() == 1u) << id;
  }
  // Each still left its tombstone.
  EXPECT_EQ(allRows().size(), 9u);
}

// Ids in index rows come from other devices: one that leads out of the drafts folder never
// reads a project from there nor writes one there.
TEST_F(DraftsStoreTest, AnIdFromAnotherDeviceNeverReadsOrWritesOutsideItsOwnFolder) {
  save("keep");
  const std::filesystem::path outside = root / "orv_canvas_drafts" / "x";
  std::filesystem::copy(drafts.draftDirectory(QStringLiteral("keep")), outside,
                        std::filesystem::copy_options::recursive);
  ASSERT_TRUE(std::filesystem::exists(outside / "manifest.json"));
  const std::string before = orv::testing::readFileBytes(outside / "manifest.json");
  for (const char* id : {"", ".", "..", "../x", "a/b", "c:", "../../orv_canvas_drafts/x"}) {
    const QString unsafe = QString::fromLatin1(id);
    const std::filesystem::path folder = drafts.draftDirectory(unsafe);
    EXPECT_EQ(folder.parent_path(), drafts.draftDirectory(QStringLiteral("keep")).parent_path()) << id;
    const std::optional<QByteArray> read = drafts.loadProjectJson(unsafe);
    EXPECT_TRUE(!read || read->toStdString() != before) << id;
    save(id, R"({"v":3,"n":"elsewhere"})");
    EXPECT_EQ(orv::testing::readFileBytes(outside / "manifest.json"), before) << id;
  }
}

// Ids that Windows reads as a device, a drive or a hidden stream, or that no file system
// takes as one folder name: each saves into the folder kept for refused ids, and no folder
// of that name is made.
TEST_F(DraftsStoreTest, AnIdNoFolderCanHoldOnEveryPlatformSavesIntoTheRefusedIdsFolder) {
  save("keep");
  const std::filesystem::path draftsRoot = drafts.draftDirectory(QStringLiteral("keep")).parent_path();
  const std::string longId(300, 'a');
  const std::string hugeId(5000, 'b');
  for (const std::string& id : std::vector<std::string>{"con", "NUL.txt", "com1", "lpt9.log", "C:evil.dll",
                                                        "a:b", "fine.", "fine ", longId, hugeId}) {
    const QString unsafe = QString::fromStdString(id);
    EXPECT_EQ(drafts.draftDirectory(unsafe), draftsRoot / ".refused-id") << id.substr(0, 20);
    save(id.c_str(), R"({"v":3,"n":"refused"})");
  }
  for (const std::filesystem::directory_entry& item : std::filesystem::directory_iterator(draftsRoot)) {
    const QString name = qPath(item.path().filename());
    EXPECT_TRUE(name == "keep" || name == ".refused-id") << name.toStdString();
  }
}

TEST_F(DraftsStoreTest, OnlyDraftsStillEmptyAreCleanedUp) {
  save("empty", kEmpty);
  save("drawn", kDrawn);
  save("later", kEmpty);
  save("skipped", kEmpty);
  std::vector<Json> rows = allRows();
  for (Json& row : rows)
    if (row["id"] == "skipped") row["hasProject"] = false;
  rows.push_back({{"id", "unread"}, {"hasProject", true}});
  setRows(dumpJson(Json(rows)).c_str());

  std::vector<QString> found = drafts.bozzeVuote();
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found, (std::vector<QString>{"empty", "later"}));

  // The artist drew in one of them meanwhile: it stays.
  save("later", kDrawn);
  EXPECT_EQ(orv::testing::waitTask(drafts.togliBozzeVuote(found)), 1);
  EXPECT_FALSE(std::filesystem::exists(drafts.draftDirectory(QStringLiteral("empty"))));
  EXPECT_TRUE(std::filesystem::exists(drafts.draftDirectory(QStringLiteral("later"))));
  EXPECT_EQ(orv::testing::waitTask(drafts.togliBozzeVuote(found)), 0);
}

TEST_F(DraftsStoreTest, AGroupingDuringAnAutosaveKeepsBothRows) {
  setRows(R"([{"id":"old","updatedAt":"2020-01-01T00:00:00.000Z"}])");
  QFuture<Status> saving =
      drafts.upsertDraftEncoded(std::nullopt, projectOf(kDrawn), QStringLiteral("new"), {});
  ASSERT_TRUE(drafts.setPile(QStringLiteral("old"), QStringLiteral("p1")).ok());
  ASSERT_TRUE(testing::waitResult(saving).ok());
  EXPECT_EQ(rowOf("old")["pileId"], "p1");
  EXPECT_EQ(rowOf("new")["id"], "new");
}

}  // namespace
}  // namespace orv::ui
