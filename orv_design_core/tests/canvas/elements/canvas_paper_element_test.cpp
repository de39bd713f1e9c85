#include "orv_design_core/src/canvas/elements/canvas_paper_element.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CanvasPaperGrain, KeyRoundsSizeAndStrengthHalvesAwayFromZero) {
  EXPECT_EQ(grainPictureKey(QSizeF(800, 600), true, 0.35), QStringLiteral("800x600_35_true"));
  EXPECT_EQ(grainPictureKey(QSizeF(800.4, 600), false, 0.345), QStringLiteral("800x600_35_false"));
  EXPECT_EQ(grainPictureKey(QSizeF(799.5, 600.5), true, 1), QStringLiteral("800x601_100_true"));
}

TEST(CanvasPaperGrain, OnePicturePerKeyAndOneDotPerLatticeCell) {
  const CanvasPicture a = buildGrainPicture(QSizeF(800.4, 600), true, 0.5);
  const CanvasPicture b = buildGrainPicture(QSizeF(799.6, 600), true, 0.5);
  EXPECT_EQ(&a.commands(), &b.commands());  // shared from the cache
  EXPECT_EQ(a.commands().size(), 3024u);
  const CanvasPicture dark = buildGrainPicture(QSizeF(800, 600), false, 0.5);
  EXPECT_NE(&dark.commands(), &a.commands());
  // Another seed moves the dots; white dots on a dark background.
  EXPECT_NE(dark.commands()[0].p0, a.commands()[0].p0);
  EXPECT_EQ(dark.commands()[0].paint.color & 0x00FFFFFF, 0x00FFFFFFu);
  EXPECT_EQ(a.commands()[0].paint.color & 0x00FFFFFF, 0u);
}

TEST(CanvasPaperGrain, TheSameCanvasAlwaysGetsTheSameDots) {
  RecordingCanvas first, second;
  drawCanvasPaperGrain(first, QSizeF(60, 40), true, 1);
  drawCanvasPaperGrain(second, QSizeF(60, 40), true, 1);
  EXPECT_EQ(first.log(), second.log());
  // Cell (0, 0): g = 2011, u = 2011 / 10000, v = 7 / 10000.
  const CanvasOp& dot = first.commands()[0];
  EXPECT_NEAR(dot.p0.x(), (0.2011 - 0.5) * 13 * 0.35, 1e-9);
  EXPECT_NEAR(dot.p0.y(), (0.0007 - 0.5) * 13 * 0.35, 1e-9);
  EXPECT_EQ(dot.radius, 0.55);
  EXPECT_EQ(dot.paint.color >> 24, static_cast<quint32>(std::lround((0.2011 * 0.04 + 0.022) * 255)));
}

}  // namespace
}  // namespace orv
