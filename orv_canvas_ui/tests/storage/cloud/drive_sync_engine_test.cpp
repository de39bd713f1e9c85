#include "orv_canvas_ui/src/storage/cloud/drive_sync_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "tools/drive_fake/fake_drive.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

const std::string kDrafts = "ZR Design/orv_canvas_drafts/namespaces/usr.ada/";

class DriveSyncEngineTest : public ::testing::Test {
 protected:
  DriveSyncEngineTest() {
    CloudIndexMerge::setClock(&clock);
    CloudProvider::setCartellaDocumenti(root());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    engine = nuovoEngine();
  }
  ~DriveSyncEngineTest() override {
    HttpSession::closeIdleConnections();
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }

  std::shared_ptr<DriveSyncEngine> nuovoEngine() {
    DriveHosts hosts;
    hosts.api = QString::fromStdString(drive.baseUrl());
    auto client = std::make_shared<DriveClient>(
        [tok = token]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(tok); },
        hosts);
    return std::make_shared<DriveSyncEngine>(
        client,
        [this]() -> QCoro::Task<DriveEsitoRinnovo> {
          ++renewals;
          co_return renewal;
        },
        avviso, prefs);
  }

  fs::path root() const { return dir.path().toStdU16String(); }
  fs::path draft(const QString& id) const { return OrvCloudSyncEngine::cartellaProgetto("draft", id); }
  // A draft folder with a manifest, two blobs, a thumbnail, its history and a hidden file.
  void progetto(const QString& id, const QByteArray& manifest = R"({"title":"Rosa"})") {
    drivetest::scriviFile(draft(id) / "manifest.json", manifest);
    drivetest::scriviFile(draft(id) / "images" / "aa.png", "blob-a");
    drivetest::scriviFile(draft(id) / "images" / "bb.png", "blob-b");
    drivetest::scriviFile(draft(id) / "images" / ".cc.png.tmp-1", "partial");
    drivetest::scriviFile(draft(id) / "thumb.png", "thumb");
    drivetest::scriviFile(draft(id) / "history" / "log.jsonl", "{}");
    drivetest::scriviFile(draft(id) / ".hidden", "h");
  }
  ReplicaOutboxEntry voce(const QString& id) { return *DriveSyncEngine::outbox().leggi("draft", id); }
  DriveSyncReport passa() { return waitTask(engine->flush()); }
  std::vector<std::string> caricati() const {
    std::vector<std::string> names;
    for (const drivefake::Richiesta& r : drive.registro()) {
      if (r.path.rfind("/upload/", 0) == 0) names.push_back(r.name.empty() ? "(update)" : r.name);
    }
    return names;
  }

  QTemporaryDir dir;
  ManualClock clock{1'772'357'400'000'000LL};
  drivefake::FakeDrive drive;
  std::optional<QString> token = QString::fromStdString(drive.emettiAccesso());
  std::shared_ptr<DriveAvviso> avviso = std::make_shared<DriveAvviso>(std::nullopt);
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  DriveEsitoRinnovo renewal = DriveEsitoRinnovo::rinnovata;
  int renewals = 0;
  std::shared_ptr<DriveSyncEngine> engine;
};

TEST_F(DriveSyncEngineTest, TheReplicatedBlobFoldersAreTheBundleStoresOwn) {
  EXPECT_EQ(BundleHooks::cartelleBlobReplicate, ProjectBundleGc::replicaBlobDirs());
}

