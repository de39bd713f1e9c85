#pragma once

// Paints the hover ring of the pen or eraser from an observable cursor state; it repaints
// whenever that state changes.

#include <QRect>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

using HoverCursorNotifier = ValueNotifier<std::optional<HoverCursorState>>;

class HoverCursorPainter {
 public:
  explicit HoverCursorPainter(std::shared_ptr<HoverCursorNotifier> cursor) : cursor_(std::move(cursor)) {}

  // Also the repaint trigger.
  const std::shared_ptr<HoverCursorNotifier>& cursor() const { return cursor_; }

  void paint(Canvas& canvas) const;
  // The pixels of the area the ring of this state may touch, its outer stroke and its
  // smoothed edge included.
  static QRect box(const HoverCursorState& state);
  // Rebuilt only when the observable itself is replaced.
  bool shouldRepaint(const HoverCursorPainter& previous) const { return previous.cursor_ != cursor_; }

 private:
  std::shared_ptr<HoverCursorNotifier> cursor_;
};

}  // namespace orv::ui
