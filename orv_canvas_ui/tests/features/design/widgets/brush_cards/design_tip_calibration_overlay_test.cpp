#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_tip_calibration_overlay.h"

#include <gtest/gtest.h>

#include <QImage>

namespace orv::ui {
namespace {

// What the overlay leaves of a canvas painted in one colour.
QImage overCanvas(bool enabled) {
  DesignTipCalibrationOverlay overlay(enabled);
  overlay.resize(200, 120);
  QImage canvas(overlay.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(0xFF336699u);
  overlay.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  return canvas;
}

TEST(DesignTipCalibrationOverlay, OffItLeavesTheCanvasAsItIsOnItDrawsATargetInItsMiddle) {
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    DesignTipCalibrationOverlay overlay(enabled);
    EXPECT_EQ(overlay.enabled(), enabled);
    EXPECT_EQ(overlay.objectName(), QString::fromLatin1(DesignTipCalibrationOverlay::kObjectName));
    // The pen always reaches the canvas below.
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));

    const QImage canvas = overCanvas(enabled);
    int changed = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) changed += canvas.pixel(x, y) != 0xFF336699u;
    if (!enabled) {
      EXPECT_EQ(changed, 0);
      continue;
    }
    EXPECT_GT(changed, 0);
    EXPECT_NE(canvas.pixel(100, 60), 0xFF336699u);  // the cross at the centre
    EXPECT_EQ(canvas.pixel(2, 2), 0xFF336699u);
    EXPECT_EQ(canvas.pixel(197, 117), 0xFF336699u);
  }
}

}  // namespace
}  // namespace orv::ui
