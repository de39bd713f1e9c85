// Two computers signed in to one studio account share one library through Drive: the
// real providers, sync engines, outboxes and bundle store of two data roots in one
// process, against the Drive stand-in on 127.0.0.1.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <thread>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_computer.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_support.h"
#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "tools/drive_fake/fake_drive.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;
using orv::testing::waitUntil;

// The stores' door to one computer's Drive provider, as the registry gives it in the
// studio.
class DeviceCloud final : public Cloud {
 public:
  explicit DeviceCloud(std::shared_ptr<DriveCloudProvider> provider) : provider_(std::move(provider)) {}
  bool exists(const fs::path& file) override { return provider_->exists(file); }
  bool ensureLocalAndWait(const fs::path& file, std::chrono::milliseconds timeout) override {
    return provider_->ensureLocalAndWait(file, timeout);
  }
  bool refreshIfNewer(const fs::path& file, std::chrono::milliseconds timeout) override {
    return provider_->refreshIfNewer(file, timeout);
  }
  void prefetchFiles(const std::vector<fs::path>&) override {}

 private:
  std::shared_ptr<DriveCloudProvider> provider_;
};

// One computer and what the studio does on it: saves, lists, opens and syncs drafts.
struct Computer : drivetest::DriveComputer {
  using DriveComputer::DriveComputer;
  fs::path draft(const QString& id) const {
    entra();
    return OrvCloudSyncEngine::cartellaProgetto("draft", id);
  }
  // Saves the draft's manifest and blobs and its index row, then lets the save hook run.
  void salva(const QString& id, const Json& manifest, const std::map<QString, QByteArray>& blobs = {}) {
    const fs::path folder = draft(id);
    for (const auto& [ref, bytes] : blobs)
      drivetest::scriviFile(ProjectBundleStore::_join(folder, ref), bytes);
    drivetest::scriviFile(folder / "manifest.json", QByteArray::fromStdString(dumpJson(manifest)));
    TenantPrefs tenant(*prefs);
    CloudIndexPrefs index(tenant);
    std::vector<Json> rows = index.loadRows(CloudIndexPrefs::kDraftsEntries);
    std::erase_if(rows, [&](const Json& row) { return row.value("id", "") == id.toStdString(); });
    rows.push_back(Json{{"id", id.toStdString()},
                        {"title", manifest.value("title", "")},
                        {"updatedAt", CloudIndexMerge::adessoIso().toStdString()}});
    index.saveRows(CloudIndexPrefs::kDraftsEntries, rows);
    waitTask(provider->alSalvataggio(folder));
    waitTask(provider->engine()->segnalaIndiciDaRicaricare());
  }
  DriveSyncReport sincronizza() {
    entra();
    return waitTask(provider->engine()->flush());
  }
  std::vector<QString> bozzeElencate() {
    entra();
    waitTask(provider->pullIndexes({}));
    TenantPrefs tenant(*prefs);
    std::vector<QString> ids;
    for (const Json& row : CloudIndexPrefs(tenant).loadRows(CloudIndexPrefs::kDraftsEntries))
      ids.push_back(QString::fromStdString(row.value("id", "")));
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // What the editor does before reading a project: a worker fetches what only Drive holds.
  std::optional<Json> apri(const QString& id) {
    const fs::path folder = draft(id);
    DeviceCloud cloud(provider);
    auto fetch = [&cloud, folder] { ProjectBundleStore::materializeForLoad(cloud, folder); };
    waitTask(runOnWorker(std::move(fetch)));
    const QByteArray text = drivetest::leggiFile(folder / "manifest.json");
    return parseJson(std::string_view(text.constData(), size_t(text.size())));
  }
  std::optional<ReplicaOutboxEntry> voce(const QString& id) const {
    entra();
    return DriveSyncEngine::outbox().leggi("draft", id);
  }
};

Json disegno(const char* title, const std::vector<double>& strokeXs, std::optional<QString> image = {}) {
  Json strokes = Json::array();
  for (const double x : strokeXs) strokes.push_back(Json{{"points", Json::array({x, 0.0, x, 9.0})}});
  Json layer = Json{{"id", "l1"}, {"strokes", strokes}, {"images", Json::array()}};
  if (image) layer["images"].push_back(Json{{"id", "i1"}, {"file", image->toStdString()}});
  return Json{{"v", 2},
              {"format", "bundle"},
              {"title", title},
              {"sheets", Json::array({Json{{"layers", Json::array({layer})}}})}};
}

std::size_t trattiDi(const std::optional<Json>& manifest) {
  if (!manifest) return 0;
  return (*manifest)["sheets"][0]["layers"][0]["strokes"].size();
}

class DriveTwoComputersTest : public ::testing::Test {
 protected:
  DriveTwoComputersTest() {
    CloudIndexMerge::setClock(&timers.clock());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      browsers.emplace_back(
          [page = url.toString(QUrl::FullyEncoded).toStdString()] { drivefake::apriComeBrowser(page); });
      return true;
    });
    accendiDrive();
    a.emplace(drive->baseUrl(), timers);
    b.emplace(drive->baseUrl(), timers);
    a->entra();
    waitTask(a->provider->setEnabled(true));
    b->entra();
    waitTask(b->provider->setEnabled(true));
  }
  ~DriveTwoComputersTest() override {
    UrlLauncher::setOpenerForTest({});
    for (std::thread& t : browsers) t.join();
    a.reset();
    b.reset();
    HttpSession::closeIdleConnections();
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }
  // Drive on the same port and folder as before, when it ran before.
  void accendiDrive() {
    drive.emplace(drivefake::Opzioni{port, driveState.path().toStdString()});
    port = drive->port();
  }
  std::optional<Json> suDrive(const QString& id) const {
    const std::optional<drivefake::Nodo> node = drive->aPercorso(
        ("ZR Design/orv_canvas_drafts/namespaces/usr.ada/" + id + "/manifest.json").toStdString());
    if (!node) return std::nullopt;
    return parseJson(node->content);
  }
  int manifestSuDrive() const {
    return int(QString::fromStdString(drive->elenco()).count(QStringLiteral("/manifest.json (")));
  }

  QTemporaryDir driveState;
  int port = 0;
  std::optional<drivefake::FakeDrive> drive;
  ManualTimerService timers{1'772'357'400'000'000LL};
  std::vector<std::thread> browsers;
  std::optional<Computer> a, b;
};

