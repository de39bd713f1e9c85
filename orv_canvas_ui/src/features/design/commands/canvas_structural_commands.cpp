#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"

#include <algorithm>
#include <unordered_set>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasStructuralCommands {

namespace {

CanvasCommandPtr makeStructural(CanvasCommandKind kind, Json payload) {
  return std::make_shared<const CanvasCommand>(kind, std::nullopt, std::move(payload));
}

Json activeJson(const ActiveState& state) {
  Json out = Json::object();
  out["layer"] = state.layer ? Json(*state.layer) : Json(nullptr);
  out["image"] = state.image ? Json(*state.image) : Json(nullptr);
  return out;
}

std::vector<QString>::iterator findId(std::vector<QString>& ids, const QString& id) {
  return std::find(ids.begin(), ids.end(), id);
}

}  // namespace

CanvasCommandPtr layerList(Json ops, int sheet) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["ops"] = std::move(ops);
  return makeStructural(CanvasCommandKind::layerList, std::move(p));
}

CanvasCommandPtr layerContent(const QString& layerId, int sheet, std::optional<Json> strokes,
                              std::optional<Json> machine, std::optional<Json> texts,
                              std::optional<Json> images) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["layerId"] = layerId;
  if (strokes) p["strokes"] = std::move(*strokes);
  if (machine) p["machine"] = std::move(*machine);
  if (texts) p["texts"] = std::move(*texts);
  if (images) p["images"] = std::move(*images);
  return makeStructural(CanvasCommandKind::layerContent, std::move(p));
}

CanvasCommandPtr imageGeom(Json items) {
  Json p = Json::object();
  p["items"] = std::move(items);
  return makeStructural(CanvasCommandKind::imageGeom, std::move(p));
}

CanvasCommandPtr docActive(int sheet, const ActiveState& before, const ActiveState& after, bool clearLayers) {
  Json p = Json::object();
  p["sheet"] = sheet;
  p["before"] = activeJson(before);
  p["after"] = activeJson(after);
  if (clearLayers) p["clearLayers"] = true;
  return makeStructural(CanvasCommandKind::docActive, std::move(p));
}

CanvasCommandPtr batch(const std::vector<CanvasCommandPtr>& commands) {
  Json cmds = Json::array();
  for (const CanvasCommandPtr& command : commands) cmds.push_back(command->toJson());
  Json p = Json::object();
  p["cmds"] = std::move(cmds);
  return makeStructural(CanvasCommandKind::layerBatch, std::move(p));
}

CanvasCommandPtr collapse(const std::vector<CanvasCommandPtr>& commands) {
  if (commands.empty()) return nullptr;
  if (commands.size() == 1) return commands.front();
  return batch(commands);
}

std::optional<Json> listOps(const std::vector<QString>& idsBefore, const std::vector<QString>& idsAfter,
                            const std::function<std::optional<Json>(const QString& layerId)>& fullLayer) {
  std::vector<QString> working = idsBefore;
  const std::unordered_set<QString> setAfter(idsAfter.begin(), idsAfter.end());
  const std::unordered_set<QString> setBefore(idsBefore.begin(), idsBefore.end());
  Json ops = Json::array();
  for (size_t pos = working.size(); pos-- > 0;) {
    const QString id = working[pos];
    if (setAfter.count(id)) continue;
    std::optional<Json> layer = fullLayer(id);
    if (!layer) return std::nullopt;
    ops.push_back(Json{{"op", "remove"}, {"index", pos}, {"layerId", id}, {"layer", std::move(*layer)}});
    working.erase(working.begin() + std::ptrdiff_t(pos));
  }
  for (size_t i = 0; i < idsAfter.size(); ++i) {
    const QString& id = idsAfter[i];
    if (setBefore.count(id)) continue;
    std::optional<Json> layer = fullLayer(id);
    if (!layer) return std::nullopt;
    ops.push_back(Json{{"op", "insert"}, {"index", i}, {"layerId", id}, {"layer", std::move(*layer)}});
    working.insert(working.begin() + std::ptrdiff_t(std::min(i, working.size())), id);
  }
  for (size_t i = 0; i < idsAfter.size() && i < working.size(); ++i) {
    const QString& id = idsAfter[i];
    if (working[i] == id) continue;
    const auto found = findId(working, id);
    if (found == working.end()) continue;
    const size_t j = size_t(found - working.begin());
    ops.push_back(Json{{"op", "move"}, {"index", j}, {"to", i}, {"layerId", id}});
    working.erase(found);
    working.insert(working.begin() + std::ptrdiff_t(i), id);
  }
  return ops;
}

Json encodeLayerFull(const DesignLayer& layer, Json imageRecords) {
  Json out = CanvasCommandCodec::encodeLayerHeader(layer);
  Json strokes = Json::array();
  for (const DrawStrokePtr& stroke : layer.strokes)
    strokes.push_back(OrvCanvasProjectCodec::encodeStrokeForHistory(*stroke));
  Json machine = Json::array();
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    machine.push_back(OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*stroke));
  }
  Json texts = Json::array();
  for (const TextElementPtr& text : layer.texts)
    texts.push_back(OrvCanvasProjectCodec::encodeTextForHistory(*text));
  out["strokes"] = std::move(strokes);
  out["machine"] = std::move(machine);
  out["texts"] = std::move(texts);
  out["images"] = imageRecords.is_array() ? std::move(imageRecords) : Json::array();
  if (layer.maschera) out["maschera"] = OrvCanvasProjectCodec::encodeMascheraForHistory(*layer.maschera);
  return out;
}

DesignLayerPtr decodeLayerFull(const Json& map) {
  DesignLayerPtr layer = CanvasCommandCodec::decodeLayerHeader(map);
  const auto list = [&](const char* key) -> const Json& {
    static const Json none = nullptr;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
  };
  layer->maschera = OrvCanvasProjectCodec::decodeMascheraForHistory(list("maschera"));
  layer->strokes = CanvasElementForms::decodeStrokes(list("strokes"));
  layer->machineStrokes = CanvasElementForms::decodeMachineStrokes(list("machine"));
  layer->texts = CanvasElementForms::decodeTexts(list("texts"));
  layer->images = CanvasElementForms::decodeImages(list("images"));
  return layer;
}

Json poseOf(const ImageElement& image) {
  Json out = Json::object();
  out["x"] = image.position.x();
  out["y"] = image.position.y();
  out["w"] = image.size.width();
  out["h"] = image.size.height();
  out["rot"] = image.rotation;
  out["flipX"] = image.flipX;
  out["flipY"] = image.flipY;
  out["opacity"] = image.opacity;
  return out;
}

std::optional<std::pair<Json, Json>> poseDiff(const ImageElement& before, const ImageElement& after) {
  const Json a = poseOf(before);
  const Json b = poseOf(after);
  Json outBefore = Json::object();
  Json outAfter = Json::object();
  for (const auto& [key, value] : a.items()) {
    const Json& other = b.at(key);
    // A NaN never equals itself, so it always counts as changed.
    const bool same = value.is_number() ? value.get<double>() == other.get<double>() : value == other;
    if (same) continue;
    outBefore[key] = value;
    outAfter[key] = other;
  }
  if (outBefore.empty()) return std::nullopt;
  return std::make_pair(std::move(outBefore), std::move(outAfter));
}

}  // namespace orv::ui::CanvasStructuralCommands
