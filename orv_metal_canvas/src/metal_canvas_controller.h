#pragma once

// The client of the engine channel "orv_metal_canvas" for one engine canvas. Until the
// in-process engine host is routed in, no canvas client is made and the editor keeps
// every GPU mode off.

#include <memory>

#include "orv_metal_canvas/src/binary_messenger.h"

namespace orv::metal {

class MetalCanvasController {
 public:
  MetalCanvasController() = default;
  MetalCanvasController(const MetalCanvasController&) = delete;
  MetalCanvasController& operator=(const MetalCanvasController&) = delete;

  // Routes the process-wide channel to the in-process host; none routes it back to the
  // platform channel, which nothing answers here.
  static void usaNativoInterno(std::shared_ptr<BinaryMessenger> host);
  // The in-process host in use, or none.
  static const std::shared_ptr<BinaryMessenger>& nativoInterno();
  // An engine answers the channel.
  static bool isSupported() { return nativoInterno() != nullptr; }
};

using MetalCanvasControllerPtr = std::shared_ptr<MetalCanvasController>;

}  // namespace orv::metal
