// The library claims over the real back-end client and the stand-in: a device's cloud
// library claimed into a signed-in account, and both forms of the claimed-into probe.

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/storage/cloud/canvas_claim.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/standin_claims.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::ui::CanvasClaimCatena;
using orv::ui::CanvasClaimClient;
using orv::ui::CanvasClaimException;
using orv::ui::CanvasClaimSonda;

// One stand-in, two clients with stores of their own: the device and an account.
class ApiClientClaimTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override { orv::ui::CanvasStorageBootstrap::reset(); }
  void TearDown() override { orv::ui::CanvasStorageBootstrap::reset(); }
  std::shared_ptr<ApiClient> signedIn(const std::string& studio, const std::string& token) {
    auto store = std::make_shared<orv::MemoryPreferences>();
    auto client = std::make_shared<ApiClient>(ApiClientOptions{
        QString::fromStdString(server.baseUrl()),
        store,
        std::make_shared<SecureTokenStorage>(std::make_shared<orv::MemorySecureStore>(), store),
        standin::trusting(server),
        {}});
    server.addAccount(studio + "@b.it", "pw", studio, token);
    waitTask(client->init());
    waitTask(client->setDashSession(QString::fromStdString(studio), QString::fromStdString(token),
                                    QString::fromStdString(studio + "@b.it")));
    return client;
  }
  std::shared_ptr<ApiClient> device = std::shared_ptr<ApiClient>(makeClient());
};

TEST_F(ApiClientClaimTest, ADeviceLibraryIsClaimedOnceAndTheProbesSayWhere) {
  waitTask(device->init());
  const QString token = device->deviceToken.value();
  const QString principal = QString::fromStdString(standin::devicePrincipal(token.toStdString()));
  EXPECT_FALSE(principal.contains(token)) << "the principal never shows the token";
  const auto account = signedIn("studio-1", "dash-1");

  const orv::ui::CanvasClaimEsito claim = waitTask(CanvasClaimClient(account).avvia({token}));
  EXPECT_EQ(claim.principalFrom, principal);
  EXPECT_EQ(claim.principalTo, "usr:studio-1");
  EXPECT_EQ(claim.giri, 2) << "migrating once, then done";
  EXPECT_EQ(waitTask(CanvasClaimClient(account).avvia({token})).principalTo, "usr:studio-1")
      << "the same claim again ends at the same principal";

  const orv::ui::CanvasClaimSondaEsito proved = waitTask(CanvasClaimSonda(account).di(principal, token));
  EXPECT_TRUE(proved.claimed);
  EXPECT_EQ(proved.principal, "usr:studio-1");
  const orv::ui::CanvasClaimSondaEsito mine = waitTask(CanvasClaimSonda(device).io());
  EXPECT_EQ(mine.subject, principal);
  EXPECT_EQ(mine.principal, "usr:studio-1");
  EXPECT_THROW(waitTask(CanvasClaimSonda(account).di(principal, "not-the-token")), CanvasClaimException);

  const auto proof = [token](QString asked) -> QCoro::Task<std::optional<QString>> {
    co_return asked.startsWith("dev:") ? std::optional(token) : std::nullopt;
  };
  EXPECT_EQ(waitTask(CanvasClaimCatena::insegui(principal, CanvasClaimCatena::standard(account, proof))),
            "usr:studio-1");

  const auto other = signedIn("studio-2", "dash-2");
  try {
    waitTask(CanvasClaimClient(other).avvia({token}));
    ADD_FAILURE() << "already claimed into another account";
  } catch (const CanvasClaimException& error) {
    EXPECT_EQ(error.status, 410);
    EXPECT_EQ(error.codice, "claimed_into");
    EXPECT_EQ(error.claimedInto, "usr:studio-1");
    EXPECT_FALSE(error.riprovabile());
  }
}

}  // namespace
}  // namespace zr
