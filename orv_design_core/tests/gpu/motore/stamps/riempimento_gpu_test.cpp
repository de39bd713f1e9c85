#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "orv_design_core/src/gpu/motore/stamps/secchiello_intelligente.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

constexpr int kSide = 60;

// Transparent pixels with opaque black line pixels where `line` says.
struct Disegno {
  int w = kSide;
  int h = kSide;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t(kSide) * kSide * 4, 0);

  void linea(int x, int y) {
    const std::size_t i = (std::size_t(y) * w + x) * 4;
    pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
    pixels[i + 3] = 255;
  }
  // A square ring from 10 to 49, two pixels thick, open at the top over `gap` columns.
  static Disegno anello(int gap) {
    Disegno d;
    const int from = 30 - gap / 2;
    for (int i = 10; i < 50; ++i)
      for (int t = 0; t < 2; ++t) {
        if (i < from || i >= from + gap) d.linea(i, 10 + t);
        d.linea(i, 48 + t);
        d.linea(10 + t, i);
        d.linea(48 + t, i);
      }
    return d;
  }
};

bool at(const MascheraRiempimento& m, int x, int y, int w = kSide) {
  return m[std::size_t(y) * w + x] != 0;
}

std::vector<GpuPointerSample> campioniDi(const std::vector<Contorno>& contorni) {
  std::vector<GpuPointerSample> out;
  for (const Contorno& c : contorni) {
    for (const QPointF& p : c) out.push_back({p.x(), p.y(), 1, 0, 0, 0});
    out.push_back({0, 0, -1, 0, 0, 0});
  }
  return out;
}

TEST(Riempimento, ASeedOutsideOrAnEmptyImageGivesAnAllZeroMask) {
  const Disegno d;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {kSide, 0}, {0, kSide}}) {
    const MascheraRiempimento m = mascheraRiempimento(d.pixels, kSide, kSide, x, y, 0, 10);
    EXPECT_EQ(m.size(), std::size_t(kSide) * kSide);
    EXPECT_EQ(std::count(m.begin(), m.end(), 1), 0) << x << "," << y;
  }
  EXPECT_TRUE(mascheraRiempimento({}, 0, 5, 0, 0, 0, 10).empty());
  // Fewer bytes than the size says fill nothing rather than read past them.
  const MascheraRiempimento corta = mascheraIntelligente({1, 2, 3}, 4, 4, 1, 1, 0, 6);
  EXPECT_EQ(corta, MascheraRiempimento(16, 0));
}

TEST(Riempimento, ToleranceZeroFillsOnlyEqualPixelsAndTheFillDoesNotPassCorners) {
  Disegno d;
  d.pixels[(5 * kSide + 6) * 4] = 1;  // one byte off by one
  EXPECT_FALSE(at(mascheraRiempimento(d.pixels, kSide, kSide, 0, 0, 0, 0), 6, 5));
  EXPECT_TRUE(at(mascheraRiempimento(d.pixels, kSide, kSide, 0, 0, 0, 1), 6, 5));
  // A diagonal line seals: 4-neighbour fill stays on its side.
  Disegno diag;
  for (int i = 0; i < kSide; ++i) diag.linea(i, i);
  const MascheraRiempimento m = mascheraRiempimento(diag.pixels, kSide, kSide, 5, 0, 0, 0);
  EXPECT_TRUE(at(m, kSide - 1, 0));
  EXPECT_FALSE(at(m, 0, kSide - 1));
}

TEST(Riempimento, TheSmartBucketClosesGapsUpToTwiceItsRadius) {
  struct Caso {
    int gap;
    int chiudi;
    bool perde;
  };
  for (const Caso& c : {Caso{4, 0, true}, Caso{4, 6, false}, Caso{12, 6, false}, Caso{13, 6, true}}) {
    const Disegno d = Disegno::anello(c.gap);
    const MascheraRiempimento m = mascheraIntelligente(d.pixels, kSide, kSide, 30, 30, 10, c.chiudi);
    EXPECT_TRUE(at(m, 30, 30));
    EXPECT_EQ(at(m, 0, 0), c.perde) << "gap " << c.gap << " chiudiBuchi " << c.chiudi;
    // The region comes back to the lines: pixels next to the ring's inside are filled.
    EXPECT_TRUE(at(m, 12, 30)) << "gap " << c.gap;
  }
}

