#pragma once

// The editor's workspace slice: keyboard focus, ink ageing, the mannequin workshop, measure
// ruler, object gesture anchors, live machine ink, the tattoo-machine simulation, pen
// needles, line correction and machine stroke analysis.

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/body_part.h"
#include "orv_canvas_ui/src/features/design/records/mannequin_view_mode.h"
#include "orv_canvas_ui/src/features/design/records/mannequin_workshop_record.h"
#include "orv_canvas_ui/src/features/design/state/measure_shape_mode.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/mannequin/mannequin_body_shape.h"
#include "orv_design_core/src/mannequin/mannequin_camera.h"
#include "orv_design_core/src/mannequin/mannequin_display_mode.h"
#include "orv_design_core/src/mannequin/mannequin_pose.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/focus_node.h"
#include "platform/src/base/timer_service.h"

namespace orv {
class TrattoVivoFuori;
}  // namespace orv

namespace orv::ui {

// The line point and the pen point of the line-correction preview.
using LineCorrectionPreview = std::optional<std::pair<QPointF, QPointF>>;

class CanvasWorkspaceController {
 public:
  CanvasWorkspaceController();
  virtual ~CanvasWorkspaceController() = default;
  CanvasWorkspaceController(const CanvasWorkspaceController&) = delete;
  CanvasWorkspaceController& operator=(const CanvasWorkspaceController&) = delete;

  // For the editor's dispose step: disposes the observables these fields hold and cancels
  // their timers.
  void _disposeFields();

  // The notifier of the escaped live stroke, made on first use and shared with the
  // painters; its source is the live stroke field as it is when asked, and none once this
  // screen is gone.
  const std::shared_ptr<TrattoVivoFuori>& _trattoVivoFuori();

  // Keyboard; disposed with the screen.
  FocusNode _editorFocus;

  // Ink ageing; a skin age of 0 means no ageing view.
  double _ageingYearsAfter = 1.0;
  std::optional<BodyPart> _agingBodyPart;
  std::optional<QString> _lastAgingResultUrl;
  std::optional<QString> _lastInstagramResultUrl;
  ValueNotifier<double> _anniPelleNotifier{0.0};

  // Mannequin workshop, saved in its workshop record.
  MannequinDisplayMode _mannequinDisplayMode = MannequinDisplayMode::human;
  MannequinPose _mannequinPose;
  MannequinBodyShape _mannequinBodyShape;
  MannequinCamera _mannequinCamera;
  QString _mannequinBodyId = QStringLiteral("neutral");
  MannequinViewMode _mannequinViewMode = MannequinViewMode::rig;
  bool _mannequinShowsProjectDesign = false;
  std::vector<Scan3dResultRecord> _mannequinScan3dResults;
  std::optional<QImage> _mannequinProjectPreview;
  // The photo a body scan starts from, none until one is taken or restored.
  std::optional<QImage> _mannequinScanPhoto;

  // Measure ruler.
  bool _rulerMode = false;
  std::vector<QPointF> _measureDragPoints;
  // Its slider shows (width - 1) / 15 clamped to 0..1.
  double _measureLineWidth = 1.2;
  MeasureShapeMode _measureShapeMode = MeasureShapeMode::line;
  std::optional<int> _measureDragPointerId;
  std::optional<QPointF> _measureDragStart;
  std::optional<QPointF> _measureDragCurrent;

  // The image piece a finger contour cut out, while it waits to be merged back, and the
  // image it was cut from (none when it came from a layer's pixels).
  std::optional<QString> _contourPieceId;
  std::optional<QString> _contourPieceBaseId;

  // Object gestures.
  QPointF _imageDragStart{};
  QPointF _imageStartPosition{};
  QSizeF _imageStartSize{0, 0};
  double _imageStartRotation = 0.0;
  // The image whose gesture recorded the start pose above.
  std::optional<QString> _imageStartImageId;
  double _imageStartPointerAngle = 0.0;
  std::optional<HandleType> _imageHandle;

  // Live machine ink.
  std::vector<MachineDot> _liveMachineDots;
  std::vector<MachineDot> _liveSamplerDots;
  std::vector<MachineDot> _releaseBlowoutDots;

  // The live stroke and the pen's memories.
  DrawStrokePtr _liveStroke;
  std::optional<double> _lastPressure;
  std::optional<double> _smoothedWidth;
  std::optional<double> _tipSpeed;
  // Microseconds since the epoch.
  std::optional<std::int64_t> _liveStrokeTimeUs;

  // Tattoo-machine simulation. The settings objects are shared with whoever samples.
  TattooMachineSampler _machineSampler;
  TattooMachineSettingsPtr _machineSettings;
  bool _advancedSimulation = false;
  bool _machineSimulationOn = false;

  // Pen needles.
  TattooNeedlePreset _penNeedlePreset = TattooNeedlePreset::rl3;
  double _penNeedleDiameterMm = 0.35;
  TattooMachineSettingsPtr _penNeedleSettings;

  // Line correction.
  ValueNotifier<LineCorrectionPreview> _lineCorrectionPreview{std::nullopt};

  // Machine stroke analysis.
  double _lastBlowoutRatio = 0.0;
  bool _analysisSessionRecording = false;
  std::vector<MachineSessionRecord> _sessionRecords;
  std::optional<MachineStrokeAnalysis> _lastMachineAnalysis;
  TimerHandle _analysisTimer;
  std::optional<std::int64_t> _analysisSessionStartUs;

 private:
  std::shared_ptr<TrattoVivoFuori> trattoVivoFuori_;
  AliveFlag alive_;
};

}  // namespace orv::ui
