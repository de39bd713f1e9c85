// The texts an object gesture carries: how they stand after it, their history commands, and
// putting them back for an undo or a redo.

#include <algorithm>
#include <set>
#include <tuple>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

namespace orv::ui {
namespace {

using TestiPresi = QHash<QString, TestoPresoPrima>;

std::vector<TextElementPtr>::iterator firstWithId(std::vector<TextElementPtr>& texts, const QString& id) {
  return std::find_if(texts.begin(), texts.end(), [&](const TextElementPtr& t) { return t->id == id; });
}

// The carried texts by layer and by their index before the gesture: texts put back at
// their old indices one after the other, lowest first, land in their old order.
std::vector<TestiPresi::const_iterator> perIndice(const TestiPresi& prima) {
  std::vector<TestiPresi::const_iterator> out;
  for (auto it = prima.cbegin(); it != prima.cend(); ++it) out.push_back(it);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::tie(a->layerId, a->indice, a.key()) < std::tie(b->layerId, b->indice, b.key());
  });
  return out;
}

}  // namespace

TestiDopoIlGesto DesignScreenSelezioneRettangolo::_testiDopoIlGesto(const TestiPresi& prima) const {
  DesignScreenCommandHost host(s_);
  TestiDopoIlGesto dopo;
  for (auto it = prima.begin(); it != prima.end(); ++it) {
    std::optional<TextElement> now;
    if (const DesignLayerPtr layer = host.findLayerById(it->layerId)) {
      const auto last = std::find_if(layer->texts.rbegin(), layer->texts.rend(),
                                     [&](const TextElementPtr& t) { return t->id == it.key(); });
      if (last != layer->texts.rend()) now = **last;
    }
    dopo.insert(it.key(), std::move(now));
  }
  return dopo;
}

std::optional<std::vector<CanvasCommandPtr>> DesignScreenSelezioneRettangolo::_comandiTestiDelGesto(
    const TestiPresi& prima, const TestiDopoIlGesto& dopo) const {
  DesignScreenCommandHost host(s_);
  const int sheet = DesignScreenTypedHistory(s_)._historySheetIndex();
  std::vector<CanvasCommandPtr> commands;
  for (auto it = prima.begin(); it != prima.end(); ++it) {
    const std::optional<TextElement> after = dopo.value(it.key());
    if (!after || !it->scatto) return std::nullopt;
    if (after->geometriaIdenticaA(*it->scatto)) continue;
    int index = it->indice;
    if (const DesignLayerPtr layer = host.findLayerById(it->layerId)) {
      const auto found = firstWithId(layer->texts, it.key());
      if (found != layer->texts.end()) index = static_cast<int>(found - layer->texts.begin());
    }
    commands.push_back(CanvasCommands::textReplace(sheet, it->layerId, index, *it->scatto, *after));
  }
  return commands;
}

void DesignScreenSelezioneRettangolo::_rimettiTestiDelGesto(const TestiPresi& prima,
                                                            const TestiDopoIlGesto& dopo,
                                                            bool comeEranoPrima) {
  DesignScreenCommandHost host(s_);
  std::set<QString> touched;
  host.mutate([&] {
    for (const TestiPresi::const_iterator& it : perIndice(prima)) {
      const DesignLayerPtr layer = host.findLayerById(it->layerId);
      if (!layer) continue;
      touched.insert(layer->id);
      const std::optional<TextElement> value = comeEranoPrima ? it->scatto : dopo.value(it.key());
      const auto found = firstWithId(layer->texts, it.key());
      if (!value) {
        if (found != layer->texts.end()) layer->texts.erase(found);
      } else if (found == layer->texts.end()) {
        const int at = std::clamp(it->indice, 0, static_cast<int>(layer->texts.size()));
        layer->texts.insert(layer->texts.begin() + at, value->copia());
      } else {
        (*found)->assegnaDa(*value);
      }
    }
  });
  for (const QString& id : touched) DesignScreenRaster(s_)._invalidateLayerCache(id, true);
}

}  // namespace orv::ui
