#include "orv_design_core/src/canvas/flat_export_inputs.h"

namespace orv {

DesignCanvasPainterInputs flatExportPainterInputs() {
  DesignCanvasPainterInputs inputs;
  inputs.canvasPaperGrain = 0;
  inputs.flatStampLayerPaint = true;
  inputs.stampInkFlatCompositing = true;
  inputs.rasterBakeUsesRealStamps = true;
  inputs.metalOwnsInkDisplay = false;
  return inputs;
}

}  // namespace orv
