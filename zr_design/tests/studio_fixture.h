#pragma once

// The studio's real start-up against the HTTPS stand-in, over in-memory preferences and
// secure store and the source tree's assets, recording the steps it runs.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <memory>

#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/load_canvas_localization.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/avvio_design.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr::testing {

class StudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    fixedAppVersion();
    orv::ui::CanvasStorageBootstrap::reset();
    orv::Logger::instance().setSink([this](const QString& line) { logged << line; });
  }
  void TearDown() override {
    container.reset();
    orv::ui::CanvasStorageBootstrap::reset();
    // The tables are the process's: the next test finds them Italian again.
    orv::testing::waitTask(S::load(QStringLiteral("it")));
    orv::testing::waitTask(CanvasI18n::load(QStringLiteral("it")));
    orv::testing::waitTask(orv::ui::loadCanvasLocalization(QStringLiteral("it")));
    orv::Logger::instance().setSink({});
    // The requests a test left going (an editor's first loads) end before their connections
    // close: a handshake under way would otherwise hold both threads.
    EXPECT_TRUE(QTest::qWaitFor([] { return orv::HttpSession::repliesInFlight() == 0; }, 30000));
    orv::HttpSession::closeIdleConnections();
    orv::AssetStore::instance().setRoot(previousAssets);
  }

  ApiDiSviluppo standinApi() const {
    return {QString::fromStdString(server.baseUrl()), standin::trusting(server)};
  }
  // A back end nobody answers at: every request is refused at once.
  static ApiDiSviluppo unreachableApi() { return {QStringLiteral("https://127.0.0.1:1"), std::nullopt}; }

  void start(std::optional<ApiDiSviluppo> api) {
    OpzioniAvvio opzioni;
    opzioni.api = std::move(api);
    start(std::move(opzioni));
  }
  // The given options with this fixture's preferences, secure store, library and steps.
  void start(OpzioniAvvio opzioni) {
    opzioni.preferenze = prefs;
    opzioni.sostituzioni.push_back(orv::secureStoreProvider.overrideWithValue(secure));
    opzioni.sostituzioni.push_back(orv::ui::libraryDataRootProvider.overrideWithValue(library.path()));
    opzioni.tappa = [this](const QString& step) { steps << step; };
    container = orv::testing::waitTask(avviaDesign(std::move(opzioni)));
  }
  void start() { start(standinApi()); }

  // A back end this studio's device already accepted the legal documents on.
  standin::BackendStandin server{standin::legalAlreadyAccepted()};
  // Where the studio's libraries keep their projects.
  orv::testing::TempDir library;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  std::shared_ptr<orv::SecureStore> secure = std::make_shared<orv::MemorySecureStore>();
  std::unique_ptr<orv::ProviderContainer> container;
  QStringList steps;
  QStringList logged;
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
};

}  // namespace zr::testing
