#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The real host, with every call and its arguments kept.
class HostDeiGesti : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    calls.push_back(call);
    return NativoMotoreUnico::send(channel, call);
  }
  std::vector<std::string> methods(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const metal::MethodCall& c : calls)
      if (c.method.rfind(prefix, 0) == 0) out.push_back(c.method);
    return out;
  }
  std::optional<metal::MethodCall> lastBefore(const std::string& method, const std::string& before) const {
    std::optional<metal::MethodCall> found;
    for (const metal::MethodCall& c : calls) {
      if (c.method == before) return found;
      if (c.method == method) found = c;
    }
    return found;
  }

  std::vector<metal::MethodCall> calls;
};

DrawStrokePtr trattoSottile(QPointF from, QPointF to, double width = 1) {
  auto s = std::make_shared<DrawStroke>();
  s->color = 0xFF2040C0;
  s->width = width;
  for (int i = 0; i <= 8; ++i) s->points.emplace_back(from + (to - from) * (i / 8.0), 1.0);
  return s;
}

// One editor screen in GPU document mode on the real engine, a 40 x 30 sheet drawn at
// 80 x 60 native pixels, frames driven by hand.
class GpuObjectGestures : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    ASSERT_DOUBLE_EQ(state._metalGeometry->axisScaleX(), 2.0);
    layer()->strokes = {trattoSottile({10, 10}, {25, 18})};
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
  }
  void TearDown() override { testing::unmountEngine(state); }

  CanvasStateAccessors a() { return CanvasStateAccessors(state); }
  DesignLayerPtr layer() { return a()._docLayers()->items().at(0); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
  }
  GpuLayerPixels pixels() {
    return *MetalGpuBackend(state._metalCanvas).layerPixels(layer()->id.toStdString());
  }
  // A frame drag from `start` to `end` (and a turn to `angle`) on the select tool, ended.
  void gesture(const QRectF& start, const QRectF& end, double angle = 0) {
    a()._selectedLayerBounds(start);
    a()._layerSelectionAngle(0);
    DesignScreenObjectSelect object(state);
    object._beginLayerBoundsGesture(start);
    a()._layerSelectionAngle(angle);
    object._applyLiveLayerBoundsTransform(end);
    host->calls.clear();
    object._commitLayerBoundsGesture();
  }
  void plantCheckpoint() {
    state._metalCheckpoints.record(layer()->id, MetalLayerBaseline{"cp-1", 1, 0, {}});
  }
  bool checkpointKept() { return state._metalCheckpoints.baselines().contains(layer()->id); }
  bool rebuilt() { return state._metalDocDirtyIds.contains(layer()->id); }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<HostDeiGesti> host = std::make_shared<HostDeiGesti>();
  const QRectF start{8, 8, 20, 12};
};

TEST_F(GpuObjectGestures, ReleasedWhereItBeganResetsAndKeepsTheCheckpoints) {
  plantCheckpoint();
  gesture(start, start.translated(0.00002, 0));
  EXPECT_EQ(host->methods("bakeContentTransform").size(), 0u);
  EXPECT_EQ(host->methods("resetContentTransform").size(), 1u);
  EXPECT_TRUE(checkpointKept());
  EXPECT_FALSE(rebuilt());
}

TEST_F(GpuObjectGestures, AMoveOfThreePointFourNativePixelsBakesThreeExactly) {
  plantCheckpoint();
  const GpuLayerPixels before = pixels();
  gesture(start, start.translated(1.7, 0));  // 3.4 native pixels at 2 per sheet unit

  EXPECT_DOUBLE_EQ(a()._selectedLayerBounds()->left(), start.left() + 3 / 2.0);
  EXPECT_DOUBLE_EQ(layer()->strokes[0]->points[0].position().x(), 10 + 1.5);
  // The engine shifted by the snapped amount, not by the last live one.
  const std::optional<metal::MethodCall> sent =
      host->lastBefore("setContentTransform", "bakeContentTransform");
  ASSERT_TRUE(sent);
  EXPECT_DOUBLE_EQ(sent->arguments["tx"].get<double>(), 3.0);
  EXPECT_FALSE(rebuilt());
  EXPECT_FALSE(checkpointKept());

  const GpuLayerPixels after = pixels();
  int worst = 0;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 3; x < before.width; ++x) {
      for (int ch = 0; ch < 4; ++ch) {
        const int was = before.bgra[(y * before.width + x - 3) * 4 + ch];
        const int now = after.bgra[(y * after.width + x) * 4 + ch];
        worst = std::max(worst, std::abs(was - now));
      }
    }
  }
  EXPECT_LE(worst, 1) << "the baked ink is the old ink shifted by three whole pixels";
}

