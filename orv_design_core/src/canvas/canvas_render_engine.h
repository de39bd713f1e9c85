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
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_design_core/src/canvas/geometry/cerchio_modella.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "orv_design_core/src/model/canvas_symmetry_config.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"
#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"
#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "orv_design_core/src/photo/image_pixel_preview.h"
#include "orv_design_core/src/scala_dello_schermo.h"
#include "orv_design_core/src/surface/canvas_paint.h"
#include "platform/src/base/change_notifier.h"

namespace orv {

class Canvas;
class KeptEraserShares;
class CanvasRenderChrome;

// The named inputs; every one left out takes its default. Images, maps, sets, notifiers
// and the wet-mix objects are compared by identity by the repaint rules.
struct DesignCanvasPainterInputs {
  // Document and live ink.
  DrawStrokePtr activeStroke;
  MachineStrokePtr activeMachineStroke;
  std::shared_ptr<const std::vector<MachineStrokePtr>> freshMachineStrokes;
  std::optional<CanvasSymmetryConfig> liveInkSymmetry;
  // Where the live hard eraser's shares are kept from one paint of the same picture to the
  // next (none: measured afresh at every paint).
  std::shared_ptr<KeptEraserShares> liveEraserShares;
  std::shared_ptr<const std::set<QString>> testiInModifica;
  std::optional<QImage> activeLayerRasterPreviewOverride;
  std::optional<int> paintOnlyLayerIndex;
  // One part of a pass split at a layer: with layersFrom the paper, guides and layers under
  // it are left out (at 0 too: the part under the first layer painted them), and from
  // layersTo on the layers and the chrome after them. Split where splitsAt holds, the parts
  // painted one after the other give the whole pass.
  std::optional<int> layersFrom{};
  std::optional<int> layersTo{};
  bool excludeReferenceContent = false;
  bool excludeMeasureContent = false;
  bool clipImagesToSheet = false;

  // Canvas background and guides.
  bool skipBackgroundFill = false;
  double canvasPaperGrain = 0;
  bool isLightBackground = false;
  bool showGrid = false;
  bool symmetryVertical = false;
  bool symmetryHorizontal = false;
  int symmetryAxes = 0;
  std::optional<QPointF> symmetryCenter;
  // Radians.
  double symmetryAngle = 0;
  bool symmetryEditMode = false;
  // The view's zoom; chrome lines and handles divide their widths by it.
  double symmetryViewScale = 1;

  // Raster cache.
  std::shared_ptr<const std::map<QString, QImage>> layerRasterCache;
  std::shared_ptr<const std::map<QString, QRectF>> layerRasterCacheRect;
  std::shared_ptr<const std::map<QString, LayerRasterBakeCursor>> layerRasterBakeCursor;
  std::shared_ptr<const std::set<QString>> layerRasterPendingIds;
  // Layers whose first bitmap a running bake is making: their ink waits for it rather than
  // being drawn from every stroke at each paint (the active layer's is always drawn).
  std::shared_ptr<const std::set<QString>> layerRasterFirstBakeIds;
  std::shared_ptr<const std::set<QString>> liveTransformLayerIds;
  int layerCacheVersion = 0;
  std::optional<CanvasFilterQuality> layerRasterCacheFilter;
  // While it holds a scale, zoomed-out bitmaps are box-averaged.
  std::shared_ptr<const ScalaDelloSchermo> layerRasterViewScale;

  // Stroke rendering switches.
  bool flatStampLayerPaint = false;
  bool stampInkFlatCompositing = false;
  bool rasterBakeUsesRealStamps = false;
  double anniPelle = 0;
  // The live skin age; while it holds a value it wins over anniPelle.
  std::shared_ptr<const ValueNotifier<std::optional<double>>> anniPelleVivi;
  CanvasWetMixSamplerPtr wetMixSampler;
  // The painter appends the wet stamps it lays.
  std::shared_ptr<WetStrokeFlowBuffer> wetStrokeFlow;
  std::optional<quint32> wetMixFallbackColor;

