#include "orv_canvas_ui/src/features/design/canvas_command_executor.h"

#include "orv_canvas_ui/src/features/design/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/canvas_command_image_ops.h"
#include "orv_canvas_ui/src/features/design/canvas_command_structural_ops.h"
#include "orv_canvas_ui/src/features/design/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/canvas_payload_reader.h"
#include "platform/src/logger.h"

namespace orv::ui {

namespace {

constexpr QStringView kTag = u"[command_executor] ";

bool holdsLayer(const DesignLayerList& list, const DesignLayerPtr& layer) {
  return std::find(list.begin(), list.end(), layer) != list.end();
}

}  // namespace

DesignLayerList& CanvasCommandExecutor::ownerListFor(const Json& payload) {
  DesignLayerList* list = host_.layersForSheet(payload::intOr(payload, "sheet", 0));
  return list ? *list : host_.activeLayers();
}

bool CanvasCommandExecutor::_run(const CanvasCommand& command, bool revert) {
  const std::string& kind = command.t();
  const Json& p = command.p();
  if (kind == "stroke.add") return revert ? strokeAddRevert(p) : strokeAddApply(p);
  if (kind == "text.add") return textAdd(p, !revert);
  if (kind == "text.replace") return textReplace(p, revert);
  if (kind == "layer.move") return layerMove(p, revert);
  if (kind == "image.flip") return imageFlip(p);
  if (kind == "image.transform") return imageTransform(p, revert);
  if (CanvasCommandImageOps::handles(kind))
    return CanvasCommandImageOps::runImageCommand(*this, command, revert);
  if (CanvasCommandStructuralOps::handles(kind)) {
    return CanvasCommandStructuralOps::runStructuralCommand(*this, command, revert);
  }
  logLine(kTag, QStringLiteral("tipo comando sconosciuto: ") + QString::fromStdString(kind));
  return false;
}

bool CanvasCommandExecutor::strokeAddApply(const Json& p) {
  const QString layerId = payload::idOf(p, "layerId");
  DesignLayerPtr layer = host_.findLayerById(layerId);
  DesignLayerList& owner = ownerListFor(p);
  if (!layer) {
    if (!payload::boolOr(p, "createdLayer", false) || !payload::at(p, "layer").is_object()) return false;
    layer = CanvasCommandCodec::decodeLayerHeader(payload::at(p, "layer"));
  }
  // Decoded before the change, so a malformed element changes nothing.
  const std::vector<DrawStrokePtr> strokes = CanvasElementForms::decodeStrokes(payload::at(p, "strokes"));
  const std::vector<MachineStrokePtr> machine =
      CanvasElementForms::decodeMachineStrokes(payload::at(p, "machine"));
  host_.mutate([&] {
    if (!holdsLayer(owner, layer)) owner.add(layer);
    layer->strokes.insert(layer->strokes.end(), strokes.begin(), strokes.end());
    layer->machineStrokes.insert(layer->machineStrokes.end(), machine.begin(), machine.end());
  });
  host_.invalidateLayer(layerId, true);
  return true;
}

bool CanvasCommandExecutor::strokeAddRevert(const Json& p) {
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host_.findLayerById(layerId);
  if (!layer) return false;
  DesignLayerList& owner = ownerListFor(p);
  const Json& strokes = payload::at(p, "strokes");
  const Json& machine = payload::at(p, "machine");
  if (!CanvasElementForms::endsWithStrokes(layer->strokes, strokes) ||
      !CanvasElementForms::endsWithMachineStrokes(layer->machineStrokes, machine)) {
    logLine(kTag, QStringLiteral("tratti del comando non in cima al livello ") + layerId);
    return false;
  }
  host_.mutate([&] {
    const size_t drawn = strokes.is_array() ? strokes.size() : 0;
    for (size_t i = 0; i < drawn && !layer->strokes.empty(); ++i) layer->strokes.pop_back();
    const size_t hits = machine.is_array() ? machine.size() : 0;
    for (size_t i = 0; i < hits && !layer->machineStrokes.empty(); ++i) layer->machineStrokes.pop_back();
    if (payload::boolOr(p, "createdLayer", false) && CanvasElementForms::layerIsEmpty(*layer) &&
        owner.length() > 1) {
      owner.remove(layer);
      host_.clampActiveLayerIndex();
    }
  });
  host_.invalidateLayer(layerId, true);
  return true;
}

bool CanvasCommandExecutor::textAdd(const Json& p, bool add) {
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host_.findLayerById(layerId);
  const Json& text = payload::at(p, "text");
  if (!layer || !text.is_object()) return false;
  const TextElementPtr element = CanvasElementForms::decodeText(text);
  host_.mutate([&] {
    if (add) {
      layer->texts.push_back(element);
    } else {
      std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == element->id; });
    }
  });
  host_.invalidateLayer(layerId, false);
  return true;
}

bool CanvasCommandExecutor::textReplace(const Json& p, bool revert) {
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host_.findLayerById(layerId);
  const Json& target = payload::at(p, revert ? "before" : "after");
  const Json& other = payload::at(p, revert ? "after" : "before");
  if (!layer || !target.is_object() || !other.is_object()) return false;
  const TextElementPtr into = CanvasElementForms::decodeText(target);
  const TextElementPtr from = CanvasElementForms::decodeText(other);
  auto isEither = [&](const TextElementPtr& t) { return t->id == into->id || t->id == from->id; };
  const int index = payload::intOr(p, "index", -1);
  size_t position = layer->texts.size();
  if (index >= 0 && size_t(index) < layer->texts.size() && isEither(layer->texts[size_t(index)])) {
    position = size_t(index);
  } else {
    position =
        size_t(std::find_if(layer->texts.begin(), layer->texts.end(), isEither) - layer->texts.begin());
  }
  if (position == layer->texts.size()) return false;
  host_.mutate([&] { layer->texts[position] = into; });
  host_.invalidateLayer(layerId, false);
  return true;
}

