#include "orv_canvas_ui/src/features/design/records/body_part.h"

#include <algorithm>

namespace orv::ui {

const std::vector<BodyPart>& BodyPart::all() {
  static const std::vector<BodyPart> parts = [] {
    std::vector<BodyPart> out;
    for (const char* id : {"neck", "shoulder", "upper_arm", "forearm", "hand", "chest", "back", "ribs",
                           "thigh", "calf", "ankle", "foot"})
      out.push_back({QString::fromLatin1(id)});
    return out;
  }();
  return parts;
}

std::optional<BodyPart> BodyPart::byId(const QString& id) {
  const auto& parts = all();
  const auto it = std::find_if(parts.begin(), parts.end(), [&](const BodyPart& p) { return p.id == id; });
  if (it == parts.end()) return std::nullopt;
  return *it;
}

}  // namespace orv::ui
