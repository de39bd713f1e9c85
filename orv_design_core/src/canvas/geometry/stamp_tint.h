#pragma once

// How white stamp tips take the ink colour, and which brush a bake or live paint may use
// for a stamp stroke. Shared by the CPU painter and the raster bakes.

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

enum class StampTintMode { srcIn };

// The same for bakes and live painting.
StampTintMode resolveStampTintMode(bool rasterBake);

// Tints a white stamp to the colour at the opacity (clamped to 0..1); the colour's own
// alpha is replaced. The paint's colour and blend mode stay as they were.
void applyStampTintFilter(CanvasPaint& paint, quint32 argb, double opacity, bool rasterBake = false);

// Draws part of a tip tinted, with the base paint's antialiasing, sampling, mask blur and
// blend mode; returns true.
bool drawTintedStampImageRect(Canvas& canvas, const QRectF& target, const QImage& tip, quint32 argb,
                              bool rasterBake, double opacity, const QRectF& source,
                              const CanvasPaint& basePaint);

// Skip codes of the bake lookup.
inline constexpr const char* kBakeSkipBrushIdNull = "brush_id_null";
inline constexpr const char* kBakeSkipTipImageNull = "tip_image_null";
inline constexpr const char* kBakeSkipBrushNotRegistered = "brush_not_registered";

// The registered brush for a stamp stroke, or none; logs why a stroke is skipped. A brush
// without a tip is still returned (and logged).
StampBrushPtr stampBrushForBake(const std::optional<QString>& brushId, const QString& context);
void logStampBakeSkip(const QString& code, const QString& context, const std::optional<QString>& brushId);

}  // namespace orv
