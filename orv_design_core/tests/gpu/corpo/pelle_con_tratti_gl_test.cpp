#include "orv_design_core/src/gpu/corpo/pelle_con_tratti.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

class PelleConTrattiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }

  std::shared_ptr<MotoreGpu> motore(int w, int h) {
    auto m = std::make_shared<MotoreGpu>(&timers);
    m->ensureCapabilities();
    if (w > 0) m->resize(w, h);
    return m;
  }

  static void tratto(MotoreGpu& m) {
    m.beginStroke({}, std::nullopt);
    std::vector<GpuPointerSample> campioni;
    for (int i = 0; i < 20; ++i) campioni.push_back(GpuPointerSample{4.0 + 2 * i, 30, 1, 0, 0, 0.01 * i});
    m.appendPointerSamples(campioni);
    m.endStroke();
  }

  ManualTimerService timers;
  PelleConTratti::Immagine pelle = [] {
    QImage i(32, 32, QImage::Format_ARGB32_Premultiplied);
    i.fill(0xFF6E5A4F);
    return std::make_shared<const QImage>(i);
  }();
};

TEST_F(PelleConTrattiTest, WithoutStrokesTheSkinItself) {
  PelleConTratti p;
  EXPECT_EQ(p.immagine(pelle, nullptr), pelle);
  EXPECT_EQ(p.immagine(nullptr, motore(64, 64)), nullptr);
  EXPECT_EQ(p.immagine(pelle, motore(0, 0)), pelle);
  // Layers that are empty, or hidden, hold no strokes.
  const auto m = motore(64, 64);
  EXPECT_FALSE(PelleConTratti::haTratti(*m));
  EXPECT_EQ(p.immagine(pelle, m), pelle);
  tratto(*m);
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  ASSERT_TRUE(PelleConTratti::haTratti(*m));
  for (const LivelloGpuPtr& l : m->documento.livelli) l->visibile = false;
  EXPECT_EQ(p.immagine(pelle, m), pelle);
}

TEST_F(PelleConTrattiTest, AStrokeGivesACompositeKeptUntilTheFrameMoves) {
  const auto m = motore(64, 48);
  tratto(*m);
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  PelleConTratti p;
  const PelleConTratti::Immagine primo = p.immagine(pelle, m);
  ASSERT_NE(primo, pelle);
  ASSERT_NE(primo, nullptr);
  EXPECT_EQ(primo->size(), QSize(64, 48));
  // The skin stretched under the strokes, the strokes over it.
  EXPECT_EQ(primo->pixel(63, 0), 0xFF6E5A4Fu);
  EXPECT_NE(primo->pixel(20, 30), 0xFF6E5A4Fu);
  EXPECT_EQ(p.immagine(pelle, m), primo);
  // A new frame: a new composite; the old one is released only at the next call.
  m->present();
  const PelleConTratti::Immagine secondo = p.immagine(pelle, m);
  EXPECT_NE(secondo, primo);
  EXPECT_EQ(primo.use_count(), 2);  // this test's and the release queue's
  EXPECT_EQ(p.immagine(pelle, m), secondo);
  EXPECT_EQ(primo.use_count(), 1);
  p.dispose();
  EXPECT_EQ(secondo.use_count(), 1);
}

}  // namespace
}  // namespace orv
