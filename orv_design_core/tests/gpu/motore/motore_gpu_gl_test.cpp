#include "orv_design_core/src/gpu/motore/motore_gpu.h"

#include <gtest/gtest.h>

#include <random>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/stamps/riflessi_dal_vivo.h"
#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"
#include "orv_design_core/tests/gpu/motore/confronto_pixel.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

class MotoreGpuTest : public ::testing::Test {
 protected:
  // The seed that sends the whole stroke as one batch.
  static constexpr unsigned kUnLotto = 1000;

  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }

  std::unique_ptr<MotoreGpu> motore(int w, int h) {
    auto m = std::make_unique<MotoreGpu>(&timers);
    m->ensureCapabilities();
    m->resize(w, h);
    return m;
  }

  // Samples as the channel delivers them: single precision (through the blob's floats).
  static std::vector<GpuPointerSample> campioniDiProva(int n, double x0, double y0) {
    TrattoDaRigiocare t;
    for (int i = 0; i < n; ++i)
      t.campioni.push_back(GpuPointerSample{x0 + 4.3 * i, y0 + 30 * std::sin(i * 0.21),
                                            0.35 + 0.6 * ((i * 5) % 11) / 11.0, 0.2, 0.1 * i, i / 60.0});
    return leggiBlobRigioco(scriviBlobRigioco({t}))->front().campioni;
  }

  // The stroke drawn live in random batches, then laid down.
  std::vector<std::uint8_t> dalVivo(const ConfigPennello& c, const std::vector<GpuPointerSample>& s, int w,
                                    int h, unsigned seme) {
    auto m = motore(w, h);
    m->impostaPennello(c);
    m->beginStroke({}, std::nullopt);
    std::mt19937 rng(seme);
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = seme == kUnLotto ? s.size() : std::min<std::size_t>(s.size() - i, 1 + rng() % 6);
      m->appendPointerSamples({s.begin() + long(i), s.begin() + long(i + n)});
      i += n;
    }
    m->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    return m->layerPixels("__base")->bgra;
  }

  std::vector<std::uint8_t> rigiocato(const ConfigPennello& c, const std::vector<GpuPointerSample>& s, int w,
                                      int h) {
    auto m = motore(w, h);
    const auto tratti = leggiBlobRigioco(scriviBlobRigioco({TrattoDaRigiocare{s, configComeNelBlob(c)}}));
    EXPECT_TRUE(m->strokeReplayBatch(*tratti, "__base", 0));
    return m->layerPixels("__base")->bgra;
  }

  ManualTimerService timers;
};

long long inchiostro(const std::vector<std::uint8_t>& bgra) {
  long long s = 0;
  for (std::size_t i = 3; i < bgra.size(); i += 4) s += bgra[i];
  return s;
}

TEST_F(MotoreGpuTest, LiveStrokesEqualTheirReplayForEveryKind) {
  const int w = 301, h = 217;  // tiles at odd origins and against both edges
  const auto s = campioniDiProva(70, 3, 110);
  for (int k = 0; k < kGpuBrushKindCount; ++k) {
    const GpuBrushKind kind = *gpuBrushKindFromNativeValue(k);
    if (kind == GpuBrushKind::riempimento || kind == GpuBrushKind::sfumino || kind == GpuBrushKind::eraser)
      continue;
    ConfigPennello c;
    c.kind = kind;
    c.baseRadius = 9;
    c.rgba = {0.8, 0.2, 0.1, 0.9};
    const auto vivo = dalVivo(c, s, w, h, unsigned(k));
    const auto rig = rigiocato(c, s, w, h);
    EXPECT_GT(inchiostro(vivo), 0) << toString(kind);
    EXPECT_EQ(differenzaMassima(vivo, rig), 0) << toString(kind);
    EXPECT_EQ(differenzaMassima(vivo, dalVivo(c, s, w, h, 99)), 0) << toString(kind);
    EXPECT_EQ(differenzaMassima(rig, dalVivo(c, s, w, h, kUnLotto)), 0) << toString(kind);
  }
}

