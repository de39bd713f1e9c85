#pragma once

// Brush pucks: brushes the artist drops on the canvas and taps to make current, and the
// one operation that makes a brush current by its id.

#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBrushPuck {
 public:
  explicit DesignScreenBrushPuck(DesignScreenState& state) : s_(state) {}

  // `label`: the puck's text; the brush id's label when none.
  void _placeBrushPuckAtScreen(QPointF global, const QString& brushId, quint32 color,
                               const std::optional<QString>& label);
  void _moveBrushPuckToScene(const QString& puckId, QPointF scene);
  // The notice shows only when a brush was applied.
  void _applyBrushFromPuck(const QString& puckId);
  // True when a brush was applied (a needle switch counts once started).
  bool _applyBrushById(const QString& brushId);
  void _removeBrushPuck(const QString& puckId);
  void _clearBrushPucks();
  void _refreshBrushBridgeSelection();
  // "pen.tip." or "machine.tip." and a needle's exact name.
  static std::optional<TattooNeedlePreset> _needlePresetFromBrushPuckId(const QString& brushId);
  // RL7 for a needle id, Airbrush for "stamp.airbrush".
  static QString _brushLabelForId(const QString& brushId);
  QString _newBrushPuckId();
  void _syncBrushPuckBridgeFields(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
