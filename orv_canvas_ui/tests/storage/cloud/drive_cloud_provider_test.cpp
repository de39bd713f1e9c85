#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <map>
#include <thread>

#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_computer.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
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

// One device; making it makes its data root the documents folder.
struct Device : drivetest::DriveComputer {
  Device(drivefake::FakeDrive& drive, ManualTimerService& timers) : DriveComputer(drive.baseUrl(), timers) {
    entra();
  }
};

class DriveCloudProviderTest : public ::testing::Test {
 protected:
  DriveCloudProviderTest() {
    CloudIndexMerge::setClock(&timers.clock());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    // The browser: it follows the sign-in address on a thread of its own.
    UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      ++browserOpens;
      browsers.emplace_back(
          [page = url.toString(QUrl::FullyEncoded).toStdString()] { drivefake::apriComeBrowser(page); });
      return true;
    });
  }
  ~DriveCloudProviderTest() override {
    UrlLauncher::setOpenerForTest({});
    for (std::thread& t : browsers) t.join();
    HttpSession::closeIdleConnections();
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }
  fs::path draft(const QString& id) const { return OrvCloudSyncEngine::cartellaProgetto("draft", id); }
  void progetto(const QString& id) {
    drivetest::scriviFile(draft(id) / "manifest.json", R"({"title":"Rosa"})");
    drivetest::scriviFile(draft(id) / "images" / "aa.png", "blob");
  }
  // Turns the manual clock in small steps, letting replies arrive in between.
  void avanza(std::int64_t micros) {
    const std::int64_t step = 500'000;
    for (std::int64_t done = 0; done < micros; done += step) {
      timers.advance(std::min(step, micros - done));
      QCoreApplication::processEvents();
    }
  }

  // The studio's start with Drive the stored choice: the registry makes its own provider.
  std::shared_ptr<DriveCloudProvider> avviaDalRegistro() {
    CloudProviderRegistry& registry = CloudProviderRegistry::instance();
    registry._azzera();
    EXPECT_TRUE(a.prefs->setString(CloudProviderRegistry::kProviderKey, "drive").ok());
    auto provider = std::make_shared<DriveCloudProvider>(timers, [this] { return a.prefs; });
    registry.registra(provider);
    registry.collegaApi(nullptr, a.prefs);
    EXPECT_EQ(registry.resolve()->id(), "local") << "the library is resolved before the host mounts";
    registry.collegaAutorizzazioneCloud(a.authorizer->comeGancio(),
                                        QStringLiteral("cid.apps.googleusercontent.com"), a.hosts);
    return provider;
  }

  drivefake::FakeDrive drive;
  ManualTimerService timers{1'772'357'400'000'000LL};
  int browserOpens = 0;
  std::vector<std::thread> browsers;
  Device a{drive, timers};
};

TEST_F(DriveCloudProviderTest, SwitchingOnSignsInThroughTheBrowserOnceAndKeepsTheRefreshToken) {
  waitTask(a.provider->setEnabled(true));
  EXPECT_EQ(browserOpens, 1);
  EXPECT_EQ(drive.scambi(), 1);
  EXPECT_TRUE(a.store->values().contains("zr_cloud_refresh_drive"));
  EXPECT_TRUE(waitTask(a.provider->isEnabled()));
  EXPECT_EQ(a.prefs->getBool(DriveCloudProvider::kEnabledKey), std::optional<bool>(true));
  EXPECT_EQ(DriveSyncEngine::outboxIndici().scandisci().size(), 8u);
  EXPECT_TRUE(a.provider->giroPianificato());

  // A restart with the stored refresh token: no browser.
  auto again = std::make_shared<DriveCloudProvider>(timers, [this] { return a.prefs; });
  again->collega(a.authorizer->comeGancio(), QStringLiteral("cid.apps.googleusercontent.com"), a.hosts);
  waitTask(again->setEnabled(true));
  EXPECT_EQ(browserOpens, 1);
  EXPECT_EQ(drive.rinnovi(), 1);

  // Off: the stored token goes, the outboxes stay, the status is idle.
  waitTask(again->setEnabled(false));
  EXPECT_FALSE(a.store->values().contains("zr_cloud_refresh_drive"));
  EXPECT_EQ(DriveSyncEngine::outboxIndici().scandisci().size(), 8u);
  EXPECT_EQ(again->status().value(), CloudSyncStatus::idle);
  EXPECT_FALSE(waitTask(again->isEnabled()));
}

