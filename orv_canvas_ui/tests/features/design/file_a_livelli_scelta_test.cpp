#include "orv_canvas_ui/src/features/design/file_a_livelli_scelta.h"

#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
}  // namespace orv::ui
