#include "orv_canvas_ui/src/features/design/workspace/controllers/workspace_select_controller.h"

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/unified_hud_state.h"
#include "orv_canvas_ui/src/widgets/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popup_segnaposto.h"

namespace orv::ui {
namespace {

void call(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

void WorkspaceSelectController::_applySelectMode(const QString& mode) {
  const std::shared_ptr<DesignScreenBridge> b = s_.container.read(designScreenBridgeProvider);
  static const QStringList kRaster{"rectangle", "oval", "freehand", "wand"};
  if (kRaster.contains(mode)) {
    call(b->enterUniversalSelect);
    if (b->setSelectRasterMode) b->setSelectRasterMode(mode);
  } else if (mode == QLatin1String("sym_v")) {
    call(b->toggleSymmetryVertical);
  } else if (mode == QLatin1String("sym_h")) {
    call(b->toggleSymmetryHorizontal);
  } else if (mode == QLatin1String("sym_radial")) {
    call(b->toggleSymmetryRadial);
  } else if (mode == QLatin1String("sym_edit")) {
    call(b->toggleSymmetryEdit);
  } else if (mode == QLatin1String("sym_both")) {
    // Both axes end on: only the missing one is toggled.
    const bool vertical = b->symmetryVertical;
    const bool horizontal = b->symmetryHorizontal;
    if (!vertical) call(b->toggleSymmetryVertical);
    if (!horizontal) call(b->toggleSymmetryHorizontal);
  } else if (mode == QLatin1String("sym_off")) {
    call(b->clearSymmetry);
  } else if (mode == QLatin1String("sym_prospettiva")) {
    call(b->togglePerspective);
  }
  s_.container.notifier(unifiedHudProvider)->hideHalfMoon();
  s_.haptics().impact(HapticImpact::light);
}

void WorkspaceSelectController::_apriStrumentoStencil(const std::shared_ptr<WidgetKey>& anchor, bool) {
  static const QString kId = QStringLiteral("stencil");
  if (const auto open = ManicoPopupSpostabile::apertoPer(kId)) {
    open->chiudi();
    if (anchor) return;
  }
  apriChiudiPopupSegnaposto(kId, QStringLiteral("workspace.side_stencil"), anchor.get(), s_.widget, 400);
}

}  // namespace orv::ui
