#include "orv_canvas_ui/src/features/design/screen/session/design_screen_capture_gallery.h"

#include <gtest/gtest.h>

#include <map>

namespace orv::ui {
namespace capture_gallery_test {

TEST(CaptureGalleryItems, StoredCapturesComeBackFinishedAndWithoutEmptyReads) {
  const std::map<QString, QByteArray> blobs{{QStringLiteral("captures/a.jpg"), QByteArray("A")},
                                            {QStringLiteral("captures/s.jpg"), QByteArray("S0")},
                                            {QStringLiteral("captures/s_1.jpg"), QByteArray("S1")}};
  const BlobReader read = [&](const QString& ref) -> std::optional<QByteArray> {
    const auto found = blobs.find(ref);
    return found == blobs.end() ? std::nullopt : std::optional(found->second);
  };
  CaptureRecord final;
  final.id = QStringLiteral("photo_1");
  final.kind = QStringLiteral("finalPhoto");
  final.file = QStringLiteral("captures/a.jpg");
  final.createdAt = 1'700'000'000'000;
  final.bokeh = 0.3;
  CaptureRecord missing = final;
  missing.id = QStringLiteral("photo_2");
  missing.file = QStringLiteral("captures/gone.jpg");
  CaptureRecord scan;
  scan.id = QStringLiteral("scan_3");
  scan.kind = QStringLiteral("scanShot");
  scan.file = QStringLiteral("captures/s.jpg");
  scan.shots = {QStringLiteral("captures/s.jpg"), QStringLiteral("captures/gone_1.jpg"),
                QStringLiteral("captures/s_1.jpg")};
  CaptureRecord odd = final;
  odd.id = QStringLiteral("photo_4");
  odd.kind = QStringLiteral("selfie");
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
  odd.createdAt.reset();

  const std::vector<StencilPhotoAiItem> items = captureGalleryItems({final, missing, scan, odd}, read, now);
  ASSERT_EQ(items.size(), 3u) << "a capture whose file reads nothing is skipped";
  EXPECT_EQ(items[0].kind, StencilPhotoAiKind::finalPhoto);
  EXPECT_EQ(items[0].createdAt.toMSecsSinceEpoch(), 1'700'000'000'000);
  EXPECT_EQ(items[0].bokeh, 0.3);
  EXPECT_EQ(items[0].status, AiJobStatus::succeeded);
  EXPECT_EQ(items[1].shots, (std::vector<QByteArray>{"S0", "S1"}));
  EXPECT_EQ(items[2].kind, StencilPhotoAiKind::guides);
  EXPECT_EQ(items[2].createdAt, now);

  // Kept again, a scan names each of its shots and any other kind its photo.
  const CaptureToPersist kept = captureOf(items[1]);
  EXPECT_EQ(kept.record.kind, QStringLiteral("scanShot"));
  EXPECT_EQ(kept.shots.size(), 2u);
  EXPECT_EQ(captureOf(items[0]).shots, std::vector<QByteArray>{"A"});
}

}  // namespace capture_gallery_test
}  // namespace orv::ui
