#include <gtest/gtest.h>

#include <QTest>
#include <QTransform>
#include <QWheelEvent>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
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

TEST_F(AreaOnTheEngine, ATextLiesOverTheInkOfTheLayersBelowItAndUnderTheInkOfTheLayersAbove) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  const DesignLayerListPtr layers = CanvasStateAccessors(*state)._docLayers();
  const DesignLayerPtr below = layers->items().at(0);
  auto middle = std::make_shared<DesignLayer>();
  auto above = std::make_shared<DesignLayer>();
  layers->add(middle);
  layers->add(above);
  // A blue band under a row of red letters, a green band across them.
  below->strokes.push_back(testing::tratto({40, 100}, {400, 100}, 0xFF2040C0, 40));
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("HHHHHHHH");
  text->position = QPointF(60, 70);
  text->fontSize = 60;
  text->color = 0xFFE02020;
  middle->texts.push_back(text);
  above->strokes.push_back(testing::tratto({150, 20}, {150, 220}, 0xFF20B040, 40));
  for (const DesignLayerPtr& l : {below, above})
    DesignScreenRaster(*state)._invalidateLayerCache(l->id, true);
  state->_canvasRepaintTick->setValue(state->_canvasRepaintTick->value() + 1);
  frames3();

  const auto isRed = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; };
  const auto isGreen = [](QRgb p) { return qGreen(p) > 120 && qRed(p) < 100 && qBlue(p) < 120; };
  const auto count = [&](const QImage& frame, QRectF sheetRect, auto&& test) {
    int n = 0;
    const QRect r(onScreen(sheetRect.topLeft()), onScreen(sheetRect.bottomRight()));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += test(frame.pixel(x, y)) ? 1 : 0;
    return n;
  };
  // Letters show over the blue band, and nowhere in the green one.
  const QRectF blueBand(200, 88, 150, 24);
  const QRectF greenBand(138, 40, 24, 120);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count(shown(), blueBand, isRed) > 50; }))
      << "the text lies over the ink of the layer below it";
  const QImage frame = shown();
  EXPECT_EQ(count(frame, greenBand, isRed), 0) << "the ink of the layer above covers the text";
  EXPECT_GT(count(frame, greenBand, isGreen), 1000);
  EXPECT_EQ(count(area->renderScene(DesignCanvasArea::Strato::sotto), QRectF(60, 70, 300, 80), isRed), 0)
      << "the CPU no longer lays the text under the engine";

  // A text taken out of the layer leaves the engine's picture too.
  middle->texts.clear();
  state->_canvasRepaintTick->setValue(state->_canvasRepaintTick->value() + 1);
  frames3();
  EXPECT_TRUE(QTest::qWaitFor([&] { return count(shown(), blueBand, isRed) == 0; }));
}

TEST_F(AreaOnTheEngine, APictureOverTheEngineIsMadeOnlyWhileSomethingLiesOverIt) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  VistaMotoreUnico* surface = area->motore().superficie();
  const DesignLayerPtr layer = CanvasStateAccessors(*state)._docLayers()->items().at(0);
  layer->strokes.push_back(testing::tratto({40, 60}, {200, 60}, 0xFF2040C0, 8));
  DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  frames3();
  const QPoint ink = onScreen({120, 60});
  ASSERT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(ink)); }));
  EXPECT_TRUE(surface->sopra().isNull())
      << "nothing lies over the engine: no clear picture of the area's size";
  EXPECT_NE(surface->chiaveDelSotto(), 0);
  const QImage plain = shown();

  // The first thing over the engine makes the picture, and the frame shows all of it.
  state->_sharpInkShown.setValue(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !surface->sopra().isNull(); }));
  const QImage withSharpInk = shown();
  const QImage over = area->renderScene(DesignCanvasArea::Strato::sopra);
  int covered = 0;
  int wrong = 0;
  for (int y = 0; y < over.height(); ++y)
    for (int x = 0; x < over.width(); ++x) {
      const int alpha = qAlpha(over.pixel(x, y));
      if (alpha == 255) ++covered;
      if ((alpha == 255 && withSharpInk.pixel(x, y) != over.pixel(x, y)) ||
          (alpha == 0 && withSharpInk.pixel(x, y) != plain.pixel(x, y)))
        ++wrong;
    }
  EXPECT_GT(covered, 200) << "the sharp ink lies over the engine's";
  EXPECT_EQ(wrong, 0);

  // Gone again: no picture, and the frame is the plain one.
  state->_sharpInkShown.setValue(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return surface->sopra().isNull(); }));
  EXPECT_EQ(shown(), plain);
}

