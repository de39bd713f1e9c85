#include "zr_design/src/avvio_design.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/app_main.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using AvvioDesignTest = testing::StudioTest;

// Throws something that is no std::exception when the device token is read.
class ThrowingSecureStore final : public orv::SecureStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    if (key == QLatin1String("orv_canvas_device_token")) throw 7;
    co_return std::nullopt;
  }
  QCoro::Task<> write(QString, QString) override { co_return; }
  QCoro::Task<> remove(QString) override { co_return; }
};

// Preferences that fail on the first read the start-up makes.
class UnreadablePreferences final : public orv::Preferences {
 public:
  std::optional<Value> read(const QString&) const override { throw std::runtime_error("disk gone"); }
  orv::Status write(const QString&, const Value&) override { return orv::Status::success(); }
  orv::Status remove(const QString&) override { return orv::Status::success(); }
  bool containsKey(const QString&) const override { return false; }
  QStringList keys() const override { return {}; }
};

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
  // The legal gate's question left as soon as the device was registered.
  EXPECT_TRUE(orv::testing::waitUntil(
      [this] { return server.requestsTo("GET", "/canvas/v1/legal/status").size() == 1u; }));
  EXPECT_TRUE(orv::ui::accensioneRichiesta());
  EXPECT_FALSE(container->read(canvasAuthProvider).isLoggedIn);
}

// A start hands the developer's back end over as a worker reads its certificate: it is asked
// for once, when the string tables are in place, and the client registers against it.
TEST_F(AvvioDesignTest, ABackEndStillArrivingIsTakenOnceTheTablesAreInPlace) {
  OpzioniAvvio opzioni;
  int asked = 0;
  QString tableWhenAsked;
  opzioni.apiInArrivo = [this, &asked, &tableWhenAsked] {
    ++asked;
    tableWhenAsked = orv::ui::CanvasI18n::instance().t(QStringLiteral("tenancy.retry"));
    return std::optional<ApiDiSviluppo>(standinApi());
  };
  start(std::move(opzioni));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tableWhenAsked, "Riprova");
  EXPECT_TRUE(container->read(apiClientProvider)->hasDeviceToken());
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/auth/device").size(), 1u);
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

TEST_F(AvvioDesignTest, WhateverTheBackEndBlockThrowsIsLoggedAndTheStartGoesOn) {
  orv::ui::richiediAccensioneMotore(false);
  secure = std::make_shared<ThrowingSecureStore>();
  start();
  EXPECT_EQ(steps.mid(steps.indexOf("api.init")), QStringList({"api.init", "motore", "impronta"}));
  EXPECT_EQ(logged.filter(QStringLiteral("ZR Design: API init failed (avvia orv-canvas-api?): ")).size(), 1)
      << logged.join('\n').toStdString();
  EXPECT_FALSE(container->read(canvasAuthProvider).isLoading);
}

TEST_F(AvvioDesignTest, AStartThatFailsEndsWithoutAContainerInsteadOfWaitingForEver) {
  OpzioniAvvio opzioni;
  opzioni.preferenze = std::make_shared<UnreadablePreferences>();
  opzioni.api = standinApi();
  opzioni.sostituzioni.push_back(orv::secureStoreProvider.overrideWithValue(secure));
  EXPECT_EQ(attendiAvvio(avviaDesign(std::move(opzioni))), nullptr);
  EXPECT_EQ(logged.filter(QStringLiteral("ZR Design: start-up failed: disk gone")).size(), 1)
      << logged.join('\n').toStdString();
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
