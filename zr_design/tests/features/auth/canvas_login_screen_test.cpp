#include "zr_design/src/features/auth/canvas_login_screen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "platform/src/json/json.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using orv::Json;
using orv::testing::waitTask;
using testing::kNotVerified;
using testing::LoginScreenTest;
using testing::slowSignIn;
using testing::waitUntil;

TEST_F(LoginScreenTest, SignInShowsARefusalInTheBoxAndClosesOnceSignedIn) {
  type("login_email", "ada@inchiostro.it");
  click("login_invia");  // no password: nothing is sent
  EXPECT_EQ(signIns(), 0);

  type("login_password", "wrong");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return !errorShown().isEmpty(); }));
  EXPECT_EQ(errorShown(), S::current()->auth(QStringLiteral("invalid_credentials")));
  EXPECT_EQ(done, 0);

  type("login_password", "password1");
  QTest::keyClick(find<QLineEdit>("login_password"), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return done > 0; }));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(signIns(), 2);
  EXPECT_TRUE(errorShown().isEmpty());
}

TEST_F(LoginScreenTest, WhileSigningInEveryActionIsDisabledButLeavingWithoutAnAccount) {
  server.setReply("POST", "/dash/auth/login-by-email", slowSignIn(300));
  type("login_email", "ada@inchiostro.it");
  type("login_password", "password1");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return container.read(canvasAuthProvider).isLoading; }));
  for (const char* key :
       {"login_invia", "login_password_dimenticata", "google-sign-in-button", "login_crea_account"}) {
    EXPECT_FALSE(find(key)->isEnabled()) << key;
  }
  EXPECT_TRUE(find<TastoPieno>("login_invia")->busy());
  EXPECT_TRUE(find("accesso_senza_account")->isEnabled());
  EXPECT_TRUE(find("apple-sign-in-button")->isHidden());
  ASSERT_TRUE(waitUntil([&] { return done > 0; }));
}

TEST_F(LoginScreenTest, LeavingWithoutAnAccountClearsTheErrorAndEnds) {
  type("login_email", "ada@inchiostro.it");
  type("login_password", "wrong");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return !errorShown().isEmpty(); }));
  click("accesso_senza_account");
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(container.read(canvasAuthProvider).error.has_value());
}

TEST_F(LoginScreenTest, SwitchingViewsKeepsWhatWasTyped) {
  type("login_email", "ada@inchiostro.it");
  type("login_password", "segreta12");
  click("login_crea_account");
  ASSERT_EQ(screen->vista(), CanvasLoginScreen::Vista::crea);
  EXPECT_EQ(find<QLineEdit>("login_email")->text(), "ada@inchiostro.it");
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "segreta12");
  type("reg_tuo_nome", "Ada");
  click("login_indietro");
  EXPECT_EQ(find<QLineEdit>("login_email")->text(), "ada@inchiostro.it");
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "segreta12");
  click("login_crea_account");
  EXPECT_EQ(find<QLineEdit>("reg_tuo_nome")->text(), "Ada");
  EXPECT_EQ(find<QLineEdit>("login_password")->echoMode(), QLineEdit::Password);
  find<QLineEdit>("login_password")->findChild<QAction*>(QStringLiteral("login_password_occhio"))->trigger();
  EXPECT_EQ(find<QLineEdit>("login_password")->echoMode(), QLineEdit::Normal);
}

