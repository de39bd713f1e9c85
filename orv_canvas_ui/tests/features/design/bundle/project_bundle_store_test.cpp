#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::readFileBytes;
using orv::testing::TempDir;
using orv::testing::writeFileBytes;
using testing::LogCapture;
using testing::waitResult;

std::string b64(const QByteArray& bytes) {
  return bytes.toBase64().toStdString();
}

using testing::parse;

Json parseBytes(const QByteArray& text) {
  return *parseJson(std::string_view(text.constData(), size_t(text.size())));
}

// A document with two sheet images (one id with a slash and a space, one without id),
// a legacy top-level layer image and a client reference without id.
Json sampleDocument() {
  Json doc = Json::object();
  doc["v"] = 3;
  Json imageA = {{"id", "img 1/a"}, {"x", 0}, {"pngBase64", b64("AAAA")}};
  Json imageB = {{"x", 1}, {"pngBase64", b64("BBBB")}};
  doc["sheets"] =
      Json::array({Json{{"id", "s1"}, {"layers", Json::array({Json{{"images", {imageA, imageB}}}})}}});
  doc["layers"] =
      Json::array({Json{{"images", Json::array({Json{{"id", "old"}, {"pngBase64", b64("CCCC")}}})}}});
  doc["clientReferences"] = Json::array({Json{{"label", "r"}, {"pngBase64", b64("DDDD")}}});
  return doc;
}

QString hash(const char* bytes) {
  return OrvCanvasProjectCodec::contentHash12(QByteArray(bytes));
}

class ProjectBundleStoreTest : public ::testing::Test {
 protected:
  ProjectBundleStoreTest()
      : tenant(prefs, [] { return std::optional<QString>("ns"); }),
        store(queue, Cloud::instance(), &tenant) {}
  void SetUp() override {
    ProjectBundleGc::clearRefCache();
    BundleHooks::gancioSalvataggio = {};
    BundleHooks::gancioCancellazione = {};
  }
  void TearDown() override {
    BundleHooks::gancioSalvataggio = {};
    BundleHooks::gancioCancellazione = {};
  }
  Status write(const Json& doc, QByteArray thumb = {}) {
    return waitResult(
        store.writeProjectFilesRouted(folder(), QByteArray::fromStdString(dumpJson(doc)), thumb));
  }
  fs::path folder() const { return dir.path() / "p1"; }
  void useSingleFile() { ASSERT_TRUE(tenant.setBool("zr_bundle_v2_enabled", false).ok()); }

  TempDir dir;
  MemoryPreferences prefs;
  TenantPrefs tenant;
  AtomicWriteQueue queue;
  ProjectBundleStore store;
};

TEST_F(ProjectBundleStoreTest, BundleWriteMovesEveryCarrierIntoContentNamedBlobs) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  const Json manifest = parse(readFileBytes(folder() / "manifest.json"));
  EXPECT_EQ(manifest["format"], "bundle");
  const Json& images = manifest["sheets"][0]["layers"][0]["images"];
  const std::string refA = "images/img_1_a-" + hash("AAAA").toStdString() + ".png";
  EXPECT_EQ(images[0]["file"], refA);
  EXPECT_FALSE(images[0].contains("pngBase64"));
  EXPECT_EQ(images[1]["file"], "images/image-" + hash("BBBB").toStdString() + ".png");
  EXPECT_EQ(manifest["layers"][0]["images"][0]["file"], "images/old-" + hash("CCCC").toStdString() + ".png");
  EXPECT_EQ(manifest["clientReferences"][0]["file"], "refs/ref-" + hash("DDDD").toStdString() + ".png");
  EXPECT_EQ(readFileBytes(folder() / "images" / ("img_1_a-" + hash("AAAA").toStdString() + ".png")), "AAAA");
  EXPECT_FALSE(fs::exists(folder() / "project.json"));

  // Opening for an older reader puts every blob back inline.
  const Json legacy = parseBytes(*store.loadProjectJsonRouted(folder()));
  EXPECT_EQ(legacy["sheets"][0]["layers"][0]["images"][0]["pngBase64"], b64("AAAA"));
  EXPECT_FALSE(legacy["sheets"][0]["layers"][0]["images"][0].contains("file"));
  EXPECT_EQ(legacy["clientReferences"][0]["pngBase64"], b64("DDDD"));
  EXPECT_EQ(legacy["format"], "bundle");
}

