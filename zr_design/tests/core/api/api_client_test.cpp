#include "zr_design/src/core/api/api_client.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/api/stroke_tuning_preset.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/tests/core/api/held_secure_store.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;

class ApiClientTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override { testing::fixedAppVersion(); }
  std::unique_ptr<ApiClient> client = makeClient();
};

TEST_F(ApiClientTest, EmptyStoreRegistersTheDeviceOnceAndEverySessionCarriesWhatItShould) {
  waitTask(client->init());
  // The probe only logs: the start does not wait for it.
  ASSERT_TRUE(
      orv::testing::waitUntil([&] { return !server.requestsTo("GET", "/canvas/v1/health").empty(); }));
  ASSERT_EQ(server.requestsTo("GET", "/canvas/v1/health").size(), 1u);
  const auto registrations = server.requestsTo("POST", "/canvas/v1/auth/device");
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].body, "{}");
  const QString token = QString::fromStdString(server.deviceTokens().at(0));
  EXPECT_EQ(secure->values().value("orv_canvas_device_token"), token);
  EXPECT_GE(storageResets, 1);
  // The probe and the registration carry no app headers.
  for (const auto& request : {server.requestsTo("GET", "/canvas/v1/health")[0], registrations[0]}) {
    EXPECT_FALSE(request.hasHeader("x-app-name"));
    EXPECT_FALSE(request.hasHeader("authorization"));
  }
  EXPECT_FALSE(server.requestsTo("GET", "/canvas/v1/health")[0].hasHeader("content-type"));

  const orv::Json settings = waitTask(client->get(QStringLiteral("/tool-settings")));
  EXPECT_EQ(settings["settings"]["image_gen"]["models"][0], "gpt-image-2");
  const auto main = server.requestsTo("GET", "/canvas/v1/tool-settings").at(0);
  EXPECT_EQ(main.header("x-app-name"), "zr_design");
  EXPECT_EQ(main.header("x-app-version"), "2.4.0");
  EXPECT_EQ(main.header("x-app-build"), "88");
  EXPECT_EQ(main.header("authorization"), "Bearer " + token.toStdString());
  EXPECT_FALSE(main.hasHeader("x-dash-token"));
}

// A new computer's start goes on with the registered token while the system's store is still
// writing it; the token is stored once the store is done.
TEST_F(ApiClientTest, ANewDeviceIsReadyWithItsTokenBeforeTheStoreHasWrittenIt) {
  auto held = std::make_shared<testing::HeldSecureStore>();
  ApiClient api(ApiClientOptions{QString::fromStdString(server.baseUrl()),
                                 prefs,
                                 std::make_shared<SecureTokenStorage>(held, prefs),
                                 standin::trusting(server),
                                 {}});
  QCoro::Task<> start = api.init();
  const bool ready = orv::testing::waitUntil([&] { return start.isReady(); });
  held->letThrough();
  ASSERT_TRUE(ready) << "the start waited for the store";
  EXPECT_TRUE(api.hasDeviceToken());
  ASSERT_TRUE(orv::testing::waitUntil([&] { return held->values.contains("orv_canvas_device_token"); }));
  EXPECT_EQ(held->values.value("orv_canvas_device_token"), api.deviceToken);
}

TEST_F(ApiClientTest, TheAccountTokenWinsAndDroppingItGoesBackToTheDevice) {
  server.addAccount("a@b.it", "pw", "studio-1", "dash-1");
  waitTask(client->init());
  waitTask(
      client->setDashSession(QStringLiteral("studio-1"), QStringLiteral("dash-1"), QStringLiteral("a@b.it")));
  EXPECT_EQ(waitTask(client->get(QStringLiteral("/identity")))["kind"], "studio_user");
  auto last = server.requestsTo("GET", "/canvas/v1/identity").back();
  EXPECT_EQ(last.header("x-dash-token"), "dash-1");
  EXPECT_FALSE(last.hasHeader("authorization"));

  waitTask(client->logoutVelmora());
  EXPECT_EQ(waitTask(client->get(QStringLiteral("/identity")))["kind"], "device");
  last = server.requestsTo("GET", "/canvas/v1/identity").back();
  EXPECT_FALSE(last.hasHeader("x-dash-token"));
  EXPECT_EQ(last.header("authorization").rfind("Bearer dev-token-", 0), 0u);
}

