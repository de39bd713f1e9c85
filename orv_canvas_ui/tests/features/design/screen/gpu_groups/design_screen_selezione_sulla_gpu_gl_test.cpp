#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::tratto;

// The real host with every call kept; a hook runs before a call, so a test can step in
// while the mirror is between two engine calls.
class HostConAggancio : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    if (prima) prima(call);
    calls.push_back(call);
    return NativoMotoreUnico::send(channel, call);
  }
  // Calls of that method on that engine layer.
  int count(const std::string& method, const std::string& layerId) const {
    int n = 0;
    for (const metal::MethodCall& c : calls)
      if (c.method == method && c.arguments.value("layerId", std::string()) == layerId) ++n;
    return n;
  }
  // Calls that change a layer list or a layer's ink.
  int drawing() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const metal::MethodCall& c) {
      return c.method == "layerSync" || c.method == "layerClear" || c.method == "strokeReplayBatch" ||
             c.method == "docBatch" || c.method == "beginStroke";
    }));
  }
  std::optional<metal::MethodCall> last(const std::string& method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return *it;
    return std::nullopt;
  }

  std::vector<metal::MethodCall> calls;
  std::function<void(const metal::MethodCall&)> prima;
};

QPointF turned(QPointF p, QPointF c, double angle) {
  const QPointF d = p - c;
  return {c.x() + d.x() * std::cos(angle) - d.y() * std::sin(angle),
          c.y() + d.x() * std::sin(angle) + d.y() * std::cos(angle)};
}

// One editor screen in GPU document mode on the real engine (a 40 x 30 sheet at 80 x 60
// native pixels): stroke A in the upper left is the selection, stroke B lower right stays.
class GpuSelectionOnEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    layer()->strokes = {A, B};
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
  }
  void TearDown() override {
    host->prima = nullptr;
    testing::unmountEngine(state);
  }

  CanvasStateAccessors a() { return CanvasStateAccessors(state); }
  SelezioneSullaGpuRecord& rec() { return *SelezioneSullaGpuRecord::of(state); }
  DesignLayerPtr layer() { return a()._docLayers()->items().at(0); }
  std::string source() { return layer()->id.toStdString(); }
  std::string lifted() {
    return DesignScreenSelezioneSullaGpu::idLivelloSelezione(layer()->id).toStdString();
  }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
  }
  void select(std::vector<DrawStrokePtr> strokes) {
    SelezioneRettangolo pick;
    pick.layerId = layer()->id;
    pick.tratti = std::move(strokes);
    DesignScreenSelezioneRettangolo(state)._prendiSelezione(pick, *layer());
  }
  void lift() { DesignScreenSelezioneRettangolo(state)._sollevaSelezioneSeServe(); }
  // Selects A and begins a frame gesture on its bounds, which it answers.
  QRectF beginOnA() {
    select({A});
    const QRectF start = bounds();
    DesignScreenObjectSelect(state)._beginLayerBoundsGesture(start);
    return start;
  }
  void moveTo(const QRectF& to) { DesignScreenObjectSelect(state)._applyLiveLayerBoundsTransform(to); }
  QRectF bounds() { return *a()._selectedLayerBounds(); }
  // The engine's layer ids, bottom first.
  std::vector<std::string> engineLayers() {
    std::vector<std::string> ids;
    for (const LivelloGpuPtr& l : DesignScreenMetalDocSync(state)._motoreUnicoDellaTela()->documento.livelli)
      ids.push_back(l->id);
    return ids;
  }
  // Pixels with ink in the native rectangle of the engine layer.
  int inkIn(const std::string& engineLayer, const QRect& native) {
    const std::optional<GpuLayerPixels> px = MetalGpuBackend(state._metalCanvas).layerPixels(engineLayer);
    if (!px) return -1;
    int n = 0;
    for (int y = std::max(0, native.top()); y <= std::min(px->height - 1, native.bottom()); ++y)
      for (int x = std::max(0, native.left()); x <= std::min(px->width - 1, native.right()); ++x)
        if (px->bgra[(y * px->width + x) * 4 + 3] > 0) ++n;
    return n;
  }
  // The native neighbourhoods of the two strokes where they were drawn first.
  const QRect whereA{8, 8, 24, 16};
  const QRect whereB{48, 36, 24, 16};
  double lastTransform(const char* key) {
    const std::optional<metal::MethodCall> sent = host->last("setContentTransform");
    EXPECT_TRUE(sent);
    if (!sent) return NAN;
    EXPECT_EQ(sent->arguments["layerId"], lifted());
    return sent->arguments[key].get<double>();
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<HostConAggancio> host = std::make_shared<HostConAggancio>();
  DrawStrokePtr A = tratto({6, 6}, {14, 10});
  DrawStrokePtr B = tratto({26, 20}, {34, 24});
};