TEST_F(ProjectBundleStoreTest, SingleFileWriteInlinesAndSetsTheManifestAside) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  fs::create_directories(folder() / "history");
  writeFileBytes(folder() / "history" / "log.jsonl", "{\"hv\":2}\n");
  Json edited = sampleDocument();
  edited["edited"] = true;
  ASSERT_TRUE(write(edited).ok());  // a second, different manifest makes a ".bak"
  ASSERT_TRUE(fs::exists(folder() / "manifest.json.bak"));
  useSingleFile();
  ASSERT_TRUE(write(parse(readFileBytes(folder() / "manifest.json"))).ok());
  EXPECT_FALSE(fs::exists(folder() / "manifest.json"));
  EXPECT_FALSE(fs::exists(folder() / "manifest.json.bak"));
  EXPECT_TRUE(fs::exists(folder() / "manifest.json.frozen"));
  EXPECT_FALSE(fs::exists(folder() / "history" / "log.jsonl"));
  EXPECT_TRUE(fs::exists(folder() / "images"));  // blob folders stay
  const Json project = parse(readFileBytes(folder() / "project.json"));
  EXPECT_EQ(project["sheets"][0]["layers"][0]["images"][1]["pngBase64"], b64("BBBB"));
  EXPECT_FALSE(store.isBundleDir(folder()));
  const std::optional<ProjectDocSource> source =
      ProjectBundleSessionIo(store).loadProjectSourceRouted(folder());
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->readBlob);
  EXPECT_EQ(source->sourcePath, folder() / "project.json");
}

TEST_F(ProjectBundleStoreTest, MissingAndUnsafeBlobsKeepTheirRefs) {
  fs::create_directories(folder() / "images");
  writeFileBytes(folder() / "images" / "ok.png", "OK");
  writeFileBytes(dir / "secret.png", "SECRET");
  Json doc = {{"v", 3},
              {"layers", Json::array({Json{{"images", Json::array({Json{{"file", "images/ok.png"}},
                                                                   Json{{"file", "images/gone.png"}},
                                                                   Json{{"file", "images/../../secret.png"}},
                                                                   Json{{"file", "/etc/passwd"}}})}}})}};
  writeFileBytes(folder() / "manifest.json", dumpJson(doc));
  const Json legacy = parseBytes(*store.loadProjectJsonRouted(folder()));
  const Json& images = legacy["layers"][0]["images"];
  EXPECT_EQ(images[0]["pngBase64"], b64("OK"));
  EXPECT_EQ(images[1]["file"], "images/gone.png");
  EXPECT_EQ(images[2]["file"], "images/../../secret.png");
  EXPECT_FALSE(images[2].contains("pngBase64"));
  EXPECT_EQ(images[3]["file"], "/etc/passwd");
  EXPECT_FALSE(store.blobReaderFor(folder())("images/../../secret.png"));
}

