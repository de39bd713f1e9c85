#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QTemporaryDir>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/storage/cloud/test_replica_provider.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

const QString kKey = QStringLiteral("orv_canvas_brush_engine_configs_v1");

// Counts the writes of the saved brush settings.
class CountingPreferences final : public Preferences {
 public:
  std::optional<Value> read(const QString& key) const override { return inner.read(key); }
  Status write(const QString& key, const Value& value) override {
    if (key.startsWith(kKey)) ++brushWrites;
    return inner.write(key, value);
  }
  Status remove(const QString& key) override { return inner.remove(key); }
  bool containsKey(const QString& key) const override { return inner.containsKey(key); }
  QStringList keys() const override { return inner.keys(); }

  MemoryPreferences inner;
  int brushWrites = 0;
};

class UserBrushPrefsTest : public ::testing::Test {
 protected:
  UserBrushPrefsTest() {
    PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
    CloudProviderRegistry::instance()._azzera();
    CloudProvider::setCartellaDocumenti(root.path().toStdU16String());
    UserBrushPrefs::_reset();
    UserBrushPrefs::_useTimers(&timers);
    QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
  }
  ~UserBrushPrefsTest() override {
    UserBrushPrefs::_useTimers(nullptr);
    UserBrushPrefs::_reset();
    CloudProviderRegistry::instance()._azzera();
    CloudProvider::setCartellaDocumenti({});
    PortfolioNamespace::clear();
  }

  // A cloud switched on, whose settings copies are files under the temporary folder.
  void installDrive() {
    auto drive = std::make_shared<TestReplicaProvider>("drive", std::filesystem::path(), &tenant);
    drive->on = true;
    CloudProviderRegistry::instance().registra(drive);
    EXPECT_TRUE(store->setString(QString::fromLatin1(CloudProviderRegistry::kProviderKey), "drive").ok());
    EXPECT_EQ(CloudProviderRegistry::instance().resolve(*store), drive);
  }
  std::filesystem::path brushesCopy() const {
    return std::filesystem::path(root.path().toStdU16String()) / "_settings" /
           tenant.namespaceName()->toStdU16String() / "brushes.json";
  }
  std::optional<QString> saved() { return tenant.getString(kKey).value; }
  static double flow(const char* id) { return BrushRegistry::instance().byId(QString::fromLatin1(id))->flow; }
  static std::string config(const char* id, double flow) { return Json{{"id", id}, {"flow", flow}}.dump(); }

  BrushRegistryRestore restore;
  QTemporaryDir root;
  ManualTimerService timers;
  std::shared_ptr<CountingPreferences> store = std::make_shared<CountingPreferences>();
  TenantPrefs tenant{*store};
};

