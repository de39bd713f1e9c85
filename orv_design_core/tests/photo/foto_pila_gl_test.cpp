// The adjustment stack, the hand stencil and the retouch effects on the GPU, against the
// CPU stack and with shaders missing.

#include "orv_design_core/src/photo/foto_pila.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/ritocco_gpu.h"
#include "orv_design_core/src/photo/stencil_manuale.h"
#include "orv_design_core/tests/photo/photo_pixels.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using testing::grey;
using testing::rgba;

// Loads the photo shaders from an asset root lacking some of them.
class Shaders {
 public:
  explicit Shaders(std::initializer_list<const char*> leftOut = {}) {
    std::filesystem::create_directories(dir_.path() / "shaders");
    for (const auto& [name, floats] : PhotoGpu::shaders()) {
      const std::string file = name.toStdString();
      if (std::find(leftOut.begin(), leftOut.end(), file) != leftOut.end()) continue;
      std::filesystem::copy_file(orv::testing::sourceDir() / "assets" / "shaders" / (file + ".frag"),
                                 dir_.path() / "shaders" / (file + ".frag"));
    }
    AssetStore::instance().setRoot(dir_.path());
    PhotoGpu::_ricomincia();
    PhotoGpu::ensureLoaded();
  }
  ~Shaders() {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    PhotoGpu::_ricomincia();
  }

 private:
  orv::testing::TempDir dir_;
};

// Left half: a contour zone; the second step brightens everywhere and posterizes.
std::vector<FotoRegolazione> twoSteps() {
  FotoRegolazione zoned;
  zoned.adjustments.params.contrast = 0.6;
  zoned.adjustments.filters.tonalita = 60;
  ZonaTratto left;
  left.tipo = ZonaTipo::contorno;
  left.punti = {QPointF(0, 0), QPointF(0.5, 0), QPointF(0.5, 1), QPointF(0, 1)};
  zoned.zona = ZonaMaschera{}.conTratto(left);
  FotoRegolazione whole;
  whole.adjustments.params.brightness = 0.3;
  whole.adjustments.filters.posterizza = 6;
  return {zoned, whole};
}

QImage hues() {
  QImage image(40, 30, QImage::Format_RGBA8888);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) image.setPixelColor(x, y, QColor::fromHsv((x * 9) % 360, 200, 90 + y * 5));
  return image;
}

TEST(FotoPilaGpu, TheStackRendersAlikeOnTheGpuAndTheCpu) {
  std::optional<QImage> cpu;
  {
    Shaders none({"photo_adjust", "photo_color"});
    ASSERT_FALSE(PhotoGpu::ready());
    cpu = orv::testing::waitTask(FotoPila::rendi(hues(), twoSteps()));
  }
  Shaders all;
  ASSERT_TRUE(PhotoGpu::ready());
  const std::optional<QImage> gpu = FotoPila::rendiGpu(hues(), twoSteps(), 1);
  const std::optional<QImage> mixed = orv::testing::waitTask(FotoPila::rendi(hues(), twoSteps()));
  ASSERT_TRUE(cpu && gpu && mixed);
  int worst = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      for (int c = 0; c < 4; ++c) {
        worst =
            std::max(worst, std::abs(rgba(*gpu, x, y)[std::size_t(c)] - rgba(*cpu, x, y)[std::size_t(c)]));
        EXPECT_EQ(rgba(*gpu, x, y), rgba(*mixed, x, y));
      }
  // Posterized levels sit 51 apart: a one-level difference before them may move a pixel to
  // the next level.
  EXPECT_LE(worst, 51);
  EXPECT_NE(rgba(*gpu, 5, 10), rgba(*gpu, 35, 10));
}

TEST(FotoPilaGpu, AStepWhoseColourShaderIsMissingRendersOnTheCpu) {
  Shaders withoutColour({"photo_color"});
  ASSERT_TRUE(PhotoGpu::ready());
  EXPECT_FALSE(FotoPila::rendiGpu(hues(), twoSteps(), 1));
  const std::optional<QImage> out = orv::testing::waitTask(FotoPila::rendi(hues(), twoSteps()));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), QSize(40, 30));
}