// An inker's stroke drawn live lays its ends whole until it ends, its length unknown; at its
// end the stroke and each mirror copy are laid tapered, as the replay of the stroke and its
// copy lays them, whatever batches the samples came in; and a brush change in the middle of
// a stroke tapers what was drawn before it.
TEST_F(MotoreGpuTest, AnInkersLiveStrokeAndItsMirrorCopyTaperTheirEndsWhenTheStrokeEnds) {
  const int w = 240, h = 160;
  std::vector<GpuPointerSample> s;
  for (int i = 0; i < 40; ++i)
    s.push_back(GpuPointerSample{10 + 2.5 * i, 40 + 8 * std::sin(i * 0.15), 0.45, 0, 0, i / 60.0});
  s = leggiBlobRigioco(scriviBlobRigioco({TrattoDaRigiocare{s, {}}}))->front().campioni;
  const GpuAffine specchio{-1, 0, 0, 1, double(w), 0};
  std::vector<GpuPointerSample> copia;
  for (const GpuPointerSample& p : s) copia.push_back(riflettiCampione(specchio, p));
  ConfigPennello c;
  c.kind = GpuBrushKind::inchiostratore;
  c.baseRadius = 6;
  c.rgba = {0.1, 0.1, 0.2, 1};
  const auto rig = [&] {
    auto m = motore(w, h);
    const auto tratti = leggiBlobRigioco(scriviBlobRigioco(
        {TrattoDaRigiocare{s, configComeNelBlob(c)}, TrattoDaRigiocare{copia, configComeNelBlob(c)}}));
    EXPECT_TRUE(m->strokeReplayBatch(*tratti, "__base", 0));
    return m->layerPixels("__base")->bgra;
  }();
  // The alpha at the stroke's first sample.
  const auto alfaAlPrimo = [&](const std::vector<std::uint8_t>& bgra) {
    return int(bgra[4 * std::size_t(std::lround(s.front().y) * w + std::lround(s.front().x)) + 3]);
  };
  EXPECT_LT(alfaAlPrimo(rig), 160);
  for (const unsigned seme : {3u, kUnLotto}) {
    auto m = motore(w, h);
    m->impostaPennello(c);
    m->beginStroke({specchio}, std::nullopt);
    std::mt19937 rng(seme);
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = seme == kUnLotto ? s.size() : std::min<std::size_t>(s.size() - i, 1 + rng() % 6);
      m->appendPointerSamples({s.begin() + long(i), s.begin() + long(i + n)});
      i += n;
    }
    // Drawn, not yet ended: the stroke's first stamps are whole.
    EXPECT_GT(alfaAlPrimo(m->layerPixels("__base")->bgra), 200) << seme;
    m->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    EXPECT_EQ(differenzaMassima(m->layerPixels("__base")->bgra, rig), 0) << seme;
  }
  // The stroke with the inker, then on with a pen: the inker's part is tapered as a stroke of
  // its own.
  std::vector<GpuPointerSample> dopo;
  for (int i = 40; i < 50; ++i) dopo.push_back(GpuPointerSample{10 + 2.5 * i, 40, 0.45, 0, 0, i / 60.0});
  auto m = motore(w, h);
  m->impostaPennello(c);
  m->beginStroke({}, std::nullopt);
  m->appendPointerSamples(s);
  ConfigPennello penna = c;
  penna.kind = GpuBrushKind::technicalPen;
  m->impostaPennello(penna);
  m->appendPointerSamples(dopo);
  m->endStroke();
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  EXPECT_LT(alfaAlPrimo(m->layerPixels("__base")->bgra), 160);
}

