#include "zr_design/src/core/auth/canvas_apple_sign_in.h"

#include <gtest/gtest.h>

#include <QSet>

#include "platform/src/json/json.h"

namespace zr {
namespace {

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

}  // namespace
}  // namespace zr
