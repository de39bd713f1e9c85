#pragma once

// A reference image sent with an AI compose request, as the project keeps it.

#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct AiComposeRef {
  QString id;
  QString role;
  QString name;
  std::optional<QString> thumb;

  // Every value is taken in its text form; nothing unless "id" is not empty. "role"
  // defaults to "free", "name" to the id, the thumbnail comes from "thumb" or "thumb_url".
  static std::optional<AiComposeRef> fromJson(const Json& value);
  // An empty list unless an array; refused elements are skipped. Never fails.
  static std::vector<AiComposeRef> listaDaJson(const Json& value);
  Json toJson() const;
  QString toString() const;

  friend bool operator==(const AiComposeRef&, const AiComposeRef&) = default;
};

}  // namespace orv::ui
