#pragma once

// Gestures on the text being edited and their history: a drag of the text's body is one
// transform, recorded as one text replacement from press to release, or taken back.
//
// The transform open on a text is its body drag: the edited text and the position it had
// when the drag began. Handle gestures (turn, wrap, scale) need the text editor's box
// handles and do not begin here.

#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"
#include "orv_design_core/src/text_element.h"

namespace orv::ui {

// Where a text sits: its index in its layer's texts and the layer's id.
struct SedeDelTesto {
  int indice = 0;
  QString layerId;
};

class DesignScreenTextTransform {
 public:
  explicit DesignScreenTextTransform(DesignScreenState& state) : s_(state) {}

  // True when a handle of the edited text's box is grabbed; no handle is offered yet.
  bool _tryBeginTextGesture(const PointerEvent& event, QPointF scene);
  void _updateTextGesture(QPointF scene);
  // Commits, or reverts, the open transform and clears the handle pointer.
  void _endTextGesture();
  void _cancelTextGesture();
  // A second pointer down takes back whatever text gesture runs.
  void _annullaGestoTestoPerSecondoDito();

  // Starts the transform of the text: the drag fields already hold its start.
  void _apriTransazioneTesto(const TextElementPtr& text, MotivoTransazione motivo);
  // A text that moved records one replacement step; one that stayed records nothing.
  void _committaTransazioneTesto();
  // The text goes back to where the transform began; nothing is recorded.
  void _annullaTransazioneTesto();
  // This very object's place in the edited layers, first layer first.
  std::optional<SedeDelTesto> _sedeDelTesto(const TextElementPtr& text) const;
  // After undo or redo replaced the text object, the edited text follows the document's
  // one with its id; a text gone from the document is let go.
  void _riallineaTestoInModificaDopoStoria();

  void _clearTextDragFields();

 private:
  void refreshLayer(const QString& layerId);

  DesignScreenState& s_;
};

}  // namespace orv::ui
