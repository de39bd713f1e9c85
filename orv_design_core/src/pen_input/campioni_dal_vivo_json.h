#pragma once

// The stored form of a stroke's live engine samples: {"v": 1, "c": base64 of the
// samples as little-endian 32-bit floats, "r": the three reference points as six
// numbers}.

#include <optional>

#include "orv_design_core/src/pen_input/campioni_dal_vivo.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

Json campioniDalVivoToJson(const CampioniDalVivo& campioni);
// None unless "v" is 1, "c" is valid base64 of a non-zero multiple of six floats and "r"
// holds exactly six numbers.
std::optional<CampioniDalVivo> campioniDalVivoFromJson(const Json& value);

}  // namespace orv
