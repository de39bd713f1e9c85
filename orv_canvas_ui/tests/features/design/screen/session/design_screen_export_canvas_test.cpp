#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::strokeThrough;

// One sheet of one layer holding a thick black line across the middle of a 400 x 560 frame.
struct ExportEditor : testing::StrokeEditor {
  ExportEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(1));
    layer()->strokes = {strokeThrough({{100, 280}, {300, 280}})};
    layer()->strokes[0]->width = 12;
    sheet()->frameSize = QSizeF(400, 560);
    state._docWidthMm = 210;
    state._docHeightMm = 297;
  }
  DesignCanvasSheetPtr sheet() { return (*state._doc().sheets())[0]; }
  std::optional<QByteArray> exportWith(ExportCanvasOptions options) {
    if (!options.sheetIdx) options.sheetIdx = 0;
    return orv::testing::waitTask(DesignScreenExport(state)._exportCanvas(options));
  }
  int pins() { return DesignScreenMemoryBudget(state)._mem().exportPins; }
};

QImage decoded(const std::optional<QByteArray>& png) {
  QImage image;
  if (png) image.loadFromData(*png, "PNG");
  return image;
}

// Ink shows as a clearly darker pixel than the white ground.
constexpr int kInked = 200;

TEST(DrawingExport, ASheetExportsAtItsPrintSizeWithOneResolutionChunk) {
  struct Case {
    double widthMm, heightMm;
    QSize pixels;
    int perMetre;
  };
  for (const Case& c : {Case{210, 297, {2480, 3508}, 11810}, Case{297, 210, {3508, 2480}, 11811}}) {
    ExportEditor e;
    e.state._docWidthMm = c.widthMm;
    e.state._docHeightMm = c.heightMm;
    e.sheet()->frameSize = QSizeF(c.widthMm * 2, c.heightMm * 2);
    e.layer()->strokes = {strokeThrough({{c.widthMm * 0.5, c.heightMm}, {c.widthMm * 1.5, c.heightMm}})};
    e.layer()->strokes[0]->width = 12;
    const std::optional<QByteArray> png = e.exportWith({.maxSide = 3508});
    ASSERT_TRUE(png);
    EXPECT_EQ(png->count("pHYs"), 1);
    const QImage image = decoded(png);
    EXPECT_EQ(image.size(), c.pixels);
    EXPECT_EQ(image.dotsPerMeterX(), c.perMetre);
    EXPECT_EQ(image.dotsPerMeterY(), c.perMetre);
    // White ground, the line drawn at the middle.
    EXPECT_EQ(image.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() / 2)), kInked);
  }
}

TEST(DrawingExport, NothingOutsideTheSheetsOrBelowOnePixelAndThePinEnds) {
  ExportEditor e;
  EXPECT_FALSE(e.exportWith({.sheetIdx = -1}));
  EXPECT_FALSE(e.exportWith({.sheetIdx = 1}));
  EXPECT_FALSE(e.exportWith({.maxSide = 0}));
  e.state._docWidthMm = 0;
  EXPECT_FALSE(e.exportWith({}));
  EXPECT_EQ(e.pins(), 0);
  e.state._docWidthMm = 210;
  EXPECT_TRUE(e.exportWith({.maxSide = 100}));
  EXPECT_EQ(e.pins(), 0);
}

TEST(DrawingExport, AFloatingSheetFollowsItsPaintShapeUnlessFramedOnA4) {
  ExportEditor e;
  e.sheet()->sceneOrigin = QPointF(50, 50);
  e.sheet()->frameSize = QSizeF(800, 400);
  EXPECT_EQ(decoded(e.exportWith({.maxSide = 2000})).size(), QSize(2000, 1000));
  // On A4 the pixel size comes from the millimetres and the whole frame is kept: an 800 x 400
  // area is 800 wide on a frame 1131 high, fitted within the long side.
  const QImage framed = decoded(e.exportWith({.maxSide = 2000, .forceA4Frame = true}));
  EXPECT_EQ(framed.height(), 2000);
  EXPECT_NEAR(framed.width(), 2000 * 210.0 / 297.0, 1.0);
  EXPECT_EQ(framed.pixel(framed.width() / 2, 5), 0xFFFFFFFFu);
}

TEST(DrawingExport, AThumbnailIsCroppedToTheContentAtTheWholeSheetsScale) {
  ExportEditor e;
  // A line 200 long and 12 wide on a sheet 400 x 560, padded by 3 % of 560 a side.
  const QImage thumb = decoded(e.exportWith({.maxSide = 560, .forThumbnail = true}));
  const double pad = 0.03 * 560;
  EXPECT_GE(thumb.width(), 200 + 2 * pad);
  EXPECT_LT(thumb.width(), 300);
  EXPECT_GE(thumb.height(), 12 + 2 * pad);
  EXPECT_LT(thumb.height(), 100);
  int darkest = 255;
  for (int x = 0; x < thumb.width(); ++x)
    darkest = std::min(darkest, qGray(thumb.pixel(x, thumb.height() / 2)));
  EXPECT_LT(darkest, kInked);
  // Without content the whole sheet, at the scale of the long side (396 / 400).
  e.layer()->strokes.clear();
  EXPECT_EQ(decoded(e.exportWith({.maxSide = 560, .forThumbnail = true})).size(), QSize(396, 554));
}

}  // namespace
}  // namespace orv::ui