TEST_F(ApiClientTest, RefusalsBecomeApiExceptionsWithTheirCodes) {
  waitTask(client->init());
  server.setReply("GET", "/canvas/v1/x", standin::CannedReply{200, R"({"ok": false})"});
  server.setReply("GET", "/canvas/v1/y",
                  standin::CannedReply{500, R"({"ok": false, "error": "quota", "hint": "later"})"});
  try {
    waitTask(client->get(QStringLiteral("/x")));
    FAIL();
  } catch (const orv::ui::CanvasApiException& e) {
    EXPECT_EQ(e.error(), "error");
  }
  try {
    waitTask(client->get(QStringLiteral("/y")));
    FAIL();
  } catch (const orv::ui::CanvasApiException& e) {
    EXPECT_EQ(e.text(), "quota: later");
  }
  server.setReply("GET", "/canvas/v1/z", standin::CannedReply{502, "gateway"});
  EXPECT_THROW(waitTask(client->get(QStringLiteral("/z"))), orv::HttpFailure);  // no code: unchanged
}

TEST_F(ApiClientTest, TwoConcurrentRefusalsOfTheAccountSignOutOnceAndBothTellTheExpiry) {
  server.addAccount("a@b.it", "pw", "studio-1", "dash-1");
  waitTask(client->init());
  waitTask(
      client->setDashSession(QStringLiteral("studio-1"), QStringLiteral("dash-1"), QStringLiteral("a@b.it")));
  int expired = 0;
  client->onDashSessionExpired = [&] { ++expired; };
  const orv::testing::LogCapture log;
  for (int round = 0; round < 2; ++round) {  // the flag is cleared, so a later refusal is handled again
    if (round == 1) waitTask(client->setDashSession(QStringLiteral("studio-1"), QStringLiteral("dash-1")));
    const standin::CannedReply refused{401, R"({"ok": false, "error": "unauthorized_dash_token"})"};
    server.queueReply("GET", "/canvas/v1/me/usage", refused);
    server.queueReply("GET", "/canvas/v1/me/usage", refused);
    auto first = client->get(QStringLiteral("/me/usage"));
    auto second = client->get(QStringLiteral("/me/usage"));
    EXPECT_THROW(waitTask(std::move(first)), orv::ui::CanvasApiException);
    EXPECT_THROW(waitTask(std::move(second)), orv::ui::CanvasApiException);
    while (client->_dashLogoutRunning) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(expired, round + 1);
    EXPECT_FALSE(client->isVelmoraLinked());
    EXPECT_TRUE(client->hasDeviceToken());
  }
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains("dash-1") || line.contains("dev-token-"));
}

TEST_F(ApiClientTest, SignOutEndsSignedOutAndResetsStorageEvenWhenTheDeviceCannotRegister) {
  waitTask(client->wipeLocalSession());
  server.setReply("POST", "/canvas/v1/auth/device", standin::CannedReply{503, "{}"});
  client->dashToken = QStringLiteral("dash-x");
  const int resets = storageResets;
  waitTask(client->logoutVelmora());
  EXPECT_FALSE(client->hasAuth());
  EXPECT_EQ(storageResets, resets + 1);
}

TEST_F(ApiClientTest, StrokePresetRefusedKeepsTheCredentials) {
  waitTask(client->init());
  const std::optional<QString> device = client->deviceToken;
  server.setReply("POST", "/canvas/v1/dev/stroke-preset",
                  standin::CannedReply{401, R"({"ok": false, "error": "unauthorized"})"});
  EXPECT_THROW(waitTask(orv::ui::submitStrokeTuningPreset(*client, orv::Json{{"k", 1}})),
               orv::ui::CanvasApiException);
  EXPECT_EQ(client->deviceToken, device);
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/auth/device").size(), 1u);  // no new device
}

