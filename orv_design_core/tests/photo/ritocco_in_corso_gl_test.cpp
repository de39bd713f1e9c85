// A retouch stroke's live picture, kept while the stroke grows, against the stroke drawn
// whole; and the software rasteriser told apart from a graphics processor.

#include "orv_design_core/src/photo/ritocco_in_corso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orv_design_core/src/photo/maschera_della_zona.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

QImage stripedPhoto(QSize size) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      out.setPixel(x, y, qRgb((x * 3) & 255, (y * 5) & 255, (x * y) & 255));
  return out;
}

TEST(RetouchStrokeKeptWhileItGrows, EveryPointShowsWhatTheWholeStrokeShows) {
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  PhotoGpu::ensureLoaded();
  ASSERT_TRUE(PhotoGpu::ready());
  const QImage image = stripedPhoto(QSize(150, 100));
  struct Case {
    RitoccoStrumento tool;
    double softness;
    bool pen;
  };
  for (const Case c :
       {Case{RitoccoStrumento::schiarisci, 0.6, false}, Case{RitoccoStrumento::scurisci, 0, true},
        Case{RitoccoStrumento::sfoca, 1, false}, Case{RitoccoStrumento::nitidezza, 0.3, true},
        Case{RitoccoStrumento::correttore, 0.6, false}}) {
    SCOPED_TRACE("tool " + std::to_string(int(c.tool)) + (c.pen ? " with a pen" : ""));
    RitoccoInCorso kept(image, ToneRange::medi, c.tool, 0.7, c.softness);
    ZonaTratto stroke;
    stroke.raggio = 0.06;
    stroke.punti = {{0.2, 0.3}};
    if (c.pen) stroke.pressioni = std::vector<double>{0.5};
    for (int i = 0; i < 8; ++i) {
      if (i > 0) stroke = stroke.conPunto({0.2 + 0.08 * i, 0.3 + 0.25 * std::sin(i)}, 0.2 + 0.1 * i);
      const std::optional<QImage> live = kept.aggiorna(stroke);
      const std::optional<QImage> whole =
          RitoccoGpu::applica(image, stroke, ToneRange::medi, c.tool, 0.7, c.softness);
      ASSERT_TRUE(live && whole);
      ASSERT_EQ(live->convertToFormat(whole->format()), *whole) << "point " << i;
    }
  }
  EXPECT_FALSE(
      RitoccoInCorso(image, ToneRange::medi, RitoccoStrumento::sfumino, 0.5, 0.5).aggiorna(ZonaTratto{}));
}

TEST(PhotoGpuRenderer, ASoftwareRasteriserIsNotAGraphicsProcessor) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                           "Microsoft Basic Render Driver", "GDI Generic", "SwiftShader Device (Subzero)"})
    EXPECT_TRUE(PhotoGpu::_rendererSoftware(QString::fromLatin1(name))) << name;
  for (const char* name : {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "AMD Radeon RX 6600",
                           "Mesa Intel(R) UHD Graphics 620", "Apple M1"})
    EXPECT_FALSE(PhotoGpu::_rendererSoftware(QString::fromLatin1(name))) << name;
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  PhotoGpu::ensureLoaded();
  ASSERT_TRUE(PhotoGpu::ready());
  PhotoGpu::_fingiRenderer(false);
  EXPECT_TRUE(PhotoGpu::accelerated());
  PhotoGpu::_fingiRenderer(true);
  EXPECT_FALSE(PhotoGpu::accelerated());
  PhotoGpu::_fingiRenderer(std::nullopt);
}

}  // namespace
}  // namespace orv
