#pragma once

// The keys of a JSON object in the order they are written, for tests of formats whose key order counts.

#include <string>
#include <vector>

#include "platform/src/json/json.h"

namespace orv::ui::testing {

inline std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

}  // namespace orv::ui::testing
