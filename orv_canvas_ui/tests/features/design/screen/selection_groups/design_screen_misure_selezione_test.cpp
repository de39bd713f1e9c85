#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_misure_selezione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;

// A 210 mm document on an 840 px canvas (40 px/cm) with one draft layer holding a stroke and
// a 400 x 800 image (10 x 20 cm) at (100, 100).
struct MisureFixture : ::testing::Test {
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreenState> s;
  ImageElementPtr image = std::make_shared<ImageElement>();

  MisureFixture() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = testing::editorOnA4Canvas(services);
    image->id = QStringLiteral("img");
    image->position = QPointF(100, 100);
    image->size = QSizeF(400, 800);
    image->image = QImage(4, 8, QImage::Format_ARGB32_Premultiplied);
    layer()->images.push_back(image);
  }

  CanvasStateAccessors a() { return CanvasStateAccessors(*s); }
  DesignLayerPtr layer() { return (*a()._docLayers())[0]; }
  DesignScreenMisureSelezione misure() { return DesignScreenMisureSelezione(*s); }
  std::size_t steps() { return s->_history.undoEntriesForAudit().size(); }
  void selectImage() { a()._selectedImageId(image->id); }
  // The layer's content framed, turned to `radians`.
  void selectLayers(QRectF frame, double radians) {
    a()._tool(DrawTool::select);
    a()._selectedLayerBounds(frame);
    a()._layerSelectionAngle(radians);
  }
};

TEST_F(MisureFixture, TheScaleFollowsTheCanvasAndTheDocumentWidth) {
  ASSERT_EQ(misure()._pxPerCmMisure(), 40.0);
  selectImage();
  const std::optional<MisureSelezione> read = misure()._misureSelezione();
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->larghezzaCm, 10);
  EXPECT_DOUBLE_EQ(read->altezzaCm, 20);
  EXPECT_DOUBLE_EQ(read->gradi, 0);

  s->_docWidthMm = 0;
  EXPECT_EQ(misure()._pxPerCmMisure(), 40.0) << "a document without a width";
  s->_activeCanvasSize = QSizeF(0, 100);
  EXPECT_FALSE(misure()._pxPerCmMisure()) << "a canvas without a width";
  EXPECT_FALSE(misure()._misureSelezione());
  s->_activeCanvasSize.reset();
  EXPECT_FALSE(misure()._pxPerCmMisure()) << "before the first layout";
  EXPECT_FALSE(misure()._impostaMisureSelezione(5, std::nullopt, std::nullopt));
}

TEST_F(MisureFixture, NoTargetReadsNothingAndTypesNothing) {
  EXPECT_FALSE(misure()._misureSelezione());
  EXPECT_FALSE(misure()._impostaMisureSelezione(5, 5, 30));
  EXPECT_EQ(steps(), 0u);
}

TEST_F(MisureFixture, ATypedHeightResizesTheImageAboutItsCentreAsOneStepAndUndoes) {
  selectImage();
  ASSERT_TRUE(misure()._impostaMisureSelezione(std::nullopt, 5, std::nullopt));
  EXPECT_EQ(image->size, QSizeF(100, 200)) << "2.5 x 5 cm";
  EXPECT_EQ(image->position, QPointF(250, 400)) << "the centre (300, 500) stays";
  ASSERT_EQ(steps(), 1u);
  EXPECT_EQ(s->_history.undoEntriesForAudit().back().command->t(), "image.transform");

  EXPECT_FALSE(misure()._impostaMisureSelezione(std::nullopt, 5, 0)) << "the measures already shown";
  EXPECT_EQ(steps(), 1u);

  DesignScreenLayersMgmt(*s)._undoLast();
  EXPECT_EQ(image->size, QSizeF(400, 800));
  EXPECT_EQ(image->position, QPointF(100, 100));
}

TEST_F(MisureFixture, TypedImageMeasuresKeepTheImageLimitAndTurnTheShortWay) {
  selectImage();
  ASSERT_TRUE(misure()._impostaMisureSelezione(500, std::nullopt, std::nullopt));
  EXPECT_EQ(image->size, QSizeF(2048, 4096)) << "the longest side stops at 4096 px";

  image->rotation = 170 * kPi / 180;
  ASSERT_TRUE(misure()._impostaMisureSelezione(std::nullopt, std::nullopt, -170));
  EXPECT_NEAR(image->rotation, 190 * kPi / 180, 1e-9) << "20 degrees on, not 340 back";
  EXPECT_NEAR(misure()._misureSelezione()->gradi, -170, 1e-9);
}

