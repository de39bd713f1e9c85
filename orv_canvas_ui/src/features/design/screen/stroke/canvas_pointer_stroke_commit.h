#pragma once

// What a finished pen, eraser or machine gesture becomes: its strokes with their symmetry
// copies in the active layer, and one history step that removes or restores exactly them;
// for the machine also the blowout of a hard lift as a step of its own.

#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/gomme_sul_pezzo_fuori.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::ui {

class CanvasPointerStrokeCommit {
 public:
  explicit CanvasPointerStrokeCommit(DesignScreenState& state) : s_(state) {}

  // The strokes a long stroke already left in the layer during this gesture; emptied.
  std::vector<DrawStrokePtr> _takeGestureSegments();
  // Whether a segment commit of this gesture made a draft layer; reset.
  bool _takeGestureSegmentsCreatedLayer();
  // The stroke has been detached from the live slot. A stroke without points still
  // commits the segments the gesture left, so they can be undone.
  void _commitPenStrokeFromGesture(const DrawStrokePtr& stroke, bool isEraser);

  // A machine-sampler stroke; with a release pressure and machine ink, then the blowout at
  // the lift point, then the stroke's analysis.
  void _commitSamplerStrokeFromGesture(const DrawStrokePtr& stroke, std::int64_t releaseUs,
                                       std::optional<double> releasePressure);
  void _commitReleaseBlowout(const DesignLayerPtr& layer, QPointF position, std::int64_t releaseUs,
                             double azimuth, double tilt, double pressure);
  // The live machine dots of a cancelled gesture go into the layer without a step.
  void _autoCommitMachineChunk();
  // A live sampler stroke of 4200 points goes into the layer as a segment of the gesture;
  // drawing goes on from its last point in a new live stroke.
  void _commitMachineStrokeSegment(std::int64_t timeUs);
  static constexpr size_t kSegmentPoints = 4200;

  // One "stroke.add" step for strokes already appended to the layer, that removes them on
  // undo (and the layer, when it was made for them and nothing else is in it) and puts them
  // back on redo.
  // With an off-sheet record the step also adds and removes its eraser strokes.
  void _recordStrokeAdd(const DesignLayerPtr& layer, const std::vector<DrawStrokePtr>& strokes,
                        bool createdLayer, const std::optional<GommeSulPezzoFuori>& offSheet = std::nullopt);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
