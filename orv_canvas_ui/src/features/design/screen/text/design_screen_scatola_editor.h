#pragma once

// Where the in-canvas caret editor stands on screen while it is open: the edited text's
// edit box turned with the text and placed by the canvas view, in global coordinates, so
// the canvas can tell a press inside the editor from a tap outside it.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/text/scatola_editor_testo.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenScatolaEditor {
 public:
  explicit DesignScreenScatolaEditor(DesignScreenState& state) : s_(state) {}

  // None while no caret editor is open on a text.
  std::optional<ScatolaEditorTesto> _scatolaEditorTesto() const;
  // Whether the editor is open, and its box; both cleared once it closes.
  void _pubblicaScatolaEditor(DesignScreenBridge& bridge) const;
  void _pubblicaScatolaEditor() const;
  // The canvas pointer's position in global coordinates.
  QPointF _globaleDelPuntatore(const PointerEvent& event) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
