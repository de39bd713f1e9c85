#pragma once

// The element-list diff of the structural commands, a template that builds JSON, for the
// sources that diff lists of their own element type.

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace CanvasStructuralCommands {

// {"removed", "added"} of the elements whose key is only before / only after, each entry
// {"i", "v"} in ascending position order; nothing when no key came or went. Order changes
// and edits inside an element that keeps its key make no diff.
template <typename T, typename Key>
std::optional<Json> indexedDiff(const std::vector<T>& before, const std::vector<T>& after,
                                const std::function<Key(const T&)>& keyOf,
                                const std::function<Json(const T&)>& encode);

}  // namespace CanvasStructuralCommands

template <typename T, typename Key>
std::optional<Json> CanvasStructuralCommands::indexedDiff(const std::vector<T>& before,
                                                          const std::vector<T>& after,
                                                          const std::function<Key(const T&)>& keyOf,
                                                          const std::function<Json(const T&)>& encode) {
  std::vector<Key> keysBefore;
  std::vector<Key> keysAfter;
  keysBefore.reserve(before.size());
  keysAfter.reserve(after.size());
  for (const T& element : before) keysBefore.push_back(keyOf(element));
  for (const T& element : after) keysAfter.push_back(keyOf(element));
  const std::set<Key> setBefore(keysBefore.begin(), keysBefore.end());
  const std::set<Key> setAfter(keysAfter.begin(), keysAfter.end());
  Json removed = Json::array();
  Json added = Json::array();
  for (size_t i = 0; i < before.size(); ++i) {
    if (!setAfter.count(keysBefore[i])) removed.push_back(Json{{"i", i}, {"v", encode(before[i])}});
  }
  for (size_t i = 0; i < after.size(); ++i) {
    if (!setBefore.count(keysAfter[i])) added.push_back(Json{{"i", i}, {"v", encode(after[i])}});
  }
  if (removed.empty() && added.empty()) return std::nullopt;
  Json out = Json::object();
  out["removed"] = std::move(removed);
  out["added"] = std::move(added);
  return out;
}

}  // namespace orv::ui
