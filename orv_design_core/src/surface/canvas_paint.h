#pragma once

// How one canvas draw looks: colour or gradient, style, blend mode, sampling, colour
// filter and mask blur. A plain value, copied into recorded pictures.

#include <QPointF>
#include <QString>
#include <Qt>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/surface/canvas_blend_mode.h"

namespace orv {

// A straight ARGB colour with its alpha replaced (clamped to 0..1; NaN counts as 0).
uint32_t argbWithAlpha(uint32_t argb, double alpha);
// The linear interpolation from a to b at t, all four channels.
uint32_t lerpArgb(uint32_t a, uint32_t b, double t);

enum class CanvasPaintStyle { fill, stroke, strokeAndFill };

// Image sampling: none is nearest neighbour; the others sample bilinearly.
enum class CanvasFilterQuality { none, low, medium, high };

// A colour filter applied to every source colour before blending: either a colour
// blended over the source with a mode (tinting), or a 4x5 matrix on straight RGBA in 0..1.
struct CanvasColorFilter {
  enum class Kind { blend, matrix };
  Kind kind = Kind::blend;
  uint32_t color = 0xFF000000;  // straight ARGB
  CanvasBlendMode mode = CanvasBlendMode::srcIn;
  std::array<float, 20> matrix{};

  static CanvasColorFilter blendColor(uint32_t argb, CanvasBlendMode mode);
  static CanvasColorFilter colorMatrix(const std::array<float, 20>& rowMajor);

  // The filter applied to one premultiplied ARGB pixel.
  uint32_t apply(uint32_t premultiplied) const;
  QString describe() const;
  friend bool operator==(const CanvasColorFilter&, const CanvasColorFilter&) = default;
};

// A linear (p0 to p1) or radial (centre p0, radius) gradient with stops (offset, ARGB).
struct CanvasGradient {
  enum class Kind { linear, radial };
  Kind kind = Kind::linear;
  QPointF p0;
  QPointF p1;
  double radius = 0;
  std::vector<std::pair<double, uint32_t>> stops;
  friend bool operator==(const CanvasGradient&, const CanvasGradient&) = default;
};

struct CanvasPaint {
  uint32_t color = 0xFF000000;  // straight ARGB; its alpha also scales images and layers
  CanvasBlendMode blendMode = CanvasBlendMode::srcOver;
  CanvasPaintStyle style = CanvasPaintStyle::fill;
  double strokeWidth = 0;  // 0 draws a one-pixel hairline
  Qt::PenCapStyle strokeCap = Qt::FlatCap;
  Qt::PenJoinStyle strokeJoin = Qt::MiterJoin;
  bool antiAlias = true;
  CanvasFilterQuality filterQuality = CanvasFilterQuality::none;
  std::optional<CanvasColorFilter> colorFilter;
  double maskBlurSigma = 0;  // a normal blur of the drawn coverage when above 0
  std::optional<CanvasGradient> gradient;

  static CanvasPaint fill(uint32_t argb, CanvasBlendMode mode = CanvasBlendMode::srcOver);
  static CanvasPaint stroke(uint32_t argb, double width, Qt::PenCapStyle cap = Qt::RoundCap);
  // White at the given opacity with a blend mode: the paint of layers and images.
  static CanvasPaint layer(double opacity, CanvasBlendMode mode = CanvasBlendMode::srcOver);

  double alpha() const { return double(color >> 24) / 255.0; }
  void setAlpha(double a);
  // A short text for command logs, only the fields that differ from the defaults.
  QString describe() const;
  friend bool operator==(const CanvasPaint&, const CanvasPaint&) = default;
};

}  // namespace orv
