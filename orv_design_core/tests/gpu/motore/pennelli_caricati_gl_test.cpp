#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"

#include <gtest/gtest.h>

#include <QOpenGLShaderProgram>
#include <cmath>
#include <random>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kPennelliW = 160, kPennelliH = 120;

class PennelliCaricatiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    pennelli.carica();
  }

  // A canvas half covered with grey ink, so the eraser has something to take away.
  std::vector<std::uint8_t> disegnato(const std::function<void(TelaGpu&)>& timbri) {
    return leggiRgba(immagineDa(kPennelliW, kPennelliH, [&](TelaGpu& t) {
      t.fillRect(QRectF(0, 0, kPennelliW / 2, kPennelliH), {0.5f, 0.5f, 0.5f, 1});
      timbri(t);
    }));
  }

  PennelliCaricati pennelli;
};

std::vector<Timbro> timbriACaso(std::size_t n, unsigned seme) {
  std::mt19937 rng(seme);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Timbro> out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(Timbro{u(rng) * kPennelliW, u(rng) * kPennelliH, 0.05 + 0.95 * u(rng), u(rng), u(rng) * 6,
                         u(rng), u(rng) * 6, double(i) * 1.5, double(rng() % 1000)});
  return out;
}

GpuImage immagineDiProva(int lato, unsigned seme) {
  std::mt19937 rng(seme);
  std::vector<std::uint8_t> px;
  for (int i = 0; i < lato * lato; ++i) {
    const auto a = std::uint8_t(rng() % 256);
    px.insert(px.end(), {a, a, a, a});
  }
  return immagineDaRgbaPremoltiplicato(px.data(), lato, lato);
}

// The rasteriser's threads as a test chooses them, put back afterwards.
struct FiliScelti {
  explicit FiliScelti(int fili) : prima(ContestoGpu::instance()->filiDelRasterizzatore()) {
    ContestoGpu::instance()->impostaFiliDelRasterizzatore(fili);
  }
  ~FiliScelti() { ContestoGpu::instance()->impostaFiliDelRasterizzatore(prima); }
  int prima;
};

// More stamps than one instanced draw holds, drawn by one call (also as a live stroke's,
// cut into strips for sixteen threads), must leave the same pixels as the same stamps handed
// over in random pieces of 1 to 7: the runs, the lay-down offset, the textures and the
// per-kind values travel with every stamp.
TEST_F(PennelliCaricatiTest, ManyStampsInOneCallEqualThemInSmallPieces) {
  pennelli.usaTexture(QStringLiteral("shape"), immagineDiProva(16, 1), 2);
  pennelli.usaTexture(QStringLiteral("grain"), immagineDiProva(8, 2), 1);
  struct Caso {
    const char* nome;
    GpuBrushKind kind;
    QPointF posa;
    int footprint;
  };
  const Caso casi[] = {
      {"airbrush", GpuBrushKind::airbrush, {0, 0}, 0},
      {"pen moved by its lay-down offset", GpuBrushKind::technicalPen, {3, -2}, 0},
      {"textured stamp", GpuBrushKind::texturedStamp, {0, 0}, 0},
      {"needle grouping", GpuBrushKind::roundLiner, {0, 0}, 3},
      {"shaped eraser", GpuBrushKind::eraser, {0, 0}, 0},
      {"motif", GpuBrushKind::motivo, {0, 0}, 0},
  };
  const std::vector<Timbro> timbri = timbriACaso(2 * 4096 + 37, 7);
  for (const Caso& caso : casi) {
    ConfigPennello c;
    c.kind = caso.kind;
    c.baseRadius = 5;
    c.rgba = {0.2, 0.6, 0.9, 0.35};
    c.flow = 0.5;
    c.posa = caso.posa;
    c.footprint = caso.footprint;
    c.shapeMask = true;
    c.grainDepth = 0.7;
    c.grainScale = 40;
    bool tutti = false;
    const auto uno = disegnato([&](TelaGpu& t) { tutti = pennelli.disegna(t, timbri, c); });
    ASSERT_TRUE(tutti) << caso.nome;
    std::mt19937 rng(11);
    const auto pezzi = disegnato([&](TelaGpu& t) {
      for (std::size_t i = 0; i < timbri.size();) {
        const std::size_t n = std::min<std::size_t>(timbri.size() - i, 1 + rng() % 7);
        pennelli.disegna(t, {timbri.begin() + long(i), timbri.begin() + long(i + n)}, c);
        i += n;
      }
    });
    EXPECT_NE(uno, disegnato([](TelaGpu&) {})) << caso.nome << " drew nothing";
    EXPECT_EQ(uno, pezzi) << caso.nome;
    const FiliScelti sedici(16);
    EXPECT_EQ(disegnato([&](TelaGpu& t) { pennelli.disegna(t, timbri, c, true); }), uno) << caso.nome;
  }
}

