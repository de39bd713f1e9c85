#pragma once

// The photo zone brush: a pen or a single finger paints the zone of the photo adjustment
// being edited, in the photo's own normalised coordinates, so the zone follows the photo
// wherever it is moved, turned or mirrored.

#include <QPointF>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenFotoZona {
 public:
  explicit DesignScreenFotoZona(DesignScreenState& state) : s_(state) {}

  // The photo the zone tool paints on: photo-pro open on an image with a zone and a tool.
  ImageElementPtr _fotoProZonaImmagine() const;
  // True when the brush takes the pointer.
  bool _fotoProZonaGiu(const PointerEvent& event);
  // True when the pointer is the brush's; the last zone stroke grows.
  bool _fotoProZonaMuovi(const PointerEvent& event);
  // True when the pointer was the brush's; its stroke ends.
  bool _fotoProZonaSu(const PointerEvent& event);
  // The pointer in the image's unrotated, unmirrored 0..1 coordinates (beyond them off it).
  QPointF _fotoPuntoImmagine(const ImageElement& image, const PointerEvent& event) const;
  // A finger that must not paint: after a pen with pencil-only on, or beside a pen down.
  bool _fotoDitoNonDipinge(const PointerEvent& event) const;
  // The lasso: offered while the select tool's outline is closed with 3 points or more and
  // photo-pro edits an image; it adds the outline to the zone (a new zone without one).
  std::function<void()> _fotoProZonaLazo() const;
  // Whether the lasso is offered now.
  bool _fotoProLazoOfferto() const;

  // The outline's pointer of the select tool may draw over the photo being edited.
  bool _fotoProDisegnaContorno() const;

 private:
  // A point of the active sheet in the image's normalised coordinates.
  QPointF inImmagine(const ImageElement& image, QPointF scene) const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
