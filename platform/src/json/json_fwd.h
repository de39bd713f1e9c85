#pragma once

// The JSON type by name only, for headers that declare what reads or writes it
// (toJson / fromJson); sources that build or read JSON include "platform/src/json/json.h".

#include <nlohmann/json_fwd.hpp>

namespace orv {

using Json = nlohmann::ordered_json;

}  // namespace orv