// Switching on sends the projects made while Drive was off, not only the index; one synced
// before keeps its revision, so its upload forks nothing.
TEST_F(DriveCloudProviderTest, SwitchingOnQueuesEveryProjectAndKeepsTheRevisionsOfSyncedOnes) {
  progetto("d1");
  progetto("d2");
  drivetest::scriviFile(OrvCloudSyncEngine::cartellaProgetto("portfolio", "p1") / "manifest.json", "{}");
  drivetest::scriviFile(draft("vuota") / "thumb.png", "no manifest: no project");
  waitTask(DriveSyncEngine::outbox().scrivi(ReplicaOutboxEntry{.projectId = "d2",
                                                               .kind = "draft",
                                                               .baseRev = 4,
                                                               .dirtySince = "2026-01-01T00:00:00.000Z",
                                                               .state = ReplicaOutboxState::done}));
  waitTask(a.provider->setEnabled(true));
  std::map<QString, ReplicaOutboxEntry> queued;
  for (const ReplicaOutboxEntry& entry : DriveSyncEngine::outbox().scandisci())
    queued.emplace(entry.kind + "/" + entry.projectId, entry);
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued.at("draft/d1").state, ReplicaOutboxState::pending);
  EXPECT_EQ(queued.at("portfolio/p1").state, ReplicaOutboxState::pending);
  EXPECT_EQ(queued.at("draft/d2").state, ReplicaOutboxState::pending);
  EXPECT_EQ(queued.at("draft/d2").baseRev, 4);
}

TEST_F(DriveCloudProviderTest, WithoutAClientIdDriveIsNotOffered) {
  a.provider->collega(a.authorizer->comeGancio(), QString(), a.hosts);
  EXPECT_FALSE(a.provider->isPlatformSupported());
  try {
    waitTask(a.provider->setEnabled(true));
    ADD_FAILURE() << "switched on";
  } catch (const std::logic_error& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("drive_unavailable"));
  }
  CloudProviderRegistry registry;
  registry.registra(a.provider);
  ASSERT_EQ(registry.selezionabili().size(), 1u);
  EXPECT_EQ(registry.selezionabili().front()->id(), "local");
  registry.collegaAutorizzazioneCloud(a.authorizer->comeGancio(), "cid", a.hosts);
  EXPECT_EQ(registry.selezionabili().size(), 2u) << "the registry hands the hook and id on";
}

TEST_F(DriveCloudProviderTest, AStoredDriveChoiceIsInstalledOnceTheHostHandsDriveItsSignIn) {
  // A start: the library is resolved before the editor host mounts and hands Drive its
  // sign-in, so Drive is not selectable yet and "local" stands in.
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  registry._azzera();
  ASSERT_TRUE(a.prefs->setString(CloudProviderRegistry::kProviderKey, "drive").ok());
  ASSERT_TRUE(a.prefs->setString(CopiaSicurezza::kCopiaKey, "drive").ok());
  registry.registra(std::make_shared<DriveCloudProvider>(timers, [this] { return a.prefs; }));
  registry.collegaApi(nullptr, a.prefs);
  EXPECT_EQ(registry.resolve()->id(), "local");
  registry.collegaAutorizzazioneCloud(a.authorizer->comeGancio(), "cid", a.hosts);
  EXPECT_EQ(registry.current()->id(), "drive");
  EXPECT_EQ(registry.resolve()->id(), "drive");
  EXPECT_EQ(a.prefs->getString(CopiaSicurezza::kCopiaKey), "none") << "no backup onto the chosen Drive";
  // A choice of "local" stays "local" when Drive becomes selectable.
  registry._azzera();
  ASSERT_TRUE(a.prefs->setString(CloudProviderRegistry::kProviderKey, "local").ok());
  registry.registra(std::make_shared<DriveCloudProvider>(timers, [this] { return a.prefs; }));
  registry.collegaApi(nullptr, a.prefs);
  EXPECT_EQ(registry.resolve()->id(), "local");
  registry.collegaAutorizzazioneCloud(a.authorizer->comeGancio(), "cid", a.hosts);
  EXPECT_EQ(registry.current()->id(), "local");
  registry._azzera();
}

