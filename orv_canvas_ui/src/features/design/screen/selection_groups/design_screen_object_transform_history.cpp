#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"

#include <QHash>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace SC = CanvasStructuralCommands;
using LayerCopies = QHash<QString, DesignLayerPtr>;

// New stroke and image objects for the content of `from`, laid into `into`. The images keep
// their ids, so later steps that name an image still find it.
void restoreContent(DesignLayer& into, const DesignLayer& from) {
  const DesignLayerPtr copy = copiaPerLaStoria(from);
  into.strokes = copy->strokes;
  into.machineStrokes = copy->machineStrokes;
  into.images = copy->images;
}

// Each copy goes into the layer of its id, on whichever sheet it now is; a layer gone since
// is skipped.
void restoreLayers(DesignScreenState& s, const LayerCopies& copies) {
  DesignScreenCommandHost host(s);
  std::vector<QString> restored;
  host.mutate([&] {
    for (auto it = copies.begin(); it != copies.end(); ++it) {
      if (const DesignLayerPtr layer = host.findLayerById(it.key())) {
        restoreContent(*layer, **it);
        restored.push_back(it.key());
      }
    }
    CanvasStateAccessors a(s);
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
  });
  for (const QString& id : restored) DesignScreenRaster(s)._invalidateLayerCache(id, true);
}

}  // namespace

template <typename T>
std::optional<Json> DesignScreenLayersMgmt::_fullReplaceDiff(const std::vector<T>& before,
                                                             const std::vector<T>& after,
                                                             const std::function<Json(const T&)>& encode) {
  if (before.empty() && after.empty()) return std::nullopt;
  auto encodeAll = [&](const std::vector<T>& list) {
    Json out = Json::array();
    for (const T& element : list) out.push_back(encode(element));
    return out;
  };
  const Json encodedBefore = encodeAll(before);
  const Json encodedAfter = encodeAll(after);
  if (encodedBefore.dump() == encodedAfter.dump()) return std::nullopt;
  auto indexed = [](const Json& list) {
    Json out = Json::array();
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Json{{"i", i}, {"v", list[i]}});
    return out;
  };
  Json diff = Json::object();
  diff["removed"] = indexed(encodedBefore);
  diff["added"] = indexed(encodedAfter);
  return diff;
}

template std::optional<Json> DesignScreenLayersMgmt::_fullReplaceDiff<DrawStrokePtr>(
    const std::vector<DrawStrokePtr>&, const std::vector<DrawStrokePtr>&,
    const std::function<Json(const DrawStrokePtr&)>&);
template std::optional<Json> DesignScreenLayersMgmt::_fullReplaceDiff<MachineStrokePtr>(
    const std::vector<MachineStrokePtr>&, const std::vector<MachineStrokePtr>&,
    const std::function<Json(const MachineStrokePtr&)>&);

CanvasCommandPtr DesignScreenLayersMgmt::_objectTransformCommand(const LayerCopies& before) {
  DesignScreenTypedHistory history(s_);
  if (!s_._typedHistoryOn || !history._historyBundleFolder()) return nullptr;
  const int sheet = history._historySheetIndex();
  DesignScreenCommandHost host(s_);
  std::vector<CanvasCommandPtr> commands;
  Json items = Json::array();
  for (auto it = before.begin(); it != before.end(); ++it) {
    const DesignLayer& old = **it;
    const DesignLayerPtr now = host.findLayerById(it.key());
    if (!now || now->images.size() != old.images.size()) return nullptr;
    const std::optional<Json> strokes = _fullReplaceDiff<DrawStrokePtr>(
        old.strokes, now->strokes,
        [](const DrawStrokePtr& s) { return OrvCanvasProjectCodec::encodeStrokeForHistory(*s); });
    const std::optional<Json> machine = _fullReplaceDiff<MachineStrokePtr>(
        old.machineStrokes, now->machineStrokes,
        [](const MachineStrokePtr& s) { return OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*s); });
    if (strokes || machine) {
      commands.push_back(SC::layerContent(now->id, sheet, strokes, machine, std::nullopt, std::nullopt));
    }
    // The copies' images have ids of their own: a moved image is the one at the same place.
    for (std::size_t i = 0; i < now->images.size(); ++i) {
      if (std::optional<std::pair<Json, Json>> pose = SC::poseDiff(*old.images[i], *now->images[i])) {
        items.push_back(Json{{"imageId", now->images[i]->id},
                             {"layerId", now->id},
                             {"before", std::move(pose->first)},
                             {"after", std::move(pose->second)}});
      }
    }
  }
  if (!items.empty()) commands.push_back(SC::imageGeom(std::move(items)));
  return SC::collapse(commands);
}

void DesignScreenLayersMgmt::_commitObjectTransformHistory(bool soloCallbacks,
                                                           std::function<void(bool)> dopo) {
  const LayerCopies before = s_._livelliPrimaDelGesto;
  const std::optional<QHash<QString, TestoPresoPrima>> texts = s_._testiPresiPrima;
  s_._livelliPrimaDelGesto.clear();
  s_._testiPresiPrima.reset();
  if (!s_._objectTransformChanged || before.isEmpty()) return;
  s_._objectTransformChanged = false;
  DesignScreenSelezioneRettangolo selection(s_);
  const TestiDopoIlGesto textsAfter = texts ? selection._testiDopoIlGesto(*texts) : TestiDopoIlGesto{};
  DesignScreenCommandHost host(s_);
  LayerCopies after;
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (const DesignLayerPtr layer = host.findLayerById(it.key()))
      after.insert(it.key(), copiaPerLaStoria(*layer));
  }
  if (after.isEmpty()) return;
  DesignScreenState* state = &s_;
  const auto apply = [state, texts, textsAfter, dopo](const LayerCopies& layers, bool asBefore) {
    restoreLayers(*state, layers);
    if (texts) DesignScreenSelezioneRettangolo(*state)._rimettiTestiDelGesto(*texts, textsAfter, asBefore);
    if (dopo) dopo(asBefore);
  };
  auto undo = [apply, before] { apply(before, true); };
  auto redo = [apply, after] { apply(after, false); };
  CanvasCommandPtr command = soloCallbacks ? nullptr : _objectTransformCommand(before);
  if (command && texts) {
    std::optional<std::vector<CanvasCommandPtr>> textCommands =
        selection._comandiTestiDelGesto(*texts, textsAfter);
    if (textCommands) {
      textCommands->insert(textCommands->begin(), command);
      command = CanvasStructuralCommands::collapse(*textCommands);
    } else {
      command = nullptr;
    }
  }
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo));
    return;
  }
  _commitHistory(std::move(undo), std::move(redo));
}

}  // namespace orv::ui
