#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_curva_grafico.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

// A brighter middle: the master curve through (128, 200).
PhotoAdjustments brighter() {
  PhotoAdjustments a = PhotoAdjustments::identity();
  a.master = {QPointF(0, 0), QPointF(128, 200), QPointF(255, 255)};
  return a;
}

struct CurvesEditor : testing::StrokeEditor {
  CurvesEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(2));
    a._docActiveLayerIdx(1);
    a._tool(DrawTool::select);
  }
  DesignScreenImageRasterEdit raster() { return DesignScreenImageRasterEdit(state); }
  std::shared_ptr<CurveSulLivello> curves() { return editorSideRecord<CurveSulLivello>(state); }
  // Runs the timers past the preview delay and lets the workers answer.
  void settle() {
    timers.advance(CurveSulLivello::kPreviewDelayMicros);
    QElapsedTimer clock;
    clock.start();
    while (!curves()->anteprima && clock.elapsed() < 2000) QCoreApplication::processEvents();
  }
};

TEST(CurvesOnALayer, ThePreviewFollowsTheLastChangeAndGoesWithTheMode) {
  CurvesEditor e;
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  EXPECT_TRUE(e.state._fotoProSession.aperta);
  EXPECT_FALSE(e.state._fotoProSession.suImmagine);
  EXPECT_EQ(e.state._fotoProSession.etichetta, QStringLiteral("L1"));
  e.state._fotoProSession.adjustments = brighter();
  e.timers.advance(CurveSulLivello::kPreviewDelayMicros - 1);
  e.raster()._scheduleCurvePreviewRebuild();
  e.timers.advance(CurveSulLivello::kPreviewDelayMicros - 1);
  EXPECT_FALSE(e.curves()->anteprima) << "re-armed by the change";
  e.settle();
  ASSERT_TRUE(e.curves()->anteprima);
  EXPECT_EQ(e.curves()->anteprima->size(), QSize(400, 400));
  ASSERT_TRUE(e.state._fotoProSession.istogramma) << "the first rendering gives the histogram";
  EXPECT_GT(e.state._fotoProSession.istogramma->peak(ToneChannel::master), 0u);
  e.raster()._scheduleCurvePreviewRebuild();
  e.raster()._onSelectionRasterMode(SelectionRasterMode::none);
  EXPECT_FALSE(e.curves()->anteprima);
  EXPECT_FALSE(e.state._fotoProSession.aperta);
  e.timers.advance(CurveSulLivello::kPreviewDelayMicros);
  QCoreApplication::processEvents();
  EXPECT_FALSE(e.curves()->anteprima) << "the pending preview was cancelled";
}

TEST(CurvesOnALayer, TheLayersToneCurveIsDrawnOverTheHistogramOfItsFirstPreview) {
  CurvesEditor e;
  QWidget window;
  window.resize(800, 700);
  window.show();
  e.state._screenWidget = &window;
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  QElapsedTimer clock;
  clock.start();
  // The graph has no meta-object of its own: it is found by its name.
  const auto graphOf = [&window] {
    return static_cast<FotoCurvaGrafico*>(window.findChild<QWidget*>("foto_curva_grafico"));
  };
  while (!graphOf() && clock.elapsed() < 30000) QCoreApplication::processEvents();
  FotoCurvaGrafico* graph = graphOf();
  ASSERT_TRUE(graph) << "the panel opened on the layer";
  setPiuControlli(e.state._fotoProSession, true);
  EXPECT_FALSE(graph->props().istogramma) << "no rendering yet";
  e.state._fotoProSession.adjustments = brighter();
  e.raster()._scheduleCurvePreviewRebuild();
  e.settle();
  ASSERT_TRUE(e.state._fotoProSession.istogramma);
  ASSERT_TRUE(graph->props().istogramma) << "the curve shows the layer's histogram";
  EXPECT_EQ(graph->props().istogramma->luminance, e.state._fotoProSession.istogramma->luminance);
  EXPECT_GT(graph->props().istogramma->peak(ToneChannel::master), 0u);
  e.raster()._onSelectionRasterMode(SelectionRasterMode::none);
  e.state._screenWidget = nullptr;
}

