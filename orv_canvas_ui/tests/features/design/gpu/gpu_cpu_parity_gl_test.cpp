// Every built-in brush and needle family, one recorded stroke with pressure and tilt, drawn
// on one layer by the engine (the editor's mirror replaying the layer) and by the CPU
// painter: the pixels and the inked area of the two against each other. Every needle tip,
// eraser kind and the machine ink also by a slow and a fast hand.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>
#include <functional>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/sampler_live_stroke.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

constexpr QSizeF kSheet(100, 60);
constexpr int kScale = 2;  // native pixels per sheet unit, as the canvas draws at a ratio of 1

// How two pictures of one stroke compare.
struct Confronto {
  double vicini = 0;     // share of pixels whose channels all lie within `scarto`/255 (2 unless told)
  double copertura = 0;  // inked (alpha > 8) on both over inked on either
  double inchiostroGpu = 0, inchiostroCpu = 0;
};

Confronto confronta(const QImage& gpu, const QImage& cpu, int scarto = 2) {
  Confronto c;
  int vicini = 0, entrambi = 0, unoDei = 0;
  for (int y = 0; y < gpu.height(); ++y) {
    const uchar* g = gpu.constScanLine(y);
    const uchar* k = cpu.constScanLine(y);
    for (int x = 0; x < gpu.width(); ++x, g += 4, k += 4) {
      int d = 0;
      for (int i = 0; i < 4; ++i) d = std::max(d, std::abs(int(g[i]) - int(k[i])));
      vicini += d <= scarto ? 1 : 0;
      const bool ig = g[3] > 8, ik = k[3] > 8;
      entrambi += ig && ik ? 1 : 0;
      unoDei += ig || ik ? 1 : 0;
      c.inchiostroGpu += g[3];
      c.inchiostroCpu += k[3];
    }
  }
  c.vicini = double(vicini) / (gpu.width() * gpu.height());
  c.copertura = unoDei ? double(entrambi) / unoDei : 1;
  return c;
}

// A recorded pen stroke: an S across the sheet, pressure rising and falling, tilt changing,
// its points as close as the pen delivers them.
DrawStrokePtr trattoRegistrato(const QString& brushId, quint32 colore, double larghezza) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = brushId;
  s->color = colore;
  s->width = larghezza;
  s->seed = 4242;
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    const QPointF p(12 + 76 * t, 30 + 16 * std::sin(t * 2 * M_PI));
    const double pressione = 0.35 + 0.6 * std::sin(t * M_PI);
    s->points.push_back(StrokePoint(p, pressione, 0.2 + 0.5 * t, 0.3));
  }
  return s;
}

// A fast hand: a straight stroke whose points lie `passo` sheet units apart.
DrawStrokePtr trattoVeloce(quint32 colore, double passo) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QStringLiteral("vector.classic");
  s->color = colore;
  s->width = 4;
  s->smoothness = 0;
  s->seed = 4242;
  for (double x = 12; x <= 88; x += passo) s->points.push_back(StrokePoint(QPointF(x, 30), 0.6, 0.2, 0.3));
  return s;
}

class GpuCpuParity : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    metal::MetalCanvasController::usaNativoInterno(std::make_shared<NativoMotoreUnico>());
    state._sheetPaintSize = kSheet;
    state._activeCanvasSize = kSheet;
    state._metalGeometry =
        std::make_shared<const metal::MetalCanvasGeometry>(kSheet.width(), kSheet.height(), 1);
    state._metalCanvas = std::make_shared<metal::MetalCanvasController>();
    state._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state._metalCanvas, frames);
    state._metalCanvas->initialize(int(kSheet.width()) * kScale, int(kSheet.height()) * kScale);
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  }
  void TearDown() override {
    if (state._metalCanvas) state._metalCanvas->dispose();
    metal::MetalCanvasController::usaNativoInterno(nullptr);
  }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
    QCoreApplication::processEvents();
  }
  // The engine's copy of the layer once the mirror has replayed the document.
  QImage dalMotore(const std::vector<DrawStrokePtr>& tratti, std::vector<MachineStrokePtr> macchina = {}) {
    const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
    layer->strokes = tratti;
    layer->machineStrokes = std::move(macchina);
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    const std::optional<GpuLayerPixels> p =
        MetalGpuBackend(state._metalCanvas).layerPixels(layer->id.toStdString());
    EXPECT_TRUE(p);
    if (!p) return {};
    QImage out(p->width, p->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < p->height; ++y)
      std::memcpy(out.scanLine(y), p->bgra.data() + 4 * p->width * y, 4 * p->width);
    return out;
  }
  static QImage dallaCpu(const std::vector<DrawStrokePtr>& tratti,
                         std::vector<MachineStrokePtr> macchina = {}) {
    auto layer = std::make_shared<DesignLayer>();
    layer->strokes = tratti;
    layer->machineStrokes = std::move(macchina);
    QImage out(int(kSheet.width()) * kScale, int(kSheet.height()) * kScale,
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainterCanvas canvas(out);
    canvas.scale(kScale, kScale);
    DesignCanvasPainterInputs in;
    in.skipBackgroundFill = true;
    DesignCanvasPainter(-1, 0, {layer}, 37.8, in).paint(canvas, kSheet);
    return out;
  }

  FreshBrushFactory brushes;
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
};

// Where the two painters draw a family by different rules, the case names the rule and the
// least likeness it keeps; a family drawn by one rule on both would keep 0.99 of its pixels
// within 2/255 and 0.97 of its inked area.
struct Regola {
  const char* differenza;
  double vicini;
  double copertura;
  double inchiostroMin, inchiostroMax;  // the engine's ink over the CPU's
};

// The two pictures of a stroke against the rule its case keeps.
void rispetta(const Confronto& r, const Regola& regola, const std::string& nome) {
  ASSERT_GT(r.inchiostroCpu, 0) << nome;
  const double inchiostro = r.inchiostroGpu / r.inchiostroCpu;
  EXPECT_GE(r.vicini, regola.vicini) << nome << ": " << regola.differenza;
  EXPECT_GE(r.copertura, regola.copertura) << nome << ": " << regola.differenza;
  EXPECT_GE(inchiostro, regola.inchiostroMin) << nome << ": " << regola.differenza;
  EXPECT_LE(inchiostro, regola.inchiostroMax) << nome << ": " << regola.differenza;
}

// A needle print is the footprint at every pixel centre a hit covers on both roads, blended
// as a framebuffer of bytes blends it.
const Regola kAghi{"drawn by one rule on both roads", 0.99, 0.97, 0.99, 1.01};

// The engine draws these as the CPU lays them, the mean of the tip images stamped at the
// stroke's width; the CPU scatters, jitters and grains each stamp by its own draws.
constexpr const char* kMediaDeiTimbri =
    "the CPU scatters, jitters and grains each stamp of its tip image by its own draws; the engine "
    "lays the mean of those stamps across the line, unscattered, and grains it by its own rule "
    "where the kind is grainy";

