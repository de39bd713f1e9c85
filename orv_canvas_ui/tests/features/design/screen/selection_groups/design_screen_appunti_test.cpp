#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/design/selection/elementi_di_prova.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::immagineIn;
using testing::testoIn;

using testing::strokeThrough;

// An editor sheet of 400 x 400 in the select tool, on a bundle so history can be typed,
// publishing to the workspace's bridge.
struct ClipboardEditor {
  AppContainer app;
  orv::testing::TempDir bundle;
  DesignScreenState state{designScreenServicesOf(app.container)};
  CanvasStateAccessors a{state};
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);

  ClipboardEditor() {
    auto editor = std::make_shared<DesignCanvasSheet>();
    editor->frameSize = QSizeF(400, 400);
    a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor}));
    state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    state._activeCanvasSize = QSizeF(400, 400);
    state._sheetPaintSize = QSizeF(400, 400);
    state._typedHistoryOn = true;
    state._bundleFolder = bundle.path();
    a._tool(DrawTool::select);
    DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  }
  DesignLayerPtr layer(std::size_t i = 0) const { return (*a._docLayers())[i]; }
  // A marquee over the rectangle of the active layer.
  void select(const QRectF& rect) { DesignScreenSelezioneRettangolo(state)._selezionaColRettangolo(rect); }
  DesignScreenSelectionHud hud() { return DesignScreenSelectionHud(state); }
  DesignScreenLayersMgmt mgmt() { return DesignScreenLayersMgmt(state); }
  std::size_t steps() const { return state._history.undoEntriesForAudit().size(); }
  bool lastStepTyped() const { return state._history.undoEntriesForAudit().back().command != nullptr; }
  std::string layersJson() const {
    return OrvCanvasProjectCodec::encodeLayers(a._docLayers()->items()).dump();
  }
};

TEST(DesignScreenAppunti, APastedStrokeLandsAt24x24BecomesTheSelectionAndEveryPasteLandsThere) {
  ClipboardEditor e;
  e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  e.select(QRectF(90, 90, 40, 40));
  ASSERT_TRUE(e.state._selezioneRett);
  EXPECT_FALSE(e.bridge->clipboardHasContent);
  e.hud()._copySelectedToClipboard();
  EXPECT_TRUE(e.bridge->clipboardHasContent);
  EXPECT_EQ(e.steps(), 0u) << "a copy changes nothing";

  for (int paste = 1; paste <= 2; ++paste) {
    e.hud()._pasteFromClipboard();
    ASSERT_EQ(e.layer()->strokes.size(), std::size_t(paste + 1));
    const DrawStrokePtr pasted = e.layer()->strokes.back();
    EXPECT_EQ(pasted->points[0].position(), QPointF(124, 124)) << paste;
    ASSERT_TRUE(e.state._selezioneRett);
    EXPECT_EQ(e.state._selezioneRett->tratti, std::vector<DrawStrokePtr>{pasted});
    EXPECT_TRUE(e.a._selectedLayerBounds());
    EXPECT_TRUE(e.state._selectUniform);
    EXPECT_TRUE(e.lastStepTyped()) << "pasting strokes only is a typed step";
  }
  EXPECT_EQ(e.steps(), 2u);
  e.mgmt()._undoLast();
  e.mgmt()._undoLast();
  ASSERT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_EQ(e.layer()->strokes[0]->points[0].position(), QPointF(100, 100));
}

