#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/png_data_url.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/pixel_su_disco.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

QImage pictureOf(const std::optional<QString>& url) {
  return url ? testing::fromPngDataUrl(*url) : QImage();
}

TEST(AiCaptureCut, TheSelectionIsGrownByFourPercentOfItsLongerSideAndCutToTheSheet) {
  const QSizeF sheet(1000, 700);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::optional<QRectF> bounds;
    std::optional<QRectF> cut;
  } cases[] = {
      {QRectF(300, 300, 100, 50), QRectF(296, 296, 108, 58)},
      {QRectF(0, 0, 100, 50), QRectF(0, 0, 104, 54)},
      {QRectF(950, 660, 50, 40), QRectF(948, 658, 52, 42)},
      {std::nullopt, std::nullopt},
      {QRectF(10, 10, 0, 40), std::nullopt},
      {QRectF(nan, 10, 40, 40), std::nullopt},
      {QRectF(2000, 2000, 40, 40), std::nullopt},
      {QRectF(-110, 10, 100, 40), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<QRectF> cut = ritaglioConMargine(c.bounds, sheet);
    ASSERT_EQ(cut.has_value(), c.cut.has_value()) << (c.bounds ? c.bounds->x() : -1);
    if (!cut) continue;
    EXPECT_NEAR(cut->left(), c.cut->left(), 1e-9);
    EXPECT_NEAR(cut->top(), c.cut->top(), 1e-9);
    EXPECT_NEAR(cut->width(), c.cut->width(), 1e-9);
    EXPECT_NEAR(cut->height(), c.cut->height(), 1e-9);
  }
}

TEST(AiCaptureCut, TheCutIsCopiedOutwardToWholePixelsAndIsClearBeyondThePicture) {
  QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::red);
  // Two pixels a unit, over the area from (50, 50).
  const CatturaDellaSelezione capture{picture, QRectF(50, 50, 100, 50)};
  const QImage inside = ritagliaCattura(capture, QRectF(60.25, 55.2, 20, 10));
  EXPECT_EQ(inside.size(), QSize(41, 21)) << "left 20.5 down to 20, right 60.5 up to 61";
  EXPECT_EQ(inside.pixel(0, 0), qRgb(255, 0, 0));
  const QImage over = ritagliaCattura(capture, QRectF(40, 50, 20, 10));
  ASSERT_EQ(over.size(), QSize(40, 20));
  EXPECT_EQ(qAlpha(over.pixel(5, 5)), 0) << "left of the capture";
  EXPECT_EQ(over.pixel(30, 5), qRgb(255, 0, 0));
}

// An editor on a 1000 x 700 sheet (one pixel a unit) whose active layer holds one photo and
// the stroke of `numberedLayers`; notices show on a host.
struct AiCaptureTest : ::testing::Test {
  AiCaptureTest() {
    notices.setChild(screen);
    notices.resize(1000, 700);
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = std::make_unique<DesignScreenState>(services);
    s->_screenWidget = screen;
    s->_activeCanvasSize = QSizeF(1000, 700);
    s->_sheetPaintSize = QSizeF(1000, 700);
    s->_docWidthMm = 250;
    s->_doc().activeSheet()->frameSize = QSizeF(1000, 700);
    a()._docLayers()->clear();
    a()._docLayers()->addAll(testing::numberedLayers(1));
    a()._activeLayer()->strokes.clear();
    photo->position = QPointF(100, 100);
    photo->size = QSizeF(300, 150);
    QImage pixels(600, 300, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::blue);
    photo->image = pixels;
    a()._activeLayer()->images.push_back(photo);
  }
  ~AiCaptureTest() override {
    s.reset();
    PortaAvvisi::nascondi();
  }
  CanvasStateAccessors a() { return CanvasStateAccessors(*s); }
  void selectPhotoAlone() {
    SelezioneRettangolo selection;
    selection.layerId = a()._activeLayer()->id;
    selection.immagini = {photo->id};
    s->_selezioneRett = selection;
  }
  // Frames and timers run until the capture ends: the layer's raster is made over them.
  std::optional<QString> reference(bool foglioIntero = false) {
    std::optional<std::optional<QString>> answer;
    auto run = [](DesignScreenState& state, bool whole,
                  std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
      out = co_await DesignScreenSettingsAiCapture(state)._selectionReferenceBase64(false, whole);
    };
    QCoro::Task<> capturing = run(*s, foglioIntero, answer);
    testing::waitUntil([&] {
      app.frames.pumpFrame();
      timers.advance(0);
      return answer.has_value();
    });
    return answer.value_or(std::nullopt);
  }
  // The selection's bounds grown by the margin, in whole pixels.
  QSize cutSize() {
    const std::optional<QRectF> cut =
        ritaglioConMargine(DesignScreenSettingsAiCapture(*s)._bordiDellaSelezionePerAi(), QSizeF(1000, 700));
    if (!cut) return {};
    return QSize(int(std::ceil(cut->right()) - std::floor(cut->left())),
                 int(std::ceil(cut->bottom()) - std::floor(cut->top())));
  }

  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  PortaAvvisi notices;
  QWidget* screen = new QWidget;
  std::unique_ptr<DesignScreenState> s;
  ImageElementPtr photo = std::make_shared<ImageElement>();
};

