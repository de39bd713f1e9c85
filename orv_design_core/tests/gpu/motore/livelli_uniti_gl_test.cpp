#include "orv_design_core/src/gpu/motore/livelli_uniti.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

int differenza(const GpuImage& a, const GpuImage& b) {
  const auto x = leggiRgba(a);
  const auto y = leggiRgba(b);
  if (x.size() != y.size()) return 256;
  int d = 0;
  for (std::size_t i = 0; i < x.size(); ++i) d = std::max(d, std::abs(int(x[i]) - int(y[i])));
  return d;
}

class LivelliUnitiGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    impostaVistaFiltrata(std::make_shared<ProgrammaVistaFiltrata>());
    m.ensureCapabilities();
    m.resize(400, 200);
    std::vector<GpuLayerEntry> voci;
    for (const char* id : {"A", "B", "C", "D"}) {
      GpuLayerEntry e;
      e.id = id;
      voci.push_back(e);
    }
    voci[1].opacity = 0.6;
    m.layerSync("D", voci);
    double y = 30;
    for (const char* id : {"A", "B", "C", "D"}) disegnaSu(id, y += 30);
  }
  void TearDown() override { impostaVistaFiltrata(nullptr); }

  void disegnaSu(const std::string& id, double y) {
    m.setActiveLayer(id);
    ConfigPennello c;
    c.baseRadius = 12;
    c.rgba = {0.2 + y / 400, 0.3, 0.8 - y / 400, 1};
    m.impostaPennello(c);
    m.beginStroke({}, std::nullopt);
    m.appendPointerSamples({{20, y, 1, 0, 0, 0}, {380, y + 10, 1, 0, 0, 0.05}});
    m.endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }

  // The engine drawn at a zoom and pan, as the engine view does.
  GpuImage frame(double zoom, double tx, double ty, bool inMovimento) {
    const VistaSulloSchermo v{zoom, 0, 0, zoom, tx, ty};
    return immagineDa(220, 120, [&](TelaGpu& t) {
      t.concat(QTransform(zoom, 0, 0, zoom, tx, ty));
      m.disegna(t, zoom, v, inMovimento);
    });
  }
  GpuImage direct(double zoom, double tx, double ty) {
    return immagineDa(220, 120, [&](TelaGpu& t) {
      t.concat(QTransform(zoom, 0, 0, zoom, tx, ty));
      disegnaDocumento(t, m.documento, QSizeF(400, 200), zoom);
    });
  }
  std::vector<std::uint64_t> serials() {
    std::vector<std::uint64_t> out;
    for (const GpuImage& i : m.uniti.immagini()) out.push_back(i->serial());
    return out;
  }

  ManualTimerService timers;
  MotoreGpu m{&timers};
};

TEST_F(LivelliUnitiGlTest, MergesQuietRunsAndDrawsWhatTheDocumentDraws) {
  m.setActiveLayer("D");
  const GpuImage cached = frame(0.5, 4, 3, false);
  EXPECT_EQ(m.uniti.tenuti(), 1);  // A, B, C merged; the active layer drawn directly
  EXPECT_LE(differenza(cached, direct(0.5, 4, 3)), 2);
}