// A layer rebuilt from one blob of many strokes holds the ink of those strokes drawn live one
// after another, byte for byte: strokes made ready away from the drawing thread in groups,
// strokes that share an offscreen coverage image (rows close enough to overlap, rows apart,
// crossing strokes, one running off the canvas and one wholly off it), among strokes drawn
// straight or through a lay-down program. The same from two blobs, the second over the ink
// of the first.
TEST_F(MotoreGpuTest, ManyStrokesInOneBlobLeaveTheInkOfTheStrokesDrawnOneByOne) {
  const int w = 320, h = 240;
  struct Pennello {
    GpuBrushKind kind;
    double alfa;
    double raggio;
  } pennelli[] = {
      {GpuBrushKind::technicalPen, 0.6, 3},  // coverage
      {GpuBrushKind::technicalPen, 1, 2},    // laid straight
      {GpuBrushKind::pencil, 0.9, 5},        // coverage
      {GpuBrushKind::technicalPen, 0.8, 7},  // coverage
      {GpuBrushKind::acquerello, 0.7, 6},    // lay-down program
      {GpuBrushKind::roundLiner, 1, 4},      // laid straight
  };
  std::vector<TrattoDaRigiocare> tratti;
  for (int i = 0; i < 75; ++i) {
    const Pennello& p = pennelli[std::size_t(i) % std::size(pennelli)];
    TrattoDaRigiocare t;
    t.config.kind = p.kind;
    t.config.baseRadius = p.raggio;
    t.config.rgba = {0.1 + 0.01 * i, 0.9 - 0.01 * i, 0.3, p.alfa};
    // Rows 9 px apart, every seventh stroke a diagonal across them; strokes 40 and 41 leave
    // the canvas, partly and wholly.
    const double y0 = i == 41 ? -300 : 5 + (i * 9) % 230;
    const double dy = i % 7 == 3 ? 2.5 : 0;
    const double x0 = i == 40 ? 250 : 5;
    for (int k = 0; k < 40; ++k)
      t.campioni.push_back(GpuPointerSample{x0 + 7.5 * k, y0 + dy * k + 3 * std::sin(k * 0.7),
                                            0.4 + 0.5 * ((k + i) % 9) / 9.0, 0.2, 0.05 * k, k / 60.0});
    tratti.push_back(std::move(t));
  }
  const auto letti = *leggiBlobRigioco(scriviBlobRigioco(tratti));
  auto vivo = motore(w, h);
  for (const TrattoDaRigiocare& t : letti) {
    vivo->impostaPennello(t.config);
    vivo->beginStroke({}, std::nullopt);
    vivo->appendPointerSamples(t.campioni);
    vivo->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }
  const auto atteso = vivo->layerPixels("__base")->bgra;
  ASSERT_GT(inchiostro(atteso), 0);

  auto insieme = motore(w, h);
  ASSERT_TRUE(insieme->strokeReplayBatch(letti, "__base", 0));
  EXPECT_EQ(differenzaMassima(insieme->layerPixels("__base")->bgra, atteso), 0);

  auto inDue = motore(w, h);
  ASSERT_TRUE(inDue->strokeReplayBatch({letti.begin(), letti.begin() + 37}, "__base", 0));
  ASSERT_TRUE(inDue->strokeReplayBatch({letti.begin() + 37, letti.end()}, "__base", 0));
  EXPECT_EQ(differenzaMassima(inDue->layerPixels("__base")->bgra, atteso), 0);
}

// A pen stroke is one coverage laid at the pen's alpha, so a translucent pen's overlapping
// stamps do not build up; with speed opacity a fast hand (long sample segments, measured in
// sheet units of `unita` native pixels) lays it lighter by the CPU pen's rule. Other kinds
// ignore the pen's speed. Live and replayed alike.
TEST_F(MotoreGpuTest, APenKeepsItsAlphaAndItsSpeedLightensIt) {
  struct Caso {
    const char* nome;
    GpuBrushKind kind;
    double passo;  // native pixels between samples
    double unita;  // 0: no speed opacity
    int alfa;      // the stroke's densest alpha
  } casi[] = {
      {"slow translucent pen", GpuBrushKind::technicalPen, 1, 0, 128},
      {"slow pen with speed opacity", GpuBrushKind::technicalPen, 1, 1, 127},
      {"fast pen with speed opacity", GpuBrushKind::technicalPen, 30, 1, 70},
      {"fast pen on a finer canvas", GpuBrushKind::technicalPen, 30, 10, 125},
      {"fast pen without speed opacity", GpuBrushKind::technicalPen, 30, 0, 128},
  };
  const auto massimo = [](const std::vector<std::uint8_t>& bgra) {
    int m = 0;
    for (std::size_t i = 3; i < bgra.size(); i += 4) m = std::max(m, int(bgra[i]));
    return m;
  };
  for (const Caso& k : casi) {
    ConfigPennello c;
    c.kind = k.kind;
    c.baseRadius = 6;
    c.rgba = {0.1, 0.2, 0.6, 0.5};
    c.unitaDellaVelocita = k.unita;
    std::vector<GpuPointerSample> s;
    for (double x = 10; x <= 160; x += k.passo) s.push_back(GpuPointerSample{x, 40, 0.6, 0, 0, 0});
    const auto vivo = dalVivo(c, s, 180, 80, 5);
    EXPECT_NEAR(massimo(vivo), k.alfa, 2) << k.nome;
    EXPECT_EQ(differenzaMassima(vivo, rigiocato(c, s, 180, 80)), 0) << k.nome;
  }
  // The pencil lays the same marks whatever the pen's speed.
  ConfigPennello matita;
  matita.kind = GpuBrushKind::pencil;
  matita.baseRadius = 6;
  std::vector<GpuPointerSample> s;
  for (double x = 10; x <= 160; x += 30) s.push_back(GpuPointerSample{x, 40, 0.6, 0, 0, 0});
  const auto senza = rigiocato(matita, s, 180, 80);
  matita.unitaDellaVelocita = 1;
  EXPECT_EQ(rigiocato(matita, s, 180, 80), senza);
}

