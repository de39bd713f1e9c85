#pragma once

// The stored form of an image's 3D body placement.

#include <optional>

#include "orv_design_core/src/model/corpo3d.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

// "file", "imbardata", "inclinazione", "zoom", "cmPerUnita", "pxPerUnita", then
// "bloccata": true only when locked.
Json corpo3dToJson(const Corpo3d& corpo);
// None unless an object with a non-empty text "file"; numbers are taken only when finite.
std::optional<Corpo3d> corpo3dFromJson(const Json& value);

}  // namespace orv