TEST_F(AreaOnTheEngine, AHoverMoveLaysOnlyTheRingOverTheKeptPictures) {
  CanvasStateAccessors(*state)._tool(DrawTool::pen);
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  VistaMotoreUnico* surface = area->motore().superficie();
  ASSERT_TRUE(QTest::qWaitFor([&] { return surface->chiaveDelSotto() != 0 && surface->dipinti() > 0; }));
  QTest::qWait(20);
  const qint64 under = surface->chiaveDelSotto();
  const qint64 over = surface->sopra().cacheKey();
  const QPoint centre = onScreen({120, 90});
  const QImage before = shown();

  // What the editor's hover handler sets as the pointer moves over the sheet.
  HoverCursorState ring;
  ring.position = QPointF(centre);
  ring.radiusPx = 12;
  state->_hoverCursor.setValue(ring);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !surface->anello().isNull(); })) << "the ring is handed over";
  const int composed = surface->composti();
  // The ring's picture lies over its place, and the frame shows it there: the same pixels
  // the area's whole picture over the engine has.
  const QRect box(surface->doveLAnello(), surface->anello().size());
  EXPECT_TRUE(box.contains(centre));
  const QImage withRing = shown();
  const QImage wholeOver = area->renderScene(DesignCanvasArea::Strato::sopra);
  int changed = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      if (withRing.pixel(x, y) != before.pixel(x, y)) ++changed;
      if (qAlpha(wholeOver.pixel(x, y)) == 255) {
        EXPECT_EQ(withRing.pixel(x, y), wholeOver.pixel(x, y)) << x << "," << y;
      }
    }
  EXPECT_GT(changed, 20) << "the ring shows";
  EXPECT_EQ(surface->sopra().cacheKey(), over) << "the picture over the engine was not painted again";
  EXPECT_EQ(surface->chiaveDelSotto(), under) << "nothing under the engine changed";

  // The ring moves: only its place changes, and the engine's picture is not composed again.
  ring.position = QPointF(centre + QPoint(30, 0));
  state->_hoverCursor.setValue(ring);
  ASSERT_TRUE(QTest::qWaitFor([&] { return surface->doveLAnello() == box.topLeft() + QPoint(30, 0); }));
  shown();
  EXPECT_EQ(surface->composti(), composed);
  EXPECT_EQ(surface->sopra().cacheKey(), over);

  state->_hoverCursor.setValue(std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return surface->anello().isNull(); })) << "no ring off the canvas";
  state->_canvasRepaintTick->setValue(state->_canvasRepaintTick->value() + 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return surface->chiaveDelSotto() != under; }));
}