// A pen lays each segment from the middle of the one before to its own middle, so while the
// hand draws the stroke shows up to half a segment behind the pen; when the pen lifts, the
// stroke reaches the last sample. Opaque and as coverage alike.
TEST_F(MotoreGpuTest, APensStrokeTrailsThePenByHalfASegmentAndIsWholeAtPenUp) {
  for (const double unita : {0.0, 10.0}) {
    ConfigPennello c;
    c.kind = GpuBrushKind::technicalPen;
    c.baseRadius = 5;
    c.rgba = {0.1, 0.2, 0.6, 1};
    c.unitaDellaVelocita = unita;
    auto m = motore(180, 80);
    m->impostaPennello(c);
    m->beginStroke({}, std::nullopt);
    const auto alfaA = [&](int x) {
      return m->layerPixels("__base")->bgra[std::size_t(4 * (40 * 180 + x) + 3)];
    };
    // Pen down: nothing yet; then one sample at a time.
    m->appendPointerSamples({GpuPointerSample{10, 40, 0.6, 0, 0, 0}});
    EXPECT_EQ(alfaA(10), 0) << unita;
    for (const double x : {50.0, 90.0, 130.0})
      m->appendPointerSamples({GpuPointerSample{x, 40, 0.6, 0, 0, 0}});
    if (unita == 0) {
      // Laid straight into the ink: the last segment's middle (110) and its round end are
      // there, its far half not.
      EXPECT_GT(alfaA(10), 200);
      EXPECT_GT(alfaA(110), 200);
      EXPECT_EQ(alfaA(122), 0);
    }
    m->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    for (const int x : {10, 70, 110, 122, 130}) EXPECT_GT(alfaA(x), 200) << unita << " x " << x;
    EXPECT_EQ(alfaA(140), 0) << unita;
  }
}

// A slow step then a fast one, as a hand starts a quick stroke: the second segment's piece
// runs from the first's middle with its pull right beside its start, so its curve's pace
// is uneven; it still covers its whole length, lighter by its speed, with no gap after the
// first piece.
TEST_F(MotoreGpuTest, APieceWhosePullLiesByItsStartCoversItsWholeCurve) {
  ConfigPennello c;
  c.kind = GpuBrushKind::technicalPen;
  c.baseRadius = 2.4;
  c.rgba = {0.05, 0.05, 0.1, 1};
  c.unitaDellaVelocita = 2;
  const std::vector<GpuPointerSample> s{{29.07, 40, 0.8, 0, 0, 0},
                                        {31.34, 42.73, 0.8, 0, 0, 0},
                                        {69.05, 66.2, 0.8, 0, 0, 0},
                                        {134.38, 75.22, 0.8, 0, 0, 0}};
  const auto px = dalVivo(c, s, 180, 100, 3);
  // Along the second piece, from the first's middle to its own.
  for (int t = 0; t <= 10; ++t) {
    const double x = 30.2 + (50 - 30.2) * t / 10.0, y = 41.4 + (54.5 - 41.4) * t / 10.0;
    EXPECT_GT(px[std::size_t(4 * (int(y) * 180 + int(x)) + 3)], 120) << t;
  }
}

