#include "orv_canvas_ui/src/features/design/canvas_command_structural_ops.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/canvas_payload_reader.h"
#include "orv_canvas_ui/src/features/design/canvas_structural_commands.h"
#include "platform/src/logger.h"

namespace orv::ui::CanvasCommandStructuralOps {

namespace {

using payload::at;

bool holdsLayer(const DesignLayerList& list, const DesignLayerPtr& layer) {
  return std::find(list.begin(), list.end(), layer) != list.end();
}

bool sameId(const QString& id, const Json& recorded) {
  return id == payload::idOf(recorded, "id");
}

// The entries under the key that are objects, in order.
std::vector<const Json*> entries(const Json& diff, const char* key) {
  std::vector<const Json*> out;
  const Json& list = at(diff, key);
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    if (entry.is_object()) out.push_back(&entry);
  }
  return out;
}

// Applies one element diff to one list. An element is taken out only when it is the
// recorded one: at its recorded position, else the first match elsewhere. An entry that
// matches nothing is skipped and makes the result false.
template <typename T, typename Decode, typename Matches, typename Removed>
bool splice(std::vector<T>& list, const Json* diff, Decode decode, Matches matches, bool revert,
            Removed removed, std::vector<std::pair<T, const Json*>>* inserted = nullptr) {
  if (!diff) return true;
  const std::vector<const Json*> out = entries(*diff, revert ? "added" : "removed");
  const std::vector<const Json*> in = entries(*diff, revert ? "removed" : "added");
  // Decoded first, so that a malformed element changes nothing.
  std::vector<std::pair<int, T>> decoded;
  for (const Json* entry : in) {
    if (!at(*entry, "v").is_object()) continue;
    decoded.emplace_back(payload::intOr(*entry, "i", -1), decode(at(*entry, "v")));
    if (inserted) inserted->emplace_back(decoded.back().second, &at(*entry, "v"));
  }
  bool allFound = true;
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    const int i = payload::intOr(**it, "i", -1);
    const Json& recorded = at(**it, "v");
    size_t position = list.size();
    if (i >= 0 && size_t(i) < list.size() && matches(*list[size_t(i)], recorded)) {
      position = size_t(i);
    } else {
      const auto found =
          std::find_if(list.begin(), list.end(), [&](const T& e) { return matches(*e, recorded); });
      position = size_t(found - list.begin());
    }
    if (position == list.size()) {
      allFound = false;
      continue;
    }
    removed(list[position]);
    list.erase(list.begin() + std::ptrdiff_t(position));
  }
  for (auto& [i, element] : decoded) {
    const size_t at = i < 0 ? list.size() : std::min(size_t(i), list.size());
    list.insert(list.begin() + std::ptrdiff_t(at), std::move(element));
  }
  return allFound;
}

bool layerList(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const Json& ops = at(p, "ops");
  if (!ops.is_array() || ops.empty()) return false;
  if (!std::all_of(ops.begin(), ops.end(), [](const Json& op) { return op.is_object(); })) return false;
  CanvasCommandHost& host = executor.host();
  DesignLayerList& owner = executor.ownerListFor(p);
  // Layers rebuilt before the change, so a malformed one changes nothing.
  std::vector<DesignLayerPtr> rebuilt(ops.size());
  for (size_t k = 0; k < ops.size(); ++k) {
    const QString op = payload::idOf(ops[k], "op");
    const bool inserting = op == (revert ? QStringLiteral("remove") : QStringLiteral("insert"));
    if (inserting && at(ops[k], "layer").is_object())
      rebuilt[k] = CanvasStructuralCommands::decodeLayerFull(at(ops[k], "layer"));
  }
  bool result = true;
  host.mutate([&] {
    for (size_t n = 0; n < ops.size(); ++n) {
      const size_t k = revert ? ops.size() - 1 - n : n;
      const Json& op = ops[k];
      const QString kind = payload::idOf(op, "op");
      const int index = payload::intOr(op, "index", -1);
      const int length = int(owner.length());
      if (kind == QStringLiteral("move")) {
        const int to = payload::intOr(op, "to", -1);
        if (index >= 0 && index < length && to >= 0 && to < length) {
          moveDesignLayer(owner, revert ? to : index, revert ? index : to);
        } else {
          result = false;
        }
      } else if (kind == (revert ? QStringLiteral("remove") : QStringLiteral("insert"))) {
        if (!rebuilt[k]) {
          result = false;
        } else if (!host.findLayerById(rebuilt[k]->id)) {
          owner.insert(size_t(std::clamp(index, 0, length)), rebuilt[k]);
        }
      } else {
        const QString layerId = payload::idOf(op, "layerId");
        const auto found = std::find_if(owner.begin(), owner.end(),
                                        [&](const DesignLayerPtr& layer) { return layer->id == layerId; });
        if (found == owner.end()) continue;
        if (owner.length() > 1) {
          owner.removeAt(size_t(found - owner.begin()));
        } else {
          result = false;
        }
      }
    }
    host.clampActiveLayerIndex();
  });
  for (size_t k = 0; k < ops.size(); ++k) {
    const DesignLayerPtr& layer = rebuilt[k];
    if (!layer || !holdsLayer(owner, layer)) continue;
    const Json& records = at(at(ops[k], "layer"), "images");
    for (size_t j = 0; j < layer->images.size() && records.is_array() && j < records.size(); ++j) {
      if (records[j].is_object()) host.rehydrateImagePixels(layer->images[j], records[j], layer->id);
    }
  }
  host.invalidateAllLayers();
  host.bumpImageHandles();
  return result;
}

