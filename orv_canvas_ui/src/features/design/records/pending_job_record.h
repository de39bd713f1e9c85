#pragma once

// An AI job still running when the project was saved, resumed when it reopens.

#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct PendingJobRecord {
  QString jobId;
  QString label = QStringLiteral("AI");
  QString kind = QStringLiteral("image");
  std::optional<QString> tier;
  std::optional<qint64> startedAtMs;
  std::optional<QString> sourceLayerName;
  std::optional<qint64> sheetIndex;
  // The task id of a mesh job.
  std::optional<QString> taskId;
  // "preview" or "refine" of a text-to-3D mesh job.
  std::optional<QString> fase;

  bool isMesh() const { return kind == QStringLiteral("mesh"); }
  // The job id is "jobId", else "taskId"; nothing when both are missing or empty.
  static std::optional<PendingJobRecord> fromJson(const Json& object);
  Json toJson() const;
};

}  // namespace orv::ui