  // GPU engine ownership.
  bool metalOwnsDocument = false;
  bool metalOwnsInkDisplay = false;
  // The engine draws the texts and measure quotes too, each in its layer's place: the CPU
  // paints only what of them lies outside the GPU window.
  bool scritteSulMotore = false;
  std::optional<QRectF> finestraGpu;
  int finestraGpuEpoca = 0;
  bool selezioneSullaGpu = false;
  bool soloFuoriDalFoglio = false;
  std::shared_ptr<TrattoVivoFuori> trattoVivoFuori;
  // Live pose (column-major 4 x 4) of an object transformed on the GPU, and the
  // rectangle it moves.
  std::optional<std::array<double, 16>> posaDalVivo;
  std::optional<QRectF> posaDalVivoDa;

  // Chrome split and repaint source.
  bool chromeOverlayOnly = false;
  bool chromeSplit = false;
  std::shared_ptr<ChangeNotifier> repaint;

  // Selection, handles and previews.
  std::optional<QString> selectedImageId;
  bool hideImageSelectionHandles = false;
  bool hideFixedCmLabel = false;
  std::optional<QRectF> selectedLayerBounds;
  // Radians.
  double selectedLayerRotation = 0;
  bool selectionUniform = false;
  bool meshDeformGrid = false;
  int selectionTransformEpoch = 0;
  std::optional<QRectF> selectionMarquee;
  std::optional<std::vector<QPointF>> selectionContourPreview;
  // 0..1.
  double contourBlinkPhase = 0;
  std::optional<QString> rotationHudLabel;
  std::optional<QPointF> rotationHudScenePoint;
  std::optional<QuickShapeGeometry> quickShapePreview;
  std::optional<std::vector<QPointF>> quickShapePreviewPoints;
  std::optional<ImageWarpQuad> warpPreviewQuad;
  std::optional<QString> warpPreviewImageId;
  std::optional<GrigliaDeformazione> warpPreviewGriglia;
  std::shared_ptr<const ImagePixelPreview> pixelPreview;
  std::optional<CerchioModella> cerchioModella;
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
  // What repaints this painter: the repaint notifier merged with trattoVivoFuori when that
  // is given, else the repaint notifier alone (none when neither is given).
  const std::shared_ptr<ChangeNotifier>& repaintSource() const { return repaintSource_; }

  // Paints the record onto the canvas; size is the sheet's logical size.
  void paint(Canvas& canvas, QSizeF size) const;
  // Whether a pass over `layers` can be split just under the layer at `index`: no group
  // composited as one holds that layer, so nothing of the layers under it waits in an open
  // layer there.
  static bool splitsAt(const std::vector<DesignLayerPtr>& layers, int index);
  // Whether erasers over `layer` (the live one, and those its bitmap does not hold yet) cut
  // its baked bitmap: the strokes the bitmap lacks only add ink or erase it, so the bitmap is
  // laid in the layer's own compositing layer and they are drawn over it. A layer with texts,
  // an alpha lock or a clipping mask is drawn from its vectors instead.
  static bool erasersCutItsBitmap(const DesignLayer& layer, const QImage* bitmap,
                                  const LayerRasterBakeCursor* cursor);
  // True when this record must be painted again after the old one.
  bool shouldRepaint(const DesignCanvasPainter& old) const;
  // The rule sets behind shouldRepaint: the fields both a document and a chrome painter
  // repaint on, those of the chrome only, and those of the document only.
  bool _ridipingiComune(const DesignCanvasPainter& old) const;
  bool _ridipingiChrome(const DesignCanvasPainter& old) const;
  bool _ridipingiDocumento(const DesignCanvasPainter& old) const;

