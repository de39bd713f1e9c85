#include "orv_canvas_ui/src/features/design/commands/canvas_command_element_ops.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasCommandElementOps {

namespace {

constexpr QStringView kTag = u"[command_executor] ";

bool strokeAddApply(CanvasCommandExecutor& executor, const Json& p) {
  CanvasCommandHost& host = executor.host();
  const QString layerId = payload::idOf(p, "layerId");
  DesignLayerPtr layer = host.findLayerById(layerId);
  DesignLayerList& owner = executor.ownerListFor(p);
  if (!layer) {
    if (!payload::boolOr(p, "createdLayer", false) || !payload::at(p, "layer").is_object()) return false;
    layer = CanvasCommandCodec::decodeLayerHeader(payload::at(p, "layer"));
  }
  // Decoded before the change, so a malformed element changes nothing.
  const std::vector<DrawStrokePtr> strokes = CanvasElementForms::decodeStrokes(payload::at(p, "strokes"));
  const std::vector<MachineStrokePtr> machine =
      CanvasElementForms::decodeMachineStrokes(payload::at(p, "machine"));
  host.mutate([&] {
    if (!holdsLayer(owner, layer)) owner.add(layer);
    layer->strokes.insert(layer->strokes.end(), strokes.begin(), strokes.end());
    layer->machineStrokes.insert(layer->machineStrokes.end(), machine.begin(), machine.end());
  });
  host.invalidateLayer(layerId, true);
  return true;
}

bool strokeAddRevert(CanvasCommandExecutor& executor, const Json& p) {
  CanvasCommandHost& host = executor.host();
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host.findLayerById(layerId);
  if (!layer) return false;
  DesignLayerList& owner = executor.ownerListFor(p);
  const Json& strokes = payload::at(p, "strokes");
  const Json& machine = payload::at(p, "machine");
  const bool createdLayer = payload::boolOr(p, "createdLayer", false);
  // Machine strokes without a step of their own (a cancelled chunk's dots) may lie over the
  // command's: its own run goes, wherever it is, and theirs stay.
  const std::optional<size_t> hitsAt =
      CanvasElementForms::lastRunOfMachineStrokes(layer->machineStrokes, machine);
  if (!CanvasElementForms::endsWithStrokes(layer->strokes, strokes) || !hitsAt) {
    logLine(kTag, QStringLiteral("tratti del comando non in cima al livello ") + layerId);
    return false;
  }
  host.mutate([&] {
    const size_t drawn = strokes.is_array() ? strokes.size() : 0;
    for (size_t i = 0; i < drawn && !layer->strokes.empty(); ++i) layer->strokes.pop_back();
    const size_t hits = machine.is_array() ? machine.size() : 0;
    const auto first = layer->machineStrokes.begin() + static_cast<std::ptrdiff_t>(*hitsAt);
    layer->machineStrokes.erase(first, first + static_cast<std::ptrdiff_t>(hits));
    if (createdLayer && CanvasElementForms::layerIsEmpty(*layer) && owner.length() > 1) {
      owner.remove(layer);
      host.clampActiveLayerIndex();
    }
  });
  host.invalidateLayer(layerId, true);
  return true;
}

}  // namespace

bool strokeAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  return revert ? strokeAddRevert(executor, command.p()) : strokeAddApply(executor, command.p());
}

bool textAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  const Json& p = command.p();
  CanvasCommandHost& host = executor.host();
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host.findLayerById(layerId);
  const Json& text = payload::at(p, "text");
  if (!layer || !text.is_object()) return false;
  const TextElementPtr element = CanvasElementForms::decodeText(text);
  host.mutate([&] {
    if (!revert) {
      layer->texts.push_back(element);
    } else {
      std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == element->id; });
    }
  });
  host.invalidateLayer(layerId, false);
  return true;
}

bool textReplace(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  const Json& p = command.p();
  CanvasCommandHost& host = executor.host();
  const QString layerId = payload::idOf(p, "layerId");
  const DesignLayerPtr layer = host.findLayerById(layerId);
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
  host.mutate([&] { layer->texts[position] = into; });
  host.invalidateLayer(layerId, false);
  return true;
}

bool layerMove(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  const Json& p = command.p();
  const std::optional<int> from = payload::intOf(p, "from");
  const std::optional<int> to = payload::intOf(p, "to");
  if (!from || !to) return false;
  DesignLayerList& owner = executor.ownerListFor(p);
  executor.host().mutate([&] { moveDesignLayer(owner, revert ? *to : *from, revert ? *from : *to); });
  return true;
}

bool imageFlip(CanvasCommandExecutor& executor, const CanvasCommand& command, bool) {
  const Json& p = command.p();
  CanvasCommandHost& host = executor.host();
  const ImageElementPtr image = host.findImageById(payload::idOf(p, "imageId"));
  if (!image) return false;
  const bool horizontal = payload::boolOr(p, "horizontal", true);
  host.mutate([&] {
    if (horizontal) {
      image->flipX = !image->flipX;
    } else {
      image->flipY = !image->flipY;
    }
    host.bumpImageHandles();
  });
  return true;
}

bool imageTransform(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert) {
  const Json& p = command.p();
  CanvasCommandHost& host = executor.host();
  const ImageElementPtr image = host.findImageById(payload::idOf(p, "imageId"));
  const Json& side = payload::at(p, revert ? "before" : "after");
  if (!image || !side.is_object()) return false;
  const double x = payload::realOf(side, "x").value_or(image->position.x());
  const double y = payload::realOf(side, "y").value_or(image->position.y());
  const double w = payload::realOf(side, "w").value_or(image->size.width());
  const double h = payload::realOf(side, "h").value_or(image->size.height());
  const std::optional<double> rot = payload::realOf(side, "rot");
  host.mutate([&] {
    image->position = QPointF(x, y);
    image->size = QSizeF(w, h);
    if (rot) image->rotation = *rot;
    host.bumpImageHandles();
  });
  return true;
}

}  // namespace orv::ui::CanvasCommandElementOps