TEST_F(GpuCpuParity, EveryBuiltInBrushDrawsAlikeOnBothRoads) {
  // The pens are one width on both roads (the engine's pen samples carry the pressure at
  // which its pen is as wide as the CPU's), with or without pressure width, and both lay a
  // piece per segment from the middle of the segment before to its own middle at the
  // segment's grained alpha, an opaque pen piece over piece, a lighter one as one coverage at
  // its densest piece, each pixel taking its exact share of the piece's edge.
  const Regola penna{
      "the CPU's smoothed pen ends at the middle of its last segment, the engine's reaches the "
      "last sample",
      0.99, 0.97, 0.98, 1.05};
  // The CPU painter has no stamp brush for the style ids and draws them as a vector pen at
  // the stroke's width; the engine draws the style's own mark.
  const auto stile = [](double vicini, double copertura, double lo, double hi) {
    return Regola{"the CPU draws the style as a plain vector pen, the engine the style's own mark", vicini,
                  copertura, lo, hi};
  };
  const auto media = [](double vicini, double copertura, double lo, double hi) {
    return Regola{kMediaDeiTimbri, vicini, copertura, lo, hi};
  };
  struct Caso {
    const char* nome;
    QString brushId;
    quint32 colore;
    double larghezza;
    Regola regola;
    bool pressureWidth = false;
    std::optional<double> agoPx = std::nullopt;
    bool speedOpacity = true;
  } casi[] = {
      {"pen", QStringLiteral("vector.classic"), 0xFF203060, 4, penna},
      {"pen with pressure width",
       QStringLiteral("vector.classic"),
       0xFF203060,
       4,
       {"with pressure width the CPU pen tapers its ends and thins to 0.41 of its width at the "
        "lightest pressure, where the engine's pen keeps 0.69 of its width",
        0.98, 0.89, 1.0, 1.25},
       true},
      {"translucent pen", QStringLiteral("vector.classic"), 0x80203060, 4, penna},
      {"translucent pen without speed opacity", QStringLiteral("vector.classic"), 0x80203060, 4, penna, false,
       std::nullopt, false},
      {"pencil", QStringLiteral("stamp.pencil6b"), 0xFF303030, 6, media(0.91, 0.91, 0.9, 1.05)},
      {"airbrush",
       QStringLiteral("stamp.airbrush"),
       0xFF2060A0,
       10,
       {"the engine sums its airbrush stamps a few to a radius, so it softens the sharp core of the "
        "CPU's line over half its spacing; the CPU jitters each stamp's size by its own draws",
        0.85, 0.94, 0.9, 1.1}},
      {"marker", QStringLiteral("stamp.pennarello"), 0xFF208040, 6, stile(0.85, 0.67, 0.45, 0.7)},
      {"skin marker", QStringLiteral("stamp.pennarello_pelle"), 0xFF208040, 6, stile(0.85, 0.87, 0.6, 1.0)},
      {"nib", QStringLiteral("stamp.pennino"), 0xFF101010, 4, stile(0.93, 0.53, 0.42, 0.7)},
      {"wash", QStringLiteral("stamp.lavaggio"), 0xFF4060A0, 8, stile(0.81, 0.84, 0.35, 0.56)},
      {"dots", QStringLiteral("stamp.puntini"), 0xFF101010, 6, stile(0.91, 0.53, 0.42, 0.68)},
      {"whip", QStringLiteral("stamp.frusta"), 0xFF101010, 6, stile(0.85, 0.50, 0.22, 0.36)},
      {"splatter", QStringLiteral("stamp.schizzi"), 0xFF101010, 6, stile(0.91, 0.52, 0.42, 0.68)},
      {"scratch", QStringLiteral("stamp.graffio"), 0xFF101010, 6, stile(0.86, 0.18, 0.11, 0.18)},
      {"sumi", QStringLiteral("stamp.sumi"), 0xFF101010, 6, stile(0.85, 0.69, 0.38, 0.6)},
      {"motif", QStringLiteral("stamp.motivo"), 0xFF101010, 6, stile(0.93, 0.78, 0.62, 1.0)},
      {"ink",
       QStringLiteral("stamp.inker"),
       0xFF101010,
       5,
       {"both taper the inker's ends; the engine lays the mean of the CPU's stamps, a little denser at "
        "the very ends",
        0.97, 0.93, 0.95, 1.15}},
      {"dry ink", QStringLiteral("stamp.dryink"), 0xFF101010, 5, media(0.9, 0.8, 0.85, 1.05)},
      {"watercolour", QStringLiteral("stamp.watercolor"), 0xFF3070C0, 10, media(0.89, 0.93, 0.9, 1.1)},
      {"wet brush", QStringLiteral("stamp.wetbrush"), 0xFF3070C0, 8, media(0.92, 0.96, 0.92, 1.1)},
      {"charcoal", QStringLiteral("stamp.charcoal"), 0xFF202020, 8, media(0.86, 0.81, 0.82, 1.02)},
      {"round liner", QStringLiteral("pen.tip.rl7"), 0xFF12121A, 4, kAghi},
      {"round shader", QStringLiteral("pen.tip.rs7"), 0xFF12121A, 6, kAghi},
      // A magnum's rows turn with the hand's bar on both roads.
      {"magnum", QStringLiteral("pen.tip.mg9"), 0xFF12121A, 6, kAghi},
      // With the needle's own width (the editor gives it whenever the sheet has a size), the
      // bundle is drawn at true size.
      {"true-size magnum", QStringLiteral("pen.tip.mg9"), 0xFF12121A, 6, kAghi, false, 1.3},
      {"true-size liner", QStringLiteral("pen.tip.rl7"), 0xFF12121A, 4, kAghi, false, 1.3},
  };
  for (const Caso& c : casi) {
    const DrawStrokePtr s = trattoRegistrato(c.brushId, c.colore, c.larghezza);
    s->pressureWidth = c.pressureWidth;
    s->agoPx = c.agoPx;
    s->penSpeedOpacity = c.speedOpacity;
    rispetta(confronta(dalMotore({s}), dallaCpu({s})), c.regola, c.nome);
  }
}

// The texture of a straight line: over its middle, row by row across the line's core, how
// much the coverage (alpha, 0..1) varies along the line within short runs, and the mean
// coverage there. A smooth line varies by nothing along itself, whatever its edge.
struct Tessitura {
  double varianza = 0;  // the mean variance of the coverage within runs of 8 pixels along the line
  double media = 0;     // the mean coverage over the same pixels
};

Tessitura tessituraLungoLaRiga(const QImage& img, int y0, int y1, int x0, int x1) {
  constexpr int kRun = 8;
  Tessitura t;
  int runs = 0, pixels = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x + kRun <= x1; x += kRun) {
      double somma = 0, quadrati = 0;
      for (int i = 0; i < kRun; ++i) {
        const double a = qAlpha(img.pixel(x + i, y)) / 255.0;
        somma += a;
        quadrati += a * a;
      }
      const double m = somma / kRun;
      t.varianza += quadrati / kRun - m * m;
      t.media += somma;
      ++runs;
      pixels += kRun;
    }
  if (runs) t.varianza /= runs;
  if (pixels) t.media /= pixels;
  return t;
}

