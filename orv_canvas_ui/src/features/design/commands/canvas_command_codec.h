#pragma once

// The text of the command log: a header line {"hv":2}, then one compact command per
// line, oldest first, every line ending in a line feed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_design_core/src/model/design_layer.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

namespace CanvasCommandCodec {

inline constexpr std::string_view kLogHeader = "{\"hv\":2}";

// The header, then one line per command. JsonEncodeError when a number is not finite.
std::string encodeLog(const std::vector<CanvasCommandPtr>& commands);
// The lines that follow the header, for an append.
std::string encodeLogLines(const std::vector<CanvasCommandPtr>& commands);

struct DecodedLog {
  std::vector<CanvasCommandPtr> commands;
  // The text ended in a line that an interrupted append left half-written; it was dropped.
  bool tornTail = false;
};

// Pure; runs on a background worker. Nothing for a text without lines, a header other
// than "hv" 1 or 2, or any other bad line: a log is read whole or not at all. The one
// exception is a last line without its line feed that does not read, which an append cut
// short: only that line is lost.
std::optional<DecodedLog> decodeLogDetailed(std::string_view text);
std::optional<std::vector<CanvasCommandPtr>> decodeLog(std::string_view text);

// A layer's properties without its content: "id", "name", "visible", "opacity",
// "blendMode", "alphaLock", "clippingMask", "isReferenceLayer", then "groupId",
// "groupOpacity", "groupBlend" only when they differ from no group, "layerKind", and
// "parentLayerId" only when set.
Json encodeLayerHeader(const DesignLayer& layer);
// A new empty layer with the header's properties; a missing "id" gets a fresh id.
// CommandTypeError when a present key has the wrong type.
DesignLayerPtr decodeLayerHeader(const Json& header);

}  // namespace CanvasCommandCodec

}  // namespace orv::ui
