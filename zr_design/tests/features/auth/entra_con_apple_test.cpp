#include "zr_design/src/features/auth/entra_con_apple.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"
#include "zr_design/src/core/auth/canvas_apple_sign_in.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

// The flow from the login screen with the Apple service swapped for a fake.
class AppleSignInTest : public testing::LoginScreenTest {
 protected:
  orv::ProviderContainer appleContainer{{
      apiClientProvider.overrideWithValue(api),
      testing::authOverClient(api),
      appleAccessoProvider.overrideWithValue(AppleAccesso([this]() -> QCoro::Task<CanvasAppleSignInResult> {
        ++authorisations;
        if (cancel) throw CanvasAppleSignInCancelled();
        co_return CanvasAppleSignInResult{"id-token", "raw-nonce-48", QStringLiteral("Ada"), std::nullopt,
                                          QStringLiteral("ada@icloud.example")};
      })),
  }};
  std::optional<QString> run(orv::ProviderContainer& in) {
    std::optional<std::optional<QString>> answer;
    auto flow = [&]() -> QCoro::Task<> { answer = co_await entraConApple(screen, in); };
    flow();
    EXPECT_TRUE(waitUntil([&] { return answer.has_value() || screen->findChild<UltimoPassoDialog*>(); }));
    if (auto* dialog = screen->findChild<UltimoPassoDialog*>()) {
      QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("legal-consent-checkbox")),
                        Qt::LeftButton);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ultimo-passo-conferma")),
                        Qt::LeftButton);
    }
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::nullopt);
  }
  std::vector<standin::RecordedRequest> posts() const {
    return server.requestsTo("POST", "/dash/auth/apple");
  }

  int authorisations = 0;
  bool cancel = false;
};

TEST_F(AppleSignInTest, ConsentAsksASecondRequestWithTheSameTokenAndNonce) {
  server.queueReply("POST", "/dash/auth/apple",
                    {400, R"({"ok": false, "error": "legal_acceptance_required"})"});
  server.queueReply(
      "POST", "/dash/auth/apple",
      {200, R"({"ok": true, "token": "dash-ada", "studio_id": "studio-ada", "email": "ada@inchiostro.it"})"});
  EXPECT_EQ(run(appleContainer), std::nullopt);
  EXPECT_TRUE(appleContainer.read(canvasAuthProvider).isLoggedIn);
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 2u);
  const auto first = orv::Json::parse(sent[0].body);
  const auto second = orv::Json::parse(sent[1].body);
  EXPECT_EQ(first["privacy_accepted"], false);
  EXPECT_EQ(first["terms_accepted"], false);
  EXPECT_EQ(second["privacy_accepted"], true);
  EXPECT_EQ(second["terms_accepted"], true);
  EXPECT_EQ(second["identity_token"], first["identity_token"]);
  EXPECT_EQ(second["nonce"], "raw-nonce-48");
  EXPECT_EQ(authorisations, 1);
}

TEST_F(AppleSignInTest, EachOutcomeGivesItsText) {
  struct Case {
    standin::CannedReply reply;
    QString text;
  };
  const Case cases[] = {
      {{409, R"({"ok": false, "error": "whatever"})"},
       S::current()->auth(QStringLiteral("apple_sign_in_conflict"))},
      {{404, R"({"ok": false, "error": "create_required"})"},
       S::current()->auth(QStringLiteral("apple_sign_in_create_required"))},
  };
  for (const Case& c : cases) {
    server.setReply("POST", "/dash/auth/apple", c.reply);
    EXPECT_EQ(run(appleContainer), c.text);
  }
  cancel = true;
  EXPECT_EQ(run(appleContainer), std::nullopt) << "a cancelled Apple dialog says nothing";
  // The platform's own service: not supported here.
  EXPECT_EQ(run(container), S::current()->auth(QStringLiteral("apple_sign_in_error")));
}

}  // namespace
}  // namespace zr
