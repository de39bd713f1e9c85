// The engine's composition against the CPU paint pass over the same pixels: blend modes,
// groups and clipping through DesignCanvasPainter, masks and a locked layer's stroke against
// the CPU compositor by hand; the averaged view of a zoomed-out image and the smudge program
// against their CPU twins; the engine's recolour against the CPU canvas's; needle prints,
// below the true-size codes and at true size, against the CPU needle drawing.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPainter>
#include <map>
#include <memory>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_needles.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_design_core/src/gpu/motore/sfumino_gemello_cpu.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"
#include "orv_design_core/src/surface/pen_pieces.h"
#include "orv_design_core/src/surface/pixel_compositor.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kW = 96;
constexpr int kH = 64;
constexpr int kTolleranzaComposito = 2;

// Premultiplied content that covers every alpha and every channel value somewhere, with
// holes, so blends meet transparent, faint and opaque pixels on both sides.
QImage contenuto(unsigned seme) {
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  std::uint32_t s = seme * 2654435761u + 12345u;
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = 0; x < kW; ++x) {
      s = s * 1664525u + 1013904223u;
      const std::uint32_t a = (x * 255 / (kW - 1) + (s >> 24)) & 0xff;
      const std::uint32_t hole = ((x / 8 + y / 8 + seme) % 5 == 0) ? 0 : a;
      const auto ch = [&](int shift) { return ((s >> shift) & 0xff) * hole / 255; };
      row[x] = (hole << 24) | (ch(0) << 16) | (ch(8) << 8) | ch(16);
    }
  }
  return img;
}

std::string nomeFusione(ImageBlendMode m) {
  return imageBlendModeName(m).toStdString();
}

// One layer described once for both sides.
struct Strato {
  Strato(QString id, QImage pixel, double opacita = 1, ImageBlendMode fusione = ImageBlendMode::normal,
         std::optional<QString> gruppo = std::nullopt, double opacitaGruppo = 1,
         ImageBlendMode fusioneGruppo = ImageBlendMode::normal)
      : id(std::move(id)),
        pixel(std::move(pixel)),
        opacita(opacita),
        fusione(fusione),
        gruppo(std::move(gruppo)),
        opacitaGruppo(opacitaGruppo),
        fusioneGruppo(fusioneGruppo) {}

  QString id;
  QImage pixel;
  double opacita;
  ImageBlendMode fusione;
  std::optional<QString> gruppo;
  double opacitaGruppo;
  ImageBlendMode fusioneGruppo;
};

QImage comeRgba(const QImage& img) {
  return img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage dalMotore(const std::vector<Strato>& strati) {
  DocumentoGpu doc;
  std::vector<GpuLayerEntry> voci;
  for (const Strato& s : strati) {
    GpuLayerEntry e;
    e.id = s.id.toStdString();
    e.opacity = s.opacita;
    e.blend = nomeFusione(s.fusione);
    if (s.gruppo) e.group = s.gruppo->toStdString();
    e.groupOpacity = s.opacitaGruppo;
    e.groupBlend = nomeFusione(s.fusioneGruppo);
    voci.push_back(e);
  }
  doc.sync(voci, voci.front().id);
  for (const Strato& s : strati)
    doc.livello(s.id.toStdString())->sostituisciInchiostro(immagineDaQImage(s.pixel));
  return comeRgba(
      comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) { disegnaDocumento(t, doc, QSizeF(kW, kH), 1); })));
}

// The CPU paint pass over the layers, drawing those in the cache from their bitmaps.
QImage dipinti(const std::vector<DesignLayerPtr>& livelli,
               std::shared_ptr<const std::map<QString, QImage>> cache = nullptr) {
  DesignCanvasPainterInputs in;
  in.skipBackgroundFill = true;
  in.layerRasterCache = std::move(cache);
  in.layerRasterCacheFilter = CanvasFilterQuality::none;
  QImage out(kW, kH, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainterCanvas canvas(out);
    DesignCanvasPainter(-1, 0, livelli, 37.8, in).paint(canvas, QSizeF(kW, kH));
  }
  return out;
}

