#include "orv_design_core/src/gpu/motore/sfumino_gemello_cpu.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

std::vector<Timbro> inFila(int n) {
  std::vector<Timbro> t;
  for (int i = 0; i < n; ++i) t.push_back(Timbro{10.0 + i, 20.0 + 2 * i, 0.8});
  return t;
}

TEST(UniformiSfumino, EarlierPathPointsPassAndSourceSize) {
  const ConfigPennello c = SfuminoGemelloCpu::configPer(5);
  const auto t = inFila(5);
  const auto primo = uniformiSfumino(c, t, 0, 1, 64, 32);
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(primo[19 + 2 * k], 10) << k;
    EXPECT_FLOAT_EQ(primo[20 + 2 * k], 20) << k;
  }
  EXPECT_FLOAT_EQ(primo[29], 1);
  EXPECT_FLOAT_EQ(primo[30], 64);
  EXPECT_FLOAT_EQ(primo[31], 32);
  // The fourth stamp reads stamps 2, 1, 0, 0 and 0.
  const auto quarto = uniformiSfumino(c, t, 3, 0, 64, 32);
  const double xs[] = {12, 11, 10, 10, 10};
  for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(quarto[19 + 2 * k], xs[k]) << k;
  EXPECT_FLOAT_EQ(quarto[29], 0);
  EXPECT_FLOAT_EQ(quarto[14], 13);
}

QImage meta(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 3; ++x) img.setPixel(x, y, qRgba(0, 0, 200, 255));
  return img;
}

TEST(SfuminoGemelloCpu, CarriesInkForwardAndKeepsEvenInk) {
  const SfuminoGemelloCpu twin;
  std::vector<GpuPointerSample> s;
  for (int i = 0; i <= 20; ++i) s.push_back({15 + 2.0 * i, 20, 0.9, 0, 0, i / 120.0});
  const QImage sorgente = meta(60, 40);
  QImage out = sorgente.copy();
  {
    QPainterCanvas canvas(out);
    EXPECT_TRUE(twin.disegna(canvas, s, 5, sorgente));
  }
  EXPECT_GT(qAlpha(out.pixel(24, 20)), 40);
  EXPECT_EQ(qAlpha(out.pixel(24, 2)), 0);
  EXPECT_EQ(qAlpha(out.pixel(58, 20)), 0);

  QImage pari(60, 40, QImage::Format_ARGB32_Premultiplied);
  pari.fill(qRgba(30, 60, 90, 128));
  QImage dopo = pari.copy();
  {
    QPainterCanvas canvas(dopo);
    EXPECT_TRUE(twin.disegna(canvas, s, 5, pari));
  }
  for (int x = 0; x < 60; x += 3) {
    const QRgb p = dopo.pixel(x, 20);
    EXPECT_LE(std::abs(qAlpha(p) - 128), 1) << x;
    EXPECT_LE(std::abs(qBlue(p) - 90), 1) << x;
  }
}

TEST(SfuminoGemelloCpu, NoSamplesOrNoSourceDrawNothing) {
  const SfuminoGemelloCpu twin;
  RecordingCanvas rec(QRectF(0, 0, 10, 10));
  EXPECT_FALSE(twin.disegna(rec, {}, 5, meta(10, 10)));
  disegnaSfuminoSuTela(rec, inFila(3), {}, SfuminoGemelloCpu::configPer(2), QImage());
  EXPECT_TRUE(rec.finishRecording().isEmpty());
}

}  // namespace
}  // namespace orv
