#pragma once

// A camera capture of the stencil and photo gallery, kept as JPEG blobs.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct CaptureRecord {
  QString id;
  // "guides", "tattooMockup", "finalPhoto", "scanShot" or "videoClip".
  QString kind = QStringLiteral("guides");
  std::optional<qint64> createdAt;
  std::optional<QString> designName;
  QString file;
  std::optional<QString> thumbFile;
  double bokeh = 0;
  // Blob refs of a scan's shots.
  QStringList shots;

  static std::optional<CaptureRecord> fromJson(const Json& object);
  Json toJson() const;
};

}  // namespace orv::ui