QImage dallaCpu(const std::vector<Strato>& strati) {
  std::vector<DesignLayerPtr> livelli;
  auto cache = std::make_shared<std::map<QString, QImage>>();
  for (const Strato& s : strati) {
    auto l = std::make_shared<DesignLayer>();
    l->id = s.id;
    l->opacity = s.opacita;
    l->blendMode = s.fusione;
    l->groupId = s.gruppo;
    l->opacitaGruppo = s.opacitaGruppo;
    l->fusioneGruppo = s.fusioneGruppo;
    livelli.push_back(l);
    (*cache)[s.id] = s.pixel;
  }
  return comeRgba(dipinti(livelli, cache));
}

int differenzaImmagini(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int d = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* pa = a.constScanLine(y);
    const uchar* pb = b.constScanLine(y);
    for (int i = 0; i < a.width() * 4; ++i) d = std::max(d, std::abs(int(pa[i]) - int(pb[i])));
  }
  return d;
}

class GpuCpuParity : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }
};

TEST_F(GpuCpuParity, EveryLayerBlendModeOverAFaintAndOpaqueBackdrop) {
  for (ImageBlendMode m : allImageBlendModes()) {
    for (double opacita : {1.0, 0.6}) {
      const std::vector<Strato> strati{{"sotto", contenuto(1)}, {"sopra", contenuto(2), opacita, m}};
      EXPECT_LE(differenzaImmagini(dalMotore(strati), dallaCpu(strati)), kTolleranzaComposito)
          << nomeFusione(m) << " at " << opacita;
    }
  }
}

TEST_F(GpuCpuParity, GroupsCompositeAsOneLayerWithTheFirstLayersSettings) {
  const QString g = QStringLiteral("g");
  struct Caso {
    const char* nome;
    std::vector<Strato> strati;
  } casi[] = {
      {"faded group",
       {{"a", contenuto(3)},
        {"b", contenuto(4), 1, ImageBlendMode::normal, g, 0.5},
        {"c", contenuto(5), 0.8, ImageBlendMode::normal, g, 0.5}}},
      {"multiply group with a screen layer inside",
       {{"a", contenuto(6)},
        {"b", contenuto(7), 1, ImageBlendMode::normal, g, 1, ImageBlendMode::multiply},
        {"c", contenuto(8), 0.7, ImageBlendMode::screen, g, 1, ImageBlendMode::multiply}}},
      {"two runs of one group apart",
       {{"a", contenuto(9), 1, ImageBlendMode::normal, g, 0.4},
        {"b", contenuto(10), 1, ImageBlendMode::normal, QStringLiteral("h"), 0.7},
        {"c", contenuto(11), 1, ImageBlendMode::normal, g, 0.4}}},
  };
  for (const Caso& c : casi)
    EXPECT_LE(differenzaImmagini(dalMotore(c.strati), dallaCpu(c.strati)), kTolleranzaComposito) << c.nome;
}

DrawStrokePtr penna(std::vector<QPointF> punti, quint32 colore, double larghezza) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : punti) s->points.push_back(StrokePoint(p));
  s->color = colore;
  s->width = larghezza;
  s->smoothness = 0;
  s->penSpeedOpacity = false;
  return s;
}

// A clipped layer's strokes survive only where the layer below has ink, weighted by it; the
// engine is handed each layer's strokes as the CPU paints them alone.
TEST_F(GpuCpuParity, ClippingToTheLayerBelow) {
  for (ImageBlendMode m : {ImageBlendMode::normal, ImageBlendMode::multiply}) {
    auto sotto = std::make_shared<DesignLayer>();
    sotto->id = "sotto";
    sotto->strokes = {penna({{5, 10}, {90, 50}}, 0xB0204080, 14), penna({{10, 55}, {80, 5}}, 0xFF806020, 6)};
    auto sopra = std::make_shared<DesignLayer>();
    sopra->id = "sopra";
    sopra->strokes = {penna({{0, 30}, {96, 34}}, 0xFFE03010, 20), penna({{48, 0}, {50, 64}}, 0x9010C040, 12)};
    const QImage inchiostroSotto = dipinti({sotto}), inchiostroSopra = dipinti({sopra});
    sopra->clippingMask = true;
    sopra->opacity = 0.7;
    sopra->blendMode = m;

    DocumentoGpu doc;
    GpuLayerEntry a, b;
    a.id = "sotto";
    b.id = "sopra";
    b.clip = true;
    b.opacity = 0.7;
    b.blend = nomeFusione(m);
    doc.sync({a, b}, "sotto");
    doc.livello("sotto")->sostituisciInchiostro(immagineDaQImage(inchiostroSotto));
    doc.livello("sopra")->sostituisciInchiostro(immagineDaQImage(inchiostroSopra));
    const QImage gpu = comeRgba(
        comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) { disegnaDocumento(t, doc, QSizeF(kW, kH), 1); })));
    const QImage cpu = comeRgba(dipinti({sotto, sopra}));
    EXPECT_LE(differenzaImmagini(gpu, cpu), kTolleranzaComposito) << nomeFusione(m);
    EXPECT_NE(cpu, comeRgba(dipinti({sotto})));
  }
}

