#include <gtest/gtest.h>

#include <QPainter>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kSide = 40;

class RiempimentoGpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    m.ensureCapabilities();
    m.resize(kSide, kSide);
  }

  // A stroke begun and given its samples, not ended.
  void avvia(GpuBrushKind kind, const std::array<double, 4>& rgba, const std::vector<GpuPointerSample>& s) {
    ConfigPennello c;
    c.kind = kind;
    c.baseRadius = 3;
    c.rgba = rgba;
    m.impostaPennello(c);
    m.beginStroke({}, std::nullopt);
    m.appendPointerSamples(s);
  }
  void tratto(GpuBrushKind kind, const std::array<double, 4>& rgba, const std::vector<GpuPointerSample>& s) {
    avvia(kind, rgba, s);
    m.endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }
  // The fill stroke of the square from 5 to 35, behind an optional recolour header.
  static std::vector<GpuPointerSample> quadrato(const std::optional<Ricolora>& ricolora = std::nullopt) {
    std::vector<GpuPointerSample> s;
    if (ricolora)
      for (const double p : pressioniRicolora(*ricolora)) s.push_back({5, 5, p, 0, 0, 0});
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{5, 5}, {35, 5}, {35, 35}, {5, 35}})
      s.push_back({x, y, 1, 0, 0, 0});
    return s;
  }
  // The layer cleared, a laid line across it at y 20 and, when `pending`, a second line down
  // x 20 in `seconda` that is still a tile.
  void linee(bool pending, const std::array<double, 4>& seconda = {0, 0, 0, 1}) {
    std::vector<GpuPointerSample> linea;
    for (int x = 0; x < kSide; x += 2) linea.push_back({double(x), 20, 1, 0, 0, 0});
    m.layerClear("__base");
    tratto(GpuBrushKind::technicalPen, {0, 0, 0, 1}, linea);
    if (!pending) return;
    avvia(GpuBrushKind::technicalPen, seconda, {{20, 0, 1, 0, 0, 0}, {20, 40, 1, 0, 0, 0}});
    m.endStroke();
  }
  // The base layer read back from the engine, never from a kept read.
  std::vector<std::uint8_t> fresca() {
    return leggiPixelLivello(*m.documento.livello("__base"), kSide, kSide)->bgra;
  }
  // Blue, green, red, alpha of the base layer's pixel.
  std::array<int, 4> bgra(int x, int y) {
    const std::vector<std::uint8_t> p = m.layerPixels("__base")->bgra;
    const std::size_t i = (std::size_t(y) * kSide + x) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
  }

  ManualTimerService timers;
  MotoreGpu m{&timers};
};

