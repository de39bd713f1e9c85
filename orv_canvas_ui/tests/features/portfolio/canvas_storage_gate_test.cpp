#include "orv_canvas_ui/src/features/portfolio/canvas_storage_gate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <coroutine>

#include "orv_canvas_ui/src/features/portfolio/recupero_dialogs.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/api/fake_canvas_api.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitUntil;

// The identity route answers a principal, or fails as the test sets it.
class IdentityApi final : public FakeCanvasApi {
 public:
  std::function<Json()> identity = [] {
    return Json{{"ok", true}, {"principal", "usr:ada"}, {"kind", "studio_user"}};
  };
  int calls = 0;
  // While set, the route answers only when the test resumes it.
  bool hold = false;
  std::coroutine_handle<> held;
  QCoro::Task<Json> get(QString, HttpQuery) override {
    ++calls;
    if (hold) {
      HeldByTest wait{held};
      co_await wait;
    }
    co_return identity();
  }
  std::optional<QString> authCredential() const override { return QStringLiteral("cred"); }
};

class CanvasStorageGateTest : public ::testing::Test {
 protected:
  CanvasStorageGateTest() {
    CloudProvider::setCartellaDocumenti(root());
    CloudProviderRegistry::instance()._azzera();
    PortfolioNamespace::forgetSeals();
    CanvasStorageBootstrap::reset();
    config.api = api;
    config.callbacks.claimSourceToken = [this]() -> QCoro::Task<std::optional<QString>> {
      ++tokenAsked;
      co_return QStringLiteral("dev-token");
    };
    container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        canvasHostConfigProvider.overrideWithValue(config), preferencesProvider.overrideWithValue(prefs)});
    child = new QPushButton(QStringLiteral("portfolio"));
    gate = new CanvasStorageGate(*container, child);
    gate->resize(800, 600);
    gate->show();
  }
  ~CanvasStorageGateTest() override {
    delete gate;
    CanvasStorageBootstrap::reset();
    NamespaceMigration::usaPreferenze(nullptr);
    CloudProviderRegistry::instance()._azzera();
    PortfolioNamespace::forgetSeals();
    CloudProvider::setCartellaDocumenti({});
  }
  fs::path root() const { return dir.path().toStdU16String(); }
  bool ready() {
    return waitUntil([this] { return child->isVisible(); });
  }
  template <typename W = QWidget>
  W* named(const char* name) const {
    return gate->window()->findChild<W*>(QString::fromLatin1(name));
  }
  int questions() const {
    return static_cast<int>(gate->window()->findChildren<QWidget*>("migration_question").size());
  }

  QTemporaryDir dir;
  std::shared_ptr<IdentityApi> api = std::make_shared<IdentityApi>();
  std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
  CanvasHostConfig config;
  int tokenAsked = 0;
  std::unique_ptr<ProviderContainer> container;
  QPushButton* child = nullptr;
  CanvasStorageGate* gate = nullptr;
};

TEST_F(CanvasStorageGateTest, TheFirstFrameWaitsAndStartsARunAndAResetStartsAnother) {
  EXPECT_TRUE(named("canvas_storage_gate_attesa")->isVisible());
  EXPECT_FALSE(child->isVisible());
  ASSERT_TRUE(ready());
  EXPECT_EQ(api->calls, 1);
  ASSERT_TRUE(prefs->remove("orv_canvas_principal_v1").ok());
  api->hold = true;
  CanvasStorageBootstrap::reset();
  ASSERT_TRUE(api->held) << "a new run without any user action";
  EXPECT_FALSE(child->isVisible());
  EXPECT_TRUE(named("canvas_storage_gate_attesa")->isVisible());
  api->hold = false;
  api->held.resume();
  ASSERT_TRUE(ready());
}

TEST_F(CanvasStorageGateTest, AFailedLookupShowsItsMessageAndARetryOnlyWhenOffline) {
  struct Case {
    std::function<Json()> identity;
    const char* key;
    bool retry;
  } const cases[] = {
      {[]() -> Json { throw HttpFailure(HttpFailureKind::connectionError, "connection error"); },
       "tenancy.offline", true},
      {[]() -> Json { throw CanvasApiException(QStringLiteral("principal_unresolved")); },
       "tenancy.unresolved", false},
  };
  for (const Case& c : cases) {
    api->identity = c.identity;
    CanvasStorageBootstrap::reset();
    ASSERT_TRUE(waitUntil([this] { return named<QLabel>("canvas_storage_gate_messaggio") != nullptr; }))
        << c.key;
    EXPECT_EQ(named<QLabel>("canvas_storage_gate_messaggio")->text(), CanvasI18n::instance().t(c.key));
    EXPECT_EQ(named("canvas_storage_gate_riprova") != nullptr, c.retry) << c.key;
  }
  api->identity = [] { return Json{{"ok", true}, {"principal", "usr:ada"}, {"kind", "studio_user"}}; };
  CanvasStorageBootstrap::reset();
  ASSERT_TRUE(ready());
}

