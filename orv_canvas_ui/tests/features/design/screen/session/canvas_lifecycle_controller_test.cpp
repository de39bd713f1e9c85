#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

ViewMatrix zoomed(double z) {
  ViewMatrix m = identityViewMatrix();
  m[0] = m[5] = z;
  return m;
}

TEST(CanvasLifecycleController, StartUpOpensTheEditorWithThePanToolAndFollowsTheView) {
  DesignScreenState state{DesignScreenServices{}};
  CanvasStateAccessors a(state);
  a._navSection(DesignNavSection::mannequin);
  a._tool(DrawTool::eraser);
  CanvasLifecycleController(state).initState();
  EXPECT_EQ(a._navSection(), DesignNavSection::editor);
  EXPECT_EQ(a._tool(), DrawTool::pan);
  EXPECT_EQ(SessionSentinel::recentBreadcrumbs().back().detail, "pan");
  EXPECT_FALSE(state._metalCanvas);  // no engine in the process

  const std::int64_t epoch = a._canvasTransformEpoch();
  a._transformCtrl().setValue(zoomed(2));
  EXPECT_EQ(a._canvasTransformEpoch(), epoch + 1);
  // A second start-up does not listen twice.
  CanvasLifecycleController(state).initState();
  a._transformCtrl().setValue(zoomed(3));
  EXPECT_EQ(a._canvasTransformEpoch(), epoch + 2);
}

TEST(CanvasLifecycleController, TheGpuClientIsMadeOnlyOnceTheEngineIsInstalled) {
  InProcessEngine engine;
  DesignScreenState state{DesignScreenServices{}};
  CanvasLifecycleController(state).initState();
  ASSERT_TRUE(state._metalCanvas);
  const auto client = state._metalCanvas;
  CanvasLifecycleController(state).initState();
  EXPECT_EQ(state._metalCanvas, client);
}

TEST(CanvasLifecycleController, DisposeStopsTheViewListenerAndPendingTimers) {
  InProcessEngine engine;
  ManualTimerService timers;
  DesignScreenState state{DesignScreenServices{.timers = &timers}};
  CanvasStateAccessors a(state);
  CanvasLifecycleController(state).initState();
  giveGpuClient(state);  // the engine view made its canvas: the GPU shows
  state._vistaFerma();
  a._transformCtrl().setValue(zoomed(4));  // arms the sharp ink
  EXPECT_EQ(timers.pendingCount(), 3) << "the sharp ink, the memory tick and the return of freed memory";
  const auto client =
      std::dynamic_pointer_cast<metal::testing::RecordingMessenger>(state._metalCanvas->nativo());
  CanvasLifecycleController(state).dispose();
  EXPECT_FALSE(state._mounted());
  // The engine canvas goes with the screen: nobody else would free it.
  ASSERT_TRUE(client);
  EXPECT_EQ(client->methods().back(), "disposeCanvas");
  EXPECT_FALSE(state._metalCanvas);
  EXPECT_FALSE(state._metalBatcher);
  EXPECT_EQ(timers.pendingCount(), 0);
  EXPECT_TRUE(state._viewport().isDisposed());
  EXPECT_EQ(state._transformListener, 0u);
  timers.advance(1'000'000);
  EXPECT_FALSE(state._sharpInkShown.value());
}

// Once the closing editor's last save is written, the stroke texts kept for re-saves are let go.
TEST(CanvasLifecycleController, DisposeLetsGoOfTheKeptStrokeTextsAfterTheLastSave) {
  auto kept = std::make_shared<DrawStroke>();
  kept->points = {StrokePoint(QPointF(1, 1))};
  const auto save = [&] {
    SegnapostiDeiTratti set;
    set.incollaDocumento(dumpJson(Json{{"s", set.metti({kept}, "layer")}}));
  };
  save();
  const int before = OrvCanvasProjectCodec::counters().strokeEncodes;
  save();
  ASSERT_EQ(OrvCanvasProjectCodec::counters().strokeEncodes, before) << "kept from the first save";
  DesignScreenState state{DesignScreenServices{}};
  CanvasLifecycleController(state).initState();
  QFuture<void> last = CanvasLifecycleController(state).dispose();
  last.waitForFinished();
  QCoreApplication::processEvents();
  save();
  EXPECT_EQ(OrvCanvasProjectCodec::counters().strokeEncodes, before + 1);
}

TEST(CanvasLifecycleController, AStartUpThatAskedForTheEngineSwitchesItOnButDrawsOnTheCpuUntilACanvasExists) {
  richiediAccensioneMotore();
  DesignScreenState state{DesignScreenServices{}};
  CanvasLifecycleController(state).initState();
  richiediAccensioneMotore(false);
  EXPECT_EQ(metal::MetalCanvasController::nativoInterno(), motoreUnicoAcceso());
  ASSERT_TRUE(state._metalCanvas);
  EXPECT_TRUE(state._metalBatcher);
  EXPECT_EQ(state._metalBatcher->controller(), state._metalCanvas);
  CanvasStateAccessors a(state);
  a._tool(DrawTool::pen);
  EXPECT_FALSE(a._metalCanvasOverlayVisible());
  EXPECT_FALSE(a._metalCanvasInputActive());
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}

}  // namespace
}  // namespace orv::ui
