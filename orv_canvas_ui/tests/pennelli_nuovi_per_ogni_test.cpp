// Every test of this binary starts as it does alone (ctest runs each test in a process of its
// own): an editor started by one test fills the process-wide brush registry with the built-in
// brushes, and a test after it would draw, erase and snap with brushes it never set up. After
// each test the registry is emptied and the brush factory forgets what it registered.

#include <gtest/gtest.h>

#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/design_brush_factory.h"

namespace orv::ui {
namespace {

class PennelliNuovi final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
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
