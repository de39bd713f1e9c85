#pragma once

// Which layers take part in a multi-layer selection: a dashed frame round each chosen
// layer's content, drawn over the canvas in screen space while object selection is on.

#include <QPointF>
#include <QWidget>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/tratteggi_scelti.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

class DesignScreenLivelliScelti {
 public:
  explicit DesignScreenLivelliScelti(DesignScreenState& state) : s_(state) {}

  // The chosen layers in list order; none unless two or more are chosen.
  std::vector<DesignLayerPtr> _livelliScelti() const;
  bool _tratteggiSceltiVisibili() const;
  // The frames as the overlay paints them: content bounds of each chosen layer that has any,
  // and the matrix from the active sheet to the screen, whose view starts at `viewerOrigin`.
  TratteggiScelti _tratteggi(QPointF viewerOrigin = {}) const;
  // The overlay over the whole canvas, letting every pointer through; none while the frames
  // are hidden or a layer move, scale or turn runs. It repaints when the view moves.
  QWidget* _sceltiSopraLaTela(QWidget* parent, QPointF viewerOrigin = {});

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
