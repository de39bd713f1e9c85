#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_frames.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheet_ops.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::tratto;

// Two sheets, the first drawn by the real engine; leaving it keeps what the engine drew.
struct TwoSheetsOnTheEngine {
  TwoSheetsOnTheEngine() {
    auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>();
    sheets->push_back(std::make_shared<DesignCanvasSheet>());
    sheets->push_back(std::make_shared<DesignCanvasSheet>());
    a._canvasSheets(sheets);
    testing::mountEngineOnSheet(state, frames, host);
    state._anniPelleNotifier.setValue(12);
  }
  ~TwoSheetsOnTheEngine() {
    metal::MetalCanvasController::usaNativoInterno(host);
    testing::unmountEngine(state);
  }

  // The active sheet's layer gets a stroke and the mirror syncs it.
  DesignLayerPtr drawAndSync() {
    const DesignLayerPtr layer = a._docLayers()->items().at(0);
    layer->strokes.push_back(tratto({2, 2}, {30, 20}));
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frames.pumpFrame();
    frames.pumpFrame();
    return layer;
  }
  QString sheetId(int i) const { return (*a._canvasSheets())[static_cast<std::size_t>(i)]->id; }

  std::shared_ptr<NativoMotoreUnico> host = std::make_shared<NativoMotoreUnico>();
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  CanvasStateAccessors a{state};
};

class GpuKeptSheetInk : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }
};

TEST_F(GpuKeptSheetInk, LeavingASheetKeepsTheEnginesInkWithItsCountsAndScale) {
  TwoSheetsOnTheEngine e;
  auto& a = e.a;
  auto& state = e.state;
  const DesignLayerPtr layer = e.drawAndSync();
  a._activeCanvasSheetIdx(0);
  EXPECT_TRUE(state._inchiostroDeiFogli.isEmpty()) << "the index did not change";

  const auto layers = a._docLayers()->items();
  a._activeCanvasSheetIdx(1);
  ASSERT_EQ(state._inchiostroDeiFogli.size(), 1);
  const auto kept = state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->valePer(layers));
  EXPECT_EQ(kept->cache.value(layer->id).size(), QSize(80, 60));
  EXPECT_GT(qAlpha(kept->cache.value(layer->id).pixel(32, 22)), 0);
  EXPECT_EQ(kept->cursor.value(layer->id), (LayerRasterBakeCursor{0, 1, 0}));
  EXPECT_DOUBLE_EQ(kept->scale.value(layer->id), 2.0);
  EXPECT_FALSE(kept->finestra);
  EXPECT_EQ(kept->misuraTela, QSizeF(40, 30));
  EXPECT_EQ(kept->anni, 12);
  EXPECT_EQ(state._passiveSheetRepaintTick.value(), 1);
}

TEST_F(GpuKeptSheetInk, InkDrawnInAWindowKeepsTheWindowAndReplacesTheOldRecord) {
  TwoSheetsOnTheEngine e;
  auto& a = e.a;
  auto& state = e.state;
  const DesignLayerPtr layer = e.drawAndSync();
  a._activeCanvasSheetIdx(1);
  const auto first = state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(first);
  a._activeCanvasSheetIdx(0);
  // A window of 20 x 15 units at zoom 2 fills the same 80 x 60 pixel canvas.
  state._metalGeometry = FinestraGpu::make(QRectF(10, 5, 20, 15), 2, 1);
  e.drawAndSync();
  a._activeCanvasSheetIdx(1);
  const auto second = state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->cache.isEmpty()) << "the frame being built may still paint it";
  e.frames.pumpFrame();
  EXPECT_TRUE(first->cache.isEmpty());
  EXPECT_EQ(second->finestra, QRectF(10, 5, 20, 15));
  EXPECT_EQ(second->zoomFinestra, 2.0);
  EXPECT_FALSE(second->misuraTela);
  EXPECT_DOUBLE_EQ(second->scale.value(layer->id), 4.0);
  EXPECT_EQ(second->cursor.value(layer->id), (LayerRasterBakeCursor{0, 2, 0}));
}

TEST_F(GpuKeptSheetInk, SwitchingSheetsKeepsTheInkLeftAndRebuildsTheEngineBeforeTheNextStroke) {
  TwoSheetsOnTheEngine e;
  const DesignLayerPtr left = e.drawAndSync();
  const DesignLayerPtr next = e.a._sheetLayers(1)->items().at(0);
  next->strokes.push_back(tratto({20, 5}, {20, 25}, 0xFF20B040, 3));

  DesignScreenBridgeZones(e.state)._activateSheet(1);
  const auto kept = e.state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(kept) << "the sheet left shows the engine's ink without a bake";
  EXPECT_GT(qAlpha(kept->cache.value(left->id).pixel(32, 22)), 0);
  EXPECT_TRUE(e.state._metalDocSheetChange) << "a stroke begun now waits for the new sheet";
  EXPECT_TRUE(e.state._metalDocAllDirty);
  e.frames.pumpFrame();
  e.frames.pumpFrame();
  EXPECT_FALSE(e.state._metalDocSheetChange);
  const auto ink = MetalGpuBackend(e.state._metalCanvas).layerPixels(next->id.toStdString());
  ASSERT_TRUE(ink);
  EXPECT_GT(ink->bgra[(std::size_t(30) * 80 + 40) * 4 + 3], 0) << "the engine holds the new sheet's ink";

  // Activating the sheet already active rebuilds nothing.
  DesignScreenBridgeZones(e.state)._activateSheet(1);
  EXPECT_FALSE(e.state._metalDocSheetChange);
  EXPECT_FALSE(e.state._metalDocAllDirty);
}

