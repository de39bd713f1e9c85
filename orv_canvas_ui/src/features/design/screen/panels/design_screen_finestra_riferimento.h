#pragma once

// The editor's reference window, as the rest of the editor reads it: which client photo it
// shows.

#include <QImage>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenFinestraRiferimento {
 public:
  explicit DesignScreenFinestraRiferimento(DesignScreenState& state) : s_(state) {}

  // The picture of the first client reference that has one that decodes; none otherwise.
  std::optional<QImage> _fotoClienteRiferimento() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