// The line's body on both pictures over its body on either: the pixels whose coverage is
// above `soglia`/255 (a scattered rim's faint pixels, where one road reaches and the other
// does not, are left out by a quarter of the ink).
double sovrapposizione(const QImage& a, const QImage& b, int soglia) {
  int entrambi = 0, unoDei = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool ia = qAlpha(a.pixel(x, y)) > soglia, ib = qAlpha(b.pixel(x, y)) > soglia;
      entrambi += ia && ib ? 1 : 0;
      unoDei += ia || ib ? 1 : 0;
    }
  return unoDei ? double(entrambi) / unoDei : 1;
}

// A recorded straight stroke across the sheet at one pressure and tilt.
DrawStrokePtr trattoDritto(const QString& brushId, quint32 colore, double larghezza, double y = 30) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = brushId;
  s->color = colore;
  s->width = larghezza;
  s->seed = 4242;
  for (double x = 12; x <= 88; x += 1) s->points.push_back(StrokePoint(QPointF(x, y), 0.6, 0.3, 0.3));
  return s;
}

// The grainy kinds show their grain on both roads: along a straight line the engine's
// coverage varies about as much as the CPU's (within a factor of 2), at the same mean, over a
// line whose body covers the same pixels; and the engine lays the same grain on every replay
// of the stroke. One line's variance hangs on where its grain cells and its blotches fall, so
// it is taken over the same line laid at a few places of the sheet, each with its own seed.
TEST_F(GpuCpuParity, TheGrainyKindsShowTheirGrainOnBothRoads) {
  struct Caso {
    const char* nome;
    QString brushId;
    double larghezza;
    // The first line's body on both over on either, at least (where the CPU's scattered rim
    // falls on the other lines' pixels, theirs is a few hundredths less).
    double corpo;
  } casi[] = {
      // The CPU's pencil is a little wider than the mean of its stamps across its body.
      {"pencil", QStringLiteral("stamp.pencil6b"), 6, 0.85},
      {"charcoal", QStringLiteral("stamp.charcoal"), 8, 0.9},
      {"dry ink", QStringLiteral("stamp.dryink"), 5, 0.9},
  };
  // Where each line lies (its offset in sheet units, by fractions of a pixel and of a grain
  // cell) and the seed it carries.
  struct Posto {
    QPointF scosta;
    quint32 seme;
  } posti[] = {{{0, 0}, 4242},         {{0.21, 0.37}, 1}, {{0.84, 2.96}, 99},
               {{0.21, 1.85}, 123456}, {{0.42, 2.59}, 7}, {{0.21, 1.11}, 31}};
  for (const Caso& c : casi) {
    double varianzaGpu = 0, varianzaCpu = 0;
    for (const Posto& posto : posti) {
      const std::string nome = std::string(c.nome) + ", seed " + std::to_string(posto.seme);
      const DrawStrokePtr s = trattoDritto(c.brushId, 0xFF202020, c.larghezza, 30 + posto.scosta.y());
      s->seed = posto.seme;
      std::vector<StrokePoint> punti;
      for (const StrokePoint& p : s->points)
        punti.push_back(StrokePoint(p.position() + QPointF(posto.scosta.x(), 0), 0.6, 0.3, 0.3));
      s->points = std::move(punti);
      const QImage gpu = dalMotore({s}), cpu = dallaCpu({s});
      // The core of the line, a third of its width each side of its middle, away from its ends.
      const int meta = std::max(1, int(c.larghezza * kScale / 6));
      const int mezzo = int(std::lround((30 + posto.scosta.y()) * kScale));
      const Tessitura g = tessituraLungoLaRiga(gpu, mezzo - meta, mezzo + meta, 25 * kScale, 75 * kScale);
      const Tessitura k = tessituraLungoLaRiga(cpu, mezzo - meta, mezzo + meta, 25 * kScale, 75 * kScale);
      ASSERT_GT(k.varianza, 0) << nome;
      varianzaGpu += g.varianza;
      varianzaCpu += k.varianza;
      EXPECT_NEAR(g.media / k.media, 1.0, 0.15) << nome;
      if (&posto == posti) {
        EXPECT_GE(sovrapposizione(gpu, cpu, 64), c.corpo) << nome;
      }
      const QImage ancora = dalMotore({DesignScreenStroke::_cloneStroke(*s)});
      EXPECT_EQ(ancora, gpu) << nome << ": a replay of the stroke lays other pixels";
    }
    EXPECT_GE(varianzaGpu / varianzaCpu, 0.5) << c.nome << ": " << varianzaGpu << " against " << varianzaCpu;
    EXPECT_LE(varianzaGpu / varianzaCpu, 2.0) << c.nome << ": " << varianzaGpu << " against " << varianzaCpu;
  }
}

