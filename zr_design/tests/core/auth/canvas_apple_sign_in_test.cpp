#include "zr_design/src/core/auth/canvas_apple_sign_in.h"

#include <gtest/gtest.h>

#include <QSet>

#include "platform/src/json.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

TEST(AppleNonce, FortyEightCharactersOfTheSixtySixEachTime) {
  const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
  QSet<QChar> seen;
  QString previous;
  for (int i = 0; i < 200; ++i) {
    const QString nonce = generateAppleNonce();
    ASSERT_EQ(nonce.size(), 48);
    for (QChar c : nonce) {
      ASSERT_TRUE(alphabet.contains(c)) << nonce.toStdString();
      seen.insert(c);
    }
    EXPECT_NE(nonce, previous);
    previous = nonce;
  }
  EXPECT_EQ(seen.size(), 66) << "9,600 draws reach every character";
}

// FIPS 180-4 digests, around the padding edges of one and two blocks.
TEST(AppleNonce, TheDigestIsSha256) {
  struct Vector {
    QString text;
    const char* hex;
  };
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {QString(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {QString(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(appleNonceSha256Hex(v.text), QString::fromLatin1(v.hex)) << v.text.size();
    EXPECT_EQ(appleNonceSha256Bytes(v.text).size(), 32);
  }
}

TEST(ApplePayload, KeysInOrderAndOnlyTheNamesThatAreThere) {
  EXPECT_EQ(buildAppleAuthPayload("tok", "raw", QStringLiteral("  Ada "), std::nullopt, false, false).dump(),
            R"({"identity_token":"tok","nonce":"raw","app":"zrdesign","privacy_accepted":false,)"
            R"("terms_accepted":false,"full_name":{"givenName":"Ada"}})");
  EXPECT_EQ(
      buildAppleAuthPayload("tok", "raw", QStringLiteral(" "), QStringLiteral(" "), true, true).dump(),
      R"({"identity_token":"tok","nonce":"raw","app":"zrdesign","privacy_accepted":true,"terms_accepted":true})");
  EXPECT_EQ(buildAppleAuthPayload("t", "r", QStringLiteral("A"), QStringLiteral("B"), true, true)["full_name"]
                .dump(),
            R"({"givenName":"A","familyName":"B"})");
}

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
  const auto first = testing::Json::parse(sent[0].body);
  const auto second = testing::Json::parse(sent[1].body);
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
