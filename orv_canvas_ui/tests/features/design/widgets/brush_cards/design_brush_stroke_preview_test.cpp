#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

namespace orv::ui {
namespace {

StampBrush soft(const QString& id = QStringLiteral("stamp.prova")) {
  StampBrush b;
  b.id = id;
  b.spacing = 0.1;
  b.flow = 1;
  b.hardness = 0.8;
  b.streamline = 0.5;
  return b;
}

QImage render(const _StrokePreviewPainter& painter, QSize size = {200, 34}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  painter.paint(p, size);
  return image;
}

double pathLength(QSizeF size, double streamline) {
  double length = 0;
  QPointF previous = puntoDellAnteprima(0, size, streamline);
  for (int i = 1; i <= 240; ++i) {
    const QPointF point = puntoDellAnteprima(i / 240.0, size, streamline);
    length += std::hypot(point.x() - previous.x(), point.y() - previous.y());
    previous = point;
  }
  return length;
}

TEST(DesignBrushStrokePreviewTest, StampSizeStepAndAlphaKeepTheirFloors) {
  StampBrush b = soft();
  b.spacing = 0;
  b.flow = 0;
  const PassoDellAnteprima low = passoDellAnteprima(b, 17);
  EXPECT_DOUBLE_EQ(low.lato, 6);
  EXPECT_DOUBLE_EQ(low.passo, 1.4);
  // 0.05 x 0.6 is raised to 0.04.
  EXPECT_DOUBLE_EQ(low.alfa, 0.04);
  b.spacing = 0.5;
  b.flow = 0.5;
  const PassoDellAnteprima tall = passoDellAnteprima(b, 100);
  EXPECT_DOUBLE_EQ(tall.lato, 34);
  EXPECT_DOUBLE_EQ(tall.passo, 17);
  EXPECT_DOUBLE_EQ(tall.alfa, 0.3);

  // Spacing 0 lays one stamp per 1.4 of path; without jitter each has radius 3.
  b.spacing = 0;
  const QSizeF size(200, 17);
  const std::vector<TimbroDellAnteprima> stamps = timbriDellAnteprima(b, size);
  EXPECT_NEAR(static_cast<double>(stamps.size()), std::floor(pathLength(size, b.streamline) / 1.4), 1.0);
  for (const TimbroDellAnteprima& s : stamps) EXPECT_DOUBLE_EQ(s.raggio, 3);
}

TEST(DesignBrushStrokePreviewTest, TheWaveSpansTheMiddleAndAFullStreamlineDropsTheWobble) {
  const QSizeF size(100, 40);
  EXPECT_DOUBLE_EQ(puntoDellAnteprima(0, size, 0).x(), 8);
  EXPECT_DOUBLE_EQ(puntoDellAnteprima(1, size, 0).x(), 92);
  // At a quarter the wave is at its top; the wobble (sin 9π/4) moves it only without streamline.
  EXPECT_NEAR(puntoDellAnteprima(0.25, size, 1).y(), 20 + 0.22 * 40, 1e-9);
  EXPECT_NEAR(puntoDellAnteprima(0.25, size, 0).y(), 20 + 0.22 * 40 + std::sin(9 * M_PI / 4) * 40 * 0.16,
              1e-9);
}

TEST(DesignBrushStrokePreviewTest, SoftDabStopsFollowTheHardnessWithinTheirBounds) {
  const QColor c(10, 20, 30);
  const QGradientStops zero = stopsDelTimbroMorbido(c, 0, 0.6);
  ASSERT_EQ(zero.size(), 3);
  EXPECT_DOUBLE_EQ(zero[1].first, 0.15);
  EXPECT_EQ(zero[1].second.alpha(), 0);
  EXPECT_NEAR(zero[0].second.alphaF(), 0.6, 0.01);
  const QGradientStops one = stopsDelTimbroMorbido(c, 1, 0.6);
  EXPECT_DOUBLE_EQ(one[1].first, 0.85);
  EXPECT_NEAR(one[1].second.alphaF(), 0.6, 0.01);
  EXPECT_EQ(one[2].second.alpha(), 0);
  EXPECT_EQ(one[1].second.rgb() & 0xFFFFFF, c.rgb() & 0xFFFFFF);
}

TEST(DesignBrushStrokePreviewTest, TheSameBrushPaintsTheSamePixelsAndAnotherIdMovesItsDabs) {
  StampBrush b = soft();
  b.scatter = 0.4;
  b.sizeJitter = 0.5;
  const QImage first = render({b, Qt::black});
  EXPECT_EQ(first, render({b, Qt::black}));
  StampBrush other = b;
  other.id = QStringLiteral("stamp.altra");
  EXPECT_NE(first, render({other, Qt::black}));
  // Something was drawn, in the stroke colour only.
  bool inked = false;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      const QRgb px = first.pixel(x, y);
      if (qAlpha(px) == 0) continue;
      inked = true;
      EXPECT_EQ(qRed(px), 0);
    }
  EXPECT_TRUE(inked);
}

TEST(DesignBrushStrokePreviewTest, ATipIsTintedInTheStrokeColourAndTurnedByTheAngleJitter) {
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(Qt::transparent);
  {
    QPainter p(&tip);
    p.fillRect(QRect(0, 0, 16, 8), Qt::white);
  }
  StampBrush b = soft();
  b.tipImage = tip;
  b.spacing = 0.3;
  const QImage plain = render({b, QColor(200, 0, 0)});
  int red = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QColor px = QColor::fromRgba(plain.pixel(x, y));
      if (px.alpha() < 40) continue;
      ++red;
      EXPECT_GT(px.red(), 3 * px.blue());
    }
  EXPECT_GT(red, 0);
  // With tips every stamp draws a fourth number, so the jitter moves the picture.
  b.angleJitter = 1;
  EXPECT_NE(plain, render({b, QColor(200, 0, 0)}));
}