TEST_F(ProjectBundleStoreTest, CarriersWithBothFormsAndEqualPixels) {
  Json doc = {
      {"v", 3},
      {"layers", Json::array({Json{{"images", Json::array({Json{{"id", "same"}, {"pngBase64", b64("PX")}},
                                                           Json{{"id", "same"}, {"pngBase64", b64("PX")}},
                                                           Json{{"id", "both"},
                                                                {"file", "images/stale.png"},
                                                                {"pngBase64", b64("NEW")}}})}}})}};
  ASSERT_TRUE(write(doc).ok());
  const Json manifest = parse(readFileBytes(folder() / "manifest.json"));
  const Json& images = manifest["layers"][0]["images"];
  EXPECT_EQ(images[0]["file"], images[1]["file"]);
  EXPECT_EQ(images[2]["file"], "images/both-" + hash("NEW").toStdString() + ".png");
  // Inlining leaves alone a carrier that still has its pixels inline.
  Json both = {{"layers", Json::array({Json{{"images", Json::array({Json{{"file", "images/x.png"},
                                                                         {"pngBase64", "QQ=="}}})}}})}};
  ASSERT_TRUE(ProjectBundleStore::inlineBlobRefs(both, [](const QString&) { return QByteArray("Z"); }).ok());
  EXPECT_EQ(both["layers"][0]["images"][0]["file"], "images/x.png");
  Json wrongKind = {{"layers", Json::array({Json{{"images", Json::array({Json{{"file", 3}}})}}})}};
  EXPECT_FALSE(ProjectBundleStore::inlineBlobRefs(wrongKind, {}).ok());
}

TEST_F(ProjectBundleStoreTest, ThumbnailsAreWrittenOnlyWhenGiven) {
  ASSERT_TRUE(write(sampleDocument(), "THUMB").ok());
  ASSERT_TRUE(write(sampleDocument(), {}).ok());
  EXPECT_EQ(readFileBytes(folder() / "thumb.png"), "THUMB");
  EXPECT_FALSE(fs::exists(folder() / "preview.png"));
}

TEST_F(ProjectBundleStoreTest, AManifestThatIsNotAnObjectTravelsUnchanged) {
  ASSERT_TRUE(waitResult(store.writeProjectFilesRouted(folder(), "[1,2]", {})).ok());
  EXPECT_EQ(readFileBytes(folder() / "manifest.json"), "[1,2]");
  EXPECT_EQ(store.loadProjectJsonRouted(folder()).value_or("none"), QByteArray("[1,2]"));
}

TEST_F(ProjectBundleStoreTest, OpensFromTheBackupThenFromTheSingleFile) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  Json second = sampleDocument();
  second["v"] = 2;
  ASSERT_TRUE(write(second).ok());
  writeFileBytes(folder() / "project.json", R"({"v":1,"layers":[]})");
  ProjectBundleSessionIo io(store);
  LogCapture log;
  writeFileBytes(folder() / "manifest.json", "{torn");
  std::optional<ProjectDocSource> source = io.loadProjectSourceRouted(folder());
  ASSERT_TRUE(source);
  EXPECT_EQ(parseBytes(source->json)["v"], 3);  // the backup holds the first manifest
  EXPECT_TRUE(source->readBlob);
  EXPECT_EQ(source->projectDir, folder());
  EXPECT_EQ(source->sourcePath, folder() / "manifest.json");
  EXPECT_TRUE(log.has("[store] recupero da backup: "));
  const QString ref =
      QString::fromStdString(parseBytes(source->json)["clientReferences"][0]["file"].get<std::string>());
  EXPECT_EQ((*source->readBlob)(ref).value_or("none"), QByteArray("DDDD"));

  writeFileBytes(folder() / "manifest.json.bak", "");
  source = io.loadProjectSourceRouted(folder());
  ASSERT_TRUE(source);
  EXPECT_EQ(source->json, QByteArray(R"({"v":1,"layers":[]})"));
  EXPECT_FALSE(source->readBlob);
  EXPECT_FALSE(source->projectDir);
}

