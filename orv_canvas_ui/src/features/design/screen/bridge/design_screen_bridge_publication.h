#pragma once

// The editor's share of each publication to the workspace's bridge: layer rows of every
// list, the zones' paper, the selection rail, and the layer commands it binds once per
// owner.

#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct DesignScreenBridge;

// The paper a sheet of that size in millimetres prints on: "A4", "A3" or "A2"; and how many
// A4 pages that paper takes.
QString paperTierForMm(double widthMm, double heightMm);
int paperTierPages(const QString& tier);
// "G" and the first number no group of these layers has taken.
QString generateGroupName(const std::vector<DesignLayerPtr>& layers);

class DesignScreenBridgePublication {
 public:
  explicit DesignScreenBridgePublication(DesignScreenState& state) : s_(state) {}

  void _publishLayerRows(DesignScreenBridge& bridge);
  void _publishPaperTiers(DesignScreenBridge& bridge);
  void _publishRail(DesignScreenBridge& bridge);
  // Writes each layer command only while its field is empty.
  void _bindLayerCommands(DesignScreenBridge& bridge);
  // Delete, duplicate, rename, alpha lock, clipping, mirror and merge of the main list.
  void _bindLayerEditCommands(DesignScreenBridge& bridge);
  // Select, show, opacity, blend, delete and duplicate of a floating sheet's layers, and
  // delete and duplicate of a mother zone's.
  void _bindSheetLayerCommands(DesignScreenBridge& bridge);
  QString _generateGroupName();

 private:
  void publishZoneRows(DesignScreenBridge& bridge);
  void publishFloatingRows(DesignScreenBridge& bridge);
  DesignScreenState& s_;
};

}  // namespace orv::ui