// The engine's mask layers against the CPU compositor: the masked layer, cut by the mask's
// ink (destination-out, or destination-in when inverted), then over the backdrop.
TEST_F(GpuCpuParity, MaskLayersCutAsTheCpuCompositorDoesByHand) {
  for (bool invertita : {false, true}) {
    DocumentoGpu doc;
    GpuLayerEntry sotto, livello, maschera;
    sotto.id = "sotto";
    livello.id = "livello";
    maschera.id = "maschera";
    livello.opacity = 0.8;
    maschera.maskOf = "livello";
    maschera.maskInv = invertita;
    maschera.opacity = 0.3;  // plays no part in masking
    doc.sync({sotto, livello, maschera}, "livello");
    const QImage base = contenuto(12), pixel = contenuto(13), taglio = contenuto(14);
    doc.livello("sotto")->sostituisciInchiostro(immagineDaQImage(base));
    doc.livello("livello")->sostituisciInchiostro(immagineDaQImage(pixel));
    doc.livello("maschera")->sostituisciInchiostro(immagineDaQImage(taglio));
    const QImage gpu = comeRgba(
        comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) { disegnaDocumento(t, doc, QSizeF(kW, kH), 1); })));

    QImage tagliato = pixel.copy();
    compositeImage(invertita ? CanvasBlendMode::dstIn : CanvasBlendMode::dstOut, taglio, tagliato, QPoint(),
                   1);
    QImage cpu = base.copy();
    compositeImage(CanvasBlendMode::srcOver, tagliato, cpu, QPoint(), 0.8f);
    EXPECT_LE(differenzaImmagini(gpu, comeRgba(cpu)), kTolleranzaComposito) << invertita;
  }
}

// A stroke on a locked layer paints only over the layer's ink and keeps its alpha, as the
// CPU painter draws a live stroke on an alpha-locked layer: source-atop the ink. Checked
// while the stroke is open (its laid coverage over the ink) and once it is laid.
TEST_F(GpuCpuParity, AStrokeOnALockedLayerPaintsSourceAtopItsInk) {
  const QImage base = contenuto(40), ink = contenuto(41), tratto = contenuto(42);
  QImage bloccato = ink.copy();
  compositeImage(CanvasBlendMode::srcATop, tratto, bloccato, QPoint(), 1);
  QImage cpu = base.copy();
  compositeImage(CanvasBlendMode::srcOver, bloccato, cpu, QPoint(), 0.8f);

  DocumentoGpu doc;
  GpuLayerEntry sotto, livello;
  sotto.id = "sotto";
  livello.id = "livello";
  livello.lock = true;
  livello.opacity = 0.8;
  doc.sync({sotto, livello}, "livello");
  doc.livello("sotto")->sostituisciInchiostro(immagineDaQImage(base));
  LivelloGpu& l = *doc.livello("livello");
  l.sostituisciInchiostro(immagineDaQImage(ink));
  const GpuImage g = immagineDaQImage(tratto);
  l.trattoBloccato = true;
  l.aggiungiTasselloBagnato(QRectF(0, 0, kW, kH), kW, kH,
                            [&](TelaGpu& t) { t.drawImage(g, QPointF(0, 0), pittura(OpGpu::source)); });
  const auto documento = [&] {
    return comeRgba(
        comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) { disegnaDocumento(t, doc, QSizeF(kW, kH), 1); })));
  };
  EXPECT_LE(differenzaImmagini(documento(), comeRgba(cpu)), kTolleranzaComposito) << "open";

  l.lasciaCopertura();
  posaTrattoAParte(l, kW, kH, g, std::nullopt, true, 0);
  EXPECT_LE(differenzaImmagini(comeRgba(comeQImage(l.inchiostro())), comeRgba(bloccato)),
            kTolleranzaComposito)
      << "laid";
  EXPECT_LE(differenzaImmagini(documento(), comeRgba(cpu)), kTolleranzaComposito) << "laid";
}

