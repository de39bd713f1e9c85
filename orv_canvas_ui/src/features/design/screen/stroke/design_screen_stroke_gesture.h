#pragma once

// The editor's stroke gesture rules over the screen state: the export tier, and the quick
// shapes: the hold while the pen rests, the shape on trial after it lifts, choosing,
// cancelling and committing it.

#include <QPointF>
#include <QSizeF>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "platform/src/async.h"

namespace orv::ui {

struct DesignQuickShapeHoldPopupParams;

class DesignScreenStrokeGesture {
 public:
  explicit DesignScreenStrokeGesture(DesignScreenState& state) : s_(state) {}

  // The tool lays pen ink: pen or symmetry.
  bool _toolUsesPenInk() const {
    const DrawTool tool = s_._toolSession().value().tool;
    return tool == DrawTool::pen || tool == DrawTool::symmetry;
  }

  // Pen ink, the eraser, or machine-sampler ink: the tools palm rejection guards.
  bool _inkingTool() const;
  // A fresh policy from the palm-rejection and pencil-only settings.
  PalmRejectionPolicy _palmPolicy() const {
    return PalmRejectionPolicy{.enabled = s_._palmRejection, .pencilOnly = s_._pencilOnly};
  }

  // The device tier from the window's logical size: premium for a pen on a screen whose
  // shorter side is at least 600, else tablet from 720, else phone.
  void _refreshExportTier(QSizeF screenSize) {
    const double side = std::min(screenSize.width(), screenSize.height());
    if (s_._stylusSeen && side >= 600) {
      s_._deviceExportTier = DeviceExportTier::premium;
    } else if (side >= 720) {
      s_._deviceExportTier = DeviceExportTier::tablet;
    } else {
      s_._deviceExportTier = DeviceExportTier::phone;
    }
  }

  static constexpr std::int64_t kHoldPollMicros = 50'000;
  // The stored hold time as the editor takes it: 600 is an old default and counts as absent.
  static int quickShapeHoldMsLetto(std::optional<int> stored);

  // A new stroke begins at `point`.
  void _quickShapeTrattoNuovo(QPointF point);
  // One point of the live stroke.
  void _quickShapePennaIn(QPointF point);
  void _resetQuickShapeHoldProgress();
  void _stopQuickShapeHoldTimer();
  void _ensureQuickShapeHoldTimerRunning();
  void _startQuickShapeHoldTimer();
  // The recorded pen positions without the final rest, or the fallback.
  std::vector<QPointF> _quickShapePuntiVeri(const std::vector<QPointF>& fallback) const;
  std::optional<QuickShapeGeometry> _quickShapeRiconosci(const DrawStroke& stroke) const;
  // Pen or eraser: the tools whose strokes can become trial shapes.
  bool _formaInProvaQui() const;

  // Clamps and stores the hold time and strength, tells the bridge and saves them.
  void _quickShapeRegola(std::optional<int> attesaMs, std::optional<int> forza);
  // Whether the canvas shows the quick-shape popup: while the held pen has triggered the
  // hold, or while a recognised shape waits with the pen tool.
  bool _pillolaFormaRapidaMostrata() const;
  // What the popup shows: in hold mode the kind recognised while holding, alone and without
  // actions; in trial mode the candidates with the pick and keep-as-drawn actions.
  DesignQuickShapeHoldPopupParams _pillolaFormaRapida() const;
  void _quickShapeScegli(int index);
  void _annullaFormaInProva();
  // The trial shape, or with aMano that stroke instead, as one history step.
  void _commitQuickShapeToLayer(const DrawStrokePtr& aMano = nullptr);

  // The first control point of the trial shape within 26 screen px of the point.
  std::optional<int> _quickShapeHitHandle(QPointF scenePoint) const;
  // One ink move of the live stroke feeds the hold.
  void _updateQuickShapeHoldFromLivePointer(QPointF scenePoint);
  // The live stroke with the points of the gesture's earlier segments in front.
  DrawStrokePtr _trattoInteroDelGesto() const;
  // The shape goes on trial; the stroke, when given, is the one whose settings and
  // pressures the shape stroke takes over.
  void _mettiFormaInProva(const QuickShapeGeometry& shape, const DrawStrokePtr& stroke);
  // The trial's alternatives, and the drawn stroke offered for committing by hand.
  void _quickShapeInModifica(const QuickShapeGeometry& shape, const std::vector<QPointF>& drawn,
                             const DrawStrokePtr& stroke);
  // At pen up after a hold: the live stroke becomes a shape on trial instead of ink; for
  // the eraser its image erasing is undone. Nothing is committed. For a pen or eraser
  // stroke the shape stroke takes over the drawn stroke's settings; a sampler stroke's
  // shape is drawn with the sampler's.
  void _heldStrokeOnTrial(bool eraser, bool penPhase);

  // Erasing the active layer's images with the live eraser stroke. A touch erases the part
  // of the stroke not erased yet; with finalize it also turns every pad back into an image.
  // Nothing happens while a layer mask is being edited.
  void _touchEraserImagePads(const DrawStroke& stroke, bool finalize = false);
  // Brings evicted pixels of the active layer back and copies its images into pads; touches
  // that come meanwhile wait for the next one.
  QCoro::Task<void> _ensureEraserImageScratchPads();
  // At most one live flush per 36 ms; an early request runs when the pause is over.
  void _scheduleEraserImageLiveFlush();
  // True when an image changed.
  bool _flushEraserImageDirtyPads();
  // At eraser pen up: the last touch and flush, then one history step per changed image.
  void _finalizeEraserImageErase(const DrawStrokePtr& stroke);
  // At eraser pen down and after the final touch.
  void _resetEraserImageEraseTracking();
  void _commitEraserImageHistory();
  // A discarded eraser gesture: every image from before it goes back, nothing is recorded.
  void _revertEraserImageErase();
  // The same for a live eraser whose stroke turns into a quick shape; the active layer is
  // drawn again.
  void _annullaGommaViva();
  // The alpha of the eraser brush's tip, cached by brush id; none for the round eraser or a
  // tip that cannot be read (the eraser then stamps a disc).
  const EraserStampMask* _ensureEraserStampMask();
  double _eraserStampSpacing() const;

 private:
  void onHoldTick();
  DrawStrokePtr strokeToCommit(const DrawStrokePtr& aMano, const DrawStrokePtr& shapeStroke) const;
  void clearTrial();

  DesignScreenState& s_;
};

}  // namespace orv::ui
