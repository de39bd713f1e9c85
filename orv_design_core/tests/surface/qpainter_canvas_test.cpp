#include "orv_design_core/src/surface/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "orv_design_core/src/surface/blur_sprites.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/pixel_compositor.h"

namespace orv {
namespace {

QImage blank(int w, int h, uint32_t argb = 0) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb);
  return image;
}

int distance(uint32_t x, uint32_t y) {
  int worst = 0;
  for (int shift : {24, 16, 8, 0})
    worst = std::max(worst, std::abs(int((x >> shift) & 0xff) - int((y >> shift) & 0xff)));
  return worst;
}

// A premultiplied RGBA target is taken over as ARGB words with R and B swapped in place:
// the same pixels as QImage's own conversion, on widths with and without a last odd pixel,
// and the same drawing over it as over an ARGB target.
TEST(QPainterCanvas, ARgbaTargetGivesTheSamePixelsAsQImagesConversion) {
  for (const int w : {1, 2, 5, 8, 33}) {
    QImage rgba(w, 6, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y)
      for (int x = 0; x < w; ++x) {
        const int a = (x * 37 + y * 91) % 256;
        rgba.setPixelColor(
            x, y, QColor::fromRgb(qPremultiply(qRgba(x * 50 % 256, y * 40 % 256, (x + y) * 30 % 256, a))));
      }
    const QImage expected = rgba.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage direct = expected;
    QImage taken = rgba;
    {
      QPainterCanvas over(direct);
      over.drawRect(QRectF(0.5, 1.25, w / 2.0 + 0.3, 3),
                    CanvasPaint::fill(0x80336699u, CanvasBlendMode::dstOver));
      over.flush();
    }
    {
      QPainterCanvas canvas(taken);
      ASSERT_EQ(taken.format(), QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < taken.height(); ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(taken.pixel(x, y), expected.pixel(x, y)) << w << " " << x << "," << y;
      canvas.drawRect(QRectF(0.5, 1.25, w / 2.0 + 0.3, 3),
                      CanvasPaint::fill(0x80336699u, CanvasBlendMode::dstOver));
      canvas.flush();
    }
    EXPECT_EQ(taken, direct) << w;
  }
}

// A path of many outlines (lines of text, rows of small squares) covers the pixels one fill
// of the whole path covers with Qt's painter: translucent, so a pixel filled twice shows;
// with holes, glyphs that touch, outlines under a pixel apart, and scaled.
TEST(QPainterCanvas, APathOfManyOutlinesCoversThePixelsOfOneWholeFill) {
  QFont font;
  font.setPixelSize(23);
  font.setBold(true);
  QPainterPath testo;
  testo.addText(3.3, 30.6, font, QStringLiteral("Però il gioco è fatto: ffi, AVA, Tè."));
  testo.addText(3.3, 52.1, font, QStringLiteral("Ogni riga; gg sopra, Tt sotto"));
  QPainterPath vicini;
  // 0.4 apart: two neighbours share the pixel between them.
  for (int i = 0; i < 40; ++i) vicini.addRect(2.2 + i * 3.4, 70.3, 3.0, 3.0);
  QPainterPath lontani;
  for (int i = 0; i < 40; ++i) lontani.addEllipse(QPointF(4.5 + i * 9.0, 90.5), 3.1, 2.7);
  const uint32_t inchiostro = 0x990D1117;
  for (const QPainterPath* path : {&testo, &vicini, &lontani}) {
    ASSERT_GE(path->elementCount(), 64);
    for (const double scala : {1.0, 1.7}) {
      QImage tela = blank(720, 200, 0xFFFFFFFF);
      {
        QPainterCanvas canvas(tela);
        canvas.scale(scala, scala);
        canvas.drawPath(*path, CanvasPaint::fill(inchiostro));
      }
      QImage attesa = blank(720, 200, 0xFFFFFFFF);
      {
        QPainter painter(&attesa);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(inchiostro));
        painter.scale(scala, scala);
        painter.drawPath(*path);
      }
      EXPECT_EQ(tela, attesa) << "scale " << scala << ", path of " << path->elementCount() << " elements";
    }
  }
}

