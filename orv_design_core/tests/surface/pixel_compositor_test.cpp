#include "orv_design_core/src/surface/pixel_compositor.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace orv {
namespace {

// Reference formulas of the W3C compositing and blending recommendation, written on
// straight colours in double precision, independent of the premultiplied compositor.
struct Straight {
  double a, r, g, b;
};

using Blend3 = std::function<std::array<double, 3>(std::array<double, 3> cb, std::array<double, 3> cs)>;

Blend3 perChannel(std::function<double(double, double)> f) {
  return [f](std::array<double, 3> cb, std::array<double, 3> cs) {
    return std::array<double, 3>{f(cb[0], cs[0]), f(cb[1], cs[1]), f(cb[2], cs[2])};
  };
}

double lum(std::array<double, 3> c) {
  return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}
std::array<double, 3> clipColor(std::array<double, 3> c) {
  const double l = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  for (double& v : c) {
    if (n < 0) v = l + (v - l) * l / (l - n);
  }
  for (double& v : c) {
    if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
  }
  return c;
}
std::array<double, 3> setLum(std::array<double, 3> c, double l) {
  const double d = l - lum(c);
  return clipColor({c[0] + d, c[1] + d, c[2] + d});
}
double sat(std::array<double, 3> c) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}
std::array<double, 3> setSat(std::array<double, 3> c, double s) {
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int x, int y) { return c[x] < c[y]; });
  std::array<double, 3> out{};
  const double mn = c[order[0]], mid = c[order[1]], mx = c[order[2]];
  if (mx > mn) {
    out[order[1]] = (mid - mn) * s / (mx - mn);
    out[order[2]] = s;
  }
  return out;
}

double hardLight(double cb, double cs) {
  return cs <= 0.5 ? cb * 2 * cs : cb + (2 * cs - 1) - cb * (2 * cs - 1);
}

const std::map<CanvasBlendMode, Blend3>& references() {
  static const std::map<CanvasBlendMode, Blend3> table = {
      {CanvasBlendMode::srcOver, perChannel([](double, double cs) { return cs; })},
      {CanvasBlendMode::multiply, perChannel([](double cb, double cs) { return cb * cs; })},
      {CanvasBlendMode::screen, perChannel([](double cb, double cs) { return cb + cs - cb * cs; })},
      {CanvasBlendMode::overlay, perChannel([](double cb, double cs) { return hardLight(cs, cb); })},
      {CanvasBlendMode::darken, perChannel([](double cb, double cs) { return std::min(cb, cs); })},
      {CanvasBlendMode::lighten, perChannel([](double cb, double cs) { return std::max(cb, cs); })},
      {CanvasBlendMode::colorDodge, perChannel([](double cb, double cs) {
         return cb == 0 ? 0.0 : cs == 1 ? 1.0 : std::min(1.0, cb / (1 - cs));
       })},
      {CanvasBlendMode::colorBurn, perChannel([](double cb, double cs) {
         return cb == 1 ? 1.0 : cs == 0 ? 0.0 : 1 - std::min(1.0, (1 - cb) / cs);
       })},
      {CanvasBlendMode::hardLight, perChannel(hardLight)},
      {CanvasBlendMode::softLight, perChannel([](double cb, double cs) {
         if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
         const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
         return cb + (2 * cs - 1) * (d - cb);
       })},
      {CanvasBlendMode::difference, perChannel([](double cb, double cs) { return std::fabs(cb - cs); })},
      {CanvasBlendMode::exclusion, perChannel([](double cb, double cs) { return cb + cs - 2 * cb * cs; })},
      {CanvasBlendMode::hue, [](auto cb, auto cs) { return setLum(setSat(cs, sat(cb)), lum(cb)); }},
      {CanvasBlendMode::saturation, [](auto cb, auto cs) { return setLum(setSat(cb, sat(cs)), lum(cb)); }},
      {CanvasBlendMode::color, [](auto cb, auto cs) { return setLum(cs, lum(cb)); }},
      {CanvasBlendMode::luminosity, [](auto cb, auto cs) { return setLum(cb, lum(cs)); }},
  };
  return table;
}

// The general source-over composite of a blend: Cs' = (1 - ab) Cs + ab B(Cb, Cs).
// Plus is the clamped sum of the premultiplied pixels.
Straight referenceComposite(CanvasBlendMode mode, Straight s, Straight b) {
  if (mode == CanvasBlendMode::plus) {
    return {std::min(1.0, s.a + b.a), std::min(1.0, s.r * s.a + b.r * b.a),
            std::min(1.0, s.g * s.a + b.g * b.a), std::min(1.0, s.b * s.a + b.b * b.a)};
  }
  const auto mixed = references().at(mode)({b.r, b.g, b.b}, {s.r, s.g, s.b});
  const std::array<double, 3> cs = {s.r, s.g, s.b}, cb = {b.r, b.g, b.b};
  const double ao = s.a + b.a * (1 - s.a);
  std::array<double, 3> co{};
  for (int i = 0; i < 3; ++i) {
    const double csPrime = (1 - b.a) * cs[i] + b.a * mixed[i];
    co[i] = s.a * csPrime + (1 - s.a) * b.a * cb[i];
  }
  return {ao, co[0], co[1], co[2]};  // premultiplied output
}

