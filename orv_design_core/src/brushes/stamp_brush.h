#pragma once

// A brush that lays stamps on the canvas: its tip, stamp settings and paper grain.

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas_blend_mode.h"

namespace orv {

// The blend of a brush's stamps onto the layer; as a rule one of the seven modes of
// the brush blend-mode index (source-over, multiply, screen, overlay, plus, darken, lighten).
using StampBlendMode = CanvasBlendMode;

// Square luminance bytes of a grain tile, row by row; shared between a brush and its copies.
using GrainLuma = std::shared_ptr<const std::vector<std::uint8_t>>;

struct StampBrush {
  QString id;
  QString name;
  // Alpha is the stamp's coverage (built-in tips are white); none for vector brushes.
  // QImage shares its pixels between copies.
  std::optional<QImage> tipImage;
  double spacing = 0;
  double scatter = 0;
  double sizeJitter = 0;
  double angleJitter = 0;
  double flow = 1;
  double hardness = 0.8;
  // Written in place by the editor's pen-stabilisation setter.
  double streamline = 0.35;
  int correzioneModo = 0;
  bool completaLinea = true;
  bool lisciaSpessore = false;
  double taperIn = 0;
  double taperOut = 0;
  double pressureToSize = 1;
  double pressureToOpacity = 0;
  double tiltToAngle = 0;
  bool followDirection = true;
  StampBlendMode blendMode = CanvasBlendMode::srcOver;
  bool grainEnabled = false;
  // The three grain-tile fields below are changed in place by grain refreshes.
  bool grainTileFromImage = false;
  std::optional<QString> grainAssetId;
  double grainScale = 1;
  double grainRotationRad = 0;
  double grainDepth = 0.35;
  double grainBrightness = 0.5;
  double grainContrast = 0.5;
  GrainLuma grainLuma;
  int grainLumaSize = 0;

  // The named values copyWith may replace; everything else comes from the copied brush.
  struct Changes {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<double> spacing;
    std::optional<double> scatter;
    std::optional<double> sizeJitter;
    std::optional<double> angleJitter;
    std::optional<double> flow;
    std::optional<double> hardness;
    std::optional<double> streamline;
    std::optional<int> correzioneModo;
    std::optional<bool> completaLinea;
    std::optional<bool> lisciaSpessore;
    std::optional<double> pressureToSize;
    std::optional<double> pressureToOpacity;
    std::optional<double> tiltToAngle;
    std::optional<bool> followDirection;
  };

  // A new brush with the given fields replaced; tip image and grain bytes stay shared.
  std::shared_ptr<StampBrush> copyWith(const Changes& changes) const;
};

using StampBrushPtr = std::shared_ptr<StampBrush>;

}  // namespace orv