// The ink a picture holds in each column of pixels (0..255 per pixel summed down the column).
std::vector<double> inchiostroPerColonna(const QImage& img) {
  std::vector<double> out(std::size_t(img.width()), 0.0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out[std::size_t(x)] += qAlpha(img.pixel(x, y));
  return out;
}

// A mouse presses at one pressure all along (0.45 where it reports none, its button's full
// press where it reports one, as on this desktop), so the inker's width neither swells nor
// thins with the hand; its ends still taper by how far along the whole stroke they lie, and
// the engine lays that taper as the CPU does: both pictures alike pixel by pixel, and the ink
// of each column along a straight line on the engine within a tenth of the body's of the
// CPU's, the line's first and last columns a fraction of its body on both.
TEST_F(GpuCpuParity, TheInkersEndsTaperAlikeOnBothRoadsWithAMouse) {
  const auto colMouse = [](DrawStrokePtr s, double pressione) {
    std::vector<StrokePoint> punti;
    for (const StrokePoint& p : s->points) punti.push_back(StrokePoint(p.position(), pressione, 0, 0));
    s->points = std::move(punti);
    return s;
  };
  const Regola stessa{"one taper on both roads, the engine laying the mean of the CPU's stamps", 0.97, 0.95,
                      0.95, 1.08};
  for (const double pressione : {0.45, 1.0}) {
    struct Caso {
      std::string nome;
      DrawStrokePtr tratto;
    } casi[] = {
        {"straight", colMouse(trattoDritto(QStringLiteral("stamp.inker"), 0xFF101010, 5), pressione)},
        {"S", colMouse(trattoRegistrato(QStringLiteral("stamp.inker"), 0xFF101010, 5), pressione)},
        {"translucent S",
         colMouse(trattoRegistrato(QStringLiteral("stamp.inker"), 0x80101010, 5), pressione)},
    };
    for (const Caso& c : casi) {
      const QImage gpu = dalMotore({c.tratto}), cpu = dallaCpu({c.tratto});
      rispetta(confronta(gpu, cpu), stessa, c.nome + " at " + std::to_string(pressione));
    }
    SCOPED_TRACE(pressione);
    const QImage gpu = dalMotore({casi[0].tratto}), cpu = dallaCpu({casi[0].tratto});
    const std::vector<double> g = inchiostroPerColonna(gpu), k = inchiostroPerColonna(cpu);
    // The line runs from 12 to 88 sheet units; its body is its middle.
    const double corpo = k[std::size_t(50 * kScale)];
    ASSERT_GT(corpo, 0);
    double scarto = 0;
    for (std::size_t x = 0; x < g.size(); ++x) scarto = std::max(scarto, std::fabs(g[x] - k[x]) / corpo);
    EXPECT_LE(scarto, 0.1);
    for (const int x : {13 * kScale, 87 * kScale}) {
      EXPECT_LT(g[std::size_t(x)], 0.5 * corpo) << "engine, column " << x;
      EXPECT_LT(k[std::size_t(x)], 0.5 * corpo) << "CPU, column " << x;
    }
  }
}

// The pen's speed opacity on both roads: a fast hand's long segments lay the pen lighter by
// one rule, the middle of each segment at 0.55 of the ink from 22 sheet units on, grained by
// 0.94 to 1 by the cell the segment starts in; a slow hand keeps the ink. Both roads lay a
// lightened stroke as one coverage, so the straight strokes agree pixel for pixel but for
// the rim; without speed opacity both still grain their segments.
TEST_F(GpuCpuParity, ThePensSpeedOpacityLightensAFastHandOnBothRoads) {
  struct Caso {
    const char* nome;
    quint32 colore;
    double passo;
    bool velocita;
    double alfa;    // of the ink, at the middle of a segment, before the grain
    double vicini;  // share of pixels within 2/255 on the two roads
    bool granaCpu;  // the segment shows its grain on the CPU road
    bool granaGpu;  // and on the engine
  } casi[] = {
      {"fast hand", 0xFF203060, 25, true, 0.55, 0.99, true, true},
      // Without speed opacity both roads still grain each segment; the engine's pieces meet at
      // a segment's middle, where two grained pieces over each other lay the whole ink.
      // These strokes have smoothness off, with which the CPU draws a segment from sample to
      // sample; the engine, which the smoothness does not reach, lays its pieces from middle
      // to middle, so an opaque stroke's rim builds up half a segment apart.
      {"fast hand, speed opacity off", 0xFF203060, 25, false, 1, 0.975, true, false},
      // An opaque stroke's overlapping segments reach the whole ink on both roads.
      {"slow hand", 0xFF203060, 2, true, 1, 0.98, false, false},
      {"fast hand, translucent ink", 0x80203060, 25, true, 0.55 * 128 / 255, 0.99, true, true},
  };
  const auto alfaA = [](const QImage& img, QPointF foglio) {
    return qAlpha(img.pixel(int(foglio.x() * kScale), int(foglio.y() * kScale))) / 255.0;
  };
  for (const Caso& c : casi) {
    const DrawStrokePtr s = trattoVeloce(c.colore, c.passo);
    s->penSpeedOpacity = c.velocita;
    const QImage gpu = dalMotore({s});
    const QImage cpu = dallaCpu({s});
    // The middle of the second segment, away from either end, and its grain.
    const QPointF mezzo(12 + 1.5 * c.passo, 30);
    const double grana = penGrain(1, QPointF(12 + c.passo, 30));
    EXPECT_NEAR(alfaA(gpu, mezzo), c.alfa * (c.granaGpu ? grana : 1), 1.5 / 255) << c.nome;
    EXPECT_NEAR(alfaA(cpu, mezzo), c.alfa * (c.granaCpu ? grana : 1), 1.5 / 255) << c.nome;
    EXPECT_GE(confronta(gpu, cpu).vicini, c.vicini) << c.nome;
  }
}

// The pen opacity the editor lays into a stroke's colour: a pen-ink brush is lighter at
// 40 % than at 100 % on both roads, by about as much on each. A brush that composes its
// stroke as one coverage keeps 40 % of its ink (the pen a little less, its opaque pieces
// building up where they overlap), and so does the inker, whose stamps would pile up to the
// whole ink; one whose stamps pile up less keeps more where they overlap.
TEST_F(GpuCpuParity, ThePenOpacityLightensThePenBrushesOnBothRoads) {
  struct Caso {
    QString brushId;
    double larghezza;
    double massimo;  // the ink kept at 40 %, at most, on either road
  } casi[] = {
      {QStringLiteral("vector.classic"), 4, 0.42},   {QStringLiteral("stamp.airbrush"), 10, 0.47},
      {QStringLiteral("stamp.inker"), 5, 0.43},      {QStringLiteral("stamp.watercolor"), 10, 0.45},
      {QStringLiteral("stamp.pennarello"), 6, 0.42}, {QStringLiteral("stamp.sumi"), 6, 0.42},
      {QStringLiteral("stamp.pencil6b"), 6, 0.65},   {QStringLiteral("stamp.dryink"), 5, 0.65},
      {QStringLiteral("stamp.charcoal"), 8, 0.65},   {QStringLiteral("stamp.wetbrush"), 8, 0.6},
      {QStringLiteral("pen.tip.rl7"), 4, 0.7},       {QStringLiteral("pen.tip.mg9"), 6, 0.52},
  };
  for (const Caso& c : casi) {
    double inchiostro[2][2] = {};  // [opacity 1, 0.4][engine, CPU]
    for (const int i : {0, 1}) {
      const ToolState tool =
          ToolState::initial().copyWith({.penColor = 0xFF203060, .penOpacity = i ? 0.4 : 1.0});
      const DrawStrokePtr s = trattoRegistrato(c.brushId, tool.penInk(), c.larghezza);
      const Confronto r = confronta(dalMotore({s}), dallaCpu({s}));
      inchiostro[i][0] = r.inchiostroGpu;
      inchiostro[i][1] = r.inchiostroCpu;
    }
    double kept[2] = {};
    for (const int road : {0, 1}) {
      ASSERT_GT(inchiostro[0][road], 0)
          << c.brushId.toStdString() << (road ? " on the CPU" : " on the engine");
      kept[road] = inchiostro[1][road] / inchiostro[0][road];
      EXPECT_LE(kept[road], c.massimo)
          << c.brushId.toStdString() << (road ? " on the CPU" : " on the engine");
      EXPECT_GE(kept[road], 0.3) << c.brushId.toStdString() << (road ? " on the CPU" : " on the engine");
    }
    EXPECT_NEAR(kept[0], kept[1], 0.04) << c.brushId.toStdString();
  }
}

// The eraser kinds across a wide stroke: each road takes away about the same ink, but for
// what the CPU's blurred soft edge takes past the eraser's radius, where no engine stamp
// reaches (the table below names it).
TEST_F(GpuCpuParity, TheEraserKindsCutAlike) {
  const DrawStrokePtr sotto = trattoRegistrato(QStringLiteral("vector.classic"), 0xFF203060, 30);
  const Confronto prima = confronta(dalMotore({sotto}), dallaCpu({sotto}));
  double tolto[2][2] = {};
  for (const bool morbida : {false, true}) {
    auto gomma = std::make_shared<DrawStroke>();
    gomma->isEraser = true;
    gomma->softEraser = morbida;
    gomma->width = 5;
    for (int i = 0; i <= 40; ++i) gomma->points.push_back(StrokePoint(QPointF(10 + 2 * i, 10 + i), 1.0));
    const Confronto r = confronta(dalMotore({sotto, gomma}), dallaCpu({sotto, gomma}));
    tolto[morbida][0] = prima.inchiostroGpu - r.inchiostroGpu;
    tolto[morbida][1] = prima.inchiostroCpu - r.inchiostroCpu;
    ASSERT_GT(tolto[morbida][1], 0) << morbida;
    EXPECT_GE(tolto[morbida][0] / tolto[morbida][1], morbida ? 0.68 : 0.98) << morbida;
    EXPECT_LE(tolto[morbida][0] / tolto[morbida][1], morbida ? 0.78 : 1.04) << morbida;
  }
}

// A sampler that draws from a fixed sequence, so every run leaves the same hits.
TattooMachineSampler campionatoreFisso() {
  auto stato = std::make_shared<std::uint32_t>(12345);
  return TattooMachineSampler([stato] {
    *stato = *stato * 1664525u + 1013904223u;
    return (*stato >> 8) / double(1 << 24);
  });
}

// A hand moving along an S across the sheet at a steady speed (sheet units a second), a move
// every 8 ms, each handed to `mossa` (sampler, point, time) with the given sampler, reset at
// the start of the S.
template <typename Mossa>
void lungoLaS(double velocita, TattooMachineSampler& sampler, Mossa mossa) {
  const auto lungo = [](double t) { return QPointF(12 + 76 * t, 30 + 16 * std::sin(t * 2 * M_PI)); };
  std::int64_t tempo = 1'000'000;
  sampler.reset(lungo(0), tempo);
  sampler.dipInk();
  // The S is about 110 units long: a step of t keeps the hand's speed.
  for (double t = 0; t < 1;) {
    t = std::min(1.0, t + velocita * 0.008 / 110);
    tempo += 8000;
    mossa(sampler, lungo(t), tempo);
  }
}

// The same with a sampler of the fixed sequence.
template <typename Mossa>
void lungoLaS(double velocita, Mossa mossa) {
  TattooMachineSampler sampler = campionatoreFisso();
  lungoLaS(velocita, sampler, mossa);
}

// A needle pen stroke as the editor records it: the sampler's bundles of needle hits along
// the S, each bundle a point with the pen's pressure and its hits' mean opacity.
DrawStrokePtr trattoDegliAghi(TattooNeedlePreset ago, double velocita, std::optional<double> agoPx,
                              double pressione = 0.8) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = penBrushId(ago);
  s->color = 0xFF12121A;
  s->width = 3;
  s->agoPx = agoPx;
  s->seed = 4242;
  TattooMachineSettings settings = TattooMachineSettings::forPenNeedle(s->color, ago);
  settings.agoPx = agoPx;
  std::vector<MachineDot> colpi;
  lungoLaS(velocita, [&](TattooMachineSampler& sampler, QPointF p, std::int64_t tempo) {
    sampler.sampleBundlesToDrawStroke(*s, p, tempo, colpi, settings, pressione, false, std::nullopt, 0.3,
                                      0.2);
  });
  return s;
}