TEST(QPainterCanvas, SaveCountsAndUnmatchedRestores) {
  QImage image = blank(4, 4);
  QPainterCanvas canvas(image);
  EXPECT_EQ(canvas.saveCount(), 1);
  EXPECT_EQ(canvas.save(), 1);
  EXPECT_EQ(canvas.saveLayer(std::nullopt, CanvasPaint::layer(0.5)), 2);
  canvas.translate(2, 0);
  EXPECT_EQ(canvas.saveCount(), 3);
  canvas.restoreToCount(1);
  EXPECT_EQ(canvas.saveCount(), 1);
  EXPECT_EQ(canvas.transform(), QTransform());
  canvas.restore();  // nothing saved: no effect
  EXPECT_EQ(canvas.saveCount(), 1);
}

TEST(QPainterCanvas, AutoRestoreUnwindsWhenDrawingThrows) {
  QImage image = blank(4, 4);
  QPainterCanvas canvas(image);
  try {
    CanvasAutoRestore guard(canvas);
    canvas.saveLayer(std::nullopt, CanvasPaint::layer(1.0));
    canvas.save();
    throw std::runtime_error("renderer failed");
  } catch (const std::runtime_error&) {
    // Thrown on purpose: the count below shows the guard unwound.
  }
  EXPECT_EQ(canvas.saveCount(), 1);
}

TEST(QPainterCanvas, LayerAlphaAppliesOnceToOverlappingContent) {
  QImage image = blank(4, 4, 0xFFFFFFFF);
  {
    QPainterCanvas canvas(image);
    canvas.saveLayer(std::nullopt, CanvasPaint::layer(0.5));
    canvas.drawRect(QRectF(0, 0, 4, 4), CanvasPaint::fill(0xFF000000));
    canvas.drawRect(QRectF(0, 0, 4, 4), CanvasPaint::fill(0xFF000000));
    canvas.restore();
  }
  EXPECT_LE(distance(image.pixel(1, 1), 0xFF808080), 1);
}