TEST(CurvesOnALayer, ACanvasUnderTwoByTwoHasNoPreview) {
  CurvesEditor e;
  e.state._activeCanvasSize = QSizeF(1.5, 400);
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  e.state._fotoProSession.adjustments = brighter();
  e.settle();
  EXPECT_FALSE(e.curves()->anteprima);
}

TEST(CurvesOnALayer, EnteringCurvesWithASelectedImageOpensOnItAndMakesItsLayerActive) {
  CurvesEditor e;
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(10, 10);
  image->image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
  e.layer(0)->images.push_back(image);
  e.a._selectedImageId(image->id);
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  EXPECT_TRUE(e.state._fotoProSession.suImmagine);
  EXPECT_EQ(DesignScreenFotoPro(e.state)._fotoProImmagineId(), image->id);
  EXPECT_EQ(e.a._selectedImageId(), image->id);
}

TEST(CurvesOnALayer, ApplyingIdentityRecordsNothing) {
  CurvesEditor e;
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  const std::string before = e.layersJson();
  QCoro::waitFor(e.raster()._applyCurvesAdjustment());
  EXPECT_EQ(e.layersJson(), before);
  EXPECT_TRUE(e.state._history.undoEntriesForAudit().empty());
}

TEST(CurvesOnALayer, CurvesOnABlendedLayerGiveOneNormalImageUnderTheSameIdAndUndoBringsTheStrokesBack) {
  CurvesEditor e;
  const DesignLayerPtr target = e.layer(1);
  target->blendMode = ImageBlendMode::multiply;
  target->opacity = 0.5;
  target->alphaLock = true;
  e.raster()._onSelectionRasterMode(SelectionRasterMode::curves);
  e.state._fotoProSession.adjustments = brighter();
  const std::string before = e.layersJson();
  QCoro::waitFor(DesignScreenFotoPro(e.state)._fotoProApplica());
  const DesignLayerPtr flat = e.layer(1);
  EXPECT_EQ(flat->id, target->id);
  EXPECT_EQ(flat->blendMode, ImageBlendMode::normal);
  EXPECT_EQ(flat->opacity, 0.5);
  EXPECT_FALSE(flat->alphaLock);
  EXPECT_TRUE(flat->strokes.empty());
  ASSERT_EQ(flat->images.size(), 1u);
  EXPECT_EQ(flat->images[0]->size, QSizeF(400, 400));
  EXPECT_EQ(flat->images[0]->position, QPointF(0, 0));
  EXPECT_EQ(e.a._selectionRasterMode(), SelectionRasterMode::none);
  EXPECT_FALSE(e.state._fotoProSession.aperta);
  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layersJson(), before);
  EXPECT_EQ(e.layer(1)->strokes.size(), 1u);
}

TEST(CurvesOnALayer, ThePhotoEngineBendsTheColourAndKeepsAlpha) {
  CurvesEditor e;
  e.state._fotoProSession.adjustments = brighter();
  QImage translucent(1, 1, QImage::Format_ARGB32_Premultiplied);
  translucent.fill(QColor(128, 128, 128, 128));
  const std::optional<QImage> out =
      QCoro::waitFor(DesignScreenFotoPro(e.state)._fotoProProcessa(translucent));
  ASSERT_TRUE(out);
  const QColor straight = out->pixelColor(0, 0);
  EXPECT_NEAR(straight.red(), 200, 2) << "the straight colour goes through the curve";
  EXPECT_EQ(straight.alpha(), 128);
  e.state._fotoProSession.adjustments = PhotoAdjustments::identity();
  EXPECT_EQ(QCoro::waitFor(DesignScreenFotoPro(e.state)._fotoProProcessa(translucent))->constBits(),
            translucent.constBits());
}

}  // namespace
}  // namespace orv::ui
