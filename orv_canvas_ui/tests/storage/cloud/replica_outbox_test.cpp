#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

class ReplicaOutboxTest : public ::testing::Test {
 protected:
  ReplicaOutboxTest() {
    CloudIndexMerge::setClock(&clock);
    CloudProvider::setCartellaDocumenti(root());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    outbox = ReplicaOutbox::perCartella(QStringLiteral("_outbox_drive"));
  }
  ~ReplicaOutboxTest() override {
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }

  fs::path root() const { return dir.path().toStdU16String(); }
  Json stored(const QString& kind, const QString& id) const {
    QFile file(QString::fromStdU16String(outbox.fileDi(kind, id).u16string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
  }
  void writeRaw(const fs::path& file, const char* text) {
    fs::create_directories(file.parent_path());
    QFile out(QString::fromStdU16String(file.u16string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }

  QTemporaryDir dir;
  ManualClock clock{1'772'357'400'123'000LL};
  ReplicaOutbox outbox{fs::path()};
};

TEST_F(ReplicaOutboxTest, AnEntryLivesInItsNamespacesOutboxUnderAFileNameMadeSafe) {
  EXPECT_EQ(outbox.cartella(), root() / "_outbox_drive" / "namespaces" / "usr.ada");
  EXPECT_EQ(ReplicaOutbox::perNamespace().cartella(), root() / "_outbox" / "namespaces" / "usr.ada");
  const ReplicaOutboxEntry entry = waitTask(outbox.accoda("draft", "a/b:c"));
  EXPECT_EQ(outbox.fileDi("draft", "a/b:c"), outbox.cartella() / "draft" / "a_b_c.json");
  EXPECT_EQ(stored("draft", "a/b:c")["project_id"], "a/b:c");
  EXPECT_EQ(outbox.fileDi("..", "x").parent_path().filename(), "__") << "no kind steps out of the outbox";
  EXPECT_EQ(entry.dirtySince, "2026-03-01T09:30:00.123Z");
}

TEST_F(ReplicaOutboxTest, AFreshEntryHasExactlySixMembersAndADeletionAddsItsOp) {
  waitTask(outbox.accoda("portfolio", "p1"));
  const Json fresh = stored("portfolio", "p1");
  std::vector<std::string> keys;
  for (auto it = fresh.begin(); it != fresh.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"project_id", "kind", "base_rev", "dirty_since", "state", "attempts"}));
  EXPECT_EQ(fresh["state"], "pending");
  waitTask(outbox.accodaCancellazione("portfolio", "p1"));
  EXPECT_EQ(stored("portfolio", "p1")["op"], "delete");
}

TEST_F(ReplicaOutboxTest, SavesKeepTheFirstChangeAndADeletionOverridesAConflictKeepingItsRevision) {
  waitTask(outbox.accoda("draft", "d1"));
  clock.advance(5'000'000);
  EXPECT_EQ(waitTask(outbox.accoda("draft", "d1")).dirtySince, "2026-03-01T09:30:00.123Z");

  ReplicaOutboxEntry conflict = *outbox.leggi("draft", "d1");
  conflict = conflict.copyWith({.attempts = 2,
                                .baseRev = 17,
                                .forkInto = "d1-fork",
                                .lastError = "rev_conflict",
                                .state = ReplicaOutboxState::conflict});
  waitTask(outbox.scrivi(conflict));
  EXPECT_EQ(waitTask(outbox.accoda("draft", "d1")).state, ReplicaOutboxState::conflict)
      << "a save keeps a conflict";
  const ReplicaOutboxEntry deletion = waitTask(outbox.accodaCancellazione("draft", "d1"));
  EXPECT_EQ(deletion.state, ReplicaOutboxState::pending);
  EXPECT_EQ(deletion.op, ReplicaOutboxOp::delete_);
  EXPECT_EQ(deletion.baseRev, 17);
  EXPECT_EQ(deletion.attempts, 0);
  EXPECT_FALSE(deletion.forkInto || deletion.lastError || deletion.lastTryAt);
  EXPECT_EQ(deletion.dirtySince, "2026-03-01T09:30:00.123Z");
}

TEST_F(ReplicaOutboxTest, StoredEntriesAreReadLeniently) {
  const ReplicaOutboxEntry read = ReplicaOutboxEntry::fromJson(Json::parse(
      R"({"project_id":42,"base_rev":"17","state":"sent","attempts":"x","op":"zip","last_error":null})"));
  EXPECT_EQ(read.projectId, "42");
  EXPECT_EQ(read.kind, "");
  EXPECT_EQ(read.baseRev, 17);
  EXPECT_EQ(read.state, ReplicaOutboxState::pending);
  EXPECT_EQ(read.attempts, 0);
  EXPECT_EQ(read.op, ReplicaOutboxOp::upload);
  EXPECT_FALSE(read.lastError);
}

TEST_F(ReplicaOutboxTest, RetryWaitsGrowWithTheAttemptsAndServerFailuresAreRetriedAtOnce) {
  struct Case {
    qint64 attempts;
    std::optional<QString> error;
    qint64 seconds;
  } const cases[] = {
      {3, "library_quota_exceeded", 120},
      {8, "library_quota_exceeded", 3600},
      {8, "blob_too_large", 3600},
      {5, "rate_limited", 300},
      {1, "http_404", 30},
      {3, "transport", 0},
      {3, "http_503", 0},
      {3, "federation_unavailable", 0},
      {0, "rate_limited", 0},
      {4, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplicaOutboxEntry::attesaDopo(c.attempts, c.error).count(), c.seconds)
        << c.attempts << " " << c.error.value_or("-").toStdString();
  }
  ReplicaOutboxEntry tried{.projectId = "p", .kind = "draft", .attempts = 3};
  tried.lastTryAt = CloudIndexMerge::adessoIso();
  tried.lastError = "library_quota_exceeded";
  EXPECT_EQ(tried.prontaDa(), clock.nowMicros() + 120'000'000);
  tried.lastError = "transport";
  EXPECT_FALSE(tried.prontaDa()) << "due now";
}

TEST_F(ReplicaOutboxTest, TheScanSkipsForeignFilesAndOrdersByFirstChange) {
  waitTask(outbox.accoda("draft", "new"));
  ReplicaOutboxEntry old{.projectId = "old", .kind = "portfolio", .dirtySince = "2025-01-01T00:00:00.000Z"};
  old.state = ReplicaOutboxState::done;
  waitTask(outbox.scrivi(old));
  writeRaw(outbox.cartellaDi("draft") / ".hidden.json", R"({"project_id":"h"})");
  writeRaw(outbox.cartellaDi("draft") / "x.json.tmp-123", R"({"project_id":"t"})");
  writeRaw(outbox.cartellaDi("draft") / "notes.txt", R"({"project_id":"n"})");
  writeRaw(outbox.cartellaDi("draft") / "broken.json", "{rotto");
  std::vector<QString> ids;
  for (const ReplicaOutboxEntry& e : outbox.scandisci()) ids.push_back(e.projectId);
  EXPECT_EQ(ids, (std::vector<QString>{"old", "new"}));
  ASSERT_EQ(outbox.daMandare().size(), 1u);
  EXPECT_EQ(outbox.daMandare()[0].projectId, "new");
  outbox.rimuovi("draft", "new");
  EXPECT_FALSE(outbox.leggi("draft", "new"));
}

TEST_F(ReplicaOutboxTest, ProjectFoldersReadAsKindAndIdByOneRule) {
  struct Case {
    const char* path;
    std::optional<ReplicaProject> project;
  } const cases[] = {
      {"/data/orv_canvas_drafts/namespaces/usr.ada/d1", ReplicaProject{"draft", "d1"}},
      {R"(C:\data\orv_canvas_portfolio\namespaces\usr.ada\p1\)", ReplicaProject{"portfolio", "p1"}},
      {"/data/orv_canvas_references/namespaces/usr.ada/r1", ReplicaProject{"reference", "r1"}},
      {"/data/orv_canvas_proposte/namespaces/usr.ada/x", std::nullopt},
      {"namespaces/usr.ada/d1", std::nullopt},
      {"/data/orv_canvas_drafts/other/usr.ada/d1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OrvCloudSyncEngine::classifica(c.path), c.project) << c.path;
  EXPECT_EQ(OrvCloudSyncEngine::cartellaProgetto("reference", "r1"),
            root() / "orv_canvas_references" / "namespaces" / "usr.ada" / "r1");
  try {
    OrvCloudSyncEngine::cartellaProgetto("_index", "k");
    ADD_FAILURE() << "an unknown kind has no folder";
  } catch (const std::invalid_argument& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains("genere sconosciuto"));
  }
}

TEST_F(ReplicaOutboxTest, ConflictCopiesGetTheirTitlesAndIdsAndRemoteRowsRevive) {
  const std::pair<const char*, const char*> titles[] = {
      {"T", "T (+)"}, {"T (+)", "T (+2)"}, {"T (+9)  ", "T (+10)"}, {"", "(+)"}, {"   ", "(+)"}};
  for (const auto& [title, fork] : titles) EXPECT_EQ(OrvCloudSyncEngine::titoloFork(title), fork) << title;

  EXPECT_EQ(OrvCloudSyncEngine::_nuovoIdFork("a b:c", 0), "a-b-c-fork-1772357400123000");
  EXPECT_EQ(OrvCloudSyncEngine::_nuovoIdFork("x", 2), "x-fork-1772357400123000-2");
  const QString longId = OrvCloudSyncEngine::_nuovoIdFork(QString(120, 'a'), 0);
  EXPECT_EQ(longId.size(), 100);
  EXPECT_TRUE(longId.endsWith("-fork-1772357400123000")) << "the time stamp survives the cut";
  fs::create_directories(
      OrvCloudSyncEngine::cartellaProgetto("draft", OrvCloudSyncEngine::_nuovoIdFork("d", 0)));
  EXPECT_EQ(OrvCloudSyncEngine::_idForkLibero("draft", "d"), "d-fork-1772357400123000-1");

  const Json local = Json::parse(R"({"id":"p","title":"Rosa","deletedAt":"2026-01-01T00:00:00.000Z","x":1})");
  const Json row = OrvCloudSyncEngine::rigaRemota("p", local, "", "");
  EXPECT_EQ(row, Json::parse(R"({"id":"p","title":"Rosa","x":1,"updatedAt":"2026-03-01T09:30:00.123Z",
                                 "hasProject":true})"));
  EXPECT_EQ(OrvCloudSyncEngine::rigaRemota("q", std::nullopt, "Nuovo", "2026-02-02T00:00:00.000Z")["title"],
            "Nuovo");
}

}  // namespace
}  // namespace orv::ui
