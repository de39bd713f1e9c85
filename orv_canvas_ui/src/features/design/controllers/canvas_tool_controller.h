#pragma once

// The editor's tool slice: stroke-tuning and technique HUD values, the live needle
// tuning, pen geometry preferences, GPU document mirror bookkeeping, passive sheets and
// the eraser's image scratch pads.

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"
#include "orv_canvas_ui/src/features/design/state/eraser_image_erase.h"
#include "orv_canvas_ui/src/features/design/state/eraser_live_flush.h"
#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"
#include "orv_design_core/src/brushes/needle_stroke_live_tuning.h"
#include "orv_design_core/src/brushes/needle_tuning_table.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_metal_canvas/src/metal_canvas_controller_ptr.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_canvas_types.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/text_edit_controller.h"

namespace orv::metal {
class MetalCanvasStrokeBatcher;
}  // namespace orv::metal

namespace orv::ui {

class MetalGpuBackend;
struct InchiostroDelFoglio;

// The live tuning the editor starts with, before any tuning file or slider changes it.
NeedleStrokeLiveTuning editorInitialLiveTuning();

class CanvasToolController {
 public:
  CanvasToolController() = default;
  virtual ~CanvasToolController() = default;
  CanvasToolController(const CanvasToolController&) = delete;
  CanvasToolController& operator=(const CanvasToolController&) = delete;

  // For the editor's dispose step: disposes the observables these fields hold and cancels
  // their timers.
  void _disposeFields();

  // Stroke-tuning HUD.
  std::vector<MachineDebugEntry> _debugSamplesPen;
  std::vector<MachineDebugEntry> _debugSamplesSim;
  double _hudPressure = 0.0;
  double _hudSpeed = 0.0;
  double _hudTilt = 0.0;
  // Tip calibration offsets (x, y), sent in the tuning package; nothing else changes them.
  QPointF _stylusTipOffset{0, 0};
  QPointF _inkTipOffset{0, 0};
  TimerHandle _strokeTuningHudPoll;
  // The last live input's deposit point and wall-clock time (microseconds since the
  // epoch), from which the HUD derives the speed.
  std::optional<QPointF> _hudLastPosition;
  std::optional<std::int64_t> _hudLastTimeUs;

  // Technique HUD; the recording flag mirrors the recorder's for the HUD.
  TattooTechnique _technique = TattooTechnique::linea;
  bool _techniqueRecording = false;
  // Shows the older stroke-tuning panel instead of the technique HUD.
  bool _techniqueLegacyHud = false;
  TextEditController _techniqueNote;
  TechniqueRecorder _techniqueRecorder;
  ValueNotifier<std::optional<QString>> _techniqueLessonStatus{std::nullopt};
  // The evaluation of the last finished stroke.
  std::optional<TechniqueEval> _techniqueLastEval;
  // Microseconds since the epoch of the HUD's last repaint.
  std::optional<std::int64_t> _techniqueLastRepaint;
  // The second buzz of an out-of-envelope stroke.
  TimerHandle _techniqueHapticTimer;

  // Live needle tuning; resolved tunings are keyed "sim:" and a needle preset name.
  NeedleStrokeLiveTuning _needleLiveTuning = editorInitialLiveTuning();
  QHash<QString, NeedleStrokeLiveTuning> _resolvedLiveTunings;
  std::optional<NeedleTuningTable> _needleTuningTable;
  std::optional<std::int64_t> _lastPenSampleUs;

  // Pen geometry preferences.
  double _penMinDistancePx = 1.6;
  int _exportPixelScale = 1;
  bool _penSpeedOpacity = false;

  // GPU canvas; a new geometry replaces this one whenever the canvas area changes.
  std::shared_ptr<const metal::MetalCanvasGeometry> _metalGeometry =
      std::make_shared<const metal::MetalCanvasGeometry>(1.0, 1.0, 1.0);
  // The GPU canvas client the start-up makes once the engine is installed.
  metal::MetalCanvasControllerPtr _metalCanvas;
  // Sends the live stroke's samples to that client once per frame.
  std::shared_ptr<metal::MetalCanvasStrokeBatcher> _metalBatcher;
  // The live GPU stroke: every sample sent for it, whether it was opened with live
  // mirrors, whether the layer's GPU copy must be replayed once it is committed, the layer
  // it began on, and the previous stroke's flush and end, which the next begin awaits.
  std::vector<metal::MetalPointerSample> _metalLiveSamples;
  bool _metalLiveMirrors = false;
  bool _metalReplayAfterCommit = false;
  QString _metalStrokeLayerId;
  std::optional<QFuture<void>> _metalPendingStrokeEnd;
  // An object gesture shown by the engine: the frame and angle it started at, and whether
  // its end is talking to the engine (the mirror's replays keep off the canvas meanwhile).
  std::optional<QRectF> _metalGestureStartBounds;
  std::optional<double> _metalGestureStartAngle;
  bool _metalGestureCommitting = false;

