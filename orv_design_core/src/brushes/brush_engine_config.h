#pragma once

// The serialisable settings of a brush (no images): the one brush-settings JSON format,
// shared by the project's brush table, the saved brush settings and brush packs.

#include <QString>
#include <optional>
#include <stdexcept>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

// Raised by BrushEngineConfig::fromJson when "id" or "displayName" is present with a type
// other than text or null; callers treat the input as unreadable.
class BrushConfigFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BrushEngineConfig {
  static constexpr int kSchemaVersion = 1;
  // Number of entries of the brush blend-mode index.
  static constexpr int kBlendModeCount = 7;

  int schemaVersion = kSchemaVersion;
  QString id = QStringLiteral("brush.unknown");
  QString displayName = QStringLiteral("Brush");
  double spacing = 0.12;
  double scatter = 0;
  double sizeJitter = 0;
  double angleJitter = 0;
  double flow = 1;
  double hardness = 0.8;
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
  int blendModeIndex = 0;
  bool grainEnabled = false;
  std::optional<QString> grainAssetId;
  double grainScale = 1;
  double grainRotationRad = 0;
  double grainDepth = 0.35;
  double grainBrightness = 0.5;
  double grainContrast = 0.5;
  double wetMix = 0;
  double smudge = 0;
  double hueJitter = 0;
  double saturationJitter = 0;
  double brightnessJitter = 0;

  static BrushEngineConfig fromStampBrush(const StampBrush& brush);
  // A new brush with these settings and the given tip; no grain tile.
  StampBrushPtr toStampBrush(const std::optional<QImage>& tipImage) const;

  // All 32 keys, always, in the format's order.
  Json toJson() const;
  // Mistyped values read as their defaults; throws BrushConfigFormatError for a non-text
  // "id" or "displayName", or when the value is not an object.
  static BrushEngineConfig fromJson(const Json& object);
  // As fromJson, answering nothing where fromJson throws.
  static std::optional<BrushEngineConfig> tryFromJson(const Json& object);

  // Position in the blend-mode index; 0 for a mode that is not in it.
  static int blendModeToIndex(StampBlendMode mode);
  // The mode at an index; source-over outside 0..6.
  static StampBlendMode blendModeFromIndex(int index);

  bool operator==(const BrushEngineConfig&) const = default;
};

}  // namespace orv