TEST_F(LivelliUnitiGlTest, WholePixelPansReuseAndSubPixelPansAtRestRemake) {
  frame(0.5, 4, 3, false);
  const auto first = serials();
  frame(0.5, 9, -2, false);
  EXPECT_EQ(serials(), first);
  frame(0.5, 9.5, -2, true);
  EXPECT_EQ(serials(), first);
  const GpuImage rest = frame(0.5, 9.5, -2, false);
  ASSERT_EQ(serials().size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(serials()[i], first[i]);
  EXPECT_LE(differenza(rest, direct(0.5, 9.5, -2)), 2);
}

TEST_F(LivelliUnitiGlTest, NoPiecesAtTheThresholdWithoutTheProgramOrWhileResting) {
  frame(0.7, 0, 0, false);
  EXPECT_EQ(m.uniti.tenuti(), 0);
  impostaVistaFiltrata(nullptr);
  frame(0.5, 0, 0, false);
  EXPECT_EQ(m.uniti.tenuti(), 0);
  impostaVistaFiltrata(std::make_shared<ProgrammaVistaFiltrata>());
  frame(0.5, 0, 0, false);
  EXPECT_GT(m.uniti.tenuti(), 0);
  m.uniti.riposa();
  frame(0.5, 0, 0, false);
  EXPECT_EQ(m.uniti.tenuti(), 0);
}

TEST_F(LivelliUnitiGlTest, AChangedLayerRemakesOnlyItsPiece) {
  m.setActiveLayer("C");  // A and B in a piece, C drawn directly, D in a piece
  frame(0.5, 0, 0, false);
  const auto first = serials();
  ASSERT_EQ(first.size(), 2u);
  disegnaSu("D", 150);  // D is drawn again, then C is active again
  m.setActiveLayer("C");
  const GpuImage after = frame(0.5, 0, 0, false);
  const auto second = serials();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NE(std::find(second.begin(), second.end(), first[0]), second.end()) << "A and B's piece kept";
  EXPECT_EQ(std::find(second.begin(), second.end(), first[1]), second.end()) << "D's piece made again";
  EXPECT_LE(differenza(after, direct(0.5, 0, 0)), 2);
}

// The zoomed-out frame of the engine view is kept: a stroke draws it again only around
// itself, and every frame holds the pixels of the frame drawn whole from the pieces (to a
// rounding step of the averaged view).
TEST_F(LivelliUnitiGlTest, TheKeptZoomedOutFrameIsDrawnAgainOnlyWhereLayersChangedWithTheSamePixels) {
  const GpuImage sotto = immagineDa(220, 120, [](TelaGpu& t) {
    t.fillRect(QRectF(0, 0, 220, 120), {0.9f, 0.9f, 0.92f, 1});
  });
  const auto confronta = [&](const std::string& quando, double zoom, double tx, double ty) {
    SCOPED_TRACE(quando);
    const VistaSulloSchermo v{zoom, 0, 0, zoom, tx, ty};
    const QTransform t(zoom, 0, 0, zoom, tx, ty);
    const GpuImage kept = m.quadroDellaVista(QSize(220, 120), t, zoom, v, false, sotto);
    const GpuImage whole = immagineDa(220, 120, [&](TelaGpu& c) {
      c.drawImage(sotto, QPointF());
      c.concat(t);
      m.disegna(c, zoom, v, false);
    });
    // A layer whose stroke moves part of its pixels from its base to tiles is drawn one
    // rounding step apart through the averaged view also where nothing changed; the kept
    // frame holds the earlier of the two.
    EXPECT_LE(differenza(kept, whole), 1);
    return kept;
  };
  m.setActiveLayer("D");
  const GpuImage first = confronta("first frame", 0.5, 4, 3);
  EXPECT_FALSE(m.uniti.ridisegnoInPosto()) << "drawn whole";
  EXPECT_EQ(sotto.use_count(), 1) << "between frames the picture under is known by its serial only";
  EXPECT_EQ(confronta("nothing changed", 0.5, 4, 3), first);
  ASSERT_TRUE(m.uniti.ridisegnoInPosto());
  EXPECT_TRUE(m.uniti.ridisegnoInPosto()->isEmpty());

  ConfigPennello c;
  c.baseRadius = 6;
  c.rgba = {0.9, 0.2, 0.1, 0.7};
  m.impostaPennello(c);
  m.beginStroke({}, std::nullopt);
  // The active layer is drawn directly before its stroke as during it: beginning one
  // changes nothing on the frame.
  confronta("stroke begun", 0.5, 4, 3);
  ASSERT_TRUE(m.uniti.ridisegnoInPosto()) << "a stroke begun draws the frame again whole";
  EXPECT_TRUE(m.uniti.ridisegnoInPosto()->isEmpty());
  for (int k = 0; k < 10; ++k) {
    m.appendPointerSamples({{40.0 + 30 * k, 60.0 + 8 * k, 1, 0, 0, 0.01 * k}});
    EXPECT_EQ(confronta("move " + std::to_string(k), 0.5, 4, 3), first);
    ASSERT_TRUE(m.uniti.ridisegnoInPosto());
    const QRect r = *m.uniti.ridisegnoInPosto();
    EXPECT_LT(double(r.width()) * r.height(), 0.25 * 220 * 120) << "move " << k;
  }
  m.endStroke();
  confronta("stroke ended", 0.5, 4, 3);
  ASSERT_TRUE(m.uniti.ridisegnoInPosto()) << "a stroke ended draws the frame again whole";
  EXPECT_LT(double(m.uniti.ridisegnoInPosto()->width()) * m.uniti.ridisegnoInPosto()->height(), 220 * 120);
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  confronta("ink laid down when idle", 0.5, 4, 3);
  confronta("panned by whole pixels", 0.5, 10, -2);
  EXPECT_FALSE(m.uniti.ridisegnoInPosto()) << "a moved view is drawn whole";
  disegnaSu("D", 100);
  m.setActiveLayer("D");
  confronta("a whole stroke on the active layer between two frames", 0.5, 10, -2);
  disegnaSu("B", 120);
  confronta("a stroke on a layer of a piece", 0.5, 10, -2);
  // Another picture under, of the same pixels, is another picture: the frame is drawn whole.
  const GpuImage other = immagineDa(220, 120, [](TelaGpu& t) {
    t.fillRect(QRectF(0, 0, 220, 120), {0.9f, 0.9f, 0.92f, 1});
  });
  m.quadroDellaVista(QSize(220, 120), QTransform(0.5, 0, 0, 0.5, 10, -2), 0.5, {0.5, 0, 0, 0.5, 10, -2},
                     false, other);
  EXPECT_FALSE(m.uniti.ridisegnoInPosto()) << "drawn whole over the new picture";
}

// A view over a document that draws nothing shows the picture under itself, zoomed out and
// at zoom 1, and keeps no frame of its own; once something is drawn the frame holds the
// picture under with the document over it, and the frame goes again when nothing is drawn.
TEST_F(LivelliUnitiGlTest, ADocumentThatDrawsNothingShowsThePictureUnderAndKeepsNoFrame) {
  const GpuImage sotto = immagineDa(220, 120, [](TelaGpu& t) {
    t.fillRect(QRectF(0, 0, 220, 120), {0.9f, 0.9f, 0.92f, 1});
    t.fillRect(QRectF(30, 20, 100, 60), {1, 1, 1, 1});
  });
  std::vector<GpuLayerEntry> voci(2);
  voci[0].id = "A";
  voci[1].id = "B";
  const auto sincronizza = [&](bool visibileA, double opacitaB) {
    voci[0].visible = visibileA;
    voci[1].opacity = opacitaB;
    m.layerSync("B", voci);
  };
  struct Caso {
    const char* nome;
    double zoom;
  };
  for (const Caso& caso : {Caso{"zoomed out", 0.5}, Caso{"zoom 1", 1.0}}) {
    SCOPED_TRACE(caso.nome);
    m.clear();
    m.layerSync("B", voci);
    const VistaSulloSchermo v{caso.zoom, 0, 0, caso.zoom, -3, 2};
    const QTransform t(caso.zoom, 0, 0, caso.zoom, -3, 2);
    const auto quadro = [&] { return m.quadroDellaVista(QSize(220, 120), t, caso.zoom, v, false, sotto); };
    EXPECT_EQ(quadro(), sotto) << "empty layers";
    EXPECT_TRUE(m.uniti.immagini().empty());
    disegnaSu("A", 40);
    sincronizza(false, 0);
    EXPECT_EQ(quadro(), sotto) << "ink only on a hidden layer, the other layer clear";
    EXPECT_TRUE(m.uniti.immagini().empty());
    sincronizza(true, 0);
    const GpuImage disegnato = quadro();
    ASSERT_NE(disegnato, sotto) << "ink shown";
    const GpuImage intero = immagineDa(220, 120, [&](TelaGpu& c) {
      c.drawImage(sotto, QPointF());
      c.concat(t);
      disegnaDocumento(c, m.documento, QSizeF(400, 200), caso.zoom);
    });
    EXPECT_LE(differenza(disegnato, intero), 1);
    EXPECT_FALSE(m.uniti.immagini().empty());
    sincronizza(false, 0);
    EXPECT_EQ(quadro(), sotto) << "the ink hidden again";
    EXPECT_TRUE(m.uniti.immagini().empty());
  }
}

TEST_F(LivelliUnitiGlTest, AnEngineLoadsTheFilteredViewProgramForEveryPainter) {
  impostaVistaFiltrata(nullptr);
  MotoreGpu fresh{&timers};
  fresh.ensureCapabilities();
  ASSERT_TRUE(vistaFiltrata());
  EXPECT_TRUE(vistaFiltrata()->sorgente.contains(QStringLiteral("uF[4]")));
  EXPECT_EQ(latoDellaMedia(0.5), 2);
}

}  // namespace
}  // namespace orv