// Every needle tip at its drawing footprint and at true size (the editor's, whenever the
// sheet has a size), drawn by a slow hand, whose hits overlap into a line, and by a fast
// one, whose hits lie apart, each hit at the opacity the sampler gave it on both roads.
// Both roads evaluate the tip's footprint at every pixel centre a hit covers, for the
// anti-alias band of the hit's own size.
TEST_F(GpuCpuParity, EveryNeedleTipAtASlowAndAFastHandDrawsAlikeOnBothRoads) {
  for (const TattooNeedlePreset ago : allNeedlePresets()) {
    QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(ago));
    for (const std::optional<double> agoPx : {std::optional<double>{}, std::optional<double>{1.0}}) {
      for (const bool veloce : {false, true}) {
        const DrawStrokePtr s = trattoDegliAghi(ago, veloce ? 1200 : 60, agoPx);
        const std::string nome = penBrushId(ago).toStdString() + (agoPx ? " true size" : " drawing") +
                                 (veloce ? ", fast" : ", slow");
        rispetta(confronta(dalMotore({s}), dallaCpu({s})), kAghi, nome);
      }
    }
  }
}

// Every eraser kind across a wide stroke, by a slow hand (points a unit apart) and a fast one
// (points far apart, which both roads join along the path): the pixels of the two against
// each other, the ink each road takes away, and the pixels both take ink from over those
// either does.
TEST_F(GpuCpuParity, EveryEraserKindAtASlowAndAFastHandCutsAlike) {
  // Where the two roads erase by different rules, the rule and the likeness it keeps.
  struct Taglio {
    const char* differenza;
    int scarto;     // the difference of a channel, in 255ths, a pixel may keep
    double vicini;  // the share of pixels within it
    double copertura;
    double toltoMin, toltoMax;  // the engine's ink taken over the CPU's
  };
  // A hard eraser is one pass on both roads: the CPU takes from each pixel on the path's
  // edge its share by the distance from the path, as the engine's stamps take theirs.
  const Taglio pieno{"one pass on both roads", 2, 0.99, 0.97, 0.99, 1.04};
  // A partial eraser takes its strength along the whole width on both roads; the engine's
  // stamps each take their share of what the ones before left, some thirty of them over a
  // pixel, each written into the layer's bytes, and the lighter the eraser the smaller the
  // shares those bytes round.
  const char* const kPassata =
      "the engine erases stamp over stamp, some thirty stamps over each pixel, each stamp's share "
      "and what it leaves rounded into the layer's bytes";
  const Taglio parziale{kPassata, 4, 0.975, 0.965, 0.98, 1.045};
  const Taglio parzialeLieve{kPassata, 4, 0.96, 0.965, 1.0, 1.09};
  // The soft eraser takes the CPU's blurred pass where the engine's stamps reach.
  const char* const kMorbida =
      "the CPU blurs the soft eraser's pass by a sigma of 0.35 of its radius, so it takes ink up to "
      "three sigmas past the radius; an engine stamp leaves everything outside its radius, so the "
      "engine takes the same blurred pass up to a sigma inside the radius and fades it to nothing at "
      "the radius";
  const Taglio morbida{kMorbida, 2, 0.87, 0.55, 0.68, 0.78};
  const Taglio morbidaLarga{kMorbida, 2, 0.62, 0.55, 0.68, 0.78};
  const Taglio pressione{
      "with pressure size the CPU widens each straight segment by its two points' mean pressure, the "
      "engine each stamp by its own; the edge as for the hard eraser",
      2,
      0.97,
      0.87,
      0.98,
      1.08};
  const Taglio pressioneParziale{
      "with pressure size the CPU widens each straight segment by its two points' mean pressure, the "
      "engine each stamp by its own, its pass reaching as far as its growing stamps do; each stamp's "
      "share rounded into the layer's bytes",
      4,
      0.97,
      0.89,
      0.97,
      1.07};
  const Taglio morbidaPressione{kMorbida, 2, 0.85, 0.5, 0.65, 0.78};
  struct Caso {
    const char* nome;
    bool morbida;
    double forza;
    bool pressione;
    double larghezza;
    const Taglio& regola;
  } casi[] = {
      {"hard", false, 1, false, 5, pieno},
      {"hard at half strength", false, 0.5, false, 5, parziale},
      {"hard at a fifth of the strength", false, 0.2, false, 5, parzialeLieve},
      {"soft", true, 1, false, 5, morbida},
      {"soft at half strength", true, 0.5, false, 5, morbida},
      {"wide soft", true, 1, false, 14, morbidaLarga},
      {"hard with pressure size", false, 1, true, 5, pressione},
      {"hard at half strength with pressure size", false, 0.5, true, 5, pressioneParziale},
      {"soft with pressure size", true, 1, true, 5, morbidaPressione},
  };
  const DrawStrokePtr sotto = trattoRegistrato(QStringLiteral("vector.classic"), 0xFF203060, 30);
  const QImage primaGpu = dalMotore({sotto}), primaCpu = dallaCpu({sotto});
  for (const Caso& c : casi) {
    for (const double passo : {1.0, 12.0}) {
      auto gomma = std::make_shared<DrawStroke>();
      gomma->isEraser = true;
      gomma->softEraser = c.morbida;
      gomma->opacityScale = c.forza;
      gomma->pressureWidth = c.pressione;
      gomma->width = c.larghezza;
      for (double x = 10; x <= 90; x += passo)
        gomma->points.push_back(StrokePoint(QPointF(x, 10 + 0.5 * (x - 10)), 0.4 + 0.6 * (x - 10) / 80));
      const QImage gpu = dalMotore({sotto, gomma}), cpu = dallaCpu({sotto, gomma});
      double toltoGpu = 0, toltoCpu = 0;
      int entrambi = 0, unoDei = 0;
      for (int y = 0; y < gpu.height(); ++y)
        for (int x = 0; x < gpu.width(); ++x) {
          const int g = qAlpha(primaGpu.pixel(x, y)) - qAlpha(gpu.pixel(x, y));
          const int k = qAlpha(primaCpu.pixel(x, y)) - qAlpha(cpu.pixel(x, y));
          toltoGpu += g;
          toltoCpu += k;
          entrambi += g > 8 && k > 8 ? 1 : 0;
          unoDei += g > 8 || k > 8 ? 1 : 0;
        }
      const std::string nome = std::string(c.nome) + (passo > 1 ? ", fast" : ", slow");
      ASSERT_GT(toltoCpu, 0) << nome;
      ASSERT_GT(unoDei, 0) << nome;
      EXPECT_GE(confronta(gpu, cpu, c.regola.scarto).vicini, c.regola.vicini)
          << nome << ": " << c.regola.differenza;
      EXPECT_GE(double(entrambi) / unoDei, c.regola.copertura) << nome << ": " << c.regola.differenza;
      EXPECT_GE(toltoGpu / toltoCpu, c.regola.toltoMin) << nome << ": " << c.regola.differenza;
      EXPECT_LE(toltoGpu / toltoCpu, c.regola.toltoMax) << nome << ": " << c.regola.differenza;
    }
  }
}

