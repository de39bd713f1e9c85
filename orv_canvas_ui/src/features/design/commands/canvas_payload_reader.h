#pragma once

// Reading command payloads: a missing key or a JSON null takes the reader's default, any
// number is accepted where a number is read (integers truncated toward zero), and a
// present value of another type raises CommandTypeError.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui::payload {

// The value under the key, or null when the key is missing or the map is not an object.
const Json& at(const Json& map, const char* key);
bool has(const Json& map, const char* key);

std::optional<int> intOf(const Json& map, const char* key);
int intOr(const Json& map, const char* key, int fallback);
std::optional<double> realOf(const Json& map, const char* key);
std::optional<QString> stringOf(const Json& map, const char* key);
// Missing ids read as the empty string, which no layer or image has.
QString idOf(const Json& map, const char* key);
bool boolOr(const Json& map, const char* key, bool fallback);

}  // namespace orv::ui::payload
