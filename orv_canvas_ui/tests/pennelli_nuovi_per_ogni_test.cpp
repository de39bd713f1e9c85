// Every test of this binary starts as it does alone (ctest runs each test in a process of its
// own): an editor started by one test fills the process-wide brush registry with the built-in
// brushes, and a test after it would draw, erase and snap with brushes it never set up. After
// each test the registry is emptied and the brush factory forgets what it registered. An
// editor's registry load runs on after its editor: the loads of the test end first, or one
// would go on filling the emptied registry under the next test, and mark the factory's
// brushes loaded with only the last of them there.

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

class PennelliNuovi final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    (void)orv::testing::waitUntil([] { return DesignScreenSettingsBrushes::_caricamentiInCorso() == 0; });
    BrushRegistry& registry = BrushRegistry::instance();
    for (const StampBrushPtr& brush : registry.all()) registry.removeById(brush->id);
    DesignBrushFactory::loadedDefaultsVersion() = 0;
    DesignBrushFactory::_tipRasterVersions().clear();
  }
};

const bool kPennelliNuoviRegistrati = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PennelliNuovi);
  return true;
}();

}  // namespace
}  // namespace orv::ui
