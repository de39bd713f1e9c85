#include "zr_design/src/legal_gate.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/asset_store.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/legal_status_read_ahead.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/legal/device_legal_prefs.h"
#include "zr_design/src/core/legal/documento_legale.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::testing::waitUntil;

enum class Token { none, device, account };

class LegalGateTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
    host.resize(800, 600);
    host.show();
  }
  void TearDown() override {
    delete gate.data();
    orv::AssetStore::instance().setRoot(previousAssets);
  }

  void hold(Token token) {
    if (token == Token::device) waitTask(api->ensureCanvasApiAuth());
    if (token == Token::account) waitTask(api->setDashSession("studio-ada", "dash-ada"));
    server.clearRequests();
  }
  void storeVersions(const char* privacy, const char* terms) {
    (void)prefs->setString(DeviceLegalPrefs::kPrivacyKey, QString::fromLatin1(privacy));
    (void)prefs->setString(DeviceLegalPrefs::kTermsKey, QString::fromLatin1(terms));
  }
  // Opens the gate and waits for its check.
  void open() {
    gate = new LegalGate(container, [this](QWidget* parent) {
      ++childrenBuilt;
      return new QLabel(QStringLiteral("editor"), parent);
    });
    host.setChild(gate);
    ASSERT_TRUE(waitUntil([&] { return !gate->checking(); }));
  }
  bool consentShown() const {
    return gate->findChild<QWidget*>(QStringLiteral("legal_consent_page")) != nullptr;
  }
  QPushButton* acceptButton() const {
    return gate->findChild<QPushButton*>(QStringLiteral("legal_accept_button"));
  }
  void tickAndAccept() {
    QTest::mouseClick(gate->findChild<QCheckBox*>(QStringLiteral("legal_accept_checkbox")), Qt::LeftButton);
    ASSERT_TRUE(acceptButton()->isEnabled());
    QTest::mouseClick(acceptButton(), Qt::LeftButton);
  }
  std::size_t accepts() const {
    return server.requestsTo("POST", "/canvas/v1/legal/accept").size() +
           server.requestsTo("POST", "/dash/legal/accept").size();
  }

  std::shared_ptr<ApiClient> api{makeClient()};
  orv::ProviderContainer container{{
      apiClientProvider.overrideWithValue(api),
      orv::preferencesProvider.overrideWithValue(std::shared_ptr<orv::Preferences>(prefs)),
  }};
  orv::ui::PortaAvvisi host;
  QPointer<LegalGate> gate;
  int childrenBuilt = 0;
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
};

