#include "orv_design_core/src/gpu/motore/sfumino_gemello_cpu.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"

namespace orv {

namespace {

constexpr float kPesi[6] = {0.2f, 0.3f, 0.2f, 0.15f, 0.1f, 0.05f};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Bilinear read of a premultiplied image at a point in pixels, clamped to the edge, as
// the engine's sampler reads it.
class Lettura {
 public:
  explicit Lettura(const QImage& img) : img_(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

  Rgba at(float x, float y) const {
    const float tx = x - 0.5f, ty = y - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const int x0 = int(fx), y0 = int(fy);
    const float ax = tx - fx, ay = ty - fy;
    const Rgba p00 = texel(x0, y0), p10 = texel(x0 + 1, y0);
    const Rgba p01 = texel(x0, y0 + 1), p11 = texel(x0 + 1, y0 + 1);
    const auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    const auto bil = [&](float Rgba::*c) {
      return mix(mix(p00.*c, p10.*c, ax), mix(p01.*c, p11.*c, ax), ay);
    };
    return {bil(&Rgba::r), bil(&Rgba::g), bil(&Rgba::b), bil(&Rgba::a)};
  }

 private:
  Rgba texel(int x, int y) const {
    x = std::clamp(x, 0, img_.width() - 1);
    y = std::clamp(y, 0, img_.height() - 1);
    const QRgb p = reinterpret_cast<const QRgb*>(img_.constScanLine(y))[x];
    return {qRed(p) / 255.f, qGreen(p) / 255.f, qBlue(p) / 255.f, qAlpha(p) / 255.f};
  }

  QImage img_;
};

float copertura(const std::array<float, 32>& u, float x, float y) {
  const float dx = x - u[0], dy = y - u[1];
  const float c = std::cos(u[3]), s = std::sin(u[3]);
  const float r = std::max(u[2], 1e-4f);
  const float qx = (c * dx + s * dy) / r, qy = (-s * dx + c * dy) / r;
  const float disco = std::clamp((1.f - std::hypot(qx, qy)) * std::max(u[2], 0.5f) / 2.f + 0.5f, 0.f, 1.f);
  return disco * std::clamp(u[7] * u[13] * u[8], 0.f, 1.f);
}

Rgba portato(const std::array<float, 32>& u, const Lettura& sorgente, float x, float y) {
  Rgba somma;
  const auto aggiungi = [&](float peso, float px, float py) {
    const Rgba c = sorgente.at(px, py);
    somma = {somma.r + peso * c.r, somma.g + peso * c.g, somma.b + peso * c.b, somma.a + peso * c.a};
  };
  aggiungi(kPesi[0], x, y);
  for (std::size_t k = 0; k < 5; ++k)
    aggiungi(kPesi[k + 1], x + u[19 + 2 * k] - u[14], y + u[20 + 2 * k] - u[15]);
  return somma;
}

int byte(float v) {
  return std::clamp(int(std::lround(v * 255.f)), 0, 255);
}

// The removal and the adding image of one stamp over its whole-pixel quad.
std::pair<QImage, QImage> passiDelTimbro(const std::array<float, 32>& u, const Lettura& sorgente,
                                         const QRect& quad) {
  QImage togli(quad.size(), QImage::Format_ARGB32_Premultiplied);
  QImage metti(quad.size(), QImage::Format_ARGB32_Premultiplied);
  for (int j = 0; j < quad.height(); ++j) {
    auto* t = reinterpret_cast<QRgb*>(togli.scanLine(j));
    auto* m = reinterpret_cast<QRgb*>(metti.scanLine(j));
    for (int i = 0; i < quad.width(); ++i) {
      const float x = float(quad.left() + i) + 0.5f, y = float(quad.top() + j) + 0.5f;
      const float a = copertura(u, x, y);
      const int ab = byte(a);
      t[i] = qRgba(ab, ab, ab, ab);
      const Rgba c = a > 0 ? portato(u, sorgente, x, y) : Rgba{};
      m[i] = qRgba(byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(c.a * a));
    }
  }
  return {togli, metti};
}

}  // namespace

void disegnaSfuminoSuTela(Canvas& canvas, const std::vector<Timbro>& nuovi,
                          const std::vector<Timbro>& precedenti, const ConfigPennello& config,
                          const QImage& sorgente) {
  if (sorgente.isNull() || nuovi.empty()) return;
  std::vector<Timbro> tutti = precedenti;
  tutti.insert(tutti.end(), nuovi.begin(), nuovi.end());
  const Lettura lettura(sorgente);
  for (std::size_t i = precedenti.size(); i < tutti.size(); ++i) {
    const QRect quad = riquadroAPixelInteri(GeometriaTimbro::di(tutti[i], config).riquadro()).toRect();
    if (quad.isEmpty()) continue;
    // Both passes read the same uniforms but the pass value, which only picks the output.
    const auto u = uniformiSfumino(config, tutti, i, 0, sorgente.width(), sorgente.height());
    const auto [togli, metti] = passiDelTimbro(u, lettura, quad);
    CanvasPaint paint;
    paint.antiAlias = false;
    paint.blendMode = CanvasBlendMode::dstOut;
    canvas.drawImage(togli, quad.topLeft(), paint);
    paint.blendMode = CanvasBlendMode::plus;
    canvas.drawImage(metti, quad.topLeft(), paint);
  }
}

ConfigPennello SfuminoGemelloCpu::configPer(double raggio) {
  ConfigPennello c;
  c.kind = GpuBrushKind::sfumino;
  c.baseRadius = std::max(raggio, 0.5);
  return c;
}

bool SfuminoGemelloCpu::disegna(Canvas& canvas, const std::vector<GpuPointerSample>& campioni, double raggio,
                                const QImage& sorgente) const {
  const ConfigPennello config = configPer(raggio);
  const std::vector<Timbro> timbri = config.timbratore().timbra(campioni);
  if (timbri.empty()) return false;
  disegnaSfuminoSuTela(canvas, timbri, {}, config, sorgente);
  return true;
}

}  // namespace orv
