#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "platform/src/json/json.h"
#include "zr_design/src/features/auth/apri_accesso.h"
#include "zr_design/src/features/auth/recupero_password_dialog.h"
#include "zr_design/src/features/auth/reimposta_password_dialog.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using orv::Json;
using testing::waitUntil;

const standin::CannedReply kOk{200, R"({"ok": true})"};

class PasswordRecoveryTest : public testing::LoginScreenTest {
 protected:
  template <typename D>
  D* dialogOf() const {
    return screen->findChild<D*>();
  }
  QLineEdit* field(QWidget* in, const char* key) const {
    auto* edit = in->findChild<QLineEdit*>(QString::fromLatin1(key));
    EXPECT_NE(edit, nullptr) << key;
    return edit;
  }
  void press(QWidget* in, const char* key) const {
    auto* button = in->findChild<QPushButton*>(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString notice() const { return host.testo(); }
  static QString auth(const char* key) { return S::current()->auth(QString::fromLatin1(key)); }

  // Opens the reset dialog through a sent recovery e-mail.
  ReimpostaPasswordDialog* openReset(const QString& email) {
    server.setReply("POST", "/dash/auth/forgot-password-by-email", kOk);
    type("login_email", email);
    click("login_password_dimenticata");
    press(dialogOf<RecuperoPasswordDialog>(), "recupero-invia");
    EXPECT_TRUE(waitUntil([&] { return dialogOf<ReimpostaPasswordDialog>() != nullptr; }));
    return dialogOf<ReimpostaPasswordDialog>();
  }
  void fillReset(ReimpostaPasswordDialog* dialog, const char* code, const char* password, const char* again) {
    QTest::keyClicks(field(dialog, "reimposta-codice"), code);
    QTest::keyClicks(field(dialog, "reimposta-password"), password);
    QTest::keyClicks(field(dialog, "reimposta-conferma"), again);
  }
  int resets() const {
    return static_cast<int>(server.requestsTo("POST", "/dash/auth/reset-password").size());
  }
};

TEST_F(PasswordRecoveryTest, TheForgotDialogStartsFromTheTypedEmailAndAsksForOne) {
  type("login_email", "  ada@inchiostro.it ");
  click("login_password_dimenticata");
  auto* dialog = dialogOf<RecuperoPasswordDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(field(dialog, "recupero-email")->text(), "ada@inchiostro.it");

  field(dialog, "recupero-email")->setText("   ");
  press(dialog, "recupero-invia");
  EXPECT_EQ(notice(), auth("forgot_password_email_required"));
  EXPECT_TRUE(host.errore());
  EXPECT_EQ(dialogOf<RecuperoPasswordDialog>(), dialog);  // still open
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/forgot-password-by-email").empty());
  press(dialog, "recupero-annulla");
  EXPECT_TRUE(waitUntil([&] { return dialogOf<RecuperoPasswordDialog>() == nullptr; }));
}

// The login screen opened from the settings covers the window with a page of its own: its
// notices (here the recovery dialog's missing e-mail) show on that page, over the screen.
TEST_F(PasswordRecoveryTest, TheLoginPageOverAWindowShowsTheScreensNotices) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  [[maybe_unused]] QCoro::Task<> open = apriAccessoSu(&window, container);
  auto* page = window.findChild<QWidget*>(QStringLiteral("pagina_accesso"));
  ASSERT_NE(page, nullptr);
  auto* login = page->findChild<QPushButton*>(QStringLiteral("login_password_dimenticata"));
  ASSERT_NE(login, nullptr);
  QTest::mouseClick(login, Qt::LeftButton);
  auto* dialog = page->findChild<RecuperoPasswordDialog*>();
  ASSERT_NE(dialog, nullptr);
  field(dialog, "recupero-email")->clear();
  press(dialog, "recupero-invia");
  auto* notices = page->findChild<orv::ui::PortaAvvisi*>();
  ASSERT_NE(notices, nullptr) << "nowhere on the page to show a notice";
  EXPECT_EQ(notices->testo(), auth("forgot_password_email_required"));
  EXPECT_TRUE(notices->errore());
  delete page;
}

// A dialog's filled button is as wide as its label and a margin on each side: its label
// never touches the button's edges.
TEST_F(PasswordRecoveryTest, TheSendButtonKeepsAMarginAroundItsLabel) {
  click("login_password_dimenticata");
  auto* dialog = dialogOf<RecuperoPasswordDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* send = dialog->findChild<QPushButton*>(QStringLiteral("recupero-invia"));
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(waitUntil([&] { return send->isVisible() && send->width() > 0; }));
  const QImage picture = send->grab().toImage();
  // The label is drawn in the page's light colour on the dark fill.
  int first = picture.width();
  int last = -1;
  for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) > 160 && qAlpha(picture.pixel(x, y)) > 200) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  ASSERT_LE(first, last) << "no label drawn";
  EXPECT_GE(first, 12) << "the label starts at the button's left edge";
  EXPECT_GE(picture.width() - 1 - last, 12) << "the label ends at the button's right edge";
}

