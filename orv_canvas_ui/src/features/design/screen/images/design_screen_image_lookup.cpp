// Finding the sheet and the image under a point of the canvas scene.

#include <set>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/selection/canvas_selection_invariants.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {

std::optional<int> DesignScreenImageHelpers::_sheetIdxUnderCraft(QPointF scenePoint) const {
  const DesignScreenFloatingSheets sheets(s_);
  std::vector<std::optional<QRectF>> rectangles;
  for (int i = 0; i < static_cast<int>(s_._doc().sheets()->length()); ++i)
    rectangles.push_back(sheets._sheetCraftRectToccabile(i));
  return foglioSottoIlPunto(rectangles, scenePoint);
}

std::optional<ImageHit> DesignScreenImageHelpers::_hitTestAnySheetImageAtCraft(QPointF scenePoint) const {
  const DesignScreenFloatingSheets sheets(s_);
  const auto tryOn = [&](int index) -> std::optional<ImageHit> {
    const DesignLayerListPtr layers = s_._doc().layersForSheet(index);
    if (!layers || !sheets._sheetToccabile(index)) return std::nullopt;
    const std::vector<DesignLayerPtr> list = layers->items();
    const ImageElementPtr image = hitTestImage(list, scenePoint - sheets._sheetCraftOrigin(index));
    if (!image) return std::nullopt;
    ImageHit hit{image, 0, index};
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& images = list[i]->images;
      if (std::find(images.begin(), images.end(), image) != images.end())
        hit.layerIndex = static_cast<int>(i);
    }
    return hit;
  };
  const int active = s_._doc().activeSheetIndex();
  if (std::optional<ImageHit> hit = tryOn(active)) return hit;
  for (int i = static_cast<int>(s_._doc().sheets()->length()) - 1; i >= 0; --i) {
    if (i == active) continue;
    if (std::optional<ImageHit> hit = tryOn(i)) return hit;
  }
  return std::nullopt;
}

}  // namespace orv::ui
