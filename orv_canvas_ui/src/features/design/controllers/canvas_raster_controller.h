#pragma once

// The editor's raster slice: layer caches and thumbnails, selection sets, wet ink, the
// undo history and its log, canvas and document sizes, pointer clustering, pen settings,
// symmetry editing and the quick-shape preview.

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "orv_canvas_ui/src/features/design/selection/rilevatore_piano.h"
#include "orv_canvas_ui/src/features/design/selection/tipo_scala.h"
#include "orv_canvas_ui/src/features/design/state/misura_del_foglio.h"
#include "orv_canvas_ui/src/features/design/state/stato_gruppo_livello.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/forma_rapida/tratto_della_forma.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv {
class WetStrokeFlowBuffer;
}  // namespace orv

namespace orv::ui {

class CanvasCommandExecutor;
class CanvasCommandHost;

class CanvasRasterController {
 public:
  CanvasRasterController();
  virtual ~CanvasRasterController();
  CanvasRasterController(const CanvasRasterController&) = delete;
  CanvasRasterController& operator=(const CanvasRasterController&) = delete;

  // For the editor's dispose step: disposes the observables these fields hold and cancels
  // their timers.
  void _disposeFields();

  // Layer raster caches, by layer id: the baked bitmap, the scale it was baked at (bitmap
  // pixels per logical unit), the canvas rectangle it covers (free canvas only; none is the
  // whole canvas), how much of the layer it holds and the fingerprint of its texts.
  QHash<QString, QImage> _layerCache;
  QHash<QString, double> _layerRasterBakeScale;
  QHash<QString, QRectF> _layerCacheRect;
  QHash<QString, LayerRasterBakeCursor> _layerRasterBakeCursor;
  QHash<QString, int> _layerRasterTextsFingerprint;

  // Raised after each live change: the canvas layer stack is rebuilt and repainted, and its
  // value is the painters' selection transform epoch.
  std::shared_ptr<ValueNotifier<int>> _canvasRepaintTick = std::make_shared<ValueNotifier<int>>(0);
  // Set only while _canvasRepaintTick is raised for a change known to lie inside a box of
  // the active sheet (its own units), on one layer and nothing under it: the canvas area
  // paints that box alone again.
  struct CambioNelFoglio {
    QRectF box;
    int strato = 0;
  };
  std::optional<CambioNelFoglio> _cambioNelFoglio;
  // Raised when nothing but the live stroke's points changed: the canvas area paints again
  // only where its ink may have changed.
  ValueNotifier<int> _liveInkTick{0};
  // Raised whenever whether the scene viewer may pan changes; the viewer is rebuilt on it.
  std::shared_ptr<ValueNotifier<int>> _canvasStackTick = std::make_shared<ValueNotifier<int>>(0);
  // Rises whenever a cached layer raster is replaced or dropped.
  int _layerCacheVersion = 0;

  // Layer thumbnails.
  QHash<QString, QImage> _layerThumbs;
  QHash<QString, int> _layerThumbRevision;
  QSet<QString> _layerThumbsPending;
  QSet<QString> _layerThumbRefreshQueue;
  TimerHandle _layerThumbTimer;

  // Rasterisation; the generation rises whenever what is shown changes. The dirty layers
  // wait for a bake; each invalidation also raises the layer's generation, so a layer
  // invalidated while its own bake awaited stays dirty.
  int _paintGeneration = 0;
  bool _rasterHud = false;
  bool _rasterizeScheduled = false;
  bool _rasterizing = false;
  QSet<QString> _layerRasterDirtyIds;
  QHash<QString, int> _layerRasterGeneration;

  // Groups.
  QSet<QString> _selectedGroupIds;
  // The groups the workspace panel shows folded, the one whose settings it opens, and an
  // opacity or blend edit still being dragged.
  QSet<QString> _collapsedGroupIds;
  std::optional<QString> _focusedGroupId;
  std::optional<ModificaGruppoInCorso> _modificaGruppoInCorso;

  // Fine scale: the ruler's value, none while the ruler is hidden; the timer decides the
  // adjusted quantity once the fingers have left; the start bounds are none for an image.
  // Whether a finger took part in the gesture being watched (a mouse's alone hides it).
  ValueNotifier<std::optional<ValoreScala>> _scalaFineValore{std::nullopt};
  TimerHandle _scalaTimer;
  std::optional<QRectF> _scalaLimitiIniziali;
  RilevatorePiano _rilevatorePiano;
  bool _scalaGestoAttivo = false;
  bool _scalaConLeDita = false;

  // Selection.
  QSet<QString> _selectedLayerIds;
  QHash<QString, QSet<QString>> _selectedLayerIdsByKey;

