#pragma once

// Whether the studio draws with an engine: true exactly while the in-process host is in use.

namespace orv::metal {

bool zrMetalCanvasSupported();

}  // namespace orv::metal