TEST_F(DriveTwoComputersTest, OneLibraryOnTwoComputersKeepsEveryStrokeAcrossEditsRestartsAndAnOutage) {
  // A draws a draft with an image; it reaches Drive.
  const QString image = QStringLiteral("images/i1-0123456789ab.png");
  a->salva("d1", disegno("Rosa", {1, 2}, image), {{image, QByteArray("png-bytes")}});
  EXPECT_EQ(a->sincronizza().caricati, 1);

  // B lists it and opens it with its strokes and image; the fetch records Drive's version.
  EXPECT_EQ(b->bozzeElencate(), std::vector<QString>{"d1"});
  EXPECT_EQ(trattiDi(b->apri("d1")), 2u);
  EXPECT_EQ(drivetest::leggiFile(ProjectBundleStore::_join(b->draft("d1"), image)), "png-bytes");
  const std::optional<ReplicaOutboxEntry> fetched = b->voce("d1");
  ASSERT_TRUE(fetched.has_value());
  EXPECT_EQ(fetched->state, ReplicaOutboxState::done);
  EXPECT_EQ(fetched->baseRev, a->voce("d1")->baseRev);

  // B draws and saves: its first edit goes over A's version, no fork.
  b->salva("d1", disegno("Rosa", {1, 2, 3}, image));
  const DriveSyncReport edited = b->sincronizza();
  EXPECT_EQ(edited.caricati, 1);
  EXPECT_EQ(edited.biforcati, 0);
  EXPECT_EQ(trattiDi(suDrive("d1")), 3u);
  // A opens it again and sees B's stroke.
  EXPECT_EQ(trattiDi(a->apri("d1")), 3u);
  EXPECT_EQ(a->voce("d1")->baseRev, b->voce("d1")->baseRev);

  // Each makes a new draft in turn; both list both.
  b->salva("d2", disegno("Giglio", {4}));
  b->sincronizza();
  a->salva("d3", disegno("Loto", {5}));
  a->sincronizza();
  EXPECT_EQ(a->bozzeElencate(), (std::vector<QString>{"d1", "d2", "d3"}));
  EXPECT_EQ(b->bozzeElencate(), (std::vector<QString>{"d1", "d2", "d3"}));

  // Both edit the same draft: one fork, both drawings kept.
  EXPECT_EQ(trattiDi(a->apri("d2")), 1u);
  a->salva("d2", disegno("Giglio", {4, 6}));
  b->salva("d2", disegno("Giglio", {4, 7, 9}));
  a->sincronizza();
  EXPECT_EQ(trattiDi(b->apri("d2")), 3u) << "a change still to send is never replaced";
  const int before = manifestSuDrive();
  EXPECT_EQ(b->sincronizza().biforcati, 1);
  b->sincronizza();  // the fork copy goes up in the next pass
  EXPECT_EQ(manifestSuDrive(), before + 1) << "one fork copy";
  EXPECT_EQ(trattiDi(suDrive("d2")), 2u) << "A's drawing under its id";
  EXPECT_EQ(trattiDi(b->apri("d2")), 2u) << "B's copy of it follows Drive";
  std::optional<QString> fork;
  b->entra();
  for (const ReplicaOutboxEntry& entry : DriveSyncEngine::outbox().scandisci()) {
    if (entry.projectId != "d1" && entry.projectId != "d2" && entry.projectId != "d3") fork = entry.projectId;
  }
  ASSERT_TRUE(fork.has_value());
  EXPECT_EQ(trattiDi(suDrive(*fork)), 3u) << "B's drawing in the fork";

  // Both restart: Drive still on, nothing left to send.
  for (Computer* c : {&*a, &*b}) {
    c->riavvia();
    c->entra();
    EXPECT_TRUE(waitTask(c->provider->isEnabled()));
    EXPECT_TRUE(c->sincronizza().pulito());
  }
  EXPECT_EQ(a->bozzeElencate(), b->bozzeElencate());

  // Drive goes away in the middle of an upload and comes back on the same port.
  a->salva("d3", disegno("Loto", {5, 8}));
  drive->aggiungiGuasto({.method = "PATCH", .hang = true, .volte = 1});
  a->entra();
  std::optional<DriveSyncReport> interrupted;
  [[maybe_unused]] QCoro::Task<> running = [](Computer& c,
                                              std::optional<DriveSyncReport>& out) -> QCoro::Task<> {
    out = co_await c.provider->engine()->flush();
  }(*a, interrupted);
  ASSERT_TRUE(waitUntil([&] { return drive->conta("PATCH", "") > 0; })) << "the upload started";
  drive.reset();
  ASSERT_TRUE(waitUntil([&] { return interrupted.has_value(); })) << "the pass ended";
  EXPECT_GT(interrupted->rimandati, 0);
  accendiDrive();
  EXPECT_EQ(a->sincronizza().caricati, 1);
  EXPECT_EQ(trattiDi(suDrive("d3")), 2u);
  EXPECT_EQ(b->bozzeElencate().size(), a->bozzeElencate().size());
}