// The fill takes what lies under its bounds: the laid ink, ink still in tiles, or nothing.
TEST_F(RiempimentoGpuTest, AFillOverInkStillInTilesOrOnAnEmptyLayerTakesWhatLiesUnderIt) {
  tratto(GpuBrushKind::riempimento, {1, 0, 0, 1}, quadrato());
  EXPECT_EQ(bgra(10, 10), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(bgra(2, 2)[3], 0);
  for (const bool pending : {false, true}) {
    linee(pending);
    ASSERT_EQ(m.documento.livello("__base")->tasselli().vuota(), !pending);
    tratto(GpuBrushKind::riempimento, {1, 0, 0, 1}, quadrato());
    EXPECT_EQ(bgra(10, 10), (std::array<int, 4>{0, 0, 255, 255})) << pending;
    EXPECT_EQ(bgra(10, 20), (std::array<int, 4>{0, 0, 0, 255})) << pending;
    EXPECT_EQ(bgra(20, 10),
              pending ? (std::array<int, 4>{0, 0, 0, 255}) : (std::array<int, 4>{0, 0, 255, 255}));
  }
}

// The bucket's read of a layer is kept while the layer holds the same textures, also once
// they are put back as an undo does, and read afresh after any change or during a stroke;
// every answer holds what a fresh read gives.
TEST_F(RiempimentoGpuTest, AKeptReadComesBackOnlyWhileTheLayerHoldsTheSameInk) {
  tratto(GpuBrushKind::riempimento, {1, 0, 0, 1}, quadrato());
  const GpuImage prima = m.documento.livello("__base")->inchiostro();
  const std::shared_ptr<const GpuLayerPixels> letti = m.pixelLetti("__base");
  ASSERT_TRUE(letti);
  EXPECT_EQ(letti->bgra, fresca());
  EXPECT_EQ(m.pixelLetti("__base"), letti);
  EXPECT_EQ(m.layerPixels("__base")->bgra, letti->bgra);

  std::vector<GpuPointerSample> linea;
  for (int x = 0; x < kSide; x += 2) linea.push_back({double(x), 20, 1, 0, 0, 0});
  tratto(GpuBrushKind::technicalPen, {0, 0, 0, 1}, linea);  // a tile over the same ink image
  const std::shared_ptr<const GpuLayerPixels> dopo = m.pixelLetti("__base");
  ASSERT_TRUE(dopo);
  EXPECT_NE(dopo, letti);
  EXPECT_EQ(dopo->bgra, fresca());
  EXPECT_NE(dopo->bgra, letti->bgra);

  m.documento.livello("__base")->sostituisciInchiostro(prima);
  const std::shared_ptr<const GpuLayerPixels> ancora = m.pixelLetti("__base");
  EXPECT_EQ(ancora->bgra, letti->bgra);
  EXPECT_EQ(m.pixelLetti("__base"), ancora);

  avvia(GpuBrushKind::pencil, {0, 0, 0, 1}, {{20, 0, 1, 0, 0, 0}, {20, 40, 1, 0, 0, 0}});
  ASSERT_TRUE(m.documento.livello("__base")->haTrattoInCorso());
  const std::shared_ptr<const GpuLayerPixels> durante = m.pixelLetti("__base");
  EXPECT_NE(m.pixelLetti("__base"), durante);
  EXPECT_NE(durante->bgra, letti->bgra);
  m.endStroke();
}

// A read that will be kept takes over the bytes of a kept read no one holds any more, and
// still gives what a fresh read gives: over laid ink, and over a layer of tiles alone, where
// the old bytes must not show through.
TEST_F(RiempimentoGpuTest, AReadWrittenIntoTheBytesOfADroppedReadIsAFreshRead) {
  const std::vector<GpuPointerSample> tutto{
      {0, 0, 1, 0, 0, 0}, {40, 0, 1, 0, 0, 0}, {40, 40, 1, 0, 0, 0}, {0, 40, 1, 0, 0, 0}};
  for (const bool soloTasselli : {false, true}) {
    m.layerClear("__base");
    tratto(GpuBrushKind::riempimento, {1, 0, 0, 1}, tutto);
    ASSERT_TRUE(m.pixelLetti("__base"));  // kept, and held by no one else
    m.layerClear("__base");
    if (!soloTasselli) tratto(GpuBrushKind::riempimento, {0, 1, 0, 0.5}, tutto);
    avvia(GpuBrushKind::riempimento, {0, 0, 1, 1}, quadrato());
    m.endStroke();
    ASSERT_EQ(m.documento.livello("__base")->inchiostroGrezzo() == nullptr, soloTasselli);
    ASSERT_FALSE(m.documento.livello("__base")->tasselli().vuota());
    const std::shared_ptr<const GpuLayerPixels> letti = m.pixelLetti("__base");
    ASSERT_TRUE(letti);
    EXPECT_EQ(letti->bgra, fresca()) << soloTasselli;
  }
}

// A fill after the bucket's read takes what lies under it from that read instead of the
// engine: the same pixels as a fill with nothing read, over laid ink and over ink in tiles.
TEST_F(RiempimentoGpuTest, AFillOverAKeptReadLaysTheSamePixels) {
  for (const bool pending : {false, true}) {
    std::vector<std::vector<std::uint8_t>> esiti;
    for (const bool letto : {false, true}) {
      linee(pending, {0, 0, 1, 0.5});
      ASSERT_EQ(m.documento.livello("__base")->tasselli().vuota(), !pending);
      if (letto) {
        ASSERT_TRUE(m.pixelLetti("__base"));
      }
      tratto(GpuBrushKind::riempimento, {1, 0, 0, 0.75}, quadrato());
      esiti.push_back(fresca());
    }
    EXPECT_EQ(esiti[0], esiti[1]) << pending;
    EXPECT_EQ(bgra(10, 10)[2], 191) << pending;
  }
}

TEST_F(RiempimentoGpuTest, AFillStrokePaintsItsOutlineUnderTheLinesAlreadyThere) {
  std::vector<GpuPointerSample> linea;
  for (int x = 0; x < kSide; x += 2) linea.push_back({double(x), 20, 1, 0, 0, 0});
  tratto(GpuBrushKind::technicalPen, {0, 0, 0, 1}, linea);
  tratto(GpuBrushKind::riempimento, {1, 0, 0, 1}, quadrato());
  EXPECT_EQ(bgra(10, 10), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(bgra(10, 20), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(bgra(2, 2)[3], 0);
  // A replay of the same strokes lays the same pixels.
  const std::vector<std::uint8_t> vivo = m.layerPixels("__base")->bgra;
  m.layerClear("__base");
  ConfigPennello penna;
  penna.kind = GpuBrushKind::technicalPen;
  penna.baseRadius = 3;
  ConfigPennello secchio;
  secchio.kind = GpuBrushKind::riempimento;
  secchio.rgba = {1, 0, 0, 1};
  ASSERT_TRUE(m.strokeReplayBatch({{linea, penna}, {quadrato(), secchio}}, "__base", 0));
  EXPECT_EQ(m.layerPixels("__base")->bgra, vivo);
}

// The fill is drawn over its own bounds only and laid as a tile: its anti-aliased rim must
// come out whole, at the canvas edges and away from them, as the CPU canvas paints the fill
// under the same ink, before and after the tile is laid down.
TEST_F(RiempimentoGpuTest, AFillLaysUnderTheInkAsTheCpuCanvasPaintsIt) {
  QImage linee(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  linee.fill(Qt::transparent);
  {
    QPainter p(&linee);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 10, 60, 170), 3.3));
    p.drawLine(QPointF(1.5, 30.2), QPointF(38.4, 6.7));
  }
  const auto contorno = [](std::vector<QPointF> punti, std::vector<GpuPointerSample>& out) {
    for (const QPointF& q : punti) out.push_back({q.x(), q.y(), 1, 0, 0, 0});
    out.push_back({0, 0, -1, 0, 0, 0});
  };
  std::vector<GpuPointerSample> aiBordi, nelMezzo;
  contorno({{-1.5, 0.3}, {38.6, 3.2}, {41, 38.9}, {0.4, 35.5}}, aiBordi);
  contorno({{15.5, 15.2}, {24.7, 14.9}, {20.1, 25.3}}, aiBordi);  // a hole
  contorno({{9.3, 11.6}, {27.8, 8.1}, {30.2, 29.4}, {12.6, 26.7}}, nelMezzo);
  const std::array<double, 4> colore{0.3, 0.6, 0.1, 0.9};
  for (const auto* campioni : {&aiBordi, &nelMezzo}) {
    m.layerClear("__base");
    m.documento.livello("__base")->sostituisciInchiostro(immagineDaQImage(linee));
    ConfigPennello c;
    c.kind = GpuBrushKind::riempimento;
    c.rgba = colore;
    m.impostaPennello(c);
    m.beginStroke({}, std::nullopt);
    m.appendPointerSamples(*campioni);
    m.endStroke();
    QImage cpu = linee.copy();
    {
      QPainterCanvas canvas(cpu);
      riempiSuTela(canvas, *campioni, colore);
    }
    const std::vector<std::uint8_t> attesi(cpu.constBits(), cpu.constBits() + cpu.sizeInBytes());
    for (const bool posato : {false, true}) {
      if (posato) timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
      EXPECT_EQ(m.documento.livello("__base")->tasselli().vuota(), posato);
      const std::vector<std::uint8_t> gpu = m.layerPixels("__base")->bgra;
      ASSERT_EQ(gpu.size(), attesi.size());
      int d = 0;
      for (std::size_t i = 0; i < gpu.size(); ++i) d = std::max(d, std::abs(int(gpu[i]) - int(attesi[i])));
      EXPECT_LE(d, 2) << (campioni == &aiBordi ? "at the edges" : "inside") << " laid " << posato;
    }
  }
}

TEST_F(RiempimentoGpuTest, ARecolourMovesTheSeedColourInsideTheOutlineOnly) {
  // Nothing to recolour on a layer without ink.
  tratto(GpuBrushKind::riempimento, {0, 0, 1, 1}, quadrato(Ricolora{{255, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(bgra(20, 20)[3], 0);
  tratto(GpuBrushKind::riempimento, {1, 0, 0, 1},
         {{0, 0, 1, 0, 0, 0}, {40, 0, 1, 0, 0, 0}, {40, 40, 1, 0, 0, 0}, {0, 40, 1, 0, 0, 0}});
  tratto(GpuBrushKind::riempimento, {0, 0, 1, 1}, quadrato(Ricolora{{255, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(bgra(20, 20), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(bgra(2, 2), (std::array<int, 4>{0, 0, 255, 255}));
}

}  // namespace
}  // namespace orv
