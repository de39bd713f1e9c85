#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::tratto;

using Names = std::vector<std::string>;

// The real host with a record of the calls in front; it can cut the ops a batch applies.
class HostRegistrato : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    metodi.push_back(call.method);
    if (call.method == "strokeReplayBatch" && rifiutaLotti)
      return metal::ChannelReply::success({{"ok", false}});
    metal::ChannelReply reply = NativoMotoreUnico::send(channel, call);
    if (call.method == "docBatch" && tagliaUno && reply.isSuccess())
      reply.value["applied"] = reply.value["count"].get<int>() - 1;
    return reply;
  }
  int conta(const std::string& metodo) const {
    return static_cast<int>(std::count(metodi.begin(), metodi.end(), metodo));
  }

  Names metodi;
  bool tagliaUno = false;
  bool rifiutaLotti = false;
};

ImageElementPtr immagine(QPointF at, QColor colour) {
  auto e = std::make_shared<ImageElement>();
  QImage pixels(8, 6, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(colour);
  e->image = pixels;
  e->position = at;
  e->size = QSizeF(8, 6);
  return e;
}

// One editor screen in document mode on the real engine, its frames driven by hand.
class GpuDocumentMirror : public ::testing::Test {
 protected:
  static constexpr int kW = 80;
  static constexpr int kH = 60;

  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    ASSERT_TRUE(sync()._metalDocumentMode());
    Logger::instance().setSink([this](const QString& line) { log << line; });
  }
  void TearDown() override {
    Logger::instance().setSink({});
    testing::unmountEngine(state);
  }

  DesignScreenMetalDocSync sync() { return DesignScreenMetalDocSync(state); }
  CanvasStateAccessors a() { return CanvasStateAccessors(state); }
  DesignLayerPtr layer(int i) { return a()._docLayers()->items().at(i); }
  DesignLayerPtr addLayer() {
    auto list = a()._docLayers()->items();
    auto l = std::make_shared<DesignLayer>();
    list.push_back(l);
    setLayers(list);
    return l;
  }
  void setLayers(std::vector<DesignLayerPtr> list) {
    a()._docLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::move(list)));
  }
  // An edit of a layer's strokes, as the commit reports it.
  void inkChanged(const DesignLayerPtr& l) { DesignScreenRaster(state)._invalidateLayerCache(l->id, true); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
  }

  // Every layer of the document replayed from its first stroke on a fresh engine.
  std::map<std::string, GpuLayerPixels> bakeOffscreen() {
    auto fresh = std::make_shared<metal::MetalCanvasController>(std::make_shared<NativoMotoreUnico>());
    fresh->initialize(kW, kH);
    MetalGpuBackend backend(fresh);
    const std::vector<DesignLayerPtr> layers = a()._docLayers()->items();
    std::vector<GpuLayerEntry> entries;
    for (const DesignLayerPtr& l : layers) {
      GpuLayerEntry e{l->id.toStdString()};
      e.visible = l->visible;
      e.opacity = l->opacity;
      e.blend = imageBlendModeName(l->blendMode).toStdString();
      entries.push_back(e);
    }
    backend.layerSync(layer(0)->id.toStdString(), entries);
    const RigiocoDeiTratti builder(state._metalGeometry, QString(), 0);
    std::unique_ptr<GpuDocBatch> batch = backend.docBatch();
    for (const DesignLayerPtr& l : layers) {
      std::vector<metal::MetalReplayStroke> list;
      for (const DrawStrokePtr& s : l->strokes)
        list.push_back(builder.lottoDelTratto(*s, *builder.configDelLotto(*s), true, false));
      if (!list.empty())
        backend.strokeReplayBatch(metal::MetalStrokeBatchCodec::encode(list, true), l->id.toStdString(), 0);
      for (int j = 0; j < static_cast<int>(l->images.size()); ++j) {
        const ImageElement& im = *l->images[j];
        const QSize dims = sync()._metalDocUploadDims(*im.image);
        batch->imageUpsert(im.id.toStdString(), l->id.toStdString(), j, dims.width(), dims.height(),
                           sync()._metalDocImageBytes(*im.image, dims.width(), dims.height()),
                           sync()._metalDocImageAffine(im, dims.width(), dims.height()), im.opacity,
                           "normal");
      }
    }
    batch->flushDetailed();
    std::map<std::string, GpuLayerPixels> out;
    for (const GpuLayerEntry& e : entries) out[e.id] = *backend.layerPixels(e.id);
    fresh->dispose();
    return out;
  }
  // The largest channel difference between the mirror's layers and the bake.
  int worstDifference() {
    MetalGpuBackend mirror(state._metalCanvas);
    int worst = 0;
    for (const auto& [id, baked] : bakeOffscreen()) {
      const std::optional<GpuLayerPixels> live = mirror.layerPixels(id);
      if (!live || live->bgra.size() != baked.bgra.size()) return 255;
      for (std::size_t i = 0; i < baked.bgra.size(); ++i)
        worst = std::max(worst, std::abs(int(live->bgra[i]) - int(baked.bgra[i])));
    }
    return worst;
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<HostRegistrato> host = std::make_shared<HostRegistrato>();
  QStringList log;
};

