#include "zr_design/src/core/auth/canvas_auth_provider.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/tests/core/api/held_secure_store.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using Json = nlohmann::ordered_json;

const standin::CannedReply kExpired{401, R"({"ok": false, "error": "email_not_verified"})"};

class CanvasAuthTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    server.addAccount("ada@inchiostro.it", "pw", "studio-ada", "dash-ada");
    waitTask(api->init());
    server.clearRequests();
  }
  std::shared_ptr<ApiClient> api{makeClient()};
  std::shared_ptr<CanvasAuthNotifier> auth =
      std::make_shared<CanvasAuthNotifier>(api, PuliziaUscita(puliziaOk(), puliziaOk()));
  static PuliziaUscita::Passo puliziaOk() {
    return []() -> QCoro::Task<> { co_return; };
  }
  const CanvasAuthState& state() const { return auth->state(); }
};

TEST_F(CanvasAuthTest, EmailSignInOpensTheSessionAndARefusalKeepsWhatWasShown) {
  EXPECT_FALSE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "wrong")));
  EXPECT_EQ(state().error, "invalid_credentials");
  EXPECT_FALSE(state().isLoading);

  EXPECT_TRUE(waitTask(auth->loginWithEmailPassword(" ADA@inchiostro.it ", "pw")));
  EXPECT_TRUE(state().isLoggedIn);
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error.has_value());
  EXPECT_EQ(state().email, "ADA@inchiostro.it");
  EXPECT_EQ(state().studioId, "studio-ada");
  EXPECT_EQ(auth->studioName, "studio-ada");
  EXPECT_EQ(api->dashToken, "dash-ada");

  server.setReply("POST", "/dash/auth/login-by-email", standin::CannedReply{200, R"({"ok": true})"});
  EXPECT_FALSE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  EXPECT_EQ(state().error, "login_failed");
  EXPECT_TRUE(state().isLoggedIn);  // the open account stays shown as open
  EXPECT_EQ(state().studioId, "studio-ada");
}

TEST_F(CanvasAuthTest, APassedConfirmationDeadlineKeepsThePendingSignInUntilTheCodeOpensIt) {
  server.setReply("GET", "/dash/auth/me", kExpired);
  EXPECT_FALSE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  EXPECT_FALSE(state().isLoggedIn);
  EXPECT_EQ(state().error, "email_not_verified");
  EXPECT_EQ(state().email, "ada@inchiostro.it");
  ASSERT_TRUE(auth->sessioneInAttesa.has_value());
  EXPECT_FALSE(api->isVelmoraLinked());

  server.clearReplies();
  server.clearRequests();
  EXPECT_TRUE(waitTask(auth->confermaEmail(" ab12 ")));
  EXPECT_EQ(Json::parse(server.requestsTo("POST", "/dash/auth/verify-email").at(0).body)["email"],
            "ada@inchiostro.it");
  EXPECT_TRUE(state().isLoggedIn);
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(auth->sessioneInAttesa.has_value());
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/login-by-email").empty());  // no password again

  // A wrong code leaves everything as it was.
  server.setReply("POST", "/dash/auth/verify-email", standin::CannedReply{400, R"({"ok": false})"});
  const CanvasAuthState before = state();
  EXPECT_FALSE(waitTask(auth->confermaEmail("bad")));
  EXPECT_EQ(state(), before);
}

TEST_F(CanvasAuthTest, PendingConfirmationIsShownWithItsDeadlineAndDroppedOnConfirmation) {
  server.setReply("GET", "/dash/auth/me",
                  standin::CannedReply{
                      200, R"({"email_da_confermare": true, "verifica_entro": "2030-01-01T00:00:00Z"})"});
  EXPECT_TRUE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  EXPECT_TRUE(state().emailDaConfermare);
  ASSERT_TRUE(state().verificaEntro.has_value());
  EXPECT_EQ(state().verificaEntro->toUTC().date().year(), 2030);
  EXPECT_TRUE(waitTask(auth->confermaEmail("AB12")));
  EXPECT_FALSE(state().emailDaConfermare);
  EXPECT_FALSE(state().verificaEntro.has_value());
}

