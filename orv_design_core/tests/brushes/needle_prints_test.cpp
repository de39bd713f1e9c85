#include "orv_design_core/src/brushes/needle_prints.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

using P = TattooNeedlePreset;

QImage vuota(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

int differenza(const QImage& a, const QImage& b) {
  int d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int s : {0, 8, 16, 24})
        d = std::max(d, std::abs(int((a.pixel(x, y) >> s) & 0xff) - int((b.pixel(x, y) >> s) & 0xff)));
  return d;
}

struct Impronta {
  const char* nome;
  ImprontaAgo f;
};

const std::vector<Impronta>& impronte() {
  static const std::vector<Impronta> tutte = {
      {"round liner", improntaAgo(P::rl7, 3)},
      {"ring", improntaAgo(P::rs9, 3)},
      {"curved row", improntaAgo(P::rm9, 3)},
      {"double row", improntaAgo(P::mg13, 3)},
      {"true-size round", improntaAgo(P::rl7, 3, std::nullopt, 1.2)},
      {"true-size magnum", improntaAgo(P::rm49, 3, std::nullopt, 0.8)},
  };
  return tutte;
}

// A print whose square lies on whole pixels takes, at every pixel, the footprint's coverage
// at that pixel's centre for the antialias band of its own half side: the engine's program.
TEST(NeedlePrints, APrintOnWholePixelsHoldsTheFootprintAtEveryPixelCentre) {
  for (const Impronta& c : impronte()) {
    for (const int h : {3, 11, 40}) {
      QImage img = vuota(2 * h, 2 * h);
      layNeedlePrints(img, QTransform(), c.f, {{QPointF(h, h), double(h), 0, 1}}, 0xFFFFFFFF);
      int inchiostrati = 0;
      for (int i = 0; i < 2 * h; ++i)
        for (int j = 0; j < 2 * h; ++j) {
          const double x = (j + 0.5) / h - 1, y = (i + 0.5) / h - 1;
          const bool liner = c.f.footprint == kFootprintRoundLiner;
          const double a = liner && x * x + y * y > 0.85 * 0.85 ? 0 : alphaImprontaAgo(c.f, x, y, aaGpu(h));
          ASSERT_NEAR(qAlpha(img.pixel(j, i)), a * 255, 0.5 + 1e-4)
              << c.nome << " " << h << " " << i << "," << j;
          inchiostrati += qAlpha(img.pixel(j, i)) > 0 ? 1 : 0;
        }
      // Needles narrower than a pixel may fall between pixel centres, as on the engine.
      if (h >= 11) {
        EXPECT_GT(inchiostrati, 0) << c.nome << " " << h;
      }
    }
  }
}

