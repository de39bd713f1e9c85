// A project folder holds only what was written into it: links and special files put
// there by someone else never carry a read, write or delete to another folder, and never
// hold a load up.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::readFileBytes;
using orv::testing::TempDir;
using orv::testing::treeSnapshot;
using orv::testing::writeFileBytes;
using testing::makeOld;
using testing::parse;
using testing::waitResult;

constexpr std::chrono::seconds kOldLinks{600};
const QByteArray kOutsidePixels = "OUTSIDE pixels";

QString pixelsHash(const QByteArray& bytes) {
  return OrvCanvasProjectCodec::contentHash12(bytes);
}

// One sheet image and one client reference, both inline.
Json inlineDocument(const char* pixels) {
  const std::string png = QByteArray(pixels).toBase64().toStdString();
  Json image = {{"id", "a"}, {"pngBase64", png}};
  Json doc = {{"v", 3}};
  doc["sheets"] = Json::array({Json{{"layers", Json::array({Json{{"images", Json::array({image})}}})}}});
  doc["clientReferences"] = Json::array({Json{{"id", "r"}, {"pngBase64", png}}});
  return doc;
}

std::vector<CanvasCommandPtr> layerMoves(int count) {
  std::vector<CanvasCommandPtr> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(std::make_shared<const CanvasCommand>(CanvasCommandKind::layerMove, std::nullopt,
                                                        Json{{"sheet", 0}, {"from", i}, {"to", 0}}));
  }
  return out;
}

// Whether a read handed back anything of the other folder, as text or as inline Base64.
bool showsOutside(const QByteArray& bytes) {
  return bytes.contains("OUTSIDE") || bytes.contains(kOutsidePixels.toBase64());
}

// Public, as the table's cases reach into it.
class ProjectBundleLinksTest : public ::testing::Test {
 public:
  ProjectBundleLinksTest()
      : tenant(prefs, [] { return std::optional<QString>("ns"); }),
        store(queue, Cloud::instance(), &tenant),
        io(store) {}

  void SetUp() override { prepare(); }

  // A saved project beside the other folder, both made afresh.
  void prepare() {
    ProjectBundleGc::clearRefCache();
    for (const fs::path& top : {folder(), outside()}) fs::remove_all(top);
    makeOutsideBundle();
    ASSERT_TRUE(save(inlineDocument("own pixels")).ok());
  }