TEST_F(CanvasAuthTest, SignUpSignsInToAnExistingAccountOrCreatesOne) {
  EXPECT_EQ(waitTask(auth->registerWithEmail("ADA@inchiostro.it ", "Ada", "pw")),
            EsitoIscrizione::entratoInQuelloCheCera);
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/register-studio").empty());
  EXPECT_TRUE(state().isLoggedIn);

  EXPECT_EQ(waitTask(auth->registerWithEmail("nuovo@inchiostro.it", "Nuovo Studio", "pw2")),
            EsitoIscrizione::entrato);
  EXPECT_EQ(server.requestsTo("POST", "/dash/auth/register-studio").size(), 1u);
  EXPECT_EQ(state().email, "nuovo@inchiostro.it");
  EXPECT_FALSE(state().isLoading);

  EXPECT_EQ(waitTask(auth->registerWithEmail("ada@inchiostro.it", "Ada", "other")),
            EsitoIscrizione::accountEsistente);
  EXPECT_EQ(state().error, "account_exists");
}

TEST_F(CanvasAuthTest, SignUpRefusalsAndTheSlugRetry) {
  const standin::CannedReply taken{409, R"({"ok": false, "error": "studio_already_exists"})"};
  server.queueReply("POST", "/dash/auth/register-studio", taken);
  EXPECT_EQ(waitTask(auth->registerWithEmail("uno@inchiostro.it", " Inchiostro Nero ", "pw")),
            EsitoIscrizione::entrato);
  const auto attempts = server.requestsTo("POST", "/dash/auth/register-studio");
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_FALSE(Json::parse(attempts[0].body).contains("studio_id"));
  const QString retried =
      QString::fromStdString(Json::parse(attempts[1].body)["studio_id"].get<std::string>());
  EXPECT_TRUE(QRegularExpression("^inchiostro-nero-[0-9a-f]{4}$").match(retried).hasMatch())
      << retried.toStdString();

  struct Case {
    std::vector<standin::CannedReply> replies;
    EsitoIscrizione outcome;
    const char* error;
  } const cases[] = {
      {{taken, taken}, EsitoIscrizione::fallita, "signup_failed"},
      {{taken, {409, R"({"error": "account_exists"})"}}, EsitoIscrizione::accountEsistente, "account_exists"},
      {{{429, "{}"}}, EsitoIscrizione::fallita, "too_many_attempts"},
      {{{400, R"({"error": "password_too_short"})"}}, EsitoIscrizione::fallita, "password_too_short"},
  };
  for (const Case& c : cases) {
    server.clearReplies();
    for (const auto& reply : c.replies) server.queueReply("POST", "/dash/auth/register-studio", reply);
    EXPECT_EQ(waitTask(auth->registerWithEmail("due@inchiostro.it", "Due", "pw")), c.outcome) << c.error;
    EXPECT_EQ(state().error, c.error);
    EXPECT_FALSE(state().isLoading);
  }
}

TEST_F(CanvasAuthTest, InitOpensAStoredGuestAccountAndSigningInElsewhereMergesIt) {
  waitTask(tokens->write(QStringLiteral("orv_canvas_senza_email_token"), QStringLiteral("guest-tok")));
  ASSERT_TRUE(
      prefs->setString(QStringLiteral("orv_canvas_senza_email_studio_id"), QStringLiteral("guest-studio"))
          .ok());
  waitTask(auth->init());
  EXPECT_TRUE(state().isLoggedIn);
  EXPECT_TRUE(state().senzaEmail());
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(api->dashToken, "guest-tok");
  EXPECT_FALSE(secure->values().contains("orv_canvas_senza_email_token"));
  EXPECT_FALSE(prefs->containsKey(QStringLiteral("orv_canvas_senza_email_studio_id")));

  // Its own token merges nothing; another account's asks for the merge first.
  EXPECT_TRUE(waitTask(auth->loginWithOAuthToken(std::nullopt, "guest-studio", "guest-tok")));
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/ospite/unisci").empty());
  EXPECT_TRUE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  const auto merge = server.requestsTo("POST", "/dash/auth/ospite/unisci");
  ASSERT_EQ(merge.size(), 1u);
  EXPECT_EQ(merge[0].header("x-dash-token"), "dash-ada");
  EXPECT_EQ(merge[0].body, R"({"token_senza_email":"guest-tok"})");
}