TEST_F(MotoreGpuTest, InkRisesWithPressureAndFlowAndStaysNearTheStroke) {
  for (GpuBrushKind kind : {GpuBrushKind::technicalPen, GpuBrushKind::pencil, GpuBrushKind::airbrush,
                            GpuBrushKind::roundLiner, GpuBrushKind::acquerello, GpuBrushKind::carboncino}) {
    ConfigPennello c;
    c.kind = kind;
    c.baseRadius = 6;
    const auto at = [&](double p, double flow) {
      c.flow = flow;
      std::vector<GpuPointerSample> s;
      for (int i = 0; i < 30; ++i) s.push_back(GpuPointerSample{20.0 + 3 * i, 40, p, 0, 0, 0});
      return rigiocato(c, s, 160, 80);
    };
    const auto basso = at(0.3, 0.3);
    EXPECT_LT(inchiostro(basso), inchiostro(at(1, 0.3))) << toString(kind);
    EXPECT_LT(inchiostro(basso), inchiostro(at(0.3, 1))) << toString(kind);
    const auto pieno = at(1, 1);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x)
        if (y < 40 - 30 || y > 40 + 30 || x < 20 - 30) {
          ASSERT_EQ(pieno[std::size_t(y * 160 + x) * 4 + 3], 0) << toString(kind);
        }
  }
}

