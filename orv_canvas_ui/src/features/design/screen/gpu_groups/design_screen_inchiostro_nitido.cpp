#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_inchiostro_nitido.h"

#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"

namespace orv::ui {

void DesignScreenInchiostroNitido::_nascondiInchiostroNitido() {
  s_._sharpInkTimer.cancel();
  s_._sharpInkTimer = TimerHandle();
  s_._sharpInkShown.setValue(false);
}

void DesignScreenInchiostroNitido::_armaInchiostroNitido() {
  _nascondiInchiostroNitido();
  const bool gpuShown = DesignScreenMetalDocSync(s_)._metalDocumentMode() &&
                        CanvasStateAccessors(s_)._metalCanvasOverlayVisible();
  if (!gpuShown || s_._gpuWindowNeeded) return;
  DesignScreenState& s = s_;
  s_._sharpInkTimer = s_._timers().oneShot(kRestMicros, [&s, alive = s_._aliveToken()] {
    if (!alive) return;
    s._sharpInkTimer = TimerHandle();
    s._sharpInkShown.setValue(DesignScreenInchiostroNitido(s)._inchiostroNitidoServe());
  });
}

bool DesignScreenInchiostroNitido::_inchiostroNitidoServe() const {
  if (s_._gpuWindowNeeded) return false;
  CanvasStateAccessors a(s_);
  int strokes = 0;
  bool imagesNotReady = false;
  if (const DesignLayerListPtr layers = a._docLayers()) {
    for (const DesignLayerPtr& layer : *layers) {
      if (!layer || !layer->visible) continue;
      strokes += static_cast<int>(layer->strokes.size() + layer->machineStrokes.size());
      for (const ImageElementPtr& image : layer->images) {
        if (image && !image->image) imagesNotReady = true;
      }
    }
  }
  // A window's own scale already includes its zoom.
  const metal::MetalCanvasGeometry& geometry = *s_._metalGeometry;
  const bool gpuShown = DesignScreenMetalDocSync(s_)._metalDocumentMode() && a._metalCanvasOverlayVisible();
  // An image under the eraser is drawn by the CPU while it changes.
  const bool busy = !s_._activePointerIds.empty() || s_._liveStroke || s_._objectGestureActive ||
                    !s_._metalDocLiveEditImages.isEmpty() || s_._twoFingerNavActive;
  return inchiostroNitidoServe(busy, gpuShown, imagesNotReady, strokes, geometry.devicePixelRatio(),
                               geometry.scalaNativa(), s_._viewport().scale());
}

}  // namespace orv::ui
