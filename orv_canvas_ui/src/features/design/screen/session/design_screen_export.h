#pragma once

// Turning one layer of the edited list into a single picture: its content drawn at the
// sheet's size replaces the strokes, texts and images it held, as one undoable step. And
// the picture of the edited sheet that saves keep beside a project.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QFuture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"

namespace orv::ui {

// What a picture export draws; every field left out takes its default.
struct ExportCanvasOptions {
  // The long side in pixels; the editor's export long side when none.
  std::optional<int> maxSide{};
  // The section whose sheet is drawn when no sheet index is given.
  std::optional<WorkspaceMegaSection> section{};
  std::optional<int> sheetIdx{};
  // Cropped to the drawn content, baked no finer than the output needs.
  bool forThumbnail = false;
  // The drawing alone: reference content is left out, whatever includeReferenceContent says.
  bool soloDisegno = false;
  bool includeReferenceContent = false;
  // The sheet centred on an A4 portrait frame on white.
  bool forceA4Frame = false;
  // The millimetres the pixel size and the print resolution are taken from; the sheet's own
  // when none.
  std::optional<double> exportFormatWidthMm{};
  std::optional<double> exportFormatHeightMm{};
};

// One layer's picture and the rectangle of the sheet it covers, in logical paint units.
struct LayerPng {
  QRectF dove;
  QByteArray png;
};

class DesignScreenExport {
 public:
  explicit DesignScreenExport(DesignScreenState& state) : s_(state) {}

  // The mannequin layers on the mannequin canvas; a sheet's layers; none outside the list.
  DesignLayerListPtr _layersForSheetIndex(int sheet) const;
  // The layer at that index of the edited list holds a stroke, machine stroke, text or image.
  bool _layerHasPreviewContent(int index) const;
  // The same for the active sheet's layers, counting the stroke being drawn (ink with points,
  // or the machine's needle hits) as content of the active layer.
  bool _layerHasRasterizableContent(int index) const;
  // The layer holds more texts than its raster holds.
  bool _layerHasTextPendingRasterization(int index) const;
  // The layer at that index of the active sheet drawn alone, from its baked raster inside
  // the sheet and from its strokes beyond it: over the sheet grown to the layer's content
  // (on a free canvas over the content alone, 2 units around, on the GPU grid), at most the
  // device tier's long side. Nothing outside the list, without content on a free canvas, or
  // when drawing fails.
  QCoro::Task<std::optional<LayerPng>> _exportLayerPng(int index);
  // Starts flattening without waiting for it.
  void _flattenLayerAt(int index);
  // Nothing for an index outside the list or a layer without content. Images whose pixels
  // cannot be read back, or a picture that cannot be drawn, leave the layer as it was and
  // say so.
  QCoro::Task<void> _flattenLayerAtAsync(int index);

  // The editor section's sheet with its reference content, cropped to what is drawn,
  // `longSide` pixels at most on the long side, as PNG; empty when nothing could be drawn.
  QFuture<QByteArray> _exportThumbnail(int longSide);

  // One sheet (the mannequin layers on the mannequin canvas) drawn off-screen by the CPU
  // painter from baked layer rasters, as PNG carrying its print resolution in one pHYs
  // chunk; nothing when the sheet is missing, a side is below one pixel or drawing fails.
  // The picture is recorded at once and drawn and encoded on a worker; its bytes come
  // back even when the editor closed meanwhile. Holds one photo pin of the memory budget
  // for its whole run.
  QCoro::Task<std::optional<QByteArray>> _exportCanvas(ExportCanvasOptions options = {});
  // The editor section's drawing alone (no reference content), as PNG with that long side;
  // the time-lapse's frame.
  QCoro::Task<std::optional<QByteArray>> _exportFotogrammaReplay(int longSide);
  // The sheet an export of that section (or of the current one) draws.
  int _exportTargetSheetIdx(bool preferActiveFloatingSheet = false,
                            std::optional<WorkspaceMegaSection> section = std::nullopt);

  // What the painter needs in memory before an off-screen picture: the brushes, and the
  // pixels of every placed image (read back from the bundle, else from their address).
  QCoro::Task<void> _ensureBrushRegistryForExport(DesignLayerListPtr layers);
  QCoro::Task<void> _ensureLayerImagesForExport(DesignLayerListPtr layers);
  // Each visible inked layer baked for the painter, on the GPU engine when it can, else by
  // the CPU painter; nothing when no layer was baked, or when the GPU canvas is hidden and
  // the view's own rasters are current for every inked layer.
  QCoro::Task<std::optional<InchiostroCotto>> _exportRasterCachesForLayers(
      QSizeF paintSize, DesignLayerListPtr layers, double sheetWidthMm, std::optional<double> bakeScaleMax);

  // Asks for the layer's group id; an empty answer takes the layer out of its group. No
  // step is recorded. The answer goes to the layer asked for, wherever it is by then.
  QFuture<void> _promptLayerGroup(int index);
  void _applyLayerGroup(const QString& layerId, const QString& answer);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