TEST_F(MotoreGpuTest, CoverageBecomesBrushColourAndReadsBackAsBgra) {
  const std::uint8_t half[4] = {128, 0, 0, 255};
  const GpuImage copertura = immagineDaRgbaPremoltiplicato(half, 1, 1);
  for (double alfa : {1.0, 0.3}) {
    const GpuImage out = immagineDa(1, 1, [&](TelaGpu& t) { posaCopertura(t, copertura, {1, 0, 0, alfa}); });
    const auto px = leggiRgba(out);
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_EQ(px[1], 0);
    EXPECT_NEAR(px[3], 128, 1);
  }
  auto m = motore(2, 1);
  const std::vector<std::uint8_t> rosso{255, 0, 0, 255, 255, 0, 0, 255};
  ASSERT_TRUE(m->documento.carica("__base", "r", -1, &rosso, 2, 1, {}, 1, "normal"));
  EXPECT_EQ(m->layerPixels("__base")->bgra, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

// The layer drawn into a new image and read, blue and red exchanged.
std::vector<std::uint8_t> disegnatoELetto(const LivelloGpu& l, int w, int h) {
  std::vector<std::uint8_t> px =
      leggiRgba(immagineDa(w, h, [&](TelaGpu& t) { disegnaContenutoLivello(t, l, 1); }));
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) std::swap(px[i], px[i + 2]);
  return px;
}

// Ink alone is read from its textures without drawing it; it must read as it draws, with
// tiles at odd origins and against the canvas edges pending over a base, and a layer with
// a stroke's coverage still open (read by drawing it) as well.
TEST_F(MotoreGpuTest, ALayerReadsBackAsItDraws) {
  constexpr int kW = 150, kH = 90;
  auto m = motore(kW, kH);
  const LivelloGpu& l = *m->documento.livello("__base");
  struct Passo {
    const char* nome;
    GpuBrushKind kind;
    double x0, y0;
    bool chiudi;
    bool posa;
  } passi[] = {
      {"one stroke laid", GpuBrushKind::technicalPen, 7, 33, true, true},
      {"tiles pending over the base", GpuBrushKind::technicalPen, 31, 47, true, false},
      {"tiles against the right and bottom edges", GpuBrushKind::technicalPen, 104, 80, true, false},
      {"a stroke's coverage still open", GpuBrushKind::pencil, 60, 20, false, false},
  };
  for (const Passo& p : passi) {
    ConfigPennello c;
    c.kind = p.kind;
    c.baseRadius = 6;
    c.rgba = {0.2, 0.5, 0.9, 0.8};
    m->impostaPennello(c);
    m->beginStroke({}, std::nullopt);
    m->appendPointerSamples(campioniDiProva(12, p.x0, p.y0));
    if (p.chiudi) m->endStroke();
    if (p.posa) timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    EXPECT_EQ(l.tasselli().vuota(), p.posa) << p.nome;
    EXPECT_EQ(l.haTrattoInCorso(), !p.chiudi) << p.nome;
    const std::vector<std::uint8_t> letto = m->layerPixels("__base")->bgra;
    EXPECT_GT(inchiostro(letto), 0) << p.nome;
    EXPECT_EQ(letto, disegnatoELetto(l, kW, kH)) << p.nome;
  }
  m->endStroke();
}

// An aligned image drawn with the source operator is copied texel for texel, not run
// through a program: it must replace exactly the covered pixels, clipped to the canvas, on
// the canvas itself and inside an isolated layer, as a drawing at alpha below 1 still blends.
TEST_F(MotoreGpuTest, AnAlignedSourceDrawReplacesExactlyTheCoveredPixels) {
  constexpr int kIw = 37, kIh = 23, kW = 50, kH = 40;
  std::vector<std::uint8_t> rgba(std::size_t(kIw) * kIh * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const auto a = std::uint8_t(i * 13 % 256);
    for (std::size_t k = 0; k < 3; ++k) rgba[i + k] = std::uint8_t((i * (k + 5) / 4) % (a + 1));
    rgba[i + 3] = a;
  }
  const GpuImage img = immagineDaRgbaPremoltiplicato(rgba.data(), kIw, kIh);
  const std::array<float, 4> fondo{0.1f, 0.2f, 0.3f, 0.6f};
  const auto atteso = [&](QPoint at, QRect src) {
    const GpuImage sotto = immagineDa(kW, kH, [&](TelaGpu& t) { t.fillRect(QRectF(0, 0, kW, kH), fondo); });
    std::vector<std::uint8_t> out = leggiRgba(sotto);
    for (int y = 0; y < src.height(); ++y)
      for (int x = 0; x < src.width(); ++x) {
        const int dx = at.x() + x, dy = at.y() + y;
        if (dx < 0 || dy < 0 || dx >= kW || dy >= kH) continue;
        for (int k = 0; k < 4; ++k)
          out[(std::size_t(dy) * kW + dx) * 4 + k] =
              rgba[(std::size_t(src.y() + y) * kIw + src.x() + x) * 4 + k];
      }
    return out;
  };
  struct Caso {
    const char* nome;
    QPoint at;
    QRect src;
  } casi[] = {
      {"whole image inside", {5, 9}, {0, 0, kIw, kIh}},
      {"past the right and bottom edges", {30, 31}, {0, 0, kIw, kIh}},
      {"a part of the image past the top left", {-4, -6}, {3, 2, 20, 15}},
  };
  for (const Caso& c : casi) {
    const QRectF dst(QPointF(c.at), QSizeF(c.src.size()));
    const GpuImage diretto = immagineDa(kW, kH, [&](TelaGpu& t) {
      t.fillRect(QRectF(0, 0, kW, kH), fondo);
      t.drawImage(img, QRectF(c.src), dst, pittura(OpGpu::source));
    });
    EXPECT_EQ(leggiRgba(diretto), atteso(c.at, c.src)) << c.nome;
    const GpuImage inStrato = immagineDa(kW, kH, [&](TelaGpu& t) {
      t.fillRect(QRectF(0, 0, kW, kH), fondo);
      t.translate(2, 3);
      t.saveLayer(std::nullopt, pittura(OpGpu::source));
      t.fillRect(QRectF(-2, -3, kW, kH), fondo, OpGpu::source);
      t.drawImage(img, QRectF(c.src), dst.translated(-2, -3), pittura(OpGpu::source));
      t.restore();
    });
    EXPECT_EQ(leggiRgba(inStrato), atteso(c.at, c.src)) << c.nome << ", in an isolated layer";
  }
  const GpuImage mezzo = immagineDa(kW, kH, [&](TelaGpu& t) {
    t.fillRect(QRectF(0, 0, kW, kH), fondo);
    t.drawImage(img, QPointF(5, 9), pittura(OpGpu::source, 0.5));
  });
  EXPECT_NE(leggiRgba(mezzo), atteso({5, 9}, {0, 0, kIw, kIh})) << "half alpha scales the image";
}

TEST_F(MotoreGpuTest, SnapshotsResizeAndMemory) {
  auto m = motore(64, 64);
  ConfigPennello c;
  c.baseRadius = 5;
  m->impostaPennello(c);
  m->beginStroke({}, std::nullopt);
  m->appendPointerSamples(campioniDiProva(10, 5, 30));
  m->endStroke();
  EXPECT_EQ(m->layerSnapshot("__base", "a"), (GpuSnapshotResult{true, 64 * 64 * 4}));
  EXPECT_EQ(m->memoria().inchiostro, 64 * 64 * 4);
  EXPECT_EQ(m->memoria().istantanee, 0);
  EXPECT_TRUE(m->layerRestore("__base", "a"));
  EXPECT_EQ(m->memoria().totale(), 64 * 64 * 4);
  m->layerClear("__base");
  EXPECT_EQ(m->memoria().istantanee, 64 * 64 * 4);
  EXPECT_FALSE(m->layerRestore("none", "a"));
  m->resize(64, 64);
  EXPECT_TRUE(m->layerRestore("__base", "a"));
  m->resize(128, 128);
  EXPECT_FALSE(m->layerRestore("__base", "a"));
  m->clear();
  EXPECT_EQ(m->layerSnapshot("__base", "b"), (GpuSnapshotResult{true, 0}));
  MemoriaDelMotore r;
  r.inchiostro = 1572864;
  EXPECT_EQ(toString(r), "inchiostro 2MB, immagini 0MB, istantanee 0MB, altro 0MB, uniti 0MB");
}

TEST_F(MotoreGpuTest, ResizeScalesInkAndViewHoldsDeferNotifications) {
  auto m = motore(4, 4);
  const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  m->documento.livello("__base")->sostituisciInchiostro(immagineDaRgbaDiretto(px.data(), 4, 4));
  m->resize(8, 8);
  EXPECT_EQ(m->documento.livello("__base")->inchiostro()->width(), 8);
  int avvisi = 0;
  m->addListener([&] { ++avvisi; });
  m->tieniLaVista();
  m->tieniLaVista();
  m->present();
  m->present();
  m->lasciaLaVista();
  EXPECT_EQ(avvisi, 0);
  m->lasciaLaVista();
  EXPECT_EQ(avvisi, 1);
  m->lasciaLaVista();
  EXPECT_EQ(avvisi, 1);
}

TEST_F(MotoreGpuTest, LayDownAfterTheStrokeAndNotWhileOneIsOpen) {
  auto m = motore(200, 100);
  // An opaque pen draws straight into the ink's tiles.
  m->appendPointerSamples(campioniDiProva(20, 10, 50));
  EXPECT_FALSE(m->documento.livello("__base")->tasselli().vuota());
  m->endStroke();
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros - 1);
  EXPECT_FALSE(m->documento.livello("__base")->tasselli().vuota());
  m->appendPointerSamples(campioniDiProva(3, 10, 50));
  timers.advance(1);
  EXPECT_FALSE(m->documento.livello("__base")->tasselli().vuota());
  m->endStroke();
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  EXPECT_TRUE(m->documento.livello("__base")->tasselli().vuota());
}

