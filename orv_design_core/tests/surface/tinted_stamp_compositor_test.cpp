#include "orv_design_core/src/surface/tinted_stamp_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/canvas/geometry/stamp_tint.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

// A white soft round tip, opaque inside half its radius, with a hard-edged square variant
// whose edges show how the box and the clip are cut.
QImage tipOf(int side, bool square) {
  QImage tip(side, side, QImage::Format_ARGB32_Premultiplied);
  const double r = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const int a = square ? 255 : int(std::lround(255 * std::clamp((1 - d) / 0.5, 0.0, 1.0)));
      tip.setPixel(x, y, qRgba(a, a, a, a));
    }
  }
  return tip;
}

int maxChannelDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    }
  }
  return worst;
}

// A picture of the backdrop with stamps drawn on it by `draw`, the canvas zoomed and clipped
// (an empty clip: none), its stamps drawn directly or the general way.
template <typename Draw>
QImage stampsOver(QSize size, quint32 backdrop, bool direct, double zoom, const QRectF& clip, Draw draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(backdrop);
  QPainterCanvas canvas(image);
  canvas.setDirectStamps(direct);
  canvas.scale(zoom, zoom);
  if (!clip.isEmpty()) canvas.clipRect(clip, false);
  draw(canvas);
  canvas.flush();
  return image;
}

struct StampCase {
  const char* what;
  int tipSide;
  bool square;
  QPointF centre;
  double diameter;
  double opacity;
  quint32 ink;
  double zoom;       // the canvas's scale
  QRectF clip;       // empty: none
  quint32 backdrop;  // premultiplied
};

class TintedStampParity : public ::testing::TestWithParam<StampCase> {};

