#pragma once

// The editor's chrome slice: the quick-shape hold tracker, perspective guides, stylus and
// quick-shape preferences, pucks, gesture strokes, hover cursor, image warp grid, the
// selection zone, modelling brush, two-finger navigation, sheet repaint ticks, the widget
// keys of the canvas and its popups, and in-canvas text editing.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"
#include "orv_canvas_ui/src/features/design/records/personal_reference_item.h"
#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva.h"
#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"
#include "orv_canvas_ui/src/features/design/text/quaderno_transazioni_testo.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_brush_puck_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_color_puck_item.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "orv_design_core/src/pen_input/quick_shape_hold.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/base/widget_key.h"

namespace orv::ui {

struct MemBudgetState;

// The modelling brush circle drawn over the canvas.
struct ModellingBrushCircle {
  QPointF center;
  double radius = 0;
  friend bool operator==(const ModellingBrushCircle&, const ModellingBrushCircle&) = default;
};

class CanvasChromeController {
 public:
  CanvasChromeController() = default;
  virtual ~CanvasChromeController() = default;
  CanvasChromeController(const CanvasChromeController&) = delete;
  CanvasChromeController& operator=(const CanvasChromeController&) = delete;

  // For the editor's dispose step: disposes the observables these fields hold and cancels
  // their timers.
  void _disposeFields();

  QuickShapeHoldTracker _quickShapeHold;

  // Perspective guides; none while the guides are off.
  ValueNotifier<std::optional<GuideProspettiva>> _guideProspettiva{std::nullopt};
  // The pointer holding a vanishing point and that point's index; the direction angle and
  // anchor the stroke being drawn is locked to.
  std::optional<int> _prospettivaPuntatore;
  std::optional<int> _prospettivaIndice;
  std::optional<std::pair<double, QPointF>> _prospettivaBloccata;

  // Stylus: set once a pen hovers or touches; palm rejection reads it.
  bool _stylusSeen = false;
  // The constraint finger, and the trial-shape handle being dragged.
  std::optional<int> _quickShapeFinger;
  std::optional<int> _quickShapeHandle;
  // The shape recognised at the hold.
  std::optional<QuickShapeGeometry> _quickShapeHeld;
  // Microseconds since the epoch.
  std::optional<std::int64_t> _quickShapeGestureUs;
  // Computed on first use.
  std::optional<CanvasMemoryBudget> _memoryBudget;
  // The editor's memory budget state, made on first use.
  std::shared_ptr<MemBudgetState> _memBudgetState;
  // The tool in use before an inverted stylus switched to the eraser.
  std::optional<DrawTool> _toolBeforeInvertedStylus;

  // Pucks, oldest first.
  std::vector<InkColorPuckItem> _colorPucks;
  int _nextColorPuckId = 0;
  std::vector<InkBrushPuckItem> _brushPucks;
  int _nextBrushPuckId = 0;

  // Stylus preferences.
  StylusInputProfile _stylusProfile = StylusInputProfile::applePencil;
  double _cloneRadiusScene = 22.0;
  bool _pressureOn = true;
  double _stylusPressureGain = 2.0;
  bool _palmRejection = true;
  bool _pencilOnly = true;

  // Quick-shape preferences: the hold time within 250..5000 ms, the strength within
  // 0..100 (0 turns quick shapes off).
  int _quickShapeHoldMs = 1500;
  int _quickShapeStrength = 50;

  // Gesture strokes.
  std::vector<DrawStrokePtr> _gestureStrokeSegments;
  bool _gestureLayerCreated = false;

  ValueNotifier<std::optional<HoverCursorState>> _hoverCursor{std::nullopt};

  // Select modes.
  bool _selectUniform = true;
  bool _freeSelect = false;
  // Corner drags of the selected image deform its corners instead of scaling it.
  bool _meshDeformEnabled = false;

  // Image warp: the deformation grid, none while no image is warped.
  ValueNotifier<std::shared_ptr<const GrigliaDeformazione>> _imageWarpGrigliaNotifier{nullptr};
  std::optional<ImageWarpQuad> _imageWarpQuad;
  std::optional<QString> _imageWarpImageId;

  ZonaDellaSelezione _zonaDellaSelezione;

  // Modelling: size later kept within 8..400, strength within 0..1.
  double _modellingSize = 60.0;
  double _modellingStrength = 0.3;
  // The shaping gesture (none: plain point dragging), the grid as shaping began on this
  // image, and the previous shaping position of the touch.
  std::optional<GestoModella> _gestoModella;
  std::shared_ptr<const GrigliaDeformazione> _grigliaDiPartenza;
  std::optional<QPointF> _modellaUltimoPunto;
  // The pointer holding the grid and the index of the grid point it drags.
  std::optional<int> _grigliaPuntatore;
  std::optional<int> _grigliaIndice;
  ValueNotifier<std::optional<ModellingBrushCircle>> _modellingBrushCircle{std::nullopt};

