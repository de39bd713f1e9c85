#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/storage/cloud/test_replica_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

class CloudHooksTest : public ::testing::Test {
 protected:
  CloudHooksTest() {
    CloudProviderRegistry::instance()._azzera();
    CloudProvider::setCartellaDocumenti(root.path().toStdU16String());
  }
  ~CloudHooksTest() override {
    CloudProviderRegistry::instance()._azzera();
    CloudProvider::setCartellaDocumenti({});
  }

  std::shared_ptr<TestReplicaProvider> installDrive() {
    auto drive = std::make_shared<TestReplicaProvider>("drive", std::filesystem::path(), &tenant);
    CloudProviderRegistry::instance().registra(drive);
    EXPECT_TRUE(store.setString(QString::fromLatin1(CloudProviderRegistry::kProviderKey), "drive").ok());
    return drive;
  }
  std::filesystem::path settingsFile(const char* name) const {
    return std::filesystem::path(root.path().toStdU16String()) / "_settings" / "studio.ada" / name;
  }
  QByteArray read(const char* name) const {
    QFile file(QString::fromStdU16String(settingsFile(name).u16string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeCopy(const char* name, const QByteArray& bytes) {
    std::filesystem::create_directories(settingsFile(name).parent_path());
    QFile file(QString::fromStdU16String(settingsFile(name).u16string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir root;
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>(QStringLiteral("studio.ada")); }};
};

TEST_F(CloudHooksTest, TheChosenCloudIsSwitchedOnOnlyWhenItIsOffAndCanBeReached) {
  for (const bool on : {false, true}) {
    CloudProviderRegistry::instance()._azzera();
    const auto drive = installDrive();
    drive->on = on;
    orv::testing::waitTask(Cloud::autoEnableIfAvailable(store));
    EXPECT_TRUE(drive->on);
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
  EXPECT_TRUE(
      !logged.lines.filter(QStringLiteral("accensione automatica fallita: drive_unauthorized")).isEmpty());
}

TEST_F(CloudHooksTest, AStoredChoiceThatIsNotSelectableHereReadsAsTheLocalLibrary) {
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  for (const char* stored : {"", "orvcloud", "icloud", "drive"}) {
    registry._azzera();
    MemoryPreferences prefs;
    if (*stored) {
      ASSERT_TRUE(prefs.setString(QString::fromLatin1(CloudProviderRegistry::kProviderKey), stored));
    }
    EXPECT_EQ(registry.resolve(prefs)->id(), "local") << stored;
  }
  EXPECT_EQ(registry.selezionabili().size(), 1u);
  EXPECT_FALSE(registry.offreReplica());
  try {
    registry.select(QStringLiteral("drive"), store);
    ADD_FAILURE() << "drive is not selectable";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "provider cloud non disponibile su questa piattaforma (selezionabili: local)");
  }
  EXPECT_FALSE(store.containsKey(QString::fromLatin1(CloudProviderRegistry::kProviderKey)));
  // The local library has no replica to switch on; switching it off is silent.
  orv::testing::waitTask(registry._perId("local")->setEnabled(false));
  try {
    orv::testing::waitTask(registry._perId("local")->setEnabled(true));
    ADD_FAILURE() << "the local library cannot be switched on";
  } catch (const std::logic_error& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("local_has_no_replica: «questo dispositivo»"));
  }
  try {
    orv::testing::waitTask(registry.provider("icloud")->setEnabled(true));
    ADD_FAILURE() << "no iCloud here";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "iCloud Documents is only available on iOS/macOS");
  }
}

TEST_F(CloudHooksTest, SwitchingOneReplicaOnSwitchesTheMakersCloudOffFirst) {
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const auto drive = installDrive();
  auto orvcloud = std::make_shared<TestReplicaProvider>("orvcloud");
  registry.registra(orvcloud);
  orvcloud->on = true;
  EXPECT_EQ(orv::testing::waitTask(registry.accendiSolo(drive)), std::vector<QString>{"orvcloud"});
  EXPECT_TRUE(drive->on);
  EXPECT_FALSE(orvcloud->on);
  // A refusal comes after the others were switched off, and they stay off.
  drive->on = false;
  drive->refuse = true;
  orvcloud->on = true;
  EXPECT_THROW(orv::testing::waitTask(registry.accendiSolo(drive)), std::logic_error);
  EXPECT_FALSE(orvcloud->on);
}

TEST_F(CloudHooksTest, TrackingShowsTheStatusOnlyWhileTheProviderIsOn) {
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const auto drive = installDrive();
  registry.resolve(store);
  const auto failing = []() -> QCoro::Task<void> {
    throw std::runtime_error("rete assente");
    co_return;
  };
  EXPECT_THROW(orv::testing::waitTask(Cloud::instance().track(failing)), std::runtime_error);
  EXPECT_EQ(registry.status().value(), CloudSyncStatus::idle) << "off: the work just runs";
  drive->on = true;
  EXPECT_THROW(orv::testing::waitTask(Cloud::instance().track(failing)), std::runtime_error);
  EXPECT_EQ(drive->status().value(), CloudSyncStatus::error);
  EXPECT_EQ(registry.status().value(), CloudSyncStatus::error) << "the registry mirrors the chosen provider";
  orv::testing::waitTask(Cloud::instance().track([]() -> QCoro::Task<void> { co_return; }));
  EXPECT_EQ(registry.status().value(), CloudSyncStatus::success);
}

TEST_F(CloudHooksTest, TheUsageWalkCountsPlainFilesAndAMissingRootIsAllZeros) {
  EXPECT_EQ(CloudUsageWalk::dellaCartella("/nonexistent/zr", true), (CloudUsage{.enabled = true}));
  writeCopy("brushes.json", "12345");
  writeCopy("fonts_index.json", "[]");
  const CloudUsage usage = orv::testing::waitTask(Cloud::instance().usage());
  EXPECT_EQ(usage.usedBytes, 7);
  EXPECT_EQ(usage.fileCount, 2);
  EXPECT_FALSE(usage.enabled);
}

TEST_F(CloudHooksTest, AFailingReplicaHookDoesNotKeepTheNextOneFromQueueingTheSave) {
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  const auto drive = installDrive();
  drive->on = true;
  auto orvcloud = std::make_shared<TestReplicaProvider>("orvcloud");
  orvcloud->failSaves = true;
  registry.registra(orvcloud);
  testing::LogCapture logged;
  orv::testing::waitTask(registry._alSalvataggio("/data/orv_canvas_drafts/namespaces/ns/d1"));
  EXPECT_EQ(drive->saved, std::vector<std::filesystem::path>{"/data/orv_canvas_drafts/namespaces/ns/d1"});
  EXPECT_FALSE(logged.lines.filter("gancio post-salvataggio di orvcloud fallito: replica guasta").isEmpty());
}

TEST_F(CloudHooksTest, WithTheLocalLibraryNoSettingsCopyIsWrittenOrRead) {
  ASSERT_TRUE(tenant.setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), {"Inter"}).ok());
  orv::testing::waitTask(CloudSettingsSync::onCloudEnabled(tenant));
  orv::testing::waitTask(CloudSettingsSync::saveBrushesToCloud("[1]", tenant));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root.path().toStdU16String()) / "_settings"));
  EXPECT_FALSE(orv::testing::waitTask(CloudSettingsSync::loadBrushesFromCloud(tenant)));
}

