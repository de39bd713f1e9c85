#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"

#include <QRectF>
#include <optional>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

QPointF DesignScreenBridgeRail::_craftOriginOfImage(const QString& imageId) const {
  const DesignScreenFloatingSheets sheets(s_);
  if (const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(imageId))
    return sheets._sheetCraftOrigin(owner->sheet);
  return sheets._activeSheetCraftOrigin();
}

void DesignScreenBridgeRail::_writeRail(DesignScreenBridge& bridge, const RailAnchor& rail) {
  bridge.railSceneAnchor = rail.sceneAnchor;
  bridge.railAngle = rail.angle;
  bridge.railHeight = rail.height;
}

void DesignScreenBridgeRail::_updateSelectionRailAnchor() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  DesignScreenBridge& bridge = *container->read(designScreenBridgeProvider);
  const DesignDocumentModel& doc = s_._doc();
  if (const std::optional<QString>& id = doc.selectedImageId()) {
    const ImageElementPtr image = DesignScreenImageHelpers(s_)._findImageById(*id);
    if (!image) return;
    const QPointF origin = _craftOriginOfImage(image->id);
    _writeRail(bridge, railForImage(image->position, image->size, image->rotation, origin));
    bridge.selectionImageRect = QRectF(image->position + origin, image->size);
    bridge.selectionImageRotation = image->rotation;
  } else if (const std::optional<QRectF>& bounds = doc.selectedLayerBounds()) {
    const QPointF origin = DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
    _writeRail(bridge, railForLayerBounds(*bounds, doc.layerSelectionAngle(), origin));
  } else {
    return;
  }
  const auto epoch = container->notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
}

}  // namespace orv::ui
