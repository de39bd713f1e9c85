#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_entry.h"
#include "orv_design_core/tests/gpu/motore/confronto_pixel.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kSfuminoW = 120;
constexpr int kSfuminoH = 60;

// Red ink in the columns [x0, x1), nothing elsewhere; or one colour everywhere.
QImage barra(int x0, int x1) {
  QImage img(kSfuminoW, kSfuminoH, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  for (int y = 0; y < kSfuminoH; ++y)
    for (int x = x0; x < x1; ++x) img.setPixel(x, y, qRgba(220, 0, 0, 255));
  return img;
}

QImage tinta(QRgb premoltiplicato) {
  QImage img(kSfuminoW, kSfuminoH, QImage::Format_ARGB32_Premultiplied);
  img.fill(premoltiplicato);
  return img;
}

std::vector<GpuPointerSample> orizzontale(double x0, double x1, double y) {
  std::vector<GpuPointerSample> s;
  for (int i = 0; i <= 30; ++i) s.push_back({x0 + (x1 - x0) * i / 30.0, y, 0.9, 0, 0, i / 120.0});
  return s;
}

ConfigPennello sfumino() {
  ConfigPennello c;
  c.kind = GpuBrushKind::sfumino;
  c.baseRadius = 6;
  return c;
}

int alfa(const GpuLayerPixels& p, int x, int y) {
  return p.bgra[(std::size_t(y) * p.width + x) * 4 + 3];
}

class SfuminoGpu : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }

  std::unique_ptr<MotoreGpu> motore(const std::optional<QImage>& ink) {
    auto m = std::make_unique<MotoreGpu>(&timers);
    m->ensureCapabilities();
    m->resize(kSfuminoW, kSfuminoH);
    if (ink) m->documento.risolvi(std::nullopt)->sostituisciInchiostro(immagineDaQImage(*ink));
    return m;
  }

  // The smudge drawn live in batches of the given sizes (cycled), then laid down.
  GpuLayerPixels dalVivo(const std::optional<QImage>& ink, const std::vector<GpuPointerSample>& s,
                         unsigned seme) {
    auto m = motore(ink);
    m->impostaPennello(sfumino());
    m->beginStroke({}, std::nullopt);
    std::mt19937 rng(seme);
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = std::min<std::size_t>(s.size() - i, 1 + rng() % 5);
      m->appendPointerSamples({s.begin() + long(i), s.begin() + long(i + n)});
      i += n;
    }
    m->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    return *m->layerPixels("__base");
  }

  GpuLayerPixels rigiocato(const std::optional<QImage>& ink, const std::vector<GpuPointerSample>& s) {
    auto m = motore(ink);
    const auto tratti =
        leggiBlobRigioco(scriviBlobRigioco({TrattoDaRigiocare{s, configComeNelBlob(sfumino())}}));
    EXPECT_TRUE(m->strokeReplayBatch(*tratti, "__base", 0));
    return *m->layerPixels("__base");
  }

  ManualTimerService timers;
};

TEST_F(SfuminoGpu, PullsInkAlongTheStrokeLiveAndInReplayAlike) {
  const QImage ink = barra(20, 40);
  const auto s = orizzontale(30, 100, 30);
  const GpuLayerPixels vivo = dalVivo(ink, s, 1);
  // Ink carried past the bar's edge along the stroke, none beside it or ahead of it.
  EXPECT_GT(alfa(vivo, 44, 30), 50);
  EXPECT_GT(alfa(vivo, 48, 30), 20);
  EXPECT_EQ(alfa(vivo, 48, 5), 0);
  EXPECT_EQ(alfa(vivo, 115, 30), 0);
  EXPECT_EQ(alfa(vivo, 30, 5), 255);
  // A tile's pixel centres reach the program through its own offset, which may move a
  // bilinear read by a rounding step.
  for (unsigned seme : {2u, 3u})
    EXPECT_LE(differenzaMassima(vivo.bgra, dalVivo(ink, s, seme).bgra), 1) << seme;
  EXPECT_LE(differenzaMassima(vivo.bgra, rigiocato(ink, s).bgra), 1);
}

