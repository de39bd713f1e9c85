#include "orv_canvas_ui/src/features/portfolio/portfolio_project_preview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/canvas/geometry/layer_content_bounds.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr quint32 kWhite = 0xFFFFFFFFu;
constexpr int kFallbackLongSide = 1536;
constexpr double kCropMarginFraction = 0.03;

bool atLeast8(const std::optional<QSizeF>& size) {
  return size && size->width() >= 8 && size->height() >= 8;
}

// Logical units per centimetre of the sheet; 40 when either side is not positive.
double pxPerCmOf(double logicalWidth, double widthMm) {
  return logicalWidth > 0 && widthMm > 0 ? logicalWidth / (widthMm / 10) : 40;
}

double mmOr(const std::optional<double>& own, double document) {
  return own.value_or(document);
}

PortfolioProjectPreview::CotturaDelMotore& cotturaDelMotore() {
  static PortfolioProjectPreview::CotturaDelMotore cottura;
  return cottura;
}

}  // namespace

bool PortfolioProjectPreview::_layerHasDrawableContent(const OrvCanvasProjectLoad& project, int sheetIndex) {
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(project.sheets.size())) return false;
  const DesignCanvasSheetPtr& sheet = project.sheets[sheetIndex];
  if (!sheet || !sheet->layers) return false;
  return std::any_of(sheet->layers->begin(), sheet->layers->end(), [](const DesignLayerPtr& layer) {
    if (!layer || !layer->visible) return false;
    if (!layer->strokes.empty() || !layer->machineStrokes.empty() || !layer->texts.empty()) return true;
    return std::any_of(layer->images.begin(), layer->images.end(), [](const ImageElementPtr& image) {
      return image && image->image && !image->image->isNull();
    });
  });
}

int PortfolioProjectPreview::_resolveSheetIndex(const OrvCanvasProjectLoad& project) {
  const int count = static_cast<int>(project.sheets.size());
  const int active = std::clamp(project.activeSheetIndex, 0, std::max(count - 1, 0));
  if (_layerHasDrawableContent(project, active)) return active;
  for (int i = 0; i < count; ++i)
    if (_layerHasDrawableContent(project, i)) return i;
  return active;
}

QSizeF PortfolioProjectPreview::_logicalPaintSize(const DesignCanvasSheet& sheet, double widthMm,
                                                  double heightMm) {
  if (atLeast8(sheet.logicalPaintSize)) return *sheet.logicalPaintSize;
  if (atLeast8(sheet.frameSize)) return *sheet.frameSize;
  return QSizeF(computeExportSizeForDocMm(kFallbackLongSide, heightMm, widthMm));
}

std::optional<QImage> PortfolioProjectPreview::_paintBakeLayer(const DesignLayer& layer, QSizeF logical,
                                                               double scale, double pxPerCm) {
  LayerRasterBakeRequest request;
  request.layer = std::make_shared<DesignLayer>(layer);
  request.canvasSize = logical;
  request.rect = QRectF(QPointF(), logical);
  request.scale = scale;
  request.pxPerCm = pxPerCm;
  request.counts = {static_cast<int>(layer.machineStrokes.size()), static_cast<int>(layer.strokes.size()), 0};
  QImage bitmap = bakeLayerRaster(request);
  if (bitmap.isNull()) return std::nullopt;
  return bitmap;
}

void PortfolioProjectPreview::usaCotturaDelMotore(CotturaDelMotore cottura) {
  cotturaDelMotore() = std::move(cottura);
}

QCoro::Task<std::optional<PortfolioProjectPreview::RasterCaches>> PortfolioProjectPreview::_cuociLivelli(
    QSizeF logical, std::vector<DesignLayerPtr> layers, ProjectBrushTable brushes, double anni,
    double exportScale, double widthMm) {
  // A copy: a host may install another bake while this one runs.
  if (const CotturaDelMotore cottura = cotturaDelMotore()) {
    auto baking = cottura(logical, layers, std::move(brushes), anni, exportScale);
    if (std::optional<RasterCaches> baked = co_await std::move(baking); baked && !baked->cache.empty())
      co_return baked;
  }
  co_return _buildRasterCaches(logical, layers, widthMm);
}