// A pen lays a piece per segment, carried by the segment's first stamp: one call must leave
// what its stamps leave drawn one at a time, for a stroke that curves, presses harder and
// softer, and (lightened by a fast hand) changes alpha from segment to segment.
TEST_F(PennelliCaricatiTest, APensPiecesAreLaidOnceInWhateverCallsItsStampsCome) {
  struct Caso {
    const char* nome;
    double raggio;
    double alfa;
    double unita;  // pixels of a sheet unit for speed opacity, 0 without
    double passo;  // between samples
  } casi[] = {
      {"translucent pen", 6, 0.5, 0, 3},
      {"wide translucent pen", 30, 0.4, 0, 5},
      {"pen a fast hand lightened", 5, 1, 1, 14},
      {"thin translucent pen", 1.2, 0.6, 0, 2},
  };
  for (const Caso& caso : casi) {
    ConfigPennello c;
    c.kind = GpuBrushKind::technicalPen;
    c.baseRadius = caso.raggio;
    c.rgba = {0.2, 0.3, 0.5, caso.alfa};
    c.unitaDellaVelocita = caso.unita;
    std::vector<GpuPointerSample> campioni;
    for (double x = 10; x < kPennelliW - 10; x += caso.passo)
      campioni.push_back({x, 60 + 35 * std::sin(x / 23), 0.3 + 0.6 * std::abs(std::sin(x / 17)), 0, 0, 0});
    TimbriDelTratto stamper(c);
    std::vector<Timbro> timbri = stamper.timbra(campioni);
    const std::vector<Timbro> resto = stamper.chiudi();
    timbri.insert(timbri.end(), resto.begin(), resto.end());
    ASSERT_GT(timbri.size(), 50u) << caso.nome;
    const auto insieme = disegnato([&](TelaGpu& t) { pennelli.disegna(t, timbri, c); });
    const auto unoAUno = disegnato([&](TelaGpu& t) {
      for (const Timbro& timbro : timbri) pennelli.disegna(t, {timbro}, c);
    });
    EXPECT_EQ(insieme, unoAUno) << caso.nome;
    EXPECT_NE(insieme, disegnato([](TelaGpu&) {})) << caso.nome << " drew nothing";
  }
}