uint32_t premultiplied(Straight c) {
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return (byte(c.a) << 24) | (byte(c.r * c.a) << 16) | (byte(c.g * c.a) << 8) | byte(c.b * c.a);
}

// Straight colours as the 8-bit premultiplied pixels hold them, so references see the
// same quantised inputs as the compositor.
Straight quantised(Straight c) {
  const uint32_t p = premultiplied(c);
  const double a = (p >> 24) / 255.0;
  auto ch = [&](int shift) { return a > 0 ? ((p >> shift) & 0xff) / 255.0 / a : 0.0; };
  return {a, ch(16), ch(8), ch(0)};
}

int maxChannelDistance(uint32_t x, uint32_t y) {
  int worst = 0;
  for (int shift : {24, 16, 8, 0}) {
    worst = std::max(worst, std::abs(int((x >> shift) & 0xff) - int((y >> shift) & 0xff)));
  }
  return worst;
}

const std::vector<std::pair<Straight, Straight>>& pixelPairs() {
  static const std::vector<std::pair<Straight, Straight>> pairs = {
      {{1.0, 0.9, 0.2, 0.4}, {1.0, 0.3, 0.6, 0.8}},  // opaque over opaque
      {{0.6, 0.1, 0.8, 0.5}, {1.0, 0.7, 0.7, 0.2}},  // translucent over opaque
      {{1.0, 0.5, 0.5, 0.5}, {0.5, 0.2, 0.9, 0.1}},  // opaque over translucent
      {{0.4, 1.0, 0.0, 0.2}, {0.3, 0.0, 1.0, 0.6}},  // translucent over translucent
      {{1.0, 0.0, 1.0, 1.0}, {1.0, 1.0, 0.0, 0.0}},  // extremes
      {{0.8, 0.2, 0.3, 0.9}, {0.0, 0.0, 0.0, 0.0}},  // over nothing
  };
  return pairs;
}

TEST(PixelCompositor, EveryLayerBlendModeMatchesTheStandardFormulas) {
  for (ImageBlendMode layerMode : allImageBlendModes()) {
    const CanvasBlendMode mode = canvasBlendModeFor(layerMode);
    for (const auto& [sourceColour, backdropColour] : pixelPairs()) {
      const Straight s = quantised(sourceColour), b = quantised(backdropColour);
      const Straight ref = referenceComposite(mode, s, b);
      auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      const uint32_t want = (byte(ref.a) << 24) | (byte(ref.r) << 16) | (byte(ref.g) << 8) | byte(ref.b);
      const uint32_t got = compositePixel(mode, premultiplied(s), premultiplied(b));
      EXPECT_LE(maxChannelDistance(got, want), 1)
          << imageBlendModeName(layerMode).toStdString() << " got " << std::hex << got << " want " << want;
    }
  }
}

TEST(PixelCompositor, PorterDuffOperators) {
  const uint32_t s = 0x80402010, d = 0xC0603090;
  EXPECT_EQ(compositePixel(CanvasBlendMode::clear, s, d), 0u);
  EXPECT_EQ(compositePixel(CanvasBlendMode::src, s, d), s);
  EXPECT_EQ(compositePixel(CanvasBlendMode::dst, s, d), d);
  // dstIn keeps the destination scaled by the source alpha (0x80 / 255).
  EXPECT_LE(maxChannelDistance(compositePixel(CanvasBlendMode::dstIn, s, d), 0x60301848), 1);
  EXPECT_LE(maxChannelDistance(compositePixel(CanvasBlendMode::dstOut, s, d), 0x60301848), 1);
  // srcATop keeps the destination's alpha.
  EXPECT_EQ(compositePixel(CanvasBlendMode::srcATop, s, d) >> 24, 0xC0u);
  EXPECT_EQ(compositePixel(CanvasBlendMode::plus, 0xFFFF0000, 0xFFFF8000), 0xFFFF8000u);
}

// Where the canvas hands a mode to QPainter, QPainter must give our compositor's pixels.
TEST(PixelCompositor, PainterModesClaimedExactAgreeWithTheCompositor) {
  for (int m = 0; m < kCanvasBlendModeCount; ++m) {
    const auto mode = static_cast<CanvasBlendMode>(m);
    const auto painterMode = exactPainterMode(mode);
    if (!painterMode) continue;
    for (const auto& [sourceColour, backdropColour] : pixelPairs()) {
      const uint32_t s = premultiplied(sourceColour), b = premultiplied(backdropColour);
      QImage dst(1, 1, QImage::Format_ARGB32_Premultiplied);
      dst.setPixel(0, 0, b);
      QImage src(1, 1, QImage::Format_ARGB32_Premultiplied);
      src.setPixel(0, 0, s);
      {
        QPainter p(&dst);
        p.setCompositionMode(*painterMode);
        p.drawImage(0, 0, src);
      }
      EXPECT_LE(maxChannelDistance(dst.pixel(0, 0), compositePixel(mode, s, b)), 2)
          << canvasBlendModeName(mode).toStdString();
    }
  }
}

