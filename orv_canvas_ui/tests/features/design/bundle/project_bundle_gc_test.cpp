#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_design_core/src/pixel_su_disco.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::TempDir;
using orv::testing::writeFileBytes;
using testing::LogCapture;
using testing::makeOld;

constexpr std::chrono::seconds kOld{600};

class ProjectBundleGcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectBundleGc::clearRefCache();
    writeFileBytes(dir / "manifest.json", R"({"v":3,"images":[{"file":"images/a-1.png"}]})");
  }
  fs::path blob(const std::string& ref, std::chrono::seconds age = kOld) {
    const fs::path file = dir.path() / ref;
    fs::create_directories(file.parent_path());
    writeFileBytes(file, "png");
    makeOld(file, age);
    return file;
  }
  int collect(const QSet<QString>& held = {}) { return ProjectBundleGc::collect(dir.path(), held); }

  TempDir dir;
};

TEST_F(ProjectBundleGcTest, RemovesOnlyUnreferencedBlobsPastTheGraceTime) {
  const fs::path named = blob("images/a-1.png");
  const fs::path garbage = blob("images/b-2.png");
  EXPECT_EQ(collect(), 1);
  EXPECT_TRUE(fs::exists(named));
  EXPECT_FALSE(fs::exists(garbage));

  const fs::path young = blob("images/b-2.png", std::chrono::seconds(30));
  EXPECT_EQ(collect(), 0);
  EXPECT_TRUE(fs::exists(young));
}

TEST_F(ProjectBundleGcTest, EveryReferenceSourceProtectsItsBlobs) {
  writeFileBytes(dir / "manifest.json.bak", R"({"x":"images/bak.png"})");
  writeFileBytes(dir / "manifest.json.frozen", R"(["captures/frozen.jpg"])");
  writeFileBytes(dir / "project.json", R"({"a":{"b":[{"c":[["ai/deep.png"]]}]}})");
  writeFileBytes(dir / "project.json.bak", R"({"refs/key-only.png":1})");
  fs::create_directories(dir.path() / "history");
  writeFileBytes(dir / "history" / "log.jsonl",
                 "{\"hv\":2}\n\n  \n{\"t\":\"image.raster\",\"p\":{\"before\":\"history/blobs/h-1.png\"}}\n");
  const std::vector<std::string> kept = {"images/bak.png",        "captures/frozen.jpg", "ai/deep.png",
                                         "history/blobs/h-1.png", "images/held.png",     "images/redo.png"};
  for (const std::string& ref : kept) blob(ref);
  const fs::path keyOnly = blob("refs/key-only.png");
  const int source = ProjectBundleGc::addLiveRefSource([] { return QSet<QString>{"images/redo.png"}; });
  const PixelSuDisco evicted(QStringLiteral("images/held.png"), 10, 10, true);
  EXPECT_EQ(collect(ProjectBundleGc::liveRefs()), 1);
  ProjectBundleGc::removeLiveRefSource(source);
  for (const std::string& ref : kept) EXPECT_TRUE(fs::exists(dir.path() / ref)) << ref;
  EXPECT_FALSE(fs::exists(keyOnly));  // a ref that stands only as a key protects nothing
}

TEST_F(ProjectBundleGcTest, AnUnreadableSourceCallsTheCollectionOff) {
  const fs::path garbage = blob("images/old.png");
  LogCapture log;
  writeFileBytes(dir / "project.json.bak", "{corrupt");
  EXPECT_EQ(collect(), 0);
  EXPECT_TRUE(fs::exists(garbage));
  EXPECT_TRUE(log.has("[bundle_gc] ref non raccoglibili da "));

  fs::remove(dir / "project.json.bak");
  fs::create_directories(dir.path() / "history");
  writeFileBytes(dir / "history" / "log.jsonl", "{\"hv\":2}\n{\"t\":\n");
  EXPECT_EQ(collect(), 0);
  EXPECT_TRUE(fs::exists(garbage));
  EXPECT_TRUE(log.has("[bundle_gc] history non leggibile, GC annullato: "));

  writeFileBytes(dir / "history" / "log.jsonl", "");
  writeFileBytes(dir / "manifest.json", "");  // an empty document names nothing
  EXPECT_EQ(collect(), 1);
}

TEST_F(ProjectBundleGcTest, ACorruptDocumentFileOfAnyKindCallsTheCollectionOff) {
  const fs::path garbage = blob("images/old.png");
  blob("captures/old.jpg");
  for (const char* name :
       {"manifest.json", "manifest.json.bak", "manifest.json.frozen", "project.json", "project.json.bak"}) {
    SCOPED_TRACE(name);
    ProjectBundleGc::clearRefCache();
    writeFileBytes(dir / "manifest.json", R"({"v":3})");
    writeFileBytes(dir / name, R"({"v":3,"file":"images/)");  // a torn write
    LogCapture log;
    EXPECT_EQ(collect(), 0);
    EXPECT_TRUE(fs::exists(garbage));
    EXPECT_TRUE(fs::exists(dir / "captures" / "old.jpg"));
    EXPECT_TRUE(log.has(QStringLiteral("[bundle_gc] ref non raccoglibili da ") +
                        QString::fromStdU16String((dir / name).u16string()) + ": "));
    fs::remove(dir / name);
  }
  // A backup parsed clean once and torn since is parsed again, not taken from the cache.
  writeFileBytes(dir / "manifest.json", R"({"v":3})");
  writeFileBytes(dir / "manifest.json.bak", R"({"v":2})");
  EXPECT_EQ(collect(), 2);
  blob("images/old.png");
  writeFileBytes(dir / "manifest.json.bak", R"({"v":2,"x":)");
  EXPECT_EQ(collect(), 0);
  EXPECT_TRUE(fs::exists(garbage));
}

