#pragma once

// Draft layers made for drawing when the active layer cannot take ink, and the content
// test of a layer.

#include <QString>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenLayersTyped {
 public:
  explicit DesignScreenLayersTyped(DesignScreenState& state) : s_(state) {}

  // True when it made a new draft layer the active one because the active layer is a
  // reference, client photo or 3D body layer; an eraser never makes one.
  bool _ensureActiveDraftForDrawing(bool forEraser = false);
  static bool _layerHasAnyContent(const DesignLayer& layer);
  // The number of draft layers of the edited list plus 1.
  int _nextDraftNumber() const;
  // The first "<base> <n>" from `from` up that no layer of the list bears.
  static QString _nomeLibero(const DesignLayerList& layers, const QString& base, int from);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
