#pragma once

// The marquee of the select tool: the press that starts it and what the finished
// rectangle takes from the active layer, shown as the selected layer bounds; the texts a
// gesture carries, as history sees them.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/canvas_command.h"
#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

// Text id to a copy of the text as a gesture left it, or none where it is gone.
using TestiDopoIlGesto = QHash<QString, std::optional<TextElement>>;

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

  // The texts of `prima` as they are now, each looked up in its layer on any sheet.
  TestiDopoIlGesto _testiDopoIlGesto(const QHash<QString, TestoPresoPrima>& prima) const;
  // One "text.replace" for each carried text whose position, turn, font size or wrap width
  // changed; none when a text was not there before or is gone now.
  std::optional<std::vector<CanvasCommandPtr>> _comandiTestiDelGesto(
      const QHash<QString, TestoPresoPrima>& prima, const TestiDopoIlGesto& dopo) const;
  // Puts the texts back as they were before the gesture (`comeEranoPrima`) or after it.
  void _rimettiTestiDelGesto(const QHash<QString, TestoPresoPrima>& prima, const TestiDopoIlGesto& dopo,
                             bool comeEranoPrima);

 private:
  // Shows the pick as the selected layer bounds of the object-select workflow.
  void _prendiSelezione(const SelezioneRettangolo& pick, const DesignLayer& layer, bool wholeLayer);

  DesignScreenState& s_;
};

}  // namespace orv::ui
