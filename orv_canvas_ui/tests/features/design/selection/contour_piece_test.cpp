#include "orv_canvas_ui/src/features/design/selection/contour_piece.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

QPainterPath rectPath(const QRectF& r) {
  QPainterPath p;
  p.addRect(r);
  return p;
}

QImage filled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

ImageElementPtr imageAt(QRectF rect, QImage pixels) {
  auto e = std::make_shared<ImageElement>();
  e->position = rect.topLeft();
  e->size = rect.size();
  e->image = std::move(pixels);
  return e;
}

TEST(ContourPiece, ThePieceIsOnePixelAUnitUpToItsLargestSideThenScaledAsAWhole) {
  struct Case {
    QRectF bounds;
    int maxSide;
    double scale;
    QSize pixels;
  };
  const Case cases[] = {
      {QRectF(0, 0, 100.2, 50), 4096, 1, QSize(101, 50)},
      {QRectF(0, 0, 4096, 4096), 4096, 1, QSize(4096, 4096)},
      {QRectF(0, 0, 8192, 100), 4096, 0.5, QSize(4096, 50)},
      {QRectF(0, 0, 300, 16384), 8192, 0.5, QSize(150, 8192)},
      {QRectF(0, 0, 20000, 0.1), 4096, 4096.0 / 20000, QSize(4096, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(contourPieceScale(c.bounds, c.maxSide), c.scale) << c.bounds.width();
    EXPECT_EQ(contourPiecePixels(c.bounds, c.maxSide), c.pixels) << c.bounds.width();
  }
}

TEST(ContourPiece, ALargeContourKeepsAllItsContentScaledDownRatherThanCutOff) {
  // A layer 8192 units wide at 1 px a unit, red on the left half and blue on the right.
  QImage layer = filled(QSize(8192, 64), Qt::red);
  for (int y = 0; y < 64; ++y)
    for (int x = 4096; x < 8192; ++x) layer.setPixel(x, y, qRgb(0, 0, 255));
  const QImage piece = renderContourPiece(rectPath(QRectF(0, 0, 8192, 64)), layer, 1, {});
  ASSERT_EQ(piece.size(), QSize(4096, 32));
  EXPECT_EQ(QColor(piece.pixel(100, 16)), QColor(Qt::red));
  // The right half is in the piece, not lost beyond its 4096 pixels.
  EXPECT_EQ(QColor(piece.pixel(4000, 16)), QColor(Qt::blue));
}

TEST(ContourPiece, TheBitmapIsReadAtItsRasterScaleAndOnlyInsideTheContour) {
  QImage layer = filled(QSize(200, 200), Qt::transparent);
  for (int y = 40; y < 80; ++y)
    for (int x = 40; x < 80; ++x) layer.setPixel(x, y, qRgb(0, 128, 0));
  // Raster scale 2: the green square is at scene 20..40.
  QPainterPath triangle;
  triangle.moveTo(10, 10);
  triangle.lineTo(50, 10);
  triangle.lineTo(10, 50);
  triangle.closeSubpath();
  const QImage piece = renderContourPiece(triangle, layer, 2, {});
  ASSERT_EQ(piece.size(), QSize(40, 40));
  EXPECT_EQ(qAlpha(piece.pixel(12, 12)), 255) << "scene (22, 22): green and inside";
  EXPECT_EQ(qGreen(piece.pixel(12, 12)), 128);
  EXPECT_EQ(qAlpha(piece.pixel(28, 28)), 0) << "scene (38, 38): green but outside the contour";
  EXPECT_EQ(qAlpha(piece.pixel(2, 2)), 0) << "scene (12, 12): inside, nothing there";
  EXPECT_TRUE(renderContourPiece(rectPath(QRectF(0, 0, 1.5, 40)), layer, 2, {}).isNull());
}

TEST(ContourPiece, ImagesAreDrawnFlippedRotatedAndAtTheirOpacityAsTheSheetShowsThem) {
  // Left half red, right half blue.
  QImage pixels = filled(QSize(20, 10), Qt::red);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) pixels.setPixel(x, y, qRgb(0, 0, 255));
  ImageElementPtr flipped = imageAt(QRectF(0, 0, 20, 10), pixels);
  flipped->flipX = true;
  flipped->opacity = 0.5;
  ImageElementPtr apart = imageAt(QRectF(500, 500, 20, 10), pixels);
  const QImage piece = renderContourPiece(rectPath(QRectF(0, 0, 40, 40)), QImage(), 0, {flipped, apart});
  ASSERT_EQ(piece.size(), QSize(40, 40));
  // Premultiplied: half opacity halves the colour with the alpha.
  EXPECT_NEAR(qBlue(piece.pixel(3, 5)), 128, 1) << "blue now on the left, at half opacity";
  EXPECT_NEAR(qAlpha(piece.pixel(3, 5)), 128, 1);
  EXPECT_NEAR(qRed(piece.pixel(16, 5)), 128, 1);

  ImageElementPtr turned = imageAt(QRectF(0, 0, 20, 10), pixels);
  turned->rotation = M_PI / 2;
  const QImage rotated = renderContourPiece(rectPath(QRectF(0, -10, 40, 40)), QImage(), 0, {turned});
  // A quarter turn about the centre (10, 5): the red half goes to the top.
  EXPECT_EQ(QColor(rotated.pixel(10, 10 - 3)), QColor(Qt::red));
  EXPECT_EQ(QColor(rotated.pixel(10, 10 + 13)), QColor(Qt::blue));
}

// The same content drawn over the whole picture at once, as one clipped pass.
QImage onePass(const QPainterPath& contour, const QImage& layer, double rasterScale,
               const ImageElement& image) {
  const QRectF b = contour.boundingRect();
  const double s = contourPieceScale(b, kContourPieceMaxSide);
  QImage whole(contourPiecePixels(b, kContourPieceMaxSide), QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  QPainterCanvas canvas(whole);
  canvas.scale(s, s);
  canvas.translate(-b.left(), -b.top());
  canvas.clipPath(contour, true);
  const QRectF source =
      QRectF(b.topLeft() * rasterScale, b.size() * rasterScale).intersected(QRectF(layer.rect()));
  CanvasPaint paint = CanvasPaint::layer(1);
  paint.filterQuality = CanvasFilterQuality::high;
  canvas.drawImageRect(layer, source, QRectF(source.topLeft() / rasterScale, source.size() / rasterScale),
                       paint);
  _compositeImageElementForMerge(canvas, image);
  return whole;
}

QImage gradient(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * 7 + y * 3) % 256, 60 + (x + y) % 196)));
  return image;
}