TEST_F(GpuKeptSheetInk, NothingIsKeptOnTheMannequinWhileTheMirrorIsBehindOrWithoutAnEngine) {
  struct Case {
    const char* what;
    std::function<void(TwoSheetsOnTheEngine&)> arrange;
    int target = 1;
  };
  const std::vector<Case> cases = {
      {"a layer waits for its sync",
       [](TwoSheetsOnTheEngine& e) {
         e.state._metalDocDirtyIds.insert(e.a._docLayers()->items().at(0)->id);
       }},
      {"a pointer draws", [](TwoSheetsOnTheEngine& e) { e.state._drawingPointerId = 2; }},
      {"on the mannequin", [](TwoSheetsOnTheEngine& e) { e.a._navSection(DesignNavSection::mannequin); }},
      {"the active index is outside the sheets",
       [](TwoSheetsOnTheEngine& e) { e.state._doc().setActiveSheetIndex(5); }, 0},
      {"no engine in the process",
       [](TwoSheetsOnTheEngine&) { metal::MetalCanvasController::usaNativoInterno(nullptr); }},
  };
  for (const Case& c : cases) {
    TwoSheetsOnTheEngine e;
    e.drawAndSync();
    c.arrange(e);
    e.a._activeCanvasSheetIdx(c.target);
    EXPECT_TRUE(e.state._inchiostroDeiFogli.isEmpty()) << c.what;
    EXPECT_EQ(e.state._passiveSheetRepaintTick.value(), 0) << c.what;
  }
}

TEST_F(GpuKeptSheetInk, EveryOperationThatMovesContentBetweenSheetsRebuildsTheEngine) {
  // A floating sheet made and synced first, for the operations that need one.
  const auto withFrame = [](TwoSheetsOnTheEngine& e) {
    const int index = DesignScreenLayerFrames(e.state)._createLayerFrameAtCraftRect(QRectF(200, 200, 60, 60));
    e.frames.pumpFrame();
    e.frames.pumpFrame();
    return index;
  };
  struct Case {
    const char* what;
    std::function<void(TwoSheetsOnTheEngine&)> act;
  };
  const std::vector<Case> cases = {
      {"a new layer frame",
       [](TwoSheetsOnTheEngine& e) {
         DesignScreenLayerFrames(e.state)._createLayerFrameAtCraftRect(QRectF(200, 200, 60, 60));
       }},
      {"a floating sheet deleted",
       [withFrame](TwoSheetsOnTheEngine& e) {
         const int index = withFrame(e);
         ASSERT_FALSE(e.state._metalDocSheetChange);
         DesignScreenFloatingSheetOps(e.state)._deleteFloatingSheet(index);
       }},
      {"a floating sheet's layers moved to the mother sheet",
       [withFrame](TwoSheetsOnTheEngine& e) {
         const int index = withFrame(e);
         e.a._sheetLayers(index)->items().at(0)->strokes.push_back(tratto({210, 210}, {240, 230}));
         // The mother sheet active already: focusing it again changes nothing by itself.
         DesignScreenBridgeZones(e.state)._focusMotherZoneSheet(WorkspaceMegaSection::editor);
         e.frames.pumpFrame();
         e.frames.pumpFrame();
         ASSERT_FALSE(e.state._metalDocSheetChange);
         DesignScreenFloatingSheetOps(e.state)._moveFloatingSheetToMother(index);
       }},
      {"an image taken into another sheet",
       [](TwoSheetsOnTheEngine& e) {
         auto image = std::make_shared<ImageElement>();
         QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
         pixels.fill(Qt::red);
         image->image = pixels;
         image->size = QSizeF(4, 4);
         e.a._docLayers()->items().at(0)->images.push_back(image);
         DesignScreenImageMoves(e.state)._adoptSelectedImageIntoSheet(image, 0, 1);
       }},
      {"the mother sheet's millimetres",
       [](TwoSheetsOnTheEngine& e) {
         DesignScreenFloatingSheets(e.state)._applyMotherSheetMm(WorkspaceMegaSection::editor, 200, 300);
       }},
  };
  for (const Case& c : cases) {
    TwoSheetsOnTheEngine e;
    e.drawAndSync();
    ASSERT_FALSE(e.state._metalDocSheetChange) << c.what;
    c.act(e);
    EXPECT_TRUE(e.state._metalDocSheetChange) << c.what << ": a stroke begun now waits for the rebuild";
    EXPECT_TRUE(e.state._metalDocAllDirty) << c.what;
    e.frames.pumpFrame();
    e.frames.pumpFrame();
    EXPECT_FALSE(e.state._metalDocSheetChange) << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