// A faded layer or image is weighted by its exact opacity, and a faded plus adds the whole
// faded source (QPainter would step the opacity in 256ths and clamp the sum first).
TEST(QPainterCanvas, FadedLayersAndImagesCompositeAtTheirExactOpacity) {
  struct Case {
    const char* name;
    CanvasBlendMode mode;
    double opacity;
    uint32_t backdrop, source, expected;
  } cases[] = {
      {"source-over at 0.4", CanvasBlendMode::srcOver, 0.4, 0x00000000, 0xFF9696FF, 0x663C3C66},
      {"plus at 0.6", CanvasBlendMode::plus, 0.6, 0xFFCCCCCC, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    QImage layer = blank(4, 4, c.backdrop);
    {
      QPainterCanvas canvas(layer);
      canvas.saveLayer(std::nullopt, CanvasPaint::layer(c.opacity, c.mode));
      canvas.drawRect(QRectF(0, 0, 4, 4), CanvasPaint::fill(c.source));
      canvas.restore();
    }
    EXPECT_EQ(layer.pixel(1, 1), c.expected) << c.name << " layer";
    QImage image = blank(4, 4, c.backdrop);
    {
      QPainterCanvas canvas(image);
      CanvasPaint paint = CanvasPaint::layer(c.opacity, c.mode);
      canvas.drawImageRect(blank(4, 4, c.source), QRectF(0, 0, 4, 4), QRectF(0, 0, 4, 4), paint);
    }
    EXPECT_EQ(image.pixel(1, 1), c.expected) << c.name << " image";
  }
}

TEST(QPainterCanvas, BoundedLayerDropsWhatFallsOutside) {
  QImage image = blank(8, 8);
  {
    QPainterCanvas canvas(image);
    canvas.saveLayer(QRectF(0, 0, 4, 8), CanvasPaint::layer(1.0));
    canvas.drawRect(QRectF(0, 0, 8, 8), CanvasPaint::fill(0xFFFF0000));
    canvas.restore();
  }
  EXPECT_EQ(image.pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(6, 2), 0u);
}

// Every layer blend mode composites a layer onto the backdrop with the compositor's pixels.
TEST(QPainterCanvas, EveryLayerBlendModeCompositesTheLayer) {
  const uint32_t backdrop = 0xFF3366CC, source = 0xB4E0401A;  // straight ARGB
  for (ImageBlendMode layerMode : allImageBlendModes()) {
    const CanvasBlendMode mode = canvasBlendModeFor(layerMode);
    QImage image = blank(6, 6, backdrop);
    {
      QPainterCanvas canvas(image);
      canvas.saveLayer(std::nullopt, CanvasPaint::layer(0.8, mode));
      canvas.drawRect(QRectF(0, 0, 6, 6), CanvasPaint::fill(source));
      canvas.restore();
    }
    QImage layerPixel = blank(1, 1);
    {
      QPainterCanvas single(layerPixel);
      single.drawRect(QRectF(0, 0, 1, 1), CanvasPaint::fill(source));
    }
    uint32_t scaledSource = layerPixel.pixel(0, 0);
    uint32_t expected = backdrop;
    compositeRow(mode, &scaledSource, &expected, 1, 0.8f);
    EXPECT_LE(distance(image.pixel(3, 3), expected), 2) << imageBlendModeName(layerMode).toStdString();
  }
}

// A blend layer inside a bounded layer off the target's corner lands where it was drawn, and
// only a clip that cuts through pixels keeps the blend within it.
TEST(QPainterCanvas, ANestedBlendLayerLandsWhereItWasDrawn) {
  for (const QRectF clip : {QRectF(0, 0, 12, 12), QRectF(0, 0, 6.5, 12)}) {
    QImage image = blank(12, 12, 0xFF3366CC);
    {
      QPainterCanvas canvas(image);
      canvas.clipRect(clip, false);
      canvas.saveLayer(QRectF(4, 2, 8, 10), CanvasPaint::layer(1.0));
      canvas.saveLayer(QRectF(5, 3, 4, 4), CanvasPaint::layer(0.6, CanvasBlendMode::multiply));
      canvas.drawRect(QRectF(0, 0, 12, 12), CanvasPaint::fill(0xFF808080));
      canvas.restore();
      canvas.restore();
    }
    const uint32_t blended = image.pixel(5, 3);
    EXPECT_NE(blended, 0xFF3366CCu);
    EXPECT_EQ(image.pixel(5, 6), blended);
    for (const QPoint outside : {QPoint(4, 3), QPoint(5, 7), QPoint(9, 3)})
      EXPECT_EQ(image.pixel(outside), 0xFF3366CCu) << outside.x() << ',' << outside.y();
    EXPECT_EQ(image.pixel(8, 6), clip.width() < 12 ? 0xFF3366CCu : blended);
  }
}

TEST(QPainterCanvas, OwnBlendsRespectTheClip) {
  QImage image = blank(8, 8, 0xFF2040A0);
  {
    QPainterCanvas canvas(image);
    canvas.clipRect(QRectF(0, 0, 4, 8), false);
    canvas.drawRect(QRectF(0, 0, 8, 8), CanvasPaint::fill(0xFFE0E020, CanvasBlendMode::hue));
  }
  EXPECT_NE(image.pixel(1, 1), 0xFF2040A0u);
  EXPECT_EQ(image.pixel(6, 1), 0xFF2040A0u);
}

TEST(QPainterCanvas, EvenOddClipLeavesTheHole) {
  QImage image = blank(10, 10);
  {
    QPainterCanvas canvas(image);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(0, 0, 10, 10);
    ring.addRect(3, 3, 4, 4);
    canvas.clipPath(ring, false);
    canvas.drawColor(0xFF00FF00);
  }
  EXPECT_EQ(image.pixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(5, 5), 0u);
}

TEST(QPainterCanvas, TransformsMoveDraws) {
  QImage image = blank(10, 10);
  {
    QPainterCanvas canvas(image);
    canvas.translate(4, 2);
    canvas.scale(2, 2);
    canvas.drawRect(QRectF(0, 0, 1, 1), CanvasPaint::fill(0xFF0000FF));
    EXPECT_EQ(canvas.localClipBounds(), QRectF(-2, -1, 5, 5));
  }
  EXPECT_EQ(image.pixel(5, 3), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(3, 3), 0u);
  EXPECT_EQ(image.pixel(6, 3), 0u);
}

TEST(QPainterCanvas, ImageSamplingNearestOrBilinear) {
  QImage source = blank(2, 1);
  source.setPixel(0, 0, 0xFF000000);
  source.setPixel(1, 0, 0xFFFFFFFF);
  for (CanvasFilterQuality quality : {CanvasFilterQuality::none, CanvasFilterQuality::medium}) {
    QImage image = blank(8, 1);
    {
      QPainterCanvas canvas(image);
      CanvasPaint paint = CanvasPaint::layer(1.0);
      paint.filterQuality = quality;
      canvas.drawImageRect(source, QRectF(0, 0, 2, 1), QRectF(0, 0, 8, 1), paint);
    }
    const int grey = qRed(image.pixel(3, 0));
    if (quality == CanvasFilterQuality::none) {
      EXPECT_EQ(grey, 0);
      EXPECT_EQ(qRed(image.pixel(4, 0)), 255);
    } else {
      EXPECT_GT(grey, 20);
      EXPECT_LT(grey, 235);
    }
  }
}

TEST(QPainterCanvas, ColourFiltersTintDrawsAndLayers) {
  QImage stamp = blank(2, 2, 0x80808080);  // half-covered grey
  QImage image = blank(2, 2);
  {
    QPainterCanvas canvas(image);
    CanvasPaint paint = CanvasPaint::layer(1.0);
    paint.colorFilter = CanvasColorFilter::blendColor(0xFFFF0000, CanvasBlendMode::srcIn);
    canvas.drawImage(stamp, QPointF(0, 0), paint);
  }
  EXPECT_LE(distance(image.pixel(0, 0), 0x80800000), 1);  // pixels read premultiplied

  QImage layered = blank(2, 2);
  {
    QPainterCanvas canvas(layered);
    CanvasPaint paint = CanvasPaint::layer(1.0);
    paint.colorFilter = CanvasColorFilter::blendColor(0xFF00FF00, CanvasBlendMode::srcIn);
    canvas.saveLayer(std::nullopt, paint);
    canvas.drawRect(QRectF(0, 0, 2, 2), CanvasPaint::fill(0xFF0000FF));
    canvas.restore();
  }
  EXPECT_EQ(layered.pixel(1, 1), 0xFF00FF00u);
}

// A tip tinted source-in takes each alpha's tint from its own colour, whatever tints were
// laid before it: twelve tints in turn, each again later, over a tip of every alpha.
TEST(QPainterCanvas, ATintedTipTakesEachAlphaInItsOwnTint) {
  QImage tip = blank(256, 1);
  for (int x = 0; x < 256; ++x) reinterpret_cast<uint32_t*>(tip.scanLine(0))[x] = uint32_t(x) << 24;
  for (int round = 0; round < 2; ++round) {
    for (uint32_t i = 0; i < 12; ++i) {
      const uint32_t tint = (0x40u + i * 16) << 24 | (i * 20) << 16 | 0x80u << 8 | (255 - i * 20);
      const CanvasColorFilter filter = CanvasColorFilter::blendColor(tint, CanvasBlendMode::srcIn);
      QImage image = blank(256, 1);
      {
        QPainterCanvas canvas(image);
        CanvasPaint paint;
        paint.colorFilter = filter;
        canvas.drawImage(tip, QPointF(0, 0), paint);
      }
      int wrong = 0;
      for (uint32_t x = 0; x < 256; ++x)
        wrong += reinterpret_cast<const uint32_t*>(image.constScanLine(0))[x] != filter.apply(x << 24);
      EXPECT_EQ(wrong, 0) << "tint " << i << " in round " << round;
    }
  }
}

// A layer under a colour matrix lays every pixel as the filter makes its value, whether the
// value comes in a run of equal pixels or beside thousands of others (a pen's coverage, a
// photograph): one case mixes channels with offsets, the other turns coverage into an ink.
TEST(QPainterCanvas, AColourMatrixLayerLaysEachPixelAsTheFilterMakesIt) {
  const std::array<float, 20> mix{0.5f, 0.3f, 0.2f, 0, 0.1f, 0.1f, 0.9f, 0, 0,    -0.05f,
                                  0,    0.4f, 0.6f, 0, 0.2f, 0,    0,    0, 0.8f, 0.1f};
  std::array<float, 20> coverage{};
  coverage[4] = 0.2f;
  coverage[9] = 0.4f;
  coverage[14] = 0.6f;
  coverage[15] = 1;
  for (const std::array<float, 20>& m : {mix, coverage}) {
    const CanvasColorFilter filter = CanvasColorFilter::colorMatrix(m);
    QImage source = blank(256, 256);
    for (int y = 0; y < 256; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(source.scanLine(y));
      for (int x = 0; x < 256; ++x) {
        // Rows of runs between rows of values that change at every pixel.
        const int v = y % 4 == 0 ? x / 32 : x * 131 + y * 7;
        const uint32_t a = (v * 37 + y) & 0xff;
        row[x] =
            a << 24 | uint32_t(v % (a + 1)) << 16 | uint32_t((v / 3) % (a + 1)) << 8 | uint32_t(y % (a + 1));
      }
    }
    QImage image = blank(256, 256);
    {
      QPainterCanvas canvas(image);
      CanvasPaint paint = CanvasPaint::layer(1.0);
      paint.colorFilter = filter;
      canvas.saveLayer(std::nullopt, paint);
      canvas.drawImage(source, QPointF(0, 0), CanvasPaint());
      canvas.restore();
    }
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t want = filter.apply(reinterpret_cast<const uint32_t*>(source.constScanLine(y))[x]);
        wrong += reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x] != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
TEST(QPainterCanvas, BlurredDotsComeFromCachedSprites) {
  QImage image = blank(40, 40);
  const int before = blurredDiscSpriteCount();
  {
    QPainterCanvas canvas(image);
    CanvasPaint paint = CanvasPaint::fill(0xFF000000);
    paint.maskBlurSigma = 2.0;
    canvas.drawCircle(QPointF(20, 20), 6, paint);
    canvas.drawCircle(QPointF(20, 20), 6, paint);
  }
  EXPECT_EQ(blurredDiscSpriteCount(), before + 1);
  EXPECT_GT(qAlpha(image.pixel(20, 20)), 200);
  EXPECT_GT(qAlpha(image.pixel(27, 20)), 0);    // spread past the radius
  EXPECT_LT(qAlpha(image.pixel(26, 20)), 200);  // soft edge
}

// A blur asked for inside a box leaves there what the whole image's blur leaves, for boxes
// inside, on the edges, in a corner, of one pixel, reaching past the image and whole; and a
// soft stroke painted again under a small clip lands there as painting all of it does.
TEST(QPainterCanvas, ABlurWhereItIsNeededEqualsTheWholeBlurThere) {
  QImage noise = blank(96, 64);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      const uint32_t h = static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663);
      const int a = int(h % 256), c = a ? int((h >> 8) % (a + 1)) : 0;
      if ((x / 9 + y / 7) % 3) noise.setPixel(x, y, qRgba(c, c / 2, c / 3, a));
    }
  const std::vector<QRect> boxes = {{40, 25, 10, 8}, {0, 20, 6, 30},    {90, 0, 6, 64}, {0, 0, 5, 4},
                                    {50, 30, 1, 1},  {-10, 50, 40, 30}, noise.rect()};
  for (const double sigma : {0.8, 2.0, 5.5}) {
    QImage whole = noise.copy();
    gaussianBlur(whole, sigma);
    for (const QRect& box : boxes) {
      QImage part = noise.copy();
      gaussianBlur(part, sigma, box);
      int worst = 0;
      const QRect inside = box.intersected(noise.rect());
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
          worst = std::max(worst, distance(part.pixel(x, y), whole.pixel(x, y)));
      EXPECT_EQ(worst, 0) << "sigma " << sigma << ", box " << box.x() << "," << box.y() << " " << box.width()
                          << "x" << box.height();
    }
  }

  QPainterPath stroke(QPointF(10, 50));
  stroke.cubicTo(QPointF(40, -10), QPointF(70, 90), QPointF(110, 20));
  CanvasPaint soft = CanvasPaint::stroke(0xFF000000, 14);
  soft.maskBlurSigma = 4.0;
  soft.blendMode = CanvasBlendMode::dstOut;
  QImage all = blank(120, 70, 0xFF3060A0);
  {
    QPainterCanvas canvas(all);
    canvas.drawPath(stroke, soft);
  }
  QImage boxed = blank(120, 70, 0xFF3060A0);
  const QRectF box(51.5, 33, 11, 9);
  {
    QPainterCanvas canvas(boxed);
    canvas.clipRect(box);
    canvas.drawPath(stroke, soft);
  }
  int worst = 0;
  for (int y = 33; y < 42; ++y)
    for (int x = 52; x < 62; ++x) worst = std::max(worst, distance(boxed.pixel(x, y), all.pixel(x, y)));
  EXPECT_EQ(worst, 0);
  EXPECT_LT(qAlpha(all.pixel(56, 38)), 255) << "the stroke erases inside the box";
}