// An eraser stroke 5 sheet units wide, no points yet.
DrawStrokePtr gommaDi(bool morbida, double forza) {
  auto gomma = std::make_shared<DrawStroke>();
  gomma->isEraser = true;
  gomma->softEraser = morbida;
  gomma->opacityScale = forza;
  gomma->width = 5;
  return gomma;
}

// A tap of the eraser, one point, takes what its strength says on both roads, as a stroke
// of it does: at its centre the ink left is 1 - strength of it, within 4/255 of the CPU's,
// and across its disc the two roads' pixels agree. A hard eraser's disc is the same on both;
// the CPU blurs a soft one's disc past its radius, the engine fades it out inside.
TEST_F(GpuCpuParity, ATapOfTheEraserTakesItsStrengthOnBothRoads) {
  struct Caso {
    const char* nome;
    bool morbida;
    double forza;
    double peggio;  // the share of pixels the tap may add to those the roads differ in by 4/255
  } casi[] = {
      {"hard", false, 1, 0.0005},
      {"hard at half strength", false, 0.5, 0.0005},
      {"hard at a fifth of the strength", false, 0.2, 0.0005},
      {"soft at half strength", true, 0.5, 0.03},
  };
  const DrawStrokePtr sotto = trattoRegistrato(QStringLiteral("vector.classic"), 0xFF203060, 30);
  const double primaVicini = confronta(dalMotore({sotto}), dallaCpu({sotto}), 4).vicini;
  const QPointF tocco(50, 30);
  for (const Caso& c : casi) {
    const DrawStrokePtr gomma = gommaDi(c.morbida, c.forza);
    gomma->points.push_back(StrokePoint(tocco, 1.0));
    const QImage gpu = dalMotore({sotto, gomma}), cpu = dallaCpu({sotto, gomma});
    const int atteso = int(std::lround(255 * (1 - c.forza)));
    for (const auto& [road, nome] : {std::pair{&gpu, "engine"}, std::pair{&cpu, "CPU"}})
      EXPECT_NEAR(qAlpha(road->pixel(int(tocco.x() * kScale), int(tocco.y() * kScale))), atteso, 4)
          << c.nome << ", " << nome;
    EXPECT_GE(confronta(gpu, cpu, 4).vicini, primaVicini - c.peggio) << c.nome;
  }
}

