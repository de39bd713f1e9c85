#include "orv_design_core/src/painter_rules/design_raster_tools.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orv {
namespace {

// An opaque premultiplied buffer of one grey.
RgbaBytes solid(int w, int h, std::uint8_t v = 200, std::uint8_t a = 255) {
  RgbaBytes px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = v;
    px[i + 3] = a;
  }
  return px;
}

std::array<std::uint8_t, 4> at(const RgbaBytes& px, int w, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * w + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

ImageElementPtr element(QPointF pos, QSizeF size, int bw, int bh) {
  auto e = std::make_shared<ImageElement>();
  e->position = pos;
  e->size = size;
  e->image = *imageFromRgba8888(solid(bw, bh), bw, bh);
  return e;
}

DrawStroke eraser(std::vector<QPointF> pts, double width, double opacity = 1) {
  DrawStroke s;
  s.isEraser = true;
  s.width = width;
  s.opacityScale = opacity;
  for (QPointF p : pts) s.points.emplace_back(p);
  return s;
}

TEST(RasterConversions, RgbaRoundTripsAndChecksItsLength) {
  RgbaBytes px{10, 20, 30, 40, 255, 0, 0, 255, 0, 0, 0, 0, 1, 2, 3, 4};
  const auto img = imageFromRgba8888(px, 2, 2);
  ASSERT_TRUE(img);
  EXPECT_EQ(uiImageToRgbaBytes(*img), px);
  EXPECT_FALSE(imageFromRgba8888(RgbaBytes(15), 2, 2));
  EXPECT_FALSE(imageFromRgba8888(RgbaBytes(), 0, 0));
  EXPECT_FALSE(uiImageToRgbaBytes(QImage()));
}

TEST(RasterConversions, PngFallsBackWhenTheEncoderAnswersTooLittle) {
  const QImage img = *imageFromRgba8888(solid(3, 2), 3, 2);
  int calls = 0;
  const auto eightBytes = [&](const QImage&) {
    return ++calls == 1 ? QByteArray(8, 'x') : QByteArray(9, 'y');
  };
  EXPECT_EQ(uiImageToPngBytes(img, eightBytes), QByteArray(9, 'y'));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(uiImageToPngBytes(img, [](const QImage&) { return QByteArray(); }));
  EXPECT_FALSE(uiImageToPngBytes(QImage()));

  const auto png = uiImageToPngBytes(img);
  ASSERT_TRUE(png);
  QImage back;
  ASSERT_TRUE(back.loadFromData(*png, "PNG"));
  EXPECT_EQ(uiImageToRgbaBytes(back), uiImageToRgbaBytes(img));
}

TEST(AlphaMask, ClearsAllFourBytesOutsideTheSelection) {
  const QImage img = *imageFromRgba8888(solid(2, 1, 90, 128), 2, 1);
  const auto masked = applyAlphaMaskToImage(img, {0, 1}, 2, 1);
  ASSERT_TRUE(masked);
  EXPECT_EQ(uiImageToRgbaBytes(*masked), (RgbaBytes{0, 0, 0, 0, 90, 90, 90, 128}));
  EXPECT_FALSE(applyAlphaMaskToImage(img, {0, 1, 1}, 2, 1));
  EXPECT_FALSE(applyAlphaMaskToImage(img, {0, 1, 1, 1}, 2, 2));
}

TEST(SceneToBitmap, EdgesCountAsInsideAndFlipsMirror) {
  auto e = element({10, 20}, {100, 50}, 200, 100);
  EXPECT_EQ(scenePointToImageBitmapPixel(*e, {110, 45}), QPoint(199, 50));
  EXPECT_FALSE(scenePointToImageBitmapPixel(*e, {110.0001, 45}));
  EXPECT_EQ(scenePointToImageBitmapPixel(*e, {10, 20}), QPoint(0, 0));
  e->flipX = true;
  EXPECT_EQ(scenePointToImageBitmapPixel(*e, {10.2, 20}), QPoint(199, 0));
  e->flipX = false;
  // A quarter turn about the centre (60, 45): a scene point above the centre lies on
  // the bitmap's left edge.
  e->rotation = std::numbers::pi / 2;
  EXPECT_EQ(scenePointToImageBitmapPixel(*e, {60.3, 45 - 49}), QPoint(2, 49));
  e->image.reset();
  EXPECT_FALSE(scenePointToImageBitmapPixel(*e, {60, 45}));
}

TEST(SceneToBitmap, RadiusScalesByTheMeanPixelDensity) {
  auto e = element({0, 0}, {100, 200}, 400, 800);
  EXPECT_DOUBLE_EQ(sceneEraserRadiusToBitmapPx(*e, 10), 40);
  e->size = {0.0005, 200};
  EXPECT_DOUBLE_EQ(sceneEraserRadiusToBitmapPx(*e, 10), 10);
}

TEST(EraseDisk, HardAndSoftWeights) {
  struct Case {
    bool soft;
    double strength;
    int x;
    std::array<std::uint8_t, 4> expected;
  };
  const Case cases[] = {
      {false, 1, 5, {0, 0, 0, 0}},
      {false, 0.5, 5, {100, 100, 100, 128}},
      {true, 0.25, 5, {150, 150, 150, 191}},  // centre: 1 - strength
      {true, 1, 9, {200, 200, 200, 255}},     // at the radius t = 0
  };
  for (const Case& c : cases) {
    RgbaBytes px = solid(11, 11);
    eraseDiskOnRgba(px, 11, 11, {5, 5}, c.soft, 4, c.strength);
    EXPECT_EQ(at(px, 11, c.x, 5), c.expected) << c.soft << " " << c.strength << " " << c.x;
  }
  RgbaBytes px = solid(3, 3);
  EXPECT_FALSE(eraseDiskOnRgba(px, 3, 3, {1, 1}, false, 0.4, 1));
  EXPECT_EQ(px, solid(3, 3));
  // A disk hanging over the border erases only the pixels inside.
  EXPECT_TRUE(eraseDiskOnRgba(px, 3, 3, {0, 0}, false, 1, 1));
  EXPECT_EQ(at(px, 3, 1, 1), (std::array<std::uint8_t, 4>{200, 200, 200, 255}));
  EXPECT_EQ(at(px, 3, 1, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(EraseStamp, MaskShapesTheDab) {
  QImage tip(2, 1, QImage::Format_RGBA8888_Premultiplied);
  tip.setPixelColor(0, 0, QColor(0, 0, 0, 0));
  tip.setPixelColor(1, 0, QColor(255, 255, 255, 255));
  const auto mask = loadEraserStampMask(tip);
  ASSERT_TRUE(mask && mask->isUsable());
  EXPECT_EQ(mask->sampleAt(0.25, 0.5), 0);
  EXPECT_EQ(mask->sampleAt(0.75, 0.5), 255);
  EXPECT_EQ(mask->sampleAt(1.0, 0.5), 0);
  EXPECT_FALSE(loadEraserStampMask(QImage(1025, 1025, QImage::Format_ARGB32)));

  RgbaBytes px = solid(9, 9);
  EXPECT_TRUE(eraseStampOnRgba(px, 9, 9, {4, 4}, *mask, 2, 1, false));
  EXPECT_EQ(at(px, 9, 3, 4),
            (std::array<std::uint8_t, 4>{200, 200, 200, 255}));  // left half of the tip is empty
  EXPECT_EQ(at(px, 9, 5, 4), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(eraseStampOnRgba(px, 9, 9, {4, 4}, EraserStampMask{}, 2, 1, false));
}

TEST(EraseLine, StartOutsideErasesOnlyAtTheEnd) {
  auto e = element({0, 0}, {20, 20}, 20, 20);
  RgbaBytes px = solid(20, 20);
  EXPECT_TRUE(eraseLineOnImageRgba(*e, px, 20, 20, {-30, 10.5}, {10.5, 10.5}, false, 1, 1));
  EXPECT_EQ(at(px, 20, 10, 10)[3], 0);
  EXPECT_EQ(at(px, 20, 5, 10)[3], 255);
  // Both ends inside: dabs every 2 pixels up to the end.
  px = solid(20, 20);
  eraseLineOnImageRgba(*e, px, 20, 20, {2.5, 2.5}, {12.5, 2.5}, false, 1, 1);
  for (int x = 2; x <= 12; ++x) EXPECT_EQ(at(px, 20, x, 2)[3], 0) << x;
  EXPECT_EQ(at(px, 20, 14, 2)[3], 255);
}

TEST(EraseStrokeOnPads, ReportsOnlyPadsWhosePixelsChanged) {
  auto hit = element({0, 0}, {20, 20}, 20, 20);
  auto missed = element({100, 0}, {20, 20}, 20, 20);
  auto locked = element({0, 0}, {20, 20}, 20, 20);
  locked->locked = true;
  EraserScratchPads pads;
  for (const auto& e : {hit, missed, locked}) pads[e->id] = *loadEraserImageScratchPad(*hit);
  const std::vector<ImageElementPtr> images{hit, missed, locked};

  const auto ids =
      eraseStrokeOnEraserScratchPads(images, pads, eraser({{2, 2}, {10, 10}}, 2), 1, nullptr, 0.1);
  EXPECT_EQ(ids, std::set<QString>{hit->id});
  EXPECT_EQ(pads[missed->id].rgba, solid(20, 20));
  EXPECT_EQ(pads[locked->id].rgba, solid(20, 20));

  EXPECT_TRUE(eraseStrokeOnEraserScratchPads(images, pads, eraser({{500, 500}}, 2), 0, nullptr, 0.1).empty());
  // Erasing pixels that are already clear changes nothing and reports nothing.
  EXPECT_TRUE(
      eraseStrokeOnEraserScratchPads(images, pads, eraser({{2, 2}, {10, 10}}, 2), 1, nullptr, 0.1).empty());
  EXPECT_TRUE(eraseStrokeOnEraserScratchPads(images, pads, DrawStroke{}, 0, nullptr, 0.1).empty());
}

TEST(EraseStrokeOnPads, OnlySegmentsFromTheFirstIndexAreErased) {
  auto e = element({0, 0}, {20, 20}, 20, 20);
  EraserScratchPads pads{{e->id, *loadEraserImageScratchPad(*e)}};
  eraseStrokeOnEraserScratchPads({e}, pads, eraser({{2, 2}, {2, 10}, {15, 10}}, 1), 2, nullptr, 0.1);
  const RgbaBytes& px = pads[e->id].rgba;
  EXPECT_EQ(at(px, 20, 2, 6)[3], 255);
  EXPECT_EQ(at(px, 20, 8, 10)[3], 0);
}

TEST(ScratchPads, LoadRefusesLockedAndMissingBitmaps) {
  auto e = element({0, 0}, {20, 20}, 4, 3);
  const auto pad = loadEraserImageScratchPad(*e);
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->width, 4);
  EXPECT_EQ(pad->rgba, solid(4, 3));
  e->locked = true;
  EXPECT_FALSE(loadEraserImageScratchPad(*e));
  e->locked = false;
  e->image.reset();
  EXPECT_FALSE(loadEraserImageScratchPad(*e));
}

TEST(ScratchPads, FlushingTwiceKeepsTheBitmapFromBeforeTheGesture) {
  auto e = element({0, 0}, {20, 20}, 20, 20);
  const QImage original = *e->image;
  EraserScratchPads pads{{e->id, *loadEraserImageScratchPad(*e)}};
  RetiredBitmaps retired;
  EXPECT_FALSE(flushEraserScratchPadsToImages({e}, pads, {}, retired));

  auto ids = eraseStrokeOnEraserScratchPads({e}, pads, eraser({{5, 5}}, 2), 0, nullptr, 0.1);
  EXPECT_TRUE(flushEraserScratchPadsToImages({e}, pads, ids, retired));
  const qint64 firstErased = e->image->cacheKey();
  ids = eraseStrokeOnEraserScratchPads({e}, pads, eraser({{15, 15}}, 2), 0, nullptr, 0.1);
  EXPECT_TRUE(flushEraserScratchPadsToImages({e}, pads, ids, retired));

  ASSERT_EQ(retired.size(), 1u);
  EXPECT_EQ(retired.at(e->id).cacheKey(), original.cacheKey());
  EXPECT_NE(e->image->cacheKey(), firstErased);
  EXPECT_EQ(uiImageToRgbaBytes(*e->image), pads[e->id].rgba);
}

TEST(CloneStamp, CopiesFromTheSourceOffsetSoftly) {
  RgbaBytes px = solid(20, 10, 0, 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 5; ++x) {
      const size_t i = (y * 20 + x) * 4;
      px[i] = px[i + 3] = 200;
    }
  }
  cloneStampDiskOnRgba(px, 20, 10, {12, 5}, 3, {12, 5}, {2, 5});
  EXPECT_EQ(at(px, 20, 12, 5), (std::array<std::uint8_t, 4>{180, 0, 0, 180}));  // w = 0.9 at the centre
  EXPECT_EQ(at(px, 20, 15, 5), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));      // t = 0 at the radius
  EXPECT_GT(at(px, 20, 13, 5)[3], 0);

  auto e = element({0, 0}, {20, 10}, 20, 10);
  RgbaBytes copy = px;
  cloneStampLineOnImageRgba(*e, copy, 20, 10, {10, 5}, {25, 5}, 3, {10, 5}, {2, 5});
  EXPECT_EQ(copy, px);
  cloneStampLineOnImageRgba(*e, copy, 20, 10, {10, 2}, {18, 2}, 3, {10, 5}, {2, 5});
  EXPECT_NE(copy, px);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(EraseThroughPicture, HardDisksClearAndSoftOnesFade) {
  auto e = element({0, 0}, {20, 20}, 20, 20);
  const QImage original = *e->image;
  RetiredBitmaps retired;
  EXPECT_TRUE(eraseStrokeOnImageCanvas(*e, eraser({{10, 10}}, 3), 0, retired));
  const auto px = *uiImageToRgbaBytes(*e->image);
  EXPECT_EQ(at(px, 20, 10, 10), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(at(px, 20, 1, 1), (std::array<std::uint8_t, 4>{200, 200, 200, 255}));
  EXPECT_EQ(retired.at(e->id).cacheKey(), original.cacheKey());

  auto soft = element({0, 0}, {20, 20}, 20, 20);
  DrawStroke s = eraser({{10, 10}}, 3, 0.5);
  s.softEraser = true;
  EXPECT_TRUE(eraseStrokeOnImageCanvas(*soft, s, 0, retired));
  const int a = at(*uiImageToRgbaBytes(*soft->image), 20, 10, 10)[3];
  EXPECT_GT(a, 60);
  EXPECT_LT(a, 255);
}

TEST(EraseThroughPicture, MissesAndLockedImagesKeepTheirBitmap) {
  auto e = element({0, 0}, {20, 20}, 20, 20);
  auto locked = element({0, 0}, {20, 20}, 20, 20);
  locked->locked = true;
  const qint64 key = e->image->cacheKey();
  RetiredBitmaps retired;
  EXPECT_FALSE(eraseStrokeOnImagesCanvas({e, locked}, eraser({{50, 50}}, 3), 0, retired));
  EXPECT_FALSE(eraseStrokeOnImagesCanvas({e, locked}, eraser({{50, 50}, {60, 60}}, 3), 1, retired));
  EXPECT_EQ(e->image->cacheKey(), key);
  EXPECT_TRUE(eraseStrokeOnImagesCanvas({e, locked}, eraser({{50, 50}, {10, 10}}, 3), 1, retired));
  EXPECT_NE(e->image->cacheKey(), key);
  EXPECT_EQ(retired.size(), 1u);
}

TEST(RasterConversions, PictureToPngRendersAtTheGivenSize) {
  RecordingCanvas canvas;
  canvas.drawRect(QRectF(0, 0, 4, 4), CanvasPaint::fill(0xFFFF0000));
  const CanvasPicture picture = canvas.finishRecording();
  EXPECT_FALSE(pictureToPngBytes(picture, 0, 3));
  const auto png = pictureToPngBytes(picture, 4, 3);
  ASSERT_TRUE(png);
  QImage back;
  ASSERT_TRUE(back.loadFromData(*png, "PNG"));
  EXPECT_EQ(back.size(), QSize(4, 3));
  EXPECT_EQ(back.pixelColor(2, 2), QColor(255, 0, 0));
}

}  // namespace
}  // namespace orv