TEST_F(CanvasAuthTest, InitWithAnAccountHeldDropsTheGuestRecordUnused) {
  waitTask(api->setDashSession("studio-ada", "dash-ada", QStringLiteral("ada@inchiostro.it")));
  waitTask(tokens->write(QStringLiteral("orv_canvas_senza_email_token"), QStringLiteral("guest-tok")));
  ASSERT_TRUE(
      prefs->setString(QStringLiteral("orv_canvas_senza_email_studio_id"), QStringLiteral("guest-studio"))
          .ok());
  waitTask(auth->init());
  EXPECT_EQ(api->dashToken, "dash-ada");
  EXPECT_EQ(state().email, "ada@inchiostro.it");
  EXPECT_FALSE(secure->values().contains("orv_canvas_senza_email_token"));
}

// The start's sign-in state is ready while the system's store is still dropping an unused
// guest record.
TEST_F(CanvasAuthTest, InitDoesNotWaitForTheStoreToDropTheGuestRecord) {
  auto held = std::make_shared<testing::HeldSecureStore>();
  // A guest token without its studio: nothing to open, only to drop.
  held->values.insert(QStringLiteral("orv_canvas_senza_email_token"), QStringLiteral("guest-tok"));
  auto heldApi =
      std::make_shared<ApiClient>(ApiClientOptions{QString::fromStdString(server.baseUrl()),
                                                   prefs,
                                                   std::make_shared<SecureTokenStorage>(held, prefs),
                                                   standin::trusting(server),
                                                   {}});
  CanvasAuthNotifier notifier(heldApi, PuliziaUscita(puliziaOk(), puliziaOk()));
  QCoro::Task<> init = notifier.init();
  const bool ready = orv::testing::waitUntil([&] { return init.isReady(); });
  held->letThrough();
  ASSERT_TRUE(ready) << "the start waited for the store";
  EXPECT_FALSE(notifier.state().isLoggedIn);
  EXPECT_FALSE(notifier.state().isLoading);
  EXPECT_TRUE(
      orv::testing::waitUntil([&] { return !held->values.contains("orv_canvas_senza_email_token"); }));
}

TEST_F(CanvasAuthTest, ARefusedAccountTokenEndsInSessionExpiredEvenWhenTheDeviceCannotRegister) {
  EXPECT_TRUE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  waitTask(api->wipeLocalSession());  // no device token: the sign-out must register one
  waitTask(api->setDashSession("studio-ada", "dash-ada"));
  server.setReply("POST", "/canvas/v1/auth/device", standin::CannedReply{503, "{}"});
  const standin::CannedReply refused{401, R"({"ok": false, "error": "unauthorized_dash_token"})"};
  server.setReply("GET", "/canvas/v1/me/usage", refused);
  auto first = api->get(QStringLiteral("/me/usage"));
  auto second = api->get(QStringLiteral("/me/usage"));
  EXPECT_THROW(waitTask(std::move(first)), orv::ui::CanvasApiException);
  EXPECT_THROW(waitTask(std::move(second)), orv::ui::CanvasApiException);
  while (api->_dashLogoutRunning) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(state(), CanvasAuthState::sessionExpired());
  EXPECT_FALSE(api->isVelmoraLinked());
}

TEST_F(CanvasAuthTest, LogoutEndsSignedOutWhateverFails) {
  const orv::testing::LogCapture log;
  auth = std::make_shared<CanvasAuthNotifier>(
      api, PuliziaUscita([]() -> QCoro::Task<> { throw std::runtime_error("drive offline"); }, puliziaOk()));
  EXPECT_TRUE(waitTask(auth->loginWithEmailPassword("ada@inchiostro.it", "pw")));
  waitTask(api->wipeLocalSession());
  waitTask(api->setDashSession("studio-ada", "dash-ada"));
  server.setReply("POST", "/canvas/v1/auth/device", standin::CannedReply{503, "{}"});
  waitTask(auth->logout());
  EXPECT_EQ(state(), CanvasAuthState::signedOut());
  EXPECT_FALSE(api->isVelmoraLinked());
  EXPECT_TRUE(log.lines.contains("[uscita] cloud non riuscito: drive offline"));
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains("dash-ada"));
}