// What a session left queued (closed before its pass, or with a pass cut short) is sent at the
// next start, without waiting for a save.
TEST_F(DriveCloudProviderTest, AStartSendsWhatTheLastSessionLeftQueued) {
  waitTask(a.provider->setEnabled(true));
  avanza(21 * drivetest::kSecondo);
  ASSERT_TRUE(waitUntil([&] { return a.provider->giriFatti() == 1; }));
  progetto("d1");
  waitTask(DriveSyncEngine::outbox().accoda("draft", "d1"));
  ASSERT_FALSE(a.provider->giroPianificato()) << "the session ends before any pass";

  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const std::shared_ptr<DriveCloudProvider> again = avviaDalRegistro();
  ASSERT_EQ(registry.current(), again);
  avanza(21 * drivetest::kSecondo);
  EXPECT_TRUE(waitUntil([&] { return again->giriFatti() == 1; })) << "no pass after the start";
  EXPECT_TRUE(drive.aPercorso("ZR Design/orv_canvas_drafts/namespaces/usr.ada/d1/manifest.json"));
  const std::optional<ReplicaOutboxEntry> sent = DriveSyncEngine::outbox().leggi("draft", "d1");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->state, ReplicaOutboxState::done);
  registry._azzera();
}

TEST_F(DriveCloudProviderTest, ALibraryMovedInGoesUpAtTheNextPassWithoutASave) {
  waitTask(a.provider->setEnabled(true));
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const std::shared_ptr<DriveCloudProvider> studio = avviaDalRegistro();
  avanza(21 * drivetest::kSecondo);
  ASSERT_TRUE(waitUntil([&] { return studio->giriFatti() == 1; }));

  // The device's library, sent to Drive under its own folder before the sign-in.
  const fs::path device = NamespaceMigration::sorgentePer(a.root(), "orv_canvas_drafts", "dev.a") / "d1";
  drivetest::scriviFile(device / "manifest.json", R"({"title":"Rosa"})");
  drivetest::scriviFile(a.root() / "_outbox_drive" / "namespaces" / "dev.a" / "draft" / "d1.json",
                        R"({"project_id":"d1","kind":"draft","base_rev":2,"state":"done"})");
  NamespaceMigration::usaPreferenze(a.prefs);
  waitTask(NamespaceMigration::esegui("dev.a", "usr.ada"));
  NamespaceMigration::usaPreferenze(nullptr);
  PortfolioNamespace::forgetSeals();
  EXPECT_TRUE(studio->giroPianificato()) << "the move plans a pass";
  avanza(21 * drivetest::kSecondo);
  EXPECT_TRUE(waitUntil([&] { return studio->giriFatti() == 2; }));
  EXPECT_TRUE(drive.aPercorso("ZR Design/orv_canvas_drafts/namespaces/usr.ada/d1/manifest.json"));
  registry._azzera();
}

TEST_F(DriveCloudProviderTest, ARefreshRefusedAsRevokedForgetsTheTokenOneThatFailsOnWaitsForLater) {
  a.store->values();
  waitTask(a.store->write("zr_cloud_refresh_drive", QString::fromStdString(drive.emettiRinnovo())));
  drive.guastoToken(503);
  EXPECT_EQ(waitTask(a.provider->_rinnovaConEsito()).esito, DriveEsitoRinnovo::transitorio);
  EXPECT_TRUE(a.store->values().contains("zr_cloud_refresh_drive"));
  drive.guastoToken(400);
  EXPECT_EQ(waitTask(a.provider->_rinnovaConEsito()).esito, DriveEsitoRinnovo::riautorizzare);
  EXPECT_FALSE(a.store->values().contains("zr_cloud_refresh_drive"));
  EXPECT_EQ(a.provider->avviso()->value(), std::optional<QString>("drive_unauthorized"));

  // A host that answers "utente_annullato" leaves the notice as it was.
  a.provider->avviso()->setValue(std::nullopt);
  a.provider->collega(
      [](Json) -> QCoro::Task<std::optional<Json>> {
        co_return Json{{"redirect", ""}, {"errore", "utente_annullato"}};
      },
      "cid2", a.hosts);
  EXPECT_FALSE(waitTask(a.provider->autorizza()));
  EXPECT_EQ(a.provider->avviso()->value(), std::nullopt);
  a.provider->collega(
      [](Json) -> QCoro::Task<std::optional<Json>> {
        co_return Json{{"redirect", ""}, {"errore", "timeout"}};
      },
      "cid3", a.hosts);
  EXPECT_FALSE(waitTask(a.provider->autorizza()));
  EXPECT_EQ(a.provider->avviso()->value(), std::optional<QString>("drive_oauth_timeout"));
}