TEST_F(GpuSelectionOnEngine, ALiftedSelectionLeavesItsLayerForALayerOfItsOwnRightAfterIt) {
  select({A});
  host->calls.clear();
  lift();

  EXPECT_EQ(lifted(), source() + "\xE2\x90\x9F" + "selezione");
  EXPECT_EQ(rec()._selezioneSullaGpuId, QString::fromStdString(lifted()));
  EXPECT_TRUE(A->liftedBySelection);
  EXPECT_FALSE(B->liftedBySelection);
  EXPECT_EQ(engineLayers(), (std::vector<std::string>{source(), lifted()}));

  EXPECT_EQ(inkIn(source(), whereA), 0) << "the lifted stroke left its layer's ink";
  EXPECT_GT(inkIn(source(), whereB), 0);
  EXPECT_GT(inkIn(lifted(), whereA), 0);
  EXPECT_EQ(inkIn(lifted(), whereB), 0);

  EXPECT_TRUE(rec()._selezioneMobileSullaGpu);
  EXPECT_EQ(rec()._selezionePosa, bounds());
  EXPECT_DOUBLE_EQ(lastTransform("a"), 1);
  EXPECT_DOUBLE_EQ(lastTransform("tx"), 0) << "right after a redraw the transform is the identity";
  EXPECT_DOUBLE_EQ(lastTransform("ty"), 0);
}

TEST_F(GpuSelectionOnEngine, TheSelectionLayerIsDrawnAgainOnlyWhenItsContentMayHaveChanged) {
  select({A});
  lift();
  host->calls.clear();
  frame();  // the sync the lift asked for: the source layer was already rebuilt
  DesignScreenMetalDocSync(state)._metalDocScheduleSync();
  frame();
  EXPECT_EQ(host->count("layerClear", lifted()), 0);
  EXPECT_EQ(host->count("layerClear", source()), 0);

  DesignScreenMetalDocSync(state)._metalDocMarkLayerDirty(layer()->id);
  frame();
  EXPECT_EQ(host->count("layerClear", lifted()), 1) << "its source layer was rebuilt";
  EXPECT_GT(inkIn(lifted(), whereA), 0);
  EXPECT_EQ(inkIn(source(), whereA), 0);
}

TEST_F(GpuSelectionOnEngine, TwoPureMovesAreOneContentTransformAndATurnFirstGivesTheStrokesTheWholeMove) {
  const QPointF first = A->points[0].position();
  const QRectF start = beginOnA();
  DesignScreenObjectSelect object(state);
  ASSERT_FALSE(object._gestoOggettoSuGpu()) << "part of a layer does not move as the whole layer";
  moveTo(start.translated(10, 0));
  ASSERT_TRUE(rec()._selezioneMobileSullaGpu);
  const QPointF afterFirst = A->points[0].position();

  host->calls.clear();
  moveTo(start.translated(15, 5));
  EXPECT_EQ(A->points[0].position(), afterFirst) << "a pure move shown by the engine leaves the strokes";
  EXPECT_DOUBLE_EQ(lastTransform("tx"), 15 * 2);
  EXPECT_DOUBLE_EQ(lastTransform("ty"), 5 * 2);
  EXPECT_DOUBLE_EQ(lastTransform("a"), 1);
  EXPECT_EQ(host->count("layerClear", lifted()), 0);
  EXPECT_EQ(host->count("strokeReplayBatch", source()), 0);

  const double angle = 0.5;
  const QPointF centre = bounds().center();
  object._applyLayerRotation(angle);
  EXPECT_FALSE(rec()._selezionePosaSospesa);
  const QPointF expected = turned(first + QPointF(15, 5), centre, angle);
  EXPECT_NEAR(A->points[0].position().x(), expected.x(), 1e-9);
  EXPECT_NEAR(A->points[0].position().y(), expected.y(), 1e-9);
  EXPECT_EQ(B->points[0].position(), QPointF(26, 20));
}