TEST_F(AiCaptureTest, ARectangleHoldingOnePhotoAloneSendsThePhotoUnlessTheWholeSheetIsAsked) {
  selectPhotoAlone();
  EXPECT_EQ(pictureOf(reference()).size(), QSize(600, 300)) << "the photo's own pixels";
  EXPECT_EQ(pictureOf(reference(true)).size(), QSize(1000, 700)) << "the layer, uncut";

  // Anything else in the rectangle, or a turned photo: the layer around the selection.
  const QSize aroundThePhoto = cutSize();
  ASSERT_GE(aroundThePhoto.width(), 324) << "300 x 150 grown by at least 12 on every side";
  s->_selezioneRett->tratti.push_back(testing::strokeThrough({{120, 120}, {130, 130}}));
  EXPECT_EQ(pictureOf(reference()).size(), aroundThePhoto);
  selectPhotoAlone();
  photo->rotation = 0.3;
  EXPECT_NE(pictureOf(reference()).size(), QSize(600, 300));
  photo->rotation = 0;
  photo->flipX = true;
  EXPECT_NE(pictureOf(reference()).size(), QSize(600, 300));
  photo->flipX = false;
  s->_selezioneRett.reset();
  const QImage layer = pictureOf(reference());
  ASSERT_EQ(layer.size(), aroundThePhoto);
  EXPECT_EQ(qAlpha(layer.pixel(3, 3)), 0) << "the margin lies outside the photo";
  EXPECT_EQ(layer.pixel(layer.width() / 2, layer.height() / 2), qRgb(0, 0, 255));
}

TEST_F(AiCaptureTest, ADrawnContourIsSentWithItsMarginAndAContourOfTwoPointsIsNone) {
  a()._selectionWorkflow(SelectionWorkflowMode::drawContour);
  s->_contourPoints = {{150, 120}, {250, 120}, {250, 220}, {150, 220}};
  s->_contourClosed = true;
  const QImage piece = pictureOf(reference());
  ASSERT_EQ(piece.size(), QSize(108, 108));
  EXPECT_EQ(qAlpha(piece.pixel(1, 50)), 0) << "the margin";
  EXPECT_EQ(piece.pixel(50, 50), qRgb(0, 0, 255));

  s->_contourPoints.resize(2);
  EXPECT_EQ(pictureOf(reference()).size(), cutSize()) << "not a contour: the layer's bounds";
  EXPECT_GE(cutSize().width(), 324);
}

// Without the GPU engine the layer is drawn here, one pixel a unit.
TEST_F(AiCaptureTest, InObjectSelectOnlyTheSelectedBoundsAndWhatTheRectangleHoldsAreSentWithTheLiveInk) {
  const DesignLayerPtr layer = a()._activeLayer();
  const DrawStrokePtr kept = testing::strokeThrough({{600, 400}, {700, 400}});
  const DrawStrokePtr other = testing::strokeThrough({{600, 450}, {700, 450}});
  layer->strokes = {kept, other};
  a()._tool(DrawTool::select);
  a()._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  a()._selectedLayerBounds(QRectF(580, 380, 140, 100));
  const auto inkAt = [](const QImage& picture, int x, int y) { return qAlpha(picture.pixel(x, y)) > 0; };

  QImage whole = pictureOf(reference(true));
  ASSERT_EQ(whole.size(), QSize(1000, 700));
  EXPECT_FALSE(inkAt(whole, 250, 175)) << "the photo lies outside the selected bounds";
  EXPECT_TRUE(inkAt(whole, 650, 400));
  EXPECT_TRUE(inkAt(whole, 650, 450));
  EXPECT_EQ(pictureOf(reference()).size(), cutSize()) << "cut around the bounds";

  // A rectangle selection on the layer keeps only what it holds.
  SelezioneRettangolo selection;
  selection.layerId = layer->id;
  selection.tratti = {kept};
  s->_selezioneRett = selection;
  whole = pictureOf(reference(true));
  EXPECT_TRUE(inkAt(whole, 650, 400));
  EXPECT_FALSE(inkAt(whole, 650, 450)) << "not in the rectangle selection";

  // The stroke being drawn and the machine's live dots.
  s->_liveStroke = testing::strokeThrough({{600, 430}, {700, 430}});
  s->_liveMachineDots = {MachineDot{QPointF(590, 470), 4, 1}};
  whole = pictureOf(reference(true));
  EXPECT_TRUE(inkAt(whole, 650, 430)) << "the live stroke";
  EXPECT_TRUE(inkAt(whole, 590, 470)) << "the machine's live dots";
}

TEST_F(AiCaptureTest, AnImageWhosePixelsCannotBeReadBackStopsTheCaptureWithANotice) {
  auto gone = std::make_shared<ImageElement>();
  gone->position = QPointF(500, 400);
  gone->size = QSizeF(100, 100);
  gone->pixelSuDisco = std::make_shared<PixelSuDisco>(QStringLiteral("images/missing.png"), 100, 100, true);
  a()._activeLayer()->images.push_back(gone);
  EXPECT_FALSE(reference());
  EXPECT_EQ(notices.testo(), S::current()->t(QStringLiteral("design.estimate_canvas_image_unavailable")));
}

}  // namespace
}  // namespace orv::ui