TEST_F(GpuCpuParity, TheAveragedViewOfAZoomedOutImageMatchesItsCpuTwin) {
  ASSERT_TRUE(caricaVistaFiltrata());
  const QImage img = contenuto(3);
  const GpuImage g = immagineDaQImage(img);
  for (const double scala : {0.5, 0.25}) {
    const double lato = *latoDellaMedia(scala);
    const int w = int(kW * scala);
    const int h = int(kH * scala);
    bool disegnata = false;
    const GpuImage gpu = immagineDa(w, h, [&](TelaGpu& t) {
      t.scale(scala, scala);
      disegnata = disegnaMediaGpu(t, g, QPointF(0, 0), lato);
    });
    ASSERT_TRUE(disegnata);
    QImage cpu(w, h, QImage::Format_ARGB32_Premultiplied);
    cpu.fill(Qt::transparent);
    {
      QPainterCanvas canvas(cpu);
      canvas.scale(scala, scala);
      MediaDellImmagine(img, QPointF(0, 0), lato).disegna(canvas, QRectF(0, 0, kW, kH));
    }
    EXPECT_LE(differenzaImmagini(comeRgba(comeQImage(gpu)), comeRgba(cpu)), kTolleranzaComposito) << scala;
  }
  impostaVistaFiltrata(nullptr);
}

// The smudge stamps over rich ink, in one go and as two batches (the second reading the
// first's stamps as its earlier ones), on the engine and through the C++ twin.
TEST_F(GpuCpuParity, SmudgeStampsMatchTheirCpuTwin) {
  PennelliCaricati pennelli;
  pennelli.carica();
  QOpenGLShaderProgram* programma = pennelli.programma(GpuBrushKind::sfumino);
  ASSERT_TRUE(programma);
  std::vector<GpuPointerSample> campioni;
  for (int i = 0; i <= 40; ++i)
    campioni.push_back(
        {4 + 2.2 * i, 32 + 18 * std::sin(i * 0.17), 0.3 + 0.6 * (i % 7) / 7.0, 0, 0, i / 120.0});
  for (const double raggio : {2.5, 9.3}) {
    const ConfigPennello config = SfuminoGemelloCpu::configPer(raggio);
    const std::vector<Timbro> timbri = config.timbratore().timbra(campioni);
    ASSERT_GT(timbri.size(), 8u);
    const std::vector<Timbro> primi(timbri.begin(), timbri.begin() + long(timbri.size() / 2));
    const std::vector<Timbro> altri(timbri.begin() + long(timbri.size() / 2), timbri.end());
    const QImage sorgente = contenuto(21);
    const GpuImage g = immagineDaQImage(sorgente);
    for (const bool aPezzi : {false, true}) {
      const QImage gpu = comeRgba(comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) {
        t.drawImage(g, QPointF(0, 0), pittura(OpGpu::source));
        if (!aPezzi) {
          disegnaSfumino(t, timbri, {}, config, *programma, g);
        } else {
          disegnaSfumino(t, primi, {}, config, *programma, g);
          disegnaSfumino(t, altri, primi, config, *programma, g);
        }
      })));
      QImage cpu = sorgente.copy();
      {
        QPainterCanvas canvas(cpu);
        if (!aPezzi) {
          disegnaSfuminoSuTela(canvas, timbri, {}, config, sorgente);
        } else {
          disegnaSfuminoSuTela(canvas, primi, {}, config, sorgente);
          disegnaSfuminoSuTela(canvas, altri, primi, config, sorgente);
        }
      }
      EXPECT_GT(differenzaImmagini(comeRgba(cpu), comeRgba(sorgente)), 40) << raggio;
      EXPECT_LE(differenzaImmagini(gpu, comeRgba(cpu)), kTolleranzaComposito) << raggio << " " << aPezzi;
    }
  }
}