TEST_F(GpuObjectGestures, WhatForbidsTheWholePixelPath) {
  struct Case {
    const char* what;
    std::function<void(DesignLayer&)> prepare;
    QRectF end;
    double angle = 0;
  };
  const std::vector<Case> cases = {
      {"a scale", [](DesignLayer&) {}, QRectF(8, 8, 22, 12)},
      {"a turn", [](DesignLayer&) {}, QRectF(8, 8, 20, 12), 0.01},
      {"a stroke brought near the edge",
       [](DesignLayer& l) {
         l.strokes = {trattoSottile({6, 10}, {25, 18})};
       },
       QRectF(7, 8, 20, 12)},
      {"a lifted stroke", [](DesignLayer& l) { l.strokes[0]->liftedBySelection = true; },
       QRectF(9, 8, 20, 12)},
      {"a stroke out of the sheet", [](DesignLayer& l) { l.strokes[0]->escapesSheet = true; },
       QRectF(9, 8, 20, 12)},
  };
  for (const Case& c : cases) {
    // The whole-layer selection the last gesture took no longer holds the new stroke; the
    // next canvas build would let it go.
    DesignScreenSelezioneRettangolo(state)._lasciaSelezioneRettangolo();
    layer()->strokes = {trattoSottile({10, 10}, {25, 18})};
    c.prepare(*layer());
    state._metalDocDirtyIds.clear();
    plantCheckpoint();
    gesture(start, c.end, c.angle);
    EXPECT_EQ(host->methods("bakeContentTransform").size(), 1u) << c.what;
    EXPECT_TRUE(rebuilt()) << c.what;
    EXPECT_FALSE(checkpointKept()) << c.what;
  }
}

TEST_F(GpuObjectGestures, TheLiveAffineIsReBasedToAGpuWindow) {
  const auto window = FinestraGpu::make(QRectF(10, 6, 20, 16), 2, 1);
  state._metalGeometry = window;
  a()._selectedLayerBounds(QRectF(10, 10, 10, 10));
  DesignScreenObjectSelect object(state);
  object._beginLayerBoundsGesture(QRectF(10, 10, 10, 10));
  host->calls.clear();
  object._applyLiveLayerBoundsTransform(QRectF(10, 10, 20, 20));
  const metal::MethodCall& sent = host->calls.at(0);
  ASSERT_EQ(sent.method, "setContentTransform");
  // Scale 2 about the sheet's origin moved by -10: tx' = tx + a·ox − ox.
  const double ox = window->origine().x();
  EXPECT_NEAR(sent.arguments["tx"].get<double>(), (-10 + 2 * ox - ox) * window->axisScaleX(), 1e-9);
  EXPECT_EQ(sent.arguments["layerId"], layer()->id.toStdString());
}

TEST_F(GpuObjectGestures, AScaleGripOnATurnedFrameScalesTheUprightBoxOnTheEngine) {
  const double turn = std::numbers::pi / 6;
  a()._selectedLayerBounds(start);
  a()._layerSelectionAngle(turn);
  const QRectF upright = DesignScreenObjectSelect::_axisAlignedBoundsForRotatedRect(start, turn);
  const QPointF first = layer()->strokes[0]->points[0].position();
  state._layerDragHandle = HandleType::bottomRight;
  DesignScreenObjectSelect object(state);
  object._beginLayerBoundsGesture(start);
  EXPECT_EQ(a()._selectedLayerBounds(), upright);
  EXPECT_EQ(a()._layerSelectionAngle(), 0);
  EXPECT_EQ(state._layerGestureStartBounds, upright);
  EXPECT_EQ(layer()->strokes[0]->points[0].position(), first) << "the content keeps its turn";

  const QRectF box(upright.left(), upright.top(), upright.width() * 1.5, upright.height() * 2);
  host->calls.clear();
  object._applyLiveLayerBoundsTransform(box);
  const std::optional<metal::MethodCall> live = host->lastBefore("setContentTransform", "");
  ASSERT_TRUE(live);
  EXPECT_NEAR(live->arguments["a"].get<double>(), 1.5, 1e-9) << "a plain scale, no turn";
  EXPECT_NEAR(live->arguments["b"].get<double>(), 0, 1e-9);
  EXPECT_NEAR(live->arguments["c"].get<double>(), 0, 1e-9);
  EXPECT_NEAR(live->arguments["d"].get<double>(), 2, 1e-9);
  object._commitLayerBoundsGesture();
  state._layerDragHandle.reset();

  EXPECT_EQ(host->methods("bakeContentTransform").size(), 1u);
  EXPECT_NEAR(layer()->strokes[0]->points[0].position().x(),
              upright.left() + (first.x() - upright.left()) * 1.5, 1e-9);
  EXPECT_NEAR(layer()->strokes[0]->points[0].position().y(), upright.top() + (first.y() - upright.top()) * 2,
              1e-9);
}