TEST_F(DriveSyncEngineTest, AProjectGoesUpBlobsFirstManifestLastAndKnownBlobsStayUnsent) {
  progetto("d1");
  waitTask(engine->segnalaSalvataggio(draft("d1")));
  const DriveSyncReport first = passa();
  EXPECT_EQ(first.caricati, 1);
  EXPECT_TRUE(first.pulito());
  // Blobs may go up together; the thumbnail goes after them all, the manifest last.
  std::vector<std::string> sent = caricati();
  ASSERT_EQ(sent.size(), 4u);
  std::sort(sent.begin(), sent.begin() + 2);
  EXPECT_EQ(sent, (std::vector<std::string>{"aa.png", "bb.png", "thumb.png", "manifest.json"}));
  const std::optional<drivefake::Nodo> manifest = drive.aPercorso(kDrafts + "d1/manifest.json");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->content, R"({"title":"Rosa"})");
  EXPECT_EQ(manifest->mimeType, "application/json");
  EXPECT_FALSE(drive.aPercorso(kDrafts + "d1/history")) << "the history stays on this device";
  EXPECT_FALSE(drive.aPercorso(kDrafts + "d1/.hidden"));
  EXPECT_FALSE(drive.aPercorso(kDrafts + "d1/images/.cc.png.tmp-1"));
  EXPECT_EQ(voce("d1").state, ReplicaOutboxState::done);
  EXPECT_EQ(voce("d1").baseRev, manifest->version);
  EXPECT_EQ(PortfolioNamespace::current(), "usr.ada");

  // Saved again with one new blob: only it, the thumbnail and the manifest travel.
  drivetest::scriviFile(draft("d1") / "images" / "dd.png", "blob-d");
  drivetest::scriviFile(draft("d1") / "manifest.json", R"({"title":"Rosa 2"})");
  waitTask(engine->segnalaSalvataggio(draft("d1")));
  drive.svuotaRegistro();
  EXPECT_EQ(passa().caricati, 1);
  EXPECT_EQ(caricati(), (std::vector<std::string>{"dd.png", "(update)", "(update)"}));
  EXPECT_EQ(drive.aPercorso(kDrafts + "d1/manifest.json")->content, R"({"title":"Rosa 2"})");
  EXPECT_EQ(voce("d1").baseRev, drive.aPercorso(kDrafts + "d1/manifest.json")->version);
}

TEST_F(DriveSyncEngineTest, AMissingFolderEndsDoneAndAProjectGoneFromDriveGoesUpAsNew) {
  waitTask(engine->segnalaSalvataggio(draft("gone")));
  passa();
  EXPECT_EQ(voce("gone").state, ReplicaOutboxState::done);
  EXPECT_EQ(voce("gone").lastError, std::optional<QString>("bundle_assente"));

  progetto("d2");
  ReplicaOutboxEntry entry = waitTask(DriveSyncEngine::outbox().accoda("draft", "d2"));
  waitTask(DriveSyncEngine::outbox().scrivi(entry.copyWith({.baseRev = 3})));
  EXPECT_EQ(passa().caricati, 1);
  EXPECT_EQ(voce("d2").state, ReplicaOutboxState::done);
  EXPECT_EQ(voce("d2").baseRev, drive.aPercorso(kDrafts + "d2/manifest.json")->version);
}

TEST_F(DriveSyncEngineTest, ASaveDuringItsOwnUploadStaysPendingForTheNextPass) {
  progetto("d3");
  waitTask(engine->segnalaSalvataggio(draft("d3")));
  engine->_dopoIstantanea = [](QString kind, QString id) -> QCoro::Task<void> {
    // The artist saves again while the snapshot travels.
    drivetest::scriviFile(OrvCloudSyncEngine::cartellaProgetto(kind, id) / "manifest.json",
                          R"({"title":"newer"})");
    const ReplicaOutbox box = DriveSyncEngine::outbox();
    co_await box.accoda(kind, id);
  };
  passa();
  engine->_dopoIstantanea = {};
  const std::int64_t sent = drive.aPercorso(kDrafts + "d3/manifest.json")->version;
  EXPECT_EQ(voce("d3").state, ReplicaOutboxState::pending) << "the newer save is not lost";
  EXPECT_EQ(voce("d3").baseRev, sent);
  EXPECT_EQ(passa().caricati, 1);
  EXPECT_EQ(drive.aPercorso(kDrafts + "d3/manifest.json")->content, R"({"title":"newer"})");
  EXPECT_EQ(voce("d3").state, ReplicaOutboxState::done);
}