TEST_F(ProjectBundleStoreTest, HooksRunAfterTheFoldersTurnOfBundleSavesAndTheirFailuresAreOnlyLogged) {
  std::vector<fs::path> saved, deleted;
  bool turnHeld = true;
  BundleHooks::gancioSalvataggio = [&](fs::path f) -> QCoro::Task<void> {
    saved.push_back(f);
    turnHeld = queue.isPending(ProjectBundleStore::folderKey(f));
    throw std::runtime_error("offline");
    co_return;
  };
  LogCapture log;
  ASSERT_TRUE(write(sampleDocument()).ok());
  ASSERT_EQ(saved, std::vector<fs::path>{folder()});
  EXPECT_FALSE(turnHeld) << "the hook runs once the folder's writes are done";
  EXPECT_TRUE(log.has("[bundle_store] gancio post-salvataggio fallito: offline"));
  useSingleFile();
  ASSERT_TRUE(write(sampleDocument()).ok());
  EXPECT_EQ(saved.size(), 1u);  // single-file writes run no hook

  orv::testing::waitTask(ProjectBundleStore::segnalaCancellazione(folder()));  // no hook: nothing happens
  BundleHooks::gancioCancellazione = [&](fs::path f) -> QCoro::Task<void> {
    deleted.push_back(f);
    co_return;
  };
  orv::testing::waitTask(ProjectBundleStore::segnalaCancellazione(folder()));
  EXPECT_EQ(deleted, std::vector<fs::path>{folder()});
}

// A save that leaves the manifest as it was (the window closed over an unchanged project, the
// first save of one fetched from another computer) has nothing to send: no hook runs.
TEST_F(ProjectBundleStoreTest, ASaveThatLeavesTheManifestAsItWasRunsNoAfterSaveHook) {
  int saves = 0;
  BundleHooks::gancioSalvataggio = [&](fs::path) -> QCoro::Task<void> {
    ++saves;
    co_return;
  };
  Json doc = sampleDocument();
  ASSERT_TRUE(write(doc).ok());
  EXPECT_EQ(saves, 1);
  ASSERT_TRUE(write(doc, "THUMB").ok());
  EXPECT_EQ(saves, 1) << "the same text again, only a new thumbnail";
  // Another project written meanwhile, as after a restart: the store no longer holds the
  // last text of p1, whose file still does.
  fs::create_directories(dir.path() / "p2");
  ASSERT_TRUE(ProjectBundleStore::writeBundle(dir.path() / "p2", R"({"v":3})", {}, {}, {}).ok());
  const auto stamp = fs::last_write_time(folder() / "manifest.json");
  ASSERT_TRUE(write(doc).ok());
  EXPECT_EQ(saves, 1) << "the file holds this text already";
  EXPECT_EQ(fs::last_write_time(folder() / "manifest.json"), stamp);
  doc["v"] = 4;
  ASSERT_TRUE(write(doc).ok());
  EXPECT_EQ(saves, 2) << "a changed project is sent";
}

TEST_F(ProjectBundleStoreTest, WritesOfOneFolderRunInOrderAndAFailureKeepsTheQueueGoing) {
  fs::create_directories(folder() / "thumb.png");  // a folder where the thumbnail goes: that write fails
  std::vector<QFuture<Status>> writes;
  for (int v = 1; v <= 3; ++v) {
    Json doc = {{"v", v}};
    writes.push_back(store.writeProjectFilesRouted(folder(), QByteArray::fromStdString(dumpJson(doc)),
                                                   v == 2 ? QByteArray("T") : QByteArray()));
  }
  EXPECT_TRUE(waitResult(writes[0]).ok());
  EXPECT_FALSE(waitResult(writes[1]).ok());
  EXPECT_TRUE(waitResult(writes[2]).ok());
  EXPECT_EQ(parse(readFileBytes(folder() / "manifest.json"))["v"], 3);
  EXPECT_EQ(parse(readFileBytes(folder() / "manifest.json.bak"))["v"], 1);
  EXPECT_FALSE(queue.isPending(ProjectBundleStore::folderKey(folder())));
}

