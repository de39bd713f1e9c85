#pragma once

// The mannequin workspace of the project with its finished 3D scans; pose, shape,
// camera, layers and session travel as JSON that the mannequin workspace reads.

#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct Scan3dResultRecord {
  QString id;
  QString label = QStringLiteral("Scan 3D");
  QString imageUrl;
  std::optional<QString> bodyPartKey;
  std::optional<QString> sourceLayerId;
  std::optional<QString> sourceLayerName;
  std::optional<qint64> readyAtMs;

  static std::optional<Scan3dResultRecord> fromJson(const Json& object);
  Json toJson() const;
};

struct MannequinWorkshopRecord {
  qint64 activeLayerIndex = 0;
  QString displayMode = QStringLiteral("human");
  QString bodySex = QStringLiteral("neutral");
  QString skinToneId = QStringLiteral("neutral");
  QString viewMode = QStringLiteral("rig");
  bool projectDesign = false;
  std::optional<JsonBox> pose;
  std::optional<JsonBox> shape;
  std::optional<JsonBox> camera;
  std::optional<QString> scanPhotoBase64;
  std::vector<Scan3dResultRecord> scan3dResults;
  // Project layer objects, images inline.
  std::vector<JsonBox> layers;
  std::optional<JsonBox> overlaySession;

  // Nothing only when the value is not an object.
  static std::optional<MannequinWorkshopRecord> fromJson(const Json* value);
  Json toJson() const;
};

}  // namespace orv::ui