bool layerContent(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  CanvasCommandHost& host = executor.host();
  const DesignLayerPtr layer = host.findLayerById(payload::idOf(p, "layerId"));
  if (!layer) return false;
  auto diff = [&](const char* key) { return at(p, key).is_object() ? &at(p, key) : nullptr; };
  const Json* strokes = diff("strokes");
  const Json* machine = diff("machine");
  const Json* texts = diff("texts");
  const Json* images = diff("images");
  // Worked on copies and swapped in at once, so a malformed element changes nothing.
  std::vector<DrawStrokePtr> newStrokes = layer->strokes;
  std::vector<MachineStrokePtr> newMachine = layer->machineStrokes;
  std::vector<TextElementPtr> newTexts = layer->texts;
  std::vector<ImageElementPtr> newImages = layer->images;
  std::vector<ImageElementPtr> taken;
  std::vector<std::pair<ImageElementPtr, const Json*>> placed;
  auto none = [](const auto&) {};
  bool found = splice(newStrokes, strokes, CanvasElementForms::decodeStroke,
                      CanvasElementForms::strokeMatches, revert, none);
  found = splice(newMachine, machine, CanvasElementForms::decodeMachineStroke,
                 CanvasElementForms::machineStrokeMatches, revert, none) &&
          found;
  found = splice(
              newTexts, texts, CanvasElementForms::decodeText,
              [](const TextElement& t, const Json& v) { return sameId(t.id, v); }, revert, none) &&
          found;
  found = splice(
              newImages, images, CanvasElementForms::decodeImage,
              [](const ImageElement& i, const Json& v) { return sameId(i.id, v); }, revert,
              [&](const ImageElementPtr& image) { taken.push_back(image); }, &placed) &&
          found;
  host.mutate([&] {
    layer->strokes = std::move(newStrokes);
    layer->machineStrokes = std::move(newMachine);
    layer->texts = std::move(newTexts);
    layer->images = std::move(newImages);
    for (const ImageElementPtr& image : taken) {
      host.deselectImage(image->id);
      image->image.reset();
    }
  });
  for (const auto& [image, record] : placed) host.rehydrateImagePixels(image, *record, layer->id);
  if (strokes || machine) {
    host.invalidateLayer(layer->id, true);
  } else if (texts) {
    host.invalidateLayer(layer->id, false);
  } else if (images) {
    host.invalidateImageOnlyLayer(layer->id);
  }
  if (images) host.bumpImageHandles();
  return found;
}

bool layerProps(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  CanvasCommandHost& host = executor.host();
  const DesignLayerPtr layer = host.findLayerById(payload::idOf(p, "layerId"));
  const Json& side = at(p, revert ? "before" : "after");
  if (!layer || !side.is_object()) return false;
  const DesignLayerPtr header = CanvasCommandCodec::decodeLayerHeader(side);
  host.mutate([&] {
    layer->name = header->name;
    layer->visible = header->visible;
    layer->opacity = header->opacity;
    layer->blendMode = header->blendMode;
    layer->alphaLock = header->alphaLock;
    layer->clippingMask = header->clippingMask;
    layer->isReferenceLayer = header->isReferenceLayer;
    layer->groupId = header->groupId;
    layer->opacitaGruppo = header->opacitaGruppo;
    layer->fusioneGruppo = header->fusioneGruppo;
    layer->layerKind = header->layerKind;
    layer->parentLayerId = header->parentLayerId;
  });
  host.invalidateLayer(layer->id, false);
  return true;
}

