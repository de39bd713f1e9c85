#pragma once

// Layer actions of the layer panel and the keyboard: duplicating a layer, merging the
// active layer into the one below, and merging the chosen layers of a panel group.

#include <QFuture>
#include <QPoint>
#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/image_blend_mode.h"
#include "platform/src/async.h"

namespace orv::ui {

// The label of each blend mode in the layer row's list, in the enum's order.
QString layerBlendLabel(ImageBlendMode mode);

// An entry of a layer row's context menu: its text key and the value it closes with.
struct LayerMenuEntry {
  QString labelKey;
  int value = 0;
  friend bool operator==(const LayerMenuEntry&, const LayerMenuEntry&) = default;
};
enum LayerMenuValue {
  kLayerDuplicate = 0,
  kLayerRename = 1,
  kLayerDelete = 2,
  kLayerFlatten = 3,
  kLayerGroup = 4
};
// Delete only while the list holds two layers or more.
std::vector<LayerMenuEntry> layerMenuEntries(int layerCount);

class DesignScreenLayerPanel {
 public:
  // How long merging chosen layers waits for one merge to show in the layer count.
  static constexpr std::int64_t kMergePollMicros = 16'000;
  static constexpr int kMergePollTries = 250;

  explicit DesignScreenLayerPanel(DesignScreenState& state) : s_(state) {}

  // A copy of the layer just above it with strokes of its own, made active, as one step.
  void _duplicateLayerAt(int index);
  // Every layer of the edited list drawn into one "Merged" image layer the size of the
  // sheet, as one step; nothing with fewer than two layers.
  void _mergeLayers();
  // Asks for a new name for the layer now at that index; the answer goes to that layer
  // even when the list changed meanwhile.
  QFuture<void> _renameLayerAt(int index);
  // The answer of the rename dialog for the layer with that id: nothing when it is empty,
  // the name shown already, or the layer is gone.
  void _applyLayerRename(const QString& layerId, const QString& answer);
  // The row's menu at a global position; its choice acts on the layer the row showed.
  void _showLayerContextMenu(QPoint globalPosition, int index);
  // One action of the row's sheet or menu, by its value, on the layer with that id.
  void _runLayerContextAction(int value, const QString& layerId);
  // The active layer's content goes into the layer below it, as one step; the upper
  // layer's own name, opacity, blend, visibility, group and mask are not carried over.
  void _mergeDown();
  // Merges the chosen layers of the group key's sheet into the lowest of them by merges
  // down, moving each next to the one below first; nothing unless it is the active sheet
  // and at least two are chosen.
  QCoro::Task<void> _unisciLivelliScelti(QString key);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