TEST_F(MotoreGpuTest, ThePile256thTileLaysItDown) {
  LivelloGpu l("l");
  for (int i = 0; i < TasselliGpu::primaDiPosare; ++i) {
    l.aggiungiTassello(QRectF(0, 0, 64, 64), 64, 64, [i](TelaGpu& t) {
      t.fillRect(QRectF(i % 64, i / 64, 1, 1), {0, 0, 1, 1});
    });
    EXPECT_EQ(l.tasselli().conteggio(), (i + 1) % TasselliGpu::primaDiPosare);
  }
  const auto px = leggiRgba(l.inchiostroGrezzo());
  for (int i = 0; i < TasselliGpu::primaDiPosare; ++i) ASSERT_EQ(px[std::size_t(i) * 4 + 2], 255) << i;
  EXPECT_EQ(px[std::size_t(4 * 64) * 4 + 3], 0);
}

TEST_F(MotoreGpuTest, ALayerChangeInsideAStrokeMergesTheFirstLayer) {
  auto m = motore(120, 60);
  m->layerSync("a", {GpuLayerEntry{"a"}, GpuLayerEntry{"b"}});
  ConfigPennello c;
  c.kind = GpuBrushKind::pencil;
  c.baseRadius = 5;
  m->impostaPennello(c);
  m->beginStroke({}, std::nullopt);
  m->appendPointerSamples(campioniDiProva(10, 10, 30));
  EXPECT_TRUE(m->documento.livello("a")->haCopertura());
  m->setActiveLayer("b");
  m->appendPointerSamples(campioniDiProva(10, 60, 30));
  EXPECT_FALSE(m->documento.livello("a")->haTrattoInCorso());
  EXPECT_GT(inchiostro(m->layerPixels("a")->bgra), 0);
  m->endStroke();
  EXPECT_GT(inchiostro(m->layerPixels("b")->bgra), 0);
}