TEST_F(CanvasStorageGateTest, TheResumeStripLetsInputThroughToThePortfolio) {
  ASSERT_TRUE(ready());
  CanvasRecupero::ripresa().setValue(true);
  QWidget* strip = named("canvas_storage_gate_ripresa");
  ASSERT_TRUE(strip && strip->isVisible());
  EXPECT_EQ(named<QLabel>("canvas_storage_gate_ripresa_testo")->text(),
            CanvasI18n::instance().t("migration.resuming"));
  EXPECT_EQ(gate->childAt(strip->geometry().center()), child) << "the strip takes no input";
  CanvasRecupero::ripresa().setValue(false);
  EXPECT_FALSE(strip->isVisible());
}

TEST_F(CanvasStorageGateTest, AProposalIsAskedOnceAndOnlyTheConfirmButtonAccepts) {
  ASSERT_TRUE(ready());
  const CanvasRecuperoProposta proposal{"dev.old", "usr.ada", false};
  CanvasRecupero::proposta().setValue(proposal);
  CanvasRecupero::proposta().setValue(std::nullopt);
  CanvasRecupero::proposta().setValue(proposal);
  ASSERT_TRUE(waitUntil([this] { return questions() > 0; }));
  QTest::qWait(20);
  EXPECT_EQ(questions(), 1);
  CanvasDialogBarrier* barrier = topCanvasDialogBarrier(gate->window());
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::qWait(20);
  EXPECT_EQ(questions(), 1) << "a tap outside does not answer";
  QTest::mouseClick(named<QPushButton>("migration_later"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([this] { return !gate->chiedendo(); }));
  EXPECT_FALSE(CanvasRecupero::proposta().value()) << "declined means refused";
  EXPECT_EQ(tokenAsked, 0);
}

TEST_F(CanvasStorageGateTest, AnAcceptedLegacyLibraryMovesWithoutATokenAndReportsNoCollisions) {
  ASSERT_TRUE(ready());
  fs::create_directories(root() / "orv_canvas_drafts" / "old");
  CanvasRecupero::proposta().setValue(CanvasRecuperoProposta{"legacy", "usr.ada", true});
  ASSERT_TRUE(waitUntil([this] { return named("migration_confirm") != nullptr; }));
  QTest::mouseClick(named<QPushButton>("migration_confirm"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([this] { return named("migration_done") != nullptr; }));
  EXPECT_TRUE(fs::exists(root() / "orv_canvas_drafts" / "namespaces" / "usr.ada" / "old"));
  EXPECT_EQ(named<QLabel>("migration_done_body")->text(),
            CanvasI18n::instance().t("migration.done_body") + " 1");
  EXPECT_EQ(named("migration_renamed"), nullptr);
  EXPECT_EQ(tokenAsked, 0) << "a legacy library asks the host for no token";
  QTest::mouseClick(named<QPushButton>("migration_ok"), Qt::LeftButton);
  EXPECT_FALSE(gate->chiedendo());
}

TEST_F(CanvasStorageGateTest, ClaimFailuresAndTheProofHook) {
  EXPECT_EQ(CanvasStorageGate::_erroreDiClaim(CanvasClaimException("email_not_verified", 403)),
            std::pair(QStringLiteral("migration.error_email"), false));
  EXPECT_EQ(CanvasStorageGate::_erroreDiClaim(CanvasClaimException("transport", 0)),
            std::pair(QStringLiteral("migration.error_retry"), true));
  EXPECT_EQ(CanvasStorageGate::_erroreDiClaim(CanvasClaimException("gone", 404)),
            std::pair(QStringLiteral("migration.error_terminal"), false));

  ASSERT_TRUE(ready());
  ASSERT_TRUE(CanvasRecupero::gancioProva());
  EXPECT_EQ(orv::testing::waitTask(CanvasRecupero::gancioProva()("dev:abc")), "dev-token");
  EXPECT_EQ(orv::testing::waitTask(CanvasRecupero::gancioProva()("usr:abc")), std::nullopt);
  delete gate;
  gate = nullptr;
  EXPECT_FALSE(CanvasRecupero::gancioProva()) << "the hook goes with the gate";
}

TEST_F(CanvasStorageGateTest, WithoutARetryTheFailureDialogHasOnlyItsCloseButton) {
  ASSERT_TRUE(ready());
  auto shown = mostraErroreRecupero(gate, QStringLiteral("migration.error_email"), nullptr);
  ASSERT_TRUE(waitUntil([this] { return named("migration_failed") != nullptr; }));
  EXPECT_EQ(named("migration_retry"), nullptr);
  EXPECT_EQ(named<QLabel>("migration_failed_body")->text(),
            CanvasI18n::instance().t("migration.error_email"));
  QTest::mouseClick(named<QPushButton>("migration_ok"), Qt::LeftButton);
  orv::testing::waitTask(std::move(shown));
}

}  // namespace
}  // namespace orv::ui
