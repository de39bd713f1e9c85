#include "zr_design/src/avvio_design.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using AvvioDesignTest = testing::StudioTest;

TEST_F(AvvioDesignTest, AFirstStartRunsEveryStepInOrderInItalian) {
  orv::ui::richiediAccensioneMotore(false);
  start();
  EXPECT_EQ(steps,
            QStringList({"preferenze", "lingua:it", "CanvasI18n", "versione", "canvas_i18n", "container",
                         "api.init", "trace", "auth.init", "cloud", "possesso", "motore", "impronta"}));
  EXPECT_EQ(S::current()->lang(), "it");
  EXPECT_EQ(orv::ui::S::current()->lang(), "it");
  EXPECT_EQ(orv::ui::CanvasI18n::instance().t(QStringLiteral("tenancy.retry")), "Riprova");
  // The client is the one the rest of the studio reads, registered against the stand-in.
  EXPECT_TRUE(container->read(apiClientProvider)->hasDeviceToken());
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/auth/device").size(), 1u);
  EXPECT_TRUE(orv::ui::accensioneRichiesta());
  EXPECT_FALSE(container->read(canvasAuthProvider).isLoggedIn);
}

TEST_F(AvvioDesignTest, TheStoredLanguageLoadsAllFourTables) {
  ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_lang"), QStringLiteral("en")));
  start();
  EXPECT_TRUE(steps.contains("lingua:en"));
  EXPECT_EQ(S::current()->lang(), "en");
  EXPECT_EQ(orv::ui::S::current()->lang(), "en");
  EXPECT_EQ(orv::ui::CanvasI18n::instance().t(QStringLiteral("tenancy.retry")), "Retry");
}

TEST_F(AvvioDesignTest, AnUnreachableBackEndIsLoggedAndSkipsTheRestOfItsBlockOnly) {
  orv::ui::richiediAccensioneMotore(false);
  start(unreachableApi());
  EXPECT_FALSE(steps.contains("auth.init"));
  EXPECT_EQ(steps.mid(steps.indexOf("api.init")), QStringList({"api.init", "motore", "impronta"}));
  EXPECT_TRUE(orv::ui::accensioneRichiesta());
  const QStringList failures =
      logged.filter(QStringLiteral("ZR Design: API init failed (avvia orv-canvas-api?): "));
  EXPECT_EQ(failures.size(), 1) << logged.join('\n').toStdString();
  const CanvasAuthState& auth = container->read(canvasAuthProvider);
  EXPECT_FALSE(auth.isLoggedIn);
  EXPECT_FALSE(auth.isLoading);
}

TEST_F(AvvioDesignTest, AStoredAccountSessionIsSignedInByTheStart) {
  server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
  orv::testing::waitTask(secure->write(QStringLiteral("orv_canvas_dash_token"), QStringLiteral("dash-ada")));
  ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_dash_studio_id"), QStringLiteral("studio-ada")));
  start();
  const CanvasAuthState& auth = container->read(canvasAuthProvider);
  EXPECT_TRUE(auth.isLoggedIn);
  EXPECT_EQ(auth.studioId, QStringLiteral("studio-ada"));
}

}  // namespace
}  // namespace zr
