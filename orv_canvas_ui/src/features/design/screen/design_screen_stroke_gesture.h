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

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/draw_stroke.h"
#include "orv_design_core/src/palm_rejection_policy.h"
#include "orv_design_core/src/quick_shape_geometry.h"

namespace orv::ui {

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

  void _quickShapeRegola(std::optional<int> attesaMs, std::optional<int> forza);
  void _quickShapeScegli(int index);
  void _annullaFormaInProva();
  // The trial shape, or with aMano that stroke instead, as one history step.
  void _commitQuickShapeToLayer(const DrawStrokePtr& aMano = nullptr);

 private:
  void onHoldTick();
  DrawStrokePtr strokeToCommit(const DrawStrokePtr& aMano, const DrawStrokePtr& shapeStroke) const;
  void clearTrial();

  DesignScreenState& s_;
};

}  // namespace orv::ui
