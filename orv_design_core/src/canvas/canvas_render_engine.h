#pragma once

// DesignCanvasPainter: the CPU painter of a document, one immutable record of everything
// one paint needs, built fresh for every frame or off-screen render. It borrows every
// object it reads and owns none of them.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/canvas/canvas_paint.h"
#include "orv_design_core/src/canvas/griglia_deformazione.h"
#include "orv_design_core/src/canvas/image_warp_quad.h"
#include "orv_design_core/src/canvas_symmetry_config.h"
#include "orv_design_core/src/draw_stroke.h"
#include "orv_design_core/src/machine_stroke.h"

namespace orv {

struct DesignLayer;
using DesignLayerPtr = std::shared_ptr<DesignLayer>;

// The named inputs; every one left out takes its default.
struct DesignCanvasPainterInputs {
  // Document and live ink.
  std::shared_ptr<const DrawStroke> activeStroke;
  std::shared_ptr<const MachineStroke> activeMachineStroke;
  std::shared_ptr<const std::vector<MachineStrokePtr>> freshMachineStrokes;
  std::optional<CanvasSymmetryConfig> liveInkSymmetry;
  std::optional<QImage> activeLayerRasterPreviewOverride;
  std::optional<int> paintOnlyLayerIndex;
  bool excludeReferenceContent = false;
  bool excludeMeasureContent = false;
  bool clipImagesToSheet = false;

  // Canvas background and guides.
  bool skipBackgroundFill = false;
  double canvasPaperGrain = 0;
  bool isLightBackground = false;
  bool showGrid = false;

  // Stroke rendering switches.
  bool flatStampLayerPaint = false;
  bool stampInkFlatCompositing = false;
  bool rasterBakeUsesRealStamps = false;
  double anniPelle = 0;
  std::optional<quint32> wetMixFallbackColor;

  // GPU engine ownership.
  bool metalOwnsDocument = false;
  bool metalOwnsInkDisplay = false;
  std::optional<QRectF> finestraGpu;
  int finestraGpuEpoca = 0;
  bool soloFuoriDalFoglio = false;

  bool chromeOverlayOnly = false;
  bool chromeSplit = false;

  // Selection, handles and previews.
  std::optional<QString> selectedImageId;
  std::optional<ImageWarpQuad> warpPreviewQuad;
  std::optional<QString> warpPreviewImageId;
  std::optional<GrigliaDeformazione> warpPreviewGriglia;
};

class DesignCanvasPainter {
 public:
  DesignCanvasPainter(int activeLayerIndex, quint32 backgroundColor, std::vector<DesignLayerPtr> layers,
                      double pxPerCm, DesignCanvasPainterInputs inputs = {});

  int activeLayerIndex() const { return activeLayerIndex_; }
  quint32 backgroundColor() const { return backgroundColor_; }
  const std::vector<DesignLayerPtr>& layers() const { return layers_; }
  double pxPerCm() const { return pxPerCm_; }
  const DesignCanvasPainterInputs& inputs() const { return inputs_; }

  // Whether a stroke is the one being drawn live (by identity).
  bool isActiveStroke(const DrawStroke& stroke) const { return inputs_.activeStroke.get() == &stroke; }
  // Stamp ink is tinted flat.
  bool _stampTintFlat() const { return inputs_.flatStampLayerPaint || inputs_.stampInkFlatCompositing; }

  // The sheet rectangle while images are clipped to it; set at the start of every paint.
  const std::optional<QRectF>& _sheetClip() const { return sheetClip_; }
  void _setSheetClip(std::optional<QRectF> clip) const { sheetClip_ = clip; }

  // Marks, for the stroke renderers, that what draw paints lies outside the GPU window;
  // the depth is back where it was when draw returns or throws.
  static void fuoriDallaGpu(const std::function<void()>& draw);
  static int fuoriDallaGpuDepth();

 private:
  int activeLayerIndex_;
  quint32 backgroundColor_;
  std::vector<DesignLayerPtr> layers_;
  double pxPerCm_;
  DesignCanvasPainterInputs inputs_;
  mutable std::optional<QRectF> sheetClip_;
};

}  // namespace orv
