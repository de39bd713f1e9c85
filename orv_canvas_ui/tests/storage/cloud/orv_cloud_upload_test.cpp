#include <gtest/gtest.h>

#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/tests/storage/cloud/orv_cloud_engine_fixture.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

class OrvCloudUploadTest : public testing::OrvCloudLibraryFixture {
 protected:
  ReplicaOutboxEntry stored(const QString& kind, const QString& id) {
    const std::optional<ReplicaOutboxEntry> e = outbox().leggi(kind, id);
    EXPECT_TRUE(e) << id.toStdString();
    return e.value_or(ReplicaOutboxEntry{});
  }
  ReplicaOutboxEntry written(ReplicaOutboxEntry e) {
    waitTask(outbox().scrivi(e));
    return e;
  }
  static std::vector<std::string> rels(const Json& blobs) {
    std::vector<std::string> out;
    for (const Json& b : blobs) out.push_back(b["rel"]);
    return out;
  }

  OrvCloudSyncEngine engine{api, prefs, avviso};
};

TEST_F(OrvCloudUploadTest, AProjectGoesUpWithoutHistoryDotOrTemporaryFilesAndIsThenInStep) {
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  const OrvCloudSyncReport report = waitTask(engine.flush());
  EXPECT_EQ(report.caricati, 1);
  const Json project = serverProject("d1");
  EXPECT_EQ(project["rev"], 1);
  EXPECT_EQ(project["title"], "Rosa");
  EXPECT_EQ(project["updated_at"], "2026-12-01T09:00:00.000Z");
  EXPECT_EQ(rels(project["blobs"]), (std::vector<std::string>{"images/a.png", "thumb.png"}));
  const ReplicaOutboxEntry e = stored("draft", "d1");
  EXPECT_EQ(e.state, ReplicaOutboxState::done);
  EXPECT_EQ(e.baseRev, 1);
  EXPECT_EQ(e.attempts, 0);

  backend.clearRequests();
  EXPECT_EQ(waitTask(engine.flush()), OrvCloudSyncReport{}) << "a done entry is skipped and not counted";
  EXPECT_TRUE(libraryCalls().empty());

  waitTask(outbox().accoda("draft", "d1"));
  waitTask(engine.flush());
  EXPECT_EQ(libraryCalls(), (std::vector<std::string>{"POST /blobs/batch-check", "PUT /projects/d1"}))
      << "blobs the server holds are not sent again";
  EXPECT_EQ(serverProject("d1")["rev"], 2);
}

TEST_F(OrvCloudUploadTest, EntriesNotDueOrWithoutBundleAreCountedAsTheyEnd) {
  ReplicaOutboxEntry later = waitTask(outbox().accoda("draft", "later"));
  later = written(later.copyWith(
      {.attempts = 3, .lastError = "rate_limited", .lastTryAt = CloudIndexMerge::adessoIso()}));
  makeProject("draft", "gone", "Via");
  waitTask(outbox().accoda("draft", "gone"));
  fs::remove(folderOf("draft", "gone") / "manifest.json");
  const OrvCloudSyncReport report = waitTask(engine.flush());
  EXPECT_EQ(report.rimandati, 1);
  EXPECT_EQ(report.caricati, 1) << "a folder without bundle is closed as sent";
  EXPECT_EQ(stored("draft", "gone").state, ReplicaOutboxState::done);
  EXPECT_EQ(stored("draft", "gone").lastError, "bundle_assente");
  ASSERT_TRUE(engine.prossimoTentativo());
  EXPECT_EQ(*engine.prossimoTentativo(), *later.prontaDa()) << "the next try is known";
  EXPECT_TRUE(serverProject("gone").is_null());
}

TEST_F(OrvCloudUploadTest, MissingBlobsNamedByTheWriteAreSentInTheirOrderThenTheWriteOnceMore) {
  makeProject("draft", "d1", "Rosa");
  const QString image = sha("image bytes"), thumb = sha("thumb of Rosa");
  backend.putLibraryBlob("image bytes");
  backend.putLibraryBlob("thumb of Rosa");
  backend.queueReply(
      "PUT", testing::kLibraryRoot + "/projects/d1",
      standin::CannedReply(409, Json{{"error", "blobs_missing"},
                                     {"missing", {thumb.toStdString(), "unknown", image.toStdString()}}}
                                    .dump()));
  waitTask(outbox().accoda("draft", "d1"));
  EXPECT_EQ(waitTask(engine.flush()).caricati, 1);
  EXPECT_EQ(libraryCalls(),
            (std::vector<std::string>{"POST /blobs/batch-check", "PUT /projects/d1",
                                      "PUT /blobs/" + thumb.toStdString(),
                                      "PUT /blobs/" + image.toStdString(), "PUT /projects/d1"}));
}

