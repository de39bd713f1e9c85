#include "zr_design/src/features/settings/canvas_usage_screens.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/asset_store.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::testing::waitUntil;

TEST(CanvasUsageReport, WhatTheServerPartShows) {
  EXPECT_FALSE(CanvasUsageScreen::usableReport({{"monthly_cost_usd", 3}}));
  EXPECT_FALSE(CanvasUsageScreen::usableReport({{"platform_billed_cents", 3}}));
  EXPECT_TRUE(CanvasUsageScreen::usableReport({{"platform_ops", 0}}));
  EXPECT_TRUE(CanvasUsageScreen::usableReport({{"period_spent_cents", 0}}));
  EXPECT_EQ(CanvasUsageScreen::spentText({{"platform_billed_cents", 1234}}), QStringLiteral("€12.34"));
  EXPECT_EQ(CanvasUsageScreen::spentText({{"period_spent_cents", 5}, {"platform_billed_cents", 1234}}),
            QStringLiteral("€0.05"));
  EXPECT_EQ(CanvasUsageScreen::spentText({{"period_spent_cents", "12"}, {"platform_billed_cents", 1234}}),
            std::nullopt);
  EXPECT_EQ(CanvasUsageScreen::dollars(0.5, 3), QStringLiteral("$0.500"));
  const auto rows = CanvasUsageScreen::localRows(
      {{QStringLiteral("stencil"), 0}, {QStringLiteral("generate"), 3}, {QStringLiteral("sconosciuta"), 5}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("generate"), qint64(3)));
}

class UsageScreensTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    waitTask(api->ensureCanvasApiAuth());
    host.resize(500, 800);
    host.show();
  }
  void TearDown() override { orv::AssetStore::instance().setRoot(previousAssets); }
  QStringList values(QWidget* screen) const {
    QStringList shown;
    for (auto* label : screen->findChildren<QLabel*>(QStringLiteral("usage_figure_value")))
      shown << label->text();
    return shown;
  }

  std::shared_ptr<ApiClient> api{makeClient()};
  orv::ProviderContainer container{{
      apiClientProvider.overrideWithValue(api),
      orv::preferencesProvider.overrideWithValue(std::shared_ptr<orv::Preferences>(prefs)),
  }};
  orv::ui::PortaAvvisi host;
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
};

TEST_F(UsageScreensTest, TheReportKeepsTheLastUsableServerAnswer) {
  server.setReply("GET", "/canvas/v1/me/usage",
                  {200, R"({"ok": true, "platform_billed_cents": 1234, "platform_ops": 7,
                            "operations": [{"count": 2}, {"name": "stencil", "cost": 0.5}]})"});
  auto* screen = new CanvasUsageScreen(container);
  host.setChild(screen);
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  EXPECT_EQ(values(screen), (QStringList{"€12.34", "7", "2", "0", "$0.00", "0"}));
  EXPECT_NE(screen->findChild<QLabel*>(QStringLiteral("usage_no_ops")), nullptr);
  server.setReply("GET", "/canvas/v1/me/usage", {200, "{}"});
  screen->_load();
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  EXPECT_EQ(values(screen).first(), QStringLiteral("€12.34"));
}

TEST_F(UsageScreensTest, TheServerScreenShowsTheAddressAndWhyTheKeysDoNotAnswer) {
  struct Case {
    const char* reply;
    std::optional<QString> error;
  };
  const std::vector<Case> cases = {
      {R"({"ok": true})", std::nullopt},
      {R"({})", std::nullopt},
      {R"({"ok": false})", QStringLiteral("key_status_unavailable")},
      {R"({"ok": false, "error": "openai_key_missing"})", QStringLiteral("openai_key_missing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.setReply("GET", "/canvas/v1/me/keys", {200, c.reply});
    auto* screen = new CanvasBackendSettingsScreen(container);
    host.setChild(screen);
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
    EXPECT_EQ(screen->error(), c.error);
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("backend_url"))->text(), api->baseUrl);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("backend_key_error")) != nullptr,
              c.error.has_value());
  }
}

}  // namespace
}  // namespace zr
