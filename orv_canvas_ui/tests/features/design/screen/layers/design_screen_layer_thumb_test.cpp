#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/pixel_su_disco.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::tratto;

// Keeps the shared worker pool busy until released, so a read started meanwhile is still
// waiting when the test looks: a read that finished before its coroutine awaited it would
// be taken at once, and the bake would be over before the test could change the layer.
class WorkersHeld {
 public:
  WorkersHeld() : pool_(*QThreadPool::globalInstance()), max_(pool_.maxThreadCount()) {
    pool_.setMaxThreadCount(1);
    pool_.start([gate = gate_] { gate->acquire(); });
  }
  ~WorkersHeld() {
    gate_->release();
    pool_.setMaxThreadCount(max_);
  }
  WorkersHeld(const WorkersHeld&) = delete;
  WorkersHeld& operator=(const WorkersHeld&) = delete;

 private:
  QThreadPool& pool_;
  int max_;
  std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
};

class LayerThumbnails : public ::testing::Test {
 protected:
  void SetUp() override {
    state._sheetPaintSize = QSizeF(1000, 1000);
    layer = CanvasStateAccessors(state)._docLayers()->items().at(0);
  }

  DesignScreenLayerThumb thumbs() { return DesignScreenLayerThumb(state); }
  void waitForBakes() {
    QDeadlineTimer deadline(20000);
    while (!state._layerThumbsPending.isEmpty() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // An image whose pixels live only in the bundle, as the memory budget leaves it.
  ImageElementPtr evictedImage(QColor colour) {
    EXPECT_TRUE(QDir(bundle.path()).mkpath("images"));
    QImage png(640, 320, QImage::Format_ARGB32);
    png.fill(colour);
    EXPECT_TRUE(png.save(bundle.filePath("images/e-1.png")));
    state._bundleFolder = bundle.path().toStdString();
    auto e = std::make_shared<ImageElement>();
    e->id = QStringLiteral("e");
    e->position = QPointF(0, 0);
    e->size = QSizeF(1000, 500);
    e->pixelSuDisco = std::make_shared<PixelSuDisco>(QStringLiteral("images/e-1.png"), 640, 320, true);
    return e;
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  DesignLayerPtr layer;
  QTemporaryDir bundle;
};

TEST(LayerThumbnailSize, FitsTheSheetInto160By256) {
  struct Case {
    QSizeF area;
    QSize thumb;
  };
  for (const Case& c : std::vector<Case>{{{1000, 1000}, {160, 160}},
                                         {{400, 1600}, {64, 256}},
                                         {{3000, 100}, {160, 5}},
                                         {{100000, 2}, {160, 1}},
                                         {{1.5, 400}, {}},
                                         {{0, 0}, {}}})
    EXPECT_EQ(DesignScreenLayerThumb::_misuraMiniatura(c.area), c.thumb)
        << c.area.width() << "x" << c.area.height();
}

TEST_F(LayerThumbnails, ALayerIsBakedOnceUntilItChangesOrIsForcedAndNeverWhileDrawing) {
  thumbs()._scheduleLayerThumbnail(0);
  EXPECT_TRUE(state._layerThumbsPending.isEmpty()) << "an empty layer gets no bake";

  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  state._drawingPointerId = 1;
  thumbs()._scheduleLayerThumbnail(0);
  EXPECT_TRUE(state._layerThumbsPending.isEmpty()) << "dropped while drawing";
  EXPECT_FALSE(state._layerThumbs.contains(layer->id));
  state._drawingPointerId.reset();

  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  const QImage first = state._layerThumbs.value(layer->id);
  ASSERT_EQ(first.size(), QSize(160, 160));
  EXPECT_GT(qAlpha(first.pixel(80, 80)), 0);
  EXPECT_EQ(qAlpha(first.pixel(80, 20)), 0);
  EXPECT_EQ(state._layerThumbRevision.value(layer->id), DesignScreenLayerThumb::_firmaMiniatura(*layer));

  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  EXPECT_EQ(state._layerThumbs.value(layer->id).cacheKey(), first.cacheKey()) << "unchanged: not baked again";
  thumbs()._scheduleLayerThumbnail(0, true);
  waitForBakes();
  EXPECT_NE(state._layerThumbs.value(layer->id).cacheKey(), first.cacheKey()) << "forced";

  layer->strokes.push_back(tratto({500, 100}, {500, 300}, 0xFF2040C0, 30));
  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  EXPECT_GT(qAlpha(state._layerThumbs.value(layer->id).pixel(80, 30)), 0) << "changed: baked again";
}

TEST_F(LayerThumbnails, AnEvictedImageIsReadBackSmallAndItsElementHasNoPixelsAfterwards) {
  const ImageElementPtr image = evictedImage(Qt::red);
  layer->images = {image};
  const auto read = orv::testing::waitTask(thumbs()._pixelScaricatiPerLaMiniatura(layer));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first, image);
  EXPECT_EQ(read[0].second.size(), QSize(160, 80));
  EXPECT_FALSE(image->image);

  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  const QImage thumb = state._layerThumbs.value(layer->id);
  ASSERT_FALSE(thumb.isNull());
  EXPECT_EQ(QColor(thumb.pixel(80, 40)), QColor(Qt::red));
  EXPECT_EQ(qAlpha(thumb.pixel(80, 120)), 0);
  EXPECT_FALSE(image->image) << "the pixels were only lent for the paint";
}

TEST_F(LayerThumbnails, ALayerChangedDuringItsBakeIsBakedAgainAndOnlyTheNewPictureIsKept) {
  layer->images = {evictedImage(Qt::red)};
  const int ticks = state._canvasRepaintTick->value();
  {
    const WorkersHeld held;
    thumbs()._scheduleLayerThumbnail(0);
    ASSERT_TRUE(state._layerThumbsPending.contains(layer->id)) << "the bake waits for the bundle read";
    layer->strokes = {tratto({100, 900}, {900, 900}, 0xFF2040C0, 30)};
  }
  waitForBakes();
  EXPECT_EQ(state._layerThumbRevision.value(layer->id), DesignScreenLayerThumb::_firmaMiniatura(*layer));
  EXPECT_GT(qAlpha(state._layerThumbs.value(layer->id).pixel(80, 144)), 0);
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks + 1) << "the stale picture was never stored";
}

// A reopened project is laid out on the default sheet before its paper is known: a picture
// baked for that size shows the layer cut to it, here without its ink, which lies further off.
TEST_F(LayerThumbnails, APictureBakedForAnotherSheetSizeIsBakedAgainForTheSheetItHasNow) {
  struct Case {
    const char* name;
    bool whileBaking;
  };
  for (const Case& c : {Case{"grown after the bake", false}, Case{"grown while the bake runs", true}}) {
    SCOPED_TRACE(c.name);
    state._layerThumbs.clear();
    state._layerThumbRevision.clear();
    state._sheetPaintSize = QSizeF(500, 500);
    layer->images = {evictedImage(Qt::red)};
    layer->images.front()->size = QSizeF(100, 100);
    layer->strokes = {tratto({700, 800}, {900, 800}, 0xFF2040C0, 30)};
    std::optional<WorkersHeld> held;
    if (c.whileBaking) held.emplace();
    thumbs()._scheduleLayerThumbnail(0);
    if (!c.whileBaking) {
      waitForBakes();
      ASSERT_TRUE(state._layerThumbs.contains(layer->id));
      EXPECT_EQ(qAlpha(state._layerThumbs.value(layer->id).pixel(128, 128)), 0)
          << "the ink is off that sheet";
    } else {
      ASSERT_TRUE(state._layerThumbsPending.contains(layer->id)) << "the bake waits for the bundle read";
    }
    state._sheetPaintSize = QSizeF(1000, 1000);
    thumbs()._scheduleAllLayerThumbnails();
    held.reset();
    waitForBakes();
    const QImage now = state._layerThumbs.value(layer->id);
    ASSERT_EQ(now.size(), QSize(160, 160));
    EXPECT_GT(qAlpha(now.pixel(128, 128)), 0) << "the ink, at its place on this sheet";
    EXPECT_EQ(QColor(now.pixel(8, 8)), QColor(Qt::red)) << "the image";
    EXPECT_EQ(qAlpha(now.pixel(24, 24)), 0) << "at this sheet's scale";
  }
}

TEST_F(LayerThumbnails, ARetiredPictureIsReleasedAfterTheSecondFrameAndRasterEditsRetireThumbnails) {
  QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
  const QImage probe = picture;
  thumbs()._retireLayerPreviewImage(std::move(picture));
  EXPECT_FALSE(probe.isDetached());
  frames.pumpFrame();
  EXPECT_FALSE(probe.isDetached()) << "a frame built with it may still show it";
  frames.pumpFrame();
  EXPECT_TRUE(probe.isDetached());

  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  const QImage thumb = state._layerThumbs.value(layer->id);
  ASSERT_FALSE(thumb.isNull());
  DesignScreenRaster(state)._invalidateLayerCache(layer->id, false);
  EXPECT_FALSE(state._layerThumbs.contains(layer->id));
  EXPECT_FALSE(state._layerThumbRevision.contains(layer->id));
  frames.pumpFrame();
  frames.pumpFrame();
  EXPECT_TRUE(thumb.isDetached());
}

TEST_F(LayerThumbnails, RefreshRequestsWithin250MsBakeEachLayerOnceAndSkipLayersGoneMeanwhile) {
  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  auto second = std::make_shared<DesignLayer>();
  second->strokes = {tratto({500, 100}, {500, 900}, 0xFF2040C0, 30)};
  auto gone = std::make_shared<DesignLayer>();
  gone->strokes = second->strokes;
  const DesignLayerListPtr layers = CanvasStateAccessors(state)._docLayers();
  layers->add(second);
  layers->add(gone);
  state._layerThumbs.insert(layer->id, QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
  state._layerThumbRevision.insert(layer->id, DesignScreenLayerThumb::_firmaMiniatura(*layer));

  const int ticks = state._canvasRepaintTick->value();
  for (const QString& id : {layer->id, second->id, gone->id, layer->id, second->id}) {
    thumbs()._scheduleLayerThumbRefresh(id);
    timers.advance(100'000);
  }
  layers->removeAt(2);
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks) << "still within 250 ms of the last request";
  timers.advance(150'000);
  waitForBakes();
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks + 2) << "one bake for each layer still there";
  EXPECT_EQ(state._layerThumbs.value(layer->id).size(), QSize(160, 160)) << "forced past its signature";
  EXPECT_TRUE(state._layerThumbs.contains(second->id));
  EXPECT_FALSE(state._layerThumbs.contains(gone->id));
  EXPECT_TRUE(state._layerThumbRefreshQueue.isEmpty());
  timers.advance(1'000'000);
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks + 2) << "one timer at most";
}

TEST_F(LayerThumbnails, AllLayersAreBakedUnforcedAndARowShowsTheBestPictureAtHand) {
  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  auto empty = std::make_shared<DesignLayer>();
  auto pictured = std::make_shared<DesignLayer>();
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(100, 100);
  pictured->images = {std::make_shared<ImageElement>(), image};
  CanvasStateAccessors(state)._docLayers()->addAll({empty, pictured});
  EXPECT_FALSE(thumbs()._layerPreviewUiImage(*pictured)) << "no image has pixels";
  image->image = QImage(3, 3, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(thumbs()._layerPreviewUiImage(*pictured)->size(), QSize(3, 3)) << "the first image with pixels";

  const int ticks = state._canvasRepaintTick->value();
  thumbs()._scheduleAllLayerThumbnails();
  waitForBakes();
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks + 2) << "the empty layer is not baked";
  thumbs()._scheduleAllLayerThumbnails();
  waitForBakes();
  EXPECT_EQ(state._canvasRepaintTick->value(), ticks + 2) << "unchanged layers are not baked again";
  EXPECT_EQ(thumbs()._layerPreviewUiImage(*pictured)->size(), QSize(160, 160)) << "its thumbnail";

  state._layerCache.insert(pictured->id, QImage(7, 7, QImage::Format_ARGB32_Premultiplied));
  EXPECT_EQ(thumbs()._layerPreviewUiImage(*pictured)->size(), QSize(7, 7)) << "the whole-sheet raster";
  state._layerCacheRect.insert(pictured->id, QRectF(0, 0, 10, 10));
  EXPECT_EQ(thumbs()._layerPreviewUiImage(*pictured)->size(), QSize(160, 160)) << "a partial raster is not";
}

TEST_F(LayerThumbnails, ALayerWaitingForItsFirstBitmapGetsItsThumbnailFromItOnceBaked) {
  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  DesignScreenRaster(state)._invalidateLayerCache(layer->id);
  frames.pumpFrame();  // the pass took the layer and yields before its bake
  ASSERT_TRUE(DesignScreenRaster(state)._firstBakeIds());
  thumbs()._scheduleLayerThumbnail(0);
  waitForBakes();
  EXPECT_FALSE(state._layerThumbs.contains(layer->id)) << "no thumbnail drawn from the strokes meanwhile";
  for (int i = 0; i < 8; ++i) timers.flush();
  ASSERT_TRUE(state._layerCache.contains(layer->id));

  // A pixel no stroke covers, so only the bitmap can have put it into the thumbnail.
  QImage marked = state._layerCache.value(layer->id).copy();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) marked.setPixel(x, y, 0xFFFF0000u);
  state._layerCache.insert(layer->id, marked);
  thumbs()._scheduleLayerThumbnail(0, true);
  waitForBakes();
  const QImage thumb = state._layerThumbs.value(layer->id);
  ASSERT_EQ(thumb.size(), QSize(160, 160));
  EXPECT_GT(qRed(thumb.pixel(1, 1)), 200) << "drawn from the bitmap";
  EXPECT_GT(qAlpha(thumb.pixel(80, 80)), 0) << "the stroke";
}