// An autosave with nothing changed gives the same text: the manifest is not written again
// (its backup keeps the version before), unless the file was changed since.
TEST_F(ProjectBundleStoreTest, TheSameManifestTextIsNotWrittenAgainOverAnUntouchedFile) {
  fs::create_directories(folder());
  const fs::path manifest = folder() / "manifest.json";
  const QByteArray a = R"({"v":3,"n":"a"})";
  const QByteArray b = R"({"v":3,"n":"b"})";
  ASSERT_TRUE(ProjectBundleStore::writeBundle(folder(), a, {}, {}, {}).ok());
  ASSERT_TRUE(ProjectBundleStore::writeBundle(folder(), b, {}, {}, {}).ok());
  ASSERT_EQ(readFileBytes(backupPathFor(manifest)), a.toStdString());
  const auto written = fs::last_write_time(manifest);

  const QByteArray sameText(b.constData(), b.size());  // equal bytes, not the same buffer
  for (const QByteArray& again : {b, sameText}) {
    ASSERT_TRUE(ProjectBundleStore::writeBundle(folder(), again, {}, {}, {}).ok());
    EXPECT_EQ(fs::last_write_time(manifest), written) << "shared buffer: " << again.isSharedWith(b);
    EXPECT_EQ(readFileBytes(backupPathFor(manifest)), a.toStdString()) << "a rewrite would rotate the backup";
  }

  writeFileBytes(manifest, R"({"v":3,"n":"changed elsewhere"})");
  ASSERT_TRUE(ProjectBundleStore::writeBundle(folder(), b, {}, {}, {}).ok());
  EXPECT_EQ(readFileBytes(manifest), b.toStdString()) << "a file changed elsewhere is written again";
  ASSERT_TRUE(ProjectBundleStore::writeBundle(folder(), a, {}, {}, {}).ok());
  EXPECT_EQ(readFileBytes(manifest), a.toStdString()) << "another text is written";
  EXPECT_EQ(readFileBytes(backupPathFor(manifest)), b.toStdString()) << "the backup keeps the text before";
}

TEST_F(ProjectBundleStoreTest, EncodedSavesWriteBlobsThroughTheSinkOnlyWhenNew) {
  ProjectBundleSessionIo io(store);
  int blobCalls = 0;
  int encodes = 0;
  const auto encoder = [&](const BlobWriter* writeBlob) {
    ++encodes;
    Json doc = {{"v", 3}};
    if (writeBlob) {
      ++blobCalls;
      const BlobWrite w = (*writeBlob)("images/i-" + hash("PIX") + ".png", "PIX");
      if (!w.status.ok()) return EncodedProject{w.status, {}, {}};
      doc["file"] = w.ref.toStdString();
    } else {
      doc["pngBase64"] = b64("PIX");
    }
    return EncodedProject{Status::success(), QByteArray::fromStdString(dumpJson(doc)), {}};
  };
  ASSERT_TRUE(waitResult(io.writeProjectEncodedRouted(folder(), encoder, "T")).ok());
  const fs::path blobFile = folder() / "images" / ("i-" + hash("PIX").toStdString() + ".png");
  ASSERT_TRUE(fs::exists(blobFile));
  const auto firstTime = fs::last_write_time(blobFile);
  ASSERT_TRUE(waitResult(io.writeProjectEncodedRouted(folder(), encoder, "T")).ok());
  EXPECT_EQ(fs::last_write_time(blobFile), firstTime);
  EXPECT_EQ(parse(readFileBytes(folder() / "manifest.json"))["file"],
            "images/i-" + hash("PIX").toStdString() + ".png");
  EXPECT_FALSE(parse(readFileBytes(folder() / "manifest.json")).contains("format"));  // written as encoded

  const auto failing = [](const BlobWriter*) { return EncodedProject{Status::failure("NaN"), {}, {}}; };
  const std::string before = readFileBytes(folder() / "manifest.json");
  EXPECT_FALSE(waitResult(io.writeProjectEncodedRouted(folder(), failing, {})).ok());
  EXPECT_EQ(readFileBytes(folder() / "manifest.json"), before);

  useSingleFile();
  ASSERT_TRUE(waitResult(io.writeProjectEncodedRouted(folder(), encoder, {})).ok());
  EXPECT_EQ(parse(readFileBytes(folder() / "project.json"))["pngBase64"], b64("PIX"));
  EXPECT_EQ(encodes, 3);
  EXPECT_EQ(blobCalls, 2);
}

