// The photo shaders against their CPU twins: the same adjustments give the same pixels
// within one level; loading, missing shaders and the small image operations.

#include "orv_design_core/src/photo/photo_gpu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "orv_design_core/src/photo/photo_adjustments_cpu.h"
#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/tests/photo/photo_pixels.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using testing::rgba;

// An asset root holding the photo shaders but those left out, the rest at the given prefix.
class ShaderRoot {
 public:
  explicit ShaderRoot(std::vector<QString> leftOut = {}, const std::string& prefix = "") {
    std::filesystem::create_directories(dir_.path() / prefix / "shaders");
    for (const auto& [name, floats] : PhotoGpu::shaders()) {
      if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
      const std::string file = name.toStdString() + ".frag";
      std::filesystem::copy_file(orv::testing::sourceDir() / "assets" / "shaders" / file,
                                 dir_.path() / prefix / "shaders" / file);
    }
  }
  // Puts a file of this text in the root.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((dir_.path() / relative).parent_path());
    std::ofstream(dir_.path() / relative) << text;
  }
  // Loads afresh from this root.
  void load() const {
    AssetStore::instance().setRoot(dir_.path());
    PhotoGpu::_ricomincia();
    PhotoGpu::ensureLoaded();
  }

 private:
  orv::testing::TempDir dir_;
};

class PhotoGpuTest : public ::testing::Test {
 protected:
  void SetUp() override { ShaderRoot().load(); }
  void TearDown() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    PhotoGpu::_ricomincia();
  }
};

// Opaque pixels of every kind: greys, saturated hues, dark and light tones, noise.
QImage photo() {
  QImage image(24, 18, QImage::Format_RGBA8888);
  std::uint32_t s = 12345;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      s = s * 1664525u + 1013904223u;
      QColor c;
      if (y < 6)
        c = QColor::fromHsv((x * 15) % 360, 255, 255 - y * 30);
      else if (y < 12)
        c = QColor(x * 11, x * 11, x * 11);
      else
        c = QColor(int(s >> 24), int((s >> 16) & 0xff), int((s >> 8) & 0xff));
      image.setPixelColor(x, y, c);
    }
  return image;
}

int worstDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const auto p = rgba(a, x, y);
      const auto q = rgba(b, x, y);
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[std::size_t(c)] - q[std::size_t(c)]));
    }
  return worst;
}

