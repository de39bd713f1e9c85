#include "orv_canvas_ui/src/features/design/codec/file_a_livelli_scelta.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QImage>

#include "platform/testing/fake_file_picker.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(FileALivelliScelta, ReaderEntryGivesCanvasSizedPngLayers) {
  QByteArray rgba(3 * 2 * 4, '\0');
  rgba[0] = char(255);
  rgba[3] = char(255);  // one opaque red pixel at (0, 0)
  ScritturaFileALivelli record{3, 2, {LivelloFile{"Linee", rgba, 0.5, false, ImageBlendMode::screen}}};
  const std::optional<QByteArray> file = scriviFileALivelliDa(record);
  ASSERT_TRUE(file);
  const std::optional<std::vector<LivelloPng>> layers = livelliDaFile(*file);
  ASSERT_TRUE(layers);
  ASSERT_EQ(layers->size(), 1u);
  const LivelloPng& layer = layers->front();
  EXPECT_EQ(layer.nome, QStringLiteral("Linee"));
  EXPECT_EQ(layer.fusione, ImageBlendMode::screen);
  EXPECT_FALSE(layer.visibile);
  EXPECT_NEAR(layer.opacita, 128 / 255.0, 1e-12);
  const QImage image = QImage::fromData(layer.png, "PNG");
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 255));
  EXPECT_EQ(image.pixelColor(2, 1).alpha(), 0);
  EXPECT_FALSE(livelliDaFile(QByteArray("8BPS")));
}

TEST(FileALivelliScelta, ThePickedFileComesAsTheBytesDeliveredElseReadFromItsPath) {
  orv::testing::TempDir dir;
  orv::testing::writeFileBytes(dir / "tavola.psd", "FROM DISK");
  orv::testing::FakeFilePicker picker;
  picker.answers.push_back(PickedFile{"a.psd", dir / "tavola.psd", QByteArray("DELIVERED")});
  picker.answers.push_back(PickedFile{"tavola.psd", dir / "tavola.psd", std::nullopt});
  EXPECT_EQ(QCoro::waitFor(scegliFileALivelli(picker)).value_or("none"), QByteArray("DELIVERED"));
  EXPECT_EQ(QCoro::waitFor(scegliFileALivelli(picker)).value_or("none"), QByteArray("FROM DISK"));
  ASSERT_EQ(picker.requests.size(), 2u);
  EXPECT_TRUE(picker.requests[0].withData);
}

TEST(FileALivelliScelta, NothingWhenCancelledEmptyOrUnreadable) {
  orv::testing::TempDir dir;
  orv::testing::FakeFilePicker picker;
  picker.answers.push_back(std::nullopt);                                 // cancelled
  picker.answers.push_back(PickedFile{"x", std::nullopt, std::nullopt});  // no file
  orv::testing::LogCapture log;
  EXPECT_FALSE(QCoro::waitFor(scegliFileALivelli(picker)));
  EXPECT_FALSE(QCoro::waitFor(scegliFileALivelli(picker)));
  EXPECT_TRUE(log.lines.isEmpty());

  picker.answers.push_back(PickedFile{"gone.psd", dir / "gone.psd", std::nullopt});
  EXPECT_FALSE(QCoro::waitFor(scegliFileALivelli(picker)));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].startsWith("[ZRDesign] file a livelli non letto: ")) << log.lines[0].toStdString();
}

TEST(FileALivelliScelta, APickedLayeredFileImportsItsLayers) {
  orv::testing::TempDir dir;
  QByteArray rgba(2 * 2 * 4, char(200));
  const std::optional<QByteArray> written =
      scriviFileALivelliDa({2, 2, {LivelloFile{"Ombra", rgba, 1.0, true, ImageBlendMode::multiply}}});
  ASSERT_TRUE(written);
  orv::testing::writeFileBytes(dir / "ombra.psd", written->toStdString());
  orv::testing::FakeFilePicker picker;
  picker.answers.push_back(PickedFile{"ombra.psd", dir / "ombra.psd", std::nullopt});
  const std::optional<QByteArray> bytes = QCoro::waitFor(scegliFileALivelli(picker));
  ASSERT_TRUE(bytes);
  const std::optional<std::vector<LivelloPng>> layers = livelliDaFile(*bytes);
  ASSERT_TRUE(layers);
  ASSERT_EQ(layers->size(), 1u);
  EXPECT_EQ(layers->front().nome, QStringLiteral("Ombra"));
  EXPECT_EQ(layers->front().fusione, ImageBlendMode::multiply);
}

}  // namespace
}  // namespace orv::ui
