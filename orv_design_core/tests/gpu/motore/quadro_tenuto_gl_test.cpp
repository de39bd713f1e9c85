#include "orv_design_core/src/gpu/motore/quadro_tenuto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

// The engine view's frame at zoom 1 and above is the kept frame: every frame it gives must
// hold the pixels of the document drawn layer by layer over the same picture, whatever
// changed since the last one, and a stroke must redraw only around itself.
class QuadroTenutoGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    m.ensureCapabilities();
    m.resize(400, 200);
    voci.clear();
    for (const char* id : {"A", "B", "C", "D", "E"}) voci.push_back(GpuLayerEntry{id});
    voci[1].opacity = 0.6;
    voci[3].blend = "multiply";
    sync("E");
    double y = 20;
    for (const char* id : {"A", "B", "C", "D", "E"}) {
      m.setActiveLayer(id);
      tratto({0.2 + y / 300, 0.3, 0.8 - y / 300, 0.8}, {{20, y}, {380, y + 60}});
      y += 30;
    }
  }

  void sync(const std::string& attivo) { m.layerSync(attivo, voci); }

  void tratto(const std::array<double, 4>& rgba, const std::vector<QPointF>& punti, double wet = 0) {
    inizia(rgba, wet);
    muovi(punti);
    m.endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }
  void inizia(const std::array<double, 4>& rgba, double wet = 0) {
    ConfigPennello c;
    c.baseRadius = 9;
    c.rgba = rgba;
    c.wetMix = wet;
    if (wet > 0) c.kind = GpuBrushKind::bagnato;
    m.impostaPennello(c);
    m.beginStroke({}, std::nullopt);
  }
  void muovi(const std::vector<QPointF>& punti) {
    std::vector<GpuPointerSample> s;
    for (const QPointF& p : punti) s.push_back({p.x(), p.y(), 0.8, 0, 0, (t += 0.01)});
    m.appendPointerSamples(s);
  }

  // The engine drawn at the view through `vista` over `sotto`, kept and layer by layer.
  void confronta(const std::string& quando, const QTransform& vista = {}, const GpuImage& sotto = nullptr) {
    SCOPED_TRACE(quando);
    const VistaSulloSchermo v{vista.m11(), vista.m12(), vista.m21(), vista.m22(), vista.dx(), vista.dy()};
    const double scala = std::min(std::hypot(vista.m11(), vista.m12()), std::hypot(vista.m21(), vista.m22()));
    const GpuImage kept = m.quadroDellaVista(QSize(300, 160), vista, scala, v, false, sotto);
    ASSERT_TRUE(kept);
    const GpuImage direct = immagineDa(300, 160, [&](TelaGpu& c) {
      if (sotto) c.drawImage(sotto, QPointF());
      c.concat(vista);
      disegnaDocumento(c, m.documento, QSizeF(400, 200), scala);
    });
    const std::vector<std::uint8_t> a = leggiRgba(kept);
    const std::vector<std::uint8_t> b = leggiRgba(direct);
    ASSERT_EQ(a.size(), b.size());
    std::size_t diverse = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diverse += a[i] != b[i];
    EXPECT_EQ(diverse, 0u);
  }
  const QuadroTenuto& quadro() const { return m.uniti.quadro(); }
  // The share of the frame the last one redrew.
  double ridisegnato() const {
    const QRect r = quadro().ultimoRidisegno();
    return double(r.width()) * r.height() / (300.0 * 160.0);
  }

  ManualTimerService timers;
  MotoreGpu m{&timers};
  std::vector<GpuLayerEntry> voci;
  double t = 0;
};

TEST_F(QuadroTenutoGlTest, AStrokeOnAMiddleLayerRedrawsOnlyAroundItselfWithTheSamePixels) {
  const QTransform vista = QTransform::fromTranslate(-40, -10);
  m.setActiveLayer("C");
  confronta("first frame", vista);
  EXPECT_TRUE(quadro().ultimoIntero());
  confronta("nothing changed", vista);
  EXPECT_TRUE(quadro().ultimoRidisegno().isEmpty());
  inizia({0.9, 0.2, 0.1, 0.6});
  for (int k = 0; k < 12; ++k) {
    muovi({{60.0 + k * 12, 80.0 + 5 * k}, {66.0 + k * 12, 82.0 + 5 * k}});
    confronta("move " + std::to_string(k), vista);
    EXPECT_FALSE(quadro().ultimoIntero());
    EXPECT_LT(ridisegnato(), 0.25);
  }
  m.endStroke();
  confronta("stroke ended", vista);
  EXPECT_FALSE(quadro().ultimoIntero());
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  confronta("ink laid down when idle", vista);
  EXPECT_FALSE(quadro().ultimoIntero());
}