TEST_F(GpuDocumentMirror, EngineLayersEqualAnOffscreenBakeAfterEverySortOfEdit) {
  DesignLayerPtr a0 = layer(0);
  a0->strokes = {tratto({2, 2}, {30, 20})};
  DesignLayerPtr b = addLayer();
  b->strokes = {tratto({5, 25}, {35, 3}, 0xFFC02020)};
  sync()._metalDocMarkAllDirty();
  frame();
  EXPECT_LE(worstDifference(), 2) << "first sync";

  struct Step {
    const char* what;
    std::function<void()> edit;
  };
  const std::vector<Step> steps = {
      {"stroke added",
       [&] {
         a0->strokes.push_back(tratto({0, 28}, {39, 28}));
         inkChanged(a0);
       }},
      {"stroke undone",
       [&] {
         a0->strokes.pop_back();
         inkChanged(a0);
       }},
      {"layers reordered",
       [&] {
         setLayers({b, a0});
         sync()._metalDocScheduleSync();
       }},
      {"layer hidden",
       [&] {
         b->visible = false;
         sync()._metalDocScheduleSync();
       }},
      {"opacity and blend",
       [&] {
         b->visible = true;
         b->opacity = 0.4;
         a0->blendMode = ImageBlendMode::multiply;
         sync()._metalDocScheduleSync();
       }},
      {"image placed",
       [&] {
         b->images.push_back(immagine({10, 10}, Qt::green));
         sync()._metalDocScheduleSync();
       }},
      {"image moved",
       [&] {
         b->images[0]->position = {20, 12};
         sync()._metalDocScheduleSync();
       }},
      {"image to another layer",
       [&] {
         a0->images.push_back(b->images[0]);
         b->images.clear();
         sync()._metalDocScheduleSync();
       }},
      {"layer added",
       [&] {
         DesignLayerPtr c = addLayer();
         c->strokes = {tratto({1, 1}, {39, 29}, 0xFF00A000)};
         inkChanged(c);
       }},
      {"layer removed",
       [&] {
         setLayers({a0, layer(2)});
         sync()._metalDocScheduleSync();
       }},
  };
  for (const Step& step : steps) {
    step.edit();
    frame();
    EXPECT_LE(worstDifference(), 2) << step.what;
  }
}

TEST_F(GpuDocumentMirror, ALoadedProjectReplacesTheInkOfLayersThatKeepTheirIds) {
  DesignLayerPtr before = layer(0);
  before->strokes = {tratto({2, 2}, {30, 20})};
  sync()._metalDocMarkAllDirty();
  frame();
  ASSERT_LE(worstDifference(), 2);

  // The same draft opened again after other edits: its layer has the id, visibility and
  // opacity, so the signature, of the one on the engine, and other ink.
  auto loaded = std::make_shared<DesignLayer>();
  loaded->id = before->id;
  loaded->strokes = {tratto({5, 25}, {35, 3}, 0xFFC02020)};
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->layers = DesignLayerList::plain({loaded});
  OrvCanvasProjectLoad load;
  load.sheets = {sheet};
  DesignScreenSheets(state)._applyLoadedProject(load, std::nullopt, std::nullopt);
  ASSERT_EQ(layer(0)->strokes.front(), loaded->strokes.front());
  frame();
  EXPECT_LE(worstDifference(), 2) << "the engine shows the loaded ink, not the old";
}