TEST_F(DriveCloudProviderTest, SavesInABurstLeadToOnePassTwentySecondsAfterTheLast) {
  waitTask(a.provider->setEnabled(true));
  avanza(21 * drivetest::kSecondo);
  ASSERT_TRUE(waitUntil([&] { return a.provider->giriFatti() == 1; }));
  progetto("d1");
  for (int i = 0; i < 3; ++i) {
    waitTask(a.provider->alSalvataggio(draft("d1")));
    if (i < 2) avanza(5 * drivetest::kSecondo);
  }
  avanza(19 * drivetest::kSecondo);
  QCoreApplication::processEvents();
  EXPECT_EQ(a.provider->giriFatti(), 1) << "not before 20 s after the third save";
  avanza(1 * drivetest::kSecondo + 1);
  ASSERT_TRUE(waitUntil([&] { return a.provider->giriFatti() == 2; }));
  EXPECT_EQ(a.provider->status().value(), CloudSyncStatus::success);
  EXPECT_TRUE(drive.aPercorso("ZR Design/orv_canvas_drafts/namespaces/usr.ada/d1/manifest.json"));
  EXPECT_FALSE(a.provider->giroPianificato());
}

TEST_F(DriveCloudProviderTest, APassWithFailuresIsNoSuccessAndComesBackWithoutASave) {
  waitTask(a.provider->setEnabled(true));
  progetto("d2");
  waitTask(a.provider->alSalvataggio(draft("d2")));
  drive.aggiungiGuasto({.method = "POST", .pathPrefix = "/upload/", .status = 500, .body = "{}", .volte = 1});
  avanza(20 * drivetest::kSecondo + 1);
  ASSERT_TRUE(waitUntil([&] { return a.provider->giriFatti() == 1; }));
  EXPECT_EQ(a.provider->status().value(), CloudSyncStatus::error);
  EXPECT_TRUE(a.provider->giroPianificato()) << "the failed entry is retried without waiting for a save";
  avanza(19 * drivetest::kSecondo);
  EXPECT_EQ(a.provider->giriFatti(), 1) << "never sooner than 20 s";
  avanza(1 * drivetest::kSecondo + 1);
  ASSERT_TRUE(waitUntil([&] { return a.provider->giriFatti() == 2; }));
  EXPECT_EQ(a.provider->status().value(), CloudSyncStatus::success);
  EXPECT_TRUE(drive.aPercorso("ZR Design/orv_canvas_drafts/namespaces/usr.ada/d2/manifest.json"));
}

TEST_F(DriveCloudProviderTest, TwoDevicesShareOneLibraryAndAFailedFetchLeavesNoPartialFile) {
  waitTask(a.provider->setEnabled(true));
  TenantPrefs tenantA(*a.prefs);
  CloudIndexPrefs(tenantA).saveRows(
      CloudIndexPrefs::kDraftsEntries,
      {Json{{"id", "d1"}, {"title", "Rosa"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}}});
  progetto("d1");
  waitTask(a.provider->alSalvataggio(draft("d1")));
  waitTask(a.provider->engine()->segnalaIndiciDaRicaricare());
  waitTask(a.provider->engine()->flush());

  Device b{drive, timers};
  waitTask(b.provider->setEnabled(true));
  EXPECT_EQ(browserOpens, 2) << "each device signs in once";
  waitTask(b.provider->pullIndexes({}));
  TenantPrefs tenantB(*b.prefs);
  const std::vector<Json> rows = CloudIndexPrefs(tenantB).loadRows(CloudIndexPrefs::kDraftsEntries);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front()["title"], "Rosa");
  const fs::path manifest = draft("d1") / "manifest.json";
  EXPECT_FALSE(fs::exists(manifest));
  EXPECT_TRUE(waitTask(b.provider->esisteRemoto(manifest)));
  EXPECT_TRUE(waitTask(b.provider->materializza(manifest)));
  EXPECT_TRUE(fs::exists(manifest));

  const fs::path blob = draft("d1") / "images" / "aa.png";
  drive.aggiungiGuasto({.method = "GET", .drop = true, .volte = 100, .contains = ""});
  EXPECT_FALSE(waitTask(b.provider->materializza(blob)));
  EXPECT_FALSE(fs::exists(blob));
  EXPECT_FALSE(waitTask(b.provider->esisteRemoto(b.root() / "elsewhere.txt")))
      << "one segment: not a library file";
  EXPECT_FALSE(waitTask(b.provider->esisteRemoto("/tmp/outside/the/root.txt")));
  a.entra();
}

}  // namespace
}  // namespace orv::ui
