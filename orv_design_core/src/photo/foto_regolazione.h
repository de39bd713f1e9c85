#pragma once

// One step of a photo adjustment stack: its adjustments, the zone it is limited to and
// whether it is switched on. Image elements hold and share the list of steps.

#include <cstddef>
#include <optional>

#include "orv_design_core/src/photo/photo_adjustments.h"
#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

struct FotoRegolazione {
  PhotoAdjustments adjustments;
  // None means the whole photo.
  std::optional<ZonaMaschera> zona{};
  bool attiva = true;

  // "a", then "z" when there is a zone, then "off": true only for a step switched off.
  Json toJson() const;
  // Nothing unless the value is an object whose "a" is an object; "z" is read only from an
  // object, and only the boolean true of "off" switches the step off.
  static std::optional<FotoRegolazione> fromJson(const Json& value);

  friend bool operator==(const FotoRegolazione&, const FotoRegolazione&) = default;
};

std::size_t hashOf(const ZonaMaschera& zona);
std::size_t hashOf(const FotoRegolazione& step);

}  // namespace orv