TEST_F(ProjectBundleGcTest, EveryLogLineMustBeOneWholeJsonValue) {
  const fs::path garbage = blob("images/old.png");
  const fs::path named = blob("history/blobs/h-1.png");
  fs::create_directories(dir.path() / "history");
  const fs::path log = dir / "history" / "log.jsonl";
  for (const char* bad : {"{\"t\":", "{\"a\":1} trailing", "[1,]", "{\"a\":\"images/x.png\"}}", "nul"}) {
    SCOPED_TRACE(bad);
    writeFileBytes(log, std::string("{\"hv\":2}\n") + bad + "\n");
    EXPECT_EQ(collect(), 0);
    EXPECT_TRUE(fs::exists(garbage));
  }
  // Windows line ends, blank lines and a last line without its line end all read.
  writeFileBytes(log, "{\"hv\":2}\r\n\r\n \t{\"p\":{\"before\":\"history/blobs/h-1.png\"}} \r\n[\"x\"]");
  EXPECT_EQ(collect(), 1);
  EXPECT_TRUE(fs::exists(named));
  EXPECT_FALSE(fs::exists(garbage));
}

TEST_F(ProjectBundleGcTest, HiddenTemporaryAndNestedFilesAreNeverDeleted) {
  const std::vector<fs::path> spared = {blob("images/.hidden.png"), blob("images/x.png.tmp-1-2"),
                                        blob("images/sub/old.png"), blob("history/old.png")};
  EXPECT_EQ(collect(), 0);
  for (const fs::path& file : spared) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(ProjectBundleGcTest, LinksAreNeverFollowedOutOfTheBundle) {
  // Old unreferenced files outside the bundle, reachable through links inside it.
  TempDir outside;
  const auto outsideFile = [&](const std::string& name) {
    writeFileBytes(outside / name, "png");
    makeOld(outside / name, kOld);
    return outside / name;
  };
  const fs::path viaImages = outsideFile("lost-1.png");
  fs::create_directory_symlink(outside.path(), dir.path() / "images");
  fs::create_directories(dir.path() / "history");
  fs::create_directory_symlink(outside.path(), dir.path() / "history" / "blobs");
  TempDir outsideHistory;
  writeFileBytes(outsideHistory / "old.png", "png");
  makeOld(outsideHistory / "old.png", kOld);
  fs::create_directories(dir.path() / "captures");
  fs::create_directory_symlink(outsideHistory.path(), dir.path() / "ai");
  const fs::path linkedFile = outsideFile("linked-2.png");
  fs::create_symlink(linkedFile, dir.path() / "captures" / "linked-2.png");
  const fs::path garbage = blob("captures/old.jpg");

  EXPECT_EQ(collect(), 1);
  EXPECT_FALSE(fs::exists(garbage));
  EXPECT_TRUE(fs::exists(viaImages));
  EXPECT_TRUE(fs::exists(linkedFile));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "captures" / "linked-2.png"));
  EXPECT_TRUE(fs::exists(outsideHistory / "old.png"));
}

TEST_F(ProjectBundleGcTest, ALinkedHistoryFolderIsNotWalked) {
  TempDir outside;
  fs::create_directories(outside.path() / "blobs");
  writeFileBytes(outside.path() / "blobs" / "h-9.png", "png");
  makeOld(outside.path() / "blobs" / "h-9.png", kOld);
  fs::create_directory_symlink(outside.path(), dir.path() / "history");
  EXPECT_EQ(collect(), 0);
  EXPECT_TRUE(fs::exists(outside.path() / "blobs" / "h-9.png"));
}

TEST_F(ProjectBundleGcTest, AChangedDocumentFileIsParsedAgain) {
  writeFileBytes(dir / "project.json", R"({"f":"images/p-1.png"})");
  const fs::path first = blob("images/p-1.png");
  EXPECT_EQ(collect(), 0);
  writeFileBytes(dir / "project.json", R"({"f":"images/p-22.png"})");  // new size
  EXPECT_EQ(collect(), 1);
  EXPECT_FALSE(fs::exists(first));
}

TEST(ProjectBundleGc, ReplicatedFoldersLeaveOutTheHistory) {
  EXPECT_EQ(ProjectBundleGc::replicaBlobDirs(), QStringList({"images", "captures", "ai", "refs"}));
}

}  // namespace
}  // namespace orv::ui