TEST(PixelCompositor, RowScalesTheSourceByAlpha) {
  const uint32_t src[2] = {0xFFFF0000, 0xFF00FF00};
  uint32_t dst[2] = {0xFF000000, 0xFF000000};
  compositeRow(CanvasBlendMode::srcOver, src, dst, 2, 0.5f);
  EXPECT_LE(maxChannelDistance(dst[0], 0xFF800000), 1);
  EXPECT_LE(maxChannelDistance(dst[1], 0xFF008000), 1);
}

// A large picture is blended by bands of rows on workers: every row as one row alone gives.
TEST(PixelCompositor, ALargePictureBlendsAsEachRowAlone) {
  QImage src(700, 500, QImage::Format_ARGB32_Premultiplied);
  QImage dst(720, 530, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x) {
      dst.setPixel(x, y, qPremultiply(qRgba(x & 255, y & 255, (x ^ y) & 255, 128 + (x & 127))));
      if (x < src.width() && y < src.height())
        src.setPixel(x, y, qPremultiply(qRgba((x * 3) & 255, 255 - (y & 255), 60, (x + y) & 255)));
    }
  QImage perRighe = dst;
  const QPoint at(13, 21);
  compositeImage(CanvasBlendMode::multiply, src, dst, at, 0.7f);
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
    compositeRow(CanvasBlendMode::multiply, s,
                 reinterpret_cast<uint32_t*>(perRighe.scanLine(y + at.y())) + at.x(), src.width(), 0.7f);
  }
  EXPECT_EQ(dst, perRighe);
}

// A blend row gives each pixel what blending it alone gives, through runs of one pair and
// changes of only the source or only the backdrop.
TEST(PixelCompositor, ABlendRowGivesEachPixelWhatItGivesAlone) {
  const uint32_t s1 = premultipliedArgb(0xFF202020), s2 = premultipliedArgb(0xC0A03060);
  const uint32_t d1 = 0xFF8A7060, d2 = 0xFF6E5A4F;
  const std::vector<std::pair<uint32_t, uint32_t>> pairs = {{s1, d1}, {s1, d1}, {s1, d2}, {s2, d2}, {s2, d2},
                                                            {s2, d1}, {s1, d1}, {0, d1},  {s1, d1}, {s1, d1}};
  for (const CanvasBlendMode mode :
       {CanvasBlendMode::multiply, CanvasBlendMode::screen, CanvasBlendMode::overlay})
    for (const float alpha : {1.0f, 0.8f}) {
      std::vector<uint32_t> src, row;
      for (const auto& [s, d] : pairs) {
        src.push_back(s);
        row.push_back(d);
      }
      compositeRow(mode, src.data(), row.data(), int(row.size()), alpha);
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        uint32_t alone = pairs[i].second;
        compositeRow(mode, &pairs[i].first, &alone, 1, alpha);
        EXPECT_EQ(row[i], alone) << int(mode) << ' ' << alpha << ' ' << i;
      }
    }
}

// Over a clear pixel source-over gives the source back with its colour held within its alpha,
// for every alpha and channel byte: what the general float steps give (exclusive-or takes
// them and, over a clear pixel, weighs the source as source-over does).
TEST(PixelCompositor, SourceOverAClearPixelGivesTheSourceWithinItsAlpha) {
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t s = (a << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
      const uint32_t want =
          (a << 24) | (std::min(c, a) << 16) | (std::min(255 - c, a) << 8) | std::min(c / 2, a);
      const uint32_t got = compositePixel(CanvasBlendMode::srcOver, s, 0);
      ASSERT_EQ(got, a == 0 ? 0u : (a == 255 ? s : want)) << std::hex << s;
      if (a > 0 && a < 255) {
        ASSERT_EQ(got, compositePixel(CanvasBlendMode::xorMode, s, 0)) << std::hex << s;
      }
    }
}

// A multiply row blends every pixel as the blend formula does, to the byte, over pixels of
// every alpha (the row works four channels at once).
TEST(PixelCompositor, AMultiplyRowGivesTheFormulasBytes) {
  std::vector<uint32_t> sources, backdrops;
  for (int a = 1; a < 256; a += 9)
    for (int c = 0; c < 256; c += 17) {
      sources.push_back(premultipliedArgb(qRgba(c, 255 - c, (c * 7) & 255, a)));
      backdrops.push_back(premultipliedArgb(qRgba((c * 3) & 255, c, 200, 255 - a + 1)));
    }
  for (const uint32_t s : sources) {
    std::vector<uint32_t> row = backdrops;
    const std::vector<uint32_t> src(row.size(), s);
    compositeRow(CanvasBlendMode::multiply, src.data(), row.data(), int(row.size()), 1.0f);
    for (std::size_t i = 0; i < row.size(); ++i)
      ASSERT_EQ(row[i], compositePixel(CanvasBlendMode::multiply, s, backdrops[i]))
          << std::hex << s << ' ' << backdrops[i];
  }
}

}  // namespace
}  // namespace orv
