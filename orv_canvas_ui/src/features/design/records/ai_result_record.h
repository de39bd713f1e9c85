#pragma once

// An image an AI job produced, kept with the project as a blob of the bundle.

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct AiResultRecord {
  QString id;
  std::optional<QString> jobId;
  QString tag = QStringLiteral("genera");
  QString kind = QStringLiteral("image");
  QString label = QStringLiteral("AI");
  // Milliseconds since 1970-01-01 UTC.
  std::optional<qint64> createdAt;
  // Blob ref of the full image.
  QString file;
  std::optional<QString> prompt;
  std::optional<QString> mode;
  std::optional<QString> tier;
  std::optional<QString> sessionId;
  std::vector<AiComposeRef> refs;
  std::optional<QString> responseId;
  std::optional<QString> resultUrl;
  std::optional<QString> thumbFile;
  std::optional<QString> remoteUrl;

  // Nothing without a non-empty "id" and "file"; throws ProjectDecodeError on a wrong kind.
  static std::optional<AiResultRecord> fromJson(const Json& object);
  Json toJson() const;
  AiResultRecord copyWith(std::optional<QString> newThumbFile) const;
};

}  // namespace orv::ui
