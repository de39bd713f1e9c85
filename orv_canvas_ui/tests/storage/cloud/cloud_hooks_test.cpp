#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/namespace_possession.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

class SettingsCloud final : public CloudProvider {
 public:
  QString id() const override { return QStringLiteral("drive"); }
  QCoro::Task<bool> isEnabled() override { co_return on; }
  QCoro::Task<bool> isAvailable() override { co_return available; }
  QCoro::Task<void> setEnabled(bool value) override {
    if (refuse) throw std::runtime_error("rifiutato");
    on = value;
    ++switches;
    co_return;
  }
  bool conservaCronologia() const override { return false; }
  QCoro::Task<void> scriviImpostazioni(const QString& name, QByteArray content) override {
    if (failWrites) throw std::runtime_error("cartella piena");
    written[name] = content;
    co_return;
  }

  bool on = false, available = true, refuse = false, failWrites = false;
  int switches = 0;
  std::map<QString, QByteArray> written;
};

class CloudHooksTest : public ::testing::Test {
 protected:
  CloudHooksTest() { CloudProviderRegistry::instance()._azzera(); }
  ~CloudHooksTest() override { CloudProviderRegistry::instance()._azzera(); }

  std::shared_ptr<SettingsCloud> installDrive() {
    auto drive = std::make_shared<SettingsCloud>();
    CloudProviderRegistry::instance().registra(drive);
    EXPECT_TRUE(store.setString(QString::fromLatin1(CloudProviderRegistry::kProviderKey), "drive").ok());
    return drive;
  }

  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>(QStringLiteral("studio.ada")); }};
};

TEST_F(CloudHooksTest, TheChosenCloudIsSwitchedOnOnlyWhenItIsOffAndCanBeReached) {
  struct Case {
    bool on, available;
    int switches;
  } const cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    CloudProviderRegistry::instance()._azzera();
    const auto drive = installDrive();
    drive->on = c.on;
    drive->available = c.available;
    orv::testing::waitTask(Cloud::autoEnableIfAvailable(store));
    EXPECT_EQ(drive->switches, c.switches) << c.on << c.available;
  }
  // With the local library alone there is nothing to switch on.
  CloudProviderRegistry::instance()._azzera();
  MemoryPreferences empty;
  orv::testing::waitTask(Cloud::autoEnableIfAvailable(empty));
}

TEST_F(CloudHooksTest, ACloudThatRefusesToSwitchOnIsLoggedAndTheStartGoesOn) {
  const auto drive = installDrive();
  drive->refuse = true;
  testing::LogCapture logged;
  orv::testing::waitTask(Cloud::autoEnableIfAvailable(store));
  EXPECT_FALSE(drive->on);
  EXPECT_TRUE(!logged.lines.filter(QStringLiteral("accensione automatica fallita: rifiutato")).isEmpty());
}

TEST_F(CloudHooksTest, ACloudSwitchedOnGetsTheFontListAndBrushSettingsThatAreNotEmpty) {
  ASSERT_TRUE(tenant
                  .setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey),
                                 {QStringLiteral("Inter"), QStringLiteral("Lobster")})
                  .ok());
  ASSERT_TRUE(tenant.setString(QString::fromLatin1(CloudSettingsSync::kBrushEngineKey), QString()).ok());
  const auto drive = installDrive();
  CloudProviderRegistry::instance().setAfterCloudEnabled(
      [this](CloudProvider& provider) { return CloudSettingsSync::onCloudEnabled(provider, tenant); });
  orv::testing::waitTask(CloudProviderRegistry::instance().accendiSolo(drive));
  ASSERT_EQ(drive->written.size(), 1u) << "an empty brush setting is not copied";
  EXPECT_EQ(
      Json::parse(drive->written.at(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey)).toStdString()),
      Json::array({"Inter", "Lobster"}));

  ASSERT_TRUE(tenant.setString(QString::fromLatin1(CloudSettingsSync::kBrushEngineKey), R"({"a":1})").ok());
  drive->failWrites = true;
  testing::LogCapture logged;
  orv::testing::waitTask(CloudProviderRegistry::instance().accendiSolo(drive));
  EXPECT_TRUE(drive->on) << "a failed copy does not undo the switch";
  EXPECT_TRUE(!logged.lines.filter(QStringLiteral("onCloudEnabled failed: cartella piena")).isEmpty());
}

