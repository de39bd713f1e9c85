#pragma once

// A client's reference picture attached to the project, its preview inline or a blob.

#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct ClientReferenceRecord {
  QString id;
  QString label = QStringLiteral("Reference");
  std::optional<QString> url;
  bool visibleOnCanvas = false;
  // The preview PNG, standard base64.
  std::optional<QString> pngBase64;
  // Blob ref of the preview PNG.
  std::optional<QString> file;

  static std::optional<ClientReferenceRecord> fromJson(const Json& object);
  // "file" before "pngBase64".
  Json toJson() const;
};

}  // namespace orv::ui
