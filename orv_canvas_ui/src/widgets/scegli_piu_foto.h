#pragma once

// The shared photo picker for several photos from the gallery.

#include <qcoro/qcorotask.h>

#include <vector>

#include "platform/src/file_picker.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// The picked photos in the order chosen, each with its path and, where the platform gives
// them, its bytes; empty when none was picked.
QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container);

}  // namespace orv::ui