TEST_F(PasswordRecoveryTest, ASentCodeFillsTheEmailUsedAndOpensTheResetDialog) {
  server.setReply("POST", "/dash/auth/forgot-password-by-email", kOk);
  type("login_email", "ada@inchiostro.it");
  click("login_password_dimenticata");
  auto* dialog = dialogOf<RecuperoPasswordDialog>();
  field(dialog, "recupero-email")->setText(" bea@inchiostro.it ");
  press(dialog, "recupero-invia");
  ASSERT_TRUE(waitUntil([&] { return dialogOf<ReimpostaPasswordDialog>() != nullptr; }));
  EXPECT_EQ(Json::parse(server.requestsTo("POST", "/dash/auth/forgot-password-by-email").at(0).body)["email"],
            "bea@inchiostro.it");
  EXPECT_EQ(find<QLineEdit>("login_email")->text(), "bea@inchiostro.it");
  EXPECT_EQ(notice(), auth("forgot_password_sent"));
  EXPECT_FALSE(host.errore());
}

TEST_F(PasswordRecoveryTest, ARefusedRecoveryShowsInTheBoxAndOpensNoResetDialog) {
  server.setReply("POST", "/dash/auth/forgot-password-by-email", standin::CannedReply{500, "{}"});
  type("login_email", "ada@inchiostro.it");
  click("login_password_dimenticata");
  press(dialogOf<RecuperoPasswordDialog>(), "recupero-invia");
  ASSERT_TRUE(waitUntil([&] { return !errorShown().isEmpty(); }));
  EXPECT_EQ(dialogOf<ReimpostaPasswordDialog>(), nullptr);
}

TEST_F(PasswordRecoveryTest, ResetChecksTheRepeatedPasswordThenSignsInWithTheNewOne) {
  ReimpostaPasswordDialog* dialog = openReset("ada@inchiostro.it");
  ASSERT_NE(dialog, nullptr);
  fillReset(dialog, "ab12cd9", "nuova-pass", "nuova-pas");
  EXPECT_EQ(field(dialog, "reimposta-codice")->text(), "AB12CD");  // six, in capitals
  press(dialog, "reimposta-invia");
  EXPECT_EQ(dialog->resetError(), auth("reset_password_mismatch"));
  EXPECT_EQ(resets(), 0);

  server.setReply("POST", "/dash/auth/reset-password", kOk);
  QTest::keyClicks(field(dialog, "reimposta-conferma"), "s");
  press(dialog, "reimposta-invia");
  ASSERT_TRUE(waitUntil([&] { return dialogOf<ReimpostaPasswordDialog>() == nullptr; }));
  EXPECT_EQ(resets(), 1);
  EXPECT_EQ(notice(), auth("reset_password_success"));
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "nuova-pass");
}

TEST_F(PasswordRecoveryTest, ARefusedResetKeepsTheDialogWithTheFailureInWords) {
  struct Case {
    standin::CannedReply reply;
    QString expected;
  };
  const Case cases[] = {
      {{200, R"({"ok": false})"}, auth("unknown_error")},  // no code of its own
      {{500, "{}"}, auth("unknown_error")},
      {{200, R"({"ok": false, "error": "too_many_attempts"})"}, t("iscrizione.troppi_tentativi")},
  };
  ReimpostaPasswordDialog* dialog = openReset("ada@inchiostro.it");
  ASSERT_NE(dialog, nullptr);
  fillReset(dialog, "AB12CD", "nuova-pass", "nuova-pass");
  for (const Case& c : cases) {
    server.setReply("POST", "/dash/auth/reset-password", c.reply);
    press(dialog, "reimposta-invia");
    ASSERT_TRUE(waitUntil([&] { return dialog->resetError().has_value(); }));
    EXPECT_EQ(*dialog->resetError(), c.expected) << c.reply.body;
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("reimposta-invia"))->isEnabled());
  }
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "");
}

TEST_F(PasswordRecoveryTest, ClosingTheResetDialogDuringTheRequestDropsItsOutcome) {
  ReimpostaPasswordDialog* dialog = openReset("ada@inchiostro.it");
  ASSERT_NE(dialog, nullptr);
  fillReset(dialog, "AB12CD", "nuova-pass", "nuova-pass");
  standin::CannedReply slow = kOk;
  slow.delay = std::chrono::milliseconds(200);
  server.setReply("POST", "/dash/auth/reset-password", slow);
  press(dialog, "reimposta-invia");
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("reimposta-invia"))->isEnabled());
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("reimposta-annulla"))->isEnabled());
  host.nascondi();
  dialog->reject();  // Escape, or a tap outside
  ASSERT_TRUE(waitUntil([&] { return resets() == 1 && !container.read(canvasAuthProvider).isLoading; }));
  QTest::qWait(50);
  EXPECT_EQ(find<QLineEdit>("login_password")->text(), "");
  EXPECT_EQ(host.pill(), nullptr);
}

TEST_F(PasswordRecoveryTest, TheLastStepAnswersTrueOnlyAfterConsent) {
  for (const bool confirm : {false, true}) {
    std::optional<std::optional<bool>> answer;
    auto run = [&]() -> QCoro::Task<> {
      answer = co_await mostraUltimoPasso(screen, QStringLiteral(" ada@x.it "));
    };
    run();
    auto* dialog = dialogOf<UltimoPassoDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* create = dialog->findChild<QPushButton*>(QStringLiteral("ultimo-passo-conferma"));
    auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("legal-consent-checkbox"));
    EXPECT_FALSE(create->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(create->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(create->isEnabled());
    if (confirm) {
      QTest::mouseClick(box, Qt::LeftButton);
      QTest::mouseClick(create, Qt::LeftButton);
    } else {
      press(dialog, "ultimo-passo-annulla");
    }
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, confirm ? std::optional<bool>(true) : std::nullopt);
  }
}

}  // namespace
}  // namespace zr
