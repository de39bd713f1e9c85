#include "zr_design/src/auth_gate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::ui::CanvasStorageStage;
using testing::waitUntil;

class AuthGateTest : public testing::LoginScreenTest {
 protected:
  void SetUp() override {
    orv::ui::CanvasStorageBootstrap::reset();
    testing::LoginScreenTest::SetUp();
    delete screen.data();  // the gate makes its own
  }
  void TearDown() override {
    delete gate;
    orv::ui::CanvasStorageBootstrap::reset();
    testing::LoginScreenTest::TearDown();
  }
  void openGate() {
    gate = new AuthGate(
        container,
        [this](QWidget* parent) {
          ++hostsBuilt;
          auto* app = new QLabel(QStringLiteral("app"), parent);
          app->setObjectName(QStringLiteral("app_host"));
          return app;
        },
        nullptr);
    host.setChild(gate);
  }
  bool appShown() const { return gate->findChild<QLabel*>(QStringLiteral("app_host")) != nullptr; }
  QString shownKey() const { return gate->storageGate() ? gate->storageGate()->key() : QString(); }
  CanvasLoginScreen* login() const { return qobject_cast<CanvasLoginScreen*>(gate->shown()); }
  QPushButton* button(const char* key) const {
    return gate->findChild<QPushButton*>(QString::fromLatin1(key));
  }
  CanvasAuthNotifier& auth() { return *container.notifier(canvasAuthProvider); }

  QPointer<AuthGate> gate;
  int hostsBuilt = 0;
};

TEST_F(AuthGateTest, TheKeyNamesTheAccountOrTheDevice) {
  CanvasAuthState state;
  EXPECT_EQ(AuthGate::chiaveArchivio(state), "dispositivo");
  state.isLoggedIn = true;
  EXPECT_EQ(AuthGate::chiaveArchivio(state), "account:");
  state.studioId = QStringLiteral("studio-ada");
  EXPECT_EQ(AuthGate::chiaveArchivio(state), "account:studio-ada");
}

TEST_F(AuthGateTest, ADeviceStartResolvesStorageThenShowsTheApplication) {
  openGate();
  EXPECT_EQ(shownKey(), "dispositivo");
  ASSERT_TRUE(waitUntil([&] { return appShown(); }));
  EXPECT_EQ(hostsBuilt, 1);
  EXPECT_TRUE(container.read(orv::ui::canvasTenancyProvider).has_value());
}

TEST_F(AuthGateTest, AnOpenAccountSessionStartsInItsOwnLibrary) {
  ASSERT_TRUE(waitTask(auth().loginWithEmailPassword("ada@inchiostro.it", "password1")));
  openGate();
  EXPECT_EQ(shownKey(), "account:studio-ada");
  EXPECT_TRUE(waitUntil([&] { return appShown(); }));
}

TEST_F(AuthGateTest, AnExpiredSessionAsksForTheSignInAndLeavingItReturnsToTheDevice) {
  ASSERT_TRUE(waitTask(auth().loginWithEmailPassword("ada@inchiostro.it", "password1")));
  openGate();
  ASSERT_TRUE(waitUntil([&] { return appShown(); }));
  auth().setState(CanvasAuthState::sessionExpired());
  ASSERT_NE(login(), nullptr);
  QTest::mouseClick(login()->findChild<QPushButton*>(QStringLiteral("accesso_senza_account")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return shownKey() == "dispositivo"; }));
  EXPECT_TRUE(waitUntil([&] { return appShown(); }));

  // Signing in from the expired state goes to the account's library.
  auth().setState(CanvasAuthState::sessionExpired());
  ASSERT_NE(login(), nullptr);
  ASSERT_TRUE(waitTask(auth().loginWithEmailPassword("ada@inchiostro.it", "password1")));
  EXPECT_TRUE(waitUntil([&] { return shownKey() == "account:studio-ada"; }));
}

