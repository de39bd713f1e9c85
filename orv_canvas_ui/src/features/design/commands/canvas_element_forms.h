#pragma once

// The element lists of command payloads in their project forms: decoding them for the
// executor, and telling whether a live element is the one a payload entry recorded.

#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui::CanvasElementForms {

// Entries that are not objects are skipped and a missing list is empty; an entry the
// project decoder refuses raises CommandTypeError.
DrawStrokePtr decodeStroke(const Json& object);
MachineStrokePtr decodeMachineStroke(const Json& object);
TextElementPtr decodeText(const Json& object);
// Without pixels; the host restores them from the record.
ImageElementPtr decodeImage(const Json& object);
std::vector<DrawStrokePtr> decodeStrokes(const Json& list);
std::vector<MachineStrokePtr> decodeMachineStrokes(const Json& list);
std::vector<TextElementPtr> decodeTexts(const Json& list);
std::vector<ImageElementPtr> decodeImages(const Json& list);

// The live element encodes to the recorded object.
bool strokeMatches(const DrawStroke& stroke, const Json& recorded);
bool machineStrokeMatches(const MachineStroke& stroke, const Json& recorded);

// The layer's list ends with the recorded objects, in order.
bool endsWithStrokes(const std::vector<DrawStrokePtr>& strokes, const Json& recorded);
bool endsWithMachineStrokes(const std::vector<MachineStrokePtr>& strokes, const Json& recorded);
// Where the latest run of the recorded machine strokes starts in the layer's list; none
// when the list does not hold them in order. An empty record starts at the list's end.
std::optional<size_t> lastRunOfMachineStrokes(const std::vector<MachineStrokePtr>& strokes,
                                              const Json& recorded);

// No image, stroke, machine stroke or text: a layer made for an element may go with it.
bool layerIsEmpty(const DesignLayer& layer);

}  // namespace orv::ui::CanvasElementForms
