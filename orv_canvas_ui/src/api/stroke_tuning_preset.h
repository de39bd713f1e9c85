#pragma once

// Sending a stroke tuning package to the developers' route of the canvas API.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// POST "/dev/stroke-preset" with the package as JSON body, once more after recovering the
// session when the first answer is an authorisation error; answers the reply object.
// Other failures throw CanvasApiException.
QCoro::Task<Json> submitStrokeTuningPreset(CanvasApi& api, Json package);

}  // namespace orv::ui
