#pragma once

// One step of a photo adjustment stack: its adjustments, the zone it is limited to and
// whether it is switched on. Image elements hold and share the list of steps; the
// adjustments and the zone are carried as their stored objects until photo processing
// reads them.

#include <optional>

#include "platform/src/json_box.h"
#include "platform/src/json_fwd.h"

namespace orv {

struct FotoRegolazione {
  // The stored adjustments object ("a").
  JsonBox adjustments = JsonBox::object();
  // The stored zone object ("z"); none means the whole photo.
  std::optional<JsonBox> zona{};
  bool attiva = true;

  // "a", then "z" when there is a zone, then "off": true only for a step switched off.
  Json toJson() const;
  // Nothing unless the value is an object whose "a" is an object; "z" is kept only as an
  // object, and only the boolean true of "off" switches the step off.
  static std::optional<FotoRegolazione> fromJson(const Json& value);

  bool operator==(const FotoRegolazione&) const = default;
};

}  // namespace orv