// An eraser drawn by the engine leaves the picture under the engine as it is and paints the
// one over it (its ring) again only where its new points reach, through the sheet's edge
// and the ink that runs past it: each picture over the engine is the one painted whole.
TEST_F(AreaOnTheEngine, AnEraserMovePaintsThePictureOverTheEngineAgainOnlyWhereItReaches) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  VistaMotoreUnico* surface = area->motore().superficie();
  const double edge = state->_metalGeometry->logicalWidth();
  const DesignLayerPtr layer = CanvasStateAccessors(*state)._docLayers()->items().at(0);
  layer->strokes.push_back(testing::tratto({edge - 120, 60}, {edge + 60, 60}, 0xFF2040C0, 10));
  DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  CanvasStateAccessors a(*state);
  a._tool(DrawTool::eraser);
  a._eraserHard(true);
  a._eraserWidth(24);
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(onScreen({edge - 60, 60}))); }));
  // Pixels where the picture over the engine differs from the one painted whole now.
  const auto wrongPixels = [&] {
    state->_hoverCursor.setValue(std::nullopt);
    QTest::qWait(1);
    const QImage kept = surface->sopra();
    const QImage whole = area->renderScene(DesignCanvasArea::Strato::sopra);
    if (kept.isNull() || kept.size() != whole.size()) return -1;
    int wrong = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) wrong += kept.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
    return wrong;
  };
  QTest::mousePress(area.get(), Qt::LeftButton, {}, onScreen({edge - 100, 60}));
  frames3();
  const qint64 under = surface->chiaveDelSotto();
  qint64 over = surface->sopra().cacheKey();
  for (double x = edge - 90; x <= edge + 30; x += 10) {
    QTest::mouseMove(area.get(), onScreen({x, 60}));
    frames.pumpFrame();
    QTest::qWait(1);
    ASSERT_EQ(wrongPixels(), 0) << "the eraser at " << x - edge << " from the edge";
    EXPECT_NE(surface->sopra().cacheKey(), over) << "the ring moved with the eraser";
    over = surface->sopra().cacheKey();
  }
  EXPECT_EQ(surface->chiaveDelSotto(), under) << "nothing under the engine was painted again";
  QTest::mouseRelease(area.get(), Qt::LeftButton, {}, onScreen({edge + 30, 60}));
  frames3();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return isPaper(shown().pixel(onScreen({edge - 60, 60})));
  })) << "the engine erased the ink inside the sheet";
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

TEST_F(AreaOnTheEngine, APassiveSheetShowsTheInkTheEngineBakedForItOnlyUnderTheEngineView) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  // A floating sheet over the grey scene in the area's top-left corner, with a blue line.
  const ViewMatrix& m = state->_viewport().matrix();
  const QTransform view(m[0], m[1], m[4], m[5], m[12], m[13]);
  const double zoom = state->_viewport().scale();
  auto floating = std::make_shared<DesignCanvasSheet>();
  floating->sceneOrigin = view.inverted().map(QPointF(10, 10));
  floating->frameSize = QSizeF(80, 60) / zoom;
  const DesignLayerPtr ink = floating->layers->items().at(0);
  ink->strokes.push_back(
      testing::tratto(QPointF(4, 30) / zoom, QPointF(76, 30) / zoom, 0xFF2040C0, 6 / zoom));
  CanvasStateAccessors(*state)._canvasSheets()->add(floating);
  const QPoint onLine = view.map(*floating->sceneOrigin + QPointF(40, 30) / zoom).toPoint();

  // The CPU road paints it from its vectors and never asks the engine for its ink.
  // The CPU's default pen is translucent where the engine's is solid.
  const auto inked = [](QRgb p) { return qBlue(p) > qRed(p) + 60; };
  EXPECT_TRUE(inked(area->renderScene().pixel(onLine)));
  EXPECT_FALSE(state->_passiveBakeQueued);

  // Under the engine's view it asks for a bake, which keeps the engine's ink for the sheet.
  area->renderScene(DesignCanvasArea::Strato::sotto);
  EXPECT_TRUE(state->_passiveBakeQueued);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    frames.pumpFrame();
    return state->_inchiostroDeiFogli.contains(floating->id);
  }));
  const std::shared_ptr<InchiostroDelFoglio> kept = state->_inchiostroDeiFogli.value(floating->id);
  ASSERT_TRUE(kept->cache.contains(ink->id));
  const QImage under = area->renderScene(DesignCanvasArea::Strato::sotto);
  EXPECT_TRUE(inked(under.pixel(onLine))) << "the kept ink shows where the line lies";
  ASSERT_TRUE(kept->scalaDelloSchermo->value()) << "painted from the kept ink, through the sheet's screen";
  EXPECT_NEAR(*kept->scalaDelloSchermo->value(), zoom * area->devicePixelRatioF(), 1e-9);
  EXPECT_TRUE(QTest::qWaitFor([&] { return inked(shown().pixel(onLine)); })) << "and on screen";

  // A stroke added to it: the CPU paints its vectors again until a new bake lands.
  ink->strokes.push_back(
      testing::tratto(QPointF(40, 4) / zoom, QPointF(40, 56) / zoom, 0xFF20B040, 6 / zoom));
  const QPoint onNewLine = view.map(*floating->sceneOrigin + QPointF(40, 10) / zoom).toPoint();
  EXPECT_GT(qGreen(area->renderScene(DesignCanvasArea::Strato::sotto).pixel(onNewLine)), 120);
}

