#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_mirror.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::setSymmetry;
using testing::StrokeEditor;
using testing::strokeThrough;

void fill(StrokeEditor& e, int strokes) {
  for (int i = 0; i < strokes; ++i)
    e.layer()->strokes.push_back(strokeThrough({{10.0 + i, 10}, {20.0 + i, 30}}));
}

TEST(DesignScreenSpecchiaLivello, CopiesFollowTheSymmetry) {
  struct Case {
    const char* what;
    bool vertical, horizontal;
    std::int64_t axes;
    bool mandala;
    std::size_t copiesPerStroke;
  };
  for (const Case& c :
       {Case{"vertical", true, false, 0, false, 1}, Case{"both mirrors", true, true, 0, false, 3},
        Case{"six axes", false, false, 6, false, 5}, Case{"mandala", false, false, 6, true, 11}}) {
    StrokeEditor e;
    fill(e, 2);
    setSymmetry(e, c.vertical, c.horizontal, c.axes, c.mandala);
    DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(e.layer()->id);
    EXPECT_EQ(e.layer()->strokes.size(), 2 + 2 * c.copiesPerStroke) << c.what;
  }
}

TEST(DesignScreenSpecchiaLivello, OneStrokeAddStepThatUndoesExactlyTheCopies) {
  StrokeEditor e;
  fill(e, 3);
  e.layer()->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{{QPointF(5, 5)}}, 0xFF000000));
  setSymmetry(e, true, false, 0);
  DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(e.layer()->id);
  ASSERT_EQ(e.layer()->strokes.size(), 6u);
  EXPECT_EQ(e.layer()->machineStrokes.size(), 2u);
  const std::vector<CanvasHistEntry> steps = e.state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].command);
  EXPECT_EQ(steps[0].command->t(), "stroke.add");
  const QPointF copyStart = e.layer()->strokes[5]->points[0].position();

  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer()->strokes.size(), 3u);
  EXPECT_EQ(e.layer()->machineStrokes.size(), 1u);
  DesignScreenLayersMgmt(e.state)._redoLast();
  ASSERT_EQ(e.layer()->strokes.size(), 6u);
  EXPECT_EQ(e.layer()->strokes[5]->points[0].position(), copyStart);

  // The copies are mirrored too the second time.
  DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(e.layer()->id);
  EXPECT_EQ(e.layer()->strokes.size(), 12u);
}

TEST(DesignScreenSpecchiaLivello, NothingToMirrorRecordsNoStep) {
  StrokeEditor e;
  e.layer()->images.push_back(std::make_shared<ImageElement>());
  setSymmetry(e, true, false, 0);
  DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(e.layer()->id);
  DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(QStringLiteral("no such layer"));
  fill(e, 1);
  setSymmetry(e, false, false, 1);
  DesignScreenSpecchiaLivello(e.state)._specchiaIlLivello(e.layer()->id);
  EXPECT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_FALSE(e.state._history.canUndo());
}

}  // namespace
}  // namespace orv::ui
