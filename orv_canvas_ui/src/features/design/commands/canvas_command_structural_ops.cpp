#include "orv_canvas_ui/src/features/design/commands/canvas_command_structural_ops.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasCommandStructuralOps {

namespace {

using payload::at;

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

// Whether every entry of the diff's lists carries its element.
bool entriesWhole(const Json& diff) {
  for (const char* key : {"added", "removed"}) {
    for (const Json* entry : entries(diff, key)) {
      if (!at(*entry, "v").is_object()) return false;
    }
  }
  return true;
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

// One operation of a layer list step, read whole before the document changes.
struct LayerListOp {
  enum class Kind { move, insert, remove };
  Kind kind = Kind::remove;
  int index = -1;
  int to = -1;
  QString layerId;
  DesignLayerPtr layer;  // inserting: the layer rebuilt from its record, or none
  const Json* images = nullptr;
};

// Nothing when the list is missing, empty or holds a non-object; CommandTypeError for a
// value of the wrong type anywhere in it.
std::optional<std::vector<LayerListOp>> decodeLayerListOps(const Json& p, bool revert) {
  const Json& ops = at(p, "ops");
  if (!ops.is_array() || ops.empty()) return std::nullopt;
  std::vector<LayerListOp> out;
  out.reserve(ops.size());
  for (const Json& op : ops) {
    if (!op.is_object()) return std::nullopt;
    const QString name = payload::idOf(op, "op");
    LayerListOp decoded;
    decoded.index = payload::intOr(op, "index", -1);
    if (name == QStringLiteral("move")) {
      decoded.kind = LayerListOp::Kind::move;
      decoded.to = payload::intOr(op, "to", -1);
    } else if (name == (revert ? QStringLiteral("remove") : QStringLiteral("insert"))) {
      decoded.kind = LayerListOp::Kind::insert;
      if (at(op, "layer").is_object()) {
        decoded.layer = CanvasStructuralCommands::decodeLayerFull(at(op, "layer"));
        decoded.images = &at(at(op, "layer"), "images");
      }
    } else {
      decoded.layerId = payload::idOf(op, "layerId");
    }
    out.push_back(std::move(decoded));
  }
  return out;
}

// False when an operation cannot be taken (it is skipped, the others are taken). The id of a
// layer the operation put in or took out is added to `changed`; a move sets `moved`.
bool runLayerListOp(CanvasCommandHost& host, DesignLayerList& owner, const LayerListOp& op, bool revert,
                    std::vector<QString>& changed, bool& moved) {
  const int length = int(owner.length());
  switch (op.kind) {
    case LayerListOp::Kind::move:
      if (op.index < 0 || op.index >= length || op.to < 0 || op.to >= length) return false;
      moveDesignLayer(owner, revert ? op.to : op.index, revert ? op.index : op.to);
      moved = true;
      return true;
    case LayerListOp::Kind::insert:
      if (!op.layer) return false;
      if (!host.findLayerById(op.layer->id)) {
        owner.insert(size_t(std::clamp(op.index, 0, length)), op.layer);
        changed.push_back(op.layer->id);
      }
      return true;
    case LayerListOp::Kind::remove: {
      const auto found = std::find_if(owner.begin(), owner.end(),
                                      [&](const DesignLayerPtr& layer) { return layer->id == op.layerId; });
      if (found == owner.end()) return true;
      if (owner.length() <= 1) return false;
      owner.removeAt(size_t(found - owner.begin()));
      changed.push_back(op.layerId);
      return true;
    }
  }
  return false;
}

bool layerList(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const std::optional<std::vector<LayerListOp>> ops = decodeLayerListOps(p, revert);
  if (!ops) return false;
  CanvasCommandHost& host = executor.host();
  DesignLayerList& owner = executor.ownerListFor(p);
  bool result = true;
  std::vector<QString> changed;
  bool moved = false;
  host.mutate([&] {
    // A step that replaced every layer removes the last one before the others come back
    // on undo: that removal waits until the list holds more than it.
    std::vector<const LayerListOp*> waiting;
    for (size_t n = 0; n < ops->size(); ++n) {
      const LayerListOp& op = (*ops)[revert ? ops->size() - 1 - n : n];
      if (op.kind == LayerListOp::Kind::remove && owner.length() <= 1) {
        waiting.push_back(&op);
        continue;
      }
      result = runLayerListOp(host, owner, op, revert, changed, moved) && result;
    }
    for (const LayerListOp* op : waiting)
      result = runLayerListOp(host, owner, *op, revert, changed, moved) && result;
    host.clampActiveLayerIndex();
  });
  for (const LayerListOp& op : *ops) {
    if (!op.layer || !holdsLayer(owner, op.layer) || !op.images->is_array()) continue;
    const Json& records = *op.images;
    for (size_t j = 0; j < op.layer->images.size() && j < records.size(); ++j) {
      if (records[j].is_object()) host.rehydrateImagePixels(op.layer->images[j], records[j], op.layer->id);
    }
  }
  // Put in or taken out, a layer changes nothing of the others: they keep their pixels, and
  // only its own are made again (a whole sheet of layers replayed took seconds).
  if (moved) {
    host.invalidateAllLayers();
  } else {
    for (const QString& id : changed) host.invalidateLayer(id, true);
  }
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
  for (const Json* d : {strokes, machine, texts, images}) {
    if (d && !entriesWhole(*d)) return false;
  }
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

// The fields of an image pose that are present.
struct ImagePose {
  bool hasPosition = false, hasSize = false;
  std::optional<double> x, y, w, h, rot, opacity;
  std::optional<bool> flipX, flipY;
};

ImagePose decodePose(const Json& pose) {
  ImagePose out;
  out.hasPosition = payload::has(pose, "x") || payload::has(pose, "y");
  out.hasSize = payload::has(pose, "w") || payload::has(pose, "h");
  out.x = payload::realOf(pose, "x");
  out.y = payload::realOf(pose, "y");
  out.w = payload::realOf(pose, "w");
  out.h = payload::realOf(pose, "h");
  out.rot = payload::realOf(pose, "rot");
  out.opacity = payload::realOf(pose, "opacity");
  if (at(pose, "flipX").is_boolean()) out.flipX = at(pose, "flipX").get<bool>();
  if (at(pose, "flipY").is_boolean()) out.flipY = at(pose, "flipY").get<bool>();
  return out;
}

void applyPose(ImageElement& image, const ImagePose& pose) {
  if (pose.hasPosition) {
    image.position = QPointF(pose.x.value_or(image.position.x()), pose.y.value_or(image.position.y()));
  }
  if (pose.hasSize)
    image.size = QSizeF(pose.w.value_or(image.size.width()), pose.h.value_or(image.size.height()));
  if (pose.rot) image.rotation = *pose.rot;
  if (pose.flipX) image.flipX = *pose.flipX;
  if (pose.flipY) image.flipY = *pose.flipY;
  if (pose.opacity) image.opacity = *pose.opacity;
}

struct PosedImage {
  ImageElementPtr image;
  ImagePose pose;
  QString layerId;
};

bool imageGeom(CanvasCommandExecutor& executor, const Json& p, bool revert) {
  const Json& items = at(p, "items");
  if (!items.is_array() || items.empty()) return false;
  CanvasCommandHost& host = executor.host();
  // Every pose read before the first is applied, so a malformed one changes nothing.
  std::vector<PosedImage> posed;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    const ImageElementPtr image = host.findImageById(payload::idOf(item, "imageId"));
    const Json& side = at(item, revert ? "before" : "after");
    if (!image || !side.is_object()) continue;
    posed.push_back({image, decodePose(side), payload::idOf(item, "layerId")});
  }
  std::vector<QString> layers;
  for (const PosedImage& entry : posed) {
    if (!entry.layerId.isEmpty() && std::find(layers.begin(), layers.end(), entry.layerId) == layers.end()) {
      layers.push_back(entry.layerId);
    }
  }
  host.mutate([&] {
    for (const PosedImage& entry : posed) applyPose(*entry.image, entry.pose);
    host.bumpImageHandles();
  });
  for (const QString& layerId : layers) host.invalidateImageOnlyLayer(layerId);
  return !posed.empty();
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
  std::vector<const CanvasCommand*> taken;
  for (size_t n = 0; n < steps.size(); ++n) {
    const CanvasCommand& step = steps[revert ? steps.size() - 1 - n : n];
    try {
      if (executor._run(step, revert)) {
        taken.push_back(&step);
        continue;
      }
    } catch (const CommandTypeError&) {
      // A malformed step refuses the whole batch: the steps taken are taken back.
      for (auto it = taken.rbegin(); it != taken.rend(); ++it) executor._run(**it, !revert);
      throw;
    }
    logLine(u"[structural_ops] ",
            QStringLiteral("passo di batch non applicabile: ") + QString::fromLatin1(step.t()));
    result = false;
  }
  return result;
}

}  // namespace

bool layerList(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return layerList(executor, command.p(), revert);
}

bool layerContent(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return layerContent(executor, command.p(), revert);
}

bool layerProps(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return layerProps(executor, command.p(), revert);
}

bool imageGeom(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return imageGeom(executor, command.p(), revert);
}

bool docActive(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return docActive(executor, command.p(), revert);
}

bool layerBatch(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return batch(executor, command.p(), revert);
}

}  // namespace orv::ui::CanvasCommandStructuralOps
