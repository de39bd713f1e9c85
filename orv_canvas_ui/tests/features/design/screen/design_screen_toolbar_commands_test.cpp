#include "orv_canvas_ui/src/features/design/screen/design_screen_toolbar_commands.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(DesignScreenToolbarCommands, RadialAxesStepFromTheLastCountAndStayWithinTwoToTwelve) {
  struct Case {
    std::int64_t current, lastRadial;
    int step;
    std::int64_t axes;
  } const cases[] = {{0, 6, 1, 7},  {0, 4, -1, 3}, {12, 12, 1, 12},
                     {2, 4, -1, 2}, {5, 9, 1, 6},  {1, 2, -1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(steppedSymmetryAxes(c.current, c.lastRadial, c.step), c.axes) << c.current << " " << c.step;
}

}  // namespace
}  // namespace orv::ui
