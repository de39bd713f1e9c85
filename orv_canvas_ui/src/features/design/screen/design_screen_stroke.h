#pragma once

// The symmetry a committed stroke takes, its copies, and the copy rule for strokes.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/canvas_symmetry_config.h"
#include "orv_design_core/src/draw_stroke.h"
#include "orv_design_core/src/machine_stroke.h"

namespace orv::ui {

class DesignScreenStroke {
 public:
  explicit DesignScreenStroke(DesignScreenState& state) : s_(state) {}

  // Pen or symmetry.
  bool _toolUsesPenInk() const;
  // False only with both mirrors off and fewer than 2 radial axes.
  bool _symmetryInkEnabled() const;
  // Symmetry on, for pen ink, the machine sampler or the eraser.
  bool _appliesSymmetryOnCommit() const;
  // Zero before the first layout; else the placed centre, or the middle of the canvas.
  QPointF _symmetryCenterScene() const;
  // None before the first layout; it does not look at whether symmetry is on.
  std::optional<CanvasSymmetryConfig> _symmetryConfig() const;
  // The stroke first, then its copies.
  std::vector<DrawStrokePtr> _symmetryVariantsDraw(const DrawStrokePtr& stroke) const;
  std::vector<MachineStrokePtr> _symmetryVariantsMachine(const MachineStrokePtr& stroke) const;
  std::vector<DrawStrokePtr> _strokeCommitVariants(const DrawStrokePtr& stroke) const;
  // Unless the tool already lays pen or machine ink, the symmetry tool takes over.
  void _ensureInkToolForSymmetry();

  // The same points (in a new list) and drawing settings; measure fields and run-time flags
  // are not carried.
  static DrawStrokePtr _cloneStroke(const DrawStroke& stroke);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