TEST_F(UserBrushPrefsTest,
       StoredSettingsReachOnlyRegisteredBrushesAndAnythingButAListOfObjectsAppliesNothing) {
  const double before = flow("stamp.inker");
  const struct {
    std::string text;
    double inkerFlow;  // what the inker's flow becomes
  } cases[] = {
      {R"({"id":"stamp.inker","flow":0.3})", before},
      {"[1, 2, 3]", before},
      {"not json", before},
      {"[" + config("own#mio1", 0.2) + "," + config("stamp.inker", 0.3) + "]", 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
    ASSERT_TRUE(tenant.setString(kKey, QString::fromStdString(c.text)).ok());
    QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
    EXPECT_DOUBLE_EQ(flow("stamp.inker"), c.inkerFlow);
    EXPECT_FALSE(BrushRegistry::instance().byId(QStringLiteral("own#mio1"))) << "a config makes no brush";
  }
}

TEST_F(UserBrushPrefsTest, AnEmptyPreferenceTakesTheCloudCopyAndWritesItBackFirst) {
  installDrive();
  const QByteArray copy = QByteArray::fromStdString("[" + config("stamp.inker", 0.25) + "]");
  std::filesystem::create_directories(brushesCopy().parent_path());
  ASSERT_TRUE(writeFileAtomic(brushesCopy(), copy).ok());
  ASSERT_TRUE(tenant.setString(kKey, QString()).ok());
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  EXPECT_DOUBLE_EQ(flow("stamp.inker"), 0.25);
  EXPECT_EQ(saved(), QString::fromUtf8(copy));

  // A save writes both places with the same compact list.
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  const std::optional<Json> list = parseJson(saved()->toStdString());
  ASSERT_TRUE(list && list->is_array());
  EXPECT_EQ(list->size(), static_cast<std::size_t>(BrushRegistry::instance().size()));
  EXPECT_EQ(readWholeFile(brushesCopy()), saved()->toUtf8());
}

TEST_F(UserBrushPrefsTest, ABurstOfRequestsSavesOnce450MsAfterTheLastAndClearingCancelsIt) {
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  for (int i = 0; i <= 20; ++i) {
    UserBrushPrefs::scheduleSaveFromRegistry(store);
    timers.advance(100'000);
  }
  EXPECT_EQ(store->brushWrites, 0);
  timers.advance(349'000);
  EXPECT_EQ(store->brushWrites, 0);
  timers.advance(1'000);
  EXPECT_EQ(store->brushWrites, 1);
  EXPECT_FALSE(UserBrushPrefs::_savePending());
  timers.advance(5'000'000);
  EXPECT_EQ(store->brushWrites, 1);

  UserBrushPrefs::scheduleSaveFromRegistry(store);
  QCoro::waitFor(UserBrushPrefs::clearSaved(*store));
  timers.advance(5'000'000);
  EXPECT_EQ(store->brushWrites, 1);
  EXPECT_FALSE(saved());

  // A flush saves now, pending or not, and leaves nothing to fire.
  UserBrushPrefs::scheduleSaveFromRegistry(store);
  QCoro::waitFor(UserBrushPrefs::flushPendingSave(*store));
  EXPECT_EQ(store->brushWrites, 2);
  timers.advance(5'000'000);
  EXPECT_EQ(store->brushWrites, 2);
}

TEST_F(UserBrushPrefsTest, SettingsThatWereNotReadAreNeverSavedOver) {
  const QString stored = QString::fromStdString("[" + config("stamp.inker", 0.25) + "]");
  ASSERT_TRUE(tenant.setString(kKey, stored).ok());
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  EXPECT_EQ(saved(), stored) << "no load yet: the registry holds only defaults";
  PortfolioNamespace::clear();
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  EXPECT_EQ(saved(), stored) << "the defaults in the registry are not the user's settings";

  // The next load that reads lets saves through again.
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  EXPECT_NE(saved(), stored);
}

TEST_F(UserBrushPrefsTest, ASwitchOfLibraryNeverSavesOneLibrarysSettingsIntoTheOther) {
  const std::optional<QString> first = tenant.namespaceName();
  ASSERT_TRUE(first);
  TenantPrefs firstLibrary{*store, [first] { return first; }};
  ASSERT_TRUE(tenant.setString(kKey, QString::fromStdString("[" + config("stamp.inker", 0.25) + "]")).ok());
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  ASSERT_DOUBLE_EQ(flow("stamp.inker"), 0.25);
  UserBrushPrefs::scheduleSaveFromRegistry(store);

  // Another library opens; its editor has not loaded yet.
  PortfolioNamespace::install({QStringLiteral("dev:altra"), CanvasPrincipalKind::device});
  ASSERT_NE(tenant.namespaceName(), first);
  const QString secondStored = QString::fromStdString("[" + config("stamp.inker", 0.6) + "]");
  ASSERT_TRUE(tenant.setString(kKey, secondStored).ok());
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  EXPECT_EQ(saved(), secondStored) << "a save before the load keeps what the second library stores";
  timers.advance(UserBrushPrefs::kSaveDelayMicros);
  EXPECT_EQ(saved(), secondStored) << "the delayed save asked for in the first library";
  const std::optional<QString> firstSaved = firstLibrary.getString(kKey).value;
  ASSERT_TRUE(firstSaved);
  const std::optional<Json> firstList = parseJson(firstSaved->toStdString());
  ASSERT_TRUE(firstList && firstList->is_array());
  EXPECT_EQ(firstList->size(), static_cast<std::size_t>(BrushRegistry::instance().size()))
      << "went into the library it was asked for";

  // Once the second library's settings are loaded, its saves go through.
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  EXPECT_DOUBLE_EQ(flow("stamp.inker"), 0.6);
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  EXPECT_NE(saved(), secondStored);
  EXPECT_EQ(firstLibrary.getString(kKey).value, firstSaved);
}

TEST_F(UserBrushPrefsTest, ALibraryThatKeepsNoSettingsGetsTheFactoryBrushesNotThoseOfTheOneBefore) {
  const double factory = flow("stamp.inker");
  ASSERT_NE(factory, 0.25);
  PennelliDiFabbrica::ricorda();
  ASSERT_TRUE(tenant.setString(kKey, QString::fromStdString("[" + config("stamp.inker", 0.25) + "]")).ok());
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  ASSERT_DOUBLE_EQ(flow("stamp.inker"), 0.25);

  PortfolioNamespace::install({QStringLiteral("dev:nuova"), CanvasPrincipalKind::device});
  QCoro::waitFor(UserBrushPrefs::loadAndApply(*store));
  EXPECT_DOUBLE_EQ(flow("stamp.inker"), factory);
  QCoro::waitFor(UserBrushPrefs::saveFromRegistry(*store));
  const std::optional<Json> list = parseJson(saved().value_or(QString()).toStdString());
  ASSERT_TRUE(list && list->is_array());
  for (const Json& element : *list) {
    if (element.value("id", "") == "stamp.inker") {
      EXPECT_DOUBLE_EQ(element.value("flow", -1.0), factory);
    }
  }
  PennelliDiFabbrica::_dimentica();
}

}  // namespace
}  // namespace orv::ui
