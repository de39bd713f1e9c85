#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"
#include "platform/src/asset_store.h"

namespace orv::ui {
namespace {

constexpr qint64 kMaxEraserShapePixels = 1024 * 1024;

QString brushAsset(const char* name) {
  return QStringLiteral("packages/orv_canvas_ui/assets/brushes/") + QLatin1String(name) +
         QStringLiteral(".png");
}

std::vector<QString> numbered(const char* stem, int count) {
  std::vector<QString> out;
  for (int i = 0; i < count; ++i)
    out.push_back(brushAsset(stem).replace(QLatin1String(".png"), QStringLiteral("_%1.png").arg(i)));
  return out;
}

metal::MetalStampParams params(double flow, double spacingFrac, double grainDepth, double grainScale,
                               double angleJitter, double sizeJitter, double scatter, bool followDirection) {
  metal::MetalStampParams p;
  p.flow = flow;
  p.spacingFrac = spacingFrac;
  p.grainDepth = grainDepth;
  p.grainScale = grainScale;
  p.grainAnchored = true;
  p.angleJitter = angleJitter;
  p.sizeJitter = sizeJitter;
  p.scatter = scatter;
  p.followDirection = followDirection;
  return p;
}

QHash<QString, DecodedBrush>& decodedCache() {
  static QHash<QString, DecodedBrush> cache;
  return cache;
}

QHash<QString, DecodedBrush>& eraserShapes() {
  static QHash<QString, DecodedBrush> cache;
  return cache;
}

std::optional<DecodedBrush> eraserShapeOf(const QImage& tip) {
  if (tip.width() < 1 || tip.height() < 1) return std::nullopt;
  if (qint64(tip.width()) * tip.height() > kMaxEraserShapePixels) return std::nullopt;
  DecodedBrush d;
  d.shape = MetalTexturedBrushLoader::maskRgbaFromImage(tip);
  d.shapeWidth = tip.width();
  d.shapeHeight = tip.height();
  return d;
}

}  // namespace

bool MetalTexturedBrushLoader::isTexturedBrushId(const QString& brushId) {
  return brushId == QLatin1String("stamp.watercolor") || brushId == QLatin1String("stamp.dryink");
}

std::optional<TexturedBrushRow> MetalTexturedBrushLoader::rowFor(const QString& brushId) {
  if (brushId == QLatin1String("stamp.watercolor"))
    return TexturedBrushRow{brushAsset("grain_paper"), numbered("watercolor", 5),
                            params(0.35, 0.22, 0.35, 340, 3.14159, 0.22, 0.06, false)};
  if (brushId == QLatin1String("stamp.dryink"))
    return TexturedBrushRow{brushAsset("grain_canvas"), numbered("oldbrush", 4),
                            params(0.8, 0.09, 0.28, 280, 0.12, 0.14, 0.03, true)};
  return std::nullopt;
}

QImage MetalTexturedBrushLoader::_loadAssetImage(const QString& path) {
  const std::optional<QByteArray> bytes = AssetStore::instance().load(path);
  if (!bytes) throw std::runtime_error("brush image missing: " + path.toStdString());
  QImage image = QImage::fromData(*bytes);
  if (image.isNull()) throw std::runtime_error("brush image unreadable: " + path.toStdString());
  return image;
}

std::vector<std::uint8_t> MetalTexturedBrushLoader::_maskBytes(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const int w = rgba.width();
  const int h = rgba.height();
  bool translucent = false;
  for (int y = 0; y < h && !translucent; ++y) {
    const uchar* row = rgba.constScanLine(y);
    for (int x = 0; x < w; ++x)
      if (row[x * 4 + 3] < 250) {
        translucent = true;
        break;
      }
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uchar* row = rgba.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uchar* p = row + x * 4;
      out[static_cast<std::size_t>(y) * w + x] =
          translucent ? p[3] : static_cast<std::uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
  }
  return out;
}

std::vector<std::uint8_t> MetalTexturedBrushLoader::maskRgbaFromImage(const QImage& image) {
  const std::vector<std::uint8_t> mask = _maskBytes(image);
  std::vector<std::uint8_t> out(mask.size() * 4);
  for (std::size_t i = 0; i < mask.size(); ++i) std::fill_n(out.begin() + i * 4, 4, mask[i]);
  return out;
}

DecodedBrush MetalTexturedBrushLoader::_decode(const TexturedBrushRow& row) {
  DecodedBrush d;
  d.cells = static_cast<int>(row.shapes.size());
  int cellW = 0;
  for (int i = 0; i < d.cells; ++i) {
    const QImage shape = _loadAssetImage(row.shapes[static_cast<std::size_t>(i)]);
    if (i == 0) {
      cellW = shape.width();
      d.shapeHeight = shape.height();
      d.shapeWidth = cellW * d.cells;
      d.shape.assign(static_cast<std::size_t>(d.shapeWidth) * d.shapeHeight * 4, 0);
    }
    const std::vector<std::uint8_t> mask = _maskBytes(shape);
    const int w = std::min(cellW, shape.width());
    const int h = std::min(d.shapeHeight, shape.height());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        std::fill_n(d.shape.begin() + (static_cast<std::size_t>(y) * d.shapeWidth + i * cellW + x) * 4, 4,
                    mask[static_cast<std::size_t>(y) * shape.width() + x]);
  }
  const QImage grain = _loadAssetImage(row.grain);
  d.grain = maskRgbaFromImage(grain);
  d.grainWidth = grain.width();
  d.grainHeight = grain.height();
  return d;
}

const DecodedBrush& MetalTexturedBrushLoader::_decodedFor(const QString& brushId,
                                                          const TexturedBrushRow& row) {
  auto it = decodedCache().find(brushId);
  if (it == decodedCache().end()) it = decodedCache().insert(brushId, _decode(row));
  return *it;
}

void MetalTexturedBrushLoader::_uploadShape(metal::MetalCanvasController& controller, const DecodedBrush& d) {
  controller.setBrushTexture("shape", d.shape, d.shapeWidth, d.shapeHeight, d.cells);
}

void MetalTexturedBrushLoader::markResident(metal::MetalCanvasController& controller,
                                            const std::string& key) {
  controller.residentBrushKey = key;
}

std::optional<std::string> MetalTexturedBrushLoader::residentOn(
    const metal::MetalCanvasController& controller) {
  return controller.residentBrushKey;
}

bool MetalTexturedBrushLoader::applyToMetal(metal::MetalCanvasController& controller, const QString& brushId,
                                            const QColor& colour, const MetalBrushInputs& in, double radius,
                                            double radiusFactor) {
  const std::optional<TexturedBrushRow> row = rowFor(brushId);
  if (!row) return false;
  const DecodedBrush& d = _decodedFor(brushId, *row);
  const std::string key = brushId.toStdString();
  if (residentOn(controller) != key) {
    _uploadShape(controller, d);
    if (d.grain) controller.setBrushTexture("grain", *d.grain, d.grainWidth, d.grainHeight, 1);
    markResident(controller, key);
  }
  controller.setBrushConfig(colour, metal::MetalBrushKind::texturedStamp, radius * radiusFactor,
                            in.settingsWith(conRegolazioni(row->params, in.regolazioni)));
  return true;
}

std::optional<double> MetalTexturedBrushLoader::applyEraserShape(metal::MetalCanvasController& controller,
                                                                 const QString& brushId,
                                                                 const std::optional<QImage>& tipImage,
                                                                 double spacing) {
  const std::string key = "eraser:" + brushId.toStdString();
  if (const std::optional<TexturedBrushRow> row = rowFor(brushId)) {
    const DecodedBrush& d = _decodedFor(brushId, *row);
    if (residentOn(controller) != key) {
      _uploadShape(controller, d);
      markResident(controller, key);
    }
    return row->params.spacingFrac;
  }
  if (!tipImage) return std::nullopt;
  auto it = eraserShapes().find(brushId);
  if (it == eraserShapes().end()) {
    std::optional<DecodedBrush> shape = eraserShapeOf(*tipImage);
    if (!shape) return std::nullopt;
    it = eraserShapes().insert(brushId, std::move(*shape));
  }
  if (residentOn(controller) != key) {
    _uploadShape(controller, *it);
    markResident(controller, key);
  }
  return std::clamp(spacing > 0 ? spacing : 0.22, 0.05, 1.0);
}

void MetalTexturedBrushLoader::_dimentica() {
  decodedCache().clear();
  eraserShapes().clear();
}

}  // namespace orv::ui
