#include "orv_design_core/src/painter_rules/ricolora.h"

#include <cmath>

namespace orv {
namespace {

std::string lista(const std::array<std::uint8_t, 3>& c) {
  return "[" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + "]";
}

}  // namespace

std::string Ricolora::toString() const {
  return "Ricolora(seme: " + lista(seme) + ", linea: " + lista(linea) + ")";
}

std::array<double, 3> pressioniRicolora(const Ricolora& r) {
  const std::uint8_t b[6] = {r.seme[0], r.seme[1], r.seme[2], r.linea[0], r.linea[1], r.linea[2]};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = -2.0 - (b[2 * i] * 256.0 + b[2 * i + 1]);
  return out;
}

std::optional<Ricolora> ricoloraDaPressioni(const std::vector<double>& pressures) {
  std::vector<std::uint8_t> bytes;
  for (double value : pressures) {
    if (!(value <= -1.5) || bytes.size() >= 6) break;
    const double n = std::round(-2.0 - value);
    if (!(n >= 0 && n <= 65535)) return std::nullopt;
    const int v = static_cast<int>(n);
    bytes.push_back(static_cast<std::uint8_t>(v / 256));
    bytes.push_back(static_cast<std::uint8_t>(v % 256));
  }
  if (bytes.size() < 6) return std::nullopt;
  return Ricolora{{bytes[0], bytes[1], bytes[2]}, {bytes[3], bytes[4], bytes[5]}};
}

std::array<float, 20> matriceRicolora(const Ricolora& ricolora, const std::array<double, 3>& fill) {
  std::array<double, 3> s{}, l{}, d{}, t{};
  double q = 0;
  double ld = 0;
  for (int i = 0; i < 3; ++i) {
    s[i] = ricolora.seme[i] / 255.0;
    l[i] = ricolora.linea[i] / 255.0;
    d[i] = s[i] - l[i];
    t[i] = fill[i] - s[i];
    q += d[i] * d[i];
    ld += l[i] * d[i];
  }
  std::array<float, 20> m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      m[i * 5 + j] = static_cast<float>((i == j ? 1.0 : 0.0) + (q > 0 ? t[i] * d[j] / q : 0.0));
    m[i * 5 + 4] = static_cast<float>(q > 0 ? -t[i] * ld / q * 255 : t[i] * 255);
  }
  m[3 * 5 + 3] = 1;
  return m;
}

void ricoloraSuTela(Canvas& canvas, const QImage& ink, const QPainterPath& path, const Ricolora& ricolora,
                    const std::array<double, 4>& rgba) {
  const QRectF bounds = path.boundingRect();
  if (!(bounds.width() > 0) || !(bounds.height() > 0)) return;
  std::array<float, 20> m = matriceRicolora(ricolora, {rgba[0], rgba[1], rgba[2]});
  // The canvas takes the offset column in 0..1 units.
  for (int i = 0; i < 4; ++i) m[i * 5 + 4] /= 255.0f;
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.clipPath(path, true);
  CanvasPaint paint;
  paint.blendMode = CanvasBlendMode::src;
  paint.colorFilter = CanvasColorFilter::colorMatrix(m);
  canvas.drawImage(ink, QPointF(0, 0), paint);
}

}  // namespace orv