TEST_F(GpuDocumentMirror, ManyMarksInOneFrameGiveOneRunAndALiveStrokeDefersIt) {
  DesignLayerPtr l = layer(0);
  frame();
  host->metodi.clear();
  for (int i = 0; i < 5; ++i) {
    l->strokes.push_back(tratto({1.0 + i, 1}, {30, 20.0 + i}));
    inkChanged(l);
  }
  frame();
  EXPECT_EQ(host->conta("present"), 1);
  EXPECT_EQ(host->conta("strokeReplayBatch"), 1);

  host->metodi.clear();
  a()._tool(DrawTool::pen);
  state._drawingPointerId = 3;
  l->strokes.push_back(tratto({3, 3}, {9, 9}));
  inkChanged(l);
  frame();
  EXPECT_EQ(host->conta("present"), 0) << "no sync under a live stroke";
  EXPECT_TRUE(state._metalDocSyncDeferred);
  state._drawingPointerId.reset();
  sync()._metalDocResumeDeferredSync();
  frame();
  EXPECT_EQ(host->conta("strokeReplayBatch"), 1);
  EXPECT_LE(worstDifference(), 2);
}

TEST_F(GpuDocumentMirror, ARejectedBatchIsLoggedAndRetriedUntilTheThirdRunInARow) {
  DesignLayerPtr l = layer(0);
  l->strokes = {tratto({2, 2}, {30, 20})};
  sync()._metalDocMarkAllDirty();
  frame();
  log.clear();
  host->tagliaUno = true;
  // Metadata, two images and the active layer: four ops in one batch, no ink to rebuild.
  l->opacity = 0.5;
  l->images = {immagine({1, 1}, Qt::red), immagine({20, 10}, Qt::blue)};
  sync()._metalDocScheduleSync();
  frames.pumpFrame();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(
      log.first().toStdString(),
      "[metal_doc_sync] docBatch parziale (gpuBatch(calls:1, applied:3/4)): resync integrale di 1 layer");
  EXPECT_EQ(state._metalDocRejectedRuns, 1);
  EXPECT_FALSE(state._metalDocSentSignature);
  frames.pumpFrame();
  EXPECT_EQ(state._metalDocRejectedRuns, 2) << "a rejected run reschedules itself";
  EXPECT_TRUE(log.filter("lotto rifiutato").isEmpty());
  frames.pumpFrame();
  EXPECT_EQ(state._metalDocRejectedRuns, 3);
  EXPECT_EQ(log.filter("lotto rifiutato").value(0).toStdString(),
            "[metal_doc_sync] lotto rifiutato 3 passi di fila: non si ritenta fino al prossimo cambio");
  host->metodi.clear();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(host->conta("docBatch"), 0) << "stopped until the layers change";

  host->tagliaUno = false;
  l->strokes.push_back(tratto({0, 20}, {30, 0}));
  inkChanged(l);
  frame();
  EXPECT_EQ(state._metalDocRejectedRuns, 0);
  EXPECT_LE(worstDifference(), 2);
}

TEST_F(GpuDocumentMirror, ALongLayerIsRestoredFromItsCheckpointAndReplaysOnlyItsTail) {
  DesignLayerPtr l = layer(0);
  for (int i = 0; i < 64; ++i)
    l->strokes.push_back(tratto({0.5 * i, 1}, {39 - 0.5 * i, 29}, 0xFF000000 + i * 3));
  sync()._metalDocMarkAllDirty();
  frame();
  ASSERT_EQ(state._metalCheckpoints.baselines().value(l->id).size(), 1u);
  host->metodi.clear();
  l->strokes.push_back(tratto({0, 15}, {39, 15}, 0xFFFF8000));
  inkChanged(l);
  frame();
  EXPECT_EQ(host->conta("layerRestore"), 1);
  EXPECT_EQ(host->conta("layerClear"), 0);
  EXPECT_EQ(state._metalCheckpoints.planFor(*l).tailLength(*l), 1);
  EXPECT_LE(worstDifference(), 2);

  // An edit inside the checkpoint's strokes: no usable checkpoint, rebuilt from the start.
  host->metodi.clear();
  l->strokes[3] = l->strokes[3]->copyWith();
  l->strokes[3]->color = 0xFF00FF00;
  inkChanged(l);
  frame();
  EXPECT_EQ(host->conta("layerRestore"), 0);
  EXPECT_EQ(host->conta("layerClear"), 1);
  EXPECT_LE(worstDifference(), 2);
}