TEST_F(CloudHooksTest, ACloudSwitchedOnGetsTheFontListAndBrushSettingsThatAreNotEmpty) {
  ASSERT_TRUE(
      tenant.setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), {"Inter", "bitmap:Pixel"})
          .ok());
  ASSERT_TRUE(tenant.setString(QString::fromLatin1(CloudSettingsSync::kBrushEngineKey), QString()).ok());
  const auto drive = installDrive();
  CloudProviderRegistry::instance().setAfterCloudEnabled(
      [this](CloudProvider&) { return CloudSettingsSync::onCloudEnabled(tenant); });
  CloudProviderRegistry::instance().resolve(store);
  orv::testing::waitTask(CloudProviderRegistry::instance().accendiSolo(drive));
  EXPECT_EQ(Json::parse(read("fonts_index.json").toStdString()), Json::array({"Inter", "bitmap:Pixel"}));
  EXPECT_FALSE(std::filesystem::exists(settingsFile("brushes.json")))
      << "an empty brush setting is not copied";

  orv::testing::waitTask(CloudSettingsSync::saveBrushesToCloud(R"([{"a":1}])", tenant));
  EXPECT_EQ(read("brushes.json"), R"([{"a":1}])");
  EXPECT_EQ(orv::testing::waitTask(CloudSettingsSync::loadBrushesFromCloud(tenant)), R"([{"a":1}])");
}

TEST_F(CloudHooksTest, AFontIndexCopyGivesTheTextOfEachListItemAndNothingElse) {
  const auto drive = installDrive();
  drive->on = true;
  CloudProviderRegistry::instance().resolve(store);
  EXPECT_FALSE(orv::testing::waitTask(CloudSettingsSync::loadFontIndexFromCloud(tenant))) << "no copy";
  struct Case {
    const char* text;
    std::optional<QStringList> fonts;
  } const cases[] = {{R"([1,"a"])", QStringList{"1", "a"}}, {R"({"a":1})", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    writeCopy("fonts_index.json", c.text);
    EXPECT_EQ(orv::testing::waitTask(CloudSettingsSync::loadFontIndexFromCloud(tenant)), c.fonts) << c.text;
  }
}

}  // namespace
}  // namespace orv::ui