TEST_F(ProjectBundleStoreTest, AcquisitionBlobsKeepOrReplaceExistingFiles) {
  ProjectBundleSessionIo io(store);
  BlobWrite w = waitResult(io.writeAcquisitionBlob(folder(), "ai/job.png", "ONE"));
  ASSERT_TRUE(w.status.ok());
  EXPECT_EQ(w.ref, QStringLiteral("ai/job.png"));
  EXPECT_TRUE(waitResult(io.writeAcquisitionBlob(folder(), "ai/job.png", "TWO")).status.ok());
  EXPECT_EQ(readFileBytes(folder() / "ai" / "job.png"), "ONE");
  EXPECT_TRUE(waitResult(io.writeAcquisitionBlob(folder(), "ai/job.png", "TWO", true)).status.ok());
  EXPECT_EQ(readFileBytes(folder() / "ai" / "job.png"), "TWO");
  const BlobWrite refused = waitResult(io.writeAcquisitionBlob(folder(), "../x.png", "X"));
  EXPECT_EQ(refused.status.error(), QStringLiteral("ref blob non valido: ../x.png"));
}

TEST_F(ProjectBundleStoreTest, ASingleFileFolderHoldsEveryCarrierInlineForOlderReaders) {
  Json doc = sampleDocument();
  doc["aiResults"] = Json::array({Json{{"jobId", "j"}, {"file", "ai/j.png"}}});
  ASSERT_TRUE(write(doc).ok());  // bundle first: every carrier becomes a blob ref
  useSingleFile();
  ASSERT_TRUE(write(parse(readFileBytes(folder() / "manifest.json"))).ok());
  const Json project = parse(readFileBytes(folder() / "project.json"));
  const Json& images = project["sheets"][0]["layers"][0]["images"];
  EXPECT_EQ(images[0]["pngBase64"], b64("AAAA"));
  EXPECT_EQ(images[1]["pngBase64"], b64("BBBB"));
  EXPECT_EQ(project["layers"][0]["images"][0]["pngBase64"], b64("CCCC"));
  EXPECT_EQ(project["clientReferences"][0]["pngBase64"], b64("DDDD"));
  for (const Json* carrier : {&images[0], &images[1], &project["clientReferences"][0]})
    EXPECT_FALSE(carrier->contains("file"));
  EXPECT_EQ(project["aiResults"][0]["file"], "ai/j.png");  // session records are no carriers
  EXPECT_EQ(parseBytes(*store.loadProjectJsonRouted(folder())), project);
}

TEST_F(ProjectBundleStoreTest, OpeningABundleCleansStaleTemporaryFilesOfItsBlobFolders) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  const QString own = QString::number(QCoreApplication::applicationPid());
  const QString other = QString::number(QCoreApplication::applicationPid() + 1);
  auto temp = [&](const fs::path& file, const QString& pid, std::chrono::seconds age) {
    fs::create_directories(file.parent_path());
    const fs::path path = file.string() + ".tmp-" + pid.toStdString() + "-7";
    writeFileBytes(path, "half");
    testing::makeOld(path, age);
    return path;
  };
  const fs::path killedImage = temp(folder() / "images" / "a.png", other, std::chrono::seconds(700));
  const fs::path killedBlob = temp(folder() / "history" / "blobs" / "h.png", own, std::chrono::seconds(1));
  // Another process may still be writing a young one.
  const fs::path young = temp(folder() / "images" / "b.png", other, std::chrono::seconds(30));
  // A linked blob folder is not the bundle's to clean.
  TempDir outside;
  const fs::path outsideTemp = temp(outside / "r.png", own, std::chrono::seconds(700));
  fs::remove_all(folder() / "refs");
  fs::create_directory_symlink(outside.path(), folder() / "refs");

  ASSERT_TRUE(store.loadManifest(folder()));
  EXPECT_FALSE(fs::exists(killedImage));
  EXPECT_FALSE(fs::exists(killedBlob));
  EXPECT_TRUE(fs::exists(young));
  EXPECT_TRUE(fs::exists(outsideTemp));
}

