#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_design_core/src/impostazioni_base_pennello.h"
#include "platform/src/json.h"
#include "platform/src/preferences.h"
#include "platform/src/timer_service.h"

namespace orv::ui {
namespace {

const QString kStoredKey = QStringLiteral("zr_design_impostazioni_base_pennelli::ns");

// The shared settings start and end every test empty and with no saver.
struct CleanBaseSettings {
  CleanBaseSettings() { reset(); }
  ~CleanBaseSettings() { reset(); }
  static void reset() {
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    ImpostazioniBasePennello::instance().daJson(Json::object());
  }
};

// One editor started as the workspace starts it, over the library's preferences.
struct LibraryEditor {
  explicit LibraryEditor(TenantPrefs& tenant) {
    state._tenantPrefs = &tenant;
    CanvasLifecycleController(state).initState();
  }
  ManualTimerService timers;
  DesignScreenState state{DesignScreenServices{.timers = &timers}};
};

struct Library {
  CleanBaseSettings clean;
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
};

TEST(BrushBaseSettingsStorage, TheGeneralCurveSetInOneEditorIsReadBackByTheNextOne) {
  Library library;
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  {
    LibraryEditor first(library.tenant);
    base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  }
  // Once its editor has gone the saver writes nothing.
  base.impostaCurvaGenerale(CurvaMano{0.2, 0.5, 0.7, 0.9});
  const std::optional<Preferences::Value> stored = library.store.read(kStoredKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::get<QString>(*stored).toStdString(),
            R"({"correzione":{},"mano":{},"velocita":{},"inclinazione":{},"misure":{},"curva":{},)"
            R"("curvaGenerale":[0.3,0.6,0.6,0.9]})");

  // A new process: the settings start empty, and the next editor reads what was kept.
  CleanBaseSettings::reset();
  LibraryEditor second(library.tenant);
  ASSERT_TRUE(base.curvaGenerale());
  EXPECT_EQ(*base.curvaGenerale(), (CurvaMano{0.3, 0.6, 0.6, 0.9}));

  // The living editor writes a straight curve as none.
  base.impostaCurvaGenerale(std::nullopt);
  EXPECT_EQ(
      Json::parse(std::get<QString>(*library.store.read(kStoredKey)).toStdString()).count("curvaGenerale"),
      0u);
}

TEST(BrushBaseSettingsStorage, AnUnreadableOrMissingValueChangesNothing) {
  Library library;
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  base.impostaCurvaGenerale(CurvaMano{0.2, 0.5, 0.7, 0.9});
  base.impostaInclinazioneSpessore(QStringLiteral("vector.classic"), 0.5);
  const Json before = base.comeJson();
  int heard = 0;
  const ChangeNotifier::ListenerId listener = base.addListener([&heard] { ++heard; });

  for (const QString& text :
       {QStringLiteral("{\"curvaGenerale\": [0.3,"), QString(), QStringLiteral("[1, 2]")}) {
    ASSERT_TRUE(library.store.write(kStoredKey, text).ok());
    LibraryEditor editor(library.tenant);
    EXPECT_EQ(base.comeJson(), before) << text.toStdString();
  }
  ASSERT_TRUE(library.store.write(kStoredKey, qint64(7)).ok());
  caricaImpostazioniBasePennelli(base, library.tenant);
  EXPECT_EQ(base.comeJson(), before);
  EXPECT_EQ(heard, 0);
  base.removeListener(listener);
}

}  // namespace
}  // namespace orv::ui
