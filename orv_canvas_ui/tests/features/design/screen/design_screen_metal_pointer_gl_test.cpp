#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_pointer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <fstream>

#include "orv_canvas_ui/src/features/design/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_up_session.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/tattoo_needle_preset.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The real host with a record of the calls in front; it can make a flush fail.
class RecordingHost : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    methods.push_back(call.method);
    if (call.method == "appendPointerSamples" && failSamples)
      return metal::ChannelReply::error("boom", "samples refused");
    return NativoMotoreUnico::send(channel, call);
  }
  int count(const std::string& method) const {
    return static_cast<int>(std::count(methods.begin(), methods.end(), method));
  }
  std::ptrdiff_t first(const std::string& method) const {
    return std::find(methods.begin(), methods.end(), method) - methods.begin();
  }
  std::vector<std::string> methods;
  bool failSamples = false;
};

PointerEvent penAt(QPointF p, std::int64_t us, double pressure = 0.6) {
  PointerEvent e;
  e.pointer = 7;
  e.kind = PointerDeviceKind::stylus;
  e.position = p;
  e.pressure = pressure;
  e.timeStampUs = us;
  return e;
}

// One editor screen in document mode on the real engine, frames and timers driven by hand.
class GpuStrokeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    state._canvasFrameSize = QSizeF(40, 30);
    state._typedHistoryOn = true;
    // The view on the mother sheet, as the canvas area starts: viewport and sheet points agree.
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
    state._bundleFolder = bundle.path();
    CanvasStateAccessors(state)._tool(DrawTool::pen);
    // A plain pen: needle tips go through the machine sampler once the brush registry is in.
    CanvasStateAccessors(state)._brushId(QStringLiteral("vector.classic"));
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    ASSERT_TRUE(CanvasStateAccessors(state)._metalCanvasPenActive());
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
  }
  void TearDown() override { testing::unmountEngine(state); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
    QCoreApplication::processEvents();
  }
  void down(QPointF p, std::int64_t us) {
    DesignScreenMetalPointer m(state);
    state._drawingPointerId = 7;
    state._activePointerIds = {7};
    m._metalBeginDocumentStroke(penAt(p, us));
    m._metalEnqueuePointer(penAt(p, us), {.depositScene = p, .beginStroke = true});
  }
  void move(QPointF p, std::int64_t us) {
    DesignScreenMetalPointer m(state);
    const std::optional<QPointF> at = m._metalMirrorDocumentOnMove(penAt(p, us));
    m._metalEnqueuePointer(penAt(p, us), {.depositScene = at.value_or(p)});
  }
  // Alpha of the engine's copy of the active layer.
  int inkOnEngine() {
    const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
    const std::optional<GpuLayerPixels> pixels =
        MetalGpuBackend(state._metalCanvas).layerPixels(layer->id.toStdString());
    if (!pixels) return -1;
    int inked = 0;
    for (std::size_t i = 3; i < pixels->bgra.size(); i += 4) inked += pixels->bgra[i] > 0 ? 1 : 0;
    return inked;
  }

  orv::testing::TempDir bundle;
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(GpuStrokeRoad, AStrokeShowsLiveCommitsOnceUndoesAndIsLogged) {
  down({5, 5}, 1'000'000);
  EXPECT_GT(host->first("appendPointerSamples"), host->first("beginStroke"));
  for (int i = 1; i <= 3; ++i) {
    const int before = host->count("appendPointerSamples");
    move({5.0 + 8 * i, 5.0 + 6 * i}, 1'000'000 + 16'000 * i);
    move({6.0 + 8 * i, 5.0 + 6 * i}, 1'008'000 + 16'000 * i);
    frame();
    EXPECT_EQ(host->count("appendPointerSamples"), before + 1) << "frame " << i;
  }
  EXPECT_GT(inkOnEngine(), 0) << "live ink";
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({30, 23}, 1'100'000, 0));
  frame();
  EXPECT_EQ(host->count("endStroke"), 1);
  const std::vector<CanvasHistEntry> steps = state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].command);
  EXPECT_EQ(steps[0].command->t(), "stroke.add");
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  EXPECT_TRUE(layer->strokes[0]->vivo);
  const int live = inkOnEngine();

  // Replayed from the document, the layer shows the same ink.
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  EXPECT_NEAR(inkOnEngine(), live, live / 20 + 2);

  timers.advance(700'000);
  QDeadlineTimer deadline(10000);
  while (state._historyLogFlushing && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  std::ifstream in(CanvasHistoryStore::_logPath(bundle.path()));
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  EXPECT_NE(line.find("\"stroke.add\""), std::string::npos);

  DesignScreenLayersMgmt(state)._undoLast();
  frame();
  EXPECT_TRUE(layer->strokes.empty());
  EXPECT_EQ(inkOnEngine(), 0) << "undone on the engine";
}

TEST_F(GpuStrokeRoad, TheEndGoesOutWhenTheFlushFailsAndTheNextBeginComesAfterIt) {
  down({5, 5}, 1'000'000);
  move({20, 20}, 1'016'000);
  host->failSamples = true;
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({20, 20}, 1'030'000, 0));
  frame();
  EXPECT_EQ(host->count("endStroke"), 1);
  host->failSamples = false;
  down({8, 8}, 2'000'000);
  frame();
  const auto second = std::find(host->methods.begin() + host->first("beginStroke") + 1, host->methods.end(),
                                std::string("beginStroke"));
  ASSERT_NE(second, host->methods.end());
  EXPECT_LT(host->first("endStroke"), second - host->methods.begin());
}