TEST_F(DriveSyncEngineTest, ATrashedRootGivesANewRootAndQueuesEveryIndex) {
  progetto("d4");
  waitTask(engine->segnalaSalvataggio(draft("d4")));
  passa();
  const QString key = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);
  ASSERT_TRUE(TenantPrefs(*prefs).setString(key, R"([{"id":"d4","title":"Rosa"}])").ok());
  const QString oldRoot = *prefs->getString(DriveSyncEngine::kRootKey);
  drive.cestina(oldRoot.toStdString());
  engine = nuovoEngine();  // a restart: only the stored root id is known
  waitTask(engine->segnalaSalvataggio(draft("d4")));
  passa();
  const QString newRoot = *prefs->getString(DriveSyncEngine::kRootKey);
  EXPECT_NE(newRoot, oldRoot);
  EXPECT_EQ(drive.nodo(newRoot.toStdString())->name, "ZR Design");
  // The eight keys were queued: the one with a text is on Drive again.
  EXPECT_TRUE(drive.aPercorso("ZR Design/_indexes/usr.ada/" + key.toStdString() + ".json"));
}

TEST_F(DriveSyncEngineTest, OneRenewalPerPassAndASecondUnauthorisedReplyStopsIt) {
  progetto("a1");
  progetto("a2");
  waitTask(engine->segnalaSalvataggio(draft("a1")));
  clock.advance(1000);
  waitTask(engine->segnalaSalvataggio(draft("a2")));
  drive.revocaAccessi();  // the renewal "succeeds", yet Drive still refuses
  const DriveSyncReport report = passa();
  EXPECT_EQ(renewals, 1);
  EXPECT_EQ(report.avviso, std::optional<QString>("drive_unauthorized"));
  EXPECT_EQ(avviso->value(), std::optional<QString>("drive_unauthorized"));
  EXPECT_EQ(voce("a1").state, ReplicaOutboxState::pending);
  EXPECT_EQ(voce("a1").lastError, std::optional<QString>("unauthorized"));
  EXPECT_EQ(voce("a2").attempts, 0) << "the pass stopped before the second project";

  // A renewal that fails for a passing reason counts as a transport failure.
  renewal = DriveEsitoRinnovo::transitorio;
  clock.advance(3'600'000'000LL);
  const DriveSyncReport again = passa();
  EXPECT_EQ(renewals, 2);
  EXPECT_EQ(voce("a1").lastError, std::optional<QString>("transport"));
  EXPECT_FALSE(again.pulito());
}

TEST_F(DriveSyncEngineTest, ADriveFullFailureLeavesThePassWithANoticeAndTheEntryWaiting) {
  progetto("q1");
  waitTask(engine->segnalaSalvataggio(draft("q1")));
  drive.setCapienza(3);
  const DriveSyncReport report = passa();
  EXPECT_EQ(report.falliti, 1);
  EXPECT_EQ(report.avviso, std::optional<QString>("drive_quota_exceeded"));
  EXPECT_EQ(voce("q1").lastError, std::optional<QString>("library_quota_exceeded"));
  ASSERT_TRUE(voce("q1").prontaDa());
  EXPECT_EQ(*voce("q1").prontaDa() - clock.nowMicros(), 30'000'000) << "waits like a quota error";
  drive.setCapienza(std::nullopt);
  clock.advance(31'000'000);
  EXPECT_TRUE(passa().pulito());
  EXPECT_EQ(avviso->value(), std::nullopt) << "a clean pass clears the notice";
}

TEST_F(DriveSyncEngineTest, AFailedBlobAmongThoseInFlightHoldsBackThumbnailAndManifest) {
  drivetest::scriviFile(draft("m1") / "manifest.json", R"({"title":"Molti"})");
  for (int i = 0; i < 10; ++i)
    drivetest::scriviFile(draft("m1") / "images" / ("b" + std::to_string(i) + ".png"), "blob");
  drivetest::scriviFile(draft("m1") / "thumb.png", "thumb");
  waitTask(engine->segnalaSalvataggio(draft("m1")));
  drive.aggiungiGuasto({.method = "POST", .pathPrefix = "/upload/", .status = 503, .contains = "b3.png"});
  const DriveSyncReport failed = passa();
  EXPECT_EQ(failed.falliti, 1);
  EXPECT_EQ(voce("m1").state, ReplicaOutboxState::pending);
  const std::vector<std::string> first = caricati();
  EXPECT_EQ(std::count(first.begin(), first.end(), "thumb.png"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "manifest.json"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "b9.png"), 0) << "nothing starts after a failure";

  drive.svuotaRegistro();
  clock.advance(31'000'000);
  EXPECT_TRUE(passa().pulito());
  const std::vector<std::string> second = caricati();
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[second.size() - 2], "thumb.png");
  EXPECT_EQ(second.back(), "manifest.json");
  std::set<std::string> everyBlob;
  for (const std::vector<std::string>* pass : {&first, &second}) {
    for (const std::string& name : *pass) {
      if (name[0] != 'b' || name == "b3.png") continue;
      EXPECT_TRUE(everyBlob.insert(name).second) << name << " sent twice";
    }
  }
  EXPECT_EQ(std::count(second.begin(), second.end(), "b3.png"), 1);
  EXPECT_EQ(everyBlob.size(), 9u);
  EXPECT_EQ(drive.figliDi(drive.aPercorso(kDrafts + "m1/images")->id).size(), 10u);
}

