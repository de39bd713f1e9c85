#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/api/fake_canvas_api.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

// An identity route the test answers by hand, one call at a time.
class HandAnsweredApi final : public CanvasApi {
 public:
  struct Call {
    std::coroutine_handle<> waiter;
    Json answer;
    std::exception_ptr error;
  };
  struct Suspend {
    std::shared_ptr<Call> call;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { call->waiter = waiter; }
    void await_resume() const {}
  };

  std::optional<QString> credential = QStringLiteral("dev-token");
  std::vector<std::shared_ptr<Call>> calls;

  void answer(size_t index, Json identity) {
    calls.at(index)->answer = std::move(identity);
    calls.at(index)->waiter.resume();
  }
  void fail(size_t index, std::exception_ptr error) {
    calls.at(index)->error = std::move(error);
    calls.at(index)->waiter.resume();
  }

  QString apiBase() const override { return QStringLiteral("https://api.example/canvas/v1"); }
  QString resolve(const QString& path) const override { return apiBase() + path; }
  QCoro::Task<Json> get(QString path, HttpQuery) override {
    EXPECT_EQ(path, "/identity");
    auto call = std::make_shared<Call>();
    calls.push_back(call);
    Suspend suspend{call};  // a named awaiter: g++ 12 destroys a temporary one twice
    co_await suspend;
    if (call->error) std::rethrow_exception(call->error);
    co_return call->answer;
  }
  QCoro::Task<Json> post(QString, Json) override { co_return Json::object(); }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray, QString, CanvasApiRawOptions) override {
    co_return CanvasApiRawResponse{};
  }
  QCoro::Task<> ensureCanvasApiAuth() override { co_return; }
  bool hasAuth() const override { return credential.has_value(); }
  std::optional<QString> authCredential() const override { return credential; }
  std::optional<QString> claimSourceToken() const override { return credential; }
  bool hasDeviceToken() const override { return true; }
  bool isVelmoraLinked() const override { return false; }
  HttpSession& mainSession() override { return session_; }

 private:
  HttpSession session_;
};

QCoro::Task<> resolveInto(std::optional<CanvasStorageState>& out, std::shared_ptr<CanvasApi> api, bool forza,
                          std::shared_ptr<Preferences> prefs = nullptr) {
  out = co_await CanvasStorageBootstrap::resolve(std::move(api), forza, std::move(prefs));
}

Json identity(const char* principal, const char* kind) {
  return Json{{"ok", true}, {"principal", principal}, {"kind", kind}};
}

class StorageBootstrapTest : public ::testing::Test {
 protected:
  void SetUp() override { CanvasStorageBootstrap::reset(); }
  void TearDown() override { CanvasStorageBootstrap::reset(); }
  QCoro::Task<> start(std::optional<CanvasStorageState>& out, bool forza = false) {
    return resolveInto(out, api, forza);
  }
  std::shared_ptr<HandAnsweredApi> api = std::make_shared<HandAnsweredApi>();
};

TEST_F(StorageBootstrapTest, ADeviceIsReadyWithItsNamespaceInstalledAndLaterCallsAskNothing) {
  std::optional<CanvasStorageState> first, second, third;
  auto a = start(first);
  auto b = start(second);  // joins the run in flight
  EXPECT_EQ(CanvasStorageBootstrap::state().stage, CanvasStorageStage::inCorso);
  ASSERT_EQ(api->calls.size(), 1u);
  api->answer(0, identity("dev:dev-token-1", "device"));
  orv::testing::waitUntil([&] { return first && second; });
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->stage, CanvasStorageStage::pronto);
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(PortfolioNamespace::current(), "dev.dev-token-1");

  auto c = start(third);
  EXPECT_EQ(*third, *first);
  EXPECT_EQ(api->calls.size(), 1u);

  MemoryPreferences store;
  TenantPrefs prefs(store);
  ASSERT_TRUE(prefs.setBool(QStringLiteral("orv_canvas_essential_ui"), true));
  EXPECT_TRUE(store.containsKey(QStringLiteral("orv_canvas_essential_ui::dev.dev-token-1")));
}

