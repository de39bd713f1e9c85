#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv {

namespace {
int gFuoriDallaGpuDepth = 0;
}  // namespace

DesignCanvasPainter::DesignCanvasPainter(int activeLayerIndex, quint32 backgroundColor,
                                         std::vector<DesignLayerPtr> layers, double pxPerCm,
                                         DesignCanvasPainterInputs inputs)
    : activeLayerIndex_(activeLayerIndex),
      backgroundColor_(backgroundColor),
      layers_(std::move(layers)),
      pxPerCm_(pxPerCm),
      inputs_(std::move(inputs)),
      repaintSource_(inputs_.trattoVivoFuori ? std::make_shared<MergedChangeNotifier>(
                                                   std::vector<std::shared_ptr<ChangeNotifier>>{
                                                       inputs_.repaint, inputs_.trattoVivoFuori})
                                             : inputs_.repaint) {}

void DesignCanvasPainter::fuoriDallaGpu(const std::function<void()>& draw) {
  struct Depth {
    Depth() { ++gFuoriDallaGpuDepth; }
    ~Depth() { --gFuoriDallaGpuDepth; }
  } depth;
  draw();
}

int DesignCanvasPainter::fuoriDallaGpuDepth() {
  return gFuoriDallaGpuDepth;
}

}  // namespace orv
