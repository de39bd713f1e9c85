#pragma once

// The editor's side of the GPU document: whether the engine holds the document, and
// what of its live ink can be handed over.

#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenMetalDocument {
 public:
  explicit DesignScreenMetalDocument(DesignScreenState& state) : s_(state) {}

  // The engine channel is answered in process and the GPU canvas overlay shows.
  bool _metalDocumentMode() const;
  // The engine's live ink of the active sheet, when it holds exactly that sheet's layers
  // at rest; nothing otherwise.
  std::optional<InchiostroVivoAllineato> _inchiostroVivoAllineato() const;
  // After a GPU move: repaints what lies outside the engine's window. Nothing lies outside
  // it while no engine runs here.
  void _dopoLaMossaFuoriDalFoglio() {}

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
