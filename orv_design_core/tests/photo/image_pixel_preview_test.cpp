#include "orv_design_core/src/photo/image_pixel_preview.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

QImage filled(quint32 argb) {
  QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb);
  return image;
}

TEST(ImagePixelPreview, AnswersOnlyItsTargetWhileNotShowingTheOriginal) {
  ImagePixelPreview preview;
  int notified = 0;
  preview.addListener([&] { ++notified; });
  EXPECT_FALSE(preview.imageFor(QStringLiteral("a")));
  preview.show(QStringLiteral("a"), filled(0xFFFF0000));
  ASSERT_TRUE(preview.imageFor(QStringLiteral("a")));
  EXPECT_EQ(preview.imageFor(QStringLiteral("a"))->pixel(0, 0), 0xFFFF0000u);
  EXPECT_FALSE(preview.imageFor(QStringLiteral("b")));
  preview.showOriginal(true);
  EXPECT_FALSE(preview.imageFor(QStringLiteral("a")));
  preview.showOriginal(true);  // unchanged: no notification
  EXPECT_EQ(notified, 2);
  preview.showOriginal(false);
  EXPECT_TRUE(preview.imageFor(QStringLiteral("a")));
  EXPECT_EQ(notified, 3);
}

TEST(ImagePixelPreview, ClearNotifiesOnlyWhenSomethingWasHeld) {
  ImagePixelPreview preview;
  int notified = 0;
  preview.addListener([&] { ++notified; });
  preview.clear();
  EXPECT_EQ(notified, 0);
  preview.show(QStringLiteral("a"), filled(0xFF00FF00));
  preview.showOriginal(true);
  preview.clear();
  EXPECT_EQ(notified, 3);
  EXPECT_FALSE(preview.targetId());
  EXPECT_FALSE(preview.showingOriginal());
  preview.show(QStringLiteral("a"), filled(0xFF00FF00));
  EXPECT_TRUE(preview.imageFor(QStringLiteral("a")));  // the original flag was reset by clear
}

}  // namespace
}  // namespace orv
