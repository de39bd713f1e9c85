#include "orv_canvas_ui/src/storage/canvas_storage_bootstrap.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/json.h"
#include "platform/src/preferences.h"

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

QCoro::Task<> resolveInto(std::optional<CanvasStorageState>& out, std::shared_ptr<CanvasApi> api,
                          bool forza) {
  out = co_await CanvasStorageBootstrap::resolve(std::move(api), forza);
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

TEST_F(StorageBootstrapTest, NoCredentialAsksForASignInWithoutARequest) {
  api->credential.reset();
  std::optional<CanvasStorageState> out;
  auto a = start(out);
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

TEST_F(StorageBootstrapTest, ANewerRunWinsAndAResetMakesEveryRunLose) {
  std::optional<CanvasStorageState> older, newer;
  auto a = start(older);
  auto b = start(newer, true);
  api->answer(1, identity("usr:ada", "studio_user"));
  api->answer(0, identity("dev:x", "device"));
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(newer->tenancy->namespaceName(), "usr.ada");
  EXPECT_EQ(*older, *newer);  // the older one answers what was published by then
  EXPECT_EQ(PortfolioNamespace::current(), "usr.ada");

  // An outdated failure uninstalls nothing.
  std::optional<CanvasStorageState> failing, winning;
  auto c = start(failing, true);
  auto d = start(winning, true);
  api->answer(3, identity("dev:y", "device"));
  api->fail(2, std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, "connection error")));
  EXPECT_EQ(failing->stage, CanvasStorageStage::pronto);
  EXPECT_EQ(PortfolioNamespace::current(), "dev.y");

  std::optional<CanvasStorageState> reset;
  auto e = start(reset, true);
  CanvasStorageBootstrap::reset();
  api->answer(4, identity("dev:z", "device"));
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
