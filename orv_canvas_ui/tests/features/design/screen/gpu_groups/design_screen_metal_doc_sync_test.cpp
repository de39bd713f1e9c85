#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

struct MirrorFixture {
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  DesignScreenMetalDocSync sync() { return DesignScreenMetalDocSync(state); }
  void geometry(double w, double h) {
    state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(w, h, 1);
  }
};

TEST(DesignScreenMetalDocSync, UploadsKeepWithinOneAndAHalfTimesTheCanvasBetween1024And4096) {
  MirrorFixture f;
  const QImage wide(6000, 3000, QImage::Format_ARGB32_Premultiplied);
  struct Case {
    double logicalW, logicalH;
    QSize image;
    QSize expected;
  };
  const Case cases[] = {
      {1000, 500, {6000, 3000}, {3000, 1500}},  // native 2000 x 1000
      {300, 200, {6000, 3000}, {1024, 512}},    // native 600: the floor of 1024
      {300, 200, {800, 20}, {800, 20}},         // small images keep their size
      {4000, 4000, {9000, 1}, {4096, 1}},       // the ceiling, and never below 1
  };
  for (const Case& c : cases) {
    f.geometry(c.logicalW, c.logicalH);
    const QImage pixels(c.image, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(f.sync()._metalDocUploadDims(pixels), c.expected) << c.image.width() << " on " << c.logicalW;
  }
}

TEST(DesignScreenMetalDocSync, TheImageAffineCentresScalesAndTurnsTheTextureOntoNativePixels) {
  MirrorFixture f;
  f.geometry(100, 50);  // native 200 x 100
  ImageElement image;
  image.position = QPointF(10, 5);
  image.size = QSizeF(20, 10);
  const GpuAffine plain = f.sync()._metalDocImageAffine(image, 40, 20);
  EXPECT_DOUBLE_EQ(plain.a, 1);
  EXPECT_DOUBLE_EQ(plain.d, 1);
  EXPECT_DOUBLE_EQ(plain.tx, 20);
  EXPECT_DOUBLE_EQ(plain.ty, 10);
  image.flipX = true;
  image.rotation = std::numbers::pi / 2;
  const GpuAffine turned = f.sync()._metalDocImageAffine(image, 40, 20);
  // The texture's centre (20, 10) lands on the image's centre (20, 10) x 2.
  EXPECT_NEAR(turned.a * 20 + turned.c * 10 + turned.tx, 40, 1e-9);
  EXPECT_NEAR(turned.b * 20 + turned.d * 10 + turned.ty, 20, 1e-9);
  EXPECT_NEAR(turned.b, -1, 1e-9) << "flipped, then turned a quarter";
  EXPECT_EQ(f.sync()._metalDocImageAffine(image, 0, 20), GpuAffine{});
}

// Zoomed in, the engine canvas covers a window of the sheet: an image must land where it lies
// in that window, not where it lies on the whole sheet.
TEST(DesignScreenMetalDocSync, InAGpuWindowTheImageAffineCountsFromTheWindowsOrigin) {
  MirrorFixture f;
  // A window from (50, 30), 40 x 20 units at zoom 1.5: 3 native pixels a unit.
  f.state._metalGeometry = FinestraGpu::make(QRectF(50, 30, 40, 20), 1.5, 1);
  ImageElement image;
  image.position = QPointF(60, 35);
  image.size = QSizeF(20, 10);
  const GpuAffine a = f.sync()._metalDocImageAffine(image, 20, 10);
  EXPECT_DOUBLE_EQ(a.a, 3);
  EXPECT_DOUBLE_EQ(a.d, 3);
  EXPECT_NEAR(a.tx, (60 - 50) * 3, 1e-9) << "the texture's left edge at the image's, in the window";
  EXPECT_NEAR(a.ty, (35 - 30) * 3, 1e-9);
}

TEST(DesignScreenMetalDocument, StrokesLeaveTheSheetAtItsHalfOpenEdges) {
  const QRectF rect(-2, -2, 104, 84);
  const auto stroke = [](std::vector<QPointF> at) {
    DrawStroke s;
    for (QPointF p : at) s.points.emplace_back(p);
    return s;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<QPointF> points;
    QRectF rect;
    bool escapes;
  };
  const Case cases[] = {
      {"inside", {{0, 0}, {50, 40}}, rect, false},
      {"on the left edge", {{-2, 10}}, rect, false},
      {"on the right edge", {{102, 10}}, rect, true},
      {"below the bottom", {{10, 82}}, rect, true},
      {"not a number", {{nan, 10}}, rect, true},
      {"no points", {}, rect, false},
      {"a rect 4 wide", {{500, 500}}, QRectF(0, 0, 4, 100), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesignScreenMetalDocument::_strokeEscapesSheet(stroke(c.points), c.rect), c.escapes) << c.what;
  const MachineStroke dots({MachineDot{QPointF(103, 1)}}, 0xFF000000);
  EXPECT_TRUE(DesignScreenMetalDocument::_machineStrokeEscapesSheet(dots, rect));
}

TEST(DesignScreenMetalDocument, ThePoseAffineIsTheIdentityUntilTheSelectionChanges) {
  MirrorFixture f;
  CanvasStateAccessors a(f.state);
  const QRectF start(10, 10, 20, 10);
  a._selectedLayerBounds(start);
  a._layerSelectionAngle(0.5);
  const DesignScreenMetalDocument doc(f.state);
  EXPECT_EQ(doc._affineDallaPosa(start, 0.5), (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(doc._affineDallaPosa(std::nullopt, 0.5), (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
  a._selectedLayerBounds(QRectF(20, 10, 40, 10));
  a._layerSelectionAngle(0.5 + 1e-7);
  EXPECT_EQ(doc._affineDallaPosa(start, 0.5), (std::array<double, 6>{2, 0, 0, 1, 0, 0}));
  a._layerSelectionAngle(0.5 + std::numbers::pi);
  const std::array<double, 6> half = doc._affineDallaPosa(start, 0.5);
  // A half turn about the present centre (40, 15): the start's corner (10, 10) lands at (60, 20).
  EXPECT_NEAR(half[0] * 10 + half[2] * 10 + half[4], 60, 1e-9);
  EXPECT_NEAR(half[1] * 10 + half[3] * 10 + half[5], 20, 1e-9);
}

TEST(DesignScreenMetalDocument, TheLiveReplayBuilderCarriesTheProjectsBrushes) {
  MirrorFixture f;
  f.geometry(200, 100);
  BrushEngineConfig mio;
  mio.flow = 0.33;
  f.state._loadedBrushes[QStringLiteral("custom.mio")] = mio;
  const RigiocoDeiTratti builder = DesignScreenMetalDocument(f.state)._rigiocoVivo();
  EXPECT_EQ(builder.pennelliDelProgetto.size(), 1);
  const std::optional<BrushEngineConfig> trovato = builder.pennelloDelProgetto(QStringLiteral("custom.mio"));
  ASSERT_TRUE(trovato);
  EXPECT_DOUBLE_EQ(trovato->flow, 0.33);
}

TEST(DesignScreenMetalDocSync, TheLayerSignatureShowsEverythingTheEngineListDependsOn) {
  MirrorFixture f;
  CanvasStateAccessors a(f.state);
  const DesignLayerPtr base = a._activeLayer();
  auto top = std::make_shared<DesignLayer>();
  top->opacity = 0.25;
  top->clippingMask = true;
  top->alphaLock = true;
  top->maschera = std::make_shared<MascheraLivello>();
  top->maschera->invertita = true;
  top->groupId = QStringLiteral("g1");
  top->opacitaGruppo = 0.5;
  a._docLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{base, top}));
  // No engine: no blends, and masks are marked as not drawn by it.
  const QString expected = base->id + ":true:1.000|" + top->id +
                           ":true:0.250:clip:lock:mask11x:gg1:0.500:normal" + "|active:" + base->id +
                           "|selezione:null";
  EXPECT_EQ(f.sync()._metalDocFirmaDeiLivelli().toStdString(), expected.toStdString());
  top->visible = false;
  EXPECT_NE(f.sync()._metalDocFirmaDeiLivelli().indexOf(top->id + ":false:"), -1);
}

// While the screen painter shows a filter or curves preview in the active layer's place,
// the engine hides that layer, unless it is locked or clipped.
TEST(DesignScreenMetalDocSync, APreviewOfTheActiveLayerHidesItOnTheEngine) {
  MirrorFixture f;
  CanvasStateAccessors a(f.state);
  const DesignLayerPtr active = a._activeLayer();
  ASSERT_TRUE(active);
  EXPECT_FALSE(f.sync()._curvaCopreLivelloGpu());
  StatoFiltri& filters = f.state._statoFiltri;
  filters.livelloId = active->id;
  filters.anteprima = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(f.sync()._curvaCopreLivelloGpu(), active->id) << "a filter preview";
  EXPECT_NE(f.sync()._metalDocFirmaDeiLivelli().indexOf(active->id + ":false:"), -1);
  filters.confronta = true;
  EXPECT_FALSE(f.sync()._curvaCopreLivelloGpu()) << "held to compare, the layer shows itself";
  filters.livelloId.reset();
  filters.confronta = false;

  editorSideRecord<CurveSulLivello>(f.state)->anteprima = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
  EXPECT_FALSE(f.sync()._curvaCopreLivelloGpu()) << "a curves picture outside the curves mode";
  a._selectionRasterMode(SelectionRasterMode::curves);
  EXPECT_EQ(f.sync()._curvaCopreLivelloGpu(), active->id) << "a curves preview";
  active->alphaLock = true;
  EXPECT_FALSE(f.sync()._curvaCopreLivelloGpu());
  active->alphaLock = false;
  active->clippingMask = true;
  EXPECT_FALSE(f.sync()._curvaCopreLivelloGpu());
}

TEST(DesignScreenMetalCheckpoint, NoRefreshIsQueuedWhileAMemoryReleaseSuppressesIt) {
  InProcessEngine engine;
  MirrorFixture f;
  giveGpuClient(f.state);
  ASSERT_TRUE(f.sync()._metalDocumentMode());
  DesignScreenMetalCheckpoint ck(f.state);
  ck._metalCheckpointSuppressForMemory();
  ck._metalCheckpointScheduleRefresh();
  EXPECT_FALSE(f.state._metalCheckpointQueued) << "dropped, not deferred";
  EXPECT_TRUE(f.state._metalCheckpoints.clearSuppression());
  ck._metalCheckpointScheduleRefresh();
  EXPECT_TRUE(f.state._metalCheckpointQueued);
  f.state._metalCheckpointQueued = false;
  f.state._drawingPointerId = 1;
  ck._metalCheckpointScheduleRefresh();
  EXPECT_FALSE(f.state._metalCheckpointQueued) << "never while a stroke is down";
}

}  // namespace
}  // namespace orv::ui
