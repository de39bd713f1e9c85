#include "zr_design/src/features/settings/velmora_link_screen.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/src/json/json.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/settings/elimina_account_collegato_dialog.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

class VelmoraLinkTest : public testing::LoginScreenTest {
 protected:
  void openPanel() {
    panel = new VelmoraLinkScreen(container, [this] { ++panelDone; });
    host.setChild(panel);
  }
  void TearDown() override {
    delete panel.data();
    testing::LoginScreenTest::TearDown();
  }
  void typeIn(const char* key, const QString& text) {
    QTest::qWait(1);  // the fields of an earlier build are gone
    auto* field = panel->findChild<QLineEdit*>(QString::fromLatin1(key));
    ASSERT_NE(field, nullptr) << key;
    field->clear();
    QTest::keyClicks(field, text);
  }
  void press(const char* key) {
    QTest::qWait(1);
    auto* button = panel->findChild<QPushButton*>(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The label shown: a rebuilt panel's old widgets linger hidden until the event loop runs.
  QString labelText(const char* key) const {
    for (QLabel* label : panel->findChildren<QLabel*>(QString::fromLatin1(key))) {
      if (label->isVisibleTo(panel)) return label->text();
    }
    return {};
  }

  QPointer<VelmoraLinkScreen> panel;
  int panelDone = 0;
};

TEST_F(VelmoraLinkTest, LinkingSignsInThroughTheControllerSoTheStudioFollows) {
  openPanel();
  EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("velmora_studio"))->text(), "velmora");
  typeIn("velmora_studio", QStringLiteral("studio-ada"));
  typeIn("velmora_email", QStringLiteral(" ada@inchiostro.it "));
  typeIn("velmora_password", QStringLiteral("password1"));
  press("velmora_accedi");
  ASSERT_TRUE(waitUntil([&] { return panelDone == 1; }));
  const CanvasAuthState& state = container.read(canvasAuthProvider);
  EXPECT_TRUE(state.isLoggedIn) << "the gates see the account, not only the client";
  EXPECT_EQ(state.studioId, QStringLiteral("studio-ada"));
  EXPECT_TRUE(api->isVelmoraLinked());
  const auto sent = server.requestsTo("POST", "/dash/auth/login");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(orv::Json::parse(sent[0].body)["studio_id"], "studio-ada");

  // Linked: the account's row, then unlinking signs out and hands over.
  ASSERT_TRUE(waitUntil([&] { return !labelText("velmora_collegato").isEmpty(); }));
  EXPECT_EQ(labelText("velmora_collegato"), "ada@inchiostro.it  ·  studio-ada");
  press("velmora_scollega");
  ASSERT_TRUE(waitUntil([&] { return panelDone == 2; }));
  EXPECT_FALSE(container.read(canvasAuthProvider).isLoggedIn);
  EXPECT_FALSE(api->isVelmoraLinked());
}

TEST_F(VelmoraLinkTest, ARefusedSignInShowsItsTextAndKeepsTheFields) {
  openPanel();
  typeIn("velmora_email", QStringLiteral("ada@inchiostro.it"));
  typeIn("velmora_password", QStringLiteral("wrong"));
  press("velmora_accedi");
  ASSERT_TRUE(waitUntil([&] { return !panel->busy() && panel->error().has_value(); }));
  // A widget added to a shown panel shows on the next turn of the event loop.
  ASSERT_TRUE(waitUntil([&] { return !labelText("velmora_errore").isEmpty(); }));
  EXPECT_EQ(labelText("velmora_errore"), S::current()->t(QStringLiteral("settings.velmora_err_credentials")));
  EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("velmora_password"))->text(), "wrong");
  EXPECT_EQ(panelDone, 0);
  EXPECT_FALSE(container.read(canvasAuthProvider).isLoggedIn);
}