  // Layer compositing, live ink and engine order.
  void _drawLayerVectorContent(Canvas& canvas, const DesignLayer& layer, int index, QSizeF size, bool live,
                               int strokeStart = 0, int machineStart = 0, int textStart = 0) const;
  // The layer's baked bitmap over the sheet, at the layer's opacity and blend or, inside the
  // layer's own compositing layer, as it is.
  void _drawCachedLayerBitmap(Canvas& canvas, QSizeF size, const QImage& bitmap, const DesignLayer& layer,
                              bool inItsOwnLayer = false) const;
  QRectF _cachedLayerBitmapTarget(QSizeF size, const DesignLayer& layer) const;
  CanvasPaint _layerInkPaint(const DesignLayer& layer) const;
  bool _testoCottoInModifica(const DesignLayer& layer, int count) const;
  static bool _siFondeInGruppo(const DesignLayer& layer);
  double effectiveOpacity(const DesignLayer& layer) const;
  ImageBlendMode effectiveBlendMode(const DesignLayer& layer) const;

  const std::vector<DrawStrokePtr>& _liveStrokeVariants() const;
  const std::vector<MachineStrokePtr>& _liveMachineVariants() const;
  void _drawActiveInkStrokes(Canvas& canvas) const;
  void _drawActiveInkMachineStrokes(Canvas& canvas) const;
  void _paintActiveLiveInk(Canvas& canvas, const DesignLayer& layer, QSizeF size) const;
  bool _liveInkSkipsSaveLayer(const DesignLayer& layer) const;
  // The live stroke erases: it takes pixels from the ink already on its layer.
  bool _liveInkErases() const { return inputs_.activeStroke && inputs_.activeStroke->isEraser; }
  static std::vector<DrawStrokePtr> _trattiNellOrdineDelMotore(const DesignLayer& layer, int start, int end);
  static bool _strokeRangeHasSecchiello(const DesignLayer& layer, int start, int end);
  static int _strokeDrawEnd(const DesignLayer& layer, int start);

  // The paper, grid and symmetry guides under the layers.
  void _paintUnderTheLayers(Canvas& canvas, QSizeF size, const CanvasRenderChrome& chrome) const;
  // The group a layer is composited in as one, none when it is composited alone.
  static std::optional<QString> _gruppoComposto(const DesignLayer& layer);

  // One layer of the pass, from its source (preview, GPU display, cached bitmap or vectors).
  void paintLayer(Canvas& canvas, const DesignLayer& layer, int index, QSizeF size) const;
  // paintLayer's sources: the active layer's preview override; what the CPU draws beside
  // the engine's ink; the CPU content from the cached bitmap, then the vectors from the
  // given stroke and machine-stroke indices in the layer's own compositing layer.
  void _paintLayerPreview(Canvas& canvas, const DesignLayer& layer, QSizeF size) const;
  void _paintLayerBesideTheEngine(Canvas& canvas, const DesignLayer& layer, bool active, QSizeF size) const;
  void _paintLayerFromCpu(Canvas& canvas, const DesignLayer& layer, int index, QSizeF size) const;
  // With a base, that bitmap of the layer's first strokes lies under them in the own layer.
  void _paintLayerVectorsFrom(Canvas& canvas, const DesignLayer& layer, int index, QSizeF size,
                              int strokeStart, int machineStart, const QImage* base = nullptr) const;
  // The layer's images at its effective opacity and blend; its texts from `start` on,
  // leaving out those being edited.
  void _drawLayerImages(Canvas& canvas, const DesignLayer& layer) const;
  void _drawLayerTextsFrom(Canvas& canvas, const DesignLayer& layer, int start, QSizeF size) const;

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
  std::shared_ptr<ChangeNotifier> repaintSource_;
  mutable std::optional<QRectF> sheetClip_;
  // The layer whose opacity and blend an enclosing isolated layer already applies.
  mutable const DesignLayer* isolatedLayer_ = nullptr;
  mutable std::vector<DrawStrokePtr> liveStrokeVariantsCache_;
  mutable long liveStrokeVariantsKey_ = -1;
  mutable std::vector<MachineStrokePtr> liveMachineVariantsCache_;
  mutable long liveMachineVariantsKey_ = -1;
};

}  // namespace orv