TEST_F(StorageBootstrapTest, NoCredentialOrNoBackEndAsksForASignInWithoutARequest) {
  api->credential.reset();
  for (const auto& [what, client] : std::vector<std::pair<const char*, std::shared_ptr<CanvasApi>>>{
           {"no credential", api}, {"no back end", nullptr}}) {
    SCOPED_TRACE(what);
    CanvasStorageBootstrap::reset();
    std::optional<CanvasStorageState> out;
    auto a = resolveInto(out, client, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->stage, CanvasStorageStage::errore);
    EXPECT_EQ(out->chiaveMessaggio(), "tenancy.session_expired");
    EXPECT_TRUE(out->richiedeLogin());
    EXPECT_FALSE(out->riprovabile());
    EXPECT_TRUE(api->calls.empty());
    EXPECT_THROW(PortfolioNamespace::current(), TenancyNotResolvedError);
    MemoryPreferences store;
    EXPECT_FALSE(TenantPrefs(store).setBool(QStringLiteral("k"), true));
  }
}

TEST_F(StorageBootstrapTest, ANewerRunWinsAndAResetMakesEveryRunLose) {
  std::optional<CanvasStorageState> older, newer;
  auto a = start(older);
  auto b = start(newer, true);
  api->answer(1, identity("usr:ada", "studio_user"));
  orv::testing::waitUntil([&] { return newer.has_value(); });
  api->answer(0, identity("dev:x", "device"));
  orv::testing::waitUntil([&] { return older && newer; });
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(newer->tenancy->namespaceName(), "usr.ada");
  EXPECT_EQ(*older, *newer);  // the older one answers what was published by then
  EXPECT_EQ(PortfolioNamespace::current(), "usr.ada");

  // An outdated failure uninstalls nothing.
  std::optional<CanvasStorageState> failing, winning;
  auto c = start(failing, true);
  auto d = start(winning, true);
  api->answer(3, identity("dev:y", "device"));
  orv::testing::waitUntil([&] { return winning.has_value(); });
  api->fail(2, std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, "connection error")));
  orv::testing::waitUntil([&] { return failing && winning; });
  EXPECT_EQ(failing->stage, CanvasStorageStage::pronto);
  EXPECT_EQ(PortfolioNamespace::current(), "dev.y");

  std::optional<CanvasStorageState> reset;
  auto e = start(reset, true);
  CanvasStorageBootstrap::reset();
  api->answer(4, identity("dev:z", "device"));
  orv::testing::waitUntil([&] { return reset.has_value(); });
  EXPECT_EQ(reset->stage, CanvasStorageStage::daRisolvere);
  EXPECT_EQ(CanvasStorageBootstrap::revision().value().stage, CanvasStorageStage::daRisolvere);
  EXPECT_FALSE(PortfolioNamespace::installed().has_value());
}

HttpReply replyOf(int status, const char* body) {
  HttpReply reply;
  reply.statusCode = status;
  reply.body = body;
  return reply;
}

