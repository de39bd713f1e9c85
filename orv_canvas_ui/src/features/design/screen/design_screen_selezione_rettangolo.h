#pragma once

// The marquee of the select tool: the press that starts it and what the finished
// rectangle takes from the active layer, shown as the selected layer bounds.

#include <QPointF>
#include <QRectF>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenSelezioneRettangolo {
 public:
  explicit DesignScreenSelezioneRettangolo(DesignScreenState& state) : s_(state) {}

  // Starts a marquee at the press in the active sheet's coordinates; the selected image
  // and any pending press are let go.
  void _iniziaRettangolo(const PointerEvent& event, QPointF sheetPoint);
  // Replaces the selection by what the rectangle takes in the active layer; a marquee
  // begun on the sheet that takes anything selects the whole layer. None clears it.
  void _selezionaColRettangolo(const std::optional<QRectF>& rect, bool sulFoglio = false);
  // The point lies on the active sheet's canvas, which a marquee can begin on.
  bool _sulFoglioAttivo(QPointF sheetPoint) const;

 private:
  // Shows the pick as the selected layer bounds of the object-select workflow.
  void _prendiSelezione(const SelezioneRettangolo& pick, const DesignLayer& layer, bool wholeLayer);

  DesignScreenState& s_;
};

}  // namespace orv::ui
