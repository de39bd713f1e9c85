#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/design/selection/elementi_di_prova.h"

namespace orv::ui {
namespace {

using testing::immagineIn;
using testing::testoIn;

using testing::strokeThrough;

// The editor sheet (400 x 400), a floating sheet at (5000, 200) and the free canvas at the
// scene's origin, far from both.
struct TapEditor {
  AppContainer app;
  DesignScreenState state{designScreenServicesOf(app.container)};
  CanvasStateAccessors a{state};
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  DesignCanvasSheetPtr editor = std::make_shared<DesignCanvasSheet>();
  DesignCanvasSheetPtr floating = std::make_shared<DesignCanvasSheet>();
  DesignCanvasSheetPtr free = std::make_shared<DesignCanvasSheet>();

  TapEditor() {
    editor->frameSize = QSizeF(400, 400);
    floating->sceneOrigin = QPointF(5000, 200);
    floating->frameSize = QSizeF(300, 300);
    free->freeCanvas = true;
    free->sceneOrigin = QPointF(-20000, -20000);
    a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor, floating, free}));
    state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    state._activeCanvasSize = QSizeF(400, 400);
    state._sheetPaintSize = QSizeF(400, 400);
    a._tool(DrawTool::select);
  }
  DesignLayerPtr layer(std::size_t i = 0) const { return (*editor->layers)[i]; }
  QPointF onEditor(QPointF p) { return DesignScreenFloatingSheets(state)._sheetCraftOrigin(0) + p; }
  bool tap(QPointF workspace, bool lasciaSulVuoto = false) {
    return DesignScreenSelezioneAlTocco(state)._selezionaAlTocco(workspace, lasciaSulVuoto);
  }
  ImageElementPtr imageOfSelection() { return DesignScreenSelezioneAlTocco(state)._immagineDellaSelezione(); }
};

TEST(DesignScreenSelezioneAlTocco, ATapOnTheSheetTakesTheWholeLayerAndImageToolsActOnTheTappedImage) {
  TapEditor e;
  const ImageElementPtr left = immagineIn(QRectF(10, 10, 50, 50));
  const ImageElementPtr right = immagineIn(QRectF(200, 10, 50, 50));
  const DrawStrokePtr ink = strokeThrough({{100, 300}, {150, 300}});
  const DrawStrokePtr eraser = strokeThrough({{100, 310}, {150, 310}}, true);
  e.layer()->images = {left, right};
  e.layer()->strokes = {ink, eraser};

  EXPECT_TRUE(e.tap(e.onEditor({220, 30})));
  ASSERT_TRUE(e.state._selezioneRett);
  EXPECT_EQ(e.state._selezioneRett->tratti, (std::vector<DrawStrokePtr>{ink, eraser}));
  EXPECT_EQ(e.state._selezioneRett->immagini, (std::vector<QString>{left->id, right->id}));
  EXPECT_FALSE(e.a._selectedImageId()) << "the layer is taken, not the image";
  EXPECT_TRUE(e.a._selectedLayerBounds());
  EXPECT_EQ(e.imageOfSelection(), right);
  EXPECT_EQ(e.bridge->selectionImageId, right->id);

  EXPECT_TRUE(e.tap(e.onEditor({120, 300})));  // on the stroke, under no image
  EXPECT_EQ(e.imageOfSelection(), nullptr) << "two images and none tapped";
  EXPECT_TRUE(e.tap(e.onEditor({30, 30})));
  EXPECT_EQ(e.imageOfSelection(), left);
  DesignScreenSelezioneRettangolo(e.state)._selezionaColRettangolo(QRectF(0, 0, 400, 400));
  EXPECT_EQ(e.imageOfSelection(), nullptr) << "the tapped image counts only for its own selection";
}

TEST(DesignScreenSelezioneAlTocco, TapsThatTakeNothingOnTheSheet) {
  TapEditor e;
  e.layer()->strokes = {strokeThrough({{100, 100}, {150, 100}})};
  EXPECT_TRUE(e.tap(e.onEditor({120, 100})));
  const SelezioneRettangolo taken = *e.state._selezioneRett;

  EXPECT_FALSE(e.tap(e.onEditor({300, 300}), true)) << "over nothing of the layer in use";
  ASSERT_TRUE(e.state._selezioneRett) << "and nothing changes";
  EXPECT_EQ(e.state._selezioneRett->tratti, taken.tratti);

  EXPECT_TRUE(e.tap(e.onEditor({300, 300}))) << "without lasciaSulVuoto the layer is taken anyway";
  DesignScreenSelezioneRettangolo(e.state)._lasciaSelezioneRettangolo();
  e.layer()->visible = false;
  EXPECT_FALSE(e.tap(e.onEditor({120, 100})));
  EXPECT_FALSE(e.state._selezioneRett) << "a hidden layer is never taken";
}