TEST_F(LoginScreenTest, TheCreateFormNamesTheFirstBrokenRuleAndSendsNothing) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    const char* expected;  // none: every rule holds
  };
  const Case cases[] = {
      {"   ", "not-an-email", "short", "iscrizione.nome_manca"},
      {"Ada", "@inchiostro.it", "password1", "iscrizione.email_non_valida"},
      {"Ada", "ada@@inchiostro.it", "password1", "iscrizione.email_non_valida"},
      {"Ada", "ada@inchiostro", "password1", "iscrizione.email_non_valida"},
      {"Ada", "ada@.inchiostro.it", "password1", "iscrizione.email_non_valida"},
      {"Ada", "ada@inchiostro.it.", "password1", "iscrizione.email_non_valida"},
      {"Ada", "ada lo@inchiostro.it", "password1", "iscrizione.email_non_valida"},
      {"Ada", "bea@inchiostro.it", "1234567", "iscrizione.password_corta"},
  };
  click("login_crea_account");
  tickConsent();
  ASSERT_TRUE(find("login_invia")->isEnabled());
  for (const Case& c : cases) {
    type("reg_tuo_nome", c.name);
    type("login_email", c.email);
    type("login_password", c.password);
    click("login_invia");
    EXPECT_EQ(errorShown(), t(c.expected)) << c.name << " " << c.email << " " << c.password;
  }
  EXPECT_EQ(signUps(), 0);

  type("login_password", "12345678");  // eight characters pass
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return done > 0; }));
  EXPECT_EQ(signUps(), 1);
  EXPECT_TRUE(errorShown().isEmpty());
}

// The colour a button shows over the screen behind it, read beside its left edge, away
// from its label.
QColor fillOf(QWidget* button) {
  QWidget* window = button->window();
  const QPoint at = button->mapTo(window, QPoint(16, button->height() / 2));
  return window->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}

TEST_F(LoginScreenTest, WithoutConsentTheCreateButtonIsOffAndEnterDoesNothing) {
  click("login_crea_account");
  type("reg_tuo_nome", "Bea");
  type("login_email", "bea@inchiostro.it");
  type("login_password", "password1");
  EXPECT_FALSE(find("login_invia")->isEnabled());
  const QColor off = fillOf(find("login_invia"));
  QTest::keyClick(find<QLineEdit>("login_password"), Qt::Key_Return);
  QTest::qWait(50);
  EXPECT_EQ(signUps(), 0);
  EXPECT_TRUE(errorShown().isEmpty());
  tickConsent();
  EXPECT_TRUE(find("login_invia")->isEnabled());
  const QColor on = fillOf(find("login_invia"));
  const int apart =
      std::abs(on.red() - off.red()) + std::abs(on.green() - off.green()) + std::abs(on.blue() - off.blue());
  EXPECT_GT(apart, 150) << "the button switched off looks like the live one: " << off.name().toStdString()
                        << " against " << on.name().toStdString();
}

TEST_F(LoginScreenTest, AnExistingAccountSendsTheUserBackToSignInWithThePasswordEmptied) {
  click("login_crea_account");
  tickConsent();
  type("reg_tuo_nome", "Ada");
  type("login_email", "ada@inchiostro.it");
  type("login_password", "altra-password");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return screen->vista() == CanvasLoginScreen::Vista::scelta; }));
  EXPECT_EQ(errorShown(), t("iscrizione.account_esiste"));
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "");
  EXPECT_EQ(find<QLineEdit>("login_email")->text(), "ada@inchiostro.it");
  EXPECT_FALSE(container.read(canvasAuthProvider).error.has_value());
  EXPECT_EQ(done, 0);
}

TEST_F(LoginScreenTest, ErrorCodesReadAsTheirTexts) {
  const S& s = *S::current();
  const std::pair<const char*, QString> cases[] = {
      {"invalid_credentials", s.auth("invalid_credentials")},
      {"connection_error", s.auth("connection_error")},
      {"session_expired", s.auth("session_expired")},
      {"password_too_short", t("iscrizione.password_corta")},
      {"account_exists", t("iscrizione.account_esiste")},
      {"signup_then_login", t("iscrizione.creato_ora_accedi")},
      {"signup_failed", t("iscrizione.non_creato")},
      {"fields_required", t("iscrizione.non_creato")},
      {"too_many_attempts", t("iscrizione.troppi_tentativi")},
      {"login_failed", s.auth("unknown_error")},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(CanvasLoginScreen::_localizeError(s, code), text) << code;
  }
  EXPECT_EQ(CanvasLoginScreen::_localizeError(s, "login_failed", QStringLiteral("altro")), "altro");
  EXPECT_EQ(CanvasLoginScreen::_localizeError(s, "signup_failed", QStringLiteral("altro")),
            t("iscrizione.non_creato"));
  for (const QString& text : [&] {
         QStringList all;
         for (const auto& c : cases) all << c.second;
         return all;
       }()) {
    EXPECT_FALSE(text.startsWith(QStringLiteral("iscrizione.")) || text.startsWith(QStringLiteral("auth.")))
        << "missing from the table: " << text.toStdString();
  }
}