// Begins a red stroke zoned to the left half of a 100 x 50 sheet and gives its samples,
// a row across the whole sheet.
std::vector<GpuPointerSample> trattoRossoInZonaSinistra(MotoreGpu& m) {
  ConfigPennello c;
  c.baseRadius = 8;
  c.rgba = {1, 0, 0, 1};
  m.impostaPennello(c);
  m.beginStroke({}, ZonaScelta({PezzoZona{FormaZona::rettangolo, {QPointF(0, 0), QPointF(50, 50)}, false}}));
  std::vector<GpuPointerSample> s;
  for (int x = 5; x < 95; x += 2) s.push_back(GpuPointerSample{double(x), 25, 1, 0, 0, 0});
  return s;
}

TEST_F(MotoreGpuTest, AZonedStrokeMovedToAnotherLayerClosesTheZoneOnTheFirst) {
  auto m = motore(100, 50);
  m->layerSync("a", {GpuLayerEntry{"a"}, GpuLayerEntry{"b"}});
  const std::vector<GpuPointerSample> s = trattoRossoInZonaSinistra(*m);
  m->appendPointerSamples(s);
  EXPECT_TRUE(m->documento.livello("a")->zona);
  m->setActiveLayer("b");
  m->appendPointerSamples(s);
  // The first layer's zone is closed at the switch: its ink is cut to the zone then.
  EXPECT_FALSE(m->documento.livello("a")->zona);
  EXPECT_TRUE(m->documento.livello("b")->zona);
  m->endStroke();
  EXPECT_FALSE(m->documento.livello("b")->zona);
  for (const char* id : {"a", "b"}) {
    const auto px = m->layerPixels(id)->bgra;
    EXPECT_EQ(px[std::size_t(25 * 100 + 20) * 4 + 2], 255) << id << " red inside";
    EXPECT_EQ(px[std::size_t(25 * 100 + 80) * 4 + 3], 0) << id << " nothing outside";
  }
}

TEST_F(MotoreGpuTest, ZonedStrokeKeepsOldInkOutsideTheZone) {
  auto m = motore(100, 50);
  std::vector<std::uint8_t> blu(100 * 50 * 4);
  for (std::size_t i = 0; i < blu.size(); i += 4) blu[i + 2] = blu[i + 3] = 255;
  m->documento.livello("__base")->sostituisciInchiostro(immagineDaRgbaDiretto(blu.data(), 100, 50));
  const std::vector<GpuPointerSample> s = trattoRossoInZonaSinistra(*m);
  m->appendPointerSamples(s);
  m->endStroke();
  const auto px = m->layerPixels("__base")->bgra;
  const auto at = [&](int x, int y) { return &px[std::size_t(y * 100 + x) * 4]; };
  EXPECT_EQ(at(20, 25)[2], 255);  // red inside
  EXPECT_EQ(at(20, 25)[0], 0);
  EXPECT_EQ(at(80, 25)[0], 255);  // blue outside, exactly as before
  EXPECT_EQ(at(80, 25)[2], 0);
}

}  // namespace
}  // namespace orv
