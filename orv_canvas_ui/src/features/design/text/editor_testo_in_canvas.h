#pragma once

// Which text the in-canvas caret editor is open on, shared application-wide: none while no
// caret is open. The canvas leaves that text out of its own painting while the editor
// shows it.

#include <QSizeF>
#include <optional>

#include "orv_design_core/src/text/text_element.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct EditorTestoAperto {
  // The document's own text element, by reference.
  TextElementPtr testo;
  // The layout size of the canvas the text is laid out for.
  QSizeF dimensioneTela;

  // The same text object (not an equal copy) at the same size.
  bool operator==(const EditorTestoAperto& other) const {
    return testo == other.testo && dimensioneTela == other.dimensioneTela;
  }
};

using EditorTestoInCanvasNotifier = StateNotifier<std::optional<EditorTestoAperto>>;

// Made again for every new host configuration.
extern const NotifierProvider<EditorTestoInCanvasNotifier> editorTestoInCanvasProvider;

// Raised each time typing changes the characters of the edited text, in the caret field on
// the canvas or in the text panel's content field. Typing publishes nothing else, so each
// field follows what the other typed through this count alone.
class TestoDigitatoNotifier : public StateNotifier<int> {
 public:
  TestoDigitatoNotifier() : StateNotifier<int>(0) {}
};

// Made again for every new host configuration.
extern const NotifierProvider<TestoDigitatoNotifier> testoDigitatoProvider;

}  // namespace orv::ui
