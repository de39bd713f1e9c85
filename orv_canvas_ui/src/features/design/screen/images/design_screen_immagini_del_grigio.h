#pragma once

// Images placed on the free canvas (the grey area between sheets) are drawn again over the
// mother sheets they overlap, which would otherwise hide them.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// What the scene paints over the mother sheets: the free canvas's image layers at its
// origin and frame size, clipped to the mother sheets' rectangles (relative to the origin).
struct ImmaginiDelGrigio {
  QPointF origin;
  QSizeF size;
  std::vector<QRectF> fogli;
  std::vector<DesignLayerPtr> layers;
};

class DesignScreenImmaginiDelGrigio {
 public:
  explicit DesignScreenImmaginiDelGrigio(DesignScreenState& state) : s_(state) {}

  // None without a free canvas with a frame and an origin, without mother sheets, or when
  // no image of a visible layer overlaps a mother sheet by a positive area.
  std::optional<ImmaginiDelGrigio> _immaginiDelGrigioSuiFogli() const;
  std::vector<QRectF> _fogliMadreNelGrigio(QPointF origin) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
