#pragma once

// The switch between typed history (undo steps kept as commands and logged in the bundle)
// and callback history: the namespaced preference "zr_typed_history", on when absent.

#include "orv_canvas_ui/src/storage/tenant_prefs.h"

namespace orv::ui {

class CanvasTypedHistoryFlag {
 public:
  static constexpr const char* kKey = "zr_typed_history";

  // A store that cannot be read counts as an absent value.
  static bool enabled(TenantPrefs& prefs);
  // Without a preference store the switch is absent.
  static bool enabled(Preferences* store);
};

}  // namespace orv::ui