TEST(Riempimento, ASeedOnOrNearTheLinesFallsBackToThePlainFillWithGrowthOne) {
  const Disegno d = Disegno::anello(4);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 30}, {17, 30}, {16, 16}}) {
    EXPECT_EQ(mascheraIntelligente(d.pixels, kSide, kSide, x, y, 10, 6),
              mascheraRiempimento(d.pixels, kSide, kSide, x, y, 1, 10))
        << x << "," << y;
  }
}

TEST(Riempimento, IngrossaIsASquareDilation) {
  MascheraRiempimento m(7 * 7, 0);
  m[3 * 7 + 3] = 1;
  const MascheraRiempimento g = ingrossa(m, 7, 7, 2);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(at(g, x, y, 7), std::abs(x - 3) <= 2 && std::abs(y - 3) <= 2);
  EXPECT_EQ(ingrossa(m, 7, 7, 0), m);
  const MascheraRiempimento c = _cresci(m, 7, 7, 1);
  EXPECT_EQ(std::count(c.begin(), c.end(), 1), 9);
}

// Growing works eight pixels at a time: against growing pixel by pixel towards the 8
// neighbours on random masks whose widths fall on and off the eight-pixel steps, with set
// values other than 1 kept as they are.
TEST(Riempimento, GrowingMatchesEightNeighboursPixelByPixel) {
  const auto aMano = [](MascheraRiempimento m, int w, int h, int n) {
    for (int pass = 0; pass < n; ++pass) {
      MascheraRiempimento next = m;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool vicino = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              vicino = vicino || (nx >= 0 && ny >= 0 && nx < w && ny < h && m[std::size_t(ny * w + nx)]);
            }
          if (!m[std::size_t(y * w + x)] && vicino) next[std::size_t(y * w + x)] = 1;
        }
      m = std::move(next);
    }
    return m;
  };
  std::uint32_t s = 7;
  for (const int w : {1, 2, 7, 8, 9, 16, 17, 23}) {
    for (const int h : {1, 3, 11}) {
      MascheraRiempimento m(std::size_t(w * h), 0);
      for (std::uint8_t& b : m) {
        s = s * 1664525u + 1013904223u;
        b = (s >> 24) < 20 ? std::uint8_t(1 + (s >> 8) % 3 * 100) : 0;
      }
      for (const int n : {1, 2})
        EXPECT_EQ(_cresci(m, w, h, n), aMano(m, w, h, n)) << w << "x" << h << " n " << n;
    }
  }
}

