#include "orv_canvas_ui/src/features/design/screen/design_screen_fogli_passivi.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

// The engine's live ink: one image per layer it is asked about, in a window or not.
struct FakeLiveInk : FonteInchiostroVivo {
  int asked = 0;
  bool holdsLayers = true;
  std::optional<QRectF> window;
  std::optional<InchiostroVivoAllineato> inchiostroVivoAllineato(
      const std::vector<DesignLayerPtr>& layers) override {
    ++asked;
    if (!holdsLayers) return std::nullopt;
    InchiostroVivoAllineato ink;
    for (const auto& layer : layers)
      ink.cache.insert(layer->id, QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
    ink.geometria = std::make_shared<const metal::MetalCanvasGeometry>(400, 560, 2);
    ink.finestra = window;
    ink.zoomFinestra = window ? 2.5 : 1.0;
    return ink;
  }
};

struct TwoSheets {
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.frames = &frames}};
  CanvasStateAccessors a{state};
  std::shared_ptr<FakeLiveInk> ink = std::make_shared<FakeLiveInk>();
  TwoSheets() {
    auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>();
    sheets->push_back(std::make_shared<DesignCanvasSheet>());
    sheets->push_back(std::make_shared<DesignCanvasSheet>());
    a._canvasSheets(sheets);
    state._fonteInchiostroVivo = ink;
  }
  QString sheetId(int i) const { return (*a._canvasSheets())[static_cast<std::size_t>(i)]->id; }
};

TEST(DesignScreenFogliPassivi, LeavingASheetKeepsItsInkOnlyWhenTheIndexChanges) {
  InProcessEngine engine;
  TwoSheets e;
  e.state._anniPelleNotifier.setValue(12);
  e.a._activeCanvasSheetIdx(0);
  EXPECT_EQ(e.ink->asked, 0);
  EXPECT_TRUE(e.state._inchiostroDeiFogli.isEmpty());

  const auto layers = e.a._layers()->items();
  e.a._activeCanvasSheetIdx(1);
  EXPECT_EQ(e.a._activeCanvasSheetIdx(), 1);
  ASSERT_EQ(e.state._inchiostroDeiFogli.size(), 1);
  const auto kept = e.state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->valePer(layers));
  EXPECT_EQ(kept->cache.size(), static_cast<int>(layers.size()));
  EXPECT_FALSE(kept->finestra);
  EXPECT_EQ(kept->misuraTela, QSizeF(400, 560));
  EXPECT_EQ(kept->zoomFinestra, 1.0);
  EXPECT_EQ(kept->anni, 12);
  EXPECT_EQ(e.state._passiveSheetRepaintTick.value(), 1);
}

TEST(DesignScreenFogliPassivi, AWindowRecordHasNoPaintSizeAndReplacesTheOldOne) {
  InProcessEngine engine;
  TwoSheets e;
  e.a._activeCanvasSheetIdx(1);
  const auto first = e.state._inchiostroDeiFogli.value(e.sheetId(0));
  e.a._activeCanvasSheetIdx(0);
  e.ink->window = QRectF(10, 20, 100, 50);
  e.a._activeCanvasSheetIdx(1);
  const auto second = e.state._inchiostroDeiFogli.value(e.sheetId(0));
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->cache.isEmpty());  // the frame being built may still paint it
  e.frames.pumpFrame();
  EXPECT_TRUE(first->cache.isEmpty());  // let go of
  EXPECT_EQ(second->finestra, QRectF(10, 20, 100, 50));
  EXPECT_FALSE(second->misuraTela);
  EXPECT_EQ(second->zoomFinestra, 2.5);
  EXPECT_EQ(e.state._inchiostroDeiFogli.size(), 2);
}

