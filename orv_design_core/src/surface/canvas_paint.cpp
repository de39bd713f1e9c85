#include "orv_design_core/src/surface/canvas_paint.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/pixel_compositor.h"

namespace orv {

namespace {

QString hexColor(uint32_t argb) {
  return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

uint32_t argbWithAlpha(uint32_t argb, double alpha) {
  const double a = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  return (argb & 0x00FFFFFFu) | (static_cast<uint32_t>(std::lround(a * 255.0)) << 24);
}

uint32_t lerpArgb(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
    out |= static_cast<uint32_t>(std::clamp(std::lround(ca + (cb - ca) * t), 0L, 255L)) << shift;
  }
  return out;
}

CanvasColorFilter CanvasColorFilter::blendColor(uint32_t argb, CanvasBlendMode mode) {
  CanvasColorFilter f;
  f.kind = Kind::blend;
  f.color = argb;
  f.mode = mode;
  return f;
}

CanvasColorFilter CanvasColorFilter::colorMatrix(const std::array<float, 20>& rowMajor) {
  CanvasColorFilter f;
  f.kind = Kind::matrix;
  f.matrix = rowMajor;
  return f;
}

uint32_t CanvasColorFilter::apply(uint32_t premultiplied) const {
  if (kind == Kind::blend) return compositePixel(mode, premultipliedArgb(color), premultiplied);
  const float a = float(premultiplied >> 24) / 255.0f;
  float in[4] = {0, 0, 0, a};
  if (a > 0) {
    for (int i = 0; i < 3; ++i)
      in[i] = std::min(1.0f, float((premultiplied >> (16 - 8 * i)) & 0xff) / 255.0f / a);
  }
  float out[4];
  for (int row = 0; row < 4; ++row) {
    const float* m = &matrix[row * 5];
    out[row] = std::clamp(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4], 0.0f, 1.0f);
  }
  auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
  const uint32_t oa = byte(out[3]);
  return (oa << 24) | (byte(out[0] * out[3]) << 16) | (byte(out[1] * out[3]) << 8) | byte(out[2] * out[3]);
}

QString CanvasColorFilter::describe() const {
  if (kind == Kind::blend)
    return QStringLiteral("blend(%1,%2)").arg(hexColor(color), canvasBlendModeName(mode));
  QStringList values;
  for (float v : matrix) values << QString::number(v);
  return QStringLiteral("matrix(%1)").arg(values.join(QLatin1Char(',')));
}

CanvasPaint CanvasPaint::fill(uint32_t argb, CanvasBlendMode mode) {
  CanvasPaint p;
  p.color = argb;
  p.blendMode = mode;
  return p;
}

CanvasPaint CanvasPaint::stroke(uint32_t argb, double width, Qt::PenCapStyle cap) {
  CanvasPaint p;
  p.color = argb;
  p.style = CanvasPaintStyle::stroke;
  p.strokeWidth = width;
  p.strokeCap = cap;
  p.strokeJoin = cap == Qt::RoundCap ? Qt::RoundJoin : Qt::MiterJoin;
  return p;
}

CanvasPaint CanvasPaint::layer(double opacity, CanvasBlendMode mode) {
  CanvasPaint p;
  p.color = 0x00FFFFFF;
  p.setAlpha(opacity);
  p.blendMode = mode;
  return p;
}

void CanvasPaint::setAlpha(double a) {
  color = argbWithAlpha(color, a);
}

QString CanvasPaint::describe() const {
  const CanvasPaint d;
  QStringList parts;
  parts << hexColor(color);
  if (blendMode != d.blendMode) parts << canvasBlendModeName(blendMode);
  if (style == CanvasPaintStyle::stroke) parts << QStringLiteral("stroke=%1").arg(strokeWidth);
  if (style == CanvasPaintStyle::strokeAndFill) parts << QStringLiteral("strokeAndFill=%1").arg(strokeWidth);
  if (!antiAlias) parts << QStringLiteral("aliased");
  if (filterQuality != d.filterQuality) parts << QStringLiteral("filter=%1").arg(int(filterQuality));
  if (colorFilter) parts << colorFilter->describe();
  if (maskBlurSigma > 0) parts << QStringLiteral("blur=%1").arg(maskBlurSigma);
  if (gradient)
    parts << (gradient->kind == CanvasGradient::Kind::linear ? QStringLiteral("linear")
                                                             : QStringLiteral("radial"));
  return parts.join(QLatin1Char(' '));
}

}  // namespace orv