// The fill on random pictures of few colours, with seeds on the borders and inside: its
// region is the pixels a plain 4-neighbour search reaches through pixels simileAlSeme takes,
// and its growth, made while it floods, is the region grown after.
TEST(Riempimento, TheFillIsTheSimilarRegionGrownAsAfterTheFlood) {
  std::uint32_t s = 11;
  const auto caso = [&s] {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  };
  const auto cercata = [](const std::vector<std::uint8_t>& pixels, int w, int h, int x, int y, int t) {
    MascheraRiempimento m(std::size_t(w) * h, 0);
    const std::size_t semeAt = std::size_t(y) * w + x;
    const std::array<std::uint8_t, 4> seme{pixels[semeAt * 4], pixels[semeAt * 4 + 1], pixels[semeAt * 4 + 2],
                                           pixels[semeAt * 4 + 3]};
    std::vector<std::pair<int, int>> pila{{x, y}};
    while (!pila.empty()) {
      const auto [px, py] = pila.back();
      pila.pop_back();
      const std::size_t i = std::size_t(py) * w + px;
      if (px < 0 || py < 0 || px >= w || py >= h || m[i] || !simileAlSeme(pixels, i, seme, t)) continue;
      m[i] = 1;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        pila.push_back({px + dx, py + dy});
    }
    return m;
  };
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 9}, {9, 1}, {13, 7}, {31, 17}}) {
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = i % 4 == 3 ? std::uint8_t(255 - caso() % 2 * 20) : std::uint8_t(caso() % 4 * 20);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {0, h - 1}})
      for (const int tolleranza : {0, 20, 45, 255}) {
        const MascheraRiempimento piana = mascheraRiempimento(pixels, w, h, x, y, 0, tolleranza);
        ASSERT_EQ(piana, cercata(pixels, w, h, x, y, tolleranza))
            << w << "x" << h << " at " << x << "," << y << " tolerance " << tolleranza;
        for (const int crescita : {1, 2, 3})
          EXPECT_EQ(mascheraRiempimento(pixels, w, h, x, y, crescita, tolleranza),
                    _cresci(piana, w, h, crescita))
              << w << "x" << h << " at " << x << "," << y << " tolerance " << tolleranza << " growth "
              << crescita;
      }
    EXPECT_EQ(mascheraRiempimento(pixels, w, h, 0, 0, 1, -1), MascheraRiempimento(std::size_t(w) * h, 0));
  }
}

