#pragma once

// The log prefix of the engine's client side, and the logger it writes through.

#include <QStringView>

#include "platform/src/base/logger.h"

namespace orv::metal {

inline constexpr QStringView kMetalCanvasTag = u"[metal_canvas] ";

}  // namespace orv::metal
