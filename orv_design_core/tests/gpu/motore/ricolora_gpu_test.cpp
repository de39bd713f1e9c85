#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::array<double, 3> applica(const std::array<float, 20>& m, std::array<double, 3> c) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[i] = m[i * 5] * c[0] + m[i * 5 + 1] * c[1] + m[i * 5 + 2] * c[2] + m[i * 5 + 4] / 255;
  return out;
}

TEST(MatriceRicolora, SeedBecomesFillLineStaysAndBetweenMovesInProportion) {
  const auto m = matriceRicolora(Ricolora{{255, 255, 255}, {0, 0, 0}}, {1, 0, 0});
  const auto white = applica(m, {1, 1, 1});
  const auto black = applica(m, {0, 0, 0});
  const auto grey = applica(m, {0.5, 0.5, 0.5});
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(white[i], i == 0 ? 1 : 0, 1e-6);
    EXPECT_NEAR(black[i], 0, 1e-6);
    EXPECT_NEAR(grey[i], i == 0 ? 0.5 : 0, 1e-6);
  }
  EXPECT_EQ(m[18], 1.0f);
  // Seed and line alike: every pixel shifts by fill - seed.
  const auto same = matriceRicolora(Ricolora{{51, 51, 51}, {51, 51, 51}}, {0.2, 0.2, 1});
  EXPECT_NEAR(applica(same, {0.5, 0.5, 0.5})[2], 1.3, 1e-6);
}

// A w x h picture of one premultiplied BGRA colour, with a fill mask over its left half.
struct Strato {
  int w = 8;
  int h = 4;
  std::vector<std::uint8_t> bgra = std::vector<std::uint8_t>(std::size_t(8) * 4 * 4, 0);
  MascheraRiempimento mask = MascheraRiempimento(std::size_t(8) * 4, 0);

  void colore(int x, int y, int r, int g, int b, int a) {
    const std::size_t i = (std::size_t(y) * w + x) * 4;
    bgra[i] = std::uint8_t(b * a / 255);
    bgra[i + 1] = std::uint8_t(g * a / 255);
    bgra[i + 2] = std::uint8_t(r * a / 255);
    bgra[i + 3] = std::uint8_t(a);
  }
  static Strato pieno(int r, int g, int b, int a) {
    Strato s;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        s.colore(x, y, r, g, b, a);
        s.mask[std::size_t(y) * s.w + x] = x < 4;
      }
    return s;
  }
};

TEST(RicoloraDaPixel, SeedAlphaAndTheLineColourAroundTheFill) {
  EXPECT_FALSE(
      ricoloraDaPixel(Strato::pieno(200, 0, 0, 32).bgra, 8, 4, 1, 1, Strato::pieno(0, 0, 0, 0).mask));
  const Strato trenta3 = Strato::pieno(200, 0, 0, 33);
  EXPECT_TRUE(ricoloraDaPixel(trenta3.bgra, 8, 4, 1, 1, trenta3.mask));
  EXPECT_FALSE(ricoloraDaPixel(trenta3.bgra, 8, 4, 8, 1, trenta3.mask));
  // Nothing but the seed's own colour around the fill: the line is black on light, white on dark.
  for (const auto& [seme, linea] : std::vector<std::pair<int, int>>{{200, 0}, {40, 255}}) {
    const Strato s = Strato::pieno(seme, seme, seme, 255);
    const auto r = ricoloraDaPixel(s.bgra, 8, 4, 1, 1, s.mask);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->seme,
              (std::array<std::uint8_t, 3>{std::uint8_t(seme), std::uint8_t(seme), std::uint8_t(seme)}));
    EXPECT_EQ(r->linea,
              (std::array<std::uint8_t, 3>{std::uint8_t(linea), std::uint8_t(linea), std::uint8_t(linea)}));
  }
  // Two line colours beside the fill: the one seen more often wins, averaged within its key.
  Strato s = Strato::pieno(250, 250, 250, 255);
  for (int y = 0; y < 4; ++y) s.colore(4, y, y == 0 ? 0 : 20, 0, 100, 255);
  for (int y = 0; y < 4; ++y) s.colore(5, y, 10, 0, 100, 255);
  const auto r = ricoloraDaPixel(s.bgra, 8, 4, 1, 1, s.mask);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->linea, (std::array<std::uint8_t, 3>{8, 0, 100}));
}

TEST(RicoloraDaPixel, StraightColourUndoesThePremultiplication) {
  const std::vector<std::uint8_t> px{0, 0, 0, 0, 64, 32, 128, 128};
  EXPECT_EQ(_nonPremoltiplicato(px, 0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(_nonPremoltiplicato(px, 4), (std::array<int, 3>{255, 64, 128}));
}

TEST(RicoloraDaCampioni, ReadsTheHeaderOfAFillStrokeAndNothingAfterIt) {
  const Ricolora r{{255, 0, 128}, {0, 0, 0}};
  const std::array<double, 3> p = pressioniRicolora(r);
  EXPECT_EQ(p, (std::array<double, 3>{-65282, -32770, -2}));
  EXPECT_EQ(ricoloraDaCampioni(
                {{0, 0, p[0], 0, 0, 0}, {0, 0, p[1], 0, 0, 0}, {0, 0, p[2], 0, 0, 0}, {0, 0, -2, 0, 0, 0}}),
            r);
  EXPECT_FALSE(ricoloraDaCampioni({{0, 0, -1.5, 0, 0, 0}, {0, 0, p[1], 0, 0, 0}, {0, 0, p[2], 0, 0, 0}}));
  EXPECT_FALSE(ricoloraDaCampioni({{0, 0, -1, 0, 0, 0}, {0, 0, p[1], 0, 0, 0}, {0, 0, p[2], 0, 0, 0}}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(Ricolora, TextFormListsBothColours) {
  const Ricolora r{{255, 0, 128}, {0, 0, 0}};
  EXPECT_EQ(r.toString(), "Ricolora(seme: [255, 0, 128], linea: [0, 0, 0])");
  EXPECT_EQ(pressioniRicolora(r), (std::array<double, 3>{-65282, -32770, -2}));
}

}  // namespace
}  // namespace orv
