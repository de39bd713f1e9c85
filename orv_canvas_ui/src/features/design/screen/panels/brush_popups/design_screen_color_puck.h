#pragma once

// Colour pucks: colours the artist drops on the canvas, picked with a pen tap before a
// stroke can start, and the one operation that sets the ink colour.

#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenColorPuck {
 public:
  explicit DesignScreenColorPuck(DesignScreenState& state) : s_(state) {}

  // The hit radius on screen, in logical pixels, and the view scales it is divided by.
  static constexpr double kHitRadius = 22;
  static constexpr double kMinScale = 0.15;
  static constexpr double kMaxScale = 8;

  // Nothing while the canvas area is not laid out.
  void _placeColorPuckAtScreen(QPointF global, quint32 color);
  void _moveColorPuckToScene(const QString& puckId, QPointF scene);
  void _pickInkColorFromPuck(const QString& puckId);
  void _clearColorPucks();
  // The pen colour, the machine's while machine ink is on, and the GPU canvas's brush.
  void _setInkColor(quint32 color);
  // The workspace's colour faces redraw with the new colour.
  void _flashColorPuck();
  // The newest puck within 22 screen pixels of the sheet point.
  std::optional<InkColorPuckItem> _colorPuckAtScene(QPointF scene) const;
  // A pen, or the primary mouse button, on a puck with an inking tool takes its colour and
  // consumes the pointer; true when it did.
  bool _tryPickInkColorFromPuck(const PointerEvent& event);
  std::optional<QPointF> _canvasLocalSceneFromGlobal(QPointF global) const;
  QString _newColorPuckId();
  void _syncColorPuckBridgeFields(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
