#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke_gesture.h"
#include "orv_design_core/src/canvas/symmetry_variants.h"

namespace orv::ui {

bool DesignScreenStroke::_toolUsesPenInk() const {
  return DesignScreenStrokeGesture(s_)._toolUsesPenInk();
}

bool DesignScreenStroke::_symmetryInkEnabled() const {
  const ToolState& t = CanvasStateAccessors(s_)._toolState();
  return t.symmetryVertical || t.symmetryHorizontal || t.symmetryAxes >= 2;
}

bool DesignScreenStroke::_appliesSymmetryOnCommit() const {
  if (!_symmetryInkEnabled()) return false;
  const CanvasStateAccessors a(s_);
  return _toolUsesPenInk() || a._activeMachineSamplerInk() || a._tool() == DrawTool::eraser;
}

QPointF DesignScreenStroke::_symmetryCenterScene() const {
  if (!s_._canvasFrameSize) return {};
  if (s_._symmetryCenter) return *s_._symmetryCenter;
  return {s_._canvasFrameSize->width() / 2.0, s_._canvasFrameSize->height() / 2.0};
}

std::optional<CanvasSymmetryConfig> DesignScreenStroke::_symmetryConfig() const {
  if (!s_._canvasFrameSize) return std::nullopt;
  const ToolState& t = CanvasStateAccessors(s_)._toolState();
  const int axes = static_cast<int>(t.symmetryAxes);
  return CanvasSymmetryConfig{_symmetryCenterScene(), t.symmetryVertical,
                              t.symmetryHorizontal,   axes,
                              t.symmetryAngle,        t.symmetryMandala && axes > 1};
}

std::vector<DrawStrokePtr> DesignScreenStroke::_symmetryVariantsDraw(const DrawStrokePtr& stroke) const {
  const std::optional<CanvasSymmetryConfig> config = _symmetryConfig();
  return config ? symmetryStrokeVariants(stroke, *config) : std::vector<DrawStrokePtr>{stroke};
}

std::vector<MachineStrokePtr> DesignScreenStroke::_symmetryVariantsMachine(
    const MachineStrokePtr& stroke) const {
  const std::optional<CanvasSymmetryConfig> config = _symmetryConfig();
  return config ? symmetryMachineVariants(stroke, *config) : std::vector<MachineStrokePtr>{stroke};
}

std::vector<DrawStrokePtr> DesignScreenStroke::_strokeCommitVariants(const DrawStrokePtr& stroke) const {
  return _appliesSymmetryOnCommit() ? _symmetryVariantsDraw(stroke) : std::vector<DrawStrokePtr>{stroke};
}

void DesignScreenStroke::_ensureInkToolForSymmetry() {
  CanvasStateAccessors a(s_);
  if (_toolUsesPenInk() || a._tool() == DrawTool::machine || a._activeMachineSamplerInk()) return;
  a._tool(DrawTool::symmetry);
}

DrawStrokePtr DesignScreenStroke::_cloneStroke(const DrawStroke& s) {
  auto c = std::make_shared<DrawStroke>();
  c->points = s.points;
  c->color = s.color;
  c->width = s.width;
  c->isEraser = s.isEraser;
  c->softEraser = s.softEraser;
  c->penSpeedOpacity = s.penSpeedOpacity;
  c->pressureWidth = s.pressureWidth;
  c->brushId = s.brushId;
  c->smoothness = s.smoothness;
  c->widthScale = s.widthScale;
  c->opacityScale = s.opacityScale;
  c->wetMix = s.wetMix;
  c->seed = s.seed;
  c->aghi = s.aghi;
  c->pelle = s.pelle;
  c->agoPx = s.agoPx;
  c->dentroLaLinea = s.dentroLaLinea;
  c->zona = s.zona;
  c->regolazioni = s.regolazioni;
  c->vivo = s.vivo;
  return c;
}

}  // namespace orv::ui