TEST_F(PhotoGpuTest, EveryAdjustmentMatchesItsCpuTwinWithinOneLevel) {
  ASSERT_TRUE(PhotoGpu::ready());
  struct Case {
    const char* name;
    std::function<void(PhotoAdjustments&)> set;
  };
  const Case cases[] = {
      {"identity", [](PhotoAdjustments&) {}},
      {"brightness", [](PhotoAdjustments& a) { a.params.brightness = 0.5; }},
      {"contrast", [](PhotoAdjustments& a) { a.params.contrast = 1; }},
      {"saturation", [](PhotoAdjustments& a) { a.params.saturation = -1; }},
      {"highlights", [](PhotoAdjustments& a) { a.params.highlights = 1; }},
      {"shadows", [](PhotoAdjustments& a) { a.params.shadows = 1; }},
      {"warmth", [](PhotoAdjustments& a) { a.params.warmth = 1; }},
      {"black point", [](PhotoAdjustments& a) { a.params.blackPoint = 0.5; }},
      {"vignette", [](PhotoAdjustments& a) { a.params.vignette = 1; }},
      {"sharpness", [](PhotoAdjustments& a) { a.params.sharpness = 0.8; }},
      {"sliders together",
       [](PhotoAdjustments& a) {
         a.params = PhotoEditParams{0.2, 0.3, 0.4, -0.2, -0.5, 0.6, 0.3, -0.3, 0.5, 0.1};
       }},
      {"curves and levels",
       [](PhotoAdjustments& a) {
         a = a.withCurve(ToneChannel::master,
                         {QPointF(0, 0), QPointF(64, 46), QPointF(192, 212), QPointF(255, 255)});
         a = a.withCurve(ToneChannel::red, {QPointF(0, 20), QPointF(255, 230)});
         a.levels = ToneLevels{20, 230, 1.5, 0, 255};
       }},
      {"mix",
       [](PhotoAdjustments& a) {
         a.mono = MonoMix{0.6, 0.5, -0.1};
       }},
      {"sharpness then mix",
       [](PhotoAdjustments& a) {
         a.params.sharpness = 1;
         a.mono = MonoMix{};
       }},
      {"hue rotation", [](PhotoAdjustments& a) { a.filters.tonalita = 90; }},
      {"colourise",
       [](PhotoAdjustments& a) {
         a.filters.colora = true;
         a.filters.tonalita = 30;
       }},
      {"neutrals",
       [](PhotoAdjustments& a) {
         a.filters.neutri = HueShift{1, 0, 0.5};
       }},
      {"hue ranges",
       [](PhotoAdjustments& a) {
         a.filters = a.filters.withTinta(HueRange::rosso, HueShift{1, -0.5, 0.3})
                         .withTinta(HueRange::giallo, HueShift{0, 0.5, -0.6});
       }},
      {"balance",
       [](PhotoAdjustments& a) {
         a.filters.ombre = ToneBalance{1, 0, 0};
         a.filters.luci = ToneBalance{0, 0, -1};
       }},
      {"balance without luminance",
       [](PhotoAdjustments& a) {
         a.filters.medi = ToneBalance{0, 1, 0};
         a.filters.mantieniLuminosita = false;
       }},
      {"posterize", [](PhotoAdjustments& a) { a.filters.posterizza = 4; }},
      {"threshold", [](PhotoAdjustments& a) { a.filters.soglia = 0.5; }},
      {"noise", [](PhotoAdjustments& a) { a.filters.rumore = 0.7; }},
      {"unsharp",
       [](PhotoAdjustments& a) {
         a.filters.nitidezza = 1.5;
         a.filters.raggio = 1.5;
         a.filters.sogliaNitidezza = 8;
       }},
      {"everything",
       [](PhotoAdjustments& a) {
         a.params.brightness = 0.1;
         a.params.sharpness = 0.5;
         a = a.withCurve(ToneChannel::blue, {QPointF(0, 0), QPointF(128, 100), QPointF(255, 255)});
         a.filters.rumore = 0.3;
         a.filters.tonalita = -40;
         a.filters.nitidezza = 1;
       }},
  };
  const QImage image = photo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoAdjustments a;
    c.set(a);
    const std::optional<QImage> gpu = PhotoGpu::adjust(image, a);
    ASSERT_TRUE(gpu);
    EXPECT_EQ(gpu->size(), image.size());
    const std::optional<QImage> cpu = orv::testing::waitTask(PhotoAdjustmentsCpu::apply(image, a));
    ASSERT_TRUE(cpu);
    EXPECT_LE(worstDifference(*gpu, *cpu), 1);
  }
}

TEST_F(PhotoGpuTest, LoadsOnceAndKeepsWhatItLoaded) {
  EXPECT_TRUE(PhotoGpu::ready());
  EXPECT_TRUE(PhotoGpu::stencilReady());
  ShaderRoot empty({QStringLiteral("photo_adjust"), QStringLiteral("stencil_tone"),
                    QStringLiteral("stencil_edges"), QStringLiteral("photo_color"),
                    QStringLiteral("photo_denoise"), QStringLiteral("photo_unsharp"),
                    QStringLiteral("photo_heal")});
  orv::testing::TempDir nothing;
  AssetStore::instance().setRoot(nothing.path());
  PhotoGpu::ensureLoaded();  // the same loading: nothing is tried again
  EXPECT_TRUE(PhotoGpu::ready());
  for (const auto& [name, floats] : PhotoGpu::shaders()) {
    const std::optional<FotoShader> s = PhotoGpu::shader(name);
    ASSERT_TRUE(s) << name.toStdString();
    EXPECT_EQ(s->floats(), floats);
  }

  empty.load();
  EXPECT_FALSE(PhotoGpu::ready());
  EXPECT_FALSE(PhotoGpu::stencilReady());
  for (const auto& [name, floats] : PhotoGpu::shaders()) EXPECT_FALSE(PhotoGpu::shader(name));
  EXPECT_FALSE(PhotoGpu::adjust(photo(), PhotoAdjustments::identity()));

  ShaderRoot({}, "packages/orv_design_core").load();
  EXPECT_TRUE(PhotoGpu::ready());

  // A package copy that does not compile gives way to the one under "shaders/".
  ShaderRoot broken;
  broken.write("packages/orv_design_core/shaders/photo_adjust.frag", "#version 330 core\nnot a shader\n");
  broken.load();
  EXPECT_TRUE(PhotoGpu::ready());
  ShaderRoot brokenOnly({QStringLiteral("photo_adjust")});
  brokenOnly.write("shaders/photo_adjust.frag", "#version 330 core\nnot a shader\n");
  brokenOnly.load();
  EXPECT_FALSE(PhotoGpu::ready());
}