// A short stretch of a live stroke, slow then fast, on a tile of the layer (the tile's
// corner at 300, 200 of the layer, ink under it): cut into parts for sixteen threads, every
// case must leave the bytes the same stamps leave drawn whole.
TEST_F(PennelliCaricatiTest, AStrokeCutIntoPartsForTheRasterisersThreadsLeavesThePixelsOfItDrawnWhole) {
  struct Caso {
    const char* nome;
    GpuBrushKind kind;
    int footprint;
    double raggio;
    double alfa;
    double unita;
    QPointF posa;
    double dalBordo;  // the stroke's start from the tile's left edge
    std::optional<QRect> ritaglio;
    bool isolato;
  } casi[] = {
      {"needle liner", GpuBrushKind::roundLiner, 0, 20, 1, 0, {0, 0}, 40, std::nullopt, false},
      {"needle grouping", GpuBrushKind::roundLiner, 3, 14, 0.8, 0, {0, 0}, 40, std::nullopt, false},
      {"pen a fast hand lightens", GpuBrushKind::technicalPen, 0, 12, 1, 1, {0, 0}, 40, std::nullopt, false},
      {"eraser", GpuBrushKind::eraser, 0, 16, 0.9, 0, {0, 0}, 40, std::nullopt, false},
      {"airbrush", GpuBrushKind::airbrush, 0, 18, 0.3, 0, {0, 0}, 40, std::nullopt, false},
      {"whole-pixel lay-down offset",
       GpuBrushKind::roundLiner,
       0,
       20,
       1,
       0,
       {3, -2},
       40,
       std::nullopt,
       false},
      {"offset between pixels (drawn whole)",
       GpuBrushKind::roundLiner,
       0,
       20,
       1,
       0,
       {0.5, 0.25},
       40,
       std::nullopt,
       false},
      {"off the tile's left edge", GpuBrushKind::roundLiner, 0, 20, 1, 0, {0, 0}, -15, std::nullopt, false},
      {"inside a clip", GpuBrushKind::roundLiner, 0, 20, 1, 0, {0, 0}, 40, QRect(50, 20, 70, 61), false},
      {"inside an isolated layer", GpuBrushKind::roundLiner, 0, 20, 0.6, 0, {0, 0}, 40, std::nullopt, true},
  };
  constexpr int kW = 256, kH = 128;
  const GpuImage sotto = immagineDiProva(kW, 5);
  for (const Caso& caso : casi) {
    ConfigPennello c;
    c.kind = caso.kind;
    c.footprint = caso.footprint;
    c.baseRadius = caso.raggio;
    c.rgba = {0.1, 0.2, 0.6, caso.alfa};
    c.unitaDellaVelocita = caso.unita;
    c.posa = caso.posa;
    std::vector<GpuPointerSample> campioni;
    // A slow hand, then a fast one.
    for (double x = 0; x < 80; x += x < 50 ? 0.4 : 5)
      campioni.push_back(
          {300 + caso.dalBordo + x, 250 + 6 * std::sin(x / 9), 0.5 + 0.4 * std::sin(x / 13), 0, 0, 0});
    TimbriDelTratto stamper(c);
    std::vector<Timbro> timbri = stamper.timbra(campioni);
    const std::vector<Timbro> resto = stamper.chiudi();
    timbri.insert(timbri.end(), resto.begin(), resto.end());
    const TimbriPronti pronti = preparaTimbri(timbri, c, pennelli.grana, pennelli.celleDellaForma());
    ASSERT_GE(pronti.frammenti(), TelaGpu::kFrammentiDaSpartire) << caso.nome;
    const auto sullaTessera = [&](int fili) {
      const FiliScelti scelti(fili);
      return leggiRgba(immagineDa(kW, kH, [&](TelaGpu& t) {
        t.drawImage(sotto, QPointF(0, 0), pittura(OpGpu::source));
        t.translate(-300, -200);
        if (caso.ritaglio) t.ritaglia(*caso.ritaglio);
        if (caso.isolato) t.saveLayer(std::nullopt, pittura(OpGpu::srcOver, 0.7));
        pennelli.disegna(t, pronti, c, true);
        if (caso.isolato) t.restore();
      }));
    };
    const std::vector<std::uint8_t> intero = sullaTessera(0);
    EXPECT_EQ(sullaTessera(16), intero) << caso.nome;
    EXPECT_NE(intero, leggiRgba(sotto)) << caso.nome << " drew nothing";
  }
}

// How a region is cut: across its longer side into strips of whole pixels, one a thread,
// at most a square of the rasteriser thick, each drawn moved onto squares of its own and
// handed over in the drawing's coordinates; a region already in as many squares as there
// are threads, or too little work, is drawn whole.
TEST_F(PennelliCaricatiTest, ARegionIsCutIntoStripsOnlyWhereItLiesInFewerSquaresThanThreads) {
  struct Caso {
    const char* nome;
    QRectF dove;
    double frammenti;
    int fili;
    int parti;
  } casi[] = {
      {"a stroke's stretch on a tile", QRectF(310, 230, 102, 54), 400000, 15, 15},
      {"six threads", QRectF(310, 230, 102, 54), 400000, 6, 6},
      {"a stroke going down", QRectF(320, 205, 40, 120), 400000, 15, 15},
      {"past the tile", QRectF(100, 100, 1000, 1000), 400000, 15, 15},
      {"four threads: already in four squares", QRectF(310, 230, 102, 54), 400000, 4, 1},
      {"little work", QRectF(310, 230, 102, 54), 1000, 15, 1},
      {"one thread", QRectF(310, 230, 102, 54), 400000, 1, 1},
      {"a graphics card", QRectF(310, 230, 102, 54), 400000, 0, 1},
      {"the whole tile, in its eight squares already", QRectF(300, 200, 256, 128), 400000, 8, 1},
  };
  for (const Caso& caso : casi) {
    const FiliScelti scelti(caso.fili);
    std::vector<QRectF> parti;
    int contate = 0;
    immagineDa(256, 128, [&](TelaGpu& t) {
      t.translate(-300, -200);
      contate = t.disegnaSpartito(caso.dove, caso.frammenti, [&](TelaGpu& d, const QRectF& parte) {
        parti.push_back(parte);
        EXPECT_EQ(d.transform().type(), QTransform::TxTranslate) << caso.nome;
      });
    });
    EXPECT_EQ(contate, caso.parti) << caso.nome;
    ASSERT_EQ(int(parti.size()), caso.parti) << caso.nome;
    if (caso.parti == 1) {
      EXPECT_EQ(parti.front(), caso.dove) << caso.nome;
      continue;
    }
    const QRectF atteso(caso.dove.toAlignedRect().intersected(QRect(300, 200, 256, 128)));
    const bool lungoX = atteso.width() >= atteso.height();
    QRectF unione;
    double area = 0;
    for (const QRectF& p : parti) {
      EXPECT_EQ(p, QRectF(p.toRect())) << caso.nome;
      EXPECT_EQ(lungoX ? p.height() : p.width(), lungoX ? atteso.height() : atteso.width()) << caso.nome;
      EXPECT_LE(lungoX ? p.width() : p.height(), TelaGpu::kLatoDelRiquadro) << caso.nome;
      unione = unione.united(p);
      area += p.width() * p.height();
    }
    EXPECT_EQ(unione, atteso) << caso.nome;
    EXPECT_EQ(area, atteso.width() * atteso.height()) << caso.nome << ": parts overlap";
  }
}