TEST(DesignBrushStrokePreviewTest, WithoutABrushTheFallbackLineIsDrawnAt85Percent) {
  const QSize size(200, 40);
  const QImage image = render({std::nullopt, QColor(0, 0, 255)}, size);
  const QPointF middle = puntoDellAnteprima(0.5, size, 0.35);
  const QRgb on = image.pixel(middle.toPoint());
  EXPECT_NEAR(qAlpha(on), 0.85 * 255, 3);
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
  EXPECT_EQ(qAlpha(image.pixel(199, 20)), 0);
}

TEST(DesignBrushStrokePreviewTest, RepaintsOnlyWhenTheDrawingChanges) {
  const StampBrush b = soft();
  const _StrokePreviewPainter base(b, Qt::black);
  EXPECT_FALSE(_StrokePreviewPainter(b, Qt::black).shouldRepaint(base));
  StampBrush renamed = b;
  renamed.name = QStringLiteral("Another name");
  renamed.taperIn = 0.5;
  EXPECT_FALSE(_StrokePreviewPainter(renamed, Qt::black).shouldRepaint(base));
  EXPECT_TRUE(_StrokePreviewPainter(b, Qt::red).shouldRepaint(base));
  StampBrush smoother = b;
  smoother.streamline = 0.9;
  EXPECT_TRUE(_StrokePreviewPainter(smoother, Qt::black).shouldRepaint(base));
  StampBrush tipped = b;
  tipped.tipImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  EXPECT_TRUE(_StrokePreviewPainter(tipped, Qt::black).shouldRepaint(base));
  StampBrush sameTip = tipped;
  EXPECT_FALSE(_StrokePreviewPainter(sameTip, Qt::black).shouldRepaint({tipped, Qt::black}));
  const _StrokePreviewPainter none(std::nullopt, Qt::black);
  EXPECT_FALSE(_StrokePreviewPainter(std::nullopt, Qt::black).shouldRepaint(none));
  EXPECT_TRUE(none.shouldRepaint(base));
}

TEST(DesignBrushStrokePreviewTest, AWidgetBuiltAgainWithTheSameBrushDrawsNoNewStamps) {
  DesignBrushStrokePreview::_svuotaCache();
  const StampBrush b = soft(QStringLiteral("stamp.cache"));
  const auto grabbed = [&](QColor colour) {
    DesignBrushStrokePreview preview(b, colour, 34);
    preview.resize(160, 34);
    return preview.grab().toImage();
  };
  const std::uint64_t before = DesignBrushStrokePreview::renderCount();
  const QImage first = grabbed(Qt::black);
  EXPECT_EQ(DesignBrushStrokePreview::renderCount(), before + 1);
  EXPECT_EQ(grabbed(Qt::black), first);
  EXPECT_EQ(DesignBrushStrokePreview::renderCount(), before + 1);
  grabbed(Qt::red);
  EXPECT_EQ(DesignBrushStrokePreview::renderCount(), before + 2);
}

}  // namespace
}  // namespace orv::ui
