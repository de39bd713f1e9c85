#include "orv_canvas_ui/src/storage/library_revision.h"

namespace orv::ui {

ValueNotifier<int>& libraryRevision() {
  // Never destroyed: screens may drop their listeners during exit.
  static auto* const revision = new ValueNotifier<int>(0);
  return *revision;
}

}  // namespace orv::ui