TEST(Riempimento, TracingPixelsIntoOutlines) {
  struct Caso {
    const char* nome;
    int w, h;
    std::vector<std::pair<int, int>> pixel;
    double semplifica;
    std::vector<Contorno> atteso;
  };
  const std::vector<Caso> casi{
      {"lone pixel", 3, 3, {{1, 1}}, 0.75, {{{1, 1}, {2, 2}}}},
      {"lone pixel, tolerance 0.5", 3, 3, {{1, 1}}, 0.5, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
      {"2 x 2 square", 4, 4, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 1.4, {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}},
      {"diagonal neighbours",
       3,
       3,
       {{0, 0}, {1, 1}},
       0,
       {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
  };
  for (const Caso& c : casi) {
    MascheraRiempimento m(std::size_t(c.w) * c.h, 0);
    for (const auto& [x, y] : c.pixel) m[std::size_t(y) * c.w + x] = 1;
    EXPECT_EQ(contorniMaschera(m, c.w, c.h, c.semplifica), c.atteso) << c.nome;
  }
}

// The tracer keeps its corners for the box round the mask's pixels only: a shape (a ring
// with a hole, a pixel touching it diagonally, a lone pixel) must trace to the same outlines,
// moved, wherever it lies, against the image's edges too; an empty mask traces to none.
TEST(Riempimento, AShapeTracesTheSameWhereverItLies) {
  const std::vector<std::string> forma{
      "#####.", "#...#.", "#.#.#.", "#...#.", "#####.", ".....#", "..#...",
  };
  const int fw = int(forma[0].size()), fh = int(forma.size());
  const auto traccia = [&](int w, int h, int dx, int dy) {
    MascheraRiempimento m(std::size_t(w) * h, 0);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        if (forma[std::size_t(y)][std::size_t(x)] == '#') m[std::size_t(y + dy) * w + x + dx] = 1;
    return contorniMaschera(m, w, h, 0.5);
  };
  const std::vector<Contorno> proprio = traccia(fw, fh, 0, 0);
  ASSERT_EQ(proprio.size(), 5u) << "outer ring, its hole, the inner pixel, two lone pixels";
  const struct { int w, h, dx, dy; } posti[] = {{20, 15, 7, 3}, {fw + 9, fh + 4, 9, 4}, {fw + 3, fh, 0, 0}};
  for (const auto& p : posti) {
    std::vector<Contorno> atteso = proprio;
    for (Contorno& c : atteso)
      for (QPointF& q : c) q += QPointF(p.dx, p.dy);
    EXPECT_EQ(traccia(p.w, p.h, p.dx, p.dy), atteso) << p.w << "x" << p.h << " at " << p.dx << "," << p.dy;
  }
  EXPECT_TRUE(contorniMaschera(MascheraRiempimento(12, 0), 4, 3).empty());
}

TEST(Riempimento, AHoleTracesInsideTheOutlineAndStaysEmptyWhenPainted) {
  MascheraRiempimento m(std::size_t(kSide) * kSide, 0);
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) m[std::size_t(y) * kSide + x] = (x < 25 || x >= 35 || y < 25 || y >= 35);
  const std::vector<Contorno> contorni = contorniMaschera(m, kSide, kSide);
  ASSERT_EQ(contorni.size(), 2u);
  EXPECT_EQ(contorni[0], (Contorno{{10, 10}, {50, 10}, {50, 50}, {10, 50}}));
  EXPECT_EQ(contorni[1].size(), 4u);
  QImage ink(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  {
    QPainterCanvas canvas(ink);
    riempiSuTela(canvas, campioniDi(contorni), {1, 0.5, 0, 1});
  }
  EXPECT_EQ(ink.pixel(15, 15), qRgba(255, 128, 0, 255));
  EXPECT_EQ(qAlpha(ink.pixel(30, 30)), 0);
  EXPECT_EQ(qAlpha(ink.pixel(5, 5)), 0);
}

TEST(Riempimento, TheFillGoesUnderTheLinesAndStrokesWithoutAreaPaintNothing) {
  QImage ink(20, 20, QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  ink.setPixel(5, 5, qRgba(0, 0, 0, 255));
  const Contorno quadrato{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  {
    QPainterCanvas canvas(ink);
    riempiSuTela(canvas, campioniDi({quadrato}), {0, 0, 1, 1});
  }
  EXPECT_EQ(ink.pixel(5, 5), qRgba(0, 0, 0, 255));
  EXPECT_EQ(ink.pixel(10, 10), qRgba(0, 0, 255, 255));

  const QImage prima = ink;
  const std::vector<std::vector<GpuPointerSample>> vuoti{
      {{0, 0, -1, 0, 0, 0}, {0, 0, -1, 0, 0, 0}},
      campioniDi({{{0, 0}, {20, 20}}}),
      campioniDi(contorniMaschera(MascheraRiempimento{1}, 1, 1)),
  };
  for (const auto& campioni : vuoti) {
    QPainterCanvas canvas(ink);
    riempiSuTela(canvas, campioni, {1, 0, 0, 1});
  }
  EXPECT_EQ(ink, prima);
}

TEST(Riempimento, OutlinesFromSamplesSplitOnNegativePressures) {
  const std::vector<GpuPointerSample> campioni{
      {-2, 0, -65282, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {4, 0, 1, 0, 0, 0}, {4, 4, std::nan(""), 0, 0, 0},
      {0, 0, -1, 0, 0, 0},      {9, 9, 1, 0, 0, 0}, {10, 9, 1, 0, 0, 0}};
  EXPECT_EQ(contorniDaCampioni(campioni), (std::vector<Contorno>{{{0, 0}, {4, 0}, {4, 4}}}));
  EXPECT_EQ(pathDiRiempimento(campioni).fillRule(), Qt::OddEvenFill);
}

TEST(Riempimento, WideningAndItsTolerance) {
  EXPECT_EQ(tolleranzaDaAllarga(-5), 0);
  EXPECT_EQ(tolleranzaDaAllarga(50), 128);
  EXPECT_EQ(tolleranzaDaAllarga(120), 255);
  EXPECT_EQ(tolleranzaDaAllarga(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(allargaDopo(40, 150), 90);
  EXPECT_DOUBLE_EQ(allargaDopo(40, -200), 0);
  EXPECT_DOUBLE_EQ(_distanzaDalSegmento({1, 1}, {0, 0}, {0, 0}), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(_distanzaDalSegmento({5, 3}, {0, 0}, {4, 0}), std::hypot(1, 3));
}

}  // namespace
}  // namespace orv