TEST_F(StorageBootstrapTest, EveryFailureFindsItsKind) {
  using F = CanvasPrincipalFailure;
  struct Case {
    const char* name;
    std::function<void(HandAnsweredApi&)> act;
    F failure;
    const char* key;
  };
  const Case cases[] = {
      {"no answer",
       [](HandAnsweredApi& a) {
         a.fail(0,
                std::make_exception_ptr(HttpFailure(HttpFailureKind::connectTimeout, "connection timeout")));
       },
       F::reteAssente, "tenancy.offline"},
      {"federation down",
       [](HandAnsweredApi& a) {
         a.fail(0, std::make_exception_ptr(
                       HttpFailure(HttpFailureKind::badResponse, "status 503", replyOf(503, "down"))));
       },
       F::federazioneNonRaggiungibile, "tenancy.offline"},
      {"no principal for it",
       [](HandAnsweredApi& a) {
         a.fail(0, std::make_exception_ptr(HttpFailure(HttpFailureKind::badResponse, "status 409",
                                                       replyOf(409, R"({"error": "x"})"))));
       },
       F::principalIrrisolvibile, "tenancy.unresolved"},
      {"refused credential",
       [](HandAnsweredApi& a) {
         a.fail(0, std::make_exception_ptr(CanvasApiException(QStringLiteral("unauthorized_dash_token"))));
       },
       F::sessioneScaduta, "tenancy.session_expired"},
      {"server code",
       [](HandAnsweredApi& a) {
         a.fail(0, std::make_exception_ptr(CanvasApiException(QStringLiteral("principal_unresolved"))));
       },
       F::principalIrrisolvibile, "tenancy.unresolved"},
      {"status in a text",
       [](HandAnsweredApi& a) { a.fail(0, std::make_exception_ptr(std::runtime_error("gateway said 503"))); },
       F::federazioneNonRaggiungibile, "tenancy.offline"},
      {"unknown kind", [](HandAnsweredApi& a) { a.answer(0, identity("dev:x", "robot")); },
       F::rispostaMalformata, "tenancy.unknown"},
      {"bad principal", [](HandAnsweredApi& a) { a.answer(0, identity("dev:x.y", "device")); },
       F::rispostaMalformata, "tenancy.unknown"},
      {"studio id of another type",
       [](HandAnsweredApi& a) {
         a.answer(0, Json{{"principal", "usr:ada"}, {"kind", "studio_user"}, {"studio_id", 5}});
       },
       F::rispostaMalformata, "tenancy.unknown"},
  };
  for (const Case& c : cases) {
    CanvasStorageBootstrap::reset();
    api->calls.clear();
    std::optional<CanvasStorageState> out;
    auto task = start(out);
    c.act(*api);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(out->failure, c.failure) << c.name;
    EXPECT_EQ(out->chiaveMessaggio(), c.key) << c.name;
    EXPECT_FALSE(PortfolioNamespace::installed().has_value()) << c.name;
  }
}

// The "local" provider, whose data root questions from a worker (the start-up's warm-up)
// answer only when the test lets them.
class SlowLocal final : public CloudProvider {
 public:
  explicit SlowLocal(std::filesystem::path root) : root_(std::move(root)) {}
  QString id() const override { return QStringLiteral("local"); }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<bool> isAvailable() override { co_return true; }
  QCoro::Task<void> setEnabled(bool) override { co_return; }
  bool conservaCronologia() const override { return false; }
  bool replica() const override { return false; }
  std::filesystem::path dataRoot() const override {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return free_; });
    }
    return root_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    free_ = true;
    released_.notify_all();
  }

 private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  bool free_ = false;
};

// A preference store whose reads fail as no storage failure of a known kind does.
class BrokenPrefs final : public Preferences {
 public:
  std::optional<Value> read(const QString&) const override { throw std::runtime_error("disco rotto"); }
  Status write(const QString&, const Value&) override { return Status::success(); }
  Status remove(const QString&) override { return Status::success(); }
  bool containsKey(const QString&) const override { return false; }
  QStringList keys() const override { return {}; }
};

class StorageFollowUpTest : public StorageBootstrapTest {
 protected:
  StorageFollowUpTest() {
    CloudProvider::setCartellaDocumenti(dir.path().toStdU16String());
    NamespaceMigration::usaPreferenze(prefs);
    CanvasStorageBootstrap::usaTimer(&timers);
  }
  ~StorageFollowUpTest() override {
    CanvasStorageBootstrap::usaTimer(nullptr);
    NamespaceMigration::setPossessionProof({});
    NamespaceMigration::usaPreferenze(nullptr);
    CloudProviderRegistry::instance()._azzera();
    PortfolioNamespace::forgetSeals();
    CloudProvider::setCartellaDocumenti({});
  }
  QCoro::Task<> startWith(std::optional<CanvasStorageState>& out, bool forza = false) {
    return resolveInto(out, api, forza, prefs);
  }
  std::filesystem::path root() const { return dir.path().toStdU16String(); }
  void legacyDraft() { std::filesystem::create_directories(root() / "orv_canvas_drafts" / "old"); }

