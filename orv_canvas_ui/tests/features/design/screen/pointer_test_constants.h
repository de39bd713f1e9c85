#pragma once

// Units and device kinds the pointer tests of the editor share.

#include <cstdint>

#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui::testing {

// One millisecond on the screen's microsecond clock.
constexpr std::int64_t kMs = 1000;

constexpr auto kMouse = PointerDeviceKind::mouse;
constexpr PointerDeviceKind kPen = PointerDeviceKind::stylus;

}  // namespace orv::ui::testing