TEST_F(ProjectBundleStoreTest, EveryReadOfACorruptManifestOpensItsValidBackup) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  Json second = sampleDocument();
  second["v"] = 2;
  ASSERT_TRUE(write(second).ok());  // the first manifest is now the backup
  ProjectBundleSessionIo io(store);
  for (const std::string& corrupt :
       {std::string(), std::string("{torn"), std::string("\xff\xfe\x00\x01", 4)}) {
    SCOPED_TRACE(::testing::PrintToString(corrupt));
    writeFileBytes(folder() / "manifest.json", corrupt);
    EXPECT_EQ(parseBytes(store.loadManifest(folder()).value_or("null"))["v"], 3);
    const Json legacy = parseBytes(store.loadProjectJsonRouted(folder()).value_or("null"));
    EXPECT_EQ(legacy["v"], 3);
    EXPECT_EQ(legacy["sheets"][0]["layers"][0]["images"][0]["pngBase64"], b64("AAAA"));
    const std::optional<ProjectDocSource> source = io.loadProjectSourceRouted(folder());
    ASSERT_TRUE(source);
    EXPECT_EQ(parseBytes(source->json)["v"], 3);
    EXPECT_TRUE(source->readBlob);
  }
}

TEST_F(ProjectBundleStoreTest, AFailedBlobWriteKeepsTheFolderQueueGoing) {
  ProjectBundleSessionIo io(store);
  fs::create_directories(folder());
  writeFileBytes(folder() / "captures", "a file where the folder should be");
  QFuture<BlobWrite> failing = io.writeAcquisitionBlob(folder(), "captures/c.jpg", "JPG");
  QFuture<Status> save = store.writeProjectFilesRouted(folder(), R"({"v":3})", {});
  QFuture<BlobWrite> next = io.writeAcquisitionBlob(folder(), "ai/j.png", "PNG");
  EXPECT_FALSE(waitResult(failing).status.ok());
  EXPECT_TRUE(waitResult(save).ok());
  EXPECT_TRUE(waitResult(next).status.ok());
  EXPECT_EQ(readFileBytes(folder() / "ai" / "j.png"), "PNG");
  EXPECT_FALSE(queue.isPending(ProjectBundleStore::folderKey(folder())));
}

// A provider whose cloud copy holds files the disk does not have yet.
class CloudCopy : public Cloud {
 public:
  bool exists(const fs::path& file) override { return remote.count(file) > 0 || Cloud::exists(file); }
  bool ensureLocalAndWait(const fs::path& file, std::chrono::milliseconds timeout) override {
    waits.emplace_back(file, timeout);
    if (const auto it = remote.find(file); it != remote.end()) writeFileBytes(file, it->second);
    return Cloud::exists(file);
  }
  QFuture<Status> track(QFuture<Status> action) override {
    tracked.push_back(action);
    return action;
  }
  std::map<fs::path, std::string> remote;
  std::vector<std::pair<fs::path, std::chrono::milliseconds>> waits;
  std::vector<QFuture<Status>> tracked;
};

TEST_F(ProjectBundleStoreTest, AcquisitionWritesShowTheProvidersSyncStatus) {
  CloudCopy cloud;
  ProjectBundleStore cloudStore(queue, cloud, &tenant);
  ProjectBundleSessionIo io(cloudStore);
  const BlobWrite written = waitResult(io.writeAcquisitionBlob(folder(), "captures/c.jpg", "JPG"));
  ASSERT_TRUE(written.status.ok());
  ASSERT_EQ(cloud.tracked.size(), 1u);
  EXPECT_TRUE(waitResult(cloud.tracked[0]).ok());
}