// One channel blurred alone comes out byte for byte as each channel of a four-channel image
// holding it in all four: masks empty, sparse, dense and full, narrow and wide windows (a
// window past 256 pixels sums wider), boxes inside, on the edges and past the image.
TEST(QPainterCanvas, AChannelBlurredAloneEqualsEachChannelOfTheFourChannelBlur) {
  std::mt19937 random(112);
  int compared = 0, differing = 0;
  for (const double sigma : {0.3, 0.9, 2.7, 6.0, 17.5, 45.0, 95.0, 150.0}) {
    for (const int fill : {0, 3, 60, 100}) {
      // The widest windows over masks wider than them.
      const int wide = sigma > 100 ? 320 : 0;
      const int width = 1 + wide + int(random() % 260), height = 1 + wide + int(random() % 200);
      std::vector<uint8_t> mask(std::size_t(width) * std::size_t(height));
      for (uint8_t& m : mask)
        m = int(random() % 100) < fill ? uint8_t(fill == 100 ? 255 : random() % 256) : uint8_t{0};
      QImage four(width, height, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          reinterpret_cast<uint32_t*>(four.scanLine(y))[x] = mask[std::size_t(y) * width + x] * 0x01010101u;
      const int bx = int(random() % (width + 20)) - 10, by = int(random() % (height + 20)) - 10;
      const QRect box(bx, by, 1 + int(random() % width), 1 + int(random() % height));
      gaussianBlur(four, sigma, box);
      gaussianBlurChannel(mask.data(), width, height, width, sigma, box);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint32_t want = reinterpret_cast<const uint32_t*>(four.constScanLine(y))[x];
          differing += want != mask[std::size_t(y) * width + x] * 0x01010101u;
          ++compared;
        }
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
}

TEST(QPainterCanvas, TriangleMeshCoversEachPixelOnce) {
  QImage texture = blank(4, 4, 0xFFFFFFFF);
  CanvasVertices quad;
  quad.positions = {{1, 1}, {9, 1}, {9, 7}, {1, 7}};
  quad.texCoords = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  quad.indices = {0, 1, 2, 0, 2, 3};
  QImage image = blank(10, 8);
  {
    QPainterCanvas canvas(image);
    CanvasPaint paint = CanvasPaint::layer(0.5);
    paint.filterQuality = CanvasFilterQuality::medium;
    canvas.drawVertices(quad, texture, paint);
  }
  for (int y = 1; y < 7; ++y) {
    for (int x = 1; x < 9; ++x) EXPECT_LE(distance(image.pixel(x, y), 0x80808080), 1) << x << "," << y;
  }
  EXPECT_EQ(image.pixel(0, 0), 0u);
  EXPECT_EQ(image.pixel(9, 7), 0u);
}

TEST(QPainterCanvas, PictureReplayGivesTheSamePixels) {
  auto draw = [](Canvas& c) {
    c.save();
    c.translate(3, 3);
    c.saveLayer(QRectF(0, 0, 10, 10), CanvasPaint::layer(0.6, CanvasBlendMode::multiply));
    c.drawCircle(QPointF(4, 4), 4, CanvasPaint::fill(0xFFFF8000));
    c.restore();
    c.restore();
    c.drawLine(QPointF(0, 0), QPointF(16, 16), CanvasPaint::stroke(0xFF0000FF, 2));
  };
  QImage direct = blank(16, 16, 0xFFCCCCCC);
  {
    QPainterCanvas canvas(direct);
    draw(canvas);
  }
  RecordingCanvas recorder;
  draw(recorder);
  EXPECT_EQ(recorder.log().first(), QStringLiteral("save"));
  EXPECT_EQ(recorder.log()[2], QStringLiteral("saveLayer (0,0 10x10) #99FFFFFF multiply"));
  const CanvasPicture picture = recorder.finishRecording();
  QImage replayed = blank(16, 16, 0xFFCCCCCC);
  {
    QPainterCanvas canvas(replayed);
    canvas.drawPicture(picture);
    EXPECT_EQ(canvas.saveCount(), 1);
  }
  EXPECT_EQ(replayed, direct);
  QImage raster = picture.toImage(QSize(32, 32), QSizeF(16, 16));
  EXPECT_EQ(raster.size(), QSize(32, 32));
  EXPECT_GT(qAlpha(raster.pixel(14, 14)), 0);
}

// A layer's worth of drawn pixels: rows of clear, opaque and translucent runs, premultiplied,
// different for every seed.
QImage drawnPixels(int w, int h, quint32 seed) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  quint32 state = seed * 2654435761u + 1;
  const auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < w;) {
      const quint32 r = next();
      const int run = 1 + int((r >> 8) % 23);
      const int kind = int(r % 3);
      for (int i = 0; i < run && x < w; ++i, ++x) {
        const quint32 v = next();
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + (v >> 24) % 254;
        row[x] = (a << 24) | ((((v >> 16) & 0xff) * a / 255) << 16) | ((((v >> 8) & 0xff) * a / 255) << 8) |
                 ((v & 0xff) * a / 255);
      }
    }
  }
  return image;
}