TEST_F(GpuSelectionOnEngine, TheGestureEndGivesTheStrokesTheMoveDrawsTheSelectionAtItAndIsOneUndoStep) {
  const QPointF first = A->points[0].position();
  const QRectF start = beginOnA();
  DesignScreenObjectSelect object(state);
  moveTo(start.translated(4, 0));
  moveTo(start.translated(8, 6));
  host->calls.clear();
  object._commitLayerBoundsGesture();

  EXPECT_EQ(A->points[0].position(), first + QPointF(8, 6));
  EXPECT_EQ(host->count("layerClear", lifted()), 1);
  EXPECT_EQ(host->count("layerClear", source()), 0) << "the source layer's ink did not change";
  EXPECT_DOUBLE_EQ(lastTransform("tx"), 0);
  EXPECT_EQ(rec()._selezionePosa, start.translated(8, 6));
  EXPECT_GT(inkIn(lifted(), whereA.translated(16, 12)), 0);

  ASSERT_TRUE(DesignScreenLayersMgmt(state)._puoAnnullare());
  DesignScreenLayersMgmt(state)._undoLast();
  EXPECT_EQ(layer()->strokes[0]->points[0].position(), first);
}

TEST_F(GpuSelectionOnEngine, DroppingTheSelectionPutsItsStrokesBackIntoTheirLayer) {
  const QRectF start = beginOnA();
  DesignScreenObjectSelect object(state);
  moveTo(start.translated(5, 0));
  moveTo(start.translated(10, 0));
  object._commitLayerBoundsGesture();
  frame();

  DesignScreenSelezioneRettangolo(state)._lasciaSelezioneRettangolo();
  EXPECT_FALSE(rec()._selezioneSullaGpuId);
  EXPECT_FALSE(state._selectionAlreadyLifted);
  EXPECT_FALSE(A->liftedBySelection);
  frame();
  EXPECT_EQ(engineLayers(), std::vector<std::string>{source()});
  EXPECT_GT(inkIn(source(), whereA.translated(20, 0)), 0) << "the moved stroke is back in its layer";
}

TEST_F(GpuSelectionOnEngine, WithoutAReplayBatchTheSelectionStaysStillAndMovesTransformTheStrokes) {
  const std::set<std::string> caps = state._metalCanvas->metalCanvasCaps->names();
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> restore;
  };
  const std::vector<Case> cases = {
      {"an engine without replay batches",
       [&] {
         std::set<std::string> fewer = caps;
         fewer.erase("strokeReplayBatch");
         state._metalCanvas->metalCanvasCaps = metal::MetalCanvasCapabilitySet(std::move(fewer));
       },
       [&] { state._metalCanvas->metalCanvasCaps = metal::MetalCanvasCapabilitySet(caps); }},
      {"a lifted stroke with no replay brush",
       [&] {
         A->isEraser = true;
         A->brushId = QStringLiteral("stamp.gessetto");
       },
       [&] { A->isEraser = false; }},
  };
  // B gives the selection its bounds (an eraser stroke has none); C stays in the layer.
  layer()->strokes.push_back(tratto({30, 2}, {36, 4}));
  for (const Case& c : cases) {
    c.prepare();
    host->calls.clear();
    const QPointF first = A->points[0].position();
    select({A, B});
    const QRectF start = bounds();
    DesignScreenObjectSelect object(state);
    object._beginLayerBoundsGesture(start);
    moveTo(start.translated(3, 0));
    moveTo(start.translated(6, 0));
    EXPECT_TRUE(A->liftedBySelection) << c.what;
    EXPECT_FALSE(rec()._selezioneMobileSullaGpu) << c.what;
    EXPECT_EQ(A->points[0].position(), first + QPointF(6, 0)) << c.what << ": every move moves the strokes";
    EXPECT_EQ(host->count("setContentTransform", lifted()), 0) << c.what;
    object._commitLayerBoundsGesture();
    DesignScreenSelezioneRettangolo(state)._lasciaSelezioneRettangolo();
    frame();
    c.restore();
  }
}

