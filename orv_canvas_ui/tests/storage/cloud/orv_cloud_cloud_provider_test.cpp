#include "orv_canvas_ui/src/storage/cloud/orv_cloud_cloud_provider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/storage/cloud/orv_cloud_engine_fixture.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

constexpr std::int64_t kSecond = 1'000'000;

// A host without a credential, or whose client cannot send raw requests.
class HostWithout : public testing::LocalCanvasApi {
 public:
  HostWithout(bool auth, bool raw) : LocalCanvasApi("http://127.0.0.1:9/canvas/v1"), auth_(auth), raw_(raw) {}
  bool hasAuth() const override { return auth_; }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray, QString, CanvasApiRawOptions) override {
    if (!raw_) throw std::logic_error("sendRaw non implementato");
    co_return CanvasApiRawResponse{};
  }

 private:
  bool auth_, raw_;
};

class OrvCloudProviderTest : public testing::OrvCloudLibraryFixture {
 protected:
  OrvCloudProviderTest() {
    CloudProviderRegistry::instance()._azzera();
    CloudProviderRegistry::instance().registra(provider);
  }
  ~OrvCloudProviderTest() override {
    CloudProviderRegistry::instance()._azzera();
    BundleHooks::gancioSalvataggio = {};
    BundleHooks::gancioCancellazione = {};
  }

  void switchedOn() {
    ASSERT_TRUE(prefs->setBool(OrvCloudCloudProvider::kEnabledKey, true).ok());
    provider->collega(api, prefs);
  }
  // Lets the replies of the run the timers started arrive.
  void settle() {
    QElapsedTimer waited, quiet;
    waited.start();
    quiet.start();
    std::size_t seen = backend.requests().size();
    while (waited.elapsed() < 5000 &&
           (provider->status().value() == CloudSyncStatus::syncing || quiet.elapsed() < 150)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (backend.requests().size() != seen) {
        seen = backend.requests().size();
        quiet.restart();
      }
    }
  }
  void advance(std::int64_t micros) {
    timers.advance(micros);
    settle();
  }
  int count(const std::string& call) {
    const std::vector<std::string> calls = libraryCalls();
    return int(std::count(calls.begin(), calls.end(), call));
  }

  ManualTimerService timers{1'000'000'000};
  std::shared_ptr<OrvCloudCloudProvider> provider = std::make_shared<OrvCloudCloudProvider>(&timers);
};

TEST_F(OrvCloudProviderTest, ABurstOfSavesGivesOnePushOnlyRunTwentySecondsAfterTheLast) {
  switchedOn();
  const fs::path folder = makeProject("draft", "d1", "Rosa");
  for (int i = 0; i < 10; ++i) {
    waitTask(provider->alSalvataggio(folder));
    advance(kSecond / 2);
  }
  advance(20 * kSecond - kSecond / 2 - 1000);
  EXPECT_TRUE(libraryCalls().empty()) << "nothing before 20 s after the last save";
  advance(2000);
  EXPECT_EQ(count("PUT /projects/d1"), 1);
  EXPECT_EQ(count("GET /index"), 0) << "saves alone ask for a push";
  EXPECT_EQ(provider->status().value(), CloudSyncStatus::success);
}

TEST_F(OrvCloudProviderTest, ALinkWithinTheWaitMakesItOneFullRunTwentySecondsAfterTheLink) {
  switchedOn();
  waitTask(provider->alSalvataggio(makeProject("draft", "d1", "Rosa")));
  advance(10 * kSecond);
  provider->pianificaGiro();
  advance(10 * kSecond);
  EXPECT_TRUE(libraryCalls().empty());
  advance(10 * kSecond);
  EXPECT_EQ(count("GET /index"), 1);
  EXPECT_EQ(count("PUT /projects/d1"), 1);
  advance(60 * kSecond);
  EXPECT_EQ(count("GET /index"), 1) << "one run";
}

TEST_F(OrvCloudProviderTest, SwitchingOnNeedsACredentialAndARawTransportAndOffQueuesNothing) {
  provider->collega(std::make_shared<HostWithout>(false, true), prefs);
  EXPECT_FALSE(waitTask(provider->isAvailable()));
  try {
    waitTask(provider->setEnabled(true));
    ADD_FAILURE() << "switched on";
  } catch (const std::logic_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("orvcloud_unavailable: nessun host collegato"));
  }
  EXPECT_FALSE(prefs->getBool(OrvCloudCloudProvider::kEnabledKey));
  provider->collega(std::make_shared<HostWithout>(true, false), prefs);
  EXPECT_FALSE(waitTask(provider->isAvailable())) << "a client that cannot send raw requests";

  provider->collega(api, prefs);
  backend.queueReply("GET", testing::kLibraryRoot + "/index",
                     standin::CannedReply(401, R"({"error":"unauthorized"})"));
  EXPECT_TRUE(waitTask(provider->isAvailable())) << "any answer shows the routes are there";
  waitTask(provider->setEnabled(true));
  EXPECT_EQ(prefs->getBool(OrvCloudCloudProvider::kEnabledKey), true);
  waitTask(provider->setEnabled(false));
  EXPECT_EQ(provider->status().value(), CloudSyncStatus::idle);
  waitTask(provider->alSalvataggio(makeProject("draft", "d1", "Rosa")));
  EXPECT_TRUE(outbox().scandisci().empty());
}

