#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "orv_canvas_ui/tests/storage/cloud/orv_cloud_engine_fixture.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

class OrvCloudPullTest : public testing::OrvCloudLibraryFixture {
 protected:
  void scriptIndex(const Json& rows, bool hasMore = false, qint64 nextSince = 0, qint64 serverSeq = 9) {
    backend.queueReply(
        "GET", testing::kLibraryRoot + "/index",
        standin::CannedReply(
            200,
            Json{{"rows", rows}, {"has_more", hasMore}, {"next_since", nextSince}, {"server_seq", serverSeq}}
                .dump()));
  }
  qint64 cursor() { return tenant().getInt(OrvCloudSyncEngine::kCursorKey).value.value_or(0); }
  void entry(const QString& id, ReplicaOutboxState state, qint64 baseRev) {
    ReplicaOutboxEntry e;
    e.projectId = id;
    e.kind = "draft";
    e.baseRev = baseRev;
    e.dirtySince = "2026-12-01T08:00:00.000Z";
    e.state = state;
    waitTask(outbox().scrivi(e));
  }

  OrvCloudSyncEngine engine{api, prefs, avviso};
};

TEST_F(OrvCloudPullTest, ARemoteDraftArrivesWholeWithItsRowAndItsEntryInStep) {
  seed("d1", "draft", "Rosa", {{"thumb.png", "thumb"}, {"images/a.png", "png a"}, {"history/log", "no"}});
  const int revisionBefore = libraryRevision().value();
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 1);

  const fs::path folder = folderOf("draft", "d1");
  EXPECT_EQ(Json::parse(readFile(folder / "manifest.json").toStdString())["title"], "Rosa");
  EXPECT_EQ(readFile(folder / "images" / "a.png"), "png a");
  EXPECT_EQ(readFile(folder / "thumb.png"), "thumb");
  EXPECT_FALSE(fs::exists(folder / "history")) << "nothing is written under history";
  const std::optional<Json> r = row("draft", "d1");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["title"], "Rosa");
  EXPECT_EQ((*r)["hasProject"], true);
  const std::optional<ReplicaOutboxEntry> e = outbox().leggi("draft", "d1");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->state, ReplicaOutboxState::done);
  EXPECT_EQ(e->baseRev, 1);
  EXPECT_EQ(cursor(), 1);
  EXPECT_GT(libraryRevision().value(), revisionBefore);

  backend.clearRequests();
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 0) << "from the cursor on there is nothing new";
  EXPECT_EQ(libraryCalls(), (std::vector<std::string>{"GET /index"}));
}

TEST_F(OrvCloudPullTest, ARowIsAppliedOnlyWhenNothingLocalGoesFirst) {
  for (int i = 0; i < 5; ++i) seed("d1", "draft", "Rosa", {{"thumb.png", "t"}});
  struct Case {
    const char* name;
    std::optional<ReplicaOutboxState> state;
    qint64 baseRev;
    bool applied;
  } const cases[] = {
      {"pending", ReplicaOutboxState::pending, 0, false},
      {"uploading", ReplicaOutboxState::uploading, 0, false},
      {"conflict", ReplicaOutboxState::conflict, 0, false},
      {"done at the row's revision", ReplicaOutboxState::done, 5, false},
      {"done one behind", ReplicaOutboxState::done, 4, true},
      {"no entry", std::nullopt, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    fs::remove_all(folderOf("draft", "d1"), error);
    outbox().rimuovi("draft", "d1");
    if (c.state) entry("d1", *c.state, c.baseRev);
    ASSERT_TRUE(tenant().remove(OrvCloudSyncEngine::kCursorKey).ok());
    ASSERT_TRUE(tenant().remove(indexKey("draft")).ok());
    EXPECT_EQ(waitTask(engine.pull()).scaricati, c.applied ? 1 : 0);
    EXPECT_EQ(fs::exists(folderOf("draft", "d1") / "manifest.json"), c.applied);
  }
}

TEST_F(OrvCloudPullTest, ALocalProjectTheServerAlsoHoldsIsQueuedForUploadNotOverwritten) {
  seed("d1", "draft", "Server", {{"thumb.png", "server"}});
  makeProject("draft", "d1", "Local");
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 0);
  EXPECT_EQ(readFile(folderOf("draft", "d1") / "thumb.png"), "thumb of Local");
  const std::optional<ReplicaOutboxEntry> e = outbox().leggi("draft", "d1");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->state, ReplicaOutboxState::pending);
  EXPECT_EQ(e->baseRev, 0);
}

TEST_F(OrvCloudPullTest, ARemoteDeletionGoesThroughTheStoreAndQueuesNoDeletionBack) {
  makeProject("portfolio", "p1", "Opera");
  ReplicaOutboxEntry done;
  done.projectId = "p1";
  done.kind = "portfolio";
  done.baseRev = 1;
  done.state = ReplicaOutboxState::done;
  waitTask(outbox().scrivi(done));
  // The store's own delete signal comes back to the engine, as the registry's hook does.
  BundleHooks::gancioCancellazione = [this](fs::path folder) { return engine.segnalaCancellazione(folder); };
  scriptIndex(Json::array({{{"project_id", "p1"}, {"kind", "portfolio"}, {"rev", 2}, {"deleted", 1}}}));
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 1);
  BundleHooks::gancioCancellazione = {};
  EXPECT_FALSE(fs::exists(folderOf("portfolio", "p1")));
  ASSERT_TRUE(row("portfolio", "p1"));
  EXPECT_TRUE(CloudIndexMerge::eLapide(*row("portfolio", "p1"))) << "the store leaves its tombstone";
  const std::optional<ReplicaOutboxEntry> e = outbox().leggi("portfolio", "p1");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->op, ReplicaOutboxOp::upload) << "no deletion is sent back";
  EXPECT_EQ(e->state, ReplicaOutboxState::done);
  EXPECT_EQ(e->baseRev, 2);
}

