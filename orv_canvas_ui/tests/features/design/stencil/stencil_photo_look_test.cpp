#include "orv_canvas_ui/src/features/design/stencil/stencil_photo_look.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>

#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A photo with every grey level across its columns and colour down its rows, as PNG.
QByteArray lookPhotoPng() {
  QImage image(256, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, (x + y * 8) % 256, (255 - x + y) % 256));
  return imageToPngBytes(image).value_or(QByteArray());
}

TEST(StencilPhotoLook, NoLookOrNothingToReadAnswersTheSameBytes) {
  const QByteArray photo = lookPhotoPng();
  ASSERT_FALSE(photo.isEmpty());
  EXPECT_EQ(orv::testing::waitTask(applyStencilPhotoAdjust(photo, stencilPhotoLook(0, 0))), photo);
  const QByteArray notAPhoto = QByteArrayLiteral("not a photo");
  EXPECT_EQ(orv::testing::waitTask(applyStencilPhotoAdjust(notAPhoto, stencilPhotoLook(0.5, 0.2))),
            notAPhoto);
  // Pixels that do not make the job's size encode to nothing (and the caller keeps its photo).
  EXPECT_TRUE(_encodeAdjustedJpg({.rgba = std::vector<std::uint8_t>(10), .width = 4, .height = 4}).isEmpty());
}

TEST(StencilPhotoLook, TheLookIsStoredAsJpegOfTheSameSizeWithTheBlackPointAtMostPointNine) {
  const QByteArray photo = lookPhotoPng();
  const QByteArray capped =
      orv::testing::waitTask(applyStencilPhotoAdjust(photo, stencilPhotoLook(0.3, 0.95)));
  EXPECT_EQ(orv::testing::waitTask(applyStencilPhotoAdjust(photo, stencilPhotoLook(0.3, 0.9))), capped);
  ASSERT_TRUE(capped.startsWith("\xFF\xD8"));  // a JPEG, from a PNG
  QImage out;
  ASSERT_TRUE(out.loadFromData(capped));
  EXPECT_EQ(out.size(), QSize(256, 32));
  // Black point 0.9 plus 0.3 x 0.18 of lift: the darks at the lift, white stays white.
  EXPECT_NEAR(qRed(out.pixel(100, 0)), 14, 3);
  EXPECT_NEAR(qRed(out.pixel(255, 0)), 255, 3);
}

TEST(StencilPhotoLook, ThePreviewFiltersMatchTheStoredPhotoWithinOneStep) {
  struct Case {
    double brightness, blackPoint;
  };
  // Lifted and lowered, crushed darks, both at once (where one matrix of both would be far off).
  const Case cases[] = {{0, 0.2}, {1, 0}, {-1, 0}, {1, 0.5}, {-0.5, 0.3}, {0.4, 0.95}, {0.2, 0.0005}};
  for (const Case& c : cases) {
    PhotoEditJob job = PhotoEditJob::of(stencilPhotoLook(c.brightness, c.blackPoint));
    job.width = 256;
    job.height = 1;
    for (int v = 0; v < 256; ++v)
      job.pixels.insert(job.pixels.end(), {std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v / 2), 255});
    const std::vector<std::uint8_t> stored = PhotoEditProcessor::_processPhoto(job);
    const std::array<CanvasColorFilter, 2> filters = stencilLookFilters(c.brightness, c.blackPoint);
    int largest = 0;
    for (int v = 0; v < 256; ++v) {
      const std::uint8_t* in = &job.pixels[std::size_t(v) * 4];
      const std::uint32_t argb = 0xFF000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
      const std::uint32_t shown = filters[1].apply(filters[0].apply(argb));
      const std::uint8_t* s = &stored[std::size_t(v) * 4];
      largest = std::max({largest, std::abs(int((shown >> 16) & 0xFF) - s[0]),
                          std::abs(int((shown >> 8) & 0xFF) - s[1]), std::abs(int(shown & 0xFF) - s[2])});
    }
    EXPECT_LE(largest, 1) << "brightness " << c.brightness << " black point " << c.blackPoint;
  }
}

}  // namespace
}  // namespace orv::ui