  QTemporaryDir dir;
  std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
  ManualTimerService timers;
};

TEST_F(StorageFollowUpTest, ASlowDataRootHoldsReadinessUpForThreeSecondsAtMost) {
  auto slow = std::make_shared<SlowLocal>(root());
  CloudProviderRegistry::instance().registra(slow);
  std::optional<CanvasStorageState> out;
  auto run = startWith(out);
  api->answer(0, identity("dev:ada", "device"));
  EXPECT_EQ(CanvasStorageBootstrap::state().stage, CanvasStorageStage::inCorso);
  timers.advance(2'999'000);
  EXPECT_FALSE(out);
  timers.advance(1'000);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->stage, CanvasStorageStage::pronto);
  slow->release();
}

TEST_F(StorageFollowUpTest, ADevicePrincipalIsRecordedOnceAsThisInstallationsOwn) {
  for (int run = 0; run < 2; ++run) {
    std::optional<CanvasStorageState> out;
    const size_t before = api->calls.size();
    auto task = startWith(out, true);
    // The second run finds the principal in its cache.
    if (api->calls.size() > before) api->answer(before, identity("dev:ada", "device"));
    orv::testing::waitUntil([&] { return out.has_value(); });
    ASSERT_TRUE(out);
  }
  EXPECT_EQ(prefs->getStringList(kNamespacePossessionsKey), QStringList{"dev.ada"});
}

TEST_F(StorageFollowUpTest, AHalfDoneMigrationResumesUnderTheFlagBeforeTheSearch) {
  legacyDraft();
  QStringList events;
  ListenerSubscription flag(CanvasRecupero::ripresa(), [&events] {
    events << QStringLiteral("ripresa:%1").arg(CanvasRecupero::ripresa().value());
  });
  ListenerSubscription offer(CanvasRecupero::proposta(), [&events] {
    if (CanvasRecupero::proposta().value()) events << CanvasRecupero::proposta().value()->sorgente;
  });
  for (const QString& root : {QString(), QStringLiteral("/not/the/root")}) {
    events.clear();
    CanvasRecupero::reset();
    NamespaceMigrationJournal journal;
    journal.from = "dev.q";
    journal.to = "usr.ada";
    journal.root = root;
    journal.state = NamespaceMigrationState::moveDirs;
    NamespaceMigration::_scrivi(journal);
    std::optional<CanvasStorageState> out;
    const size_t before = api->calls.size();
    auto task = startWith(out, true);
    if (api->calls.size() > before) api->answer(before, identity("usr:ada", "studio_user"));
    orv::testing::waitUntil([&] { return events.size() >= 3; });
    EXPECT_EQ(events, (QStringList{"ripresa:1", "ripresa:0", "legacy"})) << "root " << root.toStdString();
    EXPECT_EQ(NamespaceMigration::giornale()->state,
              root.isEmpty() ? NamespaceMigrationState::done : NamespaceMigrationState::moveDirs);
  }
}

TEST_F(StorageFollowUpTest, ASearchThatEndsAfterAResetLeavesNoProposal) {
  std::filesystem::create_directories(root() / "orv_canvas_drafts" / "namespaces" / "dev.old" / "1");
  std::coroutine_handle<> held;
  NamespaceMigration::setPossessionProof([&held](QString) -> QCoro::Task<bool> {
    HeldByTest hold{held};
    co_await hold;
    co_return true;
  });
  std::optional<CanvasStorageState> out;
  auto task = startWith(out);
  api->answer(0, identity("usr:ada", "studio_user"));
  orv::testing::waitUntil([&] { return static_cast<bool>(held); });
  ASSERT_TRUE(held) << "the search waits for the possession proof";
  CanvasStorageBootstrap::reset();
  held.resume();
  EXPECT_FALSE(CanvasRecupero::proposta().value());
}

// A device library moved into an account leaves its namespace sealed; were it published as
// ready, every store would refuse it and the studio would wait on its first screen for ever.
// The seal counts whether the mirror or only its file on disk (as after a restart) holds it.
TEST_F(StorageFollowUpTest, ANamespaceSealedTowardsAnotherIsNoLibraryButASignIn) {
  for (const bool mirror : {false, true}) {
    PortfolioNamespace::forgetSeals();
    const std::filesystem::path seal = root() / "_migrations" / "dev.ada--usr.ada.done";
    if (mirror) {
      std::filesystem::remove(seal);
      ASSERT_TRUE(
          prefs->setString(QLatin1String(kNamespaceSealsKey), QStringLiteral(R"({"dev.ada":"usr.ada"})")));
    } else {
      std::filesystem::create_directories(seal.parent_path());
      QFile file(QString::fromStdU16String(seal.u16string()));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::optional<CanvasStorageState> out;
    const size_t before = api->calls.size();
    auto task = startWith(out, true);
    if (api->calls.size() > before) api->answer(before, identity("dev:ada", "device"));
    orv::testing::waitUntil([&] { return out.has_value(); });
    ASSERT_TRUE(out) << "mirror " << mirror;
    EXPECT_EQ(out->stage, CanvasStorageStage::errore) << "mirror " << mirror;
    EXPECT_EQ(out->failure, CanvasPrincipalFailure::libreriaSpostata);
    EXPECT_EQ(out->chiaveMessaggio(), "tenancy.moved");
    EXPECT_TRUE(out->richiedeLogin());
    EXPECT_FALSE(out->riprovabile());
    EXPECT_TRUE(out->detail && out->detail->contains(QStringLiteral("usr.ada")));
    EXPECT_THROW(PortfolioNamespace::current(), TenancyNotResolvedError);
    EXPECT_TRUE(prefs->getStringList(kNamespacePossessionsKey).value_or(QStringList()).isEmpty());
  }
}

TEST_F(StorageFollowUpTest, AFailureOfNoKnownKindIsPublishedAsAnError) {
  std::optional<CanvasStorageState> out;
  auto task = resolveInto(out, api, false, std::make_shared<BrokenPrefs>());
  if (!api->calls.empty()) api->answer(0, identity("usr:ada", "studio_user"));
  orv::testing::waitUntil([&] { return out.has_value(); });
  ASSERT_TRUE(out);
  EXPECT_EQ(out->stage, CanvasStorageStage::errore);
  EXPECT_FALSE(out->failure);
  EXPECT_EQ(out->chiaveMessaggio(), "tenancy.unknown");
  EXPECT_EQ(CanvasStorageBootstrap::state(), *out);
}

TEST(CanvasTenancyTest, PrincipalShapes) {
  struct Case {
    const char* principal;
    CanvasPrincipalKind kind;
    bool valid;
  } const cases[] = {
      {"usr:abc", CanvasPrincipalKind::studioUser, true},  {"art:s1:u9", CanvasPrincipalKind::artist, true},
      {"dev:A_b-9", CanvasPrincipalKind::device, true},    {"usr:", CanvasPrincipalKind::studioUser, false},
      {"usr::x", CanvasPrincipalKind::studioUser, false},  {"art:s1", CanvasPrincipalKind::artist, false},
      {"dev:abc", CanvasPrincipalKind::studioUser, false}, {"", CanvasPrincipalKind::device, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasTenancy::isValidPrincipal(c.principal, c.kind), c.valid) << c.principal;
  }
  EXPECT_FALSE(CanvasTenancy::isValidPrincipal(QStringLiteral("dev:") + QString(65, 'a'),
                                               CanvasPrincipalKind::device));
  EXPECT_EQ((CanvasTenancy{QStringLiteral("art:s1:u9"), CanvasPrincipalKind::artist}.namespaceName()),
            "art.s1.u9");
}

}  // namespace
}  // namespace orv::ui