std::optional<PortfolioProjectPreview::RasterCaches> PortfolioProjectPreview::_buildRasterCaches(
    QSizeF logical, const std::vector<DesignLayerPtr>& layers, double widthMm) {
  const double scale = LayerRasterBakeMetrics::bakeScale(2);
  const double pxPerCm = pxPerCmOf(logical.width(), widthMm);
  RasterCaches out;
  for (const DesignLayerPtr& layer : layers) {
    if (!layer || !layer->visible || (layer->strokes.empty() && layer->machineStrokes.empty())) continue;
    // Texts and images are never baked: the bake copy holds the strokes only.
    DesignLayer copy = bakeLayerOf(*layer, std::nullopt, 0);
    copy.texts.clear();
    copy.images.clear();
    std::optional<QImage> bitmap = _paintBakeLayer(copy, logical, scale, pxPerCm);
    if (!bitmap) continue;
    out.cache.emplace(layer->id, std::move(*bitmap));
    out.scale.emplace(layer->id, scale);
    out.cursor.emplace(layer->id, LayerRasterBakeCursor{static_cast<int>(layer->machineStrokes.size()),
                                                        static_cast<int>(layer->strokes.size()), 0});
  }
  if (out.cache.empty()) return std::nullopt;
  return out;
}

QCoro::Task<std::optional<QByteArray>> PortfolioProjectPreview::renderPngFromProjectJson(QByteArray json,
                                                                                         int longSide,
                                                                                         bool cropToContent) {
  const std::optional<OrvCanvasProjectLoad> project =
      OrvCanvasProjectCodec::decodeDocument(std::string_view(json.constData(), json.size()));
  if (!project || project->sheets.empty()) co_return std::nullopt;
  const int sheetIndex = _resolveSheetIndex(*project);
  if (!_layerHasDrawableContent(*project, sheetIndex)) co_return std::nullopt;
  const DesignCanvasSheet& sheet = *project->sheets[sheetIndex];
  const std::vector<DesignLayerPtr> layers(sheet.layers->begin(), sheet.layers->end());

  const double widthMm = mmOr(sheet.docWidthMm, project->docWidthMm);
  const double heightMm = mmOr(sheet.docHeightMm, project->docHeightMm);
  const QSize exportSize = computeExportSizeForDocMm(longSide, heightMm, widthMm);
  if (exportSize.width() < 1 || exportSize.height() < 1) co_return std::nullopt;
  const QSizeF logical = _logicalPaintSize(sheet, widthMm, heightMm);
  const double exportScale = exportSize.width() / logical.width();

  co_await DesignBrushFactory::ensureDefaultsLoaded();
  const double anni = project->sectionUi ? project->sectionUi->anniPelle.value_or(0) : 0;
  std::optional<RasterCaches> caches =
      co_await _cuociLivelli(logical, layers, project->brushes, anni, exportScale, widthMm);
  const int activeLayer =
      std::clamp(sheet.activeLayerIndex, 0, std::max(static_cast<int>(layers.size()) - 1, 0));

  QRectF crop(QPointF(), logical);
  if (cropToContent) {
    const double margin = kCropMarginFraction * std::max(logical.width(), logical.height());
    if (const std::optional<QRectF> bounds = layerContentBoundsUnion(layers, logical, margin, true);
        bounds && !bounds->isEmpty())
      crop = *bounds;
  }
  const int width = std::clamp(static_cast<int>(std::round(crop.width() * exportScale)), 1, longSide);
  const int height = std::clamp(static_cast<int>(std::round(crop.height() * exportScale)), 1, longSide);

  DesignCanvasPainterInputs inputs = flatExportPainterInputs();
  inputs.excludeMeasureContent = true;
  inputs.anniPelle = anni;
  if (caches) {
    inputs.layerRasterCache = std::make_shared<const std::map<QString, QImage>>(std::move(caches->cache));
    inputs.layerRasterBakeCursor =
        std::make_shared<const std::map<QString, LayerRasterBakeCursor>>(std::move(caches->cursor));
  }
  const DesignCanvasPainter painter(activeLayer, kWhite, layers, pxPerCmOf(logical.width(), widthMm),
                                    std::move(inputs));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainterCanvas canvas(image);
    canvas.scale(exportScale, exportScale);
    canvas.translate(-crop.left(), -crop.top());
    painter.paint(canvas, logical);
    canvas.flush();
  }
  co_return uiImageToPngBytes(image);
}

}  // namespace orv::ui
