#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_needle_picker.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

// The editor's N key opens the picker on the machine's needle; a card becomes the machine's
// needle with its machine tip brush registered.
TEST(DesignScreenNeedlePicker, TheKeyOpensThePickerAndAPickBecomesTheMachinesNeedle) {
  BrushRegistryRestore restore;
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  DesignScreenState& s = studio.editor()->state();
  ASSERT_TRUE(studio.settle([&] { return DesignScreenSettingsBrushes(s)._brushRegistryReady(); }));
  s._machineSettings = std::make_shared<TattooMachineSettings>();
  s._machineSettings->needle = TattooNeedlePreset::rl5;
  // The magnum's machine tip is made again by the pick.
  BrushRegistry::instance().removeById(machineBrushId(TattooNeedlePreset::mg9));
  DesignBrushFactory::_tipRasterVersions().remove(machineBrushId(TattooNeedlePreset::mg9));
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_N, {});
  ASSERT_TRUE(DesignScreenSettings(s)._onEditorShortcutKey(key));
  QWidget* window = studio.workspace->window();
  auto* current = window->findChild<NeedleStripCard*>(QStringLiteral("needle-card-rl5"));
  ASSERT_TRUE(current);
  EXPECT_TRUE(current->selected());
  auto* magnum = window->findChild<NeedleStripCard*>(QStringLiteral("needle-card-mg9"));
  ASSERT_TRUE(magnum);
  EXPECT_FALSE(magnum->selected());
  QTest::mouseClick(magnum, Qt::LeftButton);
  EXPECT_EQ(s._machineSettings->needle, TattooNeedlePreset::mg9);
  EXPECT_TRUE(studio.settle(
      [&] { return BrushRegistry::instance().byId(machineBrushId(TattooNeedlePreset::mg9)) != nullptr; }));
  // The dialog closed with the pick.
  EXPECT_TRUE(studio.settle([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !window->findChild<QWidget*>(QStringLiteral("needle-picker"));
  }));
}

}  // namespace
}  // namespace orv::ui
