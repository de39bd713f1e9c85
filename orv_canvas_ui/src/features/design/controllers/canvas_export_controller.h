#pragma once

// The editor's export slice: pinch gestures, contour and rectangle selection, object
// transform gestures, text defaults, the GPU-lifted selection and the panel states.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_session.h"
#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_session.h"
#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_session.h"
#include "orv_canvas_ui/src/features/design/history/stato_cronologia.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/state/sheet_size_request.h"
#include "orv_canvas_ui/src/features/design/state/stato_filtri.h"
#include "orv_canvas_ui/src/features/design/state/stato_riferimento.h"
#include "orv_canvas_ui/src/features/design/state/stato_secchiello.h"
#include "orv_canvas_ui/src/features/design/state/stato_sfumature.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/photo/image_pixel_preview.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

struct DistorsioneSelezione;

class CanvasExportController {
 public:
  CanvasExportController() = default;
  virtual ~CanvasExportController() = default;
  CanvasExportController(const CanvasExportController&) = delete;
  CanvasExportController& operator=(const CanvasExportController&) = delete;

  // For the editor's dispose step: disposes the observables these fields hold and cancels
  // their timers.
  void _disposeFields();

  // Blinks the closed contour: 800 ms, made on first use on the screen's timers.
  AnimationController& _contourBlinkCtrl();
  // Whether the blink has been made yet; the dispose step needs no new one.
  bool _hasContourBlinkCtrl() const { return contourBlinkCtrl_ != nullptr; }
  static constexpr std::int64_t kContourBlinkMicros = 800'000;

  // Photo editing: the point the canvas view reads while a zone is dragged.
  FotoProSession _fotoProSession;
  bool _photoZoneDragging = false;
  ValueNotifier<QPointF> _photoZonePoint{QPointF{}};
  RitoccoSession _ritoccoSession;
  bool _retouchDragging = false;
  bool _retouchShowBrush = false;
  bool _retouchShowMask = false;
  StencilManoSession _stencilManoSession;
  double _handStencilScale = 1.0;
  // Shared with every painter, which shows it in place of the edited image's pixels.
  std::shared_ptr<ImagePixelPreview> _pixelPreview = std::make_shared<ImagePixelPreview>();

  // Pinch gestures.
  bool _objectPinchActive = false;
  bool _selectPinchActive = false;
  double _pinchStartSelectionAngle = 0.0;
  double _pinchStartFingerDistance = 1.0;
  QPointF _pinchStartFocal{};
  QPointF _pinchStartObjectCenter{};
  QSizeF _pinchStartObjectSize{0, 0};
  double _pinchStartFingerAngle = 0.0;

  // Contour selection.
  std::vector<QPointF> _contourPoints;
  bool _contourClosed = false;
  bool _contourDrawing = false;
  // The finger drawing the outline, and whether it has left the start zone yet.
  std::optional<int> _contourPointer;
  bool _contourLeftStart = false;
  // Microseconds since the epoch of the last point appended, or of the start.
  std::optional<std::int64_t> _contourLastMoveUs;
  // A pending tap outside the closed contour: its finger, where it went down (pointer
  // coordinates) and where it would select (workspace coordinates).
  std::optional<int> _contourTapPointer;
  std::optional<QPointF> _contourTapDown;
  std::optional<QPointF> _contourTapScene;

  // Object transform. The two flags keep the workspace's multi-finger tap and swipe from
  // firing once a pinch began.
  double _rotateHandleGrabAngle = 0.0;
  double _rotateStartSelectionAngle = 0.0;
  double _layerGestureRotation = 0.0;
  bool _blockMultiFingerTap = false;
  bool _blockMultiFingerSwipe = false;
  double _objectClusterTravel = 0.0;
  QHash<int, QPointF> _objectClusterStart;
  bool _objectGestureActive = false;
  bool _objectTransformChanged = false;
  // The layer frame gesture: the handle dragged (`body` for a body drag), the sheet point
  // it started at, the frame at the start and the frame the content was last moved to.
  std::optional<HandleType> _layerDragHandle;
  std::optional<QPointF> _layerDragStart;
  std::optional<QRectF> _layerGestureStartBounds;
  std::optional<QRectF> _layerGestureLastBounds;
  // The turn already given to the CPU-drawn content while the engine shows the gesture.
  double _layerGestureOverlayRotation = 0.0;
  // Structural copies of the target layers at the start of a gesture, by layer id: the
  // "before" side of its history step.
  QHash<QString, std::shared_ptr<DesignLayer>> _livelliPrimaDelGesto;

