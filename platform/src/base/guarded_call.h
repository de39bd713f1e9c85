#pragma once

// Callbacks run from the event loop (timers, frames, microtasks) must not let an
// exception escape into Qt; a failing callback is logged and the others still run.

#include <QStringView>
#include <functional>

namespace orv {

// Runs `fn`; an exception is caught and logged with the area's prefix. Returns whether
// `fn` finished normally.
bool runGuarded(QStringView areaPrefix, const std::function<void()>& fn);

}  // namespace orv
