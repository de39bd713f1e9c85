#pragma once

// A PNG picture of a stored project painted straight from its project text, off screen and
// with no editor open: one sheet (the active one, else the first with something drawn),
// sized from its millimetres, cropped to the drawing unless asked not to, on white. Stroke
// layers are baked into bitmaps first (by the engine's bake when the host installed one and it
// bakes them, else on the CPU at twice the logical size), so the final paint draws one bitmap
// per baked layer.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <functional>
#include <map>
#include <optional>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

namespace orv::ui {

class PortfolioProjectPreview {
 public:
  PortfolioProjectPreview() = delete;

  // The baked layers of one rendering, keyed by layer id, as the painter takes them.
  struct RasterCaches {
    std::map<QString, QImage> cache;
    std::map<QString, LayerRasterBakeCursor> cursor;
    std::map<QString, double> scale;
  };

  // The engine's bake of one rendering's stroke layers, installed by the host that runs the
  // in-process engine: the logical size, the sheet's layers, the project's brush table, the
  // skin age and the export scale; none when the engine cannot bake them.
  using CotturaDelMotore = std::function<QCoro::Task<std::optional<RasterCaches>>(
      QSizeF logical, std::vector<DesignLayerPtr> layers, ProjectBrushTable brushes, double anni,
      double exportScale)>;
  // An empty function takes the engine's bake away: the CPU bakes every rendering.
  static void usaCotturaDelMotore(CotturaDelMotore cottura);

  // None when the text is no project, has no sheets, nothing drawable or too small a size.
  // Errors of painting and encoding are the caller's.
  static QCoro::Task<std::optional<QByteArray>> renderPngFromProjectJson(QByteArray json, int longSide,
                                                                         bool cropToContent = true);

  // The active sheet when it has drawable content, else the first that has, else the active.
  static int _resolveSheetIndex(const OrvCanvasProjectLoad& project);
  // A visible layer holding a stroke, machine stroke, text or decoded image.
  static bool _layerHasDrawableContent(const OrvCanvasProjectLoad& project, int sheetIndex);
  // The paint size, else the frame size (each when both sides are at least 8), else the
  // sheet's millimetres at a long side of 1536.
  static QSizeF _logicalPaintSize(const DesignCanvasSheet& sheet, double widthMm, double heightMm);
  // The engine's bake when one is installed and gives caches, else the CPU's.
  static QCoro::Task<std::optional<RasterCaches>> _cuociLivelli(QSizeF logical,
                                                                std::vector<DesignLayerPtr> layers,
                                                                ProjectBrushTable brushes, double anni,
                                                                double exportScale, double widthMm);
  // Every visible layer with strokes baked once on the CPU; none when no layer gave a bitmap.
  static std::optional<RasterCaches> _buildRasterCaches(QSizeF logical,
                                                        const std::vector<DesignLayerPtr>& layers,
                                                        double widthMm);
  // The CPU bake of one layer's strokes at `scale` bitmap pixels per logical unit.
  static std::optional<QImage> _paintBakeLayer(const DesignLayer& layer, QSizeF logical, double scale,
                                               double pxPerCm);
};

}  // namespace orv::ui