TEST(DesignScreenAppunti, TheTwoClipboardsEmptyEachOtherAndAPasteUsesTheFilledOne) {
  ClipboardEditor e;
  const ImageElementPtr image = immagineIn(QRectF(200, 200, 20, 20), true);
  e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  e.layer()->images = {image};

  e.hud()._pasteFromClipboard();  // both empty: nothing, and no step
  EXPECT_EQ(e.steps(), 0u);
  EXPECT_EQ(e.layer()->images.size(), 1u);
  EXPECT_EQ(e.layer()->strokes.size(), 1u);

  e.select(QRectF(90, 90, 40, 40));
  e.hud()._copySelectedToClipboard();
  DesignScreenImageHelpers(e.state)._selectImageState(image->id);
  DesignScreenSelezioneRettangolo(e.state)._lasciaSelezioneRettangolo();
  e.hud()._copySelectedToClipboard();  // the image now: the rectangle clipboard is emptied
  EXPECT_TRUE(e.bridge->clipboardHasContent);
  e.hud()._pasteFromClipboard();
  EXPECT_EQ(e.layer()->strokes.size(), 1u) << "the rectangle clipboard went with the image copy";
  ASSERT_EQ(e.layer()->images.size(), 2u);
  const ImageElementPtr pasted = e.layer()->images[1];
  EXPECT_NE(pasted->id, image->id);
  EXPECT_EQ(pasted->position, QPointF(220, 220));
  EXPECT_EQ(e.a._selectedImageId(), pasted->id);
  EXPECT_EQ(e.a._tool(), DrawTool::select);
  e.hud()._pasteFromClipboard();
  ASSERT_EQ(e.layer()->images.size(), 3u);
  EXPECT_EQ(e.layer()->images[2]->position, QPointF(220, 220)) << "every paste of one copy lands alike";
  EXPECT_NE(e.layer()->images[2]->id, pasted->id);

  e.mgmt()._undoLast();
  e.mgmt()._undoLast();
  ASSERT_EQ(e.layer()->images.size(), 1u);
  EXPECT_EQ(e.layer()->images[0]->id, image->id);
  EXPECT_EQ(e.a._selectedImageId(), image->id);
  e.mgmt()._redoLast();
  EXPECT_EQ(e.layer()->images.size(), 2u);
  EXPECT_EQ(e.a._selectedImageId(), pasted->id);

  // Copying a selection again empties the image copy.
  e.a._selectedImageId(std::nullopt);
  e.select(QRectF(90, 90, 40, 40));
  e.hud()._copySelectedToClipboard();
  e.hud()._pasteFromClipboard();
  EXPECT_EQ(e.layer()->images.size(), 2u);
  EXPECT_EQ(e.layer()->strokes.size(), 2u);
}

TEST(DesignScreenAppunti, UndoingARectanglePasteTakesItsTextsAwayAndRedoBringsThemBack) {
  ClipboardEditor e;
  const TextElementPtr text = testoIn({100, 100});
  e.layer()->texts = {text};
  e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  e.layer()->images = {immagineIn(QRectF(95, 95, 10, 10), true)};
  e.select(QRectF(0, 0, 400, 400));
  ASSERT_EQ(e.state._selezioneRett->testi, std::vector<QString>{text->id});
  const std::string before = e.layersJson();
  e.hud()._copySelectedToClipboard();
  e.hud()._pasteFromClipboard();
  ASSERT_EQ(e.layer()->texts.size(), 2u);
  const QString pastedId = e.layer()->texts[1]->id;
  EXPECT_NE(pastedId, text->id);
  EXPECT_EQ(e.layer()->texts[1]->position, QPointF(124, 124));
  EXPECT_EQ(e.layer()->images.size(), 2u);
  EXPECT_FALSE(e.lastStepTyped()) << "a paste of images and texts is a pair of callbacks";
  const std::string after = e.layersJson();

  e.mgmt()._undoLast();
  EXPECT_EQ(e.layersJson(), before);
  ASSERT_EQ(e.layer()->texts.size(), 1u);
  e.mgmt()._redoLast();
  EXPECT_EQ(e.layersJson(), after);
  ASSERT_EQ(e.layer()->texts.size(), 2u);
  EXPECT_EQ(e.layer()->texts[1]->id, pastedId);
}

TEST(DesignScreenAppunti, DeletingStrokesIsTypedDeletingAnImageIsAPairAndCutKeepsACopy) {
  const struct {
    const char* what;
    bool withImage;
    bool typed;
  } cases[] = {{"strokes only", false, true}, {"with an image", true, false}};
  for (const auto& c : cases) {
    ClipboardEditor e;
    e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}}), strokeThrough({{300, 300}, {310, 310}})};
    if (c.withImage) e.layer()->images = {immagineIn(QRectF(100, 100, 10, 10), true)};
    const std::string before = e.layersJson();
    e.select(QRectF(90, 90, 40, 40));
    e.hud()._cutSelectedToClipboard();
    EXPECT_EQ(e.layer()->strokes.size(), 1u) << c.what;
    EXPECT_TRUE(e.layer()->images.empty()) << c.what;
    EXPECT_FALSE(e.state._selezioneRett) << c.what;
    EXPECT_FALSE(e.a._selectedLayerBounds()) << c.what;
    ASSERT_EQ(e.steps(), 1u) << c.what;
    EXPECT_EQ(e.lastStepTyped(), c.typed) << c.what;
    EXPECT_TRUE(e.bridge->clipboardHasContent) << c.what;

    e.mgmt()._undoLast();
    EXPECT_EQ(e.layersJson(), before) << c.what;
    e.hud()._pasteFromClipboard();  // what was cut comes back, moved
    EXPECT_EQ(e.layer()->strokes.back()->points[0].position(), QPointF(124, 124)) << c.what;
  }
}