// Images held in a run and laid band by band give the same bytes as drawing them one by one:
// many layers over a sheet, every blend QPainter has or ours adds at full and part opacity,
// odd widths, images reaching past the frame under a clip of whole pixels, a save-layer
// away from the frame's corner, and other draws between the images that must land in order.
TEST(QPainterCanvas, ImagesLaidTogetherInARunGiveTheSameBytesAsDrawnOneByOne) {
  struct Draw {
    QPoint at;
    QSize size;
    CanvasBlendMode mode = CanvasBlendMode::srcOver;
    double opacity = 1;
    bool rectAfter = false;  // a translucent rectangle drawn over it, between the images
  };
  struct Case {
    const char* name;
    QSize frame;
    std::vector<Draw> draws;
    std::optional<QRectF> clip;
    std::optional<QRectF> layer;  // drawn inside a save-layer of these bounds
    bool roundClip = false;       // under an oval clip, which nothing held may leave out
  };
  std::vector<Draw> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back({QPoint(0, 0), QSize(1001, 1100)});
  const CanvasBlendMode modes[] = {
      CanvasBlendMode::srcOver, CanvasBlendMode::multiply, CanvasBlendMode::plus,
      CanvasBlendMode::screen,  CanvasBlendMode::dstOut,   CanvasBlendMode::srcATop,
      CanvasBlendMode::hue,     CanvasBlendMode::xorMode,  CanvasBlendMode::src};
  std::vector<Draw> blends;
  for (int i = 0; i < 18; ++i)
    blends.push_back({QPoint(0, 0), QSize(333, 617), modes[i % 9], i < 9 ? 1.0 : 0.37});
  const Case cases[] = {
      {"twenty sheets over paper", QSize(1001, 1100), twenty, std::nullopt, std::nullopt},
      {"every blend at full and part opacity", QSize(333, 617), blends, std::nullopt, std::nullopt},
      {"placed past the edges under a clip",
       QSize(517, 603),
       {{QPoint(-13, -7), QSize(301, 409)},
        {QPoint(200, 250), QSize(400, 500), CanvasBlendMode::multiply, 0.5},
        {QPoint(-40, 100), QSize(700, 3), CanvasBlendMode::plus},
        {QPoint(9, 11), QSize(1, 577), CanvasBlendMode::srcOver, 0.8}},
       QRectF(5, 9, 480, 570),
       std::nullopt},
      {"sheets under an oval clip",
       QSize(401, 377),
       {{QPoint(0, 0), QSize(401, 377)}, {QPoint(20, 10), QSize(300, 300), CanvasBlendMode::multiply}},
       std::nullopt,
       std::nullopt,
       true},
      {"inside a save-layer, other draws between",
       QSize(619, 545),
       {{QPoint(0, 0), QSize(619, 545), CanvasBlendMode::srcOver, 1, true},
        {QPoint(30, 20), QSize(211, 300), CanvasBlendMode::screen, 0.6},
        {QPoint(-3, 40), QSize(619, 401), CanvasBlendMode::srcOver, 1, true},
        {QPoint(100, 100), QSize(17, 19), CanvasBlendMode::dstOut}},
       std::nullopt,
       QRectF(31, 17, 501, 433)},
  };
  for (const Case& c : cases) {
    std::vector<QImage> images;
    for (size_t i = 0; i < c.draws.size(); ++i)
      images.push_back(drawnPixels(c.draws[i].size.width(), c.draws[i].size.height(), quint32(i + 1)));
    const auto paint = [&](bool inARun) {
      QImage frame = blank(c.frame.width(), c.frame.height(), 0xFFFFFFFF);
      QPainterCanvas canvas(frame);
      std::optional<CanvasImageRun> run;
      if (inARun) run.emplace(canvas);
      if (c.clip) canvas.clipRect(*c.clip, false);
      if (c.roundClip) {
        QPainterPath oval;
        oval.addEllipse(QRectF(30, 20, 330, 300));
        canvas.clipPath(oval, false);
      }
      if (c.layer) canvas.saveLayer(*c.layer, CanvasPaint::layer(0.9, CanvasBlendMode::srcOver));
      for (size_t i = 0; i < c.draws.size(); ++i) {
        const Draw& d = c.draws[i];
        CanvasPaint paint = CanvasPaint::layer(d.opacity, d.mode);
        // Sampled smoothly or not: at its own size on whole pixels either is a copy.
        if (i % 2) paint.filterQuality = CanvasFilterQuality::high;
        canvas.drawImageRect(images[i], QRectF(images[i].rect()), QRectF(d.at, d.size), paint);
        if (d.rectAfter) canvas.drawRect(QRectF(20.5, 30, 140, 90), CanvasPaint::fill(0x80204080));
      }
      if (c.layer) canvas.restore();
      run.reset();
      canvas.flush();
      return frame;
    };
    const QImage oneByOne = paint(false);
    const QImage together = paint(true);
    int differing = 0;
    for (int y = 0; y < oneByOne.height(); ++y) {
      for (int x = 0; x < oneByOne.width(); ++x) differing += oneByOne.pixel(x, y) != together.pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

}  // namespace
}  // namespace orv