TEST_F(PhotoGpuTest, AMissingPassShaderFailsOnlyTheAdjustmentsThatNeedIt) {
  ShaderRoot({QStringLiteral("photo_color"), QStringLiteral("photo_denoise")}).load();
  ASSERT_TRUE(PhotoGpu::ready());
  PhotoAdjustments colour;
  colour.filters.posterizza = 3;
  EXPECT_FALSE(PhotoGpu::adjust(photo(), colour));
  PhotoAdjustments plain;
  plain.params.contrast = 0.5;
  EXPECT_TRUE(PhotoGpu::adjust(photo(), plain));
  PhotoAdjustments faintNoise;
  faintNoise.filters.rumore = 0.0005;
  EXPECT_TRUE(PhotoGpu::adjust(photo(), faintNoise));
  faintNoise.filters.rumore = 0.002;
  EXPECT_FALSE(PhotoGpu::adjust(photo(), faintNoise));
  EXPECT_FALSE(PhotoFiltersGpu::rumore(photo(), 0.5));
}

// The engine joins passes, and splits the sliders off the sharpened base pass, through hooks in
// the shaders; a shader of an older form, without its hook, or whose joined program does not
// link, renders in the plain passes with the same pixels.
TEST_F(PhotoGpuTest, ShadersThatCannotJoinAPassStillMatchTheCpu) {
  PhotoAdjustments a;
  a.params.brightness = 0.1;
  a.params.sharpness = 0.5;
  a.filters.tonalita = -40;
  a.filters.medi = ToneBalance{0, 1, 0};
  a.filters.nitidezza = 1.5;
  a.filters.sogliaNitidezza = 4;
  const QImage image = photo();
  const std::optional<QImage> cpu = orv::testing::waitTask(PhotoAdjustmentsCpu::apply(image, a));
  ASSERT_TRUE(cpu);
  // Translucent pixels, down to alpha 0, through a sharpened base pass: the same however the
  // pass is split.
  QImage glass = image.copy();
  for (int y = 0; y < glass.height(); ++y)
    for (int x = 0; x < glass.width(); ++x) {
      QColor c = glass.pixelColor(x, y);
      c.setAlpha((x * 23 + y * 7) % 256);
      glass.setPixelColor(x, y, c);
    }
  PhotoAdjustments sharp;
  sharp.params.contrast = 0.4;
  sharp.params.vignette = 0.5;
  sharp.params.sharpness = 0.8;
  const std::optional<QImage> glassAsUsual = PhotoGpu::adjust(glass, sharp);
  ASSERT_TRUE(glassAsUsual);
  // Each case rewrites one shader: the texts to find in it and what replaces them.
  struct Case {
    const char* shader;
    std::vector<std::pair<std::string, std::string>> edits;
  };
  const Case cases[] = {
      {"photo_adjust", {{"ORV_THEN_COLOUR", "ORV_OLDER"}}},
      {"photo_adjust", {{"ORV_SLIDERS_ONLY", "ORV_OLDER"}}},
      {"photo_adjust", {{"ORV_SLIDERS_READ", "ORV_OLDER"}}},
      {"photo_color", {{"colourFilters", "olderFilters"}}},
      {"photo_unsharp",
       {{"ORV_BLUR_DOWN", "ORV_OLDER"},
        {"vec4 blurred(ivec2 p);", ""},
        {"vec4 blurred(ivec2 p) {", "vec4 olderBlurred(ivec2 p) {"},
        {"straight(blurred(p))", "straight(texelFetch(uTex1, p, 0))"}}},
      // A name of its own that the adjust shader has too: the two do not link together.
      {"photo_color", {{"void main() {", "vec3 level(vec3 c) {\n  return c;\n}\n\nvoid main() {"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader + (" " + c.edits.front().second));
    std::string text = orv::testing::readFileBytes(orv::testing::sourceDir() / "assets" / "shaders" /
                                                   (std::string(c.shader) + ".frag"));
    for (const auto& [from, to] : c.edits) {
      ASSERT_NE(text.find(from), std::string::npos) << from;
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    }
    ShaderRoot older({QString::fromLatin1(c.shader)});
    older.write("shaders/" + std::string(c.shader) + ".frag", text);
    older.load();
    ASSERT_TRUE(PhotoGpu::registered(QString::fromLatin1(c.shader)));
    const std::optional<QImage> gpu = PhotoGpu::adjust(image, a);
    ASSERT_TRUE(gpu);
    EXPECT_LE(worstDifference(*gpu, *cpu), 1);
    const std::optional<QImage> glassHere = PhotoGpu::adjust(glass, sharp);
    ASSERT_TRUE(glassHere);
    EXPECT_LE(worstDifference(*glassHere, *glassAsUsual), 1);
  }
}

TEST_F(PhotoGpuTest, SmallImageOperations) {
  const QImage wide = PhotoGpu::downscaled(testing::grey(4000, 3, 9), 100);
  EXPECT_EQ(wide.size(), QSize(100, 1));
  const QImage same = testing::grey(800, 600, 9);
  const QImage copy = PhotoGpu::downscaled(same, 2560);
  EXPECT_EQ(copy.size(), QSize(800, 600));
  EXPECT_NE(copy.cacheKey(), same.cacheKey());

  PhotoAdjustments identity;
  const QImage lut = PhotoGpu::lutImage(identity.buildChannelLuts());
  ASSERT_EQ(lut.size(), QSize(256, 1));
  for (int x : {0, 1, 128, 255}) EXPECT_EQ(rgba(lut, x, 0), (std::array<int, 4>{x, x, x, 255}));

  PhotoAdjustments mix;
  mix.mono = MonoMix{};
  const auto floats = PhotoGpu::_baseFloats(10, 20, mix);
  EXPECT_EQ(floats[12], 1);
  EXPECT_EQ(floats[13], 1);
  EXPECT_EQ(PhotoGpu::_baseFloats(10, 20, identity)[13], 0);
  EXPECT_FLOAT_EQ(floats[14], 0.3f);

  // The filters on the GPU agree with their CPU forms for a process without OpenGL.
  const QImage blurred = PhotoGpu::filtered(photo(), FiltroImmagine::sfocatura(2));
  EXPECT_EQ(blurred.size(), photo().size());
  EXPECT_NE(worstDifference(blurred, photo()), 0);
  const QImage eroded = PhotoGpu::filtered(testing::grey(5, 5, 200), FiltroImmagine::erosione(1));
  EXPECT_EQ(rgba(eroded, 2, 2)[0], 200);
}

TEST_F(PhotoGpuTest, BlursAgreeWithTheCpuBlurNarrowAndWide) {
  const QImage image = photo();
  const std::vector<std::uint8_t> bytes = straightRgba(image);
  // Kernels of up to 127 taps a side are handed to the shader; wider ones it computes.
  for (double sigma : {0.6, 2.0, 20.0, 50.0}) {
    SCOPED_TRACE(sigma);
    const QImage gpu = PhotoGpu::filtered(image, FiltroImmagine::sfocatura(sigma));
    const QImage cpu =
        imageFromStraightRgba(PhotoFiltersCpu::gaussian(bytes, image.width(), image.height(), sigma),
                              image.width(), image.height());
    EXPECT_LE(worstDifference(gpu, cpu), 1);
  }
}

}  // namespace
}  // namespace orv
