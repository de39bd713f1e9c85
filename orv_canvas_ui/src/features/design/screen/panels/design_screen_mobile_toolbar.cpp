#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_mobile_toolbar.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layers_sheet.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

constexpr int kMerge = 1;

// The rows follow every change of the editor while the sheet is up.
void followTheEditor(DesignLayersSheet* sheet, const std::shared_ptr<ValueNotifier<int>>& tick) {
  const QPointer<DesignLayersSheet> alive(sheet);
  const ChangeNotifier::ListenerId id = tick->addListener([alive] {
    if (alive) alive->refresh();
  });
  QObject::connect(sheet, &QObject::destroyed, [weak = std::weak_ptr<ValueNotifier<int>>(tick), id] {
    if (const std::shared_ptr<ValueNotifier<int>> t = weak.lock()) t->removeListener(id);
  });
}

}  // namespace

QFuture<void> DesignScreenMobileToolbar::_showLayersSheet() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto build = [&](CanvasDialogClose<int> close) -> QWidget* {
    DesignLayersSheetCallbacks callbacks;
    callbacks.layerIds = [state, alive] {
      std::vector<QString> ids;
      if (!alive.isAlive()) return ids;
      if (const DesignLayerListPtr layers = CanvasStateAccessors(*state)._docLayers()) {
        for (const DesignLayerPtr& layer : *layers) ids.push_back(layer->id);
      }
      return ids;
    };
    callbacks.buildRow = [state, alive](int index, QWidget* parent) -> DesignLayerTile* {
      if (!alive.isAlive()) return nullptr;
      return DesignScreenLayerPanel(*state)._buildLayerTile(index, nullptr, parent);
    };
    callbacks.onAdd = [state, alive] {
      if (alive.isAlive()) DesignScreenLayersMgmt(*state)._addLayer();
    };
    callbacks.onMerge = [close] { close(kMerge); };
    callbacks.onReorder = [state, alive](int from, int to) {
      if (alive.isAlive()) DesignScreenLayersMgmt(*state)._reorderLayer(from, to);
    };
    auto* sheet = new DesignLayersSheet(std::move(callbacks));
    followTheEditor(sheet, s_._canvasRepaintTick);
    return sheet;
  };
  QFuture<std::optional<int>> closed =
      showCanvasSheet<int>(s_._screenWidget, build, OrvColors::orvCard(s_._screenWidget),
                           DesignScreenLayerPanel::kSheetCornerRadius);
  return closed.then(QCoreApplication::instance(), [state, alive](const std::optional<int>& value) {
    if (alive.isAlive() && value == kMerge) DesignScreenLayerPanel(*state)._mergeLayers();
  });
}

}  // namespace orv::ui