TEST_F(ProjectBundleStoreTest, ADocumentThatDoesNotDecodeFallsBackToItsBackupFetchedFromTheCloud) {
  CloudCopy cloud;
  ProjectBundleStore cloudStore(queue, cloud, &tenant);
  const fs::path manifest = folder() / "manifest.json";
  fs::create_directories(folder());
  writeFileBytes(manifest, R"({"v":3,"sheets":"wrong kind"})");  // reads, but does not decode
  EXPECT_FALSE(cloudStore.readBackupJsonMaterialized(manifest));

  cloud.remote[backupPathFor(manifest)] = R"({"v":3,"sheets":[]})";
  LogCapture log;
  EXPECT_EQ(cloudStore.readBackupJsonMaterialized(manifest).value_or("none"),
            QByteArray(R"({"v":3,"sheets":[]})"));
  ASSERT_FALSE(cloud.waits.empty());
  EXPECT_EQ(cloud.waits.back(), std::make_pair(backupPathFor(manifest), std::chrono::milliseconds(15000)));
  EXPECT_TRUE(log.has("[store] recupero documento da backup: "));

  // A corrupt backup gives nothing.
  const fs::path project = folder() / "project.json";
  writeFileBytes(backupPathFor(project), "{torn");
  EXPECT_FALSE(store.readBackupJsonMaterialized(project));
}

TEST_F(ProjectBundleStoreTest, ACloudCopyIsNeverFetchedThroughALink) {
  ASSERT_TRUE(write(sampleDocument()).ok());
  TempDir outside;
  writeFileBytes(outside / "manifest.json", "kept");
  writeFileBytes(outside / "blob.png", "kept");
  const fs::path manifest = folder() / "manifest.json";
  const fs::path blob = folder() / "images" / "linked.png";
  fs::remove(manifest);
  fs::create_symlink(outside / "manifest.json", manifest);
  fs::create_symlink(outside / "blob.png", blob);
  fs::create_symlink(outside / "manifest.json", backupPathFor(manifest));
  CloudCopy cloud;
  for (const fs::path& file : {manifest, blob, backupPathFor(manifest)}) cloud.remote[file] = R"({"v":3})";
  ProjectBundleStore cloudStore(queue, cloud, &tenant);

  EXPECT_FALSE(cloudStore.loadManifest(folder()));
  EXPECT_FALSE(cloudStore.readBackupJsonMaterialized(manifest));
  EXPECT_FALSE(cloudStore.blobReaderFor(folder())("images/linked.png"));
  EXPECT_TRUE(cloud.waits.empty());
  EXPECT_EQ(readFileBytes(outside / "manifest.json"), "kept");
  EXPECT_EQ(readFileBytes(outside / "blob.png"), "kept");
}

TEST(ProjectBundleStoreRefs, CollectsValidRefsOfCarriersAndSessionRecordsOnce) {
  const Json doc = parse(std::string(R"({
    "sheets":[{"layers":[{"images":[{"file":"images/a.png"},{"file":"../x"},{"file":5}]}]}],
    "clientReferences":[{"file":"refs/r.png"}],
    "aiResults":[{"file":"ai/j.png","thumbFile":"ai/j.thumb.png"},3],
    "captures":[{"file":"captures/c.jpg","shots":["captures/c.jpg","captures/c_1.jpg",7]}]})"));
  std::vector<QString> refs = ProjectBundleStore::collectBlobRefs(doc);
  EXPECT_EQ(refs, (std::vector<QString>{"images/a.png", "refs/r.png", "ai/j.png", "ai/j.thumb.png",
                                        "captures/c.jpg", "captures/c_1.jpg"}));
}

}  // namespace
}  // namespace orv::ui