// Each print is laid over the ones before in the ink's colour at its alpha; a turned and
// zoomed canvas lays the print its pixels fall on; a clip leaves the pixels outside it and
// does not change those inside; prints of no size, no ink or no place lay nothing.
TEST(NeedlePrints, PrintsLieOverEachOtherTurnedAndClippedAsTheirPixelsFall) {
  const ImprontaAgo f = improntaAgo(P::mg13, 3);
  const std::vector<NeedlePrint> colpi = {
      {{20, 20}, 9, 0.3, 0.6}, {{24, 21}, 9, 1.1, 0.5}, {{40.3, 30.7}, 7, 2, 1}};
  QImage piatta = vuota(64, 48);
  layNeedlePrints(piatta, QTransform(), f, colpi, 0xFF336699);
  // Over: where both first prints lay ink, the pixel is darker than either alone.
  QImage primo = vuota(64, 48);
  layNeedlePrints(primo, QTransform(), f, {colpi[0]}, 0xFF336699);
  int sopra = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) sopra += qAlpha(piatta.pixel(x, y)) > qAlpha(primo.pixel(x, y)) + 2 ? 1 : 0;
  EXPECT_GT(sopra, 10);
  // In the ink's colour: the densest pixel, unpremultiplied, is the ink.
  QRgb densest = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (qAlpha(piatta.pixel(x, y)) > qAlpha(densest)) densest = piatta.pixel(x, y);
  ASSERT_GT(qAlpha(densest), 200);
  EXPECT_NEAR(qRed(densest) * 255.0 / qAlpha(densest), 0x33, 1.5);
  EXPECT_NEAR(qBlue(densest) * 255.0 / qAlpha(densest), 0x99, 1.5);

  // The same prints in half units on a canvas drawn at twice the size and moved.
  std::vector<NeedlePrint> meta = colpi;
  for (NeedlePrint& p : meta) {
    p.at = (p.at - QPointF(3, 2)) / 2;
    p.radius /= 2;
  }
  QImage zoomata = vuota(64, 48);
  layNeedlePrints(zoomata, QTransform::fromTranslate(3, 2).scale(2, 2), f, meta, 0xFF336699);
  EXPECT_LE(differenza(zoomata, piatta), 1);
  // Turned by a quarter: the canvas's turn adds to each print's own.
  std::vector<NeedlePrint> girati = colpi;
  QTransform quarto;
  quarto.translate(32, 24).rotate(90).translate(-32, -24);
  for (NeedlePrint& p : girati) {
    p.at = quarto.inverted().map(p.at);
    p.angle -= M_PI / 2;
  }
  QImage girata = vuota(64, 48);
  layNeedlePrints(girata, quarto, f, girati, 0xFF336699);
  EXPECT_LE(differenza(girata, piatta), 1);

  const QRect taglio(15, 10, 20, 25);
  QImage tagliata = vuota(64, 48);
  tagliata.fill(0x40102030);
  layNeedlePrints(tagliata, QTransform(), f, colpi, 0xFF336699, 1, taglio);
  QImage sotto = vuota(64, 48);
  sotto.fill(0x40102030);
  QImage intera = sotto;
  layNeedlePrints(intera, QTransform(), f, colpi, 0xFF336699);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(tagliata.pixel(x, y), taglio.contains(x, y) ? intera.pixel(x, y) : sotto.pixel(x, y))
          << x << "," << y;

  QImage niente = vuota(64, 48);
  layNeedlePrints(niente, QTransform(), f,
                  {{{20, 20}, 0, 0, 1},
                   {{20, 20}, 9, 0, 0},
                   {{NAN, 20}, 9, 0, 1},
                   {{20, 20}, INFINITY, 0, 1},
                   {{-500, 20}, 9, 0, 1}},
                  0xFF336699);
  EXPECT_EQ(differenza(niente, vuota(64, 48)), 0);
  EXPECT_TRUE(needlePrintsBounds({{{NAN, 20}, 9, 0, 1}}, QTransform()).isEmpty());
}

// On the painter's canvas the prints reach the layer's pixels whether the canvas is drawn
// straight into or through a layer of its own, and a canvas that does not keep shapes hands
// nothing over.
TEST(NeedlePrints, ThePaintersCanvasHandsItsPixelsOverOnlyWhenItKeepsShapes) {
  const ImprontaAgo f = improntaAgo(P::rs9, 3);
  const std::vector<NeedlePrint> colpi = {{{10, 10}, 6, 0, 0.8}, {{14, 12}, 6, 0, 0.8}};
  QImage attesa = vuota(32, 24);
  layNeedlePrints(attesa, QTransform::fromScale(1.5, 1.5), f, colpi, 0xFF802040);
  const auto stendi = [&](QImage& img, const QTransform& t, const QRect& clip) {
    layNeedlePrints(img, t, f, colpi, 0xFF802040, 1, clip);
  };
  for (const bool strato : {false, true}) {
    QImage img = vuota(32, 24);
    {
      QPainterCanvas canvas(img);
      canvas.scale(1.5, 1.5);
      if (strato) canvas.saveLayer(std::nullopt, CanvasPaint::layer(1));
      EXPECT_TRUE(canvas.layPixels(needlePrintsBounds(colpi, canvas.transform()), stendi)) << strato;
      canvas.flush();
    }
    EXPECT_LE(differenza(img, attesa), 1) << strato;
  }
  QImage img = vuota(32, 24);
  QPainterCanvas storta(img);
  storta.scale(1.5, 0.7);
  EXPECT_FALSE(storta.layPixels(QRectF(0, 0, 32, 24), stendi));
}

}  // namespace
}  // namespace orv
