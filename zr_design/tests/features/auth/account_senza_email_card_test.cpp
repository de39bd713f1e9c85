#include "zr_design/src/features/auth/account_senza_email_card.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "zr_design/src/features/settings/velmora_link_screen.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using testing::waitUntil;

// The link panel while a guest account (an address the account service made up) is
// signed in.
class AccountSenzaEmailTest : public testing::LoginScreenTest {
 protected:
  void SetUp() override {
    testing::LoginScreenTest::SetUp();
    delete screen.data();
    const std::string guest = "ospite-7" + guestEmailSuffix().toStdString();
    server.addAccount(guest, "segreta99", "studio-ospite", "dash-ospite");
    ASSERT_TRUE(
        waitTask(container.notifier(canvasAuthProvider)
                     ->loginWithEmailPassword(QString::fromStdString(guest), QStringLiteral("segreta99"))));
    ASSERT_TRUE(container.read(canvasAuthProvider).senzaEmail());
    panel = new VelmoraLinkScreen(container, [this] { ++panelDone; });
    host.setChild(panel);
    host.show();
    server.clearRequests();
  }
  AccountSenzaEmailCard* card() const { return panel->findChild<AccountSenzaEmailCard*>(); }
  template <typename W = QWidget>
  W* in(const char* key) const {
    QTest::qWait(1);
    return card()->findChild<W*>(QString::fromLatin1(key));
  }
  void fill(const QString& name, const QString& email, const QString& password) {
    for (const auto& [key, text] :
         {std::pair{"senza_email_nome", name}, std::pair{"senza_email_email", email},
          std::pair{"senza_email_password", password}}) {
      QLineEdit* field = in<QLineEdit>(key);
      field->clear();
      QTest::keyClicks(field, text);
    }
  }
  QString errorText() const {
    auto* label = card()->findChild<QLabel*>(QStringLiteral("senza_email_errore"));
    return label ? label->text() : QString();
  }
  int completions() const {
    return static_cast<int>(server.requestsTo("POST", "/dash/auth/ospite/completa").size());
  }

  QPointer<VelmoraLinkScreen> panel;
  int panelDone = 0;
};

TEST_F(AccountSenzaEmailTest, TheGuestSeesOnlyItsCardAndSavesOnlyWithConsent) {
  EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("velmora_email")), nullptr);
  EXPECT_EQ(panel->findChild<QPushButton*>(QStringLiteral("velmora_scollega")), nullptr);
  EXPECT_FALSE(in<QPushButton>("senza_email_salva")->isEnabled());
  QTest::mouseClick(in<QCheckBox>("senza_email_consenso"), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(in<QPushButton>("senza_email_salva")->isEnabled());
}

TEST_F(AccountSenzaEmailTest, MissingFieldsAreNamedAndNothingIsSent) {
  fill(QStringLiteral("  "), QStringLiteral("bea@inchiostro.it"), QStringLiteral("password2"));
  waitTask(card()->_salva());
  EXPECT_EQ(errorText(), t("settings.senza_email_err_campi"));
  EXPECT_EQ(completions(), 0);
}

TEST_F(AccountSenzaEmailTest, ARefusalShowsItsTextAndKeepsTheFields) {
  server.queueReply("POST", "/dash/auth/ospite/completa",
                    {409, R"({"ok": false, "error": "account_exists"})"});
  fill(QStringLiteral("Bea"), QStringLiteral("bea@inchiostro.it"), QStringLiteral("password2"));
  waitTask(card()->_salva());
  EXPECT_EQ(errorText(), t("settings.senza_email_err_esiste"));
  EXPECT_FALSE(card()->busy());
  EXPECT_EQ(in<QLineEdit>("senza_email_email")->text(), "bea@inchiostro.it");
}

TEST_F(AccountSenzaEmailTest, SavingMakesARealAccountWaitingForConfirmation) {
  fill(QStringLiteral(" Bea "), QStringLiteral(" Bea@Inchiostro.it "), QStringLiteral("password2"));
  waitTask(card()->_salva());
  ASSERT_EQ(completions(), 1);
  const CanvasAuthState& state = container.read(canvasAuthProvider);
  EXPECT_EQ(state.email, "bea@inchiostro.it");
  EXPECT_TRUE(state.emailDaConfermare);
  EXPECT_TRUE(waitUntil([&] { return !card() || !card()->isVisibleTo(panel); }))
      << "the panel shows the linked account now";
  EXPECT_NE(panel->findChild<QPushButton*>(QStringLiteral("velmora_scollega")), nullptr);
}

TEST(AccountSenzaEmailMessages, TheServersCodeChoosesTheText) {
  const S& s = *S::current();
  auto failure = [](int status, const char* body) {
    return orv::HttpFailure(orv::HttpFailureKind::badResponse, QStringLiteral("status"),
                            orv::HttpReply{status, QByteArray(body), {}});
  };
  const struct {
    const char* body;
    const char* key;
  } cases[] = {{R"({"error": "account_exists"})", "settings.senza_email_err_esiste"},
               {R"({"error": "invalid_email"})", "settings.senza_email_err_email"},
               {R"({"error": "password_too_short"})", "settings.senza_email_err_password"},
               {R"({"error": "password_weak"})", "settings.senza_email_err_password"},
               {R"({"error": "boom"})", "settings.senza_email_err_generico"},
               {"not json", "settings.senza_email_err_generico"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AccountSenzaEmailCard::_messaggio(s, failure(400, c.body)), s.t(QString::fromLatin1(c.key)))
        << c.body;
  }
  EXPECT_EQ(AccountSenzaEmailCard::_messaggio(s, std::runtime_error("offline")),
            s.t("settings.senza_email_err_generico"));
}

}  // namespace
}  // namespace zr
