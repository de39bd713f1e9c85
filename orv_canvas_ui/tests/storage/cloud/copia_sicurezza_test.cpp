#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/drive_client.h"
#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
#include "platform/src/http_session.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "tools/drive_fake/fake_drive.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;
using orv::testing::waitUntil;
const std::string kCopia = "ZR Design \u2014 Copia di sicurezza/usr.ada/orv_canvas_drafts/";

class CopiaSicurezzaTest : public ::testing::Test {
 protected:
  CopiaSicurezzaTest() {
    CloudIndexMerge::setClock(&timers.clock());
    CloudProvider::setCartellaDocumenti(dir.path().toStdU16String());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    DriveHosts hosts;
    hosts.api = QString::fromStdString(drive.baseUrl());
    porta = std::make_shared<PortaCopiaDrive>(
        [this, hosts]() -> QCoro::Task<std::shared_ptr<DriveClient>> {
          if (!linked) co_return std::shared_ptr<DriveClient>();
          co_return std::make_shared<DriveClient>(
              [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(token); },
              hosts);
        },
        [this] { return supported; });
    copia().installa([] { return QStringLiteral("local"); }, {std::make_shared<PortaCopiaICloud>(), porta},
                     timers, [this] { return prefs; });
    copia().imposta(QStringLiteral("drive"), *prefs);
  }
  ~CopiaSicurezzaTest() override {
    // A run still planned waits on this test's timers: it runs now, while they and the drive
    // are here, or it would stay planned for the rest of the process and no later test's
    // save would plan one.
    if (copia().giroPianificato()) {
      const int runs = copia().giriFatti();
      avanza(CopiaSicurezza::debounceGiro + drivetest::kSecondo);
      EXPECT_TRUE(waitUntil([&] { return !copia().giroPianificato() && copia().giriFatti() > runs; }));
    }
    copia().installa({}, {}, timers, {});
    copia().avviso.setValue(std::nullopt);
    HttpSession::closeIdleConnections();
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }
  static CopiaSicurezza& copia() { return CopiaSicurezza::instance(); }
  fs::path draft(const QString& id) const { return OrvCloudSyncEngine::cartellaProgetto("draft", id); }
  void progetto(const QString& id) {
    drivetest::scriviFile(draft(id) / "manifest.json", R"({"title":"Rosa"})");
    drivetest::scriviFile(draft(id) / "images" / "aa.png", "blob");
    drivetest::scriviFile(draft(id) / "history" / "log.jsonl", "{}");
    waitTask(copia().alSalvataggio(draft(id)));
  }
  void avanza(std::int64_t micros) {
    for (std::int64_t done = 0; done < micros; done += drivetest::kSecondo) {
      timers.advance(std::min(drivetest::kSecondo, micros - done));
      QCoreApplication::processEvents();
    }
  }
  std::size_t inCoda() const { return ReplicaOutbox::perCartella("_outbox_copia").daMandare().size(); }

  QTemporaryDir dir;
  ManualTimerService timers{1'772'357'400'000'000LL};
  drivefake::FakeDrive drive;
  std::optional<QString> token = QString::fromStdString(drive.emettiAccesso());
  bool linked = true;
  bool supported = true;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<PortaCopiaDrive> porta;
};

TEST_F(CopiaSicurezzaTest, SavesInABurstLeadToOneRunThirtySecondsAfterTheLast) {
  for (int i = 0; i < 10; ++i) {
    progetto("d1");
    avanza(2 * drivetest::kSecondo);
  }
  // The last save was 2 s ago.
  const int before = copia().giriFatti();
  avanza(27 * drivetest::kSecondo);
  EXPECT_EQ(copia().giriFatti(), before) << "not before 30 s after the last save";
  avanza(2 * drivetest::kSecondo);
  ASSERT_TRUE(waitUntil([&] { return copia().giriFatti() == before + 1; }));
  EXPECT_EQ(inCoda(), 0u);
  avanza(40 * drivetest::kSecondo);
  EXPECT_EQ(copia().giriFatti(), before + 1) << "one run for the whole burst";
}

TEST_F(CopiaSicurezzaTest, EveryFileButTheHistoryGoesToTheBackupTree) {
  progetto("d1");
  waitTask(copia().giro());
  const std::optional<drivefake::Nodo> manifest = drive.aPercorso(kCopia + "d1/manifest.json");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->content, R"({"title":"Rosa"})");
  EXPECT_EQ(drive.aPercorso(kCopia + "d1/images/aa.png")->content, "blob");
  EXPECT_FALSE(drive.aPercorso(kCopia + "d1/history"));
  EXPECT_EQ(inCoda(), 0u);
  EXPECT_EQ(copia().avviso.value(), std::nullopt);