TEST_F(GpuDocumentMirror, LayersRebuiltInOneRunEachGetTheirOwnInkOnceBesideOneRestoredFromItsCheckpoint) {
  // Half-clear ink: a stroke laid twice shows darker than once. The long layer is not the
  // first one rebuilt.
  layer(0)->strokes = {tratto({2, 2}, {30, 20}, 0x80202020)};
  DesignLayerPtr longLayer = addLayer();
  for (int i = 0; i < 64; ++i)
    longLayer->strokes.push_back(tratto({0.5 * i, 1}, {39 - 0.5 * i, 29}, 0x80000000 + i * 3));
  sync()._metalDocMarkAllDirty();
  frame();
  ASSERT_EQ(state._metalCheckpoints.baselines().value(longLayer->id).size(), 1u);
  layer(0)->strokes.push_back(tratto({0, 25}, {39, 20}, 0x80202020));
  inkChanged(layer(0));
  longLayer->strokes.push_back(tratto({0, 15}, {39, 15}, 0x80FF8000));
  inkChanged(longLayer);
  const std::vector<quint32> colours = {0x80C02020, 0x8020A040, 0x802040C0, 0x80A0A000, 0x80008080};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    DesignLayerPtr l = addLayer();
    const double at = 4.0 + 6 * static_cast<double>(i);
    l->strokes = {tratto({at, 0}, {at + 3, 29}, colours[i], 3), tratto({0, at}, {39, at + 2}, colours[i], 3)};
    inkChanged(l);
  }
  host->metodi.clear();
  frame();
  EXPECT_EQ(host->conta("layerRestore"), 1);
  EXPECT_EQ(host->conta("strokeReplayBatch"), 2 + static_cast<int>(colours.size()));
  EXPECT_LE(worstDifference(), 2) << "every layer shows its own strokes, each laid once";
}

TEST_F(GpuDocumentMirror, AStrokeWithoutReplayBrushSendsTheTailThroughTheLiveCalls) {
  DesignLayerPtr l = layer(0);
  l->strokes = {tratto({2, 2}, {30, 20})};
  frame();
  host->metodi.clear();
  auto shaped = tratto({0, 10}, {39, 12});
  shaped->isEraser = true;
  shaped->brushId = QStringLiteral("stamp.pencil6b");
  l->strokes.push_back(shaped);
  l->strokes.push_back(tratto({5, 28}, {35, 5}));
  inkChanged(l);
  frame();
  EXPECT_EQ(host->conta("strokeReplayBatch"), 0);
  EXPECT_EQ(host->conta("beginStroke"), 3) << "the whole layer from its first stroke, in order";
  EXPECT_EQ(host->conta("endStroke"), 3);
}

TEST_F(GpuDocumentMirror, ARefusedBlobSendsTheStrokesThroughTheLiveCallsInstead) {
  DesignLayerPtr l = layer(0);
  l->strokes = {tratto({2, 2}, {30, 20}), tratto({0, 15}, {39, 15}, 0xFFFF8000),
                tratto({5, 28}, {35, 5}, 0xFF20B040)};
  host->rifiutaLotti = true;
  sync()._metalDocMarkAllDirty();
  frame();
  EXPECT_EQ(host->conta("strokeReplayBatch"), 1);
  EXPECT_EQ(host->conta("beginStroke"), 3) << "every stroke, in order";
  EXPECT_EQ(host->conta("endStroke"), 3);
  EXPECT_LE(worstDifference(), 2);
}

