#include "orv_design_core/src/gpu/motore/maschera_del_ritaglio.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/tests/gpu/motore/confronto_pixel.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kLargoRitaglio = 257, kAltoRitaglio = 193;

// A clip of two islands at fractional corners, one reaching past the layer's edge.
QPainterPath dueIsoleDiProva() {
  QPainterPath p;
  p.addPolygon(QPolygonF({{20.3, 30.7}, {140.6, 22.2}, {120.4, 150.9}, {35.1, 130.5}}));
  p.closeSubpath();
  p.addEllipse(QPointF(230.5, 90.25), 45.3, 60.8);
  return p;
}

class MascheraDelRitaglioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }

  // A wavy stroke across both islands and the gap, drawn live in random batches; the masks
  // made for it.
  std::vector<std::uint8_t> tratto(const ConfigPennello& c, const std::optional<QPainterPath>& ritaglio,
                                   unsigned seme, int* maschere = nullptr) {
    auto m = std::make_unique<MotoreGpu>(&timers);
    m->ensureCapabilities();
    m->resize(kLargoRitaglio, kAltoRitaglio);
    std::shared_ptr<LivelloGpu> livello = m->documento.risolvi(std::nullopt);
    livello->ritaglio = ritaglio;
    std::vector<GpuPointerSample> s;
    for (int i = 0; i < 90; ++i)
      s.push_back(GpuPointerSample{2 + 2.9 * i, 80 + 40 * std::sin(i * 0.13), 0.4 + 0.5 * ((i * 7) % 9) / 9.0,
                                   0, 0, i / 60.0});
    m->impostaPennello(c);
    m->beginStroke({}, std::nullopt);
    std::mt19937 rng(seme);
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = std::min<std::size_t>(s.size() - i, 1 + rng() % 7);
      m->appendPointerSamples({s.begin() + long(i), s.begin() + long(i + n)});
      i += n;
    }
    m->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
    if (maschere) *maschere = livello->mascheraDelRitaglio.fatte();
    return m->layerPixels("__base")->bgra;
  }

  ManualTimerService timers;
};

// What a batch of stamps draws on a tile of the layer at (l, t): the tile's old ink, then
// overlapping translucent squares and an image inside the clip.
std::vector<std::uint8_t> tasselloRitagliato(const QRect& tassello, const QPainterPath& ritaglio,
                                             MascheraDelRitaglio* maschere) {
  QImage sfumato(40, 30, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) sfumato.setPixel(x, y, qPremultiply(qRgba(6 * x, 200, 8 * y, 40 + 5 * x)));
  const GpuImage immagine = immagineDaQImage(sfumato);
  const GpuImage fatto = immagineDa(tassello.width(), tassello.height(), [&](TelaGpu& tela) {
    tela.translate(-tassello.left(), -tassello.top());
    tela.fillRect(QRectF(tassello), {0.1f, 0.05f, 0.0f, 0.3f});
    dentroIlRitaglio(
        tela, ritaglio,
        [&](TelaGpu& d) {
          for (int i = 0; i < 12; ++i)
            d.fillRect(QRectF(15.5 + 19 * i, 20.25 + 11 * (i % 5), 37, 29), {0.5f, 0.1f, 0.2f, 0.55f});
          d.drawImage(immagine, QPointF(118, 71));
        },
        maschere, QSize(kLargoRitaglio, kAltoRitaglio));
  });
  return leggiRgba(fatto);
}

// Tiles anywhere on the layer (across the path, half out of its bounds, wholly outside them,
// at the layer's edge) get the same pixels from the kept mask as from one filled for each.
TEST_F(MascheraDelRitaglioTest, TheKeptMaskCutsEveryTileAsAMaskFilledForItDoes) {
  const QPainterPath isole = dueIsoleDiProva();
  MascheraDelRitaglio maschere;
  for (const QRect& tassello :
       {QRect(0, 0, 128, 128), QRect(64, 32, 128, 64), QRect(193, 129, 64, 64), QRect(150, 0, 64, 32),
        QRect(0, 160, 32, 32), QRect(0, 0, kLargoRitaglio, kAltoRitaglio)}) {
    const std::vector<std::uint8_t> ognuno = tasselloRitagliato(tassello, isole, nullptr);
    EXPECT_EQ(differenzaMassima(tasselloRitagliato(tassello, isole, &maschere), ognuno), 0)
        << tassello.x() << "," << tassello.y() << " " << tassello.width() << "x" << tassello.height();
  }
  EXPECT_EQ(maschere.fatte(), 1);
  // The same path again, even as another copy, keeps the mask; another path makes a new one.
  const QPainterPath copia = dueIsoleDiProva();
  tasselloRitagliato(QRect(0, 0, 64, 64), copia, &maschere);
  EXPECT_EQ(maschere.fatte(), 1);
  QPainterPath altra;
  altra.addRect(QRectF(10.5, 10.5, 50, 50));
  const std::vector<std::uint8_t> ognuno = tasselloRitagliato(QRect(0, 0, 64, 64), altra, nullptr);
  EXPECT_EQ(differenzaMassima(tasselloRitagliato(QRect(0, 0, 64, 64), altra, &maschere), ognuno), 0);
  EXPECT_EQ(maschere.fatte(), 2);
}

// A live stroke across two islands and the gap between them inks only pixels whose centre
// the path covers, whatever its batches, and makes one mask for the whole stroke.
TEST_F(MascheraDelRitaglioTest, AClippedLiveStrokeInksOnlyInsideThePathWithOneMaskAStroke) {
  const QPainterPath isole = dueIsoleDiProva();
  QImage dentro(kLargoRitaglio, kAltoRitaglio, QImage::Format_ARGB32_Premultiplied);
  dentro.fill(Qt::transparent);
  {
    QPainter p(&dentro);
    p.fillPath(isole, Qt::white);
  }
  for (const GpuBrushKind kind :
       {GpuBrushKind::technicalPen, GpuBrushKind::airbrush, GpuBrushKind::pennarello}) {
    ConfigPennello c;
    c.kind = kind;
    c.baseRadius = 7;
    c.rgba = {0.2, 0.3, 0.8, 0.85};
    int maschere = 0;
    const std::vector<std::uint8_t> pixel = tratto(c, isole, 3, &maschere);
    long long fuori = 0, sopra = 0;
    for (int y = 0; y < kAltoRitaglio; ++y)
      for (int x = 0; x < kLargoRitaglio; ++x) {
        const int a = pixel[4 * (std::size_t(y) * kLargoRitaglio + std::size_t(x)) + 3];
        (qAlpha(dentro.pixel(x, y)) ? sopra : fuori) += a;
      }
    EXPECT_EQ(fuori, 0) << toString(kind);
    EXPECT_GT(sopra, 0) << toString(kind);
    EXPECT_EQ(maschere, 1) << toString(kind);
  }
}

}  // namespace
}  // namespace orv