  // Defaults for new texts.
  QString _textDefaultFontFamily = QStringLiteral("Inter");
  double _textDefaultFontSize = 24.0;
  double _textDefaultLetterSpacing = 0.0;
  TextElementMode _textDefaultMode = TextElementMode::normal;
  double _textDefaultCircularRadius = 120.0;
  double _textBoxWidth = 120.0;

  // Rectangle selection.
  bool _rectSelectionPending = false;
  bool _selectionAlreadyLifted = false;
  // The marquee: its pointer and two corners in the active sheet's coordinates, and the
  // press point, taken as a tap when the marquee stays under 4 x 4.
  std::optional<int> _marqueePointer;
  std::optional<QPointF> _marqueeStart;
  std::optional<QPointF> _marqueeCurrent;
  std::optional<QPointF> _marqueeTap;
  // A press that arms a raster tool on an image, which runs at release: its pointer, its
  // scene position and the image.
  std::optional<int> _rasterTapPointer;
  std::optional<QPointF> _rasterTapPoint;
  std::optional<QString> _rasterTapImageId;

  // The current rectangle selection; whether the marquee that made it began on a touchable
  // sheet; whether a layer gesture runs as a content transform of the whole layer on the
  // engine (nothing lifted); the texts a gesture carries, as they were before it.
  std::optional<SelezioneRettangolo> _selezioneRett;
  bool _rettSulFoglio = false;
  bool _livelloInteroSuGpu = false;
  std::optional<QHash<QString, TestoPresoPrima>> _testiPresiPrima;
  // The running distortion of the selection and its current quad.
  std::shared_ptr<DistorsioneSelezione> _distorsioneSelezione;
  std::optional<ImageWarpQuad> _quadDistorsione;

  // Magic wand: the region's mask over the image's pixels (1 inside), the size it was made
  // for and its image; set while a wand runs.
  std::vector<std::uint8_t> _floodPreviewMask;
  int _floodPreviewWidth = 0;
  int _floodPreviewHeight = 0;
  std::optional<QString> _floodPreviewImageId;
  bool _bacchettaInCorso = false;

  // Clone stamp: the source pixel once tapped; the stroke's begin step started and its
  // working copy loaded (RGBA, width x height x 4) with the pixel it began at; scene points
  // that came while the copy loaded and the point the last stamped segment ended at.
  bool _cloneSourceSet = false;
  int _cloneSourceX = 0;
  int _cloneSourceY = 0;
  bool _cloneStrokeStarted = false;
  bool _cloneStrokeReady = false;
  std::vector<std::uint8_t> _cloneWorkingRgba;
  int _cloneWorkingWidth = 0;
  int _cloneWorkingHeight = 0;
  int _cloneAnchorX = 0;
  int _cloneAnchorY = 0;
  std::vector<QPointF> _clonePendingPoints;
  std::optional<QPointF> _cloneLastScene;

  // Panel states.
  StatoSecchiello _statoSecchiello;
  StatoRiferimento _statoRiferimento;
  // Renders the sheet for the reference window every 3 s while it shows the sheet.
  TimerHandle _riferimentoTimer;
  StatoFiltri _statoFiltri;
  StatoCronologia _statoCronologia;
  StatoSfumature _statoSfumature;
  ValueNotifier<std::optional<SheetSizeRequest>> _sheetSizeRequest{std::nullopt};

 protected:
  // The screen's timers, which drive the late animation.
  virtual TimerService& _timers() const = 0;

 private:
  std::unique_ptr<AnimationController> contourBlinkCtrl_;
};

}  // namespace orv::ui
