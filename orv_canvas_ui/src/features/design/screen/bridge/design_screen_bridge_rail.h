#pragma once

// Where the selection rail attaches, as the workspace's bridge shows it: the rail's share of
// every full publication, and the lighter update of the rail alone while a selection is
// dragged, which leaves the selection's kind and ids to the next full publication.

#include <QPointF>
#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeRail {
 public:
  explicit DesignScreenBridgeRail(DesignScreenState& state) : s_(state) {}

  // The selected image's or the selected layers' rail, and then the selection epoch; a
  // selected image that is gone, no layer bounds or a contour write nothing.
  void _updateSelectionRailAnchor();

  // The craft origin of the sheet that holds the image; the active sheet's when none does.
  QPointF _craftOriginOfImage(const QString& imageId) const;
  static void _writeRail(DesignScreenBridge& bridge, const RailAnchor& rail);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
