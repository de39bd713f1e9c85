#pragma once

// The shared handle to an engine canvas's client, for headers that only hold one.

#include <memory>

namespace orv::metal {

class MetalCanvasController;

using MetalCanvasControllerPtr = std::shared_ptr<MetalCanvasController>;

}  // namespace orv::metal
