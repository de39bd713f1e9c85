#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_settings_ai_capture.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection/design_screen_selection_hud.h"

namespace orv::ui {

bool DesignScreenSettingsAiCapture::_hasToolSelectionTarget() const {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage(); image && image->image)
    return true;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer || (layer->strokes.empty() && layer->machineStrokes.empty() && layer->texts.empty() &&
                 layer->images.empty()))
    return false;
  const DesignScreenObjectSelect object(s_);
  if (object._isObjectSelectWorkflow() && a._selectedLayerBounds()) return true;
  if (_contornoDisegnato()) return true;
  return object._computeActiveLayerBounds().has_value();
}

bool DesignScreenSettingsAiCapture::_contornoDisegnato() const {
  return CanvasStateAccessors(s_)._selectionWorkflow() == SelectionWorkflowMode::drawContour &&
         s_._contourClosed && s_._contourPoints.size() >= 3;
}

bool DesignScreenSettingsAiCapture::_generaUsaRiferimento() const {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
      image && image->image && !image->image->isNull())
    return true;
  return _contornoDisegnato();
}

QCoro::Task<std::optional<QString>> DesignScreenSettingsAiCapture::_selectionReferenceBase64(bool suBianco) {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
      image && image->image && !image->image->isNull())
    co_return _downscaledImageBase64(*image->image, suBianco);
  if (!_contornoDisegnato()) co_return std::nullopt;
  DesignScreenSelectionHud hud(s_);
  const std::optional<QPainterPath> path = hud._buildClosedContourPathScene();
  if (!path) co_return std::nullopt;
  // The raster covers the contour's bounds, so it comes already cropped to the selection.
  const std::optional<QImage> raster = co_await hud._rasterizeActiveLayerClippedToContour(*path);
  if (!raster || raster->isNull()) co_return std::nullopt;
  co_return _downscaledImageBase64(*raster, suBianco);
}

std::optional<QString> DesignScreenSettingsAiCapture::_downscaledImageBase64(const QImage& picture,
                                                                             bool suBianco) {
  if (picture.isNull()) return std::nullopt;
  const int longer = std::max(picture.width(), picture.height());
  const double factor = longer > kLatoMassimo ? double(kLatoMassimo) / longer : 1.0;
  const QSize size(std::clamp(int(std::lround(picture.width() * factor)), 1, kLatoMassimo),
                   std::clamp(int(std::lround(picture.height() * factor)), 1, kLatoMassimo));
  if (!suBianco && factor == 1.0) return _uiImageToBase64(picture);
  QImage out(size, suBianco ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  out.fill(suBianco ? Qt::white : Qt::transparent);
  {
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
  }
  return _uiImageToBase64(out);
}

std::optional<QString> DesignScreenSettingsAiCapture::_uiImageToBase64(const QImage& picture,
                                                                       const QString& etichetta) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG") || png.isEmpty()) return std::nullopt;
  return AiUploadImage::dataUrlPerInvio(png, etichetta);
}

}  // namespace orv::ui