TEST_F(GpuDocumentMirror, HiddenLayersLeaveTheEngineUnderMemoryPressureButNeverTheActiveOne) {
  DesignLayerPtr active = layer(0);
  active->strokes = {tratto({2, 2}, {30, 20})};
  DesignLayerPtr hidden = addLayer();
  hidden->strokes = {tratto({5, 25}, {35, 3}, 0xFFC02020)};
  hidden->images = {immagine({10, 10}, Qt::green)};
  a()._activeLayerIdx(0);
  frame();
  active->visible = false;
  hidden->visible = false;
  sync()._metalDocScheduleSync();
  frame();
  host->metodi.clear();

  sync()._metalDocOnMemoryPressure();
  EXPECT_EQ(host->conta("layerClear"), 1) << "the hidden active layer stays";
  EXPECT_EQ(host->conta("imageRemove"), 1);
  EXPECT_EQ(host->conta("present"), 1);
  EXPECT_EQ(state._metalDocHiddenEvicted, QSet<QString>{hidden->id});
  EXPECT_FALSE(state._metalDocImageKeys.contains(hidden->images[0]->id));
  const std::optional<GpuLayerPixels> cleared =
      MetalGpuBackend(state._metalCanvas).layerPixels(hidden->id.toStdString());
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(std::all_of(cleared->bgra.begin(), cleared->bgra.end(), [](auto v) { return v == 0; }));

  host->metodi.clear();
  sync()._metalDocEvictHiddenLayers();
  EXPECT_TRUE(host->metodi.empty()) << "nothing is cleared twice";
  // An image uploaded since is taken off again, the layer is not cleared again.
  state._metalDocImageKeys.insert(hidden->images[0]->id, QStringLiteral("k"));
  sync()._metalDocEvictHiddenLayers();
  EXPECT_EQ(host->conta("layerClear"), 0);
  EXPECT_EQ(host->conta("imageRemove"), 1);

  hidden->visible = true;
  active->visible = true;
  sync()._metalDocScheduleSync();
  frame();
  EXPECT_TRUE(state._metalDocHiddenEvicted.isEmpty());
  EXPECT_LE(worstDifference(), 2) << "shown again, the layer comes back";
}

TEST_F(GpuDocumentMirror, EachBuildOfTheLayerStackSyncsWhatTheEngineListDependsOn) {
  const CanvasViewportInputs inputs{};
  DesignScreenCanvasArea area(state);
  area.makePainter(inputs, {});
  EXPECT_TRUE(state._metalDocSyncQueued) << "nothing sent yet: everything is marked";
  frame();
  host->metodi.clear();
  area.makePainter(inputs, {});
  EXPECT_FALSE(state._metalDocSyncQueued) << "in step: no sync";
  layer(0)->opacity = 0.5;
  area.makePainter(inputs, {});
  EXPECT_TRUE(state._metalDocSyncQueued);
  frame();
  EXPECT_EQ(host->conta("layerSync") + host->conta("docBatch"), 1);
}

TEST_F(GpuDocumentMirror, ANewSelectedImageOrCurveCoverIsSyncedOnceByTheBuild) {
  ImageElementPtr photo = immagine({10, 10}, Qt::green);
  layer(0)->images.push_back(photo);
  sync()._metalDocOnBuild();
  frame();
  sync()._metalDocOnBuild();
  ASSERT_FALSE(state._metalDocSyncQueued) << "in step";
  a()._selectedImageId(photo->id);
  sync()._metalDocOnBuild();
  EXPECT_TRUE(state._metalDocSyncQueued) << "the engine hears of the selection";
  EXPECT_EQ(state._metalDocRememberedSelectedImageId, photo->id);
  frame();
  sync()._metalDocOnBuild();
  EXPECT_FALSE(state._metalDocSyncQueued) << "remembered: no second sync";
  // A remembered cover that no preview holds any more is a change too.
  state._metalDocRememberedCurveCover = layer(0)->id;
  sync()._metalDocOnBuild();
  EXPECT_TRUE(state._metalDocSyncQueued);
  EXPECT_FALSE(state._metalDocRememberedCurveCover);
}