TEST_F(MisureFixture, AnImageAlreadyOverTheLimitKeepsItsSizeWhenOnlyTurnedAndIsNotGrownPastIt) {
  selectImage();
  image->size = QSizeF(3000, 6000);
  ASSERT_TRUE(misure()._impostaMisureSelezione(std::nullopt, std::nullopt, 30));
  EXPECT_EQ(image->size, QSizeF(3000, 6000)) << "an angle alone never shrinks it";
  EXPECT_NEAR(image->rotation, 30 * kPi / 180, 1e-9);
  EXPECT_FALSE(misure()._impostaMisureSelezione(200, std::nullopt, std::nullopt));
  EXPECT_EQ(image->size, QSizeF(3000, 6000)) << "a typed size stops at its own longer side";
  ASSERT_TRUE(misure()._impostaMisureSelezione(50, std::nullopt, std::nullopt));
  EXPECT_EQ(image->size, QSizeF(2000, 4000));
}

TEST_F(MisureFixture, LayersReadingMinusTenTurnTenDegreesToZeroAsOneStep) {
  const DrawStrokePtr stroke = layer()->strokes[0];
  layer()->images.clear();
  selectLayers(QRectF(0, 0, 100, 50), 350 * kPi / 180);
  ASSERT_NEAR(misure()._misureSelezione()->gradi, -10, 1e-9);
  const QPointF before = stroke->points[0].position();

  ASSERT_TRUE(misure()._impostaMisureSelezione(std::nullopt, std::nullopt, 0));
  EXPECT_NEAR(misure()._misureSelezione()->gradi, 0, 1e-9);
  EXPECT_NEAR(a()._layerSelectionAngle(), 2 * kPi, 1e-9) << "reached by +10 degrees";
  // The stroke's first point turned +10 degrees about the frame's centre (50, 25).
  const double t = 10 * kPi / 180;
  const QPointF d = before - QPointF(50, 25);
  const QPointF want = QPointF(50, 25) + QPointF(d.x() * std::cos(t) - d.y() * std::sin(t),
                                                 d.x() * std::sin(t) + d.y() * std::cos(t));
  EXPECT_NEAR(stroke->points[0].position().x(), want.x(), 1e-6);
  EXPECT_NEAR(stroke->points[0].position().y(), want.y(), 1e-6);
  EXPECT_EQ(steps(), 1u);
  EXPECT_FALSE(s->_objectGestureActive) << "the gesture is committed";
}

TEST_F(MisureFixture, TypedLayerSizesScaleTheContentAboutTheFrameCentre) {
  layer()->images.clear();
  const DrawStrokePtr stroke = layer()->strokes[0];
  selectLayers(QRectF(-10, -10, 40, 40), 0);
  ASSERT_TRUE(misure()._impostaMisureSelezione(2, std::nullopt, std::nullopt, /*proporzioni=*/false));
  EXPECT_EQ(a()._selectedLayerBounds(), QRectF(-30, -10, 80, 40)) << "2 cm wide, the height kept";
  EXPECT_NEAR(stroke->points[0].position().x(), -30 + (0 - -10) * 2, 1e-9);
  EXPECT_EQ(steps(), 1u);
  DesignScreenLayersMgmt(*s)._undoLast();
  EXPECT_NEAR(layer()->strokes[0]->points[0].position().x(), 0, 1e-9);
}

TEST_F(MisureFixture, MeasuresAreRefusedWhileAGestureOrPinchRuns) {
  selectImage();
  s->_objectGestureActive = true;
  EXPECT_FALSE(misure()._impostaMisureSelezione(5, std::nullopt, std::nullopt));
  s->_objectGestureActive = false;
  s->_selectPinchActive = true;
  EXPECT_FALSE(misure()._impostaMisureSelezione(5, std::nullopt, std::nullopt));
  EXPECT_EQ(image->size, QSizeF(400, 800));
  EXPECT_EQ(steps(), 0u);
}

}  // namespace
}  // namespace orv::ui