TEST_F(OrvCloudPullTest, RemoteIdsThatWouldLeaveTheProjectFolderAreSkipped) {
  makeProject("draft", "keep", "Tenuta");
  scriptIndex(Json::array({{{"project_id", ".."}, {"kind", "draft"}, {"rev", 3}, {"deleted", true}},
                           {{"project_id", "a/b"}, {"kind", "draft"}, {"rev", 3}, {"deleted", true}},
                           {{"project_id", "r1"}, {"kind", "reference"}, {"rev", 3}, {"deleted", true}}}));
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 0);
  EXPECT_TRUE(fs::exists(folderOf("draft", "keep") / "manifest.json"))
      << "the drafts' namespace folder stays";
  EXPECT_TRUE(outbox().scandisci().empty());
}

TEST_F(OrvCloudPullTest, ALocalTombstoneNewerThanTheRemoteChangeWins) {
  seed("d1", "draft", "Rosa", {{"thumb.png", "t"}}, "2026-12-01T10:00:00.000Z");
  saveRow("draft", Json{{"id", "d1"},
                        {"updatedAt", "2026-12-01T09:00:00.000Z"},
                        {"deletedAt", "2026-12-01T11:00:00.000Z"}});
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 0);
  EXPECT_FALSE(fs::exists(folderOf("draft", "d1")));
}

TEST_F(OrvCloudPullTest, TheCursorMovesOnlyAtTheEndOfACompletePull) {
  ASSERT_TRUE(tenant().setInt(OrvCloudSyncEngine::kCursorKey, 4).ok());
  scriptIndex(Json::array(), true, 4, 9);
  waitTask(engine.pull());
  EXPECT_EQ(cursor(), 4) << "a page that does not move the cursor on ends the pull";
  EXPECT_EQ(libraryCalls().size(), 1u);
  scriptIndex(Json::array(), false, 0, 0);
  waitTask(engine.pull());
  EXPECT_EQ(cursor(), 4) << "server sequence 0 keeps the cursor";
}

TEST_F(OrvCloudPullTest, ABlobThatDoesNotMatchItsHashFailsTheRowAndKeepsTheCursor) {
  seed("d1", "draft", "Rosa", {{"images/a.png", "the real bytes"}});
  backend.queueReply("GET", testing::kLibraryRoot + "/blobs/" + sha("the real bytes").toStdString(),
                     standin::CannedReply(200, "tampered"));
  const OrvCloudSyncReport report = waitTask(engine.pull());
  EXPECT_EQ(report.scaricati, 0);
  EXPECT_FALSE(fs::exists(folderOf("draft", "d1") / "images" / "a.png"));
  EXPECT_FALSE(fs::exists(folderOf("draft", "d1") / "manifest.json"));
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(waitTask(engine.pull()).scaricati, 1) << "the next pull takes the row again";
  EXPECT_EQ(readFile(folderOf("draft", "d1") / "images" / "a.png"), "the real bytes");
}

TEST_F(OrvCloudPullTest, AClaimIntoNoKnownPrincipalWarnsWithoutSealing) {
  CanvasRecupero::reset();
  backend.queueReply("GET", testing::kLibraryRoot + "/index",
                     standin::CannedReply(410, R"({"error":"claimed_into"})"));
  const OrvCloudSyncReport report = waitTask(engine.pull());
  ASSERT_TRUE(report.avviso);
  EXPECT_EQ(report.avviso->chiaveMessaggio(), "portfolio.orvcloud_claimed_into_ignoto");
  EXPECT_FALSE(engine.sigillato());
  EXPECT_EQ(avviso->value(), report.avviso);
  EXPECT_TRUE(CanvasRecupero::ammessi().empty());

  backend.queueReply("GET", testing::kLibraryRoot + "/index",
                     standin::CannedReply(410, R"({"error":"claimed_into","claimed_into":"usr:bob"})"));
  EXPECT_EQ(waitTask(engine.pull()).avviso->argomentiMessaggio()->value("principal"), "usr:bob");
  EXPECT_TRUE(engine.sigillato());
  // The chain from the principal ends elsewhere: this library may be offered from there.
  EXPECT_EQ(CanvasRecupero::ammessi(), (std::set<QString>{"usr.ada"}));
  CanvasRecupero::reset();
  backend.clearRequests();
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  waitTask(engine.sincronizza(true));
  EXPECT_TRUE(libraryCalls().empty()) << "a sealed engine sends nothing";
}

TEST_F(OrvCloudPullTest, RunsAskedForDuringARunMakeAtMostThreePasses) {
  int indexCalls = 0;
  std::vector<QCoro::Task<OrvCloudSyncReport>> joined;
  api->beforeSend = [&](const QByteArray&, const QString& path) {
    if (!path.endsWith(QLatin1String("/index"))) return;
    ++indexCalls;
    joined.push_back(engine.sincronizza(true));
  };
  waitTask(engine.sincronizza(true));
  api->beforeSend = {};
  for (QCoro::Task<OrvCloudSyncReport>& task : joined) waitTask(std::move(task));
  EXPECT_EQ(indexCalls, 3);
}

}  // namespace
}  // namespace orv::ui