TEST_F(GpuObjectGestures, AGestureShownByTheEngineIsOneUndoStep) {
  gesture(start, QRectF(8, 8, 30, 18));
  EXPECT_FALSE(state._objectTransformChanged);
  const double moved = layer()->strokes[0]->points[0].position().x();
  EXPECT_NE(moved, 10);
  ASSERT_TRUE(DesignScreenLayersMgmt(state)._puoAnnullare());
  DesignScreenLayersMgmt(state)._undoLast();
  EXPECT_DOUBLE_EQ(layer()->strokes[0]->points[0].position().x(), 10);
  DesignScreenLayersMgmt(state)._redoLast();
  EXPECT_DOUBLE_EQ(layer()->strokes[0]->points[0].position().x(), moved);
}

TEST_F(GpuObjectGestures, AGestureWithoutASelectionTakesTheWholeLayerAndItsTextTravelsWithTheInk) {
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Rosa");
  text->position = QPointF(12, 12);
  layer()->texts.push_back(text);
  const QPointF before = text->position;

  gesture(start, start.translated(5, 0));

  ASSERT_TRUE(state._selezioneRett);
  EXPECT_EQ(state._selezioneRett->layerId, layer()->id);
  EXPECT_EQ(state._selezioneRett->testi, std::vector<QString>{text->id});
  EXPECT_EQ(state._selezioneRett->tratti.size(), 1u);
  EXPECT_TRUE(state._livelloInteroSuGpu) << "nothing lifted: the layer moves as its own transform";
  EXPECT_FALSE(state._selectionAlreadyLifted);
  EXPECT_EQ(host->methods("bakeContentTransform").size(), 1u);
  EXPECT_DOUBLE_EQ(text->position.x(), before.x() + 5);
  EXPECT_DOUBLE_EQ(layer()->strokes[0]->points[0].position().x(), 15);

  DesignScreenLayersMgmt(state)._undoLast();
  EXPECT_DOUBLE_EQ(layer()->texts.at(0)->position.x(), before.x()) << "one step brings ink and text back";
  EXPECT_DOUBLE_EQ(layer()->strokes[0]->points[0].position().x(), 10);
}

TEST_F(GpuObjectGestures, WhenTheGestureBeginsWithoutAWholeLayerSelection) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool selection;
    bool engineMovesTheLayer;
  };
  auto locked = std::make_shared<ImageElement>();
  locked->position = QPointF(30, 20);
  locked->size = QSizeF(4, 4);
  locked->locked = true;
  const std::vector<Case> cases = {
      {"two chosen layers take no selection",
       [&] {
         state._selectedLayerIds = {layer()->id, QStringLiteral("another")};
       },
       false, true},
      {"a selection already there is kept",
       [&] {
         SelezioneRettangolo part;
         part.layerId = layer()->id;
         part.tratti = {layer()->strokes[0]};
         layer()->strokes.push_back(trattoSottile({12, 20}, {20, 22}));
         state._selezioneRett = part;
       },
       true, false},
      // A locked image stays behind, so the rest is lifted and moves on its own layer.
      {"a locked image", [&] { layer()->images = {locked}; }, true, false},
  };
  for (const Case& c : cases) {
    DesignScreenSelezioneRettangolo(state)._lasciaSelezioneRettangolo();
    state._selectedLayerIds.clear();
    layer()->strokes = {trattoSottile({10, 10}, {25, 18})};
    layer()->images.clear();
    c.prepare();
    a()._selectedLayerBounds(start);
    DesignScreenObjectSelect object(state);
    object._beginLayerBoundsGesture(start);
    EXPECT_EQ(state._selezioneRett.has_value(), c.selection) << c.what;
    EXPECT_EQ(object._gestoOggettoSuGpu(), c.engineMovesTheLayer) << c.what;
    if (c.selection && !c.engineMovesTheLayer) {
      EXPECT_EQ(state._selezioneRett->tratti.size(), 1u) << c.what;
      EXPECT_TRUE(std::find(state._selezioneRett->immagini.begin(), state._selezioneRett->immagini.end(),
                            locked->id) == state._selezioneRett->immagini.end())
          << c.what;
    }
    object._applyLiveLayerBoundsTransform(start.translated(2, 0));
    object._commitLayerBoundsGesture();
    if (!c.engineMovesTheLayer) {
      EXPECT_DOUBLE_EQ(locked->position.x(), 30) << c.what;
    }
  }
}

}  // namespace
}  // namespace orv::ui