// With the vertical mirror on, the engine stamps the mirror image of a stroke drawn with the
// mouse while it is drawn, and the commit keeps the stroke and its mirror.
TEST_F(AreaOnTheEngine, WithTheVerticalMirrorOnTheEngineShowsTheMirrorImageWhileTheStrokeIsDrawn) {
  CanvasStateAccessors a(*state);
  a._tool(DrawTool::symmetry);
  a._brushId(QStringLiteral("vector.classic"));
  a._penColor(0xFF2040C0);
  a._penWidth(8);
  a._symmetryVertical(true);
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  ASSERT_TRUE(state->_activeCanvasSize) << "the layout stored the canvas size";
  const double width = state->_activeCanvasSize->width();
  const auto mirrored = [&](double x) { return onScreen({width - x, 60}); };
  ASSERT_TRUE(isPaper(shown().pixel(mirrored(100))));

  QTest::mousePress(area.get(), Qt::LeftButton, {}, onScreen({60, 60}));
  for (double x = 65; x <= 160; x += 5) {
    QTest::mouseMove(area.get(), onScreen({x, 60}));
    frames.pumpFrame();
  }
  frames3();
  EXPECT_TRUE(state->_metalLiveMirrors);
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(onScreen({100, 60}))); }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(mirrored(100))); }))
      << "no mirror image under the pen";
  QTest::mouseRelease(area.get(), Qt::LeftButton, {}, onScreen({160, 60}));
  frames3();
  EXPECT_EQ(a._activeLayer()->strokes.size(), 2u) << "the stroke and its mirror";
  EXPECT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(mirrored(100))); }));
}

TEST_F(AreaOnTheEngine, TheWheelZoomsTheEnginesInkAboutThePointer) {
  frames3();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->motore().vista() && area->motore().vista()->isVisible(); }));
  const DesignLayerPtr layer = CanvasStateAccessors(*state)._docLayers()->items().at(0);
  layer->strokes.push_back(testing::tratto({40, 60}, {300, 60}, 0xFF2040C0, 10));
  DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  frames3();
  // How many pixels of ink a column across the stroke shows.
  const auto inkAcross = [&](QPoint at) {
    const QImage frame = shown();
    int count = 0;
    for (int y = std::max(0, at.y() - 60); y < std::min(frame.height(), at.y() + 60); ++y) {
      if (isBlueInk(frame.pixel(at.x(), y))) ++count;
    }
    return count;
  };
  const QPoint at = onScreen({100, 60});
  ASSERT_TRUE(QTest::qWaitFor([&] { return isBlueInk(shown().pixel(at)); }));
  const int before = inkAcross(at);
  const double scale = state->_viewport().scale();
  QWheelEvent turn(at, area->mapToGlobal(QPointF(at)), {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(area.get(), &turn);
  EXPECT_NEAR(state->_viewport().scale(), scale * std::sqrt(2.0), 1e-9);
  EXPECT_LE((onScreen({100, 60}) - at).manhattanLength(), 1) << "the ink under the pointer stays under it";
  const QPoint further = onScreen({200, 60});
  EXPECT_TRUE(QTest::qWaitFor([&] {
    frames3();
    const int now = inkAcross(at);
    return isBlueInk(shown().pixel(further)) && now > before * 1.25 && now < before * 1.6;
  })) << "the engine draws the stroke wider, in its new place";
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
