#pragma once

// The editor's start-up, first-frame and dispose steps over its state.

#include <QFuture>
#include <QPointF>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_metal_canvas/src/apple_pencil_double_tap.h"

namespace orv::ui {

class CanvasLifecycleController {
 public:
  explicit CanvasLifecycleController(DesignScreenState& state) : s_(state) {}

  // Makes the GPU canvas client once the in-process engine is installed, listens to the
  // view transform, sets the starting tools and lays out the mother-zone sheets.
  void initState();
  // The screen's dependencies are ready; the first call also gives the pen its colour.
  void didChangeDependencies();
  // Opens the screen's project; a screen with no ids autosaves into a draft named after
  // the current time in microseconds.
  void afterFirstFrame();
  // Stops every callback of the screen, saves the project a last time (after a running
  // save), disposes what its fields hold and the viewport session. The caches are
  // released when the final save ends, whether it succeeded or not; `keepAlive` keeps the
  // state until then. Answers the final save's end.
  QFuture<void> dispose(std::shared_ptr<DesignScreenState> keepAlive = nullptr);

  // The view, linked client and section as they are now; a value that cannot be read
  // takes its default.
  FinalFlushCapture _catturaPerFlushFinale();
  // The application went to the background: the text and a live stroke are committed and
  // the project saved now. Nothing while disposing or unmounted.
  void _onAppPaused();
  void _onMemoryPressure();
  // With the stylus choice on, a double tap toggles between the eraser and the brush.
  void _onApplePencilDoubleTap(metal::PencilTapPreference preference);
  // A stylus squeeze, at its screen point when it has one: the quick pencil menu opens there.
  void _ascoltaStringi(std::optional<QPointF> point);

  // What the release step frees: the layer raster caches and the passive sheets' ink.
  static void releaseCaches(DesignScreenState& state);

 private:
  // Registers the stylus listeners once; dispose removes them.
  void _listenToThePencil();
  QFuture<void> startFinalSave(const std::shared_ptr<DesignScreenState>& keepAlive);
  DesignScreenState& s_;
};

}  // namespace orv::ui
