// What the client does with replies it cannot trust: redirects to other servers, tokens
// that could not ride in a header, and bodies nested too deep to handle.

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <functional>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/api/api_reply_json.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;

class ApiClientOutsideRepliesTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override { testing::fixedAppVersion(); }

  // A second HTTPS server the client trusts as much as the back end.
  std::unique_ptr<ApiClient> clientTrustingBoth() {
    QSslConfiguration ssl = standin::trusting(server);
    ssl.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(elsewhere.certificatePem())));
    return std::make_unique<ApiClient>(ApiClientOptions{QString::fromStdString(server.baseUrl()), prefs,
                                                        tokens, ssl, [this] { ++storageResets; }});
  }
  // The back end's route answers with a redirect to the other server.
  void redirect(const std::string& method, const std::string& path) {
    standin::CannedReply moved(302);
    moved.headers.emplace("Location", elsewhere.baseUrl() + "/landing");
    server.setReply(method, path, moved);
  }

  standin::BackendStandin elsewhere;
};

TEST_F(ApiClientOutsideRepliesTest, RedirectsToAnotherServerCarryNoCredential) {
  elsewhere.setReply("GET", "/landing", standin::CannedReply{200, R"({"ok": true, "sent_to": "a@b.it"})"});
  server.addAccount("a@b.it", "pw", "studio-1", "dash-1");
  std::unique_ptr<ApiClient> client = clientTrustingBoth();
  waitTask(client->init());
  const std::vector<std::pair<std::string, std::string>> routes{
      {"GET", "/canvas/v1/tool-settings"}, {"POST", "/canvas/v1/legal/accept"},
      {"GET", "/canvas/v1/blob"},          {"GET", "/canvas/v1/results/1.png"},
      {"GET", "/dash/legal/status"},       {"POST", "/dash/account/delete/code"},
  };
  for (const auto& [method, path] : routes) redirect(method, path);
  // One call of each kind: the main session's JSON, raw and download channels, and the
  // account sessions that add the account token themselves.
  ApiClient& api = *client;
  const std::vector<std::function<QCoro::Task<>()>> calls{
      [&]() -> QCoro::Task<> { (void)co_await api.get(QStringLiteral("/tool-settings")); },
      [&]() -> QCoro::Task<> { co_await api.acceptDeviceLegal(); },
      [&]() -> QCoro::Task<> {
        orv::ui::CanvasApiRawOptions options;
        options.wantBytes = true;
        (void)co_await api.sendRaw("GET", QStringLiteral("/blob"), options);
      },
      [&]() -> QCoro::Task<> {
        (void)co_await orv::ui::downloadCanvasAuthenticatedBytes(api.mainSession(),
                                                                 QStringLiteral("/results/1.png"));
      },
      [&]() -> QCoro::Task<> { (void)co_await api.getOrvLegalStatus(); },
      [&]() -> QCoro::Task<> { (void)co_await api.requestDeleteAccountCode(QStringLiteral("studio-1")); },
  };
  // First with the device token, then with the account's.
  for (const bool account : {false, true}) {
    if (account)
      waitTask(client->setDashSession(QStringLiteral("studio-1"), QStringLiteral("dash-1"),
                                      QStringLiteral("a@b.it")));
    for (size_t i = 0; i < calls.size(); ++i) {
      if (!account && i >= 4) break;  // the account routes need the account
      waitTask(calls[i]());
    }
  }
  const std::vector<standin::RecordedRequest> landed = elsewhere.requests();
  EXPECT_EQ(landed.size(), 4u + calls.size());
  for (const standin::RecordedRequest& request : landed) {
    EXPECT_FALSE(request.hasHeader("authorization")) << request.header("authorization");
    EXPECT_FALSE(request.hasHeader("x-dash-token")) << request.header("x-dash-token");
  }
  // The back end itself still saw the credential on every one of them.
  EXPECT_EQ(server.requestsTo("GET", "/canvas/v1/tool-settings").back().header("x-dash-token"), "dash-1");
  EXPECT_EQ(server.requestsTo("POST", "/dash/account/delete/code").back().header("x-dash-token"), "dash-1");
  orv::HttpSession::closeIdleConnections();
}

// Token values a reply may hold that must never become a credential.
const std::vector<std::string> kUnsoundTokens{
    "123",
    "true",
    "null",
    R"("")",
    R"("two words")",
    R"("dash-1\r\nX-Injected: 1")",
    R"("dash\n")",
    R"("tab\there")",
    R"("nul\u0000")",
    R"("caff\u00e8")",
    R"({"t": "x"})",
    R"(["x"])",
};

TEST_F(ApiClientOutsideRepliesTest, ARegistrationWithoutASoundTokenStoresNothing) {
  std::unique_ptr<ApiClient> client = makeClient();
  for (const std::string& token : kUnsoundTokens) {
    server.setReply("POST", "/canvas/v1/auth/device",
                    standin::CannedReply{200, R"({"token": )" + token + "}"});
    try {
      waitTask(client->registerNewDevice());
      ADD_FAILURE() << token << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "canvas_device_register_failed") << token;
    }
    EXPECT_FALSE(client->hasAuth()) << token;
    EXPECT_FALSE(secure->values().contains("orv_canvas_device_token")) << token;
  }
  // Visible ASCII of any kind is a token.
  server.setReply("POST", "/canvas/v1/auth/device", standin::CannedReply{200, R"({"token": "a.B-9_~+/="})"});
  waitTask(client->registerNewDevice());
  EXPECT_EQ(client->deviceToken, QStringLiteral("a.B-9_~+/="));
}