// A needle tip through the machine sampler: the engine lays one hit per sample while the
// stroke is drawn, as the replay of a needle stroke does, so the ink stays the same.
TEST_F(GpuStrokeRoad, ANeedleStrokeThroughTheSamplerReplaysAsItWasDrawn) {
  state._penUsesMachineSamplerFlag = true;
  CanvasStateAccessors(state)._brushId(penBrushId(TattooNeedlePreset::rl7));
  ASSERT_TRUE(CanvasStateAccessors(state)._activeMachineSamplerInk());
  DesignScreenMetalPointer(state)._syncMetalBrushConfig();
  // Through the pointer sessions, as the canvas area delivers the events.
  PointerDownSession{state, penAt({5, 5}, 1'000'000)}.run();
  for (int i = 1; i <= 6; ++i) {
    timers.advance(16'000);
    PointerMoveSession{state, penAt({5.0 + 4 * i, 5.0 + 3 * i}, 1'000'000 + 16'000 * i)}.run();
    frame();
  }
  PointerUpSession{state, penAt({29, 23}, 1'110'000, 0)}.run();
  frame();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  const int live = inkOnEngine();
  EXPECT_GT(live, 0);
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  EXPECT_NEAR(inkOnEngine(), live, live / 20 + 2);
}

// A pen stroke drawn by the engine arms a quick shape when the pen rests, as the CPU's does.
TEST_F(GpuStrokeRoad, AHeldPenStrokeOnTheEngineArmsAQuickShape) {
  PointerDownSession{state, penAt({5, 5}, 1'000'000)}.run();
  for (int i = 1; i <= 6; ++i) {
    timers.advance(16'000);
    PointerMoveSession{state, penAt({5.0 + 5 * i, 5.0 + 3 * i}, 1'000'000 + 16'000 * i)}.run();
    frame();
  }
  EXPECT_FALSE(state._quickShapeArmed);
  timers.advance(1'600'000);
  EXPECT_TRUE(state._quickShapeArmed) << "the moves reached the hold tracker";
  PointerUpSession{state, penAt({35, 23}, 2'700'000, 0)}.run();
  frame();
  EXPECT_TRUE(state._quickShapeTrial) << "the held stroke goes on trial";
}

}  // namespace
}  // namespace orv::ui
