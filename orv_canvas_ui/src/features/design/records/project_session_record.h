#pragma once

// The editor's view and symmetry state saved with a project ("session").

#include <QString>
#include <array>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct ProjectSessionRecord {
  // The view's 4 x 4 transform, column by column.
  std::optional<std::array<double, 16>> viewport;
  std::optional<QString> selectedImageId;
  std::optional<QString> activeTool;
  std::optional<bool> symmetryVertical;
  std::optional<bool> symmetryHorizontal;
  std::optional<qint64> symmetryAxes;
  std::optional<qint64> symmetryLastRadialAxes;
  std::optional<bool> symmetryMandala;
  std::optional<double> symmetryAngle;
  std::optional<double> symmetryCenterX;
  std::optional<double> symmetryCenterY;

  bool isEmpty() const;
  // Nothing for a missing or empty object; throws ProjectDecodeError on a wrong kind.
  static std::optional<ProjectSessionRecord> fromJson(const Json* value);
  Json toJson() const;
};

}  // namespace orv::ui