TEST_F(GpuDocumentMirror, DraggingTheSelectedImageSendsOneTransformAFrameAndNothingElse) {
  ImageElementPtr photo = immagine({10, 10}, Qt::green);
  layer(0)->images.push_back(photo);
  a()._selectedImageId(photo->id);
  sync()._metalDocOnBuild();
  frame();
  ASSERT_TRUE(state._metalDocImageKeys.contains(photo->id));
  const auto bump = [&] { state._canvasRepaintTick->setValue(state._canvasRepaintTick->value() + 1); };
  host->metodi.clear();

  // Ten moves of a handle drag within one frame; syncs wait while a handle is held.
  state._imageHandle = HandleType::body;
  for (int i = 1; i <= 10; ++i) {
    photo->position = QPointF(10 + i, 10 + i / 2.0);
    bump();
  }
  frame();
  EXPECT_EQ(host->conta("imageTransform"), 1);
  EXPECT_EQ(host->conta("docBatch") + host->conta("imageUpsert"), 0);
  state._imageHandle.reset();
  EXPECT_LE(worstDifference(), 2) << "the engine shows the image where it was dragged";

  // A step of the image's history moves it back: the overlay counter drives the push too.
  host->metodi.clear();
  photo->position = QPointF(10, 10);
  state._overlayRepaintTick.setValue(state._overlayRepaintTick.value() + 1);
  frame();
  EXPECT_EQ(host->conta("imageTransform"), 1);

  // New pixels, or a sync under way, need more than a transform: a sync follows instead.
  host->metodi.clear();
  QImage red = *photo->image;
  red.fill(Qt::red);
  photo->image = red;
  bump();
  frames.pumpFrame();
  EXPECT_EQ(host->conta("imageTransform"), 0);
  EXPECT_TRUE(state._metalDocSyncQueued);
  frame();
  EXPECT_LE(worstDifference(), 2);
  host->metodi.clear();
  photo->position = QPointF(14, 12);
  state._metalDocSyncRunning = true;
  bump();
  frames.pumpFrame();
  state._metalDocSyncRunning = false;
  EXPECT_EQ(host->conta("imageTransform"), 0) << "the running sync may have read the old pose";
  EXPECT_TRUE(state._metalDocSyncQueued || state._metalDocSyncDeferred);
  frame();
  EXPECT_LE(worstDifference(), 2);
}

TEST_F(GpuDocumentMirror, AnImageUnderTheEraserLeavesTheEngineUntilTheGestureHandsItBack) {
  DesignLayerPtr l = layer(0);
  l->strokes = {tratto({2, 2}, {30, 20})};
  ImageElementPtr photo = immagine({10, 10}, Qt::green);
  photo->id = QStringLiteral("foto");
  l->images.push_back(photo);
  sync()._metalDocMarkAllDirty();
  frame();
  ASSERT_TRUE(state._metalDocImageKeys.contains(photo->id));
  host->metodi.clear();

  sync()._metalDocDetachImageForLiveEdit(photo->id);
  sync()._metalDocDetachImageForLiveEdit(photo->id);
  EXPECT_TRUE(photo->liveOnCpu) << "the CPU draws it while it changes";
  EXPECT_TRUE(state._metalDocImageKeys.contains(photo->id)) << "the engine lets it go after the frame";
  frame();
  EXPECT_FALSE(state._metalDocImageKeys.contains(photo->id));
  EXPECT_EQ(host->conta("imageRemove"), 1) << "once, however often the eraser touched it";

  // The pixels changed meanwhile; the hand-back uploads them again.
  QImage erased = *photo->image;
  erased.fill(Qt::transparent);
  photo->image = erased;
  sync()._metalDocReleaseEraserLiveImages();
  EXPECT_TRUE(state._metalDocLiveEditImages.isEmpty());
  frame();
  EXPECT_TRUE(state._metalDocImageKeys.contains(photo->id));
  EXPECT_FALSE(photo->liveOnCpu);
  EXPECT_FALSE(photo->offGpu);
  EXPECT_TRUE(state._metalDocHandbackImages.isEmpty());
  EXPECT_LE(worstDifference(), 2) << "the engine shows the erased pixels";
}

}  // namespace
}  // namespace orv::ui
