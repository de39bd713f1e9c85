#pragma once

// The two built-in brushes that stamp asset images (a strip of shape cells and a paper
// grain), and the eraser borrowing a brush's shape: images decoded once per process,
// uploaded into the canvas's "shape" and "grain" slots only when it does not hold them.

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

// A decoded textured brush or eraser shape; RGBA bytes with the mask in every channel.
struct DecodedBrush {
  std::vector<std::uint8_t> shape;
  // Cell width × cells.
  int shapeWidth = 0;
  int shapeHeight = 0;
  int cells = 1;
  std::optional<std::vector<std::uint8_t>> grain;
  int grainWidth = 0;
  int grainHeight = 0;
};

// One row of the textured-brush table.
struct TexturedBrushRow {
  QString grain;
  std::vector<QString> shapes;
  metal::MetalStampParams params;
};

class MetalTexturedBrushLoader {
 public:
  static bool isTexturedBrushId(const QString& brushId);
  static std::optional<TexturedBrushRow> rowFor(const QString& brushId);
  // False for an id outside the table. Asset errors and channel errors reach the caller.
  static bool applyToMetal(metal::MetalCanvasController& controller, const QString& brushId,
                           const QColor& colour, const MetalBrushInputs& in, double radius,
                           double radiusFactor);
  // The spacing the eraser must use with the borrowed shape; none when nothing was uploaded.
  static std::optional<double> applyEraserShape(metal::MetalCanvasController& controller,
                                                const QString& brushId, const std::optional<QImage>& tipImage,
                                                double spacing);

  static void markResident(metal::MetalCanvasController& controller, const std::string& key);
  static std::optional<std::string> residentOn(const metal::MetalCanvasController& controller);

  // Throws std::runtime_error for a missing or undecodable asset.
  static QImage _loadAssetImage(const QString& path);
  // Alpha when any pixel has alpha below 250, else the luminance; one byte a pixel.
  static std::vector<std::uint8_t> _maskBytes(const QImage& image);
  static std::vector<std::uint8_t> maskRgbaFromImage(const QImage& image);
  static DecodedBrush _decode(const TexturedBrushRow& row);
  // Forgets the decoded images; for tests.
  static void _dimentica();

 private:
  static const DecodedBrush& _decodedFor(const QString& brushId, const TexturedBrushRow& row);
  static void _uploadShape(metal::MetalCanvasController& controller, const DecodedBrush& decoded);
};

}  // namespace orv::ui