TEST_F(OrvCloudUploadTest, DeletionsCloseOnAGoneProjectAndLeaveTheOutboxOnAConflict) {
  written(ReplicaOutboxEntry{.projectId = "gone",
                             .kind = "draft",
                             .baseRev = 4,
                             .dirtySince = "2026-01-01T00:00:00Z",
                             .op = ReplicaOutboxOp::delete_});
  seed("kept", "draft", "Tenuta", {});
  seed("kept", "draft", "Tenuta", {});
  written(ReplicaOutboxEntry{.projectId = "kept",
                             .kind = "draft",
                             .baseRev = 1,
                             .dirtySince = "2026-01-02T00:00:00Z",
                             .op = ReplicaOutboxOp::delete_});
  seed("sent", "draft", "Mandata", {});
  written(ReplicaOutboxEntry{.projectId = "sent",
                             .kind = "draft",
                             .baseRev = 1,
                             .dirtySince = "2026-01-03T00:00:00Z",
                             .op = ReplicaOutboxOp::delete_});
  const OrvCloudSyncReport report = waitTask(engine.flush());
  EXPECT_EQ(report.cancellati, 2);
  EXPECT_EQ(report.rimandati, 1);
  EXPECT_EQ(stored("draft", "gone").state, ReplicaOutboxState::done);
  EXPECT_EQ(stored("draft", "gone").baseRev, 4) << "a 404 is in step at its own base revision";
  EXPECT_FALSE(outbox().leggi("draft", "kept")) << "a deletion that meets a newer version leaves the outbox";
  EXPECT_EQ(serverProject("kept")["deleted"], false);
  EXPECT_EQ(stored("draft", "sent").baseRev, 2);
  EXPECT_EQ(serverProject("sent")["deleted"], true);
}

TEST_F(OrvCloudUploadTest, AnUnauthorizedReplyStopsThePassWithTheEntryPendingAndItsNotice) {
  makeProject("draft", "a", "A");
  makeProject("draft", "b", "B");
  written(ReplicaOutboxEntry{.projectId = "a", .kind = "draft", .dirtySince = "2026-01-01T00:00:00Z"});
  const ReplicaOutboxEntry untouched =
      written(ReplicaOutboxEntry{.projectId = "b", .kind = "draft", .dirtySince = "2026-01-02T00:00:00Z"});
  backend.queueReply("POST", testing::kLibraryRoot + "/blobs/batch-check",
                     standin::CannedReply(401, R"({"error":"unauthorized"})"));
  const OrvCloudSyncReport report = waitTask(engine.flush());
  EXPECT_EQ(report.rimandati, 1);
  ASSERT_TRUE(report.avviso);
  EXPECT_EQ(report.avviso->chiaveMessaggio(), "portfolio.orvcloud_unauthorized");
  EXPECT_EQ(report.avviso->projectId, "a");
  EXPECT_EQ(avviso->value(), report.avviso);
  const ReplicaOutboxEntry a = stored("draft", "a");
  EXPECT_EQ(a.state, ReplicaOutboxState::pending);
  EXPECT_EQ(a.lastError, "unauthorized");
  EXPECT_EQ(a.attempts, 1) << "the attempt written by the send stays";
  EXPECT_EQ(stored("draft", "b"), untouched);
  EXPECT_TRUE(engine.prossimoTentativo());
}

TEST_F(OrvCloudUploadTest, ASaveDuringItsOwnUploadStaysQueued) {
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  api->beforeSend = [&](const QByteArray& method, const QString& path) {
    if (method != "PUT" || !path.contains(QLatin1String("/projects/"))) return;
    // What a save's signal writes while the project is on its way.
    ReplicaOutboxEntry again = stored("draft", "d1").copyWith({.state = ReplicaOutboxState::pending});
    testing::OrvCloudLibraryFixture::writeFile(outbox().fileDi("draft", "d1"),
                                               QByteArray::fromStdString(again.toJson().dump()));
  };
  waitTask(engine.flush());
  api->beforeSend = {};
  const ReplicaOutboxEntry e = stored("draft", "d1");
  EXPECT_EQ(e.state, ReplicaOutboxState::pending) << "the newer save is not marked as sent";
  EXPECT_EQ(e.baseRev, 1) << "and goes with the revision just acknowledged";
  EXPECT_EQ(waitTask(engine.flush()).caricati, 1);
  EXPECT_EQ(serverProject("d1")["rev"], 2);
  EXPECT_EQ(stored("draft", "d1").state, ReplicaOutboxState::done);
}