TEST_F(LegalGateTest, TheDeviceAndTheBackEndDecideWhetherTheConsentPageShows) {
  struct Case {
    const char* name;
    Token token;
    std::optional<std::pair<const char*, const char*>> stored;
    // The status route's reply instead of the stand-in's own.
    std::optional<standin::CannedReply> status;
    bool consent;
  };
  const std::vector<Case> cases = {
      {"no token, never accepted", Token::none, std::nullopt, std::nullopt, true},
      {"no token, current versions", Token::none, std::make_pair("3.0", "1.1"), std::nullopt, false},
      {"no token, older terms", Token::none, std::make_pair("3.0", "1.0"), std::nullopt, true},
      {"device the back end knows accepted", Token::device, std::nullopt,
       standin::CannedReply{200, R"({"ok": true, "needs_acceptance": false})"}, false},
      {"device without an answer, never accepted", Token::device, std::nullopt,
       standin::CannedReply{200, R"({"ok": true})"}, true},
      {"device accepted here, the back end asks again", Token::device, std::make_pair("3.0", "1.1"),
       standin::CannedReply{200, R"({"ok": true, "needs_acceptance": true})"}, true},
      {"device accepted here, the back end down", Token::device, std::make_pair("3.0", "1.1"),
       standin::CannedReply{503, R"({"ok": false})"}, false},
      {"account without an answer", Token::account, std::nullopt,
       standin::CannedReply{200, R"({"ok": true})"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)prefs->remove(DeviceLegalPrefs::kPrivacyKey);
    (void)prefs->remove(DeviceLegalPrefs::kTermsKey);
    server.clearReplies();
    hold(c.token);
    if (c.stored) storeVersions(c.stored->first, c.stored->second);
    if (c.status) {
      server.setReply("GET", c.token == Token::account ? "/dash/legal/status" : "/canvas/v1/legal/status",
                      *c.status);
    }
    open();
    EXPECT_EQ(consentShown(), c.consent);
    EXPECT_EQ(childrenBuilt > 0, !c.consent);
    // An answer that lets the device through is remembered on it.
    if (!c.consent) {
      EXPECT_FALSE(DeviceLegalPrefs::needsAcceptance(*prefs));
    }
    delete gate.data();
    childrenBuilt = 0;
    waitTask(api->wipeLocalSession());
  }
}

TEST_F(LegalGateTest, AcceptingOpensTheEditorAtOnceAndTellsTheBackEnd) {
  hold(Token::device);
  open();
  ASSERT_TRUE(consentShown());
  EXPECT_FALSE(acceptButton()->isEnabled()) << "enabled before the box is ticked";
  tickAndAccept();
  EXPECT_EQ(childrenBuilt, 1);
  EXPECT_FALSE(DeviceLegalPrefs::needsAcceptance(*prefs));
  EXPECT_EQ(prefs->getString(DeviceLegalPrefs::kPrivacyKey), QStringLiteral("3.0"));
  EXPECT_EQ(prefs->getString(DeviceLegalPrefs::kTermsKey), QStringLiteral("1.1"));
  ASSERT_TRUE(waitUntil([&] { return !gate->submitting(); }));
  ASSERT_EQ(server.requestsTo("POST", "/canvas/v1/legal/accept").size(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/legal/accept")[0].body,
            R"({"privacy_version":"3.0","terms_version":"1.1"})");
  EXPECT_EQ(host.pill(), nullptr);
  // The next start of this device asks nobody's consent again.
  delete gate.data();
  childrenBuilt = 0;
  open();
  EXPECT_FALSE(consentShown());
}

TEST_F(LegalGateTest, WithoutATokenAcceptingSendsNothing) {
  open();
  ASSERT_TRUE(consentShown());
  tickAndAccept();
  ASSERT_TRUE(waitUntil([&] { return !gate->submitting(); }));
  EXPECT_EQ(childrenBuilt, 1);
  EXPECT_EQ(accepts(), 0u);
}

TEST_F(LegalGateTest, AnAcceptanceTheBackEndRefusesWarnsForSixSecondsAndKeepsTheEditor) {
  hold(Token::account);
  server.setReply("GET", "/dash/legal/status", {200, R"({"ok": true, "needs_acceptance": true})"});
  server.setReply("POST", "/dash/legal/accept", {500, R"({"ok": false})"});
  open();
  ASSERT_TRUE(consentShown());
  tickAndAccept();
  ASSERT_TRUE(waitUntil([&] { return host.pill() != nullptr; }));
  EXPECT_EQ(host.testo(), CanvasI18n::instance().t(QStringLiteral("legal.accept_sync_warning")));
  EXPECT_EQ(host.durataMs(), 6000);
  EXPECT_EQ(childrenBuilt, 1);
  EXPECT_FALSE(DeviceLegalPrefs::needsAcceptance(*prefs));
}

// The start-up asks as soon as the client holds its credential; the gate takes that answer
// once, and only for the credential it was asked with.
TEST_F(LegalGateTest, AnAnswerAskedAtStartIsTakenOnceForTheCredentialItWasAskedWith) {
  const char* const deviceStatus = "/canvas/v1/legal/status";
  const standin::CannedReply through{200, R"({"ok": true, "needs_acceptance": false})"};
  const standin::CannedReply again{200, R"({"ok": true, "needs_acceptance": true})"};
  hold(Token::device);
  server.queueReply("GET", deviceStatus, through);
  server.queueReply("GET", deviceStatus, again);
  container.read(legalStatusReadAheadProvider)->start(api);
  open();
  EXPECT_FALSE(consentShown()) << "the answer asked at start lets the device through";
  EXPECT_EQ(server.requestsTo("GET", deviceStatus).size(), 1u);
  delete gate.data();
  open();
  EXPECT_TRUE(consentShown()) << "a later gate asks the back end again";
  EXPECT_EQ(server.requestsTo("GET", deviceStatus).size(), 2u);
  delete gate.data();

  // Asked for the device, then an account signed in: the gate asks for the account.
  waitTask(api->wipeLocalSession());
  hold(Token::device);
  server.queueReply("GET", deviceStatus, through);
  container.read(legalStatusReadAheadProvider)->start(api);
  waitTask(api->setDashSession("studio-ada", "dash-ada"));
  server.setReply("GET", "/dash/legal/status", again);
  open();
  EXPECT_TRUE(consentShown());
  EXPECT_EQ(server.requestsTo("GET", "/dash/legal/status").size(), 1u);
}

TEST(LegalDocuments, SpanishHasItsOwnPagesEveryOtherLanguageTheEnglishOnes) {
  EXPECT_EQ(termsOfServiceUrlFor("es").path(), QStringLiteral("/terms/"));
  EXPECT_EQ(privacyPolicyUrlFor("es").path(), QStringLiteral("/privacy/"));
  for (const char* lang : {"it", "en", "de", ""}) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(termsOfServiceUrlFor(lang).path(), QStringLiteral("/terms/en/"));
    EXPECT_EQ(privacyPolicyUrlFor(lang).path(), QStringLiteral("/privacy/en/"));
  }
  EXPECT_EQ(termsOfServiceUrlFor("es").scheme(), QStringLiteral("https"));
}

}  // namespace
}  // namespace zr