TEST(ContourPiece, APieceDrawnInRowBandsMatchesOneDrawnInOnePassUpToItsAntialiasedEdge) {
  struct Case {
    const char* what;
    QRectF ellipse;
    double rasterScale;
  };
  const std::vector<Case> cases{
      {"one pixel a unit, off the pixel grid", QRectF(7.3, 11.6, 301.5, 333.25), 1},
      {"scaled down to 4096 wide", QRectF(-40.5, 3.2, 5200, 420), 0.5},
  };
  for (const Case& c : cases) {
    QPainterPath contour;
    contour.addEllipse(c.ellipse);
    const QRectF b = c.ellipse;
    const QImage layer = gradient(QSize(int(std::ceil((b.right() + 1) * c.rasterScale)),
                                        int(std::ceil((b.bottom() + 1) * c.rasterScale))));
    ImageElement image;
    image.position = b.center() - QPointF(60, 45);
    image.size = QSizeF(120, 90);
    image.rotation = 0.6;
    image.flipX = true;
    image.opacity = 0.7;
    image.image = gradient(QSize(48, 36));
    const QImage piece =
        renderContourPiece(contour, layer, c.rasterScale, {std::make_shared<ImageElement>(image)});
    const QImage whole = onePass(contour, layer, c.rasterScale, image);
    ASSERT_EQ(piece.size(), whole.size()) << c.what;
    // The painter clips each band by the same outline, but its antialiased edge comes out
    // a little differently on a band than on the whole picture: edge pixels may differ by
    // a few steps, nothing else may (a band drawn twice, left out or shifted would).
    int worst = 0;
    int insideSame = 0;
    for (int y = 0; y < piece.height(); ++y) {
      for (int x = 0; x < piece.width(); ++x) {
        const QRgb a = piece.pixel(x, y);
        const QRgb w = whole.pixel(x, y);
        worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(w)), std::abs(qRed(a) - qRed(w)),
                          std::abs(qGreen(a) - qGreen(w)), std::abs(qBlue(a) - qBlue(w))});
        insideSame += qAlpha(w) > 0 && a == w;
      }
    }
    EXPECT_LE(worst, 40) << c.what;
    EXPECT_GT(insideSame, piece.width() * piece.height() / 2) << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