TEST_F(AuthGateTest, StorageFailuresOfferTheWayOutTheyAllow) {
  struct Case {
    standin::CannedReply reply;
    const char* message;
    bool retry;
    bool logout;
  };
  const Case cases[] = {
      {{503, R"({"error": "federation_unavailable"})"}, "tenancy.offline", true, false},
      {{401, R"({"error": "unauthorized"})"}, "tenancy.session_expired", false, true},
  };
  for (const Case& c : cases) {
    orv::ui::CanvasStorageBootstrap::reset();
    server.setReply("GET", "/canvas/v1/identity", c.reply);
    openGate();
    ASSERT_TRUE(waitUntil([&] { return button("storage_gate_riprova") || button("storage_gate_esci"); }))
        << c.message;
    EXPECT_EQ(gate->findChild<QLabel*>(QStringLiteral("storage_gate_messaggio"))->text(),
              orv::ui::CanvasI18n::instance().t(QString::fromLatin1(c.message)));
    EXPECT_EQ(button("storage_gate_riprova") != nullptr, c.retry) << c.message;
    EXPECT_EQ(button("storage_gate_esci") != nullptr, c.logout) << c.message;
    delete gate;
  }

  // Once the back end answers again, the retry reaches the application.
  server.clearReplies();
  orv::ui::CanvasStorageBootstrap::reset();
  server.setReply("GET", "/canvas/v1/identity", cases[0].reply);
  openGate();
  ASSERT_TRUE(waitUntil([&] { return button("storage_gate_riprova") != nullptr; }));
  server.clearReplies();
  QTest::mouseClick(button("storage_gate_riprova"), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return appShown(); }));
}

TEST_F(AuthGateTest, ADeviceLibraryMovedIntoAnAccountAsksForTheSignInInsteadOfWaitingForEver) {
  openGate();
  ASSERT_TRUE(waitUntil([&] { return appShown(); }));
  const QString device = container.read(orv::ui::canvasTenancyProvider)->namespaceName();
  delete gate;
  // As after the device's library was moved into the account and its session then expired.
  ASSERT_TRUE(prefs->setString(QLatin1String(orv::ui::kNamespaceSealsKey),
                               QStringLiteral(R"({"%1": "usr.studio-ada"})").arg(device)));
  orv::ui::CanvasStorageBootstrap::reset();
  openGate();
  ASSERT_TRUE(waitUntil([&] { return button("storage_gate_accedi") != nullptr; }));
  EXPECT_EQ(gate->findChild<QLabel*>(QStringLiteral("storage_gate_messaggio"))->text(),
            orv::ui::CanvasI18n::instance().t(QStringLiteral("tenancy.moved")));
  EXPECT_EQ(button("storage_gate_esci"), nullptr);  // signing out of the device comes back here
  EXPECT_EQ(button("storage_gate_riprova"), nullptr);
  EXPECT_EQ(hostsBuilt, 1);

  QTest::mouseClick(button("storage_gate_accedi"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return login() != nullptr; }));
  ASSERT_TRUE(waitTask(auth().loginWithEmailPassword("ada@inchiostro.it", "password1")));
  ASSERT_TRUE(waitUntil([&] { return shownKey() == "account:studio-ada"; }));
  EXPECT_TRUE(waitUntil([&] { return appShown(); }));
  EXPECT_EQ(container.read(orv::ui::canvasTenancyProvider)->namespaceName(), "usr.studio-ada");
  orv::ui::PortfolioNamespace::forgetSeals();
}

TEST_F(AuthGateTest, SigningOutOfAnExpiredDeviceSessionResolvesStorageAgainUnderTheSameKey) {
  // The device session's token is refused: the only way out is to sign out, which keeps the
  // device key, so the gate must resolve again by itself rather than wait for a new key.
  server.setReply("GET", "/canvas/v1/identity", {401, R"({"error": "unauthorized"})"});
  openGate();
  ASSERT_TRUE(waitUntil([&] { return button("storage_gate_esci") != nullptr; }));
  EXPECT_EQ(shownKey(), "dispositivo");
  server.clearReplies();
  QTest::mouseClick(button("storage_gate_esci"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return appShown(); }));
  EXPECT_EQ(shownKey(), "dispositivo");
  EXPECT_EQ(hostsBuilt, 1);
}

TEST_F(AuthGateTest, AFirstStartOfflineCanRetryOnceTheBackEndIsThere) {
  // No device token was ever issued: the start-up could not reach the back end.
  api->deviceToken.reset();
  openGate();
  ASSERT_TRUE(waitUntil([&] { return button("storage_gate_riprova") != nullptr; }));
  EXPECT_NE(button("storage_gate_esci"), nullptr);
  QTest::mouseClick(button("storage_gate_riprova"), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return appShown(); }));
  EXPECT_TRUE(api->hasDeviceToken());
}

}  // namespace
}  // namespace zr
