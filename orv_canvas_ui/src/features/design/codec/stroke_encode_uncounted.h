#pragma once

// A stroke in its stored form, as the project codec's `_encodeStroke` writes it, without
// adding to the codec's counters: safe on a worker, where the caller counts the encode
// back on the user-interface thread.

#include "orv_design_core/src/model/draw_stroke.h"
#include "platform/src/json/json.h"

namespace orv::ui {

Json encodeStrokeUncounted(const DrawStroke& stroke);

}  // namespace orv::ui