bool CanvasCommandExecutor::layerMove(const Json& p, bool revert) {
  const std::optional<int> from = payload::intOf(p, "from");
  const std::optional<int> to = payload::intOf(p, "to");
  if (!from || !to) return false;
  DesignLayerList& owner = ownerListFor(p);
  host_.mutate([&] { moveDesignLayer(owner, revert ? *to : *from, revert ? *from : *to); });
  return true;
}

bool CanvasCommandExecutor::imageFlip(const Json& p) {
  const ImageElementPtr image = host_.findImageById(payload::idOf(p, "imageId"));
  if (!image) return false;
  const bool horizontal = payload::boolOr(p, "horizontal", true);
  host_.mutate([&] {
    if (horizontal) {
      image->flipX = !image->flipX;
    } else {
      image->flipY = !image->flipY;
    }
    host_.bumpImageHandles();
  });
  return true;
}

bool CanvasCommandExecutor::imageTransform(const Json& p, bool revert) {
  const ImageElementPtr image = host_.findImageById(payload::idOf(p, "imageId"));
  const Json& side = payload::at(p, revert ? "before" : "after");
  if (!image || !side.is_object()) return false;
  const double x = payload::realOf(side, "x").value_or(image->position.x());
  const double y = payload::realOf(side, "y").value_or(image->position.y());
  const double w = payload::realOf(side, "w").value_or(image->size.width());
  const double h = payload::realOf(side, "h").value_or(image->size.height());
  const std::optional<double> rot = payload::realOf(side, "rot");
  host_.mutate([&] {
    image->position = QPointF(x, y);
    image->size = QSizeF(w, h);
    if (rot) image->rotation = *rot;
    host_.bumpImageHandles();
  });
  return true;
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
  const std::string& kind = command.t();
  const Json& p = command.p();
  try {
    if (kind == "stroke.add") {
      const DesignLayerPtr layer = host_.findLayerById(payload::idOf(p, "layerId"));
      return layer &&
             holdsEvery(layer->strokes, payload::at(p, "strokes"), CanvasElementForms::strokeMatches) &&
             holdsEvery(layer->machineStrokes, payload::at(p, "machine"),
                        CanvasElementForms::machineStrokeMatches);
    }
    if (kind == "text.add" || kind == "text.replace") {
      const DesignLayerPtr layer = host_.findLayerById(payload::idOf(p, "layerId"));
      const Json& text = payload::at(p, kind == "text.add" ? "text" : "after");
      return layer && holdsId(layer->texts, payload::idOf(text, "id"));
    }
    if (kind == "image.add" || kind == "image.remove") {
      const bool present = host_.findImageById(payload::idOf(payload::at(p, "image"), "id")) != nullptr;
      return kind == "image.add" ? present : !present;
    }
    if (kind == "image.flip" || kind == "image.transform" || kind == "image.raster") {
      return host_.findImageById(payload::idOf(p, "imageId")) != nullptr;
    }
    if (kind == "image.geom") {
      const Json& items = payload::at(p, "items");
      if (!items.is_array()) return false;
      return std::all_of(items.begin(), items.end(), [&](const Json& item) {
        return !item.is_object() || host_.findImageById(payload::idOf(item, "imageId")) != nullptr;
      });
    }
    if (kind == "layer.list") {
      const Json& ops = payload::at(p, "ops");
      if (!ops.is_array()) return false;
      return std::all_of(ops.begin(), ops.end(), [&](const Json& op) {
        const QString which = payload::idOf(op, "op");
        const bool present = host_.findLayerById(payload::idOf(op, "layerId")) != nullptr;
        if (which == QStringLiteral("insert") || which == QStringLiteral("move")) return present;
        return !present;
      });
    }
    if (kind == "layer.content" || kind == "layer.props") {
      const DesignLayerPtr layer = host_.findLayerById(payload::idOf(p, "layerId"));
      if (!layer) return false;
      return kind == "layer.props" || (showsDiff(*layer, p, "strokes") && showsDiff(*layer, p, "machine") &&
                                       showsDiff(*layer, p, "texts") && showsDiff(*layer, p, "images"));
    }
    if (kind == "layer.batch") {
      const Json& cmds = payload::at(p, "cmds");
      if (!cmds.is_array()) return false;
      return std::all_of(cmds.begin(), cmds.end(), [&](const Json& entry) {
        const std::optional<CanvasCommand> step = CanvasCommand::fromJson(entry);
        return step && showsEffect(*step);
      });
    }
    // Moves and the active state leave nothing to look for.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<CanvasCommandPtr> CanvasCommandExecutor::tailShownByDocument(
    const std::vector<CanvasCommandPtr>& commands) {
  size_t end = commands.size();
  while (end > 0 && !showsEffect(*commands[end - 1])) --end;
  size_t begin = end;
  while (begin > 0 && showsEffect(*commands[begin - 1])) --begin;
  if (end < commands.size() || begin > 0) {
    logLine(kTag, QStringLiteral("log e documento non combaciano: tenuti %1 comandi su %2")
                      .arg(end - begin)
                      .arg(commands.size()));
  }
  return {commands.begin() + std::ptrdiff_t(begin), commands.begin() + std::ptrdiff_t(end)};
}

}  // namespace orv::ui
