#pragma once

// Trace points of the pointer road: a dotted key and a few values. They are built and
// dropped here; nothing records or sends them.

#include <QVariantMap>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

inline void pointerTrace(DesignScreenState&, const char* /*key*/, const QVariantMap& /*data*/ = {}) {}

}  // namespace orv::ui
