#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The key as the library's namespace scopes it.
QString storedKey() {
  MemoryPreferences none;
  return *TenantPrefs(none).scopedKey(QString::fromLatin1(kImpostazioniBasePennelliKey));
}

// The shared settings start and end every test empty and with no saver.
struct CleanBaseSettings {
  CleanBaseSettings() {
    PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
    reset();
  }
  ~CleanBaseSettings() {
    reset();
    PortfolioNamespace::clear();
  }
  static void reset() {
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    ImpostazioniBasePennello::instance().daJson(Json::object());
    _dimenticaLetturaImpostazioniBase();
  }
};

// One run of the studio over the same preferences: its container, and no editor at all.
struct StudioRun {
  explicit StudioRun(std::shared_ptr<Preferences> prefs)
      : container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                   preferencesProvider.overrideWithValue(std::move(prefs)),
                   libraryDataRootProvider.overrideWithValue(root.path())}} {
    (void)container.read(libraryStoresProvider);
  }
  ::orv::testing::TempDir root;
  ProviderContainer container;
};

TEST(BrushBaseSettingsStorage, AChangeMadeWithNoEditorOpenIsKeptForTheNextRun) {
  CleanBaseSettings clean;
  auto prefs = std::make_shared<MemoryPreferences>();
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  {
    StudioRun first(prefs);
    base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  }
  const std::optional<Preferences::Value> stored = prefs->read(storedKey());
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::get<QString>(*stored).toStdString(),
            R"({"correzione":{},"mano":{},"velocita":{},"inclinazione":{},"misure":{},"curva":{},)"
            R"("curvaGenerale":[0.3,0.6,0.6,0.9]})");

  // A new process: the settings start empty, and the library's stores read what was kept.
  CleanBaseSettings::reset();
  StudioRun second(prefs);
  ASSERT_TRUE(base.curvaGenerale());
  EXPECT_EQ(*base.curvaGenerale(), (CurvaMano{0.3, 0.6, 0.6, 0.9}));
  // A straight curve is written as none.
  base.impostaCurvaGenerale(std::nullopt);
  EXPECT_EQ(Json::parse(std::get<QString>(*prefs->read(storedKey())).toStdString()).count("curvaGenerale"),
            0u);
}

TEST(BrushBaseSettingsStorage, AnUnreadableOrMissingValueChangesNothing) {
  CleanBaseSettings clean;
  MemoryPreferences store;
  TenantPrefs tenant{store};
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  base.impostaCurvaGenerale(CurvaMano{0.2, 0.5, 0.7, 0.9});
  base.impostaInclinazioneSpessore(QStringLiteral("vector.classic"), 0.5);
  const Json before = base.comeJson();
  int heard = 0;
  const ChangeNotifier::ListenerId listener = base.addListener([&heard] { ++heard; });
  for (const QString& text :
       {QStringLiteral("{\"curvaGenerale\": [0.3,"), QString(), QStringLiteral("[1, 2]")}) {
    ASSERT_TRUE(store.write(storedKey(), text).ok());
    caricaImpostazioniBasePennelli(base, tenant);
    EXPECT_EQ(base.comeJson(), before) << text.toStdString();
  }
  EXPECT_EQ(heard, 0);
  base.removeListener(listener);
}

TEST(BrushBaseSettingsStorage, SettingsThatCouldNotBeReadAreNotSavedOver) {
  CleanBaseSettings clean;
  MemoryPreferences store;
  TenantPrefs tenant{store};
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  ASSERT_TRUE(store.write(storedKey(), qint64(7)).ok());
  caricaImpostazioniBasePennelli(base, tenant);
  base.impostaCurvaGenerale(CurvaMano{0.2, 0.5, 0.7, 0.9});
  EXPECT_FALSE(salvaImpostazioniBasePennelli(base, tenant).ok());
  EXPECT_TRUE(store.read(storedKey()) == Preferences::Value(qint64(7)));

  ASSERT_TRUE(store.remove(storedKey()).ok());
  caricaImpostazioniBasePennelli(base, tenant);
  EXPECT_TRUE(salvaImpostazioniBasePennelli(base, tenant).ok());
}

TEST(BrushBaseSettingsStorage, AnotherLibraryNeverGetsTheSettingsOfTheOneBefore) {
  CleanBaseSettings clean;
  MemoryPreferences store;
  TenantPrefs tenant{store};
  const std::optional<QString> first = tenant.namespaceName();
  TenantPrefs firstLibrary{store, [first] { return first; }};
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  const QString kept =
      QStringLiteral(R"({"curvaGenerale":[0.3,0.6,0.6,0.9],"mano":{"stamp.inker":"pesante"}})");
  const QString firstKey = storedKey();
  ASSERT_TRUE(store.write(firstKey, kept).ok());
  caricaImpostazioniBasePennelli(base, tenant);
  ASSERT_TRUE(base.curvaGenerale());

  // A library that keeps nothing: its settings start empty, not as the first library left them.
  PortfolioNamespace::install({QStringLiteral("dev:nuova"), CanvasPrincipalKind::device});
  caricaImpostazioniBasePennelli(base, tenant);
  EXPECT_EQ(base.comeJson(), Json::parse(R"({"correzione":{},"mano":{},"velocita":{},"inclinazione":{},)"
                                         R"("misure":{},"curva":{}})"));
  EXPECT_FALSE(salvaImpostazioniBasePennelli(base, firstLibrary).ok())
      << "what is in memory now is the new library's";
  EXPECT_TRUE(store.read(firstKey) == Preferences::Value(kept));
  base.impostaCorrezione(QStringLiteral("stamp.inker"), 0.4);
  EXPECT_TRUE(salvaImpostazioniBasePennelli(base, tenant).ok());
}

}  // namespace
}  // namespace orv::ui