TEST(VelmoraLinkErrors, FourOhOneComesBeforeTimeout) {
  const S& s = *S::current();
  EXPECT_EQ(VelmoraLinkScreen::_friendlyError(s, "HTTP 401 after timeout"),
            s.t("settings.velmora_err_credentials"));
  EXPECT_EQ(VelmoraLinkScreen::_friendlyError(s, "timeout"), s.t("settings.velmora_err_unreachable"));
  EXPECT_EQ(VelmoraLinkScreen::_friendlyError(s, "velmora_login_no_token"), "velmora_login_no_token");
}

QCoro::Task<QString> failingCode() {
  throw std::runtime_error("delete_code_failed");
  co_return QString();
}

class DeleteLinkedAccountTest : public VelmoraLinkTest {
 protected:
  // A member, not a lambda: the coroutine outlives the call that starts it.
  QCoro::Task<> runDialog(EliminaAccountCollegatoDialog::ChiediCodice ask) {
    auto shown = mostraEliminaAccountCollegato(&host, CanvasI18n::instance(), QStringLiteral("studio-1"),
                                               QStringLiteral("Annulla"), std::move(ask));
    answer = co_await std::move(shown);
    finished = true;
  }
  QCoro::Task<QString> sendCode() { co_return sentTo; }
  void open(EliminaAccountCollegatoDialog::ChiediCodice ask = {}) {
    if (!ask) ask = [this] { return sendCode(); };
    runDialog(std::move(ask));
    dialog = host.findChild<EliminaAccountCollegatoDialog*>();
    ASSERT_NE(dialog, nullptr);
  }
  void put(const char* key, const QString& text) {
    auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(key));
    ASSERT_NE(field, nullptr) << key;
    field->setText(text);
  }
  void click(const char* key) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
  }

  QPointer<EliminaAccountCollegatoDialog> dialog;
  std::optional<ConfermaEliminaCollegato> answer;
  bool finished = false;
  QString sentTo = QStringLiteral("ada@inchiostro.it");
};

TEST_F(DeleteLinkedAccountTest, ThePasswordAsTypedOnlyWithTheWordAndTheStudio) {
  open();
  put("elimina-password", QStringLiteral("   "));
  for (const char* word : {"delete", "DELETE!"}) {
    put("elimina-delete", QString::fromLatin1(word));
    click("elimina-conferma");
    EXPECT_FALSE(finished) << word;
  }
  put("elimina-delete", QStringLiteral("DELETE "));
  put("elimina-studio", QStringLiteral("studio-2"));
  click("elimina-conferma");
  EXPECT_FALSE(finished) << "the studio id must match";
  put("elimina-studio", QStringLiteral(" studio-1 "));
  click("elimina-conferma");
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->password, "   ");
  EXPECT_EQ(answer->codiceEmail, "");
}

TEST_F(DeleteLinkedAccountTest, ACodeReplacesThePasswordAndMustHoldMoreThanSpaces) {
  sentTo.clear();  // the back end named no address
  open();
  put("elimina-password", QStringLiteral("secret"));
  click("elimina-chiedi-codice");
  ASSERT_TRUE(
      waitUntil([&] { return dialog->findChild<QLineEdit*>(QStringLiteral("elimina-codice")) != nullptr; }));
  QTest::qWait(10);
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("elimina-password")), nullptr);
  put("elimina-delete", QStringLiteral("DELETE"));
  put("elimina-codice", QStringLiteral("   "));
  click("elimina-conferma");
  EXPECT_FALSE(finished);
  put("elimina-codice", QStringLiteral(" 123456 "));
  click("elimina-conferma");
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->codiceEmail, "123456");
  EXPECT_EQ(answer->password, "") << "the password typed before the code is not sent";
}

TEST_F(DeleteLinkedAccountTest, AFailedCodeRequestSaysSoAndCanBeAskedAgain) {
  open([] { return failingCode(); });
  click("elimina-chiedi-codice");
  ASSERT_TRUE(waitUntil(
      [&] { return dialog->findChild<QLabel*>(QStringLiteral("elimina-errore-codice")) != nullptr; }));
  QTest::qWait(10);
  EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("elimina-chiedi-codice"))->isEnabled());
  click("elimina-annulla");
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace zr