  // Two-finger navigation.
  bool _twoFingerPanEnabled = true;
  bool _twoFingerNavActive = false;
  ValueNotifier<int> _overlayRepaintTick{0};
  std::optional<QPointF> _twoFingerFocal;
  std::optional<double> _twoFingerStartScale;
  std::optional<double> _twoFingerStartRotation;
  std::optional<double> _rotationHudValue;
  std::optional<QPointF> _rotationHudPosition;

  ValueNotifier<bool> _sharpInkShown{false};
  TimerHandle _sharpInkTimer;

  // Sheets.
  bool _sheetsFittedToScreen = false;
  ValueNotifier<int> _layerRepaintTick{0};

  // Keys of the canvas stack, the canvas area and the layer stack.
  WidgetKey _canvasStackKey;
  WidgetKey _canvasAreaKey;
  WidgetKey _layerStackKey;

  // Personal references.
  // The pictures of the active style, in order.
  std::vector<PersonalReferenceItem> _personalReferences;
  std::vector<QString> _personalReferenceIds;
  bool _personalReferencesLoading = false;
  WidgetKey _personalRefButtonKey;
  // The style chosen in the panel (none before it first opens), the styles of the library,
  // the panel's dragged place (kept when it closes) and the picture shown enlarged.
  std::optional<QString> _personalRefStyle;
  std::vector<QString> _personalRefStyles;
  std::optional<QPointF> _personalRefPanelPos;
  std::optional<int> _personalRefZoomIndex;

  // Client references: the panel's dragged place (forgotten when it closes) and the
  // picture shown enlarged.
  std::optional<QPointF> _clientRefPanelPos;
  std::optional<int> _clientRefZoomIndex;

  // Text in canvas.
  WidgetKey _textSettingsKey;
  bool _textEditActive = false;
  bool _textEditMoved = false;
  bool _textEditResizing = false;
  bool _textAddArmed = false;
  // The text open in the on-canvas editor, the document's own element; none when none is.
  TextElementPtr _testoInModifica;
  // Raised whenever the edited text moves.
  int _textLayoutTick = 0;
  QuadernoTransazioniTesto _quadernoTransazioniTesto;
  // The edited text is not yet recorded as born.
  bool _testoNuovo = false;
  // Where the edited text sits: its index among its layer's texts and the layer's id.
  std::optional<int> _indiceTestoInModifica;
  std::optional<QString> _layerTestoInModifica;
  // The edited text as last committed, the before side of its next history entry.
  TextElementPtr _scattoTestoInModifica;
  // Edits are being committed while the editor unmounts.
  bool _testoAlloSmontaggio = false;
  // The key of the open property burst.
  std::optional<QString> _chiaveRafficaTesto;
  // The pointer whose press closed the caret.
  std::optional<int> _textCaretClosedPointer;
  // The handle gesture on the edited text: the grip taken and what the text was at its start.
  std::optional<HandleType> _textGestureHandle;
  std::optional<QRectF> _textGestureBox;
  std::optional<QPointF> _textGestureStartScene;
  std::optional<double> _textGestureStartFontSize;
  std::optional<QPointF> _textGestureStartPosition;
  std::optional<double> _textGestureStartRotation;
  std::optional<double> _textGestureStartWrapWidth;
  std::optional<double> _textGestureStartAngle;

  // Anchors of the popups: the brush, eraser and colour popups, the client reference panel
  // and two more.
  WidgetKey _brushButtonKey;
  WidgetKey _eraserButtonKey;
  WidgetKey _colorPopupKey;
  WidgetKey _clientRefButtonKey;
  WidgetKey _popupKeyA;
  WidgetKey _popupKeyB;

  bool _selectBodyDragArmed = false;
  // A press on or beside the selected image that has not yet travelled far enough to
  // become its body drag; a release before that is a tap.
  std::optional<int> _pendingImagePressPointer;
  std::optional<QPointF> _pendingImagePressPoint;
  // A press outside the layer frame that becomes a body drag of that frame once it travels.
  std::optional<int> _pendingLayerPressPointer;
  std::optional<QPointF> _pendingLayerPressPoint;
  std::optional<QRectF> _pendingLayerPressBounds;
  // A press on a text; the id is dropped once the pointer travels.
  std::optional<QPointF> _pendingTextPressPoint;
  std::optional<QString> _pendingTextPressId;
  std::optional<int> _pendingTextPressPointer;
  // The pointer holding a corner of the selected image.
  std::optional<int> _imageCornerResizePointer;
};

}  // namespace orv::ui
