#pragma once

// Whether a list holds an item, by a linear search (for short lists; see Membri for many asks).

#include <algorithm>
#include <vector>

namespace orv::ui {

template <typename T>
bool listHolds(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace orv::ui
