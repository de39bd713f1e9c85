#pragma once

// The editor's layer rows and their actions, and the layer commands of the panel and the
// keyboard: renaming and duplicating a layer, merging all layers, merging the active layer
// into the one below, and merging the chosen layers of a panel group.

#include <QFuture>
#include <QPoint>
#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"
#include "orv_design_core/src/surface/image_blend_mode.h"
#include "platform/src/async.h"

namespace orv::ui {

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

  static constexpr int kWideScreen = 800;
  static constexpr double kSheetCornerRadius = 16;

  explicit DesignScreenLayerPanel(DesignScreenState& state) : s_(state) {}

  // The row of the layer (the one at `index` when none is given); it follows the layer by
  // its id and is marked while that layer is the active one.
  DesignLayerTile* _buildLayerTile(int index, const DesignLayerPtr& layer, QWidget* parent = nullptr);
  // The selected image's blend chips and opacity; an empty box without a selected image.
  QWidget* _buildLayerImageBlendSection(QWidget* parent = nullptr);
  // The row's actions as a bottom sheet; an entry closes it, then acts on the layer the
  // row showed.
  QFuture<void> _showLayerContextSheet(int index);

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
  QFuture<void> _showLayerContextMenu(QPoint globalPosition, int index);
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
  // Flattens the layer at that index, then merges it down when it is still the active
  // layer and holds no erasing stroke any more.
  QCoro::Task<void> _flattenThenMergeDown(int index);

  DesignScreenState& s_;
};

}  // namespace orv::ui
