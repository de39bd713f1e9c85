#pragma once

// Builders of the structural command kinds, which the editor's structural commit makes
// from a snapshot of the layer lists taken before an edit and the live lists after it:
// element-list diffs, layer-order operations, pose changes and the folding of several
// commands into one step.

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/canvas_command.h"
#include "orv_design_core/src/design_layer.h"
#include "orv_design_core/src/image_element.h"
#include "platform/src/json.h"

namespace orv::ui {

namespace CanvasStructuralCommands {

CanvasCommandPtr layerList(Json ops, int sheet);
// Only the diffs given are written.
CanvasCommandPtr layerContent(const QString& layerId, int sheet, std::optional<Json> strokes,
                              std::optional<Json> machine, std::optional<Json> texts,
                              std::optional<Json> images);
CanvasCommandPtr imageGeom(Json items);

// The active layer index (or none) and the selected image id (or none).
struct ActiveState {
  std::optional<int> layer{};
  std::optional<QString> image{};
};
CanvasCommandPtr docActive(int sheet, const ActiveState& before, const ActiveState& after, bool clearLayers);

// "layer.batch" of every command in its JSON form, in order.
CanvasCommandPtr batch(const std::vector<CanvasCommandPtr>& commands);
// Nothing, the one command itself, or a batch of two or more.
CanvasCommandPtr collapse(const std::vector<CanvasCommandPtr>& commands);

// {"removed", "added"} of the elements whose key is only before / only after, each entry
// {"i", "v"} in ascending position order; nothing when no key came or went. Order changes
// and edits inside an element that keeps its key make no diff.
template <typename T, typename Key>
std::optional<Json> indexedDiff(const std::vector<T>& before, const std::vector<T>& after,
                                const std::function<Key(const T&)>& keyOf,
                                const std::function<Json(const T&)>& encode);

// The operations that turn the layer ids before into the ids after: removals (descending
// positions), insertions (ascending), then moves (ascending targets). `fullLayer` gives a
// removed or inserted layer's full map; nothing from it gives nothing here.
std::optional<Json> listOps(const std::vector<QString>& idsBefore, const std::vector<QString>& idsAfter,
                            const std::function<std::optional<Json>(const QString& layerId)>& fullLayer);

// The layer header followed by "strokes", "machine", "texts" and the given image records
// as "images". The layer mask is not written in this form yet.
Json encodeLayerFull(const DesignLayer& layer, Json imageRecords);
// A new layer from a full map: entries that are not objects are skipped and images come
// without pixels, which the caller restores. The mask is not read in this form yet.
DesignLayerPtr decodeLayerFull(const Json& map);

// {"x", "y", "w", "h", "rot", "flipX", "flipY", "opacity"}.
Json poseOf(const ImageElement& image);
// The keys whose values differ, with their values before and after; nothing when none do.
std::optional<std::pair<Json, Json>> poseDiff(const ImageElement& before, const ImageElement& after);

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