// Inside an anti-aliased path, rich ink and ink of the seed and line colours (and between)
// recoloured on the engine and by ricoloraSuTela on the CPU canvas.
TEST_F(GpuCpuParity, RecolourMatchesTheCpuCanvas) {
  QImage lineeESeme = contenuto(30);
  for (int y = 10; y < 50; ++y)
    for (int x = 20; x < 80; ++x) {
      const int t = (x - 20) * 255 / 59;
      lineeESeme.setPixel(x, y, qRgba(255 - t, 0, (128 * (255 - t)) / 255, 255));
    }
  QPainterPath ellisse;
  ellisse.addEllipse(QRectF(12.3, 6.6, 70.2, 48.9));
  QPainterPath anello = ellisse;
  anello.addEllipse(QRectF(35, 20, 20, 15));
  anello.setFillRule(Qt::OddEvenFill);
  struct Caso {
    const char* nome;
    QImage ink;
    QPainterPath path;
    Ricolora ricolora;
    std::array<double, 4> colore;
  } casi[] = {
      {"seed to line ramp", lineeESeme, ellisse, Ricolora{{255, 0, 128}, {0, 0, 0}}, {0.1, 0.8, 0.3, 1}},
      {"rich ink, ring", contenuto(31), anello, Ricolora{{200, 180, 40}, {20, 30, 60}}, {1, 0, 0, 1}},
  };
  for (const Caso& c : casi) {
    const GpuImage g = immagineDaQImage(c.ink);
    const QImage gpu = comeRgba(comeQImage(immagineDa(kW, kH, [&](TelaGpu& t) {
      t.drawImage(g, QPointF(0, 0), pittura(OpGpu::source));
      ricoloraSuTelaGpu(t, g, c.path, c.ricolora, c.colore);
    })));
    QImage cpu = c.ink.copy();
    {
      QPainterCanvas canvas(cpu);
      ricoloraSuTela(canvas, c.ink, c.path, c.ricolora, c.colore);
    }
    EXPECT_GT(differenzaImmagini(comeRgba(cpu), comeRgba(c.ink)), 60) << c.nome;
    EXPECT_LE(differenzaImmagini(gpu, comeRgba(cpu)), kTolleranzaComposito) << c.nome;
  }
}

// One needle hit as both painters get it: the CPU one hit per recorded point, the engine one
// stamp per point (stamps handed straight to the program, past the stamper's spacing), each
// at its own pressure and opacity.
struct Colpo {
  QPointF at;
  double pressione;
  double opacita;
};

// The engine's needle brush of a footprint record, in an ink colour.
ConfigPennello configDelleAghi(const ImprontaAgo& f, quint32 colore) {
  ConfigPennello config;
  config.kind = GpuBrushKind::roundLiner;
  config.baseRadius = f.radius;
  config.rgba = {qRed(colore) / 255.0, qGreen(colore) / 255.0, qBlue(colore) / 255.0, qAlpha(colore) / 255.0};
  config.footprint = f.footprint;
  config.needleCount = f.needleCount;
  config.clusterSpread = f.clusterSpread;
  config.dotMicro = f.dotMicro;
  config.centerNeedle = f.centerNeedle;
  config.edgeFade = f.edgeFade;
  return config;
}

