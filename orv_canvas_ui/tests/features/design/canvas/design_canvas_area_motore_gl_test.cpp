#include <gtest/gtest.h>

#include <QTest>
#include <QTransform>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

constexpr QRgb kSceneGrey = 0xFFE5E5EAu;

bool isPaper(QRgb p) {
  return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245;
}
bool isBlueInk(QRgb p) {
  return qBlue(p) > 120 && qRed(p) < 90;
}

// The editor's canvas area with the in-process engine started and its view asked for, its
// frames and timers driven by hand.
class AreaOnTheEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    accendiMotoreUnico();
    richiediVistaMotore(true);
    state = std::make_unique<DesignScreenState>(DesignScreenServices{.timers = &timers, .frames = &frames});
    // The engine client and batcher the editor's start makes once the engine runs.
    state->_metalCanvas = std::make_shared<metal::MetalCanvasController>();
    state->_metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state->_metalCanvas, frames);
    CanvasStateAccessors(*state)._tool(DrawTool::pan);
    area = std::make_unique<DesignCanvasArea>(*state);
    area->resize(700, 500);
    area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
  }
  void TearDown() override {
    area.reset();
    if (state && state->_metalCanvas) state->_metalCanvas->dispose();
    state.reset();
    richiediVistaMotore(false);
    metal::MetalCanvasController::usaNativoInterno(nullptr);
  }
  void frames3() {
    for (int i = 0; i < 3; ++i) {
      frames.pumpFrame();
      QTest::qWait(1);
    }
  }
  // Where a point of the active sheet lies in the area.
  QPoint onScreen(QPointF sheetPoint) {
    const ViewMatrix& m = state->_viewport().matrix();
    const QPointF scene = DesignScreenCanvasArea(*state)._activeSheetOrigin() + sheetPoint;
    return (QTransform(m[0], m[1], m[4], m[5], m[12], m[13]).map(scene)).toPoint();
  }
  QImage shown() {
    VistaMotoreUnico* surface = area->motore().superficie();
    return surface ? surface->grabFramebuffer() : QImage();
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  std::unique_ptr<DesignScreenState> state;
  std::unique_ptr<DesignCanvasArea> area;
};

TEST_F(AreaOnTheEngine, TheEngineShowsTheActiveSheetsInkUnderTheViewBetweenTheCpuPictures) {
  frames3();
  ASSERT_TRUE(state->_metalCanvas->handle()) << "the view made the canvas after its first frame";
  ASSERT_TRUE(DesignScreenMetalDocSync(*state)._metalDocumentMode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  EXPECT_EQ(area->motore().superficie()->objectName(), MotoreNellArea::kSurfaceKey);
  EXPECT_EQ(area->motore().vista()->size(), area->size()) << "the view fills the area";

  const DesignLayerPtr layer = CanvasStateAccessors(*state)._docLayers()->items().at(0);
  layer->strokes.push_back(testing::tratto({40, 60}, {200, 60}, 0xFF2040C0, 8));
  DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  frames3();

  const QPoint ink = onScreen({120, 60});
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(ink)); }));
  // The CPU drew the paper and the scene under the engine, and not the stroke.
  EXPECT_TRUE(isPaper(area->renderScene(DesignCanvasArea::Strato::sotto).pixel(ink)));
  EXPECT_TRUE(isPaper(shown().pixel(onScreen({120, 120}))));
  EXPECT_EQ(shown().pixel(2, 2), kSceneGrey);
  EXPECT_EQ(qAlpha(area->renderScene(DesignCanvasArea::Strato::sopra).pixel(ink)), 0)
      << "nothing over the ink";
  state->_sharpInkShown.setValue(true);
  const QRgb sharp = area->renderScene(DesignCanvasArea::Strato::sopra).pixel(ink);
  EXPECT_TRUE(qAlpha(sharp) > 0 && qBlue(sharp) > qRed(sharp) + 60)
      << "the sharp vector ink goes over the engine's";
  state->_sharpInkShown.setValue(false);

  // A pan moves the engine's ink with the sheet.
  ViewMatrix m = state->_viewport().matrix();
  m[12] += 60;
  m[13] += 40;
  state->_viewport().transformController().setValue(m);
  const QPoint moved = onScreen({120, 60});
  ASSERT_EQ(moved, ink + QPoint(60, 40));
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(moved)); }));
  EXPECT_TRUE(isPaper(shown().pixel(ink))) << "where the ink was, the paper now shows";
}

TEST_F(AreaOnTheEngine, AResizedCanvasReplaysEveryLayerAtItsNewSize) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  const std::pair<int, int> before = *state->_metalCanvas->lastSize();
  const double edge = state->_metalGeometry->logicalWidth();
  // A stroke that runs past the canvas's right edge: the engine holds only its part inside.
  const DesignLayerPtr layer = CanvasStateAccessors(*state)._docLayers()->items().at(0);
  layer->strokes.push_back(testing::tratto({edge - 100, 60}, {edge + 60, 60}, 0xFF2040C0, 8));
  DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(onScreen({edge - 50, 60}))); }));

  // The sheet grows: the canvas grows with it and the stroke's part past the old edge shows.
  state->_sheetPaintSize = QSizeF(edge + 80, state->_sheetPaintSize.height() + 100);
  state->_canvasRepaintTick->setValue(state->_canvasRepaintTick->value() + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->_metalCanvas->lastSize() != before; }));
  frames3();
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(onScreen({edge + 40, 60}))); }));
}

TEST_F(AreaOnTheEngine, WithoutTheEngineViewAskedForTheCpuKeepsDrawingEverything) {
  area.reset();
  richiediVistaMotore(false);
  area = std::make_unique<DesignCanvasArea>(*state);
  area->resize(700, 500);
  area->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
  frames3();
  EXPECT_FALSE(area->motore().vista());
  EXPECT_FALSE(state->_metalCanvas->handle());
  EXPECT_FALSE(DesignScreenMetalDocSync(*state)._metalDocumentMode());
}

}  // namespace
}  // namespace orv::ui