// An editor whose publications reach a workspace's providers.
struct PublishingEditor {
  ManualTimerService timers;
  ManualFrameScheduler frames;
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  DesignScreenState state{
      DesignScreenServices{.container = &container, .timers = &timers, .frames = &frames}};

  PublishingEditor() { state._sheetPaintSize = QSizeF(1000, 1000); }
  void waitForBakes() {
    QDeadlineTimer deadline(20000);
    while (!state._layerThumbsPending.isEmpty() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

// Without another publication after it, the bake alone must bring the workspace rows that
// show its thumbnail.
TEST(LayerThumbnailPublication, AFinishedBakeReachesTheWorkspacesLayerRows) {
  PublishingEditor editor;
  DesignScreenState& state = editor.state;
  const DesignLayerPtr layer = CanvasStateAccessors(state)._docLayers()->items().at(0);
  layer->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  DesignScreenLayerThumb(state)._scheduleLayerThumbnail(0);
  editor.waitForBakes();
  ASSERT_TRUE(state._layerThumbs.contains(layer->id));
  const auto bridge = editor.container.read(designScreenBridgeProvider);
  ASSERT_EQ(bridge->layers.size(), 1u);
  ASSERT_TRUE(bridge->layers[0].thumbnail) << "the rows were not built again with the thumbnail";
  EXPECT_EQ(bridge->layers[0].thumbnail->cacheKey(), state._layerThumbs.value(layer->id).cacheKey());
}

TEST(LayerThumbnailPublication, ThumbnailsAskedForTogetherPublishTheRowsOnce) {
  PublishingEditor editor;
  DesignScreenState& state = editor.state;
  CanvasStateAccessors a(state);
  a._docLayers()->items().at(0)->strokes = {tratto({100, 500}, {900, 500}, 0xFF2040C0, 30)};
  const auto epoch = [&editor] { return editor.container.read(unifiedSelectionEpochProvider); };
  const auto bakeAll = [&] {
    const int before = epoch();
    DesignScreenLayerThumb(state)._scheduleAllLayerThumbnails();
    editor.waitForBakes();
    return epoch() - before;
  };
  const int one = bakeAll();
  ASSERT_GT(one, 0);
  std::vector<DesignLayerPtr> more;
  for (int i = 0; i < 3; ++i) {
    auto layer = std::make_shared<DesignLayer>();
    layer->strokes = {tratto({100, 100.0 + 200 * i}, {900, 100.0 + 200 * i}, 0xFF2040C0, 30)};
    more.push_back(layer);
  }
  a._docLayers()->addAll(more);
  EXPECT_EQ(bakeAll(), one) << "three thumbnails, one publication";
  for (const DesignLayerPtr& layer : more) EXPECT_TRUE(state._layerThumbs.contains(layer->id));
  const auto bridge = editor.container.read(designScreenBridgeProvider);
  ASSERT_EQ(bridge->layers.size(), 4u);
  for (const LayerInfo& row : bridge->layers) EXPECT_TRUE(row.thumbnail) << "every row shows its thumbnail";
}

}  // namespace
}  // namespace orv::ui