// Every kind of needle print, below true size and at true size, stamped by the engine and
// laid by the CPU: hits apart (as a fast hand leaves them) and hits overlapping into a line
// (a slow one). Both evaluate the footprint at each pixel's centre for the antialias band of
// the hit's own size and blend it as a framebuffer of bytes does, so every pixel agrees
// within 2/255.
TEST_F(GpuCpuParity, NeedlePrintsMatchTheCpuPainter) {
  PennelliCaricati pennelli;
  pennelli.carica();
  using P = TattooNeedlePreset;
  const std::vector<Colpo> apart = {{{12.0, 14.25}, 1, 1},     {{36.3, 22.6}, 0.8, 0.35},
                                    {{60.5, 30.1}, 0.55, 0.9}, {{82.77, 44.4}, 1, 0.7},
                                    {{20.5, 48.5}, 0.3, 1},    {{50.1, 50.9}, 0.7, 0.6}};
  const std::vector<Colpo> linea = [] {
    std::vector<Colpo> out;
    for (int i = 0; i < 150; ++i) out.push_back({{10 + 0.5 * i, 30 + 8 * std::sin(i / 25.0)}, 0.8, 0.3});
    return out;
  }();
  struct Tratto {
    const char* nome;
    P preset;
    std::optional<int> aghi;
    double larghezza;
    std::optional<double> agoPx;
    quint32 colore;
  } tratti[] = {
      {"the default pen", P::rl7, std::nullopt, 2.5, std::nullopt, 0xFF12121A},
      {"a wide round liner", P::rl7, std::nullopt, 6, std::nullopt, 0xFF331A4D},
      {"ring round its centre needle", P::rs7, std::nullopt, 6, std::nullopt, 0xFF331A4D},
      {"ring of another pen count, translucent", P::rs7, 9, 6, std::nullopt, 0xB0802040},
      {"ring of an even pen count", P::rs7, 10, 6, std::nullopt, 0xFF331A4D},
      {"curved row", P::rm9, 11, 6, std::nullopt, 0xFF331A4D},
      {"double row", P::mg9, std::nullopt, 6, std::nullopt, 0xFF331A4D},
      {"the widest curved magnum", P::rm49, std::nullopt, 3, std::nullopt, 0xFF12121A},
      {"true-size round liner, thin needles", P::rl3, std::nullopt, 4, 0.9, 0xFF12121A},
      {"true-size round liner", P::rl7, std::nullopt, 4, 2.5, 0xFF12121A},
      {"true-size shader", P::rs9, std::nullopt, 4, 0.9, 0xFF12121A},
      {"true-size curved magnum", P::rm9, std::nullopt, 4, 2.5, 0xFF12121A},
      {"true-size magnum", P::mg13, std::nullopt, 4, 0.9, 0xFF12121A},
      {"true-size flat", P::fl7, std::nullopt, 4, 2.5, 0xFF12121A},
  };
  for (const auto& [posa, colpi] : {std::pair{"apart", &apart}, std::pair{"in a line", &linea}}) {
    for (const Tratto& c : tratti) {
      const std::string nome = std::string(c.nome) + ", hits " + posa;
      const ImprontaAgo f = improntaAgo(c.preset, c.larghezza, c.aghi, c.agoPx);
      ASSERT_EQ(f.footprint >= kFootprintTrueSize, c.agoPx.has_value()) << nome;
      DrawStroke s;
      s.brushId = penBrushId(c.preset);
      s.width = c.larghezza;
      s.aghi = c.aghi;
      s.agoPx = c.agoPx;
      s.color = c.colore;
      for (const Colpo& k : *colpi)
        s.points.push_back(StrokePoint(k.at, k.pressione, 0, 0, k.pressione, k.opacita));
      // A bundle laid in rows turns with the hand's bar, which the engine's samples carry as
      // their azimuth.
      const std::vector<double> barra = angoliBarraDelTratto(s.points).value_or(std::vector<double>{});
      std::vector<Timbro> timbri;
      for (std::size_t i = 0; i < colpi->size(); ++i) {
        Timbro t;
        t.x = (*colpi)[i].at.x();
        t.y = (*colpi)[i].at.y();
        t.pressione = (*colpi)[i].pressione;
        t.inclinazione = (*colpi)[i].opacita;
        t.azimut = i < barra.size() ? barra[i] : 0;
        timbri.push_back(t);
      }
      const ConfigPennello config = configDelleAghi(f, c.colore);
      const QImage gpu = comeRgba(comeQImage(
          immagineDa(kW, kH, [&](TelaGpu& t) { ASSERT_TRUE(pennelli.disegna(t, timbri, config)); })));
      QImage cpuArgb(kW, kH, QImage::Format_ARGB32_Premultiplied);
      cpuArgb.fill(Qt::transparent);
      {
        QPainterCanvas canvas(cpuArgb);
        _drawNeedleStrokeLikeGpu(canvas, s, StampBrush{}, {});
      }
      const QImage cpu = comeRgba(cpuArgb);
      int massima = 0;
      double inchiostroGpu = 0, inchiostroCpu = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uchar* g = gpu.constScanLine(y) + 4 * x;
          const uchar* k = cpu.constScanLine(y) + 4 * x;
          int d = 0;
          for (int i = 0; i < 4; ++i) d = std::max(d, std::abs(int(g[i]) - int(k[i])));
          massima = std::max(massima, d);
          inchiostroGpu += g[3];
          inchiostroCpu += k[3];
        }
      ASSERT_GT(inchiostroCpu, 0) << nome;
      EXPECT_LE(massima, kTolleranzaComposito) << nome;
      // A line of 150 opaque hits: the blends' rounding leaves the engine's ink within 1.5 %.
      EXPECT_NEAR(inchiostroGpu / inchiostroCpu, 1, 0.015) << nome;
    }
  }
}

