#pragma once

// The zone panel of the select tool: the settings card of the editor's current zone,
// over the saved zones of the active sheet.

#include <QWidget>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"

namespace orv::ui {

class DesignScreenZonaPannello {
 public:
  explicit DesignScreenZonaPannello(DesignScreenState& state) : s_(state) {}

  // Follows the zone by itself; refresh it when the active sheet changes.
  DesignZonaPannello* _buildPannelloZona(QWidget* parent);
  // The rounded card the panel and the zone bar share.
  static QWidget* _pillolaZona(QWidget* child, int spacing, QWidget* parent,
                               double raggio = PillolaZona::kRaggio);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