TEST_F(ApiClientTest, AccountSessionWithoutEmailForgetsTheStoredOne) {
  ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_dash_email"), QStringLiteral("old@b.it")).ok());
  waitTask(client->setDashSession(QStringLiteral("s"), QStringLiteral("t")));
  EXPECT_FALSE(client->email.has_value());
  EXPECT_FALSE(prefs->containsKey(QStringLiteral("orv_canvas_dash_email")));
}

TEST_F(ApiClientTest, StoredRootsOutsideProductionAreDroppedAndForgotten) {
  const QString production = QString::fromStdString(server.baseUrl());
  struct Case {
    QString stored;
    QString baseUrl;
    bool keptInPrefs;
  } const cases[] = {
      {production + "/", production, false},
      {production + "/staging", production + "/staging", true},
      {"https://other.example", production, false},
      {QString(production).replace("https", "http"), production, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_base_url"), c.stored).ok());
    auto fresh = makeClient();
    waitTask(fresh->init());
    EXPECT_EQ(fresh->baseUrl, c.baseUrl) << c.stored.toStdString();
    EXPECT_EQ(prefs->containsKey(QStringLiteral("orv_canvas_base_url")), c.keptInPrefs)
        << c.stored.toStdString();
  }
}

TEST_F(ApiClientTest, RawChannelAcceptsEveryStatusAndAFailedConnectionIsStatusZero) {
  waitTask(client->init());
  server.setReply("PUT", "/canvas/v1/blob", standin::CannedReply{409, R"({"conflict": true})"});
  orv::ui::CanvasApiRawOptions options;
  options.bytesBody = QByteArray(1000, 'x');
  const auto raw = waitTask(client->sendRaw("PUT", QStringLiteral("/blob"), options));
  EXPECT_EQ(raw.statusCode, 409);
  EXPECT_EQ((*raw.json)["conflict"], true);
  EXPECT_EQ(server.requestsTo("PUT", "/canvas/v1/blob").at(0).header("content-type"),
            "application/octet-stream");
  const auto none = waitTask(client->sendRaw("GET", QStringLiteral("https://127.0.0.1:1/x"), {}));
  EXPECT_EQ(none.statusCode, 0);
  EXPECT_TRUE(none.json->empty());
}

TEST_F(ApiClientTest, AddressesOnOtherHostsNeverSeeTheCredential) {
  waitTask(client->init());
  standin::BackendStandin elsewhere{standin::StandinOptions{false, 0, {}}};
  elsewhere.setReply("GET", "/x", standin::CannedReply{200, R"({"ok": true})"});
  elsewhere.setReply("POST", "/y", standin::CannedReply{200, R"({"ok": true})"});
  const QString other = QString::fromStdString(elsewhere.baseUrl());
  waitTask(client->get(other + "/x"));
  waitTask(client->post(other + "/y", orv::Json::object()));
  (void)waitTask(client->sendRaw("GET", other + "/x", {}));
  ASSERT_EQ(elsewhere.requests().size(), 3u);
  for (const auto& request : elsewhere.requests()) {
    EXPECT_FALSE(request.hasHeader("authorization")) << request.path;
    EXPECT_FALSE(request.hasHeader("x-dash-token")) << request.path;
  }
  // The back end's own absolute address still carries it.
  waitTask(client->get(client->apiBase() + "/me/keys"));
  EXPECT_TRUE(server.requestsTo("GET", "/canvas/v1/me/keys").at(0).hasHeader("authorization"));
  orv::HttpSession::closeIdleConnections();  // so the second stand-in stops at once
}

TEST(ApiClientRulesTest, TimeForBytes) {
  EXPECT_EQ(ApiClient::tempoPerByte(0), 60);
  EXPECT_EQ(ApiClient::tempoPerByte(32'767), 60);
  EXPECT_EQ(ApiClient::tempoPerByte(5 * 1024 * 1024), 220);
  EXPECT_EQ(ApiClient::tempoPerByte(26'214'400), 860);
}

}  // namespace
}  // namespace zr