TEST_F(DriveTwoComputersTest, ABodyLayersMeshComesDownWithTheProjectItBelongsTo) {
  const QString image = QStringLiteral("images/i1-0123456789ab.png");
  const QString mesh = QStringLiteral("images/corpo3d-0123456789ab-braccio.glb");
  Json manifest = disegno("Braccio", {1}, image);
  manifest["sheets"][0]["layers"][0]["images"][0]["corpo3d"] =
      Json{{"file", mesh.toStdString()}, {"cmPerUnita", 2.0}, {"pxPerUnita", 10.0}};
  a->salva("d1", manifest, {{image, QByteArray("png-bytes")}, {mesh, QByteArray("glb-bytes")}});
  EXPECT_EQ(a->sincronizza().caricati, 1);

  EXPECT_EQ(b->bozzeElencate(), std::vector<QString>{"d1"});
  ASSERT_TRUE(b->apri("d1"));
  EXPECT_EQ(drivetest::leggiFile(ProjectBundleStore::_join(b->draft("d1"), image)), "png-bytes");
  EXPECT_EQ(drivetest::leggiFile(ProjectBundleStore::_join(b->draft("d1"), mesh)), "glb-bytes");
}

TEST_F(DriveTwoComputersTest, AnotherComputersEditBringsItsPictureToTheListsButNeverOverAChangeToSend) {
  a->salva("d1", disegno("Rosa", {1}), {{QStringLiteral("thumb.png"), QByteArray("picture-a1")}});
  a->sincronizza();
  EXPECT_EQ(b->bozzeElencate(), std::vector<QString>{"d1"});
  EXPECT_EQ(trattiDi(b->apri("d1")), 1u);
  const fs::path thumbB = b->draft("d1") / "thumb.png";
  drivetest::scriviFile(thumbB, "picture-a1");  // as the thumbnail loader fetched it

  // A draws again: B's list shows A's new picture before B opens the draft.
  timers.advance(drivetest::kSecondo);
  a->salva("d1", disegno("Rosa", {1, 2}), {{QStringLiteral("thumb.png"), QByteArray("picture-a2")}});
  a->sincronizza();
  b->bozzeElencate();
  EXPECT_EQ(drivetest::leggiFile(thumbB), "picture-a2");
  EXPECT_EQ(trattiDi(b->apri("d1")), 2u);

  // B draws and has not sent it yet when A draws again: B keeps its own picture.
  timers.advance(drivetest::kSecondo);
  b->salva("d1", disegno("Rosa", {1, 2, 3}), {{QStringLiteral("thumb.png"), QByteArray("picture-b")}});
  timers.advance(drivetest::kSecondo);
  a->salva("d1", disegno("Rosa", {1, 2, 4}), {{QStringLiteral("thumb.png"), QByteArray("picture-a3")}});
  a->sincronizza();
  b->bozzeElencate();
  EXPECT_EQ(drivetest::leggiFile(thumbB), "picture-b");
}