TEST_F(LoginScreenTest, AnUnconfirmedEmailOpensOneCodeDialogThatSignsInWithTheCode) {
  server.setReply("GET", "/dash/auth/me", kNotVerified);
  type("login_email", "ada@inchiostro.it");
  type("login_password", "password1");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  EXPECT_TRUE(errorShown().isEmpty());  // never in the box

  // A second sign-in ending the same way leaves the one dialog alone.
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return !container.read(canvasAuthProvider).isLoading; }));
  QTest::qWait(50);
  EXPECT_EQ(screen->findChildren<CodiceConfermaDialog*>().size(), 1);

  server.clearReplies();
  QLineEdit* code = dialog()->findChild<QLineEdit*>(QStringLiteral("conferma-email-codice"));
  auto* confirm = dialog()->findChild<QPushButton*>(QStringLiteral("conferma-email-invia"));
  QTest::keyClicks(code, "12a345");  // digits only
  EXPECT_EQ(code->text(), "12345");
  EXPECT_FALSE(confirm->isEnabled());
  QTest::keyClicks(code, "6");
  EXPECT_TRUE(confirm->isEnabled());
  QTest::mouseClick(confirm, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return done > 0; }));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
}

TEST_F(LoginScreenTest, SkippingTheCodeDropsThePendingSignIn) {
  server.setReply("GET", "/dash/auth/me", kNotVerified);
  type("login_email", "ada@inchiostro.it");
  type("login_password", "password1");
  click("login_invia");
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("conferma-email-salta")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !container.read(canvasAuthProvider).error.has_value(); }));
  EXPECT_FALSE(container.notifier(canvasAuthProvider)->sessioneInAttesa.has_value());
  EXPECT_EQ(done, 0);

  // The next refusal of the same kind asks again.
  click("login_invia");
  EXPECT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
}

TEST_F(LoginScreenTest, TheColumnIsAtMost440WideFrom800Pixels) {
  for (const int width : {799, 800, 1200}) {
    host.resize(width, 1400);
    QApplication::processEvents();
    const int expected = width >= 800 ? 440 : width - 48;
    EXPECT_EQ(screen->view()->width(), expected) << width;
  }
}

TEST_F(LoginScreenTest, ClosingTheScreenWhileSigningInLeavesNothingBehind) {
  server.setReply("GET", "/dash/auth/me", kNotVerified);
  server.setReply("POST", "/dash/auth/login-by-email", slowSignIn(200));
  type("login_email", "ada@inchiostro.it");
  type("login_password", "password1");
  click("login_invia");
  delete screen.data();
  ASSERT_TRUE(waitUntil([&] { return !container.read(canvasAuthProvider).isLoading; }));
  QTest::qWait(50);
  EXPECT_EQ(container.read(canvasAuthProvider).error, "email_not_verified");
  EXPECT_TRUE(host.findChildren<CodiceConfermaDialog*>().isEmpty());
  EXPECT_EQ(host.pill(), nullptr);
  EXPECT_EQ(done, 0);
}

TEST_F(LoginScreenTest, ABiometricReplySignsInWithItsTokenOnlyWhenComplete) {
  const Json incomplete[] = {Json{{"token", " "}, {"studio_id", "studio-ada"}}, Json{{"token", "dash-ada"}}};
  for (const Json& reply : incomplete)
    EXPECT_FALSE(waitTask(screen->_entraConImpronta(reply))) << reply.dump();
  EXPECT_TRUE(waitTask(screen->_entraConImpronta(Json{{"token", " dash-ada "},
                                                      {"studio_id", "studio-ada"},
                                                      {"studio_name", "Ada Ink"},
                                                      {"email", "ada@inchiostro.it"}})));
  EXPECT_EQ(container.read(canvasAuthProvider).studioId, "studio-ada");
  EXPECT_TRUE(waitUntil([&] { return done > 0; }));
}

}  // namespace
}  // namespace zr
