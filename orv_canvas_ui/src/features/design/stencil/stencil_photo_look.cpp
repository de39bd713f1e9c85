#include "orv_canvas_ui/src/features/design/stencil/stencil_photo_look.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "platform/src/async.h"

namespace orv::ui {

PhotoEditParams stencilPhotoLook(double brightness, double blackPoint) {
  PhotoEditParams params;
  params.brightness = brightness;
  params.blackPoint = blackPoint;
  return params;
}

QByteArray _encodeAdjustedJpg(const _AdjustEncodeJob& job) {
  if (job.width <= 0 || job.height <= 0 ||
      job.rgba.size() != std::size_t(job.width) * std::size_t(job.height) * 4)
    return {};
  const QImage image = imageFromStraightRgba(job.rgba, job.width, job.height);
  if (image.isNull()) return {};
  return _encodeJpgJob(jpgJobOf(image, job.quality));
}

QCoro::Task<QByteArray> applyStencilPhotoAdjust(QByteArray bytes, PhotoEditParams params) {
  if (params.isZero()) co_return bytes;
  QImage decoded;
  if (bytes.isEmpty() || !decoded.loadFromData(bytes) || decoded.isNull()) co_return bytes;
  const int width = decoded.width();
  const int height = decoded.height();
  std::optional<QImage> processed = co_await PhotoEditProcessor::apply(std::move(decoded), params);
  if (!processed || processed->isNull()) co_return bytes;
  _AdjustEncodeJob job{.rgba = straightRgba(*processed), .width = width, .height = height, .quality = 98};
  processed.reset();
  if (job.rgba.empty()) co_return bytes;
  auto work = [job = std::move(job)] { return _encodeAdjustedJpg(job); };
  QByteArray jpeg = co_await runOnWorker(std::move(work));
  // Empty bytes would replace the photo with nothing.
  if (jpeg.isEmpty()) throw std::runtime_error("the adjusted photo could not be encoded as JPEG");
  co_return jpeg;
}

std::array<CanvasColorFilter, 2> stencilLookFilters(double brightness, double blackPoint) {
  const float b = float(std::clamp(blackPoint, 0.0, 0.9));
  const float o = float(0.18 * std::clamp(brightness, -1.0, 1.0));
  const float s = b > 0.001f ? 1 / std::max(1 - b, 0.001f) : 1;
  const float shift = b > 0.001f ? -b * s : 0;
  const std::array<float, 20> black = {s, 0, 0, 0, shift, 0, s, 0, 0, shift,
                                       0, 0, s, 0, shift, 0, 0, 0, 1, 0};
  const std::array<float, 20> lift = {1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0};
  return {CanvasColorFilter::colorMatrix(black), CanvasColorFilter::colorMatrix(lift)};
}

}  // namespace orv::ui
