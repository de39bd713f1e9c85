#pragma once

// Builders of the structural command kinds, which the editor's structural commit makes
// from a snapshot of the layer lists taken before an edit and the live lists after it:
// element-list diffs (canvas_structural_commands_json.h), layer-order operations, pose
// changes and the folding of several commands into one step.

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/json/json_fwd.h"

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

}  // namespace orv::ui