TEST_F(CloudHooksTest, SavedBrushSettingsAreWrittenAsBrushesJsonOnlyWhileTheCloudIsOn) {
  const auto drive = installDrive();
  orv::testing::waitTask(CloudSettingsSync::saveBrushesToCloud("[1]", store));
  EXPECT_TRUE(drive->written.empty()) << "switched off";
  drive->on = true;
  orv::testing::waitTask(CloudSettingsSync::saveBrushesToCloud("[2]", store));
  ASSERT_EQ(drive->written.size(), 1u);
  EXPECT_EQ(drive->written.at(QStringLiteral("brushes.json")), QByteArray("[2]"));

  drive->failWrites = true;
  testing::LogCapture logged;
  orv::testing::waitTask(CloudSettingsSync::saveBrushesToCloud("[3]", store));
  EXPECT_TRUE(!logged.lines.filter(QStringLiteral("brush save failed: cartella piena")).isEmpty());
}

TEST_F(CloudHooksTest, WithoutTheHookNothingIsCopiedAndTheLocalLibraryNeverRunsIt) {
  int runs = 0;
  const auto drive = installDrive();
  orv::testing::waitTask(CloudProviderRegistry::instance().accendiSolo(drive));
  EXPECT_TRUE(drive->written.empty());
  CloudProviderRegistry::instance().setAfterCloudEnabled([&runs](CloudProvider&) -> QCoro::Task<void> {
    ++runs;
    co_return;
  });
  orv::testing::waitTask(
      CloudProviderRegistry::instance().accendiSolo(CloudProviderRegistry::instance()._perId("local")));
  EXPECT_EQ(runs, 0);
  // A host that goes takes its hooks with it.
  CloudProviderRegistry::instance()._azzera();
  EXPECT_FALSE(CloudProviderRegistry::instance().hasAfterCloudEnabled());
}

TEST(NamespacePossession, OnlyADeviceWithItsTokenMayOfferTheDevelopmentNamespacesItRegistered) {
  MemoryPreferences store;
  ASSERT_TRUE(
      store.setStringList(QString::fromLatin1(kNamespacePossessionsKey), {QStringLiteral("dev.ada")}).ok());
  EXPECT_TRUE(orv::testing::waitTask(provaPossessoDispositivo(true, QStringLiteral("dev.ada"), store)));
  EXPECT_FALSE(orv::testing::waitTask(provaPossessoDispositivo(false, QStringLiteral("dev.ada"), store)));
  EXPECT_FALSE(orv::testing::waitTask(provaPossessoDispositivo(true, QStringLiteral("dev.bruno"), store)));
  ASSERT_TRUE(store.setString(QString::fromLatin1(kNamespacePossessionsKey), QStringLiteral("rotto")).ok());
  testing::LogCapture logged;
  EXPECT_FALSE(orv::testing::waitTask(provaPossessoDispositivo(true, QStringLiteral("dev.ada"), store)));
  EXPECT_TRUE(!logged.lines.filter(QStringLiteral("elenco dei possessi illeggibile")).isEmpty());

  // The migration asks the hook for "dev." namespaces only; a failing hook, or none, says no.
  NamespaceMigration::setPossessionProof({});
  EXPECT_FALSE(orv::testing::waitTask(NamespaceMigration::puoProporre(QStringLiteral("dev.ada"))));
  EXPECT_TRUE(orv::testing::waitTask(NamespaceMigration::puoProporre(QStringLiteral("studio.ada"))));
  NamespaceMigration::setPossessionProof([](QString) -> QCoro::Task<bool> {
    throw std::runtime_error("nessuna rete");
    co_return true;
  });
  EXPECT_FALSE(orv::testing::waitTask(NamespaceMigration::puoProporre(QStringLiteral("dev.ada"))));
  NamespaceMigration::setPossessionProof(
      [&store](QString ns) { return provaPossessoDispositivo(true, std::move(ns), store); });
  ASSERT_TRUE(
      store.setStringList(QString::fromLatin1(kNamespacePossessionsKey), {QStringLiteral("dev.ada")}).ok());
  EXPECT_TRUE(orv::testing::waitTask(NamespaceMigration::puoProporre(QStringLiteral("dev.ada"))));
  NamespaceMigration::setPossessionProof({});
}

}  // namespace
}  // namespace orv::ui
