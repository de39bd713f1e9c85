#include "orv_canvas_ui/src/features/design/state/eraser_image_erase.h"

#include <gtest/gtest.h>

#include <QColor>

namespace orv::ui {
namespace {

// A 100 × 100 opaque image placed at `x`, one scene unit per pixel.
ImageElementPtr opaqueImage(double x) {
  auto e = std::make_shared<ImageElement>();
  QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(200, 30, 30));
  e->image = img;
  e->position = QPointF(x, 0);
  e->size = QSizeF(100, 100);
  return e;
}

DrawStroke eraserThrough(std::initializer_list<QPointF> points) {
  DrawStroke s;
  s.isEraser = true;
  s.width = 10;
  for (QPointF p : points) s.points.emplace_back(p, 1.0);
  return s;
}

int alphaAt(const ImageElement& e, int x, int y) {
  return qAlpha(e.image->pixel(x, y));
}

TEST(EraserImageErase, ATapErasesOneStamp) {
  const std::vector<ImageElementPtr> images{opaqueImage(0)};
  EraserImageErase erase;
  EXPECT_TRUE(erase.touch(images, eraserThrough({{50, 50}}), nullptr, 0.22, true));
  EXPECT_EQ(erase.lastProcessed(), 0);
  EXPECT_LT(alphaAt(*images[0], 50, 50), 255);
  EXPECT_EQ(alphaAt(*images[0], 50, 80), 255);
  EXPECT_EQ(alphaAt(*images[0], 80, 50), 255);
  EXPECT_FALSE(erase.hasPads());
}

TEST(EraserImageErase, GrowingStrokeStampsEachSegmentOnceAndFlushesLater) {
  const std::vector<ImageElementPtr> images{opaqueImage(0)};
  const QImage before = *images[0]->image;
  EraserImageErase erase;
  DrawStroke stroke = eraserThrough({{10, 50}, {30, 50}});
  EXPECT_FALSE(erase.touch(images, stroke, nullptr, 0.22, false));
  EXPECT_EQ(erase.lastProcessed(), 1);
  EXPECT_EQ(erase.dirty(), std::set<QString>{images[0]->id});
  EXPECT_EQ(*images[0]->image, before) << "pads only; the image changes at the flush";
  // No new segment: nothing to stamp.
  EXPECT_FALSE(erase.touch(images, stroke, nullptr, 0.22, false));
  stroke.points.emplace_back(QPointF(70, 50), 1.0);
  erase.touch(images, stroke, nullptr, 0.22, false);
  EXPECT_EQ(erase.lastProcessed(), 2);
  EXPECT_TRUE(erase.flush(images));
  EXPECT_TRUE(erase.dirty().empty());
  for (int x : {10, 30, 50, 70}) EXPECT_LT(alphaAt(*images[0], x, 50), 255) << x;
  EXPECT_EQ(alphaAt(*images[0], 90, 50), 255);
  EXPECT_FALSE(erase.flush(images)) << "nothing dirty";
}

TEST(EraserImageErase, AFlushAskedDuringAFlushRunsAfterIt) {
  const std::vector<ImageElementPtr> images{opaqueImage(0)};
  EraserImageErase erase;
  DrawStroke stroke = eraserThrough({{10, 20}, {30, 20}});
  erase.touch(images, stroke, nullptr, 0.22, false);
  int flushes = 0;
  bool askedAgain = false;
  const EraserImageErase::Changed onChanged = [&] {
    ++flushes;
    if (askedAgain) return;
    askedAgain = true;
    stroke.points.emplace_back(QPointF(30, 80), 1.0);
    erase.touch(images, stroke, nullptr, 0.22, false);
    EXPECT_FALSE(erase.flush(images)) << "a flush is running";
  };
  EXPECT_TRUE(erase.flush(images, onChanged));
  EXPECT_EQ(flushes, 2);
  EXPECT_TRUE(erase.dirty().empty());
  EXPECT_LT(alphaAt(*images[0], 30, 80), 255);
}

TEST(EraserImageErase, AGestureOverTwoImagesKeepsBothAndRevertPutsBothBack) {
  const std::vector<ImageElementPtr> images{opaqueImage(0), opaqueImage(100)};
  const QImage left = *images[0]->image;
  const QImage right = *images[1]->image;
  const DrawStroke stroke = eraserThrough({{50, 50}, {150, 50}});
  {
    EraserImageErase erase;
    EXPECT_TRUE(erase.touch(images, stroke, nullptr, 0.22, true));
    const RetiredBitmaps kept = erase.takePreErase();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.at(images[0]->id), left);
    EXPECT_EQ(kept.at(images[1]->id), right);
    images[0]->image = left;
    images[1]->image = right;
  }
  EraserImageErase erase;
  erase.touch(images, stroke, nullptr, 0.22, false);
  erase.flush(images);
  EXPECT_NE(*images[1]->image, right);
  EXPECT_TRUE(erase.revert(images));
  EXPECT_EQ(*images[0]->image, left);
  EXPECT_EQ(*images[1]->image, right);
  EXPECT_TRUE(erase.takePreErase().empty());
  EXPECT_EQ(erase.lastProcessed(), -1);
}

TEST(EraserImageErase, LockedImagesKeepTheirPixels) {
  const std::vector<ImageElementPtr> images{opaqueImage(0)};
  images[0]->locked = true;
  const QImage before = *images[0]->image;
  EraserImageErase erase;
  EXPECT_FALSE(erase.touch(images, eraserThrough({{10, 50}, {90, 50}}), nullptr, 0.22, true));
  EXPECT_EQ(*images[0]->image, before);
  EXPECT_TRUE(erase.takePreErase().empty());
}

}  // namespace
}  // namespace orv::ui