TEST(DesignScreenAppunti, ACopyOrCutWithAChosenLayerDuplicatesItAndRemovesNothing) {
  for (const bool cut : {false, true}) {
    ClipboardEditor e;
    e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
    e.a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    e.a._selectedLayerBounds(QRectF(90, 90, 30, 30));
    cut ? e.hud()._cutSelectedToClipboard() : e.hud()._copySelectedToClipboard();
    ASSERT_EQ(e.a._docLayers()->length(), 2u) << cut;
    EXPECT_EQ(e.layer(0)->strokes.size(), 1u) << cut;
    EXPECT_EQ(e.layer(1)->strokes.size(), 1u) << cut;
    EXPECT_FALSE(e.bridge->clipboardHasContent) << cut;
  }
}

TEST(DesignScreenAppunti, APasteGoesIntoTheActiveLayerNotTheOneCopiedFrom) {
  ClipboardEditor e;
  e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  auto second = std::make_shared<DesignLayer>();
  e.a._docLayers()->add(second);
  e.select(QRectF(90, 90, 40, 40));
  e.hud()._copySelectedToClipboard();
  e.a._docActiveLayerIdx(1);
  e.hud()._pasteFromClipboard();
  EXPECT_EQ(e.layer(0)->strokes.size(), 1u);
  ASSERT_EQ(second->strokes.size(), 1u);
  EXPECT_EQ(second->strokes[0]->points[0].position(), QPointF(124, 124));
  EXPECT_EQ(e.state._selezioneRett->layerId, second->id);
}

TEST(DesignScreenAppunti, AMirrorOfTheSelectionTurnsItAboutItsBoundsCentreAsOneStep) {
  ClipboardEditor e;
  e.layer()->strokes = {strokeThrough({{100, 100}, {140, 100}})};
  e.layer()->strokes[0]->points = {StrokePoint(QPointF(100, 100), 1, 0, 0.5), StrokePoint(QPointF(140, 100))};
  const ImageElementPtr untouched = immagineIn(QRectF(300, 300, 10, 10), true);
  e.layer()->images = {untouched};
  e.select(QRectF(90, 90, 60, 20));
  const QRectF bounds = *e.a._selectedLayerBounds();
  const double cx = bounds.center().x();
  const std::string before = e.layersJson();
  e.bridge->flipSelectedX();
  const StrokePoint first = e.layer()->strokes[0]->points[0];
  EXPECT_NEAR(first.position().x(), 2 * cx - 100, 1e-9);
  EXPECT_DOUBLE_EQ(first.azimuth(), std::numbers::pi - 0.5);
  EXPECT_EQ(untouched->flipX, false);
  ASSERT_EQ(e.steps(), 1u);
  EXPECT_TRUE(e.lastStepTyped());
  EXPECT_TRUE(e.state._selezioneRett) << "the selection stays";
  e.mgmt()._undoLast();
  EXPECT_EQ(e.layersJson(), before);
}

TEST(DesignScreenAppunti, TheBridgeDeleteTakesTheSelectedImageFirstThenTheSelection) {
  ClipboardEditor e;
  auto second = std::make_shared<DesignLayer>();
  e.a._docLayers()->add(second);
  const ImageElementPtr image = immagineIn(QRectF(200, 200, 20, 20), true);
  second->images = {image};
  e.layer(0)->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  e.a._docActiveLayerIdx(1);
  e.a._selectedImageId(image->id);
  e.bridge->deleteCurrentSelection();
  EXPECT_FALSE(e.a._selectedImageId());
  EXPECT_EQ(e.a._docLayers()->length(), 1u) << "the layer the image left empty goes with it";
  e.mgmt()._undoLast();
  ASSERT_EQ(e.a._docLayers()->length(), 2u);
  EXPECT_EQ(e.layer(1)->images.size(), 1u);

  e.a._docActiveLayerIdx(0);
  e.a._selectedImageId(std::nullopt);
  e.select(QRectF(90, 90, 40, 40));
  e.bridge->deleteCurrentSelection();
  EXPECT_TRUE(e.layer(0)->strokes.empty());
  EXPECT_EQ(e.layer(1)->images.size(), 1u);
}

