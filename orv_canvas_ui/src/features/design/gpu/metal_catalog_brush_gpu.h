#pragma once

// Catalogue brushes on the engine: the three built-in ones and every imported brush stamp
// their registered tip image, optionally modulated by their grain tile. Images are
// prepared once per key and uploaded only when the canvas does not hold them.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

// A prepared catalogue brush; RGBA bytes with the mask in every channel.
struct Upload {
  std::vector<std::uint8_t> shape;
  int width = 0;
  int height = 0;
  std::optional<std::vector<std::uint8_t>> grain;
  int grainSide = 0;
};

class MetalCatalogBrushGpu {
 public:
  static bool handles(const QString& brushId);
  // The built-in catalogue ids, and an imported brush registered with a tip image.
  static bool usaLaTexture(const QString& brushId);
  // False when the brush is not in the catalogue, not registered or has no tip image.
  static bool applyToMetal(metal::MetalCanvasController& controller, const QString& brushId,
                           const QColor& colour, const MetalBrushInputs& in, double radius,
                           double radiusFactor);
  static metal::MetalStampParams stampParamsFor(const BrushEngineConfig& config, int grainSide,
                                                double radiusFactor);
  // Never below 0.28 of full, so grain never erases a stamp.
  static std::vector<std::uint8_t> grainRgbaFromLuma(const std::uint8_t* luma, std::size_t count,
                                                     double brightness, double contrast);
  // Changes with a new tip image, a new grain tile, or other grain brightness or contrast.
  static std::string chiave(const QString& brushId, const StampBrush& brush, bool grain, double brightness,
                            double contrast);
  static Upload _prepare(const StampBrush& brush, bool grain, double brightness, double contrast);
  static bool usaIlGrano(const BrushEngineConfig& config, const StampBrush& brush);
  // A serial of its own for each grain tile, never reused for a later one.
  static std::uint64_t serialeDelGrano(const GrainLuma& grain);
};

}  // namespace orv::ui