TEST(DesignScreenFogliPassivi, NothingIsKeptWithoutEngineOnTheMannequinOrWithoutLiveInk) {
  {
    TwoSheets e;  // no engine in the process
    e.a._activeCanvasSheetIdx(1);
    EXPECT_EQ(e.ink->asked, 0);
    EXPECT_EQ(e.a._activeCanvasSheetIdx(), 1);
  }
  InProcessEngine engine;
  {
    TwoSheets e;
    e.a._navSection(DesignNavSection::mannequin);
    e.a._activeCanvasSheetIdx(1);
    EXPECT_EQ(e.ink->asked, 0);
  }
  {
    TwoSheets e;
    e.ink->holdsLayers = false;
    e.a._activeCanvasSheetIdx(1);
    EXPECT_EQ(e.ink->asked, 1);
    EXPECT_TRUE(e.state._inchiostroDeiFogli.isEmpty());
    EXPECT_EQ(e.state._passiveSheetRepaintTick.value(), 0);
  }
  {
    TwoSheets e;
    e.state._doc().setActiveSheetIndex(5);  // out of range: nothing to keep
    e.a._activeCanvasSheetIdx(0);
    EXPECT_EQ(e.ink->asked, 0);
  }
}

TEST(InchiostroDelFoglio, CoversTheViewInsideItsWindowAtItsZoom) {
  const InchiostroDelFoglio whole{.misuraTela = QSizeF(10, 10)};
  EXPECT_TRUE(whole.copre(QRectF(-100, -100, 1000, 1000), 7));
  const InchiostroDelFoglio window{.finestra = QRectF(0, 0, 100, 100), .zoomFinestra = 2};
  EXPECT_TRUE(window.copre(QRectF(-0.5, 0, 100.5, 100), 2.009));
  EXPECT_FALSE(window.copre(QRectF(-0.6, 0, 50, 50), 2));
  EXPECT_FALSE(window.copre(QRectF(0, 0, 50, 50), 2.02));
}

TEST(InchiostroDelFoglio, EachKeptInkStartsWithItsOwnEmptyScreenScale) {
  const InchiostroDelFoglio a{.firmaLivelli = 1};
  const InchiostroDelFoglio b{.firmaLivelli = 1};
  ASSERT_TRUE(a.scalaDelloSchermo && b.scalaDelloSchermo);
  // Painters tell sheets apart by the holder's identity.
  EXPECT_NE(a.scalaDelloSchermo, b.scalaDelloSchermo);
  EXPECT_FALSE(a.scalaDelloSchermo->value());
  EXPECT_TRUE(a.cursor.isEmpty() && a.scale.isEmpty() && a.trattiFuori.isEmpty());
}

TEST(InchiostroDelFoglio, SignatureFollowsLayerIdentityAndVisibility) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes.push_back(std::make_shared<DrawStroke>());
  const std::vector<DesignLayerPtr> layers{layer};
  const auto firma = firmaDeiLivelli(layers);
  EXPECT_EQ(firmaDeiLivelli(layers), firma);
  layer->visible = false;
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  layer->visible = true;
  layer->strokes[0] = std::make_shared<DrawStroke>(*layer->strokes[0]);  // an equal copy
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  // The same stroke object with other points is other ink.
  const auto copied = firmaDeiLivelli(layers);
  layer->strokes[0]->points.emplace_back(QPointF(1, 2));
  EXPECT_NE(firmaDeiLivelli(layers), copied);
}

// A stroke freed and a new one of the same size made often land at the same address; the
// signature must still change, or the sheet would keep showing the undone ink.
TEST(InchiostroDelFoglio, SignatureChangesWhenAFreedStrokeIsReplacedBySameSizedOne) {
  auto layer = std::make_shared<DesignLayer>();
  auto machine = std::make_shared<MachineStroke>(std::vector<MachineDot>(3), 0xFF000000u);
  layer->machineStrokes.push_back(machine);
  layer->strokes.push_back(std::make_shared<DrawStroke>());
  const std::vector<DesignLayerPtr> layers{layer};
  const auto firma = firmaDeiLivelli(layers);
  // The allocator usually hands the freed block straight back to the next stroke.
  layer->strokes[0].reset();
  layer->strokes[0] = std::make_shared<DrawStroke>();
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  const auto redrawn = firmaDeiLivelli(layers);
  layer->machineStrokes[0].reset();
  layer->machineStrokes[0] = std::make_shared<MachineStroke>(std::vector<MachineDot>(3), 0xFF000000u);
  EXPECT_NE(firmaDeiLivelli(layers), redrawn);
}

}  // namespace
}  // namespace orv::ui
