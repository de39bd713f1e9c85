#pragma once

// Layer actions of the layer panel and the keyboard: duplicating a layer, merging the
// active layer into the one below, and merging the chosen layers of a panel group.

#include <QString>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "platform/src/async.h"

namespace orv::ui {

class DesignScreenLayerPanel {
 public:
  // How long merging chosen layers waits for one merge to show in the layer count.
  static constexpr std::int64_t kMergePollMicros = 16'000;
  static constexpr int kMergePollTries = 250;

  explicit DesignScreenLayerPanel(DesignScreenState& state) : s_(state) {}

  // A copy of the layer just above it, made active; records no step.
  void _duplicateLayerAt(int index);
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