// An eraser on a translucent layer over another layer's ink: on both roads it takes only its
// own layer's ink, and the layers composed (the upper at half opacity) show the same picture;
// the ink of the layer below stays whole under the eraser's path.
TEST_F(GpuCpuParity, AnEraserOnAHalfOpaqueLayerCutsOnlyItsOwnLayerAlikeOnBothRoads) {
  struct Caso {
    const char* nome;
    bool morbida;
    double forza;
    int scarto;
    double peggio;  // the share of pixels the eraser may add to those the two roads' layers differ in
  } casi[] = {
      {"hard", false, 1, 2, 0.002},
      // the engine's stamp-over-stamp rounding, as in the table above, halved by the opacity
      {"hard at half strength", false, 0.5, 3, 0.002},
      // the CPU's blur past the radius, as in the table above, halved by the opacity
      {"soft", true, 1, 2, 0.05},
  };
  auto sotto = std::make_shared<DesignLayer>();
  sotto->id = QStringLiteral("sotto");
  sotto->strokes = {trattoRegistrato(QStringLiteral("vector.classic"), 0xFF203060, 30)};
  auto sopra = std::make_shared<DesignLayer>();
  sopra->id = QStringLiteral("sopra");
  sopra->opacity = 0.5;
  const DrawStrokePtr traverso = trattoRegistrato(QStringLiteral("vector.classic"), 0xFFC04020, 16);
  const int w = int(kSheet.width()) * kScale, h = int(kSheet.height()) * kScale;
  // The two layers composed on each road, the upper at half opacity.
  const auto composti = [&](std::vector<DrawStrokePtr> tratti) {
    sopra->strokes = std::move(tratti);
    CanvasStateAccessors(state)._docLayers(
        std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{sotto, sopra}));
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    DocumentoGpu doc;
    GpuLayerEntry a, b;
    a.id = "sotto";
    b.id = "sopra";
    b.opacity = 0.5;
    doc.sync({a, b}, "sopra");
    for (const char* id : {"sotto", "sopra"}) {
      const std::optional<GpuLayerPixels> p = MetalGpuBackend(state._metalCanvas).layerPixels(id);
      EXPECT_TRUE(p) << id;
      if (!p) continue;
      QImage ink(p->width, p->height, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < p->height; ++y)
        std::memcpy(ink.scanLine(y), p->bgra.data() + 4 * p->width * y, 4 * p->width);
      doc.livello(id)->sostituisciInchiostro(immagineDaQImage(ink));
    }
    QImage gpu = comeQImage(immagineDa(w, h, [&](TelaGpu& t) {
                   disegnaDocumento(t, doc, QSizeF(w, h), 1);
                 })).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage cpu(w, h, QImage::Format_ARGB32_Premultiplied);
    cpu.fill(Qt::transparent);
    {
      QPainterCanvas canvas(cpu);
      canvas.scale(kScale, kScale);
      DesignCanvasPainterInputs in;
      in.skipBackgroundFill = true;
      DesignCanvasPainter(-1, 0, {sotto, sopra}, 37.8, in).paint(canvas, kSheet);
    }
    return std::pair{gpu, cpu};
  };
  const auto [primaGpu, primaCpu] = composti({traverso});
  for (const Caso& c : casi) {
    const DrawStrokePtr gomma = gommaDi(c.morbida, c.forza);
    for (double y = 4; y <= 56; y += 1) gomma->points.push_back(StrokePoint(QPointF(50, y), 1.0));
    const auto [gpu, cpu] = composti({traverso, gomma});
    EXPECT_GE(confronta(gpu, cpu, c.scarto).vicini, confronta(primaGpu, primaCpu, c.scarto).vicini - c.peggio)
        << c.nome;
    // Where the eraser crosses the layer below alone, at (50, 42), its ink is whole on both.
    for (const QImage* road : std::initializer_list<const QImage*>{&gpu, &cpu})
      EXPECT_EQ(qAlpha(road->pixel(50 * kScale, 42 * kScale)), 255)
          << c.nome << (road == &gpu ? ", engine" : ", CPU");
    // Where it crosses the upper layer's stroke over the layer below, at (50, 30), it takes
    // of the upper layer's colour alone, on both roads alike.
    for (const auto& [road, prima] : {std::pair{&gpu, &primaGpu}, std::pair{&cpu, &primaCpu}}) {
      const QRgb dopo = road->pixel(50 * kScale, 30 * kScale);
      EXPECT_EQ(qAlpha(dopo), 255) << c.nome;
      EXPECT_LT(qRed(dopo), qRed(prima->pixel(50 * kScale, 30 * kScale)) - 10) << c.nome;
    }
  }
}

// The default needle under a light touch, down to a touch lighter than a stylus reports:
// both roads size each hit by the pen's own pressure from 0.05 (an engine sample keeps it,
// rather than the floor of 0.2 and the firm weight below 0.01 of samples in general).
TEST_F(GpuCpuParity, TheDefaultNeedleUnderALightTouch) {
  QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl3));
  for (const double pressione : {0.3, 0.1, 0.04, 0.005}) {
    for (const std::optional<double> agoPx : {std::optional<double>{}, std::optional<double>{1.0}}) {
      for (const bool veloce : {false, true}) {
        const DrawStrokePtr s =
            trattoDegliAghi(TattooNeedlePreset::rl3, veloce ? 1200 : 60, agoPx, pressione);
        const std::string nome = "pressure " + std::to_string(pressione) +
                                 (agoPx ? ", true size" : ", drawing") + (veloce ? ", fast" : ", slow");
        rispetta(confronta(dalMotore({s}), dallaCpu({s})), kAghi, nome);
      }
    }
  }
}

// A machine-ink stroke as the editor starts it: the default machine with the needle mounted,
// at the needle's true size (the editor's whenever the sheet has a size), in the machine's
// colour and at its voltage's opacity, no points yet.
DrawStrokePtr trattoDellaMacchina(const TattooMachineSettings& settings) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = machineBrushId(settings.needle);
  s->color = settings.color;
  s->width = settings.stampBrushWidth();
  s->agoPx = settings.agoPx;
  s->smoothness = 0.04;
  s->opacityScale = settings.voltageOpacityScale();
  s->seed = 4242;
  return s;
}

TattooMachineSettingsPtr macchinaCon(TattooNeedlePreset ago) {
  auto settings = std::make_shared<TattooMachineSettings>();
  settings->needle = ago;
  settings->agoPx = 1.0;
  return settings;
}

// A machine-ink stroke along the S as the engine road records it: the editor's machine with
// the needle mounted, the stroke the editor starts; at each move the editor samples the
// hits, sends the engine a sample per bundle and adds the bundles to the stroke, which keeps
// those samples for its replay. The editor's tools are put back afterwards.
DrawStrokePtr registratoSulMotore(DesignScreenState& state, const std::function<void()>& frame,
                                  TattooNeedlePreset ago, double velocita) {
  CanvasStateAccessors a(state);
  a._tool(DrawTool::machine);
  state._machineSimulationOn = true;
  state._penUsesMachineSamplerFlag = true;
  state._machineSettings = std::make_shared<TattooMachineSettings>();
  state._machineSettings->needle = ago;
  // A sheet 35 mm wide, so the machine's 0.35 mm needle is a sheet unit across.
  state._docWidthMm = 35;
  EXPECT_TRUE(a._metalCanvasInputActive());
  DesignScreenMetalPointer metal(state);
  const TattooMachineSettingsPtr settings = a._activeSamplerSettings();
  state._liveStroke = samplerLiveStroke(state, *settings);
  state._machineSampler = campionatoreFisso();
  bool primo = true;
  lungoLaS(velocita, state._machineSampler, [&](TattooMachineSampler&, QPointF p, std::int64_t tempo) {
    metal._metalEnqueueMachineSampler(tempo, p, settings, 0.5, 0.3, 0.2, false, std::exchange(primo, false));
    TattooMachineSampler::appendBundlesFromScratch(state._liveMachineDots, *settings, *state._liveStroke, 0.5,
                                                   0.3, 0.2);
  });
  DesignScreenMetalDocument(state)._metalAttaccaColpiDalVivo(state._liveStroke, false);
  // The engine's live stroke is dropped, as the document's replay draws the stroke.
  bool chiuso = false;
  const auto chiudi = [&]() -> QCoro::Task<> {
    co_await DesignScreenMetalPointer::_metalCloseLiveGpuStroke(state, true, a._activeLayer()->id);
    chiuso = true;
  };
  [[maybe_unused]] QCoro::Task<> chiusura = chiudi();
  for (int i = 0; i < 20 && !chiuso; ++i) frame();
  EXPECT_TRUE(chiuso);
  state._machineSimulationOn = false;
  state._penUsesMachineSamplerFlag = false;
  a._tool(DrawTool::pen);
  return std::exchange(state._liveStroke, nullptr);
}