void applyPose(ImageElement& image, const Json& pose) {
  if (payload::has(pose, "x") || payload::has(pose, "y")) {
    image.position = QPointF(payload::realOf(pose, "x").value_or(image.position.x()),
                             payload::realOf(pose, "y").value_or(image.position.y()));
  }
  if (payload::has(pose, "w") || payload::has(pose, "h")) {
    image.size = QSizeF(payload::realOf(pose, "w").value_or(image.size.width()),
                        payload::realOf(pose, "h").value_or(image.size.height()));
  }
  if (const auto rot = payload::realOf(pose, "rot")) image.rotation = *rot;
  if (at(pose, "flipX").is_boolean()) image.flipX = at(pose, "flipX").get<bool>();
  if (at(pose, "flipY").is_boolean()) image.flipY = at(pose, "flipY").get<bool>();
  if (const auto opacity = payload::realOf(pose, "opacity")) image.opacity = *opacity;
}

bool imageGeom(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const Json& items = at(p, "items");
  if (!items.is_array() || items.empty()) return false;
  CanvasCommandHost& host = executor.host();
  std::vector<QString> layers;
  bool applied = false;
  host.mutate([&] {
    for (const Json& item : items) {
      if (!item.is_object()) continue;
      const ImageElementPtr image = host.findImageById(payload::idOf(item, "imageId"));
      const Json& side = at(item, revert ? "before" : "after");
      if (!image || !side.is_object()) continue;
      applyPose(*image, side);
      const QString layerId = payload::idOf(item, "layerId");
      if (!layerId.isEmpty() && std::find(layers.begin(), layers.end(), layerId) == layers.end()) {
        layers.push_back(layerId);
      }
      applied = true;
    }
    host.bumpImageHandles();
  });
  for (const QString& layerId : layers) host.invalidateImageOnlyLayer(layerId);
  return applied;
}

bool docActive(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const Json& side = at(p, revert ? "before" : "after");
  if (!side.is_object()) return false;
  CanvasCommandHost& host = executor.host();
  const int sheet = payload::intOr(p, "sheet", 0);
  const std::optional<int> layer =
      at(side, "layer").is_number() ? payload::intOf(side, "layer") : std::nullopt;
  const std::optional<QString> image = payload::stringOf(side, "image");
  const bool clearLayers = payload::boolOr(p, "clearLayers", false);
  host.mutate([&] {
    if (layer) host.setActiveLayerIndex(sheet, *layer);
    host.setSelectedImage(image, clearLayers);
  });
  return true;
}

bool batch(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const Json& cmds = at(p, "cmds");
  if (!cmds.is_array() || cmds.empty()) return false;
  std::vector<CanvasCommand> steps;
  steps.reserve(cmds.size());
  for (const Json& entry : cmds) {
    std::optional<CanvasCommand> step = CanvasCommand::fromJson(entry);
    if (!step) return false;
    steps.push_back(std::move(*step));
  }
  bool result = true;
  for (size_t n = 0; n < steps.size(); ++n) {
    const CanvasCommand& step = steps[revert ? steps.size() - 1 - n : n];
    if (!executor._run(step, revert)) {
      logLine(u"[structural_ops] ",
              QStringLiteral("passo di batch non applicabile: ") + QString::fromStdString(step.t()));
      result = false;
    }
  }
  return result;
}

}  // namespace

bool handles(const std::string& kind) {
  return kind == "layer.list" || kind == "layer.content" || kind == "layer.props" || kind == "image.geom" ||
         kind == "doc.active" || kind == "layer.batch";
}

bool runStructuralCommand(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  const std::string& kind = command.t();
  const Json& p = command.p();
  if (kind == "layer.list") return layerList(executor, p, revert);
  if (kind == "layer.content") return layerContent(executor, p, revert);
  if (kind == "layer.props") return layerProps(executor, p, revert);
  if (kind == "image.geom") return imageGeom(executor, p, revert);
  if (kind == "doc.active") return docActive(executor, p, revert);
  if (kind == "layer.batch") return batch(executor, p, revert);
  return false;
}

}  // namespace orv::ui::CanvasCommandStructuralOps