  // GPU document mirror: layers whose engine ink the next sync rebuilds (all of them at
  // the start), the sync's flags (running is the mirror's one lock), rejected runs and
  // the layer signatures sent and rejected.
  QHash<QString, int> _gpuLayerSlots;
  QSet<QString> _metalDocDirtyIds;
  bool _metalDocAllDirty = true;
  QSet<QString> _metalDocHiddenEvicted;
  bool _metalDocSyncQueued = false;
  bool _metalDocSyncDeferred = false;
  bool _metalDocSyncRunning = false;
  bool _metalDocBatchRejected = false;
  int _metalDocRejectedRuns = 0;
  std::optional<QString> _metalDocRejectedSignature;
  std::optional<QString> _metalDocSentSignature;
  // The open sheet change (compared by identity) and the strokes committed live during it,
  // by serial.
  std::shared_ptr<const int> _metalDocSheetChange;
  QSet<quint64> _metalDocSheetChangeStrokes;
  // By image id: the version key last sent and the serial of the pixels last uploaded.
  QHash<QString, QString> _metalDocImageKeys;
  QHash<QString, qint64> _metalDocImagePixels;
  QSet<QString> _metalDocLiveEditImages;
  QSet<QString> _metalDocHandbackImages;
  // What the last build check saw of the selected image and of the curve cover, so a change
  // of either schedules a sync.
  std::optional<QString> _metalDocRememberedSelectedImageId;
  std::optional<QString> _metalDocRememberedCurveCover;
  // The live image-transform hook: installed once, and a drag tick waiting for its frame.
  bool _metalDocLiveTransformHookInstalled = false;
  bool _metalDocDragTickPending = false;
  // Layer checkpoints and their refresh; the backend made on the present client.
  MetalLayerCheckpoints _metalCheckpoints;
  bool _metalCheckpointQueued = false;
  bool _metalCheckpointsUnavailable = false;
  std::shared_ptr<MetalGpuBackend> _gpuBackendCache;
  int _gpuWindowGeneration = 0;
  bool _gpuWindowNeeded = false;
  int _gpuWindowSheetIdx = -1;

  // Passive sheets: the kept ink of each by sheet id.
  QHash<QString, std::shared_ptr<InchiostroDelFoglio>> _inchiostroDeiFogli;
  ValueNotifier<int> _passiveSheetRepaintTick{0};
  bool _passiveBakeQueued = false;
  bool _passiveBakeRunning = false;
  bool _passiveBakeAgain = false;

  // GPU document sync.
  bool _gpuSyncRunning = false;
  bool _gpuSyncAgain = false;
  bool _gpuSyncFull = false;
  int _gpuSyncCounter = 0;
  // Compared by identity: the same stroke object, not an equal one. Held, so a stroke
  // made later at a freed address is never taken for one already replayed.
  std::unordered_set<DrawStrokePtr> _gpuReplayedStrokes;
  QHash<QString, QString> _gpuImageIds;
  QSet<QString> _gpuImageIdSet;
  QHash<QString, int> _gpuImageRevisions;
  bool _gpuStrokeCommitPending = false;
  bool _gpuStrokeCommitRunning = false;
  std::vector<metal::MetalPointerSample> _pendingMetalSamples;
  bool _gpuCommitAgain = false;
  bool _gpuReplayScheduled = false;
  bool _gpuReplayAgain = false;
  bool _gpuReplaying = false;

  // Eraser on images: the pads, the images from before the gesture and the flush flags;
  // the live flush pacer is made on first use, on the screen's timers.
  EraserImageErase _eraserImageErase;
  std::unique_ptr<EraserLiveFlush> _eraserLiveFlush;
  bool _eraserPadsLoading = false;
  // The stamp mask of the eraser brush it was made for ("" when none is cached).
  std::optional<EraserStampMask> _eraserStampMask;
  QString _eraserStampMaskKey;
};

}  // namespace orv::ui