TEST_F(OrvCloudUploadTest, ARevisionConflictForksTheLocalCopyAndTakesTheServersVersion) {
  seed("d1", "draft", "Rosa", {{"thumb.png", "server thumb"}});
  seed("d1", "draft", "Rosa", {{"thumb.png", "server thumb"}});
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  const OrvCloudSyncReport report = waitTask(engine.flush());
  EXPECT_EQ(report.biforcati, 1);

  const ReplicaOutboxEntry source = stored("draft", "d1");
  EXPECT_EQ(source.state, ReplicaOutboxState::done);
  EXPECT_EQ(source.baseRev, 2);
  EXPECT_FALSE(source.forkInto);
  EXPECT_EQ(readFile(folderOf("draft", "d1") / "thumb.png"), "server thumb");

  const std::vector<ReplicaOutboxEntry> all = outbox().scandisci();
  const auto fork =
      std::find_if(all.begin(), all.end(), [](const ReplicaOutboxEntry& e) { return e.projectId != "d1"; });
  ASSERT_NE(fork, all.end());
  EXPECT_TRUE(fork->projectId.startsWith("d1-fork-"));
  EXPECT_EQ(fork->state, ReplicaOutboxState::pending);
  EXPECT_EQ(fork->baseRev, 0);
  const fs::path forkFolder = folderOf("draft", fork->projectId);
  EXPECT_EQ(readFile(forkFolder / "thumb.png"), "thumb of Rosa");
  EXPECT_EQ(readFile(forkFolder / "images" / "a.png"), "image bytes");
  for (const char* left : {"history", "images/.hidden", "images/b.png.tmp-123"})
    EXPECT_FALSE(fs::exists(forkFolder / left)) << left;
  ASSERT_TRUE(row("draft", fork->projectId));
  EXPECT_EQ((*row("draft", fork->projectId))["title"], "Rosa (+)");

  EXPECT_EQ(waitTask(engine.flush()).caricati, 1) << "the fork goes up as a project of its own";
  EXPECT_EQ(serverProject(fork->projectId.toStdString())["title"], "Rosa (+)");
}

TEST_F(OrvCloudUploadTest, AnInterruptedForkResumesUnderItsIdWithoutCopyingAgain) {
  seed("d1", "draft", "Rosa", {{"thumb.png", "server thumb"}});
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  backend.queueReply("GET", testing::kLibraryRoot + "/projects/d1", standin::CannedReply(503, ""));
  EXPECT_EQ(waitTask(engine.flush()).biforcati, 0);
  const ReplicaOutboxEntry waiting = stored("draft", "d1");
  EXPECT_EQ(waiting.state, ReplicaOutboxState::conflict);
  ASSERT_TRUE(waiting.forkInto);
  const fs::path forkFolder = folderOf("draft", *waiting.forkInto);
  writeFile(forkFolder / "thumb.png", "edited in the fork meanwhile");

  EXPECT_EQ(waitTask(engine.flush()).biforcati, 1);
  EXPECT_EQ(readFile(forkFolder / "thumb.png"), "edited in the fork meanwhile")
      << "the fork is not copied again";
  EXPECT_EQ(stored("draft", "d1").state, ReplicaOutboxState::done);
  int forks = 0;
  for (const Json& r : rows("draft")) forks += CloudIndexMerge::idDi(r) == *waiting.forkInto;
  EXPECT_EQ(forks, 1);
}

TEST_F(OrvCloudUploadTest, TwoDevicesMeetThroughOneLibrary) {
  makeProject("portfolio", "p1", "Opera");
  waitTask(outbox().accoda("portfolio", "p1"));
  EXPECT_EQ(waitTask(engine.sincronizza(true)).caricati, 1);

  // The second device: its own data root and preferences, the same account.
  QTemporaryDir second;
  CloudProvider::setCartellaDocumenti(second.path().toStdU16String());
  auto prefsB = std::make_shared<MemoryPreferences>();
  OrvCloudSyncEngine deviceB(api, prefsB, std::make_shared<OrvCloudAvvisoNotifier>());
  EXPECT_EQ(waitTask(deviceB.sincronizza(true)).scaricati, 1);
  const fs::path there = folderOf("portfolio", "p1");
  EXPECT_EQ(readFile(there / "images" / "a.png"), "image bytes");
  writeFile(there / "images" / "a.png", "changed on B");
  // What B's store writes with a save: the row bumped.
  CloudIndexPrefs indexB(TenantPrefs(*prefsB, [] { return PortfolioNamespace::currentOrNone(); }));
  ASSERT_TRUE(indexB
                  .saveRows(indexKey("portfolio"), {Json{{"id", "p1"},
                                                         {"title", "Opera"},
                                                         {"updatedAt", "2026-12-02T09:00:00.000Z"},
                                                         {"hasProject", true}}})
                  .status.ok());
  waitTask(deviceB.segnalaSalvataggio(there));
  EXPECT_EQ(waitTask(deviceB.sincronizza(true)).caricati, 1);

  CloudProvider::setCartellaDocumenti(root());
  EXPECT_EQ(waitTask(engine.sincronizza(true)).scaricati, 1);
  EXPECT_EQ(readFile(folderOf("portfolio", "p1") / "images" / "a.png"), "changed on B");
  EXPECT_EQ(stored("portfolio", "p1").baseRev, 2);
}

TEST(OrvCloudRules, TheServersTitleAndInstantAreNormalised) {
  EXPECT_EQ(OrvCloudSyncEngine::titoloPerIlServer("  " + QString(600, 'x') + " "), QString(512, 'x'));
  EXPECT_EQ(OrvCloudSyncEngine::dataPerIlServer("2026-12-01T11:00:00+01:00"), "2026-12-01T10:00:00.000Z");
  EXPECT_TRUE(OrvCloudSyncEngine::dataPerIlServer("not a date").endsWith('Z'));
}

}  // namespace
}  // namespace orv::ui
