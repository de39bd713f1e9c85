#pragma once

// Retouch in the editor: the brush on one image element, each stroke previewed live on a
// working copy of at most 2560 px and applied to the pixels at pen up as one undo step.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv::ui {

class DesignScreenRitocco {
 public:
  explicit DesignScreenRitocco(DesignScreenState& state) : s_(state) {}

  // Opens on photo-pro's image, else on the selected image.
  QCoro::Task<void> _ritoccoApri();
  void _ritoccoChiudi();
  // Closes and opens photo-pro on the same image.
  void _ritoccoTornaASistema();

  // True when the brush takes the pointer.
  bool _ritoccoGiu(const PointerEvent& event);
  // True when the pointer is the brush's; the stroke grows and its preview shows.
  bool _ritoccoMuovi(const PointerEvent& event);
  // True when the pointer was the brush's; the stroke is applied.
  bool _ritoccoSu(const PointerEvent& event);

  // The working copy made again from these pixels.
  void _ritoccoCarica(const QImage& pixels);
  // After the element's pixels changed: reloads the working copy when it is the target.
  void _ritoccoDopoPixel(const ImageElement& image);
  void _ritoccoMostra();
  QCoro::Task<void> _ritoccoApplica(ZonaTratto stroke);
  double _ritoccoPressione(const PointerEvent& event);
  // The target, none when retouch is closed or applying.
  ImageElementPtr _ritoccoImmagine() const;

 private:
  void apriPannello();
  void annullaTratto();

  DesignScreenState& s_;
};

}  // namespace orv::ui
