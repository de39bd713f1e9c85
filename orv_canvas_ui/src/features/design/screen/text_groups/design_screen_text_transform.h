#pragma once

// Gestures on the text being edited and their history: a handle drag (turn, wrap, scale)
// or a body drag is one transform transaction from press to release, recorded as at most
// one text replacement, or taken back by a cancel, a second finger or a history step.
// Pending typing, geometry and a new text's birth are recorded first as their own entries.

#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/text/transazione_testo.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

// Where a text sits: its index in its layer's texts and the layer's id.
struct SedeDelTesto {
  int indice = 0;
  QString layerId;
};

class DesignScreenTextTransform {
 public:
  explicit DesignScreenTextTransform(DesignScreenState& state) : s_(state) {}

  // A press on a handle of the edited text's box other than its body begins a handle
  // gesture and opens its transform; true then.
  bool _tryBeginTextGesture(const PointerEvent& event, QPointF scene);
  void _updateTextGesture(QPointF scene);
  // Commits the open transform, then forgets the gesture.
  void _endTextGesture();
  // Puts the text back as it was at the press, then forgets the gesture.
  void _cancelTextGesture();
  // A second pointer down takes back whatever text gesture or transaction runs.
  void _annullaGestoTestoPerSecondoDito();
  void _clearTextGestureFields();

  // Records what is pending, then opens a transaction on the text.
  void _apriTransazioneTesto(const TextElementPtr& text, MotivoTransazione motivo);
  // Closes the open transaction into one entry; one that changed nothing records nothing.
  void _committaTransazioneTesto();
  // The text goes back to where the transaction began; nothing is recorded.
  void _annullaTransazioneTesto();
  // One "text.replace" entry, unless the text has gone from its layer (the edit is then
  // let go when it was that text).
  void _depositaVoceTesto(const EsitoTransazione& esito);
  void _committaContenutoPendentePrimaDellaProprieta(const TextElementPtr& text);
  void _committaModificaPendentePrimaDelGesto(const TextElementPtr& text);
  void _committaNascitaTestoPrimaDelGesto(const TextElementPtr& text);
  // A tool change with the caret closed: the open transaction and whatever changed since the
  // last committed copy are recorded, and the text stays selected.
  void _committaTestoPendenteAlConfine();
  // Lets the edited text go when it is the text of the id (or none is edited).
  void _rilasciaTestoFantasma(const QString& id);

  // Before undo or redo: a live gesture or transform is taken back, an open property burst
  // is recorded.
  void _annullaGestoTestoPerStoria();
  // After undo or redo the edited text follows the document's text of its id; a text gone
  // from the document is let go.
  void _riallineaTestoInModificaDopoStoria();

  // This very object's place in the edited layers, first layer first.
  std::optional<SedeDelTesto> _sedeDelTesto(const TextElementPtr& text) const;
  // Among the layers with the id, the first text with the text id.
  TextElementPtr _testoPerId(const QString& layerId, const QString& id) const;

  void _clearTextDragFields();

 private:
  void refreshLayer(const QString& layerId);
  void showGestureHud();
  void depositPending(const TextElementPtr& text);

  DesignScreenState& s_;
};

}  // namespace orv::ui