TEST(DesignScreenAppunti, TheLayerClipboardPastesAsANewActiveLayerOnlyWhenFilled) {
  ClipboardEditor e;
  e.hud()._pasteLayerFromClipboard();
  EXPECT_EQ(e.a._docLayers()->length(), 1u);
  auto held = std::make_shared<DesignLayer>();
  held->name = QStringLiteral("Ink");
  held->strokes = {strokeThrough({{1, 1}, {2, 2}})};
  e.state._doc().clipboardLayer = held;
  e.hud()._pasteLayerFromClipboard();
  ASSERT_EQ(e.a._docLayers()->length(), 2u);
  EXPECT_EQ(e.layer(1)->name, QStringLiteral("Ink (paste)"));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
  EXPECT_EQ(e.steps(), 0u);
}

// Back (and Escape, which runs the same order) drops what is selected on the sheet before
// it closes anything else or leaves the editor.
TEST(DesignScreenAppunti, BackDropsTheSelectionFirstAndOnlyThenGoesOn) {
  struct Case {
    const char* what;
    void (*select)(ClipboardEditor&);
  };
  const std::vector<Case> cases = {
      {"a marquee", [](ClipboardEditor& e) { e.select(QRectF(90, 90, 40, 40)); }},
      {"a contour",
       [](ClipboardEditor& e) {
         e.state._contourPoints = {{10, 10}, {60, 10}, {60, 60}};
         e.state._contourClosed = true;
       }},
      {"an image",
       [](ClipboardEditor& e) {
         DesignScreenImageHelpers(e.state)._selectImageState(e.layer()->images[0]->id);
       }},
      {"a chosen layer", [](ClipboardEditor& e) { e.a._selectedLayerBounds(QRectF(0, 0, 50, 50)); }},
      {"a shape on trial",
       [](ClipboardEditor& e) {
         QuickShapeGeometry circle;
         circle.kind = QuickShapeKind::circle;
         e.state._quickShapeTrial = circle;
       }},
  };
  for (const Case& c : cases) {
    ClipboardEditor e;
    const std::shared_ptr<CanvasBackController> back = e.app.container.read(canvasBackControllerProvider);
    bool workspaceAsked = false;
    const CanvasBackController::Handler handler = std::make_shared<std::function<bool()>>([&] {
      workspaceAsked = true;
      return false;
    });
    back->bind(handler, nullptr);
    e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
    e.layer()->images = {immagineIn(QRectF(200, 200, 20, 20), true)};
    c.select(e);
    DesignScreenBridgeSelectionSync(e.state)._syncUnifiedSelectionBridge();
    EXPECT_TRUE(back->handleBack()) << c.what;
    EXPECT_FALSE(workspaceAsked) << c.what;
    EXPECT_FALSE(e.state._selezioneRett) << c.what;
    EXPECT_TRUE(e.state._contourPoints.empty()) << c.what;
    EXPECT_FALSE(e.a._selectedImageId()) << c.what;
    EXPECT_FALSE(e.a._selectedLayerBounds()) << c.what;
    EXPECT_FALSE(e.state._quickShapeTrial) << c.what;
    EXPECT_EQ(e.layer()->strokes.size(), 1u) << c.what << ": dropping a selection deletes nothing";
    EXPECT_FALSE(back->handleBack()) << c.what;
    EXPECT_TRUE(workspaceAsked) << c.what << ": with nothing selected Back goes on";
  }

  // A selection let go some other way takes its step out of the back order with it.
  ClipboardEditor e;
  const std::shared_ptr<CanvasBackController> back = e.app.container.read(canvasBackControllerProvider);
  e.layer()->strokes = {strokeThrough({{100, 100}, {110, 110}})};
  e.select(QRectF(90, 90, 40, 40));
  DesignScreenBridgeSelectionSync(e.state)._syncUnifiedSelectionBridge();
  DesignScreenSelezioneRettangolo(e.state)._lasciaSelezioneRettangolo();
  e.a._selectedLayerBounds(std::nullopt);
  DesignScreenBridgeSelectionSync(e.state)._syncUnifiedSelectionBridge();
  EXPECT_FALSE(back->_closeTopOverlay());
}

}  // namespace
}  // namespace orv::ui