TEST_F(PennelliCaricatiTest, TheSmudgeAndABrushSetWithoutProgramsDrawNothing) {
  const std::vector<Timbro> timbri = timbriACaso(20, 3);
  const auto prima = disegnato([](TelaGpu&) {});
  ConfigPennello sfumino;
  sfumino.kind = GpuBrushKind::sfumino;
  PennelliCaricati vuoti;
  ConfigPennello penna;
  bool disegnatoSfumino = true, disegnatoVuoti = true;
  EXPECT_EQ(disegnato([&](TelaGpu& t) { disegnatoSfumino = pennelli.disegna(t, timbri, sfumino); }), prima);
  EXPECT_EQ(disegnato([&](TelaGpu& t) { disegnatoVuoti = vuoti.disegna(t, timbri, penna); }), prima);
  EXPECT_FALSE(disegnatoSfumino);
  EXPECT_FALSE(disegnatoVuoti);
  EXPECT_TRUE(pennelli.haProgramma(GpuBrushKind::sfumino));
}

// Readying the brushes links nothing: every kind, the smudge too, links at its first request,
// once, or when an engine chooses it, so the driver holds only the code of the kinds used;
// the CPU painter has the smudge's twin from the readying on.
TEST_F(PennelliCaricatiTest, AKindLinksAtItsFirstUseOnly) {
  impostaSfuminoPerIlPainter(nullptr);
  PennelliCaricati nuovi;
  EXPECT_EQ(nuovi.programma(GpuBrushKind::pencil), nullptr) << "nothing links before readying";
  EXPECT_EQ(nuovi.carica(), 0);
  EXPECT_TRUE(sfuminoPerIlPainter());
  QOpenGLShaderProgram* matita = nuovi.programma(GpuBrushKind::pencil);
  ASSERT_NE(matita, nullptr);
  EXPECT_EQ(nuovi.programma(GpuBrushKind::pencil), matita);
  EXPECT_NE(nuovi.posa(GpuBrushKind::acquerello), nullptr);
  EXPECT_EQ(nuovi.posa(GpuBrushKind::pencil), nullptr);
  EXPECT_EQ(nuovi.programma(GpuBrushKind::riempimento), nullptr);
  EXPECT_EQ(nuovi.carica(), 1) << "the pencil";
  EXPECT_NE(nuovi.programma(GpuBrushKind::sfumino), nullptr);
  EXPECT_EQ(nuovi.carica(), 2) << "the pencil and the smudge";
  EXPECT_TRUE(sfuminoPerIlPainter());

  MotoreGpu motore;
  motore.ensureCapabilities();
  EXPECT_EQ(motore.pennelli.carica(), 0);
  ConfigPennello aerografo;
  aerografo.kind = GpuBrushKind::airbrush;
  motore.impostaPennello(aerografo);
  EXPECT_EQ(motore.pennelli.carica(), 1);
}

}  // namespace
}  // namespace orv
