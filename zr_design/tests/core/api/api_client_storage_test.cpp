// The storage start-up over the real back-end client and the stand-in: who owns the
// library for each credential, and the reset every change of credential makes.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/standin_claims.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::ui::CanvasPrincipal;
using orv::ui::CanvasPrincipalException;
using orv::ui::CanvasPrincipalFailure;
using orv::ui::CanvasPrincipalResolver;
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
  // The stand-in names a device by an id of its own, never by its token.
  const std::string principal = standin::devicePrincipal(client->deviceToken.value().toStdString());
  EXPECT_EQ(PortfolioNamespace::current(),
            QStringLiteral("dev.") + QString::fromStdString(principal.substr(4)));
  EXPECT_FALSE(PortfolioNamespace::current().contains(client->deviceToken.value()));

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

// The outcome of one resolution run: the principal, or the failure kind.
struct Outcome {
  std::optional<CanvasPrincipal> principal;
  std::optional<CanvasPrincipalFailure> failure;
};

Outcome resolveOnce(std::shared_ptr<ApiClient> client, std::shared_ptr<orv::Preferences> cache) {
  CanvasPrincipalResolver resolver(std::move(client), std::move(cache));
  try {
    return {waitTask(resolver.resolve()), std::nullopt};
  } catch (const CanvasPrincipalException& error) {
    return {std::nullopt, error.failure()};
  }
}

TEST_F(ApiClientStorageTest, ACachedPrincipalAnswersWithoutARequestAndStillAnswersOffline) {
  waitTask(client->init());
  const QString fp = CanvasPrincipalResolver::impronta(client->authCredential().value());
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(fp).hasMatch()) << fp.toStdString();
  EXPECT_NE(fp, CanvasPrincipalResolver::impronta(client->authCredential().value() + "x"));

  const Outcome online = resolveOnce(client, prefs);
  ASSERT_TRUE(online.principal);
  const orv::Json entry =
      orv::Json::parse(prefs->getString(CanvasPrincipalResolver::kCacheKey)->toStdString());
  EXPECT_EQ(entry["fp"], fp.toStdString());
  EXPECT_EQ(entry["principal"]["principal"], online.principal->principal.toStdString());

  server.clearRequests();
  EXPECT_EQ(resolveOnce(client, prefs).principal.value().principal, online.principal->principal);
  EXPECT_TRUE(server.requestsTo("GET", "/canvas/v1/identity").empty()) << "a hit sends no request";

  // No server: the cached principal of this credential, nothing for another one.
  client->_mainSession.setBaseUrl(QStringLiteral("https://127.0.0.1:1/canvas/v1"));
  client->baseUrl = QStringLiteral("https://127.0.0.1:1");
  auto empty = std::make_shared<orv::MemoryPreferences>();
  EXPECT_EQ(resolveOnce(client, prefs).principal.value().principal, online.principal->principal);
  EXPECT_EQ(resolveOnce(client, empty).failure, CanvasPrincipalFailure::reteAssente);
  ASSERT_TRUE(prefs->setString(
      CanvasPrincipalResolver::kCacheKey,
      prefs->getString(CanvasPrincipalResolver::kCacheKey)->replace(fp, "0000000000000000")));
  EXPECT_EQ(resolveOnce(client, prefs).failure, CanvasPrincipalFailure::reteAssente);
}

TEST_F(ApiClientStorageTest, ARejectedCredentialForgetsOnlyItsOwnCacheEntry) {
  waitTask(client->init());
  const QString other = R"({"fp":"0123456789abcdef","principal":{"principal":"dev:x","kind":"device"}})";
  ASSERT_TRUE(prefs->setString(CanvasPrincipalResolver::kCacheKey, other));
  server.setReply("GET", "/canvas/v1/identity", standin::CannedReply(401, R"({"error":"unauthorized"})"));
  EXPECT_EQ(resolveOnce(client, prefs).failure, CanvasPrincipalFailure::sessioneScaduta);
  EXPECT_EQ(prefs->getString(CanvasPrincipalResolver::kCacheKey), other)
      << "another credential's entry stays";

  // Forgetting removes this credential's entry and an unreadable one, never another's.
  CanvasPrincipalResolver::dimenticaCache(*prefs, "0123456789abcdef");
  EXPECT_FALSE(prefs->containsKey(CanvasPrincipalResolver::kCacheKey));
  ASSERT_TRUE(prefs->setString(CanvasPrincipalResolver::kCacheKey, "{rotto"));
  CanvasPrincipalResolver::dimenticaCache(*prefs, "ffffffffffffffff");
  EXPECT_FALSE(prefs->containsKey(CanvasPrincipalResolver::kCacheKey));
}

TEST_F(ApiClientStorageTest, WithoutACredentialNeitherTheCacheNorTheNetworkIsTouched) {
  const QString stored = R"({"fp":"0123456789abcdef","principal":{"principal":"dev:x","kind":"device"}})";
  ASSERT_TRUE(prefs->setString(CanvasPrincipalResolver::kCacheKey, stored));
  server.clearRequests();
  EXPECT_EQ(resolveOnce(client, prefs).failure, CanvasPrincipalFailure::nessunaCredenziale);
  EXPECT_EQ(prefs->getString(CanvasPrincipalResolver::kCacheKey), stored);
  EXPECT_TRUE(server.requestsTo("GET", "/canvas/v1/identity").empty());
}

}  // namespace
}  // namespace zr