  // Bake back-off: bakes rejected in a row, no pass before the time (microseconds since
  // the epoch), and the timer that wakes the cache then.
  int _bakeRejectStreak = 0;
  std::optional<std::int64_t> _bakeBackoffUntilUs;
  TimerHandle _bakeBackoffTimer;

  // Wet ink, shared with the painter that lays the stamps; machine strokes waiting to be
  // drawn.
  std::shared_ptr<WetStrokeFlowBuffer> _wetFlowBuffer;
  std::vector<MachineStrokePtr> _pendingMachineStrokes;
  // The pieces of the current machine stroke already committed to a layer and not yet in
  // its raster, and that layer's id.
  std::vector<MachineStrokePtr> _freshMachineStrokes;
  std::optional<QString> _freshMachineStrokesLayerId;
  MachineStrokePtr _liveMachineStroke;
  TimerHandle _hudTimer;

  bool _rotationHudShown = false;

  // History.
  CanvasHistoryManager _history;
  bool _typedHistoryOn = false;
  bool _historyLogWritePending = false;
  bool _historyLogFlushing = false;
  std::vector<CanvasCommandPtr> _historyLogCommands;
  int _historyLogCount = 0;
  // The screen's command host and the executor over it, made on first use.
  std::unique_ptr<CanvasCommandHost> _commandHost;
  std::unique_ptr<CanvasCommandExecutor> _commandExecutor;
  // The open project's bundle folder, which holds its command log; none for a project not
  // stored as a bundle.
  std::optional<std::filesystem::path> _bundleFolder;
  // Pixels of image history blobs still on their way into the bundle folder, by blob ref:
  // an undo before the write finished takes them from here.
  QHash<QString, QImage> _historyBlobsInFlight;
  TimerHandle _historyLogTimer;

  // Canvas size, set by the canvas layout.
  QSizeF _sheetPaintSize{400, 560};
  // The room the sheets may take on this screen, stored by every layout of the canvas area,
  // and what decides it (made on first use through `_misuraFoglio`).
  QSizeF _spazioDeiFogli{400, 560};
  MisuraDelFoglio _misuraDelFoglio;
  std::map<WorkspaceMegaSection, QSizeF> _sheetPaintSizeBySection;

  // Start-up.
  bool _didDependencies = false;

  // Pen settings. The sampler flag is set once the brush registry has loaded.
  double _storedPenStabilization = 0.35;
  bool _penPresetFlag = true;
  bool _penUsesMachineSamplerFlag = false;
  double _penWetMix = 0.0;
  // What wet-mix pens pick colour up from: the active layer's pixels, while wet mix is on.
  CanvasWetMixSamplerPtr _wetMixSampler;

  // Grid.
  bool _showGrid = false;
  double _gridPainterValue = 0.0;

  // Document size in millimetres.
  double _docWidthMm = 210.0;
  double _docHeightMm = 297.0;
  // Rises when a sheet's millimetres change: the canvas lays its sheets out again.
  ValueNotifier<int> _sheetMmTick{0};

  bool _essentialInterface = false;

  // Symmetry editing.
  double _symmetryDragStartAngle = 0.0;
  double _symmetryDragStartSymmetryAngle = 0.0;
  std::optional<QPointF> _symmetryCenter;
  std::optional<SymmetryHandleType> _symmetryDragHandle;
  std::optional<QPointF> _symmetryDragStartCenter;
  std::optional<QPointF> _symmetryDragOrigin;

  // Quick shapes: the raw pen positions of the stroke, the hold poll, the hold state while
  // the pen is down and the shape on trial after it lifted.
  std::vector<QPointF> _quickShapePoints;
  std::optional<QPointF> _quickShapeLastPen;
  TimerHandle _quickShapeHoldTimer;
  // The hold fired while the pen is still down, at the anchor.
  bool _quickShapeArmed = false;
  std::optional<QPointF> _quickShapeAnchor;
  std::vector<QuickShapeGeometry> _quickShapeChoices;
  double _quickShapePreviewScale = 1.0;
  std::optional<QuickShapeGeometry> _quickShapeTrial;
  // A copy of the drawn stroke, offered for committing by hand.
  DrawStrokePtr _quickShapeHandStroke;
  // The drawn stroke whose brush settings and pressures the shape stroke takes over, and
  // its match onto the trial shape.
  DrawStrokePtr _quickShapeDrawnStroke;
  std::optional<TrattoDellaForma> _quickShapeMatch;
  // 1 draws the exact shape; lower keeps that share of the hand's wobble.
  double _quickShapeFluidity = 1.0;

  // The layer whose mask is open for editing; committed strokes go into that mask.
  std::optional<QString> _idLivelloMascheraInModifica;
};

}  // namespace orv::ui