TEST(DesignScreenSelezioneAlTocco, OffTheSheetsATapSelectsAnImageOrAStrokeOfTheFreeCanvas) {
  TapEditor e;
  // Sticks out of the floating sheet to the right.
  const ImageElementPtr out = immagineIn(QRectF(250, 50, 200, 50));
  (*e.floating->layers)[0]->images = {out};
  EXPECT_TRUE(e.tap(QPointF(5000 + 400, 200 + 70)));
  EXPECT_EQ(e.state._doc().activeSheetIndex(), 1);
  EXPECT_EQ(e.a._selectedImageId(), out->id);
  EXPECT_FALSE(e.state._selezioneRett);

  auto lower = std::make_shared<DesignLayer>();
  auto upper = std::make_shared<DesignLayer>();
  const DrawStrokePtr low = strokeThrough({{0, 0}, {100, 0}});
  const DrawStrokePtr high = strokeThrough({{0, 2}, {100, 2}});
  lower->strokes = {low};
  upper->strokes = {high};
  e.free->layers->clear();
  e.free->layers->addAll({lower, upper});
  EXPECT_TRUE(e.tap(QPointF(-20000 + 50, -20000 + 1)));
  EXPECT_EQ(e.state._doc().activeSheetIndex(), 2);
  ASSERT_TRUE(e.state._selezioneRett);
  EXPECT_EQ(e.state._selezioneRett->tratti, std::vector<DrawStrokePtr>{high}) << "the top layer first";
  EXPECT_FALSE(e.a._selectedImageId());
  upper->visible = false;
  EXPECT_TRUE(e.tap(QPointF(-20000 + 50, -20000 + 1)));
  EXPECT_EQ(e.state._selezioneRett->tratti, std::vector<DrawStrokePtr>{low}) << "hidden layers are passed";
  EXPECT_FALSE(e.tap(QPointF(-20000 + 50, -20000 + 500)));
}

TEST(DesignScreenSelezioneAlTocco, TakingOnAnotherSheetSwitchesToItEvenWhenTheLayerIsNotThere) {
  TapEditor e;
  EXPECT_FALSE(DesignScreenSelezioneAlTocco(e.state)._prendiAlTocco(1, 5, SelezioneRettangolo{}));
  EXPECT_EQ(e.state._doc().activeSheetIndex(), 1);
}

TEST(DesignScreenSelezioneAlTocco, ADuplicateOfTheSelectionIsOneStepOnItsOwnLayerAndLeavesTheClipboard) {
  TapEditor e;
  e.layer()->strokes = {strokeThrough({{100, 100}, {150, 100}})};
  const TextElementPtr text = testoIn({100, 120});
  e.layer()->texts = {text};
  ASSERT_TRUE(e.tap(e.onEditor({120, 100})));
  e.bridge->duplicateSelection();
  ASSERT_EQ(e.layer()->strokes.size(), 2u);
  EXPECT_EQ(e.layer()->strokes[1]->points[0].position(), QPointF(124, 124));
  ASSERT_EQ(e.layer()->texts.size(), 2u);
  EXPECT_NE(e.layer()->texts[1]->id, text->id);
  EXPECT_EQ(e.state._selezioneRett->tratti, std::vector<DrawStrokePtr>{e.layer()->strokes[1]});
  EXPECT_FALSE(e.bridge->clipboardHasContent);
  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_EQ(e.layer()->texts.size(), 1u);

  // A selection of a layer that is not the active one is not duplicated.
  ASSERT_TRUE(e.tap(e.onEditor({120, 100})));
  e.editor->layers->add(std::make_shared<DesignLayer>());
  e.a._docActiveLayerIdx(1);
  DesignScreenSelezioneAlTocco(e.state)._duplicaSelezioneRett();
  EXPECT_EQ(e.layer()->strokes.size(), 1u);
}

}  // namespace
}  // namespace orv::ui
