#pragma once

// Passive sheets: the sheets the engine does not draw right now are shown from ink kept
// when the editor left them.

#include <QString>
#include <memory>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenFogliPassivi {
 public:
  explicit DesignScreenFogliPassivi(DesignScreenState& state) : s_(state) {}

  // Keeps the active sheet's live GPU ink as its passive ink; called before the active
  // sheet changes. Does nothing without an engine, on the mannequin canvas or when the
  // active index is outside the sheets.
  void _tieniInchiostroDelFoglioLasciato();
  // Stores a sheet's kept ink, letting go of the record it replaces, and repaints.
  void _mettiInchiostroDelFoglio(const QString& sheetId, std::shared_ptr<InchiostroDelFoglio> record);
  void _ridipingiIFogliPassivi();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
