#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr QStringView kExecutorTag = u"[command_executor] ";

}  // namespace

DesignLayerList& CanvasCommandExecutor::ownerListFor(const Json& payload) {
  DesignLayerList* list = host_.layersForSheet(payload::intOr(payload, "sheet", 0));
  return list ? *list : host_.activeLayers();
}

bool CanvasCommandExecutor::_run(const CanvasCommand& command, bool revert) {
  return kindRow(command.kind()).run(*this, command, revert);
}

namespace {

template <typename T, typename Matches>
bool holdsEvery(const std::vector<T>& live, const Json& recorded, Matches matches) {
  if (!recorded.is_array()) return true;
  for (const Json& entry : recorded) {
    if (!entry.is_object()) continue;
    if (std::none_of(live.begin(), live.end(), [&](const T& e) { return matches(*e, entry); })) return false;
  }
  return true;
}

template <typename T>
bool holdsId(const std::vector<T>& live, const QString& id) {
  return std::any_of(live.begin(), live.end(), [&](const T& e) { return e->id == id; });
}

// The "added" elements of one diff, by content for strokes and by id otherwise.
bool showsDiff(const DesignLayer& layer, const Json& p, const char* key) {
  const Json& diff = payload::at(p, key);
  if (!diff.is_object()) return true;
  const Json& added = payload::at(diff, "added");
  if (!added.is_array()) return true;
  for (const Json& entry : added) {
    const Json& v = payload::at(entry, "v");
    if (!v.is_object()) continue;
    const std::string k = key;
    if (k == "strokes") {
      if (!holdsEvery(layer.strokes, Json::array({v}), CanvasElementForms::strokeMatches)) return false;
    } else if (k == "machine") {
      if (!holdsEvery(layer.machineStrokes, Json::array({v}), CanvasElementForms::machineStrokeMatches))
        return false;
    } else if (k == "texts") {
      if (!holdsId(layer.texts, payload::idOf(v, "id"))) return false;
    } else if (!holdsId(layer.images, payload::idOf(v, "id"))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CanvasCommandExecutor::showsEffect(const CanvasCommand& command) {
  using K = CanvasCommandKind;
  const Json& p = command.p();
  auto layerOf = [&] { return host_.findLayerById(payload::idOf(p, "layerId")); };
  auto hasImage = [&](const Json& map, const char* key) {
    return host_.findImageById(payload::idOf(map, key)) != nullptr;
  };
  try {
    switch (command.kind()) {
      case K::strokeAdd: {
        const DesignLayerPtr layer = layerOf();
        return layer &&
               holdsEvery(layer->strokes, payload::at(p, "strokes"), CanvasElementForms::strokeMatches) &&
               holdsEvery(layer->machineStrokes, payload::at(p, "machine"),
                          CanvasElementForms::machineStrokeMatches);
      }
      case K::textAdd:
      case K::textReplace: {
        const DesignLayerPtr layer = layerOf();
        const Json& text = payload::at(p, command.kind() == K::textAdd ? "text" : "after");
        return layer && holdsId(layer->texts, payload::idOf(text, "id"));
      }
      case K::imageAdd:
        return hasImage(payload::at(p, "image"), "id");
      case K::imageRemove:
        return !hasImage(payload::at(p, "image"), "id");
      case K::imageFlip:
      case K::imageTransform:
      case K::imageRaster:
        return hasImage(p, "imageId");
      case K::imageGeom: {
        const Json& items = payload::at(p, "items");
        return items.is_array() && std::all_of(items.begin(), items.end(), [&](const Json& item) {
                 return !item.is_object() || hasImage(item, "imageId");
               });
      }
      case K::layerList:
        return showsLayerList(p);
      case K::layerContent: {
        const DesignLayerPtr layer = layerOf();
        return layer && showsDiff(*layer, p, "strokes") && showsDiff(*layer, p, "machine") &&
               showsDiff(*layer, p, "texts") && showsDiff(*layer, p, "images");
      }
      case K::layerProps:
        return layerOf() != nullptr;
      case K::layerBatch: {
        const Json& cmds = payload::at(p, "cmds");
        return cmds.is_array() && std::all_of(cmds.begin(), cmds.end(), [&](const Json& entry) {
                 const std::optional<CanvasCommand> step = CanvasCommand::fromJson(entry);
                 return step && showsEffect(*step);
               });
      }
      // Moves and the active state leave nothing to look for.
      case K::layerMove:
      case K::docActive:
        return true;
    }
    return true;
  } catch (const std::exception&) {
    // A payload that does not read cannot show its effect; the answer says so.
    return false;
  }
}

bool CanvasCommandExecutor::showsLayerList(const Json& p) {
  const Json& ops = payload::at(p, "ops");
  if (!ops.is_array()) return false;
  return std::all_of(ops.begin(), ops.end(), [&](const Json& op) {
    const QString which = payload::idOf(op, "op");
    const bool present = host_.findLayerById(payload::idOf(op, "layerId")) != nullptr;
    if (which == QStringLiteral("insert") || which == QStringLiteral("move")) return present;
    return !present;
  });
}

std::vector<CanvasCommandPtr> CanvasCommandExecutor::tailShownByDocument(
    const std::vector<CanvasCommandPtr>& commands) {
  size_t end = commands.size();
  while (end > 0 && !showsEffect(*commands[end - 1])) --end;
  size_t begin = end;
  while (begin > 0 && showsEffect(*commands[begin - 1])) --begin;
  if (end < commands.size() || begin > 0) {
    logLine(kExecutorTag, QStringLiteral("log e documento non combaciano: tenuti %1 comandi su %2")
                              .arg(end - begin)
                              .arg(commands.size()));
  }
  return {commands.begin() + std::ptrdiff_t(begin), commands.begin() + std::ptrdiff_t(end)};
}

}  // namespace orv::ui
