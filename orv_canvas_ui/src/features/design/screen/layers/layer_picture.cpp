#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"

#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

// Pixels per centimetre for the picture's brush textures; the sheet's own is not known here.
constexpr double kPicturePxPerCm = 40;

}  // namespace

std::optional<QImage> mergedPicture(const std::vector<DesignLayerPtr>& layers, QSizeF sheet, int scale) {
  const QSize pixels(static_cast<int>(std::ceil(sheet.width() * scale)),
                     static_cast<int>(std::ceil(sheet.height() * scale)));
  if (pixels.width() < 1 || pixels.height() < 1) return std::nullopt;
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainterCanvas canvas(out);
    canvas.scale(scale, scale);
    DesignCanvasPainterInputs inputs;
    inputs.skipBackgroundFill = true;
    inputs.rasterBakeUsesRealStamps = true;
    DesignCanvasPainter(0, 0x00000000, layers, kPicturePxPerCm, inputs).paint(canvas, sheet);
  }
  return out;
}

DesignLayerPtr contentOnly(const DesignLayer& layer) {
  auto out = std::make_shared<DesignLayer>(layer);
  out->visible = true;
  out->opacity = 1;
  out->blendMode = ImageBlendMode::normal;
  out->groupId.reset();
  out->clippingMask = false;
  return out;
}

std::optional<QImage> layerPicture(const DesignLayer& layer, QSizeF size, double pixelsPerCm,
                                   DrawStrokePtr liveStroke) {
  const QSize pixels(static_cast<int>(std::round(size.width())), static_cast<int>(std::round(size.height())));
  if (pixels.width() < 1 || pixels.height() < 1) return std::nullopt;
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainterCanvas canvas(out);
    DesignCanvasPainterInputs inputs;
    inputs.skipBackgroundFill = true;
    inputs.rasterBakeUsesRealStamps = true;
    inputs.activeStroke = std::move(liveStroke);
    DesignCanvasPainter(0, 0x00000000, {contentOnly(layer)}, pixelsPerCm, inputs).paint(canvas, size);
  }
  return out;
}

DesignLayerPtr livelloDellaFoto(const DesignLayer& from, const QImage& picture, QSizeF size) {
  auto out = std::make_shared<DesignLayer>();
  out->id = from.id;
  out->name = from.name;
  out->visible = from.visible;
  out->opacity = from.opacity;
  out->blendMode = from.blendMode;
  out->groupId = from.groupId;
  auto image = std::make_shared<ImageElement>();
  image->image = picture;
  image->position = QPointF(0, 0);
  image->size = size;
  out->images.push_back(image);
  return out;
}

}  // namespace orv::ui
