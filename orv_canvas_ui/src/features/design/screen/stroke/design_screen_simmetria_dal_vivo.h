#pragma once

// Symmetry copies drawn live: the GPU stroke is opened with one affine per symmetry copy,
// in the engine's native pixels, through which the engine stamps every sample again, and
// with the selection zone as a clip.

#include <QPointF>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

// The affines that take a three-point probe at the centre onto each of its symmetry copies
// (the first variant is the probe itself and gets none); empty at any doubt: fewer than two
// variants, a degenerate probe, or a copy that is not three points.
std::vector<GpuAffine> specchiNativiDellaSimmetria(
    QPointF centre, const std::function<std::vector<DrawStrokePtr>(const DrawStrokePtr&)>& variants,
    const std::function<QPointF(QPointF)>& toNative);

class DesignScreenSimmetriaDalVivo {
 public:
  explicit DesignScreenSimmetriaDalVivo(DesignScreenState& state) : s_(state) {}

  // In-process engine, GPU document mode, symmetry applied on commit, and a tool whose
  // copies the engine can stamp (not the eraser, the bucket or the smudge).
  bool _simmetriaDalVivoPossibile(const metal::MetalCanvasController& controller) const;
  // Sends "beginStroke", with "specchi" and "zona" when there are mirrors or a zone.
  void _metalIniziaTrattoConSpecchi(metal::MetalCanvasController& controller);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
