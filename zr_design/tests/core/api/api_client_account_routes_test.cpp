#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using Json = nlohmann::ordered_json;

class AccountRoutesTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    testing::fixedAppVersion();
    server.addAccount("a@b.it", "pw", "studio-1", "dash-1");
    waitTask(client->init());
    // The start's reachability probe is not awaited: let it arrive before the slate is wiped.
    ASSERT_TRUE(
        orv::testing::waitUntil([&] { return !server.requestsTo("GET", "/canvas/v1/health").empty(); }));
    // These tests send made-up key bodies; only the route's wiring is checked here.
    server.setReply("POST", "/dash/auth/impronta/sfida", {200, R"({"ok": true, "sfida": "s"})"});
    server.clearRequests();
  }
  void signIn() {
    waitTask(client->setDashSession(QStringLiteral("studio-1"), QStringLiteral("dash-1"),
                                    QStringLiteral("a@b.it")));
  }
  // The one request that reached the path.
  standin::RecordedRequest only(const std::string& method, const std::string& path) {
    const auto found = server.requestsTo(method, path);
    EXPECT_EQ(found.size(), 1u) << path;
    return found.empty() ? standin::RecordedRequest{} : found[0];
  }
  std::unique_ptr<ApiClient> client = makeClient();
};

TEST_F(AccountRoutesTest, BodiesReachTheServerInTheirOrderWithEachSessionsHeaders) {
  signIn();
  struct Case {
    std::string path;
    std::function<void()> call;
    std::string body;
    bool appHeaders;
    std::string dashToken;
  };
  const std::vector<Case> cases = {
      {"/dash/auth/login-by-email", [&] { waitTask(client->loginByEmail(" A@B.it ", "pw")); },
       R"({"email":"a@b.it","password":"pw"})", true, ""},
      {"/dash/auth/register-studio",
       [&] {
         waitTask(client->registerAccount(" New@B.it", " it ", " Inchiostro Nero ", "pw", "nero-1a2b"));
       },
       R"({"studio_name":"Inchiostro Nero","owner_name":"Inchiostro Nero","email":"new@b.it","password":"pw",)"
       R"("privacy_accepted":true,"terms_accepted":true,"account_type":"artist","studio_id":"nero-1a2b"})",
       true, ""},
      {"/dash/auth/google/start", [&] { waitTask(client->startGoogleDesignLogin("n1")); },
       R"({"flow":"design","return_url":"zrdesign://oauth-callback","app_nonce":"n1"})", true, ""},
      {"/dash/auth/verify-email", [&] { waitTask(client->verifyEmailCode(" ab12 ", " A@B.it")); },
       R"({"token":"AB12","email":"a@b.it"})", true, ""},
      {"/dash/auth/reset-password", [&] { waitTask(client->resetPassword("x9", "", "new")); },
       R"({"token":"X9","new_password":"new"})", true, ""},
      {"/dash/auth/ospite/completa",
       [&] { waitTask(client->completaAccountSenzaEmail(" G@B.it ", " Gio ", "pw")); },
       R"({"name":"Gio","email":"g@b.it","password":"pw","privacy_accepted":true,"terms_accepted":true})",
       true, "dash-1"},
      {"/dash/auth/ospite/unisci", [&] { waitTask(client->unisciSenzaEmail("dash-1", "guest-1")); },
       R"({"token_senza_email":"guest-1"})", true, "dash-1"},
      {"/dash/legal/accept", [&] { waitTask(client->acceptOrvLegal()); },
       R"({"privacy_version":"3.0","terms_version":"1.1"})", false, "dash-1"},
      {"/dash/account/delete",
       [&] { waitTask(client->deleteVelmoraStudioAccount("code", "secret", "studio-1")); },
       R"({"password":"secret","confirmation":"DELETE","studio_id":"studio-1"})", false, "dash-1"},
      {"/dash/auth/impronta/sfida",
       [&] {
         waitTask(client->postImpronta("sfida", orv::Json{{"k", 1}}, true));
       },
       R"({"k":1})", true, "dash-1"},
  };
  for (const Case& c : cases) {
    server.clearRequests();
    c.call();
    const standin::RecordedRequest request = only("POST", c.path);
    EXPECT_EQ(request.body, c.body) << c.path;
    EXPECT_EQ(request.hasHeader("x-app-name"), c.appHeaders) << c.path;
    EXPECT_EQ(request.header("x-dash-token"), c.dashToken) << c.path;
    EXPECT_FALSE(request.hasHeader("authorization")) << c.path;
    if (c.path == "/dash/auth/register-studio") {
      EXPECT_EQ(request.header("accept-language"), "it");
    }
  }
}

TEST_F(AccountRoutesTest, OptionalFieldsAndHeadersAreLeftOutWhenEmpty) {
  waitTask(client->registerAccount("n@b.it", "   ", "Nome", "pw"));
  const auto registration = only("POST", "/dash/auth/register-studio");
  EXPECT_FALSE(Json::parse(registration.body).contains("studio_id"));
  // Blanks send no language of ours (the network layer puts in its own default).
  EXPECT_EQ(registration.header("accept-language").find_first_not_of(' '), 0u);

  signIn();
  server.clearRequests();
  waitTask(client->deleteVelmoraStudioAccount("  ", "", "studio-1"));
  EXPECT_EQ(only("POST", "/dash/account/delete").body, R"({"confirmation":"DELETE","studio_id":"studio-1"})");
  server.clearRequests();
  waitTask(client->deleteVelmoraStudioAccount(" 123 ", "", "studio-1"));
  EXPECT_EQ(only("POST", "/dash/account/delete").body,
            R"({"email_code":"123","confirmation":"DELETE","studio_id":"studio-1"})");

  waitTask(client->logoutVelmora());
  server.clearRequests();
  waitTask(client->postImpronta("sfida", orv::Json::object(), true));
  EXPECT_FALSE(only("POST", "/dash/auth/impronta/sfida").hasHeader("x-dash-token"));
  EXPECT_FALSE(waitTask(client->rimandaConfermaEmail("  ", "it")));
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/resend-verification").empty());
}

TEST_F(AccountRoutesTest, ConfirmationStateCoversEveryReply) {
  EXPECT_EQ(waitTask(client->statoConfermaEmail()).stato, "a_posto");  // no token: no request
  EXPECT_TRUE(server.requestsTo("GET", "/dash/auth/me").empty());

  signIn();
  struct Case {
    standin::CannedReply reply;
    QString stato;
    bool deadline;
  } const cases[] = {
      {{200, R"({"email_da_confermare": true, "verifica_entro": "2026-12-20T10:00:00Z"})"},
       "in_attesa",
       true},
      {{200, R"({"email_da_confermare": true, "verifica_entro": "tomorrow"})"}, "in_attesa", false},
      {{200, R"({"email_da_confermare": "yes"})"}, "a_posto", false},
      {{401, R"({"ok": false, "error": "email_not_verified"})"}, "scaduta", false},
      {{401, R"({"ok": false, "error": "unauthorized_dash_token"})"}, "a_posto", false},
      {{500, "broken"}, "a_posto", false},
  };
  for (const Case& c : cases) {
    server.setReply("GET", "/dash/auth/me", c.reply);
    const StatoConfermaEmail stato = waitTask(client->statoConfermaEmail(QStringLiteral("other-token")));
    EXPECT_EQ(stato.stato, c.stato) << c.reply.body;
    EXPECT_EQ(stato.entro.has_value(), c.deadline) << c.reply.body;
  }
  EXPECT_EQ(server.requestsTo("GET", "/dash/auth/me").back().header("x-dash-token"), "other-token");
  EXPECT_TRUE(client->isVelmoraLinked());  // a refusal here drops nothing
}

TEST_F(AccountRoutesTest, RouteFailuresGiveTheirCodesOrNeutralAnswers) {
  EXPECT_THROW(waitTask(client->acceptOrvLegal()), std::runtime_error);  // not linked: no request
  EXPECT_THROW(waitTask(client->requestDeleteAccountCode("studio-1")), std::runtime_error);
  EXPECT_TRUE(server.requests().empty());

  server.setReply("POST", "/dash/auth/google/start", standin::CannedReply{200, R"({"auth_url": " "})"});
  try {
    waitTask(client->startGoogleDesignLogin("n"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "google_login_start_incompleto");
  }
  server.setReply("POST", "/dash/auth/login-by-email", standin::CannedReply{429, R"({"error": "slow"})"});
  EXPECT_THROW(waitTask(client->loginByEmail("a@b.it", "pw")), orv::HttpFailure);
  server.setReply("POST", "/dash/auth/verify-email", standin::CannedReply{400, "{}"});
  EXPECT_FALSE(waitTask(client->verifyEmailCode("x", "a@b.it")));

  const orv::testing::LogCapture log;
  server.setReply("POST", "/dash/auth/ospite/unisci", standin::CannedReply{500, "{}"});
  EXPECT_FALSE(waitTask(client->unisciSenzaEmail("dash-1", "guest-1")));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_TRUE(log.lines.back().startsWith("[accesso] niente da portare dall'account senza email: "));
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains("guest-1") || line.contains("dash-1"));

  signIn();
  server.setReply("POST", "/dash/account/delete/code", standin::CannedReply{200, R"({"ok": false})"});
  try {
    waitTask(client->requestDeleteAccountCode("studio-1"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "email_send_failed");
  }
  server.clearReplies();
  EXPECT_EQ(waitTask(client->requestDeleteAccountCode("studio-1")), "a@b.it");

  server.setReply("GET", "/canvas/v1/me/usage", standin::CannedReply{500, R"({"error": "down"})"});
  EXPECT_TRUE(waitTask(client->getUsage()).empty());
  server.setReply("GET", "/dash/auth/me", standin::CannedReply{200, R"({"role": " Super_Admin "})"});
  EXPECT_TRUE(waitTask(client->isPlatformSuperAdmin()));
  server.setReply("GET", "/dash/auth/me", standin::CannedReply{200, R"({"role": 7})"});
  EXPECT_FALSE(waitTask(client->isPlatformSuperAdmin()));
}

TEST_F(AccountRoutesTest, StudioSignInStoresTheSessionAndGuestAccountsAreReadAndForgotten) {
  const int resets = storageResets;
  waitTask(client->loginWithVelmora(" a@b.it ", "pw", " studio-1 "));
  const auto login = only("POST", "/dash/auth/login");
  EXPECT_EQ(login.body, R"({"studio_id":"studio-1","email":"a@b.it","password":"pw"})");
  EXPECT_FALSE(login.hasHeader("x-app-name"));
  EXPECT_EQ(client->dashToken, "dash-1");
  EXPECT_EQ(secure->values().value("orv_canvas_dash_token"), "dash-1");
  EXPECT_EQ(prefs->getString(QStringLiteral("orv_canvas_dash_email")), "a@b.it");
  EXPECT_EQ(storageResets, resets + 1);
  for (const auto& key : prefs->keys()) EXPECT_NE(prefs->getString(key), "dash-1") << key.toStdString();

  server.setReply("POST", "/dash/auth/login", standin::CannedReply{200, R"({"ok": true})"});
  EXPECT_THROW(waitTask(client->loginWithVelmora("a@b.it", "pw", "studio-1")), std::runtime_error);

  EXPECT_FALSE(waitTask(client->accountSenzaEmailInSospeso()).has_value());
  waitTask(tokens->write(QStringLiteral("orv_canvas_senza_email_token"), QStringLiteral("guest-1")));
  EXPECT_FALSE(waitTask(client->accountSenzaEmailInSospeso()).has_value());  // both values are needed
  ASSERT_TRUE(
      prefs->setString(QStringLiteral("orv_canvas_senza_email_studio_id"), QStringLiteral("guest-studio"))
          .ok());
  const auto guest = waitTask(client->accountSenzaEmailInSospeso());
  ASSERT_TRUE(guest.has_value());
  EXPECT_EQ(guest->token, "guest-1");
  EXPECT_EQ(guest->studioId, "guest-studio");
  waitTask(client->dimenticaAccountSenzaEmail());
  EXPECT_FALSE(waitTask(client->accountSenzaEmailInSospeso()).has_value());
  EXPECT_FALSE(secure->values().contains("orv_canvas_senza_email_token"));
}

// The stand-in that scripts/run starts keeps its devices in a file between runs; the accounts
// registered on it stay with them, so a studio signed in before a restart still is.
TEST(StandinAccountsTest, AnAccountRegisteredBeforeARestartOfTheStandinStillSignsIn) {
  testing::fixedAppVersion();
  QTemporaryDir dir;
  standin::StandinOptions options;
  options.devicesFile = QDir(dir.path()).filePath(QStringLiteral("devices.txt")).toStdString();
  orv::Json registered;
  {
    testing::StandinClient first(options);
    const std::unique_ptr<ApiClient> client = first.makeClient();
    waitTask(client->init());
    registered = waitTask(client->registerAccount("Ada@Inchiostro.it", "it", "Ada", "segreta-1", ""));
    ASSERT_FALSE(registered.value("token", std::string()).empty());
  }
  testing::StandinClient second(options);
  const std::unique_ptr<ApiClient> client = second.makeClient();
  waitTask(client->init());
  const orv::Json again = waitTask(client->loginByEmail("ada@inchiostro.it", "segreta-1"));
  EXPECT_EQ(again.value("token", std::string()), registered.value("token", std::string()));
  EXPECT_EQ(again.value("studio_id", std::string()), registered.value("studio_id", std::string()));
  EXPECT_THROW(waitTask(client->loginByEmail("ada@inchiostro.it", "segreta-2")), std::exception);
  const orv::Json other =
      waitTask(client->registerAccount("bea@inchiostro.it", "it", "Bea", "segreta-3", ""));
  EXPECT_NE(other.value("token", std::string()), registered.value("token", std::string()));

  QFile kept(QString::fromStdString(options.devicesFile + ".accounts"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const QByteArray text = kept.readAll();
  EXPECT_TRUE(text.contains("ada@inchiostro.it") || text.contains("Ada@Inchiostro.it"));
  EXPECT_FALSE(text.contains("segreta")) << "no password in the clear";
}

// A stand-in started again on its files answers as before: a declared age, an AI job and a
// biometric key survive the restart, and a device's principal never shows its token.
TEST(StandinAccountsTest, AgesJobsAndBiometricKeysOutliveARestartOfTheStandin) {
  QTemporaryDir dir;
  standin::StandinOptions options;
  options.https = false;
  options.devicesFile = QDir(dir.path()).filePath(QStringLiteral("devices.txt")).toStdString();
  const auto post = [](standin::BackendStandin& server, const std::string& path, const orv::Json& body,
                       const httplib::Headers& headers) {
    httplib::Client client(server.baseUrl());
    const httplib::Result reply = client.Post(path, headers, body.dump(), "application/json");
    return reply ? orv::Json::parse(reply->body, nullptr, false) : orv::Json();
  };
  const auto get = [](standin::BackendStandin& server, const std::string& path,
                      const httplib::Headers& headers) {
    httplib::Client client(server.baseUrl());
    const httplib::Result reply = client.Get(path, headers);
    return reply ? std::make_pair(reply->status, orv::Json::parse(reply->body, nullptr, false))
                 : std::make_pair(0, orv::Json());
  };
  std::string token, job;
  {
    standin::BackendStandin first(options);
    first.addAccount("ada@inchiostro.it", "pw", "studio-ada", "dash-ada");
    token = post(first, "/canvas/v1/auth/device", orv::Json::object(), {}).value("token", std::string());
    ASSERT_FALSE(token.empty());
    const httplib::Headers device = {{"Authorization", "Bearer " + token}};
    post(first, "/canvas/v1/me/eta", orv::Json{{"almeno_14", true}}, device);
    job = post(first, "/canvas/v1/jobs", orv::Json{{"payload", {{"prompt", "rosa"}}}}, device)
              .value("job_id", std::string());
    ASSERT_FALSE(job.empty());
    post(first, "/dash/auth/impronta/registra", orv::Json{{"public_key", std::string(43, 'A') + "="}},
         {{"X-Dash-Token", "dash-ada"}});
    ASSERT_EQ(first.improntaKeyIds().size(), 1u);
  }
  standin::BackendStandin second(options);
  second.addAccount("ada@inchiostro.it", "pw", "studio-ada", "dash-ada");
  const httplib::Headers device = {{"Authorization", "Bearer " + token}};
  EXPECT_EQ(get(second, "/canvas/v1/me/eta", device).second.value("almeno_14", orv::Json()), true);
  EXPECT_EQ(get(second, "/canvas/v1/jobs/" + job, device).first, 200);
  EXPECT_EQ(second.improntaKeyIds().size(), 1u);
  const std::string principal =
      get(second, "/canvas/v1/identity", device).second.value("principal", std::string());
  EXPECT_TRUE(principal.starts_with("dev:"));
  EXPECT_EQ(principal.find(token), std::string::npos);
}

}  // namespace
}  // namespace zr