TEST_F(ApiClientOutsideRepliesTest, ASignInWithoutASoundTokenOpensNoSessionAndInjectsNoHeader) {
  std::shared_ptr<ApiClient> client = makeClient();
  waitTask(client->init());
  CanvasAuthNotifier auth(
      client, PuliziaUscita([]() -> QCoro::Task<> { co_return; }, []() -> QCoro::Task<> { co_return; }));
  for (const std::string& token : kUnsoundTokens) {
    const std::string reply = R"({"ok": true, "studio_id": "studio-1", "token": )" + token + "}";
    server.setReply("POST", "/dash/auth/login", standin::CannedReply{200, reply});
    server.setReply("POST", "/dash/auth/login-by-email", standin::CannedReply{200, reply});
    try {
      waitTask(client->loginWithVelmora(QStringLiteral("a@b.it"), QStringLiteral("pw"),
                                        QStringLiteral("studio-1")));
      ADD_FAILURE() << token << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "velmora_login_no_token") << token;
    }
    EXPECT_FALSE(waitTask(auth.loginWithEmailPassword(QStringLiteral("a@b.it"), QStringLiteral("pw"))))
        << token;
    EXPECT_FALSE(auth.state().isLoggedIn) << token;
    EXPECT_FALSE(client->isVelmoraLinked()) << token;
    EXPECT_FALSE(secure->values().contains("orv_canvas_dash_token")) << token;
  }
  EXPECT_THROW(
      waitTask(client->setDashSession(QStringLiteral("s"), QStringLiteral("dash-1\r\nX-Injected: 1"))),
      std::runtime_error);
  EXPECT_FALSE(waitTask(auth.loginWithOAuthToken(QStringLiteral("a@b.it"), QStringLiteral("studio-1"),
                                                 QStringLiteral("dash-1\r\nX-Injected: 1"))));
  EXPECT_FALSE(client->isVelmoraLinked());

  (void)waitTask(client->get(QStringLiteral("/identity")));
  for (const standin::RecordedRequest& request : server.requests()) {
    EXPECT_FALSE(request.hasHeader("x-injected")) << request.path;
    EXPECT_FALSE(request.hasHeader("x-dash-token")) << request.path;
  }
}

TEST_F(ApiClientOutsideRepliesTest, AStoredTokenThatCouldNotRideInAHeaderCountsAsNone) {
  waitTask(secure->write(QStringLiteral("orv_canvas_device_token"), QStringLiteral("dev\r\nX-Injected: 1")));
  waitTask(secure->write(QStringLiteral("orv_canvas_dash_token"), QStringLiteral("dash 1")));
  std::unique_ptr<ApiClient> client = makeClient();
  waitTask(client->init());
  EXPECT_FALSE(client->isVelmoraLinked());
  ASSERT_TRUE(client->deviceToken.has_value());
  EXPECT_TRUE(client->deviceToken->startsWith(QStringLiteral("dev-token-")));  // a new device
  (void)waitTask(client->get(QStringLiteral("/identity")));
  EXPECT_FALSE(server.requestsTo("GET", "/canvas/v1/identity").back().hasHeader("x-injected"));
}

TEST_F(ApiClientOutsideRepliesTest, RepliesNestedTooDeepAreNoJsonAndCrashNothing) {
  std::unique_ptr<ApiClient> client = makeClient();
  waitTask(client->init());
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string deepRefusal = R"({"ok": false, "error": )" + deep + "}";
  server.setReply("GET", "/canvas/v1/deep", standin::CannedReply{200, deep});
  server.setReply("GET", "/canvas/v1/deep-refusal", standin::CannedReply{200, deepRefusal});
  server.setReply("GET", "/canvas/v1/deep-failure", standin::CannedReply{400, deepRefusal});
  EXPECT_TRUE(waitTask(client->get(QStringLiteral("/deep"))).empty());
  EXPECT_TRUE(waitTask(client->get(QStringLiteral("/deep-refusal"))).empty());
  try {
    waitTask(client->get(QStringLiteral("/deep-failure")));
    FAIL();
  } catch (const orv::HttpFailure& failure) {  // no code to read: the failure as it came
    const QString text = orv::ui::formatCanvasApiError(failure, [](const QString& key) { return key; });
    EXPECT_FALSE(text.isEmpty());
  }
  const orv::ui::CanvasApiRawResponse raw = waitTask(client->sendRaw("GET", QStringLiteral("/deep"), {}));
  EXPECT_EQ(raw.statusCode, 200);
  EXPECT_TRUE(raw.json->empty());
  EXPECT_TRUE(jsonObjectOf(QByteArray::fromStdString(deepRefusal)).empty());
}

}  // namespace
}  // namespace zr