// The machine ink draws a needle stroke of the machine's tip: each bundle of hits one print of
// the needle grouping at the hits' mean opacity, on both roads; by every needle a slow hand,
// whose prints overlap into a line, and a fast one, whose prints lie apart.
// Recorded as the CPU road records it, the bundles sampled into the stroke at each move, and
// as the engine road does, which sends the engine a sample per bundle at each move, adds the
// bundles to the stroke and keeps those samples with it for its replay: a bundle laid in rows
// turns with the hand's bar along the bundle points on both roads (were the engine's samples
// turned by their hits' own direction instead, the bar the sampler turned along the moves, a
// magnum's rows would lie across the CPU's wherever the two bars part).
TEST_F(GpuCpuParity, EveryMachineNeedleAtASlowAndAFastHandDrawsAlikeOnBothRoads) {
  // The bar along the points is known from a stroke's second point on: the CPU turns the
  // first print with the second's bar, the engine, which sends the first before the second
  // exists, with its hits' own direction; the widest bundles show it.
  const Regola primaStampa{
      "the engine turns a stroke's first print by its hits' own direction, the CPU by the bar at "
      "the second",
      0.98, 0.95, 0.99, 1.01};
  for (const TattooNeedlePreset ago : allNeedlePresets()) {
    QCoro::waitFor(DesignBrushFactory::ensureMachineTipBrush(ago));
    const TattooMachineSettingsPtr settings = macchinaCon(ago);
    for (const bool fast : {false, true}) {
      const double velocita = fast ? 1200 : 60;
      const DrawStrokePtr sullaCpu = trattoDellaMacchina(*settings);
      std::vector<MachineDot> colpi;
      lungoLaS(velocita, [&](TattooMachineSampler& sampler, QPointF p, std::int64_t tempo) {
        sampler.sampleBundlesToDrawStroke(*sullaCpu, p, tempo, colpi, *settings, 0.5, false, std::nullopt,
                                          0.3, 0.2);
      });
      const DrawStrokePtr sulMotore = registratoSulMotore(
          state, [this] { frame(); }, ago, velocita);
      ASSERT_TRUE(sulMotore->vivo);
      const std::string nome = machineBrushId(ago).toStdString() + (fast ? ", fast" : ", slow");
      rispetta(confronta(dalMotore({sullaCpu}), dallaCpu({sullaCpu})), kAghi, nome + ", CPU road");
      rispetta(confronta(dalMotore({sulMotore}), dallaCpu({sulMotore})), primaStampa, nome + ", engine road");
    }
  }
}

// Hits the editor keeps as hits, a machine stroke of their own: the burst of a hard lift and
// the hits of a cancelled gesture. Each road draws them by its own rule. The CPU: each hit an
// oval of half-axes r s and r / s (s its stretch) at its opacity times 1.22 when the hand was
// slower than 140 px/s and 0.82 from 380 px/s, blurred by 0.12 of its long half-axis, over a
// halo 1.2 times its size at 0.3 of that opacity blurred by 0.55, with a crisp rim when the
// long half-axis exceeds 1.2; a burst's hits also get two halos 5.5 and 9 times their radius,
// blurred by 5.5 and 10. The engine: each hit the round liner's seven-needle print, radius
// R (0.55 + 0.45 p) (1.42 + 0.12 p) with R the stroke's largest hit radius and p = r / R
// (at least 0.2), at the hit's opacity, whatever its stretch, speed or burst. The rows allow
// what those rules give and no more.
TEST_F(GpuCpuParity, HitsKeptAsAMachineStrokeFollowEachRoadsOwnRule) {
  const char* const kRegola =
      "the CPU draws a hit as a blurred oval at its opacity, denser when slow and lighter when fast, "
      "over a soft halo, with a rim, a burst's hit over two wide halos; the engine lays the round "
      "liner's print at the hit's opacity";
  struct Caso {
    const char* nome;
    std::vector<MachineDot> colpi;
    double vicini, copertura;
    double inchiostroMin, inchiostroMax;
  };
  const auto lungoLaSA = [](double velocita) {
    const TattooMachineSettings settings;
    std::vector<MachineDot> colpi;
    lungoLaS(velocita, [&](TattooMachineSampler& sampler, QPointF p, std::int64_t tempo) {
      sampler.sampleTo(p, tempo, colpi, settings, 0.5, 0.3, 0.2, std::nullopt, false);
    });
    return colpi;
  };
  // A burst as a hard lift leaves it: a few large faint hits round the lift point.
  std::vector<MachineDot> scoppio;
  for (int i = 0; i < 4; ++i) {
    const double verso = 0.3 + 0.7 * (i - 1.5);
    scoppio.push_back(MachineDot{QPointF(50, 30) + 4.0 * QPointF(std::cos(verso), std::sin(verso)), 4.5, 0.4,
                                 true, 1.05, 0, verso});
  }
  const Caso casi[] = {
      // The slow hand's hits overlap into a line, where both roads' ink saturates.
      {"hits of a slow hand", lungoLaSA(60), 0.83, 0.77, 0.79, 0.85},
      // The fast hand's hits lie apart: the CPU's halo and rim are ink the engine's print lacks.
      {"hits of a fast hand", lungoLaSA(1200), 0.91, 0.39, 0.59, 0.65},
      {"a burst", scoppio, 0.6, 0.06, 0.07, 0.11},
  };
  for (const Caso& c : casi) {
    ASSERT_FALSE(c.colpi.empty()) << c.nome;
    const auto tratto = std::make_shared<MachineStroke>(c.colpi, 0xFF000000);
    const Confronto r = confronta(dalMotore({}, {tratto}), dallaCpu({}, {tratto}));
    ASSERT_GT(r.inchiostroCpu, 0) << c.nome;
    const double inchiostro = r.inchiostroGpu / r.inchiostroCpu;
    EXPECT_GE(r.vicini, c.vicini) << c.nome << ": " << kRegola;
    EXPECT_GE(r.copertura, c.copertura) << c.nome << ": " << kRegola;
    EXPECT_GE(inchiostro, c.inchiostroMin) << c.nome << ": " << kRegola;
    EXPECT_LE(inchiostro, c.inchiostroMax) << c.nome << ": " << kRegola;
  }
  // The speed is the CPU's rule alone: the same faint hit (where layering its oval, halo and
  // rim adds their inks up all but linearly) laid by a slow and by a fast hand keeps its ink
  // on the engine and on the CPU lays 0.82 / 1.22 as much when fast.
  const auto inchiostroDi = [&](double velocita) {
    const MachineDot colpo{QPointF(50, 30), 2, 0.2, false, 1.07, velocita, 0.3};
    const auto tratto = std::make_shared<MachineStroke>(std::vector<MachineDot>{colpo}, 0xFF000000);
    const Confronto r = confronta(dalMotore({}, {tratto}), dallaCpu({}, {tratto}));
    return std::pair{r.inchiostroGpu, r.inchiostroCpu};
  };
  const auto [lentoGpu, lentoCpu] = inchiostroDi(60);
  const auto [velGpu, velCpu] = inchiostroDi(1000);
  EXPECT_NEAR(velGpu / lentoGpu, 1.0, 0.01) << kRegola;
  EXPECT_NEAR(velCpu / lentoCpu, 0.82 / 1.22, 0.025) << velCpu / lentoCpu << ": " << kRegola;
}

}  // namespace
}  // namespace orv::ui
