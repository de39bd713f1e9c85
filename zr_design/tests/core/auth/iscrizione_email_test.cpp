#include "zr_design/src/core/auth/iscrizione_email.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"

namespace zr {
namespace {

TEST(IscrizioneEmailTest, PlausibleAddresses) {
  struct Case {
    const char* text;
    bool plausible;
  } const cases[] = {
      {"ada@inchiostro.it", true},  {"  ada@inchiostro.it  ", true},       {"@inchiostro.it", false},
      {"ada@inchiostro", false},    {"ada@.inchiostro.it", false},         {"ada@inchiostro.it.", false},
      {"a@b@inchiostro.it", false}, {"ada lovelace@inchiostro.it", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(emailPlausibile(c.text), c.plausible) << c.text;
}

TEST(IscrizioneEmailTest, StudioIdsFromNames) {
  EXPECT_EQ(studioIdDaNome("  Inchiostro Nero & Figli. "), "inchiostro-nero-figli");
  EXPECT_EQ(studioIdDaNome("--Già--Fatto--"), "gi-fatto");
  EXPECT_EQ(studioIdDaNome("&&& ..."), "");
  EXPECT_EQ(studioIdDaNome(QString(60, 'a')).size(), 40);

  const QRegularExpression tail("^artist-[0-9a-f]{4}$");
  EXPECT_TRUE(tail.match(studioIdConCoda("&&&")).hasMatch()) << studioIdConCoda("&&&").toStdString();
  const QString longOne = studioIdConCoda(QString(60, 'b'));
  EXPECT_EQ(longOne.size(), 40);
  EXPECT_TRUE(longOne.startsWith(QString(35, 'b') + "-"));
}

TEST(IscrizioneEmailTest, DaysLeftToConfirm) {
  const QDateTime now = QDateTime::fromString("2026-12-16T10:00:00Z", Qt::ISODate);
  struct Case {
    qint64 secondsLeft;
    int days;
  } const cases[] = {{30, 0}, {-60, 0}, {10 * 3600, 1}, {24 * 3600, 1}, {25 * 3600, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(giorniPerConfermare(now.addSecs(c.secondsLeft), now), c.days) << c.secondsLeft;
  }
  EXPECT_FALSE(giorniPerConfermare(std::nullopt, now).has_value());
}

TEST(CanvasAuthStateTest, CopyRulesAndGuestAccounts) {
  CanvasAuthState pending;
  pending.isLoggedIn = true;
  pending.studioId = QStringLiteral("s");
  pending.emailDaConfermare = true;
  pending.verificaEntro = QDateTime::currentDateTimeUtc();
  pending.error = QStringLiteral("old");

  const CanvasAuthState cleared =
      pending.copyWith(CanvasAuthStateChanges().withError(QStringLiteral("new")).withoutError());
  EXPECT_FALSE(cleared.error.has_value());
  EXPECT_TRUE(cleared.isLoggedIn);
  EXPECT_EQ(cleared.studioId, "s");
  EXPECT_EQ(cleared.verificaEntro, pending.verificaEntro);  // kept while still pending
  const CanvasAuthState confirmed = pending.copyWith(
      CanvasAuthStateChanges().confirmationPending(false).deadline(QDateTime::currentDateTimeUtc()));
  EXPECT_FALSE(confirmed.verificaEntro.has_value());

  struct Case {
    bool loggedIn;
    std::optional<QString> email;
    bool guest;
  } const cases[] = {
      {true, std::nullopt, true},
      {true, QStringLiteral("  "), true},
      {true, QStringLiteral("x") + guestEmailSuffix().toUpper(), true},
      {true, QStringLiteral("ada@inchiostro.it"), false},
      {false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    CanvasAuthState state;
    state.isLoggedIn = c.loggedIn;
    state.email = c.email;
    EXPECT_EQ(state.senzaEmail(), c.guest) << c.email.value_or("none").toStdString();
  }
}

TEST(CanvasAuthStateTest, FailureTextsToCodes) {
  struct Case {
    const char* text;
    const char* code;
  } const cases[] = {
      {"bad response, status 401", "invalid_credentials"},
      {"status 401 after a receive timeout", "invalid_credentials"},
      {"invalid_credentials", "invalid_credentials"},
      {"SocketException: refused", "connection_error"},
      {"connection timeout", "connection_error"},
      {"connection error", "connection_error"},
      {"status 500", "unknown_error"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasAuthNotifier::_extractError(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace zr