// The direct composite and the general path (off-screen image, tint filter, painter
// composite) give the same pixels within one step of rounding per draw.
TEST_P(TintedStampParity, SamePixelsAsTheGeneralPath) {
  const StampCase& c = GetParam();
  const QImage tip = tipOf(c.tipSide, c.square);
  auto render = [&](bool direct) {
    return stampsOver(QSize(96, 80), c.backdrop, direct, c.zoom, c.clip, [&](Canvas& canvas) {
      CanvasPaint base;
      base.filterQuality = CanvasFilterQuality::high;
      // Three overlapping stamps, so later ones composite over earlier ones.
      for (int i = 0; i < 3; ++i) {
        canvas.save();
        canvas.translate(c.centre.x() + i * c.diameter / 3, c.centre.y());
        const QRectF box(-c.diameter / 2, -c.diameter / 2, c.diameter, c.diameter);
        drawTintedStampImageRect(canvas, box, tip, c.ink, false, c.opacity, QRectF(tip.rect()), base);
        canvas.restore();
      }
    });
  };
  const QImage direct = render(true), general = render(false);
  EXPECT_NE(direct, QImage(direct.size(), direct.format())) << c.what;
  EXPECT_LE(maxChannelDifference(direct, general), 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TintedStampParity,
    ::testing::Values(
        StampCase{"tip size on whole pixels", 32, false, {30, 40}, 32, 1, 0xFF000000, 1, {}, 0},
        StampCase{"between pixels", 32, false, {30.37, 40.81}, 32, 1, 0xFF203040, 1, {}, 0},
        StampCase{"shrunk, faint", 64, false, {30.5, 40.2}, 23.7, 0.35, 0xFFE04010, 1, {}, 0},
        StampCase{"enlarged", 16, false, {28.1, 39.6}, 41.3, 0.8, 0xFF10A0F0, 1, {}, 0},
        StampCase{"tiny", 16, false, {20.3, 20.7}, 2.4, 1, 0xFF000000, 1, {}, 0},
        StampCase{"hard square edges", 16, true, {30.25, 40.6}, 17.5, 0.9, 0xFF806040, 1, {}, 0},
        StampCase{"zoomed canvas", 32, false, {15.2, 20.4}, 14, 1, 0xFF402010, 2, {}, 0},
        StampCase{"clipped", 32, true, {30.4, 40.4}, 30, 1, 0xFF000000, 1, {20, 30, 30, 25}, 0},
        StampCase{"over paint", 32, false, {30.6, 40.3}, 28, 0.6, 0xFFFFFFFF, 1, {}, 0x80402010},
        StampCase{"over opaque paper", 32, false, {30, 40.5}, 33, 0.7, 0xFF102030, 1, {}, 0xFFF0E8E0}));

struct TurnedCase {
  const char* what;
  double turn;  // degrees
  double diameter;
  QPointF first;  // the first stamp's centre; the others follow along the turn
  double zoom;
  QRectF clip;       // empty: none
  bool inALayer;     // drawn into a save-layer away from the frame's corner
  quint32 backdrop;  // premultiplied
};

class TurnedStampBytes : public ::testing::TestWithParam<TurnedCase> {};

// Turned stamps drawn by the canvas's kept painter give the bytes of the general path (a
// picture and a painter for each stamp, tinted, laid by the layer's painter): overlapping
// stamps of changing size and ink, each turned a little more, over a backdrop.
TEST_P(TurnedStampBytes, SameBytesAsTheGeneralPath) {
  const TurnedCase& c = GetParam();
  const QImage tip = tipOf(40, false);
  auto render = [&](bool direct) {
    return stampsOver(QSize(120, 90), c.backdrop, direct, c.zoom, c.clip, [&](Canvas& canvas) {
      if (c.inALayer) canvas.saveLayer(QRectF(13, 9, 90, 70), CanvasPaint::layer(0.7));
      CanvasPaint base;
      base.antiAlias = true;
      base.filterQuality = CanvasFilterQuality::medium;
      for (int i = 0; i < 12; ++i) {
        const double d = c.diameter * (0.6 + 0.05 * i);
        const double turn = (c.turn + i * 7.3) * M_PI / 180;
        canvas.save();
        canvas.translate(c.first.x() + i * 0.37 * d * std::cos(turn),
                         c.first.y() + i * 0.37 * d * std::sin(turn));
        canvas.rotate(turn);
        drawTintedStampImageRect(canvas, QRectF(-d / 2, -d / 2, d, d), tip, 0xFF000000u | (0x203040u * i),
                                 false, 0.3 + 0.06 * i, QRectF(tip.rect()), base);
        canvas.restore();
      }
    });
  };
  const QImage kept = render(true);
  QImage bare(kept.size(), kept.format());
  bare.fill(c.backdrop);
  EXPECT_NE(kept, bare) << c.what;
  EXPECT_EQ(kept, render(false)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedStampBytes,
    ::testing::Values(TurnedCase{"a small turn", 3, 9, {20.3, 30.6}, 1, {}, false, 0},
                      TurnedCase{"steep, between pixels", 61, 14.5, {15.71, 12.2}, 1, {}, false, 0},
                      TurnedCase{"tiny stamps", 137, 2.7, {40.4, 40.9}, 1, {}, false, 0},
                      TurnedCase{"zoomed out", -28, 23, {60.2, 70.1}, 0.37, {}, false, 0},
                      TurnedCase{"clipped to a box", 45, 12, {30.5, 20.5}, 1, {25, 18, 41, 30}, false, 0},
                      TurnedCase{"cut by the frame's edge", 200, 16, {4.2, 83.3}, 1, {}, false, 0},
                      TurnedCase{"in a layer", 80, 13, {25.6, 18.1}, 1, {}, true, 0},
                      TurnedCase{"over paint", -71, 11, {30.9, 40.2}, 1.3, {}, false, 0x80402010},
                      TurnedCase{"over paper", 15, 19, {22, 30}, 1, {10, 10, 90, 60}, false, 0xFFF0E8E0}));

// A whole soft round stroke: the fast road and the general one draw the same stroke.
TEST(TintedStampStroke, WholeStrokeMatchesTheGeneralPath) {
  StampBrush brush;
  brush.id = QStringLiteral("stamp.test.soft_round");
  brush.tipImage = tipOf(64, false);
  brush.spacing = 0.1;
  brush.scatter = 0.2;
  brush.sizeJitter = 0.3;
  brush.pressureToOpacity = 0.5;
  DrawStroke stroke;
  for (int i = 0; i < 12; ++i)
    stroke.points.emplace_back(QPointF(20 + i * 13.3, 60 + 25 * std::sin(i * 0.7)), 0.3 + i * 0.05);
  stroke.width = 30;
  stroke.color = 0xFF3050A0;
  stroke.seed = 77;
  const DesignCanvasPainter painter(0, 0, {}, 37.8);
  auto render = [&](bool direct) {
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainterCanvas canvas(image);
    canvas.setDirectStamps(direct);
    CanvasRenderStamps(painter)._drawStampStroke(canvas, stroke, brush);
    canvas.flush();
    return image;
  };
  const QImage direct = render(true);
  EXPECT_GT(qAlpha(direct.pixel(20, 60)), 0);
  EXPECT_LE(maxChannelDifference(direct, render(false)), 2);
}

// A stamp composited across its whole box gives the bytes of the same stamp composited one
// column at a time, however many pixels the composite takes at once, over a backdrop of
// every sort of premultiplied pixel.
TEST(TintedStampComposite, AWholeRowMatchesItsColumnsOneByOne) {
  const StampCoverage tip = StampCoverage::of(tipOf(32, false));
  QImage backdrop(61, 40, QImage::Format_ARGB32_Premultiplied);
  std::uint32_t seed = 12345;
  for (int y = 0; y < backdrop.height(); ++y) {
    for (int x = 0; x < backdrop.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      const int a = (x + y) % 5 == 0 ? 0 : (x % 7 == 0 ? 255 : int(seed >> 24));
      backdrop.setPixel(x, y, qRgba(int(seed >> 8) % (a + 1), int(seed >> 16) % (a + 1), a / 2, a));
    }
  }
  struct Stamp {
    QRectF target;
    std::uint32_t ink;
    double opacity;
  };
  const Stamp stamps[] = {{{3, 2, 32, 32}, 0xFF000000, 1},
                          {{4.37, 1.81, 32, 32}, 0xFF203040, 1},
                          {{1.5, 3.2, 53.7, 30.1}, 0xC0804020, 0.6},
                          {{10.1, 5.6, 13.3, 17}, 0xFFFFFFFF, 0.35},
                          {{-5.5, -3.25, 40, 40}, 0x80402010, 1}};
  for (const Stamp& stamp : stamps) {
    QImage whole = backdrop.copy();
    compositeTintedStamp(whole, tip, QRectF(0, 0, 32, 32), stamp.target, stamp.ink, stamp.opacity,
                         whole.rect());
    QImage columns = backdrop.copy();
    for (int x = 0; x < columns.width(); ++x) {
      compositeTintedStamp(columns, tip, QRectF(0, 0, 32, 32), stamp.target, stamp.ink, stamp.opacity,
                           QRect(x, 0, 1, columns.height()));
    }
    EXPECT_NE(whole, backdrop) << stamp.target.x();
    EXPECT_EQ(whole, columns) << stamp.target.x();
  }
}

TEST(StampCoverage, KeepsOnlyTheTipsAlpha) {
  QImage tip(2, 1, QImage::Format_ARGB32);
  tip.setPixel(0, 0, qRgba(10, 200, 30, 255));
  tip.setPixel(1, 0, qRgba(255, 0, 0, 64));
  const StampCoverage coverage = StampCoverage::of(tip);
  EXPECT_EQ(coverage.width, 2);
  EXPECT_EQ(coverage.alpha, (std::vector<std::uint8_t>{255, 64}));
}

}  // namespace
}  // namespace orv
