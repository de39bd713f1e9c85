#include "zr_design/src/features/impronta/account_ricordati_design.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/core/impronta/archivio_portachiavi_design.h"
#include "zr_design/src/core/impronta/porta_impronta_design.h"
#include "zr_design/src/features/impronta/allinea_impronta_accesso_design.h"
#include "zr_design/src/features/impronta/blocco_impronta.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using orv::impronta::ChiaveImpronta;
using orv::testing::waitTask;
using testing::waitUntil;

// The login screen with Ada remembered on this device: her key was registered by an
// earlier session of the studio, whose client is gone.
class AccountRicordatiTest : public testing::LoginScreenTest {
 protected:
  void SetUp() override {
    testing::LoginScreenTest::SetUp();
    // The first screen read the list while it was empty: this run starts anew.
    delete screen.data();
    container.invalidate(servizioImprontaAccessoDesignProvider);
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    waitTask(impronta->carica(prefs));
    auto earlier = std::make_shared<ApiClient>(
        ApiClientOptions{QString::fromStdString(server.baseUrl()),
                         std::make_shared<orv::MemoryPreferences>(),
                         std::make_shared<SecureTokenStorage>(earlierSecure, prefs),
                         standin::trusting(server),
                         {}});
    waitTask(earlier->init());
    waitTask(earlier->setDashSession(QStringLiteral("studio-ada"), QStringLiteral("dash-ada"),
                                     QStringLiteral("ada@inchiostro.it")));
    earlierPort = std::make_shared<PortaImprontaDesign>(earlier);
    orv::impronta::ServizioImprontaAccesso earlierService(
        earlierPort, std::make_shared<ArchivioPortachiaviDesign>(secure), clock);
    waitTask(earlierService.allinea({true, true, QStringLiteral("ada@inchiostro.it"),
                                     QStringLiteral("Ada Ink"), QStringLiteral("studio-ada")}));
    keyId = earlierService.account().at(0).keyId;
    reopen();
  }
  void reopen() {
    delete screen.data();
    open();
    ASSERT_TRUE(waitUntil([&] { return row() != nullptr; }));
  }
  QFrame* row() const { return screen->findChild<QFrame*>(QStringLiteral("entra_account_") + keyId); }
  void tap() { QTest::mouseClick(row(), Qt::LeftButton, {}, QPoint(10, 10)); }
  static QString ct(const char* key) { return CanvasI18n::instance().t(QString::fromLatin1(key)); }

  std::shared_ptr<orv::MemorySecureStore> earlierSecure = std::make_shared<orv::MemorySecureStore>();
  std::shared_ptr<PortaImprontaDesign> earlierPort;
  orv::ManualClock clock{1'700'000'000'000'000};
  QString keyId;
};

TEST_F(AccountRicordatiTest, OneTapSignsInAfterThePrompt) {
  EXPECT_EQ(row()->findChild<QLabel*>(QStringLiteral("nome_account"))->text(), "Ada Ink");
  tap();
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  EXPECT_TRUE(container.read(canvasAuthProvider).isLoggedIn);
  EXPECT_EQ(container.read(canvasAuthProvider).studioId, "studio-ada");
  ASSERT_EQ(prompt->motivi().size(), 1);
  EXPECT_TRUE(prompt->motivi()[0].contains("Ada Ink")) << prompt->motivi()[0].toStdString();
}

TEST_F(AccountRicordatiTest, ARefusedPromptSaysNothingAndSendsNothing) {
  prompt->setRisposta(false);
  server.clearRequests();
  tap();
  ASSERT_TRUE(waitUntil([&] { return prompt->motivi().size() == 1 && row() && row()->isEnabled(); }));
  QTest::qWait(50);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(host.testo().isEmpty());
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/impronta/sfida").empty());
}

TEST_F(AccountRicordatiTest, AKeyTheBackEndForgotIsForgottenHereWithAMessage) {
  waitTask(earlierPort->togli(keyId));
  tap();
  ASSERT_TRUE(waitUntil([&] { return !host.testo().isEmpty(); }));
  EXPECT_EQ(host.testo(), ct("impronta.entra_chiave_tolta"));
  EXPECT_TRUE(waitUntil([&] { return row() == nullptr; }));
  EXPECT_FALSE(secure->values().contains(ArchivioPortachiaviDesign::kChiave));
}

TEST_F(AccountRicordatiTest, AReplyWithoutATokenIsAFailedSignInAndKeepsTheRecord) {
  server.queueReply("POST", "/dash/auth/impronta/entra", {200, R"({"ok": true, "studio_id": "studio-ada"})"});
  tap();
  ASSERT_TRUE(waitUntil([&] { return !host.testo().isEmpty(); }));
  EXPECT_EQ(host.testo(), ct("impronta.entra_non_riuscito"));
  EXPECT_EQ(done, 0);
  EXPECT_NE(row(), nullptr);
}

TEST_F(AccountRicordatiTest, ForgettingAsksFirst) {
  for (const bool confirm : {false, true}) {
    auto* menu = screen->findChild<QToolButton*>(QStringLiteral("menu_account_") + keyId)->menu();
    menu->findChild<QAction*>(QStringLiteral("togli_account"))->trigger();
    QPushButton* answer = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      answer = screen->window()->findChild<QPushButton*>(confirm ? "togli_account_conferma"
                                                                 : "togli_account_annulla");
      return answer != nullptr;
    }));
    QTest::mouseClick(answer, Qt::LeftButton);
    if (!confirm) {
      QTest::qWait(20);
      EXPECT_NE(row(), nullptr) << "cancelling keeps the account";
    }
  }
  EXPECT_TRUE(waitUntil([&] { return row() == nullptr; }));
  EXPECT_EQ(server.improntaKeyIds().size(), 1u) << "the back end is not told";
}