// The engine's pen pieces handed to the CPU's laying of pen pieces: each piece's curve, its
// width (the mean of its two ends' radii) and its alpha, an opaque piece over the pieces
// before it and a lighter one at the coverage's maximum. Both take each pixel's share of the
// piece's edge from the nearest point of its curve, so they lay the same bytes but for the
// rounding of the many blends where pieces overlap.
TEST_F(GpuCpuParity, PenPiecesLaidByTheCpuMatchTheEnginesPenProgram) {
  PennelliCaricati pennelli;
  pennelli.carica();
  struct Caso {
    const char* nome;
    double raggio;
    double alfa;
    double passo;  // between samples
    bool velocita;
  } casi[] = {
      {"opaque pen, dense samples", 4.2, 1, 1.3, false},
      {"translucent pen", 4.2, 0.5, 1.3, false},
      {"wide pen", 13.7, 1, 3.1, false},
      {"thin pen", 0.4, 1, 1.3, false},
      {"a fast hand lightens some segments", 3, 1, 17, true},
  };
  for (const Caso& c : casi) {
    ConfigPennello config;
    config.kind = GpuBrushKind::technicalPen;
    config.baseRadius = c.raggio;
    config.rgba = {0.2, 0.4, 0.6, c.alfa};
    config.unitaDellaVelocita = c.velocita ? 0.8 : 0;
    std::vector<GpuPointerSample> campioni;
    // A slow first step, whose piece's pull lies right beside its start, then an S.
    campioni.push_back({8, 30, 0.6, 0.2, 0, 0});
    for (double x = 8.4; x <= 88; x += c.passo)
      campioni.push_back({x, 30 + 18 * std::sin(x / 13), 0.3 + 0.6 * std::fabs(std::sin(x / 9)), 0.4, 0, x});
    TimbriDelTratto timbratore = config.timbratore();
    std::vector<Timbro> timbri = timbratore.timbra(campioni);
    for (const Timbro& t : timbratore.chiudi()) timbri.push_back(t);
    const QImage gpu = comeRgba(comeQImage(
        immagineDa(kW, kH, [&](TelaGpu& t) { ASSERT_TRUE(pennelli.disegna(t, timbri, config)); })));

    std::vector<PenPiece> pezzi;
    const auto raggioA = [&](Timbro t, double pressione) {
      t.pressione = pressione;
      return GeometriaTimbro::di(t, config).raggio;
    };
    bool chiari = false;
    for (const Timbro& t : timbri) {
      if (t.nelPezzo) continue;
      PenPiece p;
      if (t.pezzo) {
        p.from = QPointF(t.pezzo->daX, t.pezzo->daY);
        p.pull = QPointF(t.pezzo->perX, t.pezzo->perY);
        p.to = QPointF(t.pezzo->aX, t.pezzo->aY);
        p.width = raggioA(t, t.pezzo->pressioneDa) + raggioA(t, t.pezzo->pressioneA);
      } else {
        p.from = p.pull = p.to = QPointF(t.x, t.y);
        p.width = 2 * GeometriaTimbro::di(t, config).raggio;
      }
      p.alpha = alfaDelTimbro(config, t);
      p.overPieces = alfaDellaVelocita(config, t) >= kPenOpaqueEnough;
      chiari |= !p.overPieces;
      pezzi.push_back(p);
    }
    ASSERT_GT(pezzi.size(), 3u) << c.nome;
    EXPECT_EQ(chiari, c.alfa < 1 || c.velocita) << c.nome;
    QImage cpu(kW, kH, QImage::Format_ARGB32_Premultiplied);
    cpu.fill(Qt::transparent);
    // The program lays a lighter pen as white coverage, coloured when the stroke is laid.
    layPenPieces(cpu, QTransform(), pezzi, inCopertura(config) ? 0xFFFFFFFF : 0xFF336699);
    EXPECT_GT(qAlpha(cpu.pixel(48, int(30 + 18 * std::sin(48 / 13.0)))), 40) << c.nome;
    EXPECT_LE(differenzaImmagini(gpu, comeRgba(cpu)), kTolleranzaComposito) << c.nome;
  }
}

}  // namespace
}  // namespace orv
