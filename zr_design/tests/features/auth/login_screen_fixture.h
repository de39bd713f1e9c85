#pragma once

// A sign-in screen over the HTTPS stand-in, with the real Italian string tables, inside a
// notice host.

#include <gtest/gtest.h>

#include "zr_design/src/features/auth/canvas_login_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/asset_store.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/features/auth/accesso_modulo_email.h"
#include "zr_design/src/features/auth/codice_conferma_dialog.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/tests/core/api/standin_fixture.h"
#include "zr_design/tests/core/auth/auth_test_support.h"

namespace zr::testing {

using orv::testing::waitTask;

inline const standin::CannedReply kNotVerified{401, R"({"ok": false, "error": "email_not_verified"})"};

// Ada's own sign-in reply, late.
inline standin::CannedReply slowSignIn(int ms) {
  standin::CannedReply reply{200, R"({"ok": true, "token": "dash-ada", "studio_id": "studio-ada"})"};
  reply.delay = std::chrono::milliseconds(ms);
  return reply;
}

class LoginScreenTest : public ::testing::Test, public StandinClient {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    S::makeCurrent(waitTask(S::read(QStringLiteral("it"))));
    server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
    waitTask(api->init());
    server.clearRequests();
    host.resize(1000, 900);
    open();
  }
  void TearDown() override {
    delete screen.data();
    orv::AssetStore::instance().setRoot(previousAssets);
    S::makeCurrent(previousStrings);
  }

  void open() {
    screen = new CanvasLoginScreen(container, [this] { ++done; });
    host.setChild(screen);
    host.show();
  }
  template <typename W = QWidget>
  W* find(const char* key) const {
    W* widget = screen->findChild<W*>(QString::fromLatin1(key));
    EXPECT_NE(widget, nullptr) << key;
    return widget;
  }
  void type(const char* key, const QString& text) {
    QLineEdit* field = find<QLineEdit>(key);
    field->clear();
    QTest::keyClicks(field, text);
  }
  void click(const char* key) { QTest::mouseClick(find<QPushButton>(key), Qt::LeftButton); }
  // The error box's text, empty while it is hidden.
  QString errorShown() const {
    auto* box = screen->findChild<_RiquadroErrore*>(QStringLiteral("accesso-errore"));
    return box && box->isVisibleTo(screen) ? box->message() : QString();
  }
  void tickConsent() { QTest::mouseClick(find<QCheckBox>("legal-consent-checkbox"), Qt::LeftButton); }
  static QString t(const char* key) { return S::current()->t(QString::fromLatin1(key)); }
  int signUps() const {
    return static_cast<int>(server.requestsTo("POST", "/dash/auth/register-studio").size());
  }
  int signIns() const {
    return static_cast<int>(server.requestsTo("POST", "/dash/auth/login-by-email").size());
  }
  CodiceConfermaDialog* dialog() const { return screen->findChild<CodiceConfermaDialog*>(); }

  std::shared_ptr<ApiClient> api{makeClient()};
  // The biometric lock on an in-process prompt; until a test loads it, it reports no support.
  std::shared_ptr<orv::impronta::AutenticazioneDiProva> prompt =
      std::make_shared<orv::impronta::AutenticazioneDiProva>();
  orv::ManualTimerService timers;
  std::shared_ptr<orv::impronta::ImprontaController> impronta =
      std::make_shared<orv::impronta::ImprontaController>(
          std::make_unique<orv::impronta::SbloccoDiSistema>(prompt, timers), timers.clock());
  orv::ProviderContainer container{{
      apiClientProvider.overrideWithValue(api),
      // The test's own preferences, so the owner cached by one test never answers in another.
      orv::preferencesProvider.overrideWithValue(std::shared_ptr<orv::Preferences>(prefs)),
      orv::secureStoreProvider.overrideWithValue(std::shared_ptr<orv::SecureStore>(secure)),
      improntaAccessoDesignControllerProvider.overrideWithValue(impronta),
      authOverClient(api),
  }};
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
  const std::shared_ptr<const S> previousStrings = S::current();
  orv::ui::PortaAvvisi host;
  QPointer<CanvasLoginScreen> screen;
  int done = 0;
};

}  // namespace zr::testing
