#include "orv_canvas_ui/src/features/design/history/canvas_typed_history_flag.h"

namespace orv::ui {

bool CanvasTypedHistoryFlag::enabled(TenantPrefs& prefs) {
  const TenantRead<bool> read = prefs.getBool(QString::fromLatin1(kKey));
  return !read.status.ok() || read.value.value_or(true);
}

bool CanvasTypedHistoryFlag::enabled(Preferences* store) {
  if (!store) return true;
  TenantPrefs prefs(*store);
  return enabled(prefs);
}

}  // namespace orv::ui
