// The storage start-up over the real back-end client and the stand-in: who owns the
// library for each credential, and the reset every change of credential makes.

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/storage/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/testing/wait_task.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::ui::CanvasStorageBootstrap;
using orv::ui::CanvasStorageStage;
using orv::ui::PortfolioNamespace;

class ApiClientStorageTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override { CanvasStorageBootstrap::reset(); }
  void TearDown() override { CanvasStorageBootstrap::reset(); }
  // The client resets the storage bootstrap itself, as in the application.
  std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(ApiClientOptions{
      QString::fromStdString(server.baseUrl()), prefs, tokens, standin::trusting(server), {}});
};

TEST_F(ApiClientStorageTest, TheDeviceOwnsTheLibraryUntilAnAccountSignsIn) {
  waitTask(client->init());
  const auto device = waitTask(CanvasStorageBootstrap::resolve(client));
  ASSERT_EQ(device.stage, CanvasStorageStage::pronto);
  EXPECT_EQ(PortfolioNamespace::current(), "dev." + client->deviceToken.value());

  server.addAccount("a@b.it", "pw", "studio-1", "dash-1");
  waitTask(client->setDashSession("studio-1", "dash-1", QStringLiteral("a@b.it")));
  EXPECT_EQ(CanvasStorageBootstrap::state().stage, CanvasStorageStage::daRisolvere);
  EXPECT_FALSE(PortfolioNamespace::installed().has_value());
  waitTask(CanvasStorageBootstrap::resolve(client));
  EXPECT_EQ(PortfolioNamespace::current(), "usr.studio-1");
}

TEST_F(ApiClientStorageTest, NoCredentialAsksForASignInAndNoAnswerOffersARetry) {
  const auto none = waitTask(CanvasStorageBootstrap::resolve(client));
  EXPECT_EQ(none.chiaveMessaggio(), "tenancy.session_expired");
  EXPECT_TRUE(none.richiedeLogin());

  waitTask(client->init());
  client->_mainSession.setBaseUrl(QStringLiteral("https://127.0.0.1:1/canvas/v1"));
  client->baseUrl = QStringLiteral("https://127.0.0.1:1");
  const auto offline = waitTask(CanvasStorageBootstrap::resolve(client, true));
  EXPECT_EQ(offline.chiaveMessaggio(), "tenancy.offline");
  EXPECT_TRUE(offline.riprovabile());
  EXPECT_FALSE(PortfolioNamespace::installed().has_value());
}

}  // namespace
}  // namespace zr