TEST_F(DriveTwoComputersTest, ADeviceLibraryMovedIntoTheAccountGoesUpUnderItAndTheOtherComputerOpensIt) {
  // A draws before signing in: the draft goes up under the device's own folder.
  PortfolioNamespace::install({QStringLiteral("dev:a"), CanvasPrincipalKind::device});
  a->salva("d1", disegno("Rosa", {1, 2}));
  EXPECT_EQ(a->sincronizza().caricati, 1);
  ASSERT_FALSE(suDrive("d1").has_value());

  // A signs in and moves its library into the account.
  PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
  NamespaceMigration::usaPreferenze(a->prefs);
  a->entra();
  EXPECT_FALSE(waitTask(NamespaceMigration::esegui("dev.a", "usr.ada")).saltata);
  NamespaceMigration::usaPreferenze(nullptr);
  PortfolioNamespace::forgetSeals();

  EXPECT_EQ(a->sincronizza().caricati, 1) << "the moved draft is due under the account";
  EXPECT_EQ(trattiDi(suDrive("d1")), 2u);
  EXPECT_EQ(trattiDi(b->apri("d1")), 2u) << "the other computer signed in to the account opens it";
  EXPECT_TRUE(a->sincronizza().pulito());
}

TEST_F(DriveTwoComputersTest, AnIndexTextSavedBeforeSigningInNeverReplacesTheAccountsIndex) {
  b->salva("d2", disegno("Giglio", {3}));
  EXPECT_EQ(b->sincronizza().caricati, 1);
  PortfolioNamespace::install({QStringLiteral("dev:a"), CanvasPrincipalKind::device});
  a->salva("d1", disegno("Rosa", {1, 2}));
  a->sincronizza();
  const QString key = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);
  const std::optional<QString> deviceText = a->prefs->getString(key + QStringLiteral("::dev.a"));
  ASSERT_TRUE(deviceText.has_value());

  // The device library's last mirror write is still on its way when A signs in.
  PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
  a->entra();
  waitTask(a->provider->writeIndex(key, *deviceText, QStringLiteral("dev.a")));
  const std::optional<drivefake::Nodo> accountIndex =
      drive->aPercorso("ZR Design/_indexes/usr.ada/orv_canvas_drafts_entries_v1.json");
  ASSERT_TRUE(accountIndex.has_value());
  EXPECT_NE(accountIndex->content.find("d2"), std::string::npos) << "B's row stays in the account's index";
  EXPECT_EQ(a->bozzeElencate(), std::vector<QString>{"d2"}) << "signed in, before the move";

  NamespaceMigration::usaPreferenze(a->prefs);
  EXPECT_FALSE(waitTask(NamespaceMigration::esegui("dev.a", "usr.ada")).saltata);
  NamespaceMigration::usaPreferenze(nullptr);
  PortfolioNamespace::forgetSeals();
  EXPECT_EQ(a->bozzeElencate(), (std::vector<QString>{"d1", "d2"})) << "after the move, at once";
}

}  // namespace
}  // namespace orv::ui