TEST_F(SfuminoGpu, EvenInkStaysAsItIsAndAnEmptyLayerStaysEmpty) {
  const auto s = orizzontale(10, 110, 30);
  const QImage pari = tinta(qRgba(40, 90, 20, 160));
  const GpuLayerPixels vivo = dalVivo(pari, s, 4);
  std::vector<std::uint8_t> atteso;
  for (int i = 0; i < kSfuminoW * kSfuminoH; ++i) atteso.insert(atteso.end(), {20, 90, 40, 160});
  EXPECT_LE(differenzaMassima(vivo.bgra, atteso), 1);
  for (const GpuLayerPixels& vuoto : {dalVivo(std::nullopt, s, 5), rigiocato(std::nullopt, s)})
    EXPECT_EQ(
        differenzaMassima(vuoto.bgra, std::vector<std::uint8_t>(std::size_t(kSfuminoW) * kSfuminoH * 4, 0)),
        0);
}

TEST_F(SfuminoGpu, EachStrokeClonesTheInkAfreshAndOffCanvasBatchesStillCount) {
  const QImage ink = barra(20, 40);
  auto m = motore(ink);
  m->impostaPennello(sfumino());
  m->beginStroke({}, std::nullopt);
  m->appendPointerSamples({{-200, -200, 0.9, 0, 0, 0}, {-190, -200, 0.9, 0, 0, 0.01}});
  ASSERT_TRUE(m->sfuminoDelTratto);
  const std::size_t fuori = m->sfuminoDelTratto->storia.size();
  EXPECT_GT(fuori, 0u);
  EXPECT_TRUE(m->documento.risolvi(std::nullopt)->tasselli().vuota());
  m->endStroke();
  EXPECT_FALSE(m->sfuminoDelTratto);

  // Two strokes along the same path carry the ink further than one: the second reads the
  // ink the first one moved.
  const auto s = orizzontale(30, 100, 30);
  for (int volte = 0; volte < 2; ++volte) {
    m->beginStroke({}, std::nullopt);
    m->appendPointerSamples(s);
    m->endStroke();
  }
  const GpuLayerPixels due = *m->layerPixels("__base");
  const GpuLayerPixels uno = dalVivo(ink, s, 1);
  EXPECT_GT(alfa(due, 60, 30), alfa(uno, 60, 30));
}

TEST_F(SfuminoGpu, AStrokeMovedToAnotherLayerSmearsThatLayersInkNotTheFirstOnes) {
  auto m = motore(std::nullopt);
  m->layerSync("a", {GpuLayerEntry{"a"}, GpuLayerEntry{"b"}});
  m->documento.livello("a")->sostituisciInchiostro(immagineDaQImage(barra(20, 40)));
  QImage blu(kSfuminoW, kSfuminoH, QImage::Format_ARGB32_Premultiplied);
  blu.fill(Qt::transparent);
  for (int y = 0; y < kSfuminoH; ++y)
    for (int x = 70; x < 90; ++x) blu.setPixel(x, y, qRgba(0, 0, 220, 255));
  m->documento.livello("b")->sostituisciInchiostro(immagineDaQImage(blu));
  m->impostaPennello(sfumino());
  m->beginStroke({}, std::nullopt);
  m->appendPointerSamples(orizzontale(30, 60, 30));
  m->setActiveLayer("b");
  m->appendPointerSamples(orizzontale(80, 112, 30));
  m->endStroke();
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  const GpuLayerPixels a = *m->layerPixels("a");
  const GpuLayerPixels b = *m->layerPixels("b");
  // The red carried on the first layer stays there; the second carries its own blue on.
  EXPECT_GT(alfa(a, 44, 30), 50);
  EXPECT_GT(alfa(b, 94, 30), 50);
  EXPECT_GT(b.bgra[(std::size_t(30) * kSfuminoW + 94) * 4], 50);
  int rossoSuB = 0;
  for (std::size_t i = 0; i < b.bgra.size(); i += 4) rossoSuB = std::max<int>(rossoSuB, b.bgra[i + 2]);
  EXPECT_EQ(rossoSuB, 0);
  EXPECT_EQ(alfa(b, 80, 5), 255);
}

TEST_F(SfuminoGpu, TheEngineSetsThePaintersTwinWhenItLoadsTheProgram) {
  impostaSfuminoPerIlPainter(nullptr);
  auto m = motore(std::nullopt);
  EXPECT_TRUE(m->pennelli.haProgramma(GpuBrushKind::sfumino));
  EXPECT_TRUE(sfuminoPerIlPainter());
  impostaSfuminoPerIlPainter(nullptr);
}

}  // namespace
}  // namespace orv