TEST(StencilManualeGpu, InkOnTransparentOrNoneWithoutBothShaders) {
  Shaders all;
  // A dark square whose inside lies five detail radii from its edges.
  QImage image = grey(64, 64, 240);
  for (int y = 12; y < 52; ++y)
    for (int x = 12; x < 52; ++x) image.setPixelColor(x, y, QColor(20, 20, 20));
  // Lines only where the tone is darker than around it: the square's edge, not its inside.
  StencilManualeParams p = *StencilManualeParams::preset(StencilModo::contorni);
  p.dettagli = 1;
  p.ombre = true;
  const std::optional<QImage> stencil = StencilManuale::render(image, p, 1);
  ASSERT_TRUE(stencil);
  EXPECT_EQ(stencil->size(), image.size());
  EXPECT_EQ(rgba(*stencil, 1, 1)[3], 0);      // paper
  EXPECT_GT(rgba(*stencil, 32, 32)[3], 128);  // the dark square is shaded
  EXPECT_EQ(rgba(*stencil, 32, 32)[0], 0);
  const std::optional<QImage> lines = StencilManuale::render(image, p, 1, StencilParte::linee);
  ASSERT_TRUE(lines);
  EXPECT_EQ(rgba(*lines, 32, 32)[3], 0);  // the shadow is not in the lines layer
  EXPECT_GT(rgba(*lines, 13, 32)[3], 128);
  const std::optional<QImage> shadows = StencilManuale::render(image, p, 1, StencilParte::ombre);
  ASSERT_TRUE(shadows);
  EXPECT_EQ(rgba(*shadows, 1, 1)[3], 0);
  EXPECT_GT(rgba(*shadows, 32, 32)[3], 128);
  {
    Shaders half({"stencil_edges"});
    EXPECT_FALSE(PhotoGpu::stencilReady());
    EXPECT_FALSE(StencilManuale::render(image, p, 1));
  }
}

TEST(RitoccoGpuTest, LightensInsideTheStrokeOnlyAndNeedsItsShaders) {
  Shaders all;
  const QImage image = grey(40, 40, 128);
  ZonaTratto stroke;
  stroke.punti = {QPointF(0.25, 0.5), QPointF(0.75, 0.5)};
  stroke.raggio = 0.1;
  const std::optional<QImage> lighter =
      RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::schiarisci, 1, 0);
  ASSERT_TRUE(lighter);
  EXPECT_NEAR(rgba(*lighter, 20, 20)[0], 168, 1);
  EXPECT_EQ(rgba(*lighter, 20, 2)[0], 128);
  const std::optional<QImage> half =
      RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::schiarisci, 0.5, 0);
  EXPECT_NEAR(rgba(*half, 20, 20)[0], 148, 1);
  EXPECT_FALSE(RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::sfumino, 1, 0));
  for (RitoccoStrumento tool :
       {RitoccoStrumento::sfoca, RitoccoStrumento::nitidezza, RitoccoStrumento::correttore})
    EXPECT_TRUE(RitoccoGpu::applica(image, stroke, ToneRange::medi, tool, 1, 0.5));

  // Healing a dark spot brings its surroundings in.
  QImage spotted = image;
  for (int y = 18; y < 22; ++y)
    for (int x = 18; x < 22; ++x) spotted.setPixelColor(x, y, QColor(0, 0, 0));
  ZonaTratto dab;
  dab.punti = {QPointF(0.5, 0.5)};
  dab.raggio = 0.08;
  const std::optional<QImage> healed =
      RitoccoGpu::applica(spotted, dab, ToneRange::medi, RitoccoStrumento::correttore, 1, 0);
  ASSERT_TRUE(healed);
  EXPECT_NEAR(rgba(*healed, 20, 20)[0], 128, 3);

  Shaders partial({"photo_heal", "photo_unsharp"});
  EXPECT_FALSE(RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::correttore, 1, 0));
  EXPECT_FALSE(RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::nitidezza, 1, 0));
  EXPECT_TRUE(RitoccoGpu::applica(image, stroke, ToneRange::medi, RitoccoStrumento::scurisci, 1, 0));
}

}  // namespace
}  // namespace orv