  // A second folder laid out like a bundle, every file old enough to be collected, and
  // every blob unreferenced by the project.
  void makeOutsideBundle() {
    fs::create_directories(outside());
    writeFileBytes(outside() / "manifest.json", R"({"v":3,"note":"OUTSIDE manifest"})");
    writeFileBytes(outside() / "manifest.json.bak", R"({"v":3,"note":"OUTSIDE backup"})");
    writeFileBytes(outside() / "project.json", R"({"v":3,"note":"OUTSIDE project"})");
    for (const char* blob : {"images/o-1.png", "refs/o-2.png", "history/blobs/o-3.png"}) {
      fs::create_directories((outside() / blob).parent_path());
      writeFileBytes(outside() / blob, kOutsidePixels.toStdString());
    }
    writeFileBytes(outside() / "history" / "log.jsonl", "{\"note\":\"OUTSIDE log\"}\n");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(outside())) {
      if (entry.is_regular_file()) makeOld(entry.path(), kOldLinks);
    }
  }

  Status save(const Json& doc) {
    return waitResult(store.writeProjectFilesRouted(folder(), QByteArray::fromStdString(dumpJson(doc)), "T"));
  }
  Status saveEncoded() {
    const auto encode = [](const BlobWriter* writeBlob) {
      Json doc = {{"v", 3}};
      if (writeBlob) {
        const BlobWrite written = (*writeBlob)("images/e-" + pixelsHash("encoded") + ".png", "encoded");
        if (!written.status.ok()) return EncodedProject{written.status, {}, {}};
        doc["file"] = written.ref.toStdString();
      }
      return EncodedProject{Status::success(), QByteArray::fromStdString(dumpJson(doc)), {}};
    };
    return waitResult(io.writeProjectEncodedRouted(folder(), encode, "T"));
  }
  QString ownImageRef() const { return "images/a-" + pixelsHash("own pixels") + ".png"; }

  // Every read the stores offer, checked for anything of the other folder.
  void readEverything(const std::string& name) {
    const std::vector<QString> refs = {ownImageRef(), "refs/r-" + pixelsHash("own pixels") + ".png",
                                       "images/o-1.png", "refs/o-2.png", "history/blobs/o-3.png"};
    if (const std::optional<ProjectDocSource> source = io.loadProjectSourceRouted(folder())) {
      EXPECT_FALSE(showsOutside(source->json)) << name;
      if (source->readBlob) {
        for (const QString& ref : refs) {
          EXPECT_FALSE(showsOutside((*source->readBlob)(ref).value_or(QByteArray())))
              << name << " " << ref.toStdString();
        }
      }
    }
    EXPECT_FALSE(showsOutside(store.loadProjectJsonRouted(folder()).value_or(QByteArray()))) << name;
    EXPECT_FALSE(showsOutside(store.loadManifest(folder()).value_or(QByteArray()))) << name;
    EXPECT_FALSE(
        showsOutside(store.readBackupJsonMaterialized(folder() / "manifest.json").value_or(QByteArray())))
        << name;
    const BlobReader read = store.blobReaderFor(folder());
    for (const QString& ref : refs) {
      EXPECT_FALSE(showsOutside(read(ref).value_or(QByteArray()))) << name << " " << ref.toStdString();
    }
  }

  // Every write and delete the stores make in a project folder, in both modes.
  void writeEverything() {
    // Whether each one succeeds depends on the link; what matters is where they land.
    (void)save(inlineDocument("new pixels"));
    (void)saveEncoded();
    for (const char* ref :
         {"images/o-1.png", "images/n-1.png", "history/blobs/o-3.png", "history/blobs/n-2.png"}) {
      waitResult(io.writeAcquisitionBlob(folder(), ref, "acquired", true));
      waitResult(io.writeAcquisitionBlob(folder(), ref, "acquired"));
    }
    const std::vector<CanvasCommandPtr> steps = layerMoves(3);
    waitResult(history.appendCommands(folder(), {steps.begin(), steps.end() - 1}, {steps.back()}));
    waitResult(history.writeLog(folder(), steps));
    waitResult(history.appendCommands(folder(), steps, {steps.back()}));
    waitResult(history.loadLog(folder()));
    waitResult(history.discardCorruptLog(folder()));
    ProjectBundleGc::collect(folder(), {});
    ASSERT_TRUE(tenant.setBool("zr_bundle_v2_enabled", false).ok());
    (void)save(inlineDocument("single file"));
    ASSERT_TRUE(tenant.setBool("zr_bundle_v2_enabled", true).ok());
    (void)save(inlineDocument("bundle again"));
  }

  // Replaces an entry of the project folder by a link to the same entry of the other one.
  void linkToOutside(const std::string& name) {
    fs::remove_all(folder() / name);
    fs::create_directories((folder() / name).parent_path());
    if (fs::is_directory(outside() / name))
      fs::create_directory_symlink(outside() / name, folder() / name);
    else
      fs::create_symlink(outside() / name, folder() / name);
  }

  fs::path folder() const { return base.path() / "p1"; }
  fs::path outside() const { return base.path() / "elsewhere"; }

  TempDir base;
  MemoryPreferences prefs;
  TenantPrefs tenant;
  AtomicWriteQueue queue;
  ProjectBundleStore store;
  ProjectBundleSessionIo io;
  CanvasHistoryStore history{queue};
};

TEST_F(ProjectBundleLinksTest, NothingOutsideTheFolderIsReadWrittenOrDeletedThroughALink) {
  struct Case {
    std::string name;
    std::function<void(ProjectBundleLinksTest&)> link;
  };
  const auto entry = [](std::string name) {
    return Case{name, [name](ProjectBundleLinksTest& t) { t.linkToOutside(name); }};
  };
  const std::vector<Case> cases = {
      {"project folder",
       [](ProjectBundleLinksTest& t) {
         fs::remove_all(t.folder());
         fs::create_directory_symlink(t.outside(), t.folder());
       }},
      entry("manifest.json"),
      entry("manifest.json.bak"),
      entry("project.json"),
      {"blob file",
       [](ProjectBundleLinksTest& t) {
         const fs::path own = ProjectBundleStore::_join(t.folder(), t.ownImageRef());
         fs::remove(own);
         fs::create_symlink(t.outside() / "images" / "o-1.png", own);
       }},
      entry("images"),
      entry("refs"),
      entry("history"),
      entry("history/blobs"),
  };
  for (const Case& c : cases) {
    prepare();
    c.link(*this);
    const auto before = treeSnapshot(outside());
    readEverything(c.name);
    writeEverything();
    readEverything(c.name + ", after the writes");
    EXPECT_EQ(treeSnapshot(outside()), before) << c.name;
  }
}

