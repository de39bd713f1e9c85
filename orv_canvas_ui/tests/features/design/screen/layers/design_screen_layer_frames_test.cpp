#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_frames.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;

// The editor's page (1000 × 1000 at 3200, 3200) laid out, and a free canvas.
struct Frames {
  StrokeEditor e;
  std::vector<QString> notices;
  DesignScreenLayerFrames frames{e.state, [this](const QString& key, bool) { notices.push_back(key); }};

  Frames() {
    auto editor = std::make_shared<DesignCanvasSheet>();
    editor->name = QStringLiteral("Editor");
    editor->frameSize = QSizeF(1000, 1000);
    e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor}));
    e.state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    e.state._activeCanvasSize = QSizeF(1000, 1000);
    DesignScreenFreeCanvas(e.state)._focusFreeWorkspaceCanvas();
    e.a._activeCanvasSheetIdx(0);
  }
  DesignCanvasSheetPtr sheet(int i) { return (*e.a._canvasSheets())[static_cast<size_t>(i)]; }
  DesignLayerPtr freeLayer() { return (*sheet(1)->layers)[0]; }
  DesignLayerPtr editorLayer() { return (*sheet(0)->layers)[0]; }
};

TEST(DesignScreenLayerFrames, AnyDragDirectionFromFortyEightUpAndNoFrameOverASheet) {
  Frames f;
  f.e.a._tool(DrawTool::layerFrame);
  EXPECT_FALSE(f.frames._finishLayerFrameDrawAt(QPointF(0, 0), QPointF(47, 200)));
  EXPECT_EQ(f.e.a._tool(), DrawTool::layerFrame);  // dropped; the user may drag again
  const auto made = f.frames._finishLayerFrameDrawAt(QPointF(100, 100), QPointF(40, 20));
  ASSERT_TRUE(made);
  EXPECT_EQ(f.sheet(*made)->sceneOrigin, QPointF(40, 20));
  EXPECT_EQ(f.sheet(*made)->frameSize, QSizeF(60, 80));
  EXPECT_EQ(f.sheet(*made)->name, QStringLiteral("Layer 1"));
  EXPECT_EQ(f.e.a._tool(), DrawTool::pan);
  // Over empty space: the single layer "Layer 1", active.
  ASSERT_EQ(f.sheet(*made)->layers->length(), 1u);
  EXPECT_EQ((*f.sheet(*made)->layers)[0]->name, QStringLiteral("Layer 1"));
  EXPECT_EQ(f.e.a._activeCanvasSheetIdx(), *made);

  // Touching the page's right edge is fine; one unit over it is refused.
  EXPECT_TRUE(f.frames._finishLayerFrameDrawAt(QPointF(4200, 3300), QPointF(4300, 3400)));
  EXPECT_FALSE(f.frames._finishLayerFrameDrawAt(QPointF(4199, 3500), QPointF(4300, 3600)));
  EXPECT_EQ(f.notices, std::vector<QString>{QStringLiteral("workspace.layer_create_blocked")});
  // Nor over the floating sheet just made; the free canvas itself never blocks.
  EXPECT_FALSE(f.frames._finishLayerFrameDrawAt(QPointF(4250, 3350), QPointF(4350, 3450)));
  const auto third = f.frames._finishLayerFrameDrawAt(QPointF(-500, -500), QPointF(-400, -400));
  ASSERT_TRUE(third);
  EXPECT_EQ(f.sheet(*third)->name, QStringLiteral("Layer 3"));
}

TEST(DesignScreenLayerFrames, LooseStrokesWithinSixUnitsAreTakenWholeAndTextsStay) {
  Frames f;
  // The frame (0, 0)-(100, 100) lies at (9600, 9600)-(9700, 9700) of the free canvas.
  const DrawStrokePtr crossing = strokeThrough({QPointF(9650, 9650), QPointF(9900, 9650)});
  const DrawStrokePtr five = strokeThrough({QPointF(9705, 9650), QPointF(9705, 9660)});
  const DrawStrokePtr seven = strokeThrough({QPointF(9707, 9650), QPointF(9707, 9660)});
  f.freeLayer()->strokes = {crossing, five, seven};
  auto text = std::make_shared<TextElement>();
  text->position = QPointF(9650, 9650);
  f.freeLayer()->texts.push_back(text);
  const auto made = f.frames._finishLayerFrameDrawAt(QPointF(0, 0), QPointF(100, 100));
  ASSERT_TRUE(made);
  ASSERT_EQ(f.sheet(*made)->layers->length(), 2u);
  const DesignLayerPtr content = (*f.sheet(*made)->layers)[1];
  EXPECT_EQ(content->name, QStringLiteral("Layer 2"));
  ASSERT_EQ(content->strokes.size(), 2u);
  EXPECT_EQ(content->strokes[0]->points.back().position(), QPointF(300, 50));  // whole, frame-local
  EXPECT_EQ(content->strokes[1]->points[0].position(), QPointF(105, 50));
  EXPECT_EQ(f.freeLayer()->strokes, std::vector{seven});
  EXPECT_EQ(f.freeLayer()->texts.size(), 1u);
  EXPECT_EQ(f.sheet(*made)->activeLayerIndex, 1);
}

TEST(DesignScreenLayerFrames, EditorContentOutsideThePageIsTakenWhatTouchesThePageStays) {
  Frames f;
  const DrawStrokePtr outside = strokeThrough({QPointF(1150, 50), QPointF(1160, 60)});
  const DrawStrokePtr reaching = strokeThrough({QPointF(990, 50), QPointF(1190, 50)});
  f.editorLayer()->strokes = {outside, reaching};
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(1120, 20);
  image->size = QSizeF(40, 40);
  f.editorLayer()->images.push_back(image);
  const auto made = f.frames._finishLayerFrameDrawAt(QPointF(4300, 3200), QPointF(4400, 3300));
  ASSERT_TRUE(made);
  const DesignLayerPtr content = (*f.sheet(*made)->layers)[1];
  ASSERT_EQ(content->strokes.size(), 1u);
  EXPECT_EQ(content->strokes[0]->points[0].position(), QPointF(50, 50));
  ASSERT_EQ(content->images.size(), 1u);
  EXPECT_EQ(content->images[0]->id, image->id);  // the same image, moved
  EXPECT_EQ(content->images[0]->position, QPointF(20, 20));
  EXPECT_EQ(f.editorLayer()->strokes, std::vector{reaching});
}

}  // namespace
}  // namespace orv::ui