TEST_F(QuadroTenutoGlTest, AStrokeLongerThanAPileOfTilesStaysExactAcrossTheLayDown) {
  m.setActiveLayer("B");
  confronta("first frame");
  inizia({0.1, 0.7, 0.3, 1});
  for (int k = 0; k < 300; ++k) {
    const double x = 20 + (k * 7) % 360;
    muovi({{x, 40 + 30 * std::sin(k * 0.1)}});
    if (k % 25 == 0 || k > 250) confronta("move " + std::to_string(k));
  }
  m.endStroke();
  confronta("stroke ended");
}

TEST_F(QuadroTenutoGlTest, ChangesBeyondThePixelsRedrawTheWholeFrameExactly) {
  // Each change is made, then the next frame must hold the document's new pixels.
  struct Caso {
    const char* nome;
    std::function<void()> cambia;
  };
  const std::vector<Caso> casi{
      {"opacity of a layer under the active one",
       [&] {
         voci[0].opacity = 0.3;
         sync("D");
       }},
      {"a layer hidden above",
       [&] {
         voci[4].visible = false;
         sync("D");
       }},
      {"another active layer", [&] { m.setActiveLayer("B"); }},
      {"layers grouped around the active one",
       [&] {
         for (int i : {1, 2, 3}) voci[std::size_t(i)].group = "g";
         voci[1].groupOpacity = 0.5;
         sync("C");
       }},
      {"a stroke on a layer under the active one",
       [&] {
         m.setActiveLayer("A");
         tratto({0.1, 0.9, 0.9, 1}, {{30, 150}, {200, 30}});
         m.setActiveLayer("D");
       }},
      {"a mask over a layer under the active one",
       [&] {
         voci.push_back(GpuLayerEntry{"M"});
         voci.back().maskOf = "A";
         sync("M");
         tratto({1, 1, 1, 1}, {{100, 20}, {120, 180}});
         m.setActiveLayer("D");
       }},
      {"the mask drawn on again",
       [&] {
         m.setActiveLayer("M");
         tratto({1, 1, 1, 1}, {{250, 20}, {260, 180}});
         m.setActiveLayer("D");
       }},
      {"the active layer cleared", [&] { m.layerClear("D"); }},
  };
  m.setActiveLayer("D");
  confronta("first frame");
  for (const Caso& c : casi) {
    c.cambia();
    confronta(c.nome);
    confronta(std::string(c.nome) + ", then nothing");
    EXPECT_TRUE(quadro().ultimoRidisegno().isEmpty());
  }
}

TEST_F(QuadroTenutoGlTest, ZoomedInPannedOverAPictureAndWetTheFrameKeepsThePixels) {
  QImage carta(300, 160, QImage::Format_RGBA8888_Premultiplied);
  carta.fill(QColor(240, 230, 200));
  const GpuImage sotto = immagineDaQImage(carta);
  const QTransform vista = QTransform::fromScale(1.7, 1.7) * QTransform::fromTranslate(-63.5, -20.25);
  m.setActiveLayer("C");
  confronta("first frame", vista, sotto);
  EXPECT_EQ(sotto.use_count(), 1) << "between frames the picture under is known by its serial only";
  inizia({0.3, 0.1, 0.6, 0.9}, 0.6);
  for (int k = 0; k < 8; ++k) {
    muovi({{70.0 + k * 9, 60.0 + 3 * k}});
    confronta("wet move " + std::to_string(k), vista, sotto);
  }
  m.endStroke();
  confronta("wet stroke ended", vista, sotto);
  QImage altra = carta.copy();
  altra.fill(QColor(20, 30, 40));
  confronta("another picture under", vista, immagineDaQImage(altra));
  EXPECT_TRUE(quadro().ultimoIntero());
  confronta("a pan", QTransform::fromScale(1.7, 1.7) * QTransform::fromTranslate(-60, -20), sotto);
  EXPECT_TRUE(quadro().ultimoIntero());
}

}  // namespace
}  // namespace orv
