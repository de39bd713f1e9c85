#pragma once

// The editor's pointer slice: the pointers down on the canvas and their cluster, the pen
// stabiliser with its pen-rest alarm and the pencil menu.

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class MatitaPreferenze;

class CanvasPointerController {
 public:
  // What pressure reads kept of the last pointer seen: its last pressure (down and
  // move only), its smoothed thickness and its tip speed in logical px/s.
  struct LastPressure {
    int pointer = 0;
    double pressure = 0;
  };
  struct ThicknessMemory {
    int pointer = 0;
    std::int64_t timeUs = 0;
    double pressure = 0;
  };
  struct TipSpeedMemory {
    int pointer = 0;
    QPointF position{};
    std::int64_t timeUs = 0;
    double speed = 0;
  };
  std::optional<LastPressure> _lastPointerPressure;
  std::optional<ThicknessMemory> _thicknessMemory;
  std::optional<TipSpeedMemory> _tipSpeedMemory;

  CanvasPointerController() = default;
  virtual ~CanvasPointerController() = default;
  CanvasPointerController(const CanvasPointerController&) = delete;
  CanvasPointerController& operator=(const CanvasPointerController&) = delete;

  // For the editor's dispose step: stops the pen-rest alarm and closes the pencil menu.
  void _disposeFields();

  // The pointer that draws a stroke or drags a handle.
  std::optional<int> _drawingPointerId;
  // Pointers down on the canvas, in arrival order, those of them that are pen-like, and
  // those that are fingers on a touch screen (not a mouse, a pen or a trackpad).
  std::vector<int> _activePointerIds;
  std::set<int> _penPointerIds;
  std::set<int> _fingerPointerIds;
  // Viewport positions: the latest of each active pointer, and each one's at its down.
  std::map<int, QPointF> _pointerViewportPositions;
  std::map<int, QPointF> _clusterStartPositions;

  // The cluster: every pointer down together since the first landed; it began at a time of
  // the screen's clock (microseconds).
  std::optional<std::int64_t> _clusterStartedAt;
  std::optional<ViewMatrix> _clusterStartView;
  // The view's largest axis scale when the cluster began.
  double _clusterViewScale = 1.0;
  int _clusterMaxFingers = 0;
  // Viewport pixels.
  double _clusterMaxTravel = 0.0;
  bool _clusterMovedView = false;
  bool _clusterPinchedObject = false;
  std::optional<QPointF> _threeFingerStartCentroid;
  std::optional<ViewMatrix> _threeFingerStartView;
  double _threeFingerDy = 0.0;
  double _threeFingerMaxDy = 0.0;
  bool _threeFingerEndedNav = false;
  std::optional<double> _fourFingerStartSpread;
  bool _fourFingerFired = false;
  // When a stroke drawn by a finger began (pointer time); none for pen strokes.
  std::optional<std::int64_t> _fingerStrokeStartedAt;
  // The view when the running two-finger navigation began.
  std::optional<ViewMatrix> _twoFingerStartView;

  // Text gestures: a press that may become a tap (its pointer, scene point and the text it
  // would select), a press outside the edited text, the drag of the edited text (its
  // pointer, the scene point it began at and the text's position then) and the pointer that
  // holds one of its handles.
  std::optional<int> _tapPointer;
  std::optional<QPointF> _textTapDownScene;
  std::optional<QString> _tapTarget;
  std::optional<int> _textTapOutsidePointer;
  std::optional<QPointF> _textTapOutsideStart;
  std::optional<int> _textDragPointer;
  std::optional<QPointF> _textDragStart;
  std::optional<QPointF> _textDragOrigin;
  std::optional<int> _textHandlePointer;

  // Pointer times of the last stabiliser step and of the last move the CPU sampler took;
  // the wall-clock time of the last move trace point.
  std::optional<std::int64_t> _lastStabilizerTime;
  std::optional<std::int64_t> _lastSamplerTime;
  std::optional<std::int64_t> _lastMoveTraceAt;

  // Pen stabiliser of the live stroke.
  CorrezioneLinea _lineCorrection;
  // Strength of the correction of simulated machine ink, 0..0.95.
  double _machineLineCorrection = 0.0;
  // Pen-rest alarm: the timer, when the stopwatch was started (timer clock microseconds),
  // the last event fed to the stabiliser and the smoothing alarms advanced since.
  TimerHandle _penRestTimer;
  std::int64_t _penRestStopwatch = 0;
  std::optional<PointerEvent> _penRestEvent;
  double _penRestAdvancedMs = 0.0;

  // The pencil's radial menu while it is open; owned by the overlay it stands on.
  QPointer<QWidget> _menuMatita;
  // The application's stylus choices, owned by whoever made the editor; without them the
  // menu opens on a squeeze with its default items and a double tap toggles the eraser.
  MatitaPreferenze* _matitaPreferenze = nullptr;
};

}  // namespace orv::ui
