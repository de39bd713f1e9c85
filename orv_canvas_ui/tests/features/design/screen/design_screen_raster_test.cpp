#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "platform/testing/pool_held.h"

namespace orv::ui {
namespace {

constexpr QRgb kMarker = 0xFFFF0000u;

struct RasterFixture {
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state;
  DesignLayerPtr layer;

  explicit RasterFixture(bool bakeOnWorkers = false)
      : state(DesignScreenServices{.timers = &timers, .frames = &frames, .bakeOnWorkers = bakeOnWorkers}) {
    state._sheetPaintSize = QSizeF(100, 80);
    layer = CanvasStateAccessors(state)._activeLayer();
  }
  DesignScreenRaster raster() { return DesignScreenRaster(state); }
  DrawStrokePtr addStroke(std::optional<QString> brush = std::nullopt, bool withPoints = true) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->width = 6;
    stroke->brushId = std::move(brush);
    if (withPoints) stroke->points = {StrokePoint(QPointF(40, 40)), StrokePoint(QPointF(60, 50))};
    layer->strokes.push_back(stroke);
    return stroke;
  }
  // One pass: the frame that starts it, then the yields before each layer.
  void runPass() {
    frames.pumpFrame();
    for (int i = 0; i < 8; ++i) timers.flush();
  }
  void bake() {
    raster()._invalidateLayerCache(layer->id);
    runPass();
  }
  // Passes, with the event loop that hands the workers' bitmaps back, until none is due.
  void runPassesWithWorkers() {
    QElapsedTimer waited;
    waited.start();
    while ((state._rasterizing || frames.hasScheduledFrame()) && waited.elapsed() < 20'000) {
      frames.pumpFrame();
      timers.flush();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
  // A pixel no stroke covers, so only the old bitmap can have put it there.
  void markCachedBitmap() {
    QImage marked = state._layerCache.value(layer->id).copy();
    marked.setPixel(0, 0, kMarker);
    state._layerCache.insert(layer->id, marked);
  }
  bool markerKept() const { return state._layerCache.value(layer->id).pixel(0, 0) == kMarker; }
};

TEST(DesignScreenRaster, ABakeHoldsTheWholeLayerAtTheBakeScale) {
  RasterFixture f;
  f.addStroke();
  f.bake();
  ASSERT_TRUE(f.state._layerCache.contains(f.layer->id));
  const QImage bitmap = f.state._layerCache.value(f.layer->id);
  EXPECT_EQ(bitmap.size(), QSize(175, 140));   // ratio 1 bakes at 1.75
  EXPECT_GT(qAlpha(bitmap.pixel(88, 79)), 0);  // the stroke at (50, 45)
  EXPECT_EQ(f.state._layerRasterBakeCursor.value(f.layer->id), (LayerRasterBakeCursor{0, 1, 0}));
  EXPECT_DOUBLE_EQ(f.state._layerRasterBakeScale.value(f.layer->id), 1.75);
  EXPECT_FALSE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  EXPECT_EQ(f.state._layerCacheVersion, 1);
  EXPECT_FALSE(f.frames.hasScheduledFrame());
}

TEST(DesignScreenRaster, OnlyOneNewPlainStrokeTopsUpTheOldBitmap) {
  using Edit = void (*)(RasterFixture&);
  const struct {
    const char* name;
    Edit edit;
    bool incremental;
  } cases[] = {
      {"one new stroke", [](RasterFixture& f) { f.addStroke(); }, true},
      {"a stroke removed", [](RasterFixture& f) { f.layer->strokes.pop_back(); }, false},
      {"a bucket fill", [](RasterFixture& f) { f.addStroke(QString::fromLatin1(kSecchielloBrushId)); },
       false},
      {"a smudge", [](RasterFixture& f) { f.addStroke(QString::fromLatin1(kSfuminoBrushId)); }, false},
      {"a text added",
       [](RasterFixture& f) {
         auto text = std::make_shared<TextElement>();
         text->text = QStringLiteral("T");
         f.layer->texts.push_back(text);
       },
       false},
  };
  for (const auto& c : cases) {
    RasterFixture f;
    f.addStroke();
    f.addStroke();
    f.bake();
    f.markCachedBitmap();
    c.edit(f);
    f.bake();
    EXPECT_EQ(f.markerKept(), c.incremental) << c.name;
    EXPECT_EQ(f.state._layerRasterBakeCursor.value(f.layer->id).strokes,
              static_cast<int>(f.layer->strokes.size()))
        << c.name;
  }
}

TEST(DesignScreenRaster, AFlushDropsTheCursorSoTheNextBakeIsFull) {
  RasterFixture f;
  f.addStroke();
  f.bake();
  f.markCachedBitmap();
  f.addStroke();
  f.raster()._flushLayerRasterCacheForLiveEdit(f.layer->id);
  EXPECT_FALSE(f.state._layerCache.contains(f.layer->id));
  f.runPass();
  EXPECT_FALSE(f.markerKept());
}

TEST(DesignScreenRaster, RejectedBakesBackOffAndStopAfterSeven) {
  RasterFixture f;
  f.addStroke(QStringLiteral("needle.rl3"), false);  // stamp ink that draws nothing
  f.bake();
  EXPECT_FALSE(f.state._layerCache.contains(f.layer->id));
  EXPECT_TRUE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  for (int streak = 1; streak <= 7; ++streak) {
    ASSERT_EQ(f.state._bakeRejectStreak, streak);
    const std::int64_t wait = 120 * streak + 200;
    EXPECT_EQ(*f.state._bakeBackoffUntilUs - f.timers.clock().nowMicros(), wait * 1000) << streak;
    if (streak == 7) break;
    EXPECT_TRUE(f.state._bakeBackoffTimer.isActive());
    f.timers.advance(wait * 1000 - 1);
    EXPECT_FALSE(f.frames.hasScheduledFrame()) << "no pass before the back-off ends";
    f.timers.advance(1);
    f.runPass();
  }
  // Past six the cache no longer wakes itself.
  EXPECT_FALSE(f.state._bakeBackoffTimer.isActive());
  f.timers.advance(10'000'000);
  EXPECT_FALSE(f.frames.hasScheduledFrame());
  // An invalidation resets the streak and bakes again.
  f.layer->strokes.front()->points = {StrokePoint(QPointF(40, 40)), StrokePoint(QPointF(60, 50))};
  f.raster()._invalidateLayerCache(f.layer->id);
  EXPECT_EQ(f.state._bakeRejectStreak, 0);
  f.runPass();
  EXPECT_EQ(DesignScreenRaster::backoffMicros(1), 320'000);
  EXPECT_EQ(DesignScreenRaster::backoffMicros(40), 4'000'000);
}

TEST(DesignScreenRaster, AHiddenDirtyLayerWaitsWithoutAPassEveryFrameAndBakesOnceShown) {
  RasterFixture f;
  f.addStroke();
  f.layer->visible = false;
  f.bake();
  EXPECT_TRUE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  EXPECT_FALSE(f.state._layerCache.contains(f.layer->id));
  EXPECT_FALSE(f.frames.hasScheduledFrame());
  f.layer->visible = true;
  f.raster()._scheduleRasterization();
  f.runPass();
  EXPECT_TRUE(f.state._layerCache.contains(f.layer->id));
  EXPECT_FALSE(f.state._layerRasterDirtyIds.contains(f.layer->id));
}

// Two more layers of one stroke each on the fixture's canvas, then every layer invalidated.
std::vector<DesignLayerPtr> addTwoLayers(RasterFixture& f) {
  std::vector<DesignLayerPtr> more;
  for (int i = 0; i < 2; ++i) {
    auto layer = std::make_shared<DesignLayer>();
    auto stroke = std::make_shared<DrawStroke>();
    stroke->width = 6;
    stroke->points = {StrokePoint(QPointF(20 + i * 10, 30)), StrokePoint(QPointF(70, 60))};
    layer->strokes.push_back(stroke);
    more.push_back(layer);
  }
  CanvasStateAccessors(f.state)._docLayers()->addAll(more);
  for (const DesignLayerPtr& layer : CanvasStateAccessors(f.state)._docLayers()->items())
    f.raster()._invalidateLayerCache(layer->id);
  return more;
}

// Three layers of one stroke each, the first one already baked.
std::vector<DesignLayerPtr> addTwoLayersAfterABake(RasterFixture& f) {
  f.addStroke();
  f.bake();
  return addTwoLayers(f);
}

TEST(DesignScreenRaster, APassBakesSmallLayersBackToBackAfterOneYield) {
  RasterFixture f;
  f.addStroke();
  addTwoLayers(f);
  const auto cached = [&f] {
    int n = 0;
    for (const DesignLayerPtr& layer : CanvasStateAccessors(f.state)._docLayers()->items())
      n += f.state._layerCache.contains(layer->id);
    return n;
  };
  f.frames.pumpFrame();
  ASSERT_TRUE(f.state._rasterizing);
  // Input that comes while the pass waits for its turn is handled after the layers it bakes
  // in that turn: three layers of one stroke each, all well within it.
  int cachedWhenInputCame = -1;
  const TimerHandle input = f.timers.oneShot(0, [&] { cachedWhenInputCame = cached(); });
  f.timers.flush();
  EXPECT_EQ(cachedWhenInputCame, 3);
  EXPECT_FALSE(f.state._rasterizing);
}

TEST(DesignScreenRaster, LayersWithoutABitmapWaitForTheirFirstBakeUnderAProgressLabel) {
  RasterFixture f;
  const std::vector<DesignLayerPtr> more = addTwoLayersAfterABake(f);
  // The frame before the pass would draw them from their strokes: they wait already.
  const auto scheduled = f.raster()._firstBakeIds();
  ASSERT_TRUE(scheduled);
  EXPECT_EQ(*scheduled, (std::set<QString>{more[0]->id, more[1]->id})) << "the baked layer keeps its bitmap";
  EXPECT_EQ(f.raster()._firstBakeIds(), scheduled) << "the same set while it holds the same layers";
  f.frames.pumpFrame();
  ASSERT_TRUE(f.state._rasterizing);
  EXPECT_EQ(f.raster()._firstBakeIds(), scheduled) << "the pass takes the same set over";
  EXPECT_TRUE(CanvasStateAccessors(f.state)._hudLabel().has_value());
  f.runPass();
  EXPECT_FALSE(f.state._rasterizing);
  EXPECT_FALSE(f.raster()._firstBakeIds());
  EXPECT_FALSE(CanvasStateAccessors(f.state)._hudLabel().has_value()) << "the label goes with the pass";
  for (const DesignLayerPtr& layer : more) EXPECT_TRUE(f.state._layerCache.contains(layer->id));
}

// The layers of the fixture's canvas, in order.
std::vector<DesignLayerPtr> layersOf(RasterFixture& f) {
  return CanvasStateAccessors(f.state)._docLayers()->items();
}

// Layers with no bitmap yet are baked side by side on workers: meanwhile the pass is
// suspended (the editor answers input), the layers wait for their bitmaps under the label,
// and the bitmaps are those of the same layers baked here one after another.
TEST(DesignScreenRaster, LayersWithoutABitmapAreBakedOnWorkersWhileTheEditorGoesOn) {
  RasterFixture here;
  RasterFixture workers(true);
  for (RasterFixture* f : {&here, &workers}) {
    f->addStroke();
    addTwoLayers(*f);
  }
  here.runPass();
  // The workers' bakes wait until the checks below are done: a quiet machine ends them
  // before the pass awaits them.
  orv::testing::PoolHeld held;
  workers.frames.pumpFrame();
  workers.timers.flush();
  ASSERT_TRUE(workers.state._rasterizing) << "the pass waits for its workers";
  const auto waiting = workers.raster()._firstBakeIds();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->size(), 3u);
  EXPECT_TRUE(CanvasStateAccessors(workers.state)._hudLabel().has_value());
  EXPECT_TRUE(workers.state._layerCache.isEmpty()) << "no bitmap before the event loop hands it back";
  held.release();
  workers.runPassesWithWorkers();
  EXPECT_FALSE(workers.state._rasterizing);
  EXPECT_FALSE(workers.raster()._firstBakeIds());
  EXPECT_FALSE(CanvasStateAccessors(workers.state)._hudLabel().has_value());
  EXPECT_TRUE(workers.state._layerRasterDirtyIds.isEmpty());
  EXPECT_EQ(workers.state._layerCacheVersion, 1);
  const std::vector<DesignLayerPtr> ours = layersOf(workers), theirs = layersOf(here);
  ASSERT_EQ(ours.size(), 3u);
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_TRUE(workers.state._layerCache.contains(ours[i]->id)) << i;
    EXPECT_EQ(workers.state._layerCache.value(ours[i]->id), here.state._layerCache.value(theirs[i]->id)) << i;
  }
}

// What the editor does while the workers bake: a stroke drawn on a layer is in its bitmap
// after the next pass, a stroke changed in place (its colour) on another is drawn as it is
// now, and a layer deleted meanwhile keeps no bitmap.
TEST(DesignScreenRaster, WhatChangesWhileTheWorkersBakeIsInTheBitmapsAfterThem) {
  RasterFixture workers(true);
  workers.addStroke();
  const std::vector<DesignLayerPtr> more = addTwoLayers(workers);
  const DesignLayerPtr recoloured = CanvasStateAccessors(workers.state)._docLayers()->items().back();
  ASSERT_NE(recoloured, workers.layer);
  // The bakes wait for the changes below: on a quiet machine they would end first.
  orv::testing::PoolHeld held;
  workers.frames.pumpFrame();
  workers.timers.flush();
  ASSERT_TRUE(workers.state._rasterizing);
  auto late = std::make_shared<DrawStroke>();
  late->width = 6;
  late->points = {StrokePoint(QPointF(10, 70)), StrokePoint(QPointF(90, 72))};
  workers.layer->strokes.push_back(late);
  workers.raster()._invalidateLayerCache(workers.layer->id);
  recoloured->strokes.front()->color = 0xFFD02020u;
  workers.raster()._invalidateLayerCache(recoloured->id, true);
  const DesignLayerPtr deleted = recoloured == more[0] ? more[1] : more[0];
  CanvasStateAccessors(workers.state)._docLayers()->remove(deleted);
  held.release();
  workers.runPassesWithWorkers();
  EXPECT_FALSE(workers.state._layerCache.contains(deleted->id)) << "the deleted layer";
  EXPECT_EQ(workers.state._layerRasterBakeCursor.value(workers.layer->id), (LayerRasterBakeCursor{0, 2, 0}));
  for (const DesignLayerPtr& layer : {workers.layer, recoloured}) {
    EXPECT_FALSE(workers.state._layerRasterDirtyIds.contains(layer->id));
    RasterFixture here;
    here.layer->strokes = layer->strokes;
    here.bake();
    EXPECT_EQ(workers.state._layerCache.value(layer->id), here.state._layerCache.value(here.layer->id))
        << (layer == workers.layer ? "the stroke drawn meanwhile" : "the stroke recoloured meanwhile");
  }
}

// Bitmap-font lettering is drawn from the font store, which the editor fills as glyphs
// arrive: a layer holding some is baked on this thread, after the workers' layers.
TEST(DesignScreenRaster, ALayerOfBitmapFontLetteringIsNeverBakedOnAWorker) {
  const QThread* here = QThread::currentThread();
  std::atomic<int> onThisThread{0}, elsewhere{0};
  const auto ours = [](const TextElement& t) { return t.fontFamily == QStringLiteral("Glifi"); };
  const TextElement::BitmapPaintHook paintBefore = TextElement::bitmapPaintHook;
  const TextElement::BitmapBoundsHook boundsBefore = TextElement::bitmapBoundsHook;
  TextElement::bitmapBoundsHook = [&](const TextElement& t, QSizeF) -> std::optional<QRectF> {
    if (!ours(t)) return std::nullopt;
    return QRectF(t.position, QSizeF(20, 10));
  };
  TextElement::bitmapPaintHook = [&](Canvas& canvas, QSizeF, const TextElement& t) {
    if (!ours(t)) return false;
    ++(QThread::currentThread() == here ? onThisThread : elsewhere);
    canvas.drawRect(QRectF(t.position, QSizeF(20, 10)), CanvasPaint::fill(0xFF000000u));
    return true;
  };
  RasterFixture f(true);
  f.addStroke();
  const std::vector<DesignLayerPtr> more = addTwoLayers(f);
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("AB");
  text->fontFamily = QStringLiteral("Glifi");
  text->position = QPointF(10, 10);
  more[0]->texts.push_back(text);
  f.runPassesWithWorkers();
  TextElement::bitmapPaintHook = paintBefore;
  TextElement::bitmapBoundsHook = boundsBefore;
  EXPECT_GT(onThisThread.load(), 0);
  EXPECT_EQ(elsewhere.load(), 0);
  for (const DesignLayerPtr& layer : CanvasStateAccessors(f.state)._docLayers()->items())
    EXPECT_TRUE(f.state._layerCache.contains(layer->id));
}

TEST(DesignScreenRaster, TheActiveLayerIsBakedFirstSinceEveryPaintDrawsItFromItsStrokesUntilThen) {
  RasterFixture f;
  const std::vector<DesignLayerPtr> more = addTwoLayersAfterABake(f);
  CanvasStateAccessors(f.state)._docActiveLayerIdx(2);
  ASSERT_EQ(CanvasStateAccessors(f.state)._activeLayer(), more[1]);
  std::vector<std::string> baked;
  DesignScreenTrace::_ascolto() = [&baked](const QString& name, const Json& fields) {
    if (name == QStringLiteral("raster.bake_commit"))
      baked.push_back(fields.at("layerId").get<std::string>());
  };
  f.runPass();
  DesignScreenTrace::_ascolto() = {};
  EXPECT_EQ(baked, (std::vector<std::string>{more[1]->id.toStdString(), f.layer->id.toStdString(),
                                             more[0]->id.toStdString()}));
}

TEST(DesignScreenRaster, ALayerWhoseFirstBakeIsRejectedIsDrawnAgainFromItsStrokes) {
  RasterFixture f;
  f.addStroke(QStringLiteral("needle.rl3"), false);  // stamp ink that draws nothing
  f.raster()._invalidateLayerCache(f.layer->id);
  f.frames.pumpFrame();
  ASSERT_TRUE(f.raster()._firstBakeIds());
  f.runPass();
  EXPECT_FALSE(f.state._layerCache.contains(f.layer->id));
  EXPECT_TRUE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  EXPECT_FALSE(f.raster()._firstBakeIds()) << "while it backs off, nothing waits for it";
}

TEST(DesignScreenRaster, ThePaintersPendingSetIsTheSameObjectUntilItChanges) {
  RasterFixture f;
  f.addStroke();
  f.raster()._invalidateLayerCache(f.layer->id);
  const auto before = f.raster()._painterSnapshot().pending;
  EXPECT_EQ(f.raster()._painterSnapshot().pending, before);
  f.runPass();
  const auto after = f.raster()._painterSnapshot().pending;
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->empty());
  EXPECT_EQ(f.raster()._painterSnapshot().pending, after);
}

TEST(DesignScreenRaster, ALayerInvalidatedWhileItsPassRunsStaysDirty) {
  RasterFixture f;
  f.addStroke();
  f.raster()._invalidateLayerCache(f.layer->id);
  f.frames.pumpFrame();  // the pass took its ids and yields before the layer
  ASSERT_TRUE(f.state._rasterizing);
  f.addStroke();
  f.raster()._invalidateLayerCache(f.layer->id);
  for (int i = 0; i < 8; ++i) f.timers.flush();
  EXPECT_FALSE(f.state._rasterizing);
  EXPECT_TRUE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  EXPECT_TRUE(f.frames.hasScheduledFrame());
  f.runPass();
  EXPECT_FALSE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  EXPECT_EQ(f.state._layerRasterBakeCursor.value(f.layer->id).strokes, 2);
}

TEST(DesignScreenRaster, FreeingTheCachesMarksEveryLayerDirtyAndBakesAgain) {
  RasterFixture f;
  f.addStroke();
  f.bake();
  EXPECT_EQ(f.raster()._rasterCacheBytes(), 175 * 140 * 4);
  EXPECT_EQ(f.raster()._dropAllRasterCaches(), 175 * 140 * 4);
  EXPECT_EQ(f.raster()._rasterCacheBytes(), 0);
  EXPECT_TRUE(f.state._layerRasterDirtyIds.contains(f.layer->id));
  f.runPass();
  EXPECT_TRUE(f.state._layerCache.contains(f.layer->id));
}

TEST(DesignScreenRaster, WetInkWithNothingUnderItMixesWithTheSheetsOwnBackground) {
  // A round tip of full ink: a wet stroke over an empty layer picks up only the fallback.
  const QString id = QStringLiteral("stamp.bake_wet_probe");
  auto brush = std::make_shared<StampBrush>();
  brush->id = id;
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(0xFFFFFFFFu);
  brush->tipImage = tip;
  brush->spacing = 0.25;
  BrushRegistry::instance().registerBrush(brush);
  const struct {
    const char* name;
    bool freeCanvas;
    bool opaque;
  } cases[] = {
      // The sheet is white paper: blue ink drawn wet comes out pale and opaque.
      {"editor sheet", false, true},
      // The free canvas has no paper: the ink thins towards nothing.
      {"free canvas", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterFixture f;
    if (c.freeCanvas) {
      DesignScreenFreeCanvas(f.state)._focusFreeWorkspaceCanvas();
      ASSERT_TRUE(CanvasStateAccessors(f.state)._activeSheetIsFreeCanvas());
      f.layer = CanvasStateAccessors(f.state)._activeLayer();
      ASSERT_TRUE(f.layer);
    }
    DrawStrokePtr wet = f.addStroke(id);
    wet->color = 0xFF0000FFu;
    wet->wetMix = 1;
    wet->width = 12;
    f.bake();
    ASSERT_TRUE(f.state._layerCache.contains(f.layer->id));
    const QImage& baked = f.state._layerCache.value(f.layer->id);
    const QRectF rect =
        f.state._layerCacheRect.value(f.layer->id, QRectF(QPointF(), f.state._sheetPaintSize));
    const double scale = f.state._layerRasterBakeScale.value(f.layer->id);
    const QPoint at(((QPointF(50, 45) - rect.topLeft()) * scale).toPoint());
    ASSERT_TRUE(baked.rect().contains(at));
    const QRgb px = baked.pixel(at);
    if (c.opaque) {
      EXPECT_GT(qAlpha(px), 200);
      EXPECT_GT(qRed(px), 150) << "mixed with white, not drawn as plain blue";
    } else {
      EXPECT_GT(qAlpha(px), 0);
      EXPECT_LT(qAlpha(px), 80);
    }
  }
  BrushRegistry::instance().removeById(id);
}

TEST(DesignScreenRaster, ABakeOfTheActiveLayerGivesTheWetBrushesItsColoursWhileWetMixIsOn) {
  const struct {
    const char* name;
    double wetMix;
    bool activeLayer;
    bool sampler;
  } cases[] = {
      {"wet mix on", 0.5, true, true},
      {"wet mix off", 0, true, false},
      {"another layer baked", 0.5, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterFixture f;
    f.state._penWetMix = c.wetMix;
    f.addStroke()->color = 0xFF0000FFu;
    if (!c.activeLayer) {
      // A second layer becomes the active one; the first is baked.
      CanvasStateAccessors a(f.state);
      auto layers = std::make_shared<std::vector<DesignLayerPtr>>(a._docLayers()->items());
      layers->push_back(std::make_shared<DesignLayer>());
      a._docLayers(layers);
      a._docActiveLayerIdx(1);
      ASSERT_NE(a._activeLayer(), f.layer);
    }
    f.bake();
    ASSERT_TRUE(f.state._layerCache.contains(f.layer->id));
    EXPECT_EQ(static_cast<bool>(f.state._wetMixSampler), c.sampler);
    if (c.sampler) {
      const QRgb picked = f.state._wetMixSampler->sampleStraight(QPointF(50, 45)).rgba();
      EXPECT_GT(qBlue(picked), 0) << "picks up the stroke's colour where it lies";
      EXPECT_EQ(qRed(picked) + qGreen(picked), 0);
    }
  }
}

}  // namespace
}  // namespace orv::ui