TEST_F(GpuSelectionOnEngine, ARedrawAskedWhileASyncRunsWaitsForItAndASyncAskedDuringARedrawRunsAfter) {
  select({A});
  // The lift comes while the sync is between two engine calls.
  bool inSync = false;
  host->prima = [&](const metal::MethodCall&) {
    if (!state._metalDocSyncRunning || inSync) return;
    inSync = true;
    const int before = host->drawing();
    lift();
    EXPECT_EQ(host->drawing(), before) << "the redraw did not run inside the sync";
    EXPECT_TRUE(rec()._selezioneDaRidisegnare);
    EXPECT_TRUE(state._metalDocSyncDeferred);
  };
  DesignScreenMetalDocSync(state)._metalDocScheduleSync();
  frame();
  host->prima = nullptr;
  ASSERT_TRUE(inSync);
  EXPECT_FALSE(rec()._selezioneDaRidisegnare);
  EXPECT_TRUE(rec()._selezioneMobileSullaGpu) << "the sync's end redrew the selection";
  EXPECT_GT(inkIn(lifted(), whereA), 0);
  EXPECT_EQ(inkIn(source(), whereA), 0);

  // A sync asked while the redraw holds the lock runs after it.
  bool asked = false;
  host->prima = [&](const metal::MethodCall& call) {
    if (call.method != "strokeReplayBatch" || asked) return;
    asked = true;
    const int before = host->drawing();
    DesignScreenMetalDocSync(state)._metalDocRunSync();
    EXPECT_EQ(host->drawing(), before) << "the sync did not run inside the redraw";
    EXPECT_TRUE(state._metalDocSyncDeferred);
  };
  DesignScreenSelezioneSullaGpu(state)._ridisegnaSelezioneSullaGpu();
  host->prima = nullptr;
  ASSERT_TRUE(asked);
  EXPECT_FALSE(state._metalDocSyncRunning);
  EXPECT_FALSE(state._metalDocSyncDeferred) << "the redraw's end resumed the sync";
  EXPECT_TRUE(state._metalDocSyncQueued);
}

TEST_F(GpuSelectionOnEngine, ALiftedImageLeavesTheEngineForTheScreenPainterUntilTheSelectionIsDropped) {
  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("img-1");
  QImage pixels(8, 6, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::green);
  image->image = pixels;
  image->position = QPointF(4, 4);
  image->size = QSizeF(8, 6);
  layer()->images = {image};
  DesignScreenMetalDocSync(state)._metalDocScheduleSync();
  frame();
  ASSERT_TRUE(state._metalDocImageKeys.contains(image->id));

  SelezioneRettangolo pick;
  pick.layerId = layer()->id;
  pick.immagini = {image->id};
  DesignScreenSelezioneRettangolo(state)._prendiSelezione(pick, *layer());
  host->calls.clear();
  lift();
  EXPECT_TRUE(image->liveOnCpu);
  EXPECT_TRUE(rec()._selezioneMobileSullaGpu) << "a selection with no stroke is drawn, and can move";
  EXPECT_FALSE(state._metalDocImageKeys.contains(image->id));
  EXPECT_EQ(std::count_if(host->calls.begin(), host->calls.end(),
                          [](const metal::MethodCall& c) { return c.method == "imageRemove"; }),
            1);
  frame();
  EXPECT_FALSE(state._metalDocImageKeys.contains(image->id))
      << "the next sync leaves it to the screen painter";

  DesignScreenSelezioneRettangolo(state)._lasciaSelezioneRettangolo();
  frame();
  EXPECT_FALSE(image->liveOnCpu);
  EXPECT_TRUE(state._metalDocImageKeys.contains(image->id));
}

TEST_F(GpuSelectionOnEngine, UnderAGpuWindowAMoveIsScaledByTheWindowAndNotShiftedByItsOrigin) {
  select({A});
  lift();
  const auto window = FinestraGpu::make(QRectF(10, 6, 20, 16), 2, 1);
  state._metalGeometry = window;
  a()._selectedLayerBounds(rec()._selezionePosa->translated(10, 0));
  DesignScreenSelezioneSullaGpu(state)._spostaSelezioneSullaGpu();
  EXPECT_NEAR(lastTransform("tx"), 10 * window->nativeWidth() / window->logicalWidth(), 1e-9);
  EXPECT_NEAR(lastTransform("ty"), 0, 1e-9);
}

}  // namespace
}  // namespace orv::ui