TEST_F(CanvasAuthTest, CleanUpRunsEveryStepAndNamesTheFailedOnes) {
  bool etaRan = false;
  PuliziaUscita pulizia([]() -> QCoro::Task<> { throw std::runtime_error("x"); },
                        [&]() -> QCoro::Task<> {
                          etaRan = true;
                          co_return;
                        });
  EXPECT_EQ(waitTask(pulizia.esegui()), QStringList{"cloud"});
  EXPECT_TRUE(etaRan);

  secure->setFailure(QStringLiteral("locked"));
  const orv::testing::LogCapture log;
  EXPECT_TRUE(waitTask(puliziaUscitaStandard(secure).esegui()).isEmpty());  // the Drive step never fails
  EXPECT_TRUE(log.lines.contains("CanvasDriveAuthorizer: archivio sicuro non scrivibile: locked"));
}

TEST_F(CanvasAuthTest, AppleRepliesMapToTheirOutcomes) {
  struct Case {
    standin::CannedReply reply;
    CanvasAppleLoginOutcome outcome;
    std::optional<QString> error;
  } const cases[] = {
      {{400, R"({"error": "legal_acceptance_required"})"},
       CanvasAppleLoginOutcome::signupRequired,
       std::nullopt},
      {{404, R"({"create_required": true})"}, CanvasAppleLoginOutcome::createRequired, std::nullopt},
      {{404, R"({"error": "apple_account_not_found"})"},
       CanvasAppleLoginOutcome::createRequired,
       std::nullopt},
      {{500, R"({"error": "apple_identity_conflict"})"}, CanvasAppleLoginOutcome::conflict, std::nullopt},
      {{409, "{}"}, CanvasAppleLoginOutcome::conflict, std::nullopt},
      {{200, R"({"ok": true})"}, CanvasAppleLoginOutcome::failed, QStringLiteral("apple_sign_in_failed")},
      {{500, "{}"}, CanvasAppleLoginOutcome::failed, QStringLiteral("unknown_error")},
      {{200, R"({"token": "dash-ada", "studio_id": "studio-ada", "email": "ada@inchiostro.it"})"},
       CanvasAppleLoginOutcome::success,
       std::nullopt},
  };
  for (const Case& c : cases) {
    server.setReply("POST", "/dash/auth/apple", c.reply);
    EXPECT_EQ(waitTask(auth->loginWithApple(orv::Json::object())), c.outcome) << c.reply.body;
    EXPECT_EQ(state().error, c.error) << c.reply.body;
    EXPECT_FALSE(state().isLoading);
  }
  EXPECT_TRUE(state().isLoggedIn);
}

TEST_F(CanvasAuthTest, PasswordResetAndErrorClearing) {
  server.setReply("POST", "/dash/auth/forgot-password-by-email", standin::CannedReply{500, "{}"});
  EXPECT_FALSE(waitTask(auth->requestPasswordReset(" ada@inchiostro.it ")));
  EXPECT_EQ(state().error, "unknown_error");
  auth->clearError();
  EXPECT_FALSE(state().error.has_value());

  server.setReply("POST", "/dash/auth/reset-password", standin::CannedReply{200, R"({"ok": false})"});
  EXPECT_FALSE(waitTask(auth->resetPasswordWithCode("c", "ada@inchiostro.it", "n")));
  EXPECT_EQ(state().error, "reset_failed");
  server.setReply("POST", "/dash/auth/reset-password", standin::CannedReply{200, R"({"ok": true})"});
  EXPECT_TRUE(waitTask(auth->resetPasswordWithCode("c", "ada@inchiostro.it", "n")));
  EXPECT_FALSE(state().error.has_value());
  EXPECT_FALSE(state().isLoading);
}

TEST_F(CanvasAuthTest, CompletingAGuestAccountWaitsForItsConfirmation) {
  waitTask(api->setDashSession("studio-ada", "dash-ada"));
  waitTask(auth->init());
  EXPECT_TRUE(state().senzaEmail());
  server.setReply("GET", "/dash/auth/me", standin::CannedReply{200, R"({"email_da_confermare": true})"});
  waitTask(auth->completaAccountSenzaEmail(" Nuova@Inchiostro.it ", "Ada", "pw"));
  EXPECT_EQ(state().email, "nuova@inchiostro.it");
  EXPECT_TRUE(state().emailDaConfermare);
  EXPECT_FALSE(state().senzaEmail());
  EXPECT_EQ(prefs->getString(QStringLiteral("orv_canvas_dash_email")), "nuova@inchiostro.it");
}

}  // namespace
}  // namespace zr