  // A folder deleted before the run: its entry goes, nothing is copied.
  progetto("d2");
  fs::remove_all(draft("d2"));
  waitTask(copia().giro());
  EXPECT_EQ(inCoda(), 0u);
  EXPECT_FALSE(drive.aPercorso(kCopia + "d2"));
}

TEST_F(CopiaSicurezzaTest, AFullDriveStopsTheRunANetworkFailureSkipsOneProject) {
  progetto("d1");
  progetto("d2");
  drive.setCapienza(2);
  waitTask(copia().giro());
  EXPECT_EQ(copia().avviso.value(), std::optional<QString>("copia_full"));
  EXPECT_EQ(inCoda(), 2u) << "every entry stays";

  drive.setCapienza(std::nullopt);
  drive.aggiungiGuasto({.method = "POST", .pathPrefix = "/upload/", .drop = true, .volte = 1});
  waitTask(copia().giro());
  EXPECT_EQ(inCoda(), 1u) << "the run went on with the next project";
  waitTask(copia().giro());
  EXPECT_EQ(inCoda(), 0u);
  EXPECT_EQ(copia().avviso.value(), std::nullopt);
}

TEST_F(CopiaSicurezzaTest, AFolderNotFoundEmptiesTheFolderCacheSoTheNextRunMakesItAgain) {
  progetto("d1");
  waitTask(copia().giro());
  EXPECT_GT(porta->cartelleNote(), 0u);
  drive.cestina(drive.aPercorso("ZR Design \u2014 Copia di sicurezza")->id);
  progetto("d1");
  waitTask(copia().giro());
  EXPECT_EQ(copia().avviso.value(), std::optional<QString>("copia_network"));
  EXPECT_EQ(porta->cartelleNote(), 0u);
  waitTask(copia().giro());
  EXPECT_TRUE(drive.aPercorso(kCopia + "d1/manifest.json"));
}

TEST_F(CopiaSicurezzaTest, AnUnsupportedOrUnlinkedDestinationCopiesNothing) {
  linked = false;
  progetto("d1");
  waitTask(copia().giro());
  EXPECT_EQ(copia().avviso.value(), std::optional<QString>("copia_unlinked"));
  EXPECT_EQ(inCoda(), 1u);

  supported = false;
  copia().dimenticaScelta();
  EXPECT_EQ(copia().scelta(*prefs), "none") << "a stored \"drive\" without Drive reads as none";
  EXPECT_TRUE(copia().offribili("local").empty());
}

TEST_F(CopiaSicurezzaTest, ChoosingDriveAsTheLibrarysProviderTurnsItsBackupOff) {
  CloudProviderRegistry registry;
  auto provider = std::make_shared<DriveCloudProvider>(timers, [this] { return prefs; });
  registry.registra(provider);
  registry.collegaAutorizzazioneCloud(
      [](Json) -> QCoro::Task<std::optional<Json>> { co_return std::nullopt; }, "cid", DriveHosts{});
  EXPECT_EQ(copia().scelta(*prefs), "drive");
  EXPECT_EQ(copia().offribili("drive"), std::vector<QString>{}) << "never offered for the provider chosen";
  registry.select("drive", *prefs);
  EXPECT_EQ(copia().scelta(*prefs), "none");
  EXPECT_EQ(prefs->getString(CopiaSicurezza::kCopiaKey), std::optional<QString>("none"));
}

}  // namespace
}  // namespace orv::ui