TEST_F(AccountRicordatiTest, ADeviceWithoutSupportShowsNoAccounts) {
  prompt->setSupportata(false);
  waitTask(impronta->carica(prefs));
  QTest::qWait(1);
  EXPECT_EQ(row(), nullptr);
  EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("account_ricordati")), nullptr);
}

// With the check on, an account that signs in gets its own key once loading has ended.
TEST_F(AccountRicordatiTest, SigningInWithTheCheckOnRemembersTheAccount) {
  server.addAccount("bea@inchiostro.it", "password2", "studio-bea", "dash-bea");
  ASSERT_TRUE(waitTask(impronta->accendi(QStringLiteral("accendi"))));
  AllineaImprontaAccessoDesign align(container, nullptr);
  QTest::qWait(1);
  server.clearRequests();
  standin::CannedReply bea{
      200, R"({"ok": true, "token": "dash-bea", "studio_id": "studio-bea", "studio_name": "Bea"})"};
  bea.delay = std::chrono::milliseconds(150);
  server.queueReply("POST", "/dash/auth/login-by-email", bea);
  type("login_email", "bea@inchiostro.it");
  type("login_password", "password2");
  click("login_invia");
  ASSERT_TRUE(container.read(canvasAuthProvider).isLoading);
  QTest::qWait(50);
  EXPECT_TRUE(server.requestsTo("POST", "/dash/auth/impronta/registra").empty()) << "nothing while loading";
  ASSERT_TRUE(waitUntil([&] { return server.improntaKeyIds().size() == 2; }));
  const auto registra = server.requestsTo("POST", "/dash/auth/impronta/registra");
  ASSERT_EQ(registra.size(), 1u);
  ASSERT_TRUE(waitUntil([&] {
    return ChiaveImpronta::daTesto(secure->values().value(ArchivioPortachiaviDesign::kChiave)).size() == 2;
  }));
}

// The proposal over the signed-in studio follows a change of language.
TEST_F(AccountRicordatiTest, TheProposalSpeaksTheNewLanguage) {
  BloccoImprontaDesign lock(container, nullptr);
  lock.resize(800, 600);
  ASSERT_TRUE(waitTask(
      container.notifier(canvasAuthProvider)
          ->loginWithEmailPassword(QStringLiteral("ada@inchiostro.it"), QStringLiteral("password1"))));
  ASSERT_TRUE(waitUntil([&] { return lock.blocco()->proposta() != nullptr; }));
  EXPECT_EQ(lock.blocco()->proposta()->findChild<QPushButton*>("impronta.proposta_si")->text(),
            ct("impronta.proposta_si"));
  waitTask(container.notifier(localeProvider)->setLang(QStringLiteral("en")));
  ASSERT_TRUE(waitUntil([&] {
    PropostaImpronta* card = lock.blocco()->proposta();
    return card && card->findChild<QPushButton*>("impronta.proposta_si")->text() == "Turn on";
  }));
  waitTask(container.notifier(localeProvider)->setLang(QStringLiteral("it")));
}

TEST(NomeAccountTest, EmptyNamesFallBackToTheStudioId) {
  const struct {
    const char* nome;
    const char* studioId;
    const char* shown;
    const char* letter;
  } cases[] = {{" Ada Ink ", "studio-ada", "Ada Ink", "A"},
               {"", "studio-ada", "studio-ada", "S"},
               {"  ", "", "", "?"},
               {"élan", "x", "élan", "É"}};
  for (const auto& c : cases) {
    ChiaveImpronta record;
    record.nome = QString::fromUtf8(c.nome);
    record.studioId = QString::fromUtf8(c.studioId);
    EXPECT_EQ(nomeAccount(record), QString::fromUtf8(c.shown)) << c.nome;
    EXPECT_EQ(inizialeAccount(record), QString::fromUtf8(c.letter)) << c.nome;
  }
}

}  // namespace
}  // namespace zr
