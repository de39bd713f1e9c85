#include "orv_canvas_ui/src/features/design/screen/design_screen_toolbar_commands.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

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

TEST(DesignScreenToolbarCommands, ASheetHasContentOnceAnyLayerHoldsSomething) {
  testing::StrokeEditor e;
  const auto sheetOf = [](std::vector<DesignLayerPtr> layers) {
    auto sheet = std::make_shared<DesignCanvasSheet>();
    sheet->sceneOrigin = QPointF(9000, 9000);
    sheet->layers =
        std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
    return sheet;
  };
  auto inked = std::make_shared<DesignLayer>();
  inked->strokes.push_back(testing::strokeThrough({QPointF(0, 0), QPointF(10, 10)}));
  auto texted = std::make_shared<DesignLayer>();
  texted->texts.push_back(std::make_shared<TextElement>());
  e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector<DesignCanvasSheetPtr>{
      sheetOf({std::make_shared<DesignLayer>()}), sheetOf({std::make_shared<DesignLayer>(), inked}),
      sheetOf({texted})}));
  DesignScreenToolbarCommands commands(e.state);
  EXPECT_FALSE(commands._floatingSheetHasContent(0));
  EXPECT_TRUE(commands._floatingSheetHasContent(1));
  EXPECT_TRUE(commands._floatingSheetHasContent(2));
  EXPECT_FALSE(commands._floatingSheetHasContent(7));
}

}  // namespace
}  // namespace orv::ui