TEST_F(DriveSyncEngineTest, IndexFilesAreMergedWithDrivesAndEmptyOnesDropped) {
  TenantPrefs tenant(*prefs);
  const QString key = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);
  ASSERT_TRUE(
      tenant.setString(key, R"([{"id":"d1","title":"Rosa","updatedAt":"2026-01-01T00:00:00.000Z"}])").ok());
  drive.scriviA("ZR Design/_indexes/usr.ada/" + key.toStdString() + ".json",
                R"([{"id":"d9","title":"Other","updatedAt":"2026-01-02T00:00:00.000Z"}])");
  waitTask(engine->segnalaIndiciDaRicaricare());
  const DriveSyncReport report = passa();
  EXPECT_EQ(report.indici, 1) << "the seven empty keys are dropped without a request";
  EXPECT_TRUE(DriveSyncEngine::outboxIndici().scandisci().empty());
  const std::string merged =
      drive.aPercorso("ZR Design/_indexes/usr.ada/" + key.toStdString() + ".json")->content;
  EXPECT_NE(merged.find("\"d1\""), std::string::npos);
  EXPECT_NE(merged.find("\"d9\""), std::string::npos);
  EXPECT_EQ(waitTask(engine->leggiIndice(key)), QString::fromStdString(merged));
}

TEST_F(DriveSyncEngineTest, ADeletionRemovesTheFolderUnlessDriveMovedOn) {
  progetto("x1");
  progetto("x2");
  waitTask(engine->segnalaSalvataggio(draft("x1")));
  waitTask(engine->segnalaSalvataggio(draft("x2")));
  passa();
  waitTask(engine->segnalaCancellazione(draft("x1")));
  waitTask(engine->segnalaCancellazione(draft("x2")));
  drive.scriviA(kDrafts + "x2/manifest.json", "{\"title\":\"changed elsewhere\"}");
  const DriveSyncReport report = passa();
  EXPECT_EQ(report.cancellati, 1);
  EXPECT_FALSE(drive.aPercorso(kDrafts + "x1"));
  EXPECT_TRUE(drive.aPercorso(kDrafts + "x2/manifest.json")) << "a newer Drive version is not deleted";
  EXPECT_FALSE(DriveSyncEngine::outbox().leggi("draft", "x2"));
}

