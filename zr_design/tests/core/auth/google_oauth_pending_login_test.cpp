#include "zr_design/src/core/auth/google_oauth_pending_login.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace zr {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

orv::Json link(const char* code, const char* state, const char* dashToken = nullptr) {
  orv::Json map = orv::Json::object();
  map["code"] = code;
  map["state"] = state;
  if (dashToken) map["dash_token"] = dashToken;
  return map;
}

class GoogleOAuthPendingLoginTest : public ::testing::Test {
 protected:
  // The state is bound at t = 1000 s.
  void bind() {
    nonce = pending.avvia();
    clock.setNowMicros(1000 * kSecond);
    pending.confermaAvvio(QStringLiteral(" st-1 "));
  }
  QString refusal(const orv::Json& callback) {
    const auto accepted = pending.accetta(callback);
    EXPECT_EQ(accepted.has_value(), !pending.ultimoScarto.has_value());
    return accepted ? QStringLiteral("accepted") : *pending.ultimoScarto;
  }

  orv::ManualClock clock{0};
  GoogleOAuthPendingLogin pending{[](int count) { return QByteArray(count, '\x0a'); }, &clock};
  QString nonce;
};

TEST_F(GoogleOAuthPendingLoginTest, TheNonceIsTheRandomBytesInLowercaseHex) {
  EXPECT_EQ(pending.avvia(), QString(32, 'x').replace(QStringLiteral("x"), QStringLiteral("0a")));
  GoogleOAuthPendingLogin system;
  const QString a = system.avvia();
  EXPECT_EQ(a.size(), 64);
  EXPECT_EQ(a, a.toLower());
  EXPECT_NE(a, system.avvia());
}

TEST_F(GoogleOAuthPendingLoginTest, BindingWithoutAnAttemptIsAProgrammingError) {
  EXPECT_THROW(pending.confermaAvvio(QStringLiteral("st-1")), std::logic_error);
}

TEST_F(GoogleOAuthPendingLoginTest, EachRefusalHasItsReasonInOrder) {
  struct Case {
    const char* what;
    std::int64_t after;
    orv::Json callback;
    const char* reason;
  };
  const Case cases[] = {
      {"legacy token", 1, link("c", "st-1", "tok"), "oauth_callback_legacy_token"},
      {"no code", 1, link(" ", "st-1"), "oauth_callback_missing_code"},
      {"no state", 1, link("c", ""), "oauth_callback_missing_state"},
      {"299 s in", 299, link(" c ", " st-1 "), "accepted"},
      {"exactly 300 s", 300, link("c", "st-1"), "accepted"},
      {"301 s late", 301, link("c", "st-1"), "oauth_callback_expired"},
      {"a foreign state", 1, link("c", "st-2"), "oauth_callback_state_mismatch"},
  };
  for (const Case& c : cases) {
    bind();
    clock.advance(c.after * kSecond);
    EXPECT_EQ(refusal(c.callback), QString::fromLatin1(c.reason)) << c.what;
  }
}

TEST_F(GoogleOAuthPendingLoginTest, OneUseAndAMismatchDoesNotSpoilTheRightLink) {
  bind();
  EXPECT_EQ(refusal(link("c", "forged")), "oauth_callback_state_mismatch");
  const auto accepted = pending.accetta(link(" code-1 ", "st-1"));
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->code, "code-1");
  EXPECT_EQ(accepted->nonce, nonce);
  EXPECT_EQ(refusal(link("code-1", "st-1")), "oauth_callback_already_consumed");
  // A cancelled attempt (the screen closed) accepts nothing more.
  pending.annulla();
  EXPECT_EQ(refusal(link("code-1", "st-1")), "oauth_callback_unsolicited");
  GoogleOAuthPendingLogin fresh;
  EXPECT_FALSE(fresh.accetta(link("c", "st-1")));
  EXPECT_EQ(fresh.ultimoScarto, "oauth_callback_unsolicited");
}

TEST(GoogleOAuthCallbackLink, OnlyTheStudiosCallbackIsReadAndItsValuesTrimmed) {
  struct Case {
    const char* link;
    bool callback;
    bool parsed;
  };
  const Case cases[] = {
      {"zrdesign://oauth-callback?code=c&state=s", true, true},
      {"zrdesign:///oauth-callback?code=c&state=s", true, true},
      {"zrdesign://other/oauth-callback?code=c&state=s", true, true},
      {"https://oauth-callback?code=c&state=s", false, false},
      {"zrdesign://oauth-callbackx?code=c&state=s", false, false},
      {"zrdesign://oauth-callback?code=c&state=s&dash_token=t", true, false},
      {"zrdesign://oauth-callback?code=c&state=s&dash_token=%20", true, true},
      {"zrdesign://oauth-callback?code=%20&state=s", true, false},
      {"zrdesign://oauth-callback?code=c", true, false},
  };
  for (const Case& c : cases) {
    const QUrl url(QString::fromLatin1(c.link));
    EXPECT_EQ(isCanvasGoogleOAuthCallbackUri(url), c.callback) << c.link;
    EXPECT_EQ(parseCanvasGoogleOAuthCallback(url).has_value(), c.parsed) << c.link;
  }
  const auto parsed =
      parseCanvasGoogleOAuthCallback(QUrl("zrdesign://oauth-callback?code=%20c1%20&state=%20s1%20"));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"code":"c1","state":"s1"})");
}

}  // namespace
}  // namespace zr
