#pragma once

// The count every screen that lists the library reloads on: it goes up by one after every
// index save of the finished works, the drafts and the draft group names, and after a
// library moved in from another namespace.

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

ValueNotifier<int>& libraryRevision();

}  // namespace orv::ui