class DriveForkTest : public DriveSyncEngineTest {
 protected:
  // Uploads the draft, then another device changes it on Drive.
  void divergi(const QString& id, const QString& title) {
    TenantPrefs tenant(*prefs);
    CloudIndexPrefs index(tenant);
    index.saveRows(CloudIndexPrefs::kDraftsEntries, {Json{{"id", id.toStdString()},
                                                          {"title", title.toStdString()},
                                                          {"updatedAt", "2026-01-01T00:00:00.000Z"}}});
    progetto(id);
    waitTask(engine->segnalaSalvataggio(draft(id)));
    passa();
    drive.scriviA(kDrafts + id.toStdString() + "/manifest.json", R"({"title":"Remote"})");
    drive.scriviA(kDrafts + id.toStdString() + "/images/ee.png", "blob-e");
    drivetest::scriviFile(draft(id) / "manifest.json", R"({"title":"Local edit"})");
    waitTask(engine->segnalaSalvataggio(draft(id)));
  }
  std::vector<Json> righe() {
    TenantPrefs tenant(*prefs);
    return CloudIndexPrefs(tenant).loadRows(CloudIndexPrefs::kDraftsEntries, true);
  }
};

TEST_F(DriveForkTest, AProjectChangedOnDriveBecomesTwoNeitherOverwritten) {
  divergi("f1", "Lupo (+2)");
  int reloads = 0;
  BundleHooks::libreriaCambiata = [&] { ++reloads; };
  const DriveSyncReport report = passa();
  BundleHooks::libreriaCambiata = {};
  EXPECT_EQ(report.biforcati, 1);
  EXPECT_GE(reloads, 1);
  EXPECT_EQ(drivetest::leggiFile(draft("f1") / "manifest.json"), R"({"title":"Remote"})")
      << "the id takes Drive's version";
  EXPECT_EQ(drivetest::leggiFile(draft("f1") / "images" / "ee.png"), "blob-e");
  EXPECT_EQ(voce("f1").state, ReplicaOutboxState::done);
  EXPECT_EQ(voce("f1").baseRev, drive.aPercorso(kDrafts + "f1/manifest.json")->version);
  EXPECT_FALSE(voce("f1").forkInto);
  const std::vector<Json> rows = righe();
  ASSERT_GE(rows.size(), 2u);
  const QString forkId = QString::fromStdString(rows.front()["id"].get<std::string>());
  EXPECT_TRUE(forkId.startsWith("f1-fork-"));
  EXPECT_EQ(rows.front()["title"], "Lupo (+3)");
  EXPECT_EQ(drivetest::leggiFile(draft(forkId) / "manifest.json"), R"({"title":"Local edit"})")
      << "the local edits live on";
  EXPECT_FALSE(fs::exists(draft(forkId) / "history"));
  EXPECT_FALSE(fs::exists(draft(forkId) / ".hidden"));
  EXPECT_FALSE(fs::exists(draft(forkId) / "images" / ".cc.png.tmp-1"));
  EXPECT_EQ(voce(forkId).state, ReplicaOutboxState::pending);
  EXPECT_EQ(voce(forkId).baseRev, 0);
  for (const fs::directory_entry& item : fs::directory_iterator(draft("f1").parent_path()))
    EXPECT_EQ(qPath(item.path().filename()).contains(".tmp-"), false) << "no temporary folder is left";
  const auto refreshed =
      std::find_if(rows.begin(), rows.end(), [](const Json& r) { return r["id"] == "f1"; });
  ASSERT_NE(refreshed, rows.end());
  EXPECT_EQ((*refreshed)["title"], "Remote");
  EXPECT_EQ((*refreshed)["hasProject"], true);
}