TEST_F(ProjectBundleLinksTest, ALinkedProjectFolderIsRefusedLikeAnUnreadableOne) {
  fs::remove_all(folder());
  fs::create_directory_symlink(outside(), folder());
  EXPECT_FALSE(io.loadProjectSourceRouted(folder()));
  EXPECT_FALSE(store.loadProjectJsonRouted(folder()));
  EXPECT_FALSE(save(inlineDocument("new pixels")).ok());
  EXPECT_FALSE(saveEncoded().ok());
  EXPECT_FALSE(waitResult(io.writeAcquisitionBlob(folder(), "images/n-1.png", "x")).status.ok());
  EXPECT_EQ(ProjectBundleGc::collect(folder(), {}), 0);
}

TEST_F(ProjectBundleLinksTest, LinkedEntriesInsideTheFolderCountAsMissingOrUnreadable) {
  // A linked manifest opens nothing of the other folder: the backup the last save kept serves.
  ASSERT_TRUE(save(inlineDocument("second")).ok());
  linkToOutside("manifest.json");
  const std::optional<ProjectDocSource> source = io.loadProjectSourceRouted(folder());
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->readBlob);
  EXPECT_EQ(parse(source->json.toStdString())["clientReferences"][0]["file"],
            "refs/r-" + pixelsHash("own pixels").toStdString() + ".png");
  // It is not written through, so the backup never becomes a link either.
  EXPECT_FALSE(save(inlineDocument("third")).ok());
  EXPECT_EQ(fs::symlink_status(folder() / "manifest.json.bak").type(), fs::file_type::regular);

  // A linked blob folder takes no blobs: the carriers stay inline in the manifest.
  fs::remove(folder() / "manifest.json");
  linkToOutside("images");
  ASSERT_TRUE(save(inlineDocument("fourth")).ok());
  const Json manifest = parse(readFileBytes(folder() / "manifest.json"));
  EXPECT_EQ(manifest["sheets"][0]["layers"][0]["images"][0]["pngBase64"],
            QByteArray("fourth").toBase64().toStdString());
  EXPECT_EQ(manifest["clientReferences"][0]["file"], "refs/r-" + pixelsHash("fourth").toStdString() + ".png");
}

#ifndef Q_OS_WIN
// Opening a named pipe for reading waits until someone writes to it: a pipe (or any other
// special file) where a document, a blob or the command log should be is unreadable.
TEST_F(ProjectBundleLinksTest, APipeInsteadOfAFileIsUnreadableAndNeverWaitedFor) {
  const auto pipeAt = [this](const std::string& name) {
    fs::remove(folder() / name);
    ASSERT_EQ(::mkfifo((folder() / name).c_str(), 0600), 0) << name;
  };
  // The manifest and its backup: the folder opens from its single file, or not at all.
  pipeAt("manifest.json");
  pipeAt("manifest.json.bak");
  EXPECT_FALSE(io.loadProjectSourceRouted(folder()));
  EXPECT_FALSE(store.loadManifest(folder()));
  EXPECT_FALSE(store.readBackupJsonMaterialized(folder() / "manifest.json"));
  writeFileBytes(folder() / "project.json", R"({"v":3,"single":true})");
  const std::optional<ProjectDocSource> source = io.loadProjectSourceRouted(folder());
  ASSERT_TRUE(source);
  EXPECT_EQ(source->sourcePath, folder() / "project.json");
  EXPECT_EQ(ProjectBundleGc::collect(folder(), {}), 0);  // a source it cannot read calls it off
  EXPECT_FALSE(save(inlineDocument("x")).ok());          // never written through

  // A blob and the command log.
  fs::remove(folder() / "manifest.json");
  fs::remove(folder() / "manifest.json.bak");
  ASSERT_TRUE(save(inlineDocument("own pixels")).ok());
  const fs::path blob = ProjectBundleStore::_join(folder(), ownImageRef());
  fs::remove(blob);
  ASSERT_EQ(::mkfifo(blob.c_str(), 0600), 0);
  EXPECT_FALSE(store.blobReaderFor(folder())(ownImageRef()));
  fs::create_directories(folder() / "history");
  ASSERT_EQ(::mkfifo((folder() / "history" / "log.jsonl").c_str(), 0600), 0);
  writeFileBytes(folder() / "images" / "old-1.png", "old");
  makeOld(folder() / "images" / "old-1.png", kOldLinks);
  EXPECT_EQ(ProjectBundleGc::collect(folder(), {}), 0);
  EXPECT_TRUE(fs::exists(folder() / "images" / "old-1.png"));
  EXPECT_EQ(fs::symlink_status(blob).type(), fs::file_type::fifo);
}
#endif

}  // namespace
}  // namespace orv::ui