TEST_F(OrvCloudProviderTest, AnEntryPutOffLeavesTheStatusAtErrorAndBringsAnotherRun) {
  switchedOn();
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  backend.queueReply("PUT", testing::kLibraryRoot + "/projects/d1", standin::CannedReply(500, ""));
  ASSERT_TRUE(waitTask(provider->sincronizza(false)));
  EXPECT_EQ(provider->status().value(), CloudSyncStatus::error);
  EXPECT_TRUE(provider->giroPianificato());
  advance(19 * kSecond);
  EXPECT_EQ(count("PUT /projects/d1"), 1) << "not sooner than 20 s";
  advance(2 * kSecond);
  EXPECT_EQ(count("PUT /projects/d1"), 2);
  EXPECT_EQ(provider->status().value(), CloudSyncStatus::success);
  EXPECT_EQ(serverProject("d1")["rev"], 1);
}

TEST_F(OrvCloudProviderTest, UsageCountsTheEntriesStillToSendWhileOn) {
  makeProject("draft", "d1", "Rosa");
  waitTask(outbox().accoda("draft", "d1"));
  provider->collega(api, prefs);
  const CloudUsage off = waitTask(provider->usage());
  EXPECT_FALSE(off.enabled);
  EXPECT_EQ(off.pendingUploads, 0);
  EXPECT_GT(off.fileCount, 0);
  waitTask(provider->setEnabled(true));
  const CloudUsage on = waitTask(provider->usage());
  EXPECT_TRUE(on.enabled);
  EXPECT_EQ(on.pendingUploads, 1);
}

class OrvCloudExitTest : public OrvCloudProviderTest {
 protected:
  CloudProviderRegistry& registry() { return CloudProviderRegistry::instance(); }
  void linked() { registry().collegaApi(api, prefs); }
};

TEST_F(OrvCloudExitTest, OnlyAnInstallationStillOnTheMakersCloudIsRetired) {
  ASSERT_TRUE(prefs->setString(CloudProviderRegistry::kProviderKey, "drive").ok());
  linked();
  EXPECT_FALSE(waitTask(registry().uscitaDaOrvCloud()));
  EXPECT_FALSE(prefs->getBool(OrvCloudCloudProvider::kUscitaKey));

  ASSERT_TRUE(prefs->setString(CloudProviderRegistry::kProviderKey, "orvcloud").ok());
  EXPECT_TRUE(waitTask(registry().uscitaDaOrvCloud()));
  EXPECT_EQ(prefs->getString(CloudProviderRegistry::kProviderKey), "local");
  EXPECT_EQ(prefs->getBool(OrvCloudCloudProvider::kUscitaKey), true);
  EXPECT_TRUE(libraryCalls().empty()) << "while off, no request";
  EXPECT_EQ(registry().current()->id(), "local");

  ASSERT_TRUE(prefs->setString(CloudProviderRegistry::kProviderKey, "orvcloud").ok());
  EXPECT_FALSE(waitTask(registry().uscitaDaOrvCloud())) << "once per installation";
}

TEST_F(OrvCloudExitTest, AFailingLastRunLeavesEverythingForTheNextStart) {
  ASSERT_TRUE(prefs->setString(CloudProviderRegistry::kProviderKey, "orvcloud").ok());
  switchedOn();
  linked();
  backend.setReply("GET", testing::kLibraryRoot + "/index", standin::CannedReply(503, ""));
  EXPECT_FALSE(waitTask(registry().uscitaDaOrvCloud()));
  EXPECT_EQ(prefs->getString(CloudProviderRegistry::kProviderKey), "orvcloud");
  EXPECT_EQ(prefs->getBool(OrvCloudCloudProvider::kEnabledKey), true);
  EXPECT_FALSE(prefs->getBool(OrvCloudCloudProvider::kUscitaKey));

  PortfolioNamespace::clear();
  EXPECT_FALSE(waitTask(registry().uscitaDaOrvCloud())) << "a run skipped for want of a tenancy";
  EXPECT_FALSE(prefs->getBool(OrvCloudCloudProvider::kUscitaKey));
}

TEST_F(OrvCloudExitTest, TheLastRunBringsTheCloudsDraftsHomeThenTheLocalLibraryIsChosen) {
  seed("d1", "draft", "Rosa", {{"thumb.png", "thumb"}});
  ASSERT_TRUE(prefs->setString(CloudProviderRegistry::kProviderKey, "orvcloud").ok());
  switchedOn();
  linked();
  EXPECT_TRUE(waitTask(registry().uscitaDaOrvCloud()));
  EXPECT_EQ(readFile(folderOf("draft", "d1") / "thumb.png"), "thumb");
  EXPECT_TRUE(row("draft", "d1"));
  EXPECT_EQ(prefs->getBool(OrvCloudCloudProvider::kEnabledKey), false);
  EXPECT_EQ(prefs->getString(CloudProviderRegistry::kProviderKey), "local");
  backend.clearRequests();
  advance(60 * kSecond);
  EXPECT_TRUE(libraryCalls().empty()) << "the run the link scheduled finds the provider off";
}

}  // namespace
}  // namespace orv::ui