TEST_F(DriveForkTest, AForkWithoutARowIsTitledByItsIdAndAResumedOneCopiesNothingTwice) {
  progetto("f2");
  waitTask(engine->segnalaSalvataggio(draft("f2")));
  passa();
  drive.scriviA(kDrafts + "f2/manifest.json", R"({"title":"Remote"})");
  waitTask(engine->segnalaSalvataggio(draft("f2")));
  EXPECT_EQ(passa().biforcati, 1);
  const std::vector<Json> rows = righe();
  ASSERT_EQ(rows.size(), 2u);
  const auto fork = std::find_if(rows.begin(), rows.end(), [](const Json& r) { return r["id"] != "f2"; });
  ASSERT_NE(fork, rows.end());
  EXPECT_EQ((*fork)["title"], "f2 (+)");
  const QString forkId = QString::fromStdString((*fork)["id"].get<std::string>());
  EXPECT_TRUE(forkId.startsWith("f2-fork-"));
  EXPECT_TRUE(fs::exists(draft(forkId) / "manifest.json"));

  // Resumed with the fork's folder already there: nothing is copied, no row is added.
  ReplicaOutboxEntry entry = voce("f2").copyWith({.forkInto = forkId, .state = ReplicaOutboxState::conflict});
  waitTask(DriveSyncEngine::outbox().scrivi(entry));
  drivetest::scriviFile(draft(forkId) / "manifest.json", R"({"title":"kept"})");
  EXPECT_TRUE(waitTask(engine->_completaBiforcazione(DriveSyncEngine::outbox(), entry, true)));
  EXPECT_EQ(drivetest::leggiFile(draft(forkId) / "manifest.json"), R"({"title":"kept"})");
  EXPECT_EQ(righe().size(), 2u);
}

TEST_F(DriveForkTest, DriveNamesThatAreNoPlainNameNeverBecomeLocalPaths) {
  progetto("f3");
  waitTask(engine->segnalaSalvataggio(draft("f3")));
  passa();
  for (const char* bad : {"..", ".", "", "a/b", "a\\b"}) {
    const std::string id = drive.scriviA(kDrafts + "f3/images/placeholder", "x");
    drive.rinomina(id, bad);
  }
  const fs::path target = root() / "elsewhere";
  const qint64 version = waitTask(engine->scaricaProgetto("draft", "f3", target));
  EXPECT_GT(version, 0);
  EXPECT_TRUE(fs::exists(target / "images" / "aa.png"));
  EXPECT_FALSE(fs::exists(root() / "a"));
  std::size_t files = 0;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(target))
    files += item.is_regular_file();
  EXPECT_EQ(files, 4u) << "manifest, two blobs and the thumbnail, nothing else";
}

// Names that Linux takes but Windows reads as a drive, a hidden stream or a device, or
// cuts short, and names too long for any file system.
TEST_F(DriveForkTest, DriveNamesThatWindowsWouldReadAsADriveOrADeviceAreNotDownloaded) {
  progetto("f4");
  waitTask(engine->segnalaSalvataggio(draft("f4")));
  passa();
  for (const std::string& bad :
       {std::string("C:evil.dll"), std::string("a:b"), std::string("con"), std::string("NUL.txt"),
        std::string("com1.png"), std::string("x."), std::string("x "), std::string(300, 'n')}) {
    drive.rinomina(drive.scriviA(kDrafts + "f4/images/placeholder", "x"), bad);
    drive.rinomina(drive.scriviA(kDrafts + "f4/placeholder", "x"), bad);
  }
  const fs::path target = root() / "elsewhere";
  EXPECT_GT(waitTask(engine->scaricaProgetto("draft", "f4", target)), 0);
  std::size_t files = 0;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(target))
    files += item.is_regular_file();
  EXPECT_EQ(files, 4u) << "manifest, two blobs and the thumbnail, nothing else";
}

}  // namespace
}  // namespace orv::ui
