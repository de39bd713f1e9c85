#include "orv_design_core/src/painter_rules/design_raster_tools.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

constexpr std::int64_t kMaxStampMaskPixels = 1048576;
constexpr std::int64_t kMaxScratchPadPixels = 12582912;
constexpr int kMaxDiskRadius = 512;
constexpr int kMaxStampExtent = 1024;
constexpr int kMaxCloneRadius = 400;
constexpr double kDiskStep = 2;
constexpr double kCloneStep = 2.5;

QByteArray encodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

bool sizeMatches(const RgbaBytes& rgba, int width, int height) {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Scales all four bytes of a pixel by 1 - w; true when a byte changed.
bool applyEraseWeight(std::uint8_t* px, double w) {
  if (!(w > 0)) return false;
  bool changed = false;
  for (int c = 0; c < 4; ++c) {
    const std::uint8_t v =
        w >= 0.999 ? 0 : static_cast<std::uint8_t>(std::clamp(std::round(px[c] * (1 - w)), 0.0, 255.0));
    changed |= v != px[c];
    px[c] = v;
  }
  return changed;
}

std::uint8_t* pixelAt(RgbaBytes& rgba, int width, int x, int y) {
  return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
}

QPoint roundedPoint(double x, double y) {
  return QPoint(static_cast<int>(std::round(x)), static_cast<int>(std::round(y)));
}

double smoothstepFalloff(double t) {
  return t * t * (3 - 2 * t);
}

double clampStrength(double strength) {
  return std::isnan(strength) ? 0 : std::clamp(strength, 0.0, 1.0);
}

// Applies weight(dx, dy) to every pixel of the buffer within n of the centre; true when a
// byte changed.
template <typename Weight>
bool eraseAround(RgbaBytes& rgba, int width, int height, QPoint centre, int n, Weight weight) {
  bool changed = false;
  for (int dy = -n; dy <= n; ++dy) {
    const int y = centre.y() + dy;
    if (y < 0 || y >= height) continue;
    for (int dx = -n; dx <= n; ++dx) {
      const int x = centre.x() + dx;
      if (x < 0 || x >= width) continue;
      changed |= applyEraseWeight(pixelAt(rgba, width, x, y), weight(dx, dy));
    }
  }
  return changed;
}

// Walks the segment from a to b as the pixel erasers place their dabs: at a (when inside),
// then evenly spaced up to b; when only one end lies inside, just that end.
template <typename Dab>
bool eraseAlongSegment(const ImageElement& element, QPointF a, QPointF b, double step, Dab dab) {
  const auto pa = scenePointToImageBitmapPixel(element, a);
  const auto pb = scenePointToImageBitmapPixel(element, b);
  if (!pa && !pb) return false;
  bool changed = false;
  if (pa) changed |= dab(*pa);
  if (!pb) return changed;
  if (!pa) return dab(*pb) || changed;
  const double dx = pb->x() - pa->x();
  const double dy = pb->y() - pa->y();
  const int count = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / step)));
  for (int i = 1; i <= count; ++i) {
    const double f = static_cast<double>(i) / count;
    changed |= dab(roundedPoint(pa->x() + dx * f, pa->y() + dy * f));
  }
  return changed;
}

}  // namespace

// --- Conversions ---

std::optional<QByteArray> pictureToPngBytes(const CanvasPicture& picture, int width, int height) {
  if (width < 1 || height < 1) return std::nullopt;
  return uiImageToPngBytes(picture.toImage(QSize(width, height)));
}

std::optional<QByteArray> uiImageToPngBytes(const QImage& image) {
  return uiImageToPngBytes(image, encodePng);
}

std::optional<QByteArray> uiImageToPngBytes(const QImage& image,
                                            const std::function<QByteArray(const QImage&)>& encode) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return std::nullopt;
  QByteArray bytes = encode(image);
  if (bytes.size() > 8) return bytes;
  const auto rgba = uiImageToRgbaBytes(image);
  if (!rgba) return std::nullopt;
  const auto rebuilt = imageFromRgba8888(*rgba, image.width(), image.height());
  if (!rebuilt) return std::nullopt;
  bytes = encode(*rebuilt);
  if (bytes.size() <= 8) return std::nullopt;
  return bytes;
}

std::optional<QImage> imageFromRgba8888(const RgbaBytes& rgba, int width, int height) {
  if (!sizeMatches(rgba, width, height)) return std::nullopt;
  QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) return std::nullopt;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), rgba.data() + row * y, row);
  return image;
}

std::optional<RgbaBytes> uiImageToRgbaBytes(const QImage& image) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return std::nullopt;
  const QImage raw = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (raw.isNull()) return std::nullopt;
  const size_t row = static_cast<size_t>(raw.width()) * 4;
  RgbaBytes out(row * raw.height());
  for (int y = 0; y < raw.height(); ++y) std::memcpy(out.data() + row * y, raw.constScanLine(y), row);
  return out;
}

std::optional<QImage> applyAlphaMaskToImage(const QImage& image, const std::vector<std::uint8_t>& mask,
                                            int width, int height) {
  if (width <= 0 || height <= 0 || mask.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return std::nullopt;
  }
  if (image.width() != width || image.height() != height) return std::nullopt;
  auto rgba = uiImageToRgbaBytes(image);
  if (!rgba) return std::nullopt;
  // Premultiplied colour cannot outlive its alpha: an outside pixel loses all four bytes.
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == 0) std::memset(rgba->data() + i * 4, 0, 4);
  }
  return imageFromRgba8888(*rgba, width, height);
}

// --- Geometry ---

std::optional<QPoint> scenePointToImageBitmapPixel(const ImageElement& element, QPointF p) {
  if (!element.image || element.image->isNull()) return std::nullopt;
  const double w = element.size.width();
  const double h = element.size.height();
  if (!(w > 0) || !(h > 0)) return std::nullopt;
  const QPointF c = element.rect().center();
  const double theta = -element.rotation;
  const double co = std::cos(theta);
  const double si = std::sin(theta);
  double lx = (p.x() - c.x()) * co - (p.y() - c.y()) * si + w / 2;
  double ly = (p.x() - c.x()) * si + (p.y() - c.y()) * co + h / 2;
  if (!(lx >= 0 && lx <= w && ly >= 0 && ly <= h)) return std::nullopt;
  if (element.flipX) lx = w - lx;
  if (element.flipY) ly = h - ly;
  const int bw = element.image->width();
  const int bh = element.image->height();
  const int col = std::clamp(static_cast<int>(std::floor(lx / w * bw)), 0, bw - 1);
  const int row = std::clamp(static_cast<int>(std::floor(ly / h * bh)), 0, bh - 1);
  return QPoint(col, row);
}

double sceneEraserRadiusToBitmapPx(const ImageElement& element, double radius) {
  if (!element.image || element.image->isNull()) return radius;
  const double w = element.size.width();
  const double h = element.size.height();
  if (!(w >= 0.001) || !(h >= 0.001)) return radius;
  return radius * ((element.image->width() / w + element.image->height() / h) / 2);
}

// --- Eraser scratch pads ---

bool EraserStampMask::isUsable() const {
  return width > 0 && height > 0 && alpha.size() >= static_cast<size_t>(width) * static_cast<size_t>(height);
}

std::uint8_t EraserStampMask::sampleAt(double u, double v) const {
  if (!(u >= 0 && u < 1 && v >= 0 && v < 1) || !isUsable()) return 0;
  const int row = std::clamp(static_cast<int>(std::floor(v * height)), 0, height - 1);
  const int col = std::clamp(static_cast<int>(std::floor(u * width)), 0, width - 1);
  return alpha[static_cast<size_t>(row) * width + col];
}

std::optional<EraserStampMask> loadEraserStampMask(const QImage& tip) {
  if (tip.isNull() || tip.width() <= 0 || tip.height() <= 0) return std::nullopt;
  const std::int64_t pixels = std::int64_t{tip.width()} * tip.height();
  if (pixels > kMaxStampMaskPixels) return std::nullopt;
  const auto rgba = uiImageToRgbaBytes(tip);
  if (!rgba || static_cast<std::int64_t>(rgba->size()) < pixels * 4) return std::nullopt;
  EraserStampMask mask{std::vector<std::uint8_t>(static_cast<size_t>(pixels)), tip.width(), tip.height()};
  for (std::int64_t i = 0; i < pixels; ++i) mask.alpha[i] = (*rgba)[i * 4 + 3];
  return mask;
}

std::optional<EraserImageScratchPad> loadEraserImageScratchPad(const ImageElement& element) {
  if (!element.image || element.image->isNull() || element.locked) return std::nullopt;
  const QImage& bitmap = *element.image;
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return std::nullopt;
  if (std::int64_t{bitmap.width()} * bitmap.height() > kMaxScratchPadPixels) return std::nullopt;
  auto rgba = uiImageToRgbaBytes(bitmap);
  if (!rgba) return std::nullopt;
  return EraserImageScratchPad{std::move(*rgba), bitmap.width(), bitmap.height()};
}

bool eraseDiskOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, bool soft, double radius,
                     double strength) {
  if (!(radius >= 0.5) || !sizeMatches(rgba, width, height)) return false;
  const int n = std::clamp(static_cast<int>(std::ceil(std::min(radius, 1e6))), 1, kMaxDiskRadius);
  const double s = clampStrength(strength);
  const double r2 = radius * radius;
  return eraseAround(rgba, width, height, centre, n, [&](int dx, int dy) {
    const double d2 = double(dx) * dx + double(dy) * dy;
    if (d2 > r2) return 0.0;
    return soft ? smoothstepFalloff(1 - d2 / r2) * s : s;
  });
}

bool eraseStampOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, const EraserStampMask& mask,
                      double radius, double strength, bool soft) {
  if (!(radius >= 0.5) || !mask.isUsable() || !sizeMatches(rgba, width, height)) return false;
  const double R = std::clamp(radius, 0.5, double(kMaxDiskRadius));
  const double s = clampStrength(strength);
  const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(2.0) * R)), 1, kMaxStampExtent);
  // The tip is not rotated: the square of side 2R around the centre maps onto the mask.
  return eraseAround(rgba, width, height, centre, n, [&](int dx, int dy) {
    const std::uint8_t m = mask.sampleAt((dx + R) / (2 * R), (dy + R) / (2 * R));
    if (m == 0) return 0.0;
    double w = m / 255.0 * s;
    if (soft) w *= smoothstepFalloff(1 - std::clamp(std::hypot(dx, dy) / R, 0.0, 1.0));
    return std::clamp(w, 0.0, 1.0);
  });
}

bool eraseLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height, QPointF a,
                          QPointF b, bool soft, double radius, double strength) {
  return eraseAlongSegment(element, a, b, kDiskStep, [&](QPoint p) {
    return eraseDiskOnRgba(rgba, width, height, p, soft, radius, strength);
  });
}

bool eraseStampLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height, QPointF a,
                               QPointF b, const EraserStampMask& mask, double radius, double strength,
                               bool soft, double spacing) {
  const double sp = std::isnan(spacing) ? 0.05 : std::clamp(spacing, 0.05, 1.0);
  const double step = std::max(1.0, 2 * radius * sp);
  return eraseAlongSegment(element, a, b, step, [&](QPoint p) {
    return eraseStampOnRgba(rgba, width, height, p, mask, radius, strength, soft);
  });
}

std::set<QString> eraseStrokeOnEraserScratchPads(const std::vector<ImageElementPtr>& images,
                                                 EraserScratchPads& pads, const DrawStroke& stroke,
                                                 int firstSegment, const EraserStampMask* mask,
                                                 double spacing) {
  std::set<QString> erased;
  const auto& points = stroke.points;
  if (points.empty() || pads.empty()) return erased;
  const double sceneRadius = eraserRadius(stroke);
  const double strength = eraserStrength(stroke);
  const bool soft = stroke.softEraser;
  const EraserStampMask* stamp = mask && mask->isUsable() ? mask : nullptr;
  const int n = static_cast<int>(points.size());

  for (const ImageElementPtr& element : images) {
    if (!element || element->locked) continue;
    const auto pad = pads.find(element->id);
    if (pad == pads.end()) continue;
    RgbaBytes& rgba = pad->second.rgba;
    const int w = pad->second.width;
    const int h = pad->second.height;
    const double r = sceneEraserRadiusToBitmapPx(*element, sceneRadius);
    bool changed = false;
    if (n == 1) {
      const auto p = scenePointToImageBitmapPixel(*element, points[0].position());
      if (!p) continue;
      const double radius = r * eraserPressureScale(stroke, points[0].pressure());
      changed = stamp ? eraseStampOnRgba(rgba, w, h, *p, *stamp, radius, strength, soft)
                      : eraseDiskOnRgba(rgba, w, h, *p, soft, radius, strength);
    } else {
      for (int i = std::clamp(firstSegment, 1, n - 1); i <= n - 1; ++i) {
        const StrokePoint& a = points[i - 1];
        const StrokePoint& b = points[i];
        const double radius = r * eraserPressureScale(stroke, (a.pressure() + b.pressure()) / 2);
        changed |= stamp ? eraseStampLineOnImageRgba(*element, rgba, w, h, a.position(), b.position(), *stamp,
                                                     radius, strength, soft, spacing)
                         : eraseLineOnImageRgba(*element, rgba, w, h, a.position(), b.position(), soft,
                                                radius, strength);
      }
    }
    // Only pads whose pixels changed are reported, so untouched images are neither
    // re-encoded nor recorded in the history.
    if (changed) erased.insert(element->id);
  }
  return erased;
}

void _retireErasedImage(const ImageElement& element, RetiredBitmaps& retired) {
  if (retired.contains(element.id) || !element.image) return;
  retired.emplace(element.id, *element.image);
}

bool flushEraserScratchPadsToImages(const std::vector<ImageElementPtr>& images, const EraserScratchPads& pads,
                                    const std::set<QString>& changedIds, RetiredBitmaps& retired) {
  if (changedIds.empty()) return false;
  bool replaced = false;
  for (const ImageElementPtr& element : images) {
    if (!element || !changedIds.contains(element->id)) continue;
    const auto pad = pads.find(element->id);
    if (pad == pads.end()) continue;
    auto image = imageFromRgba8888(pad->second.rgba, pad->second.width, pad->second.height);
    if (!image) continue;
    _retireErasedImage(*element, retired);
    element->image = std::move(*image);
    replaced = true;
  }
  return replaced;
}

// --- Erasing through a picture ---

void _eraseBitmapDisk(Canvas& canvas, QPoint centre, double radius, double strength, bool soft) {
  const double c = std::isnan(strength) ? 0.02 : std::clamp(strength, 0.02, 1.0);
  CanvasPaint paint;
  paint.style = CanvasPaintStyle::fill;
  if (!soft && c >= 0.999) {
    paint.blendMode = CanvasBlendMode::clear;
  } else {
    paint.blendMode = CanvasBlendMode::dstOut;
    paint.color = 0x00FFFFFFu | (static_cast<uint32_t>(std::round(c * 255)) << 24);
  }
  if (soft) paint.maskBlurSigma = std::clamp(0.35 * radius, 0.6, 40.0);
  canvas.drawCircle(QPointF(centre), radius, paint);
}

bool eraseStrokeOnImageCanvas(ImageElement& element, const DrawStroke& stroke, int firstSegment,
                              RetiredBitmaps& retired) {
  if (!element.image || element.image->isNull() || element.locked) return false;
  const QImage bitmap = *element.image;
  if (bitmap.width() == 0 || bitmap.height() == 0) return false;
  const auto& points = stroke.points;
  if (points.empty()) return false;
  const double r = sceneEraserRadiusToBitmapPx(element, eraserRadius(stroke));
  const double s = eraserStrength(stroke);
  const bool soft = stroke.softEraser;

  RecordingCanvas canvas(QRectF(0, 0, bitmap.width(), bitmap.height()));
  canvas.drawImage(bitmap, QPointF(0, 0), CanvasPaint());
  const int n = static_cast<int>(points.size());
  if (n == 1) {
    const auto p = scenePointToImageBitmapPixel(element, points[0].position());
    if (!p) return false;
    _eraseBitmapDisk(canvas, *p, r * eraserPressureScale(stroke, points[0].pressure()), s, soft);
  } else {
    bool placed = false;
    for (int i = std::clamp(firstSegment, 1, n - 1); i <= n - 1; ++i) {
      const StrokePoint& a = points[i - 1];
      const StrokePoint& b = points[i];
      const double radius = r * eraserPressureScale(stroke, (a.pressure() + b.pressure()) / 2);
      placed |= eraseAlongSegment(element, a.position(), b.position(), kDiskStep, [&](QPoint p) {
        _eraseBitmapDisk(canvas, p, radius, s, soft);
        return true;
      });
    }
    // Segments that miss the image leave its bitmap (and its history) alone.
    if (!placed) return false;
  }
  QImage erased = canvas.finishRecording().toImage(bitmap.size());
  if (erased.isNull()) return false;
  _retireErasedImage(element, retired);
  element.image = std::move(erased);
  return true;
}

bool eraseStrokeOnImagesCanvas(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
                               int firstSegment, RetiredBitmaps& retired) {
  bool replaced = false;
  for (const ImageElementPtr& element : images) {
    if (element) replaced |= eraseStrokeOnImageCanvas(*element, stroke, firstSegment, retired);
  }
  return replaced;
}

// --- Clone stamp ---

void cloneStampDiskOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, double radius,
                          QPoint destAnchor, QPoint sourceAnchor) {
  if (!(radius >= 0.5) || !sizeMatches(rgba, width, height)) return;
  const int n = std::clamp(static_cast<int>(std::ceil(std::min(radius, 1e6))), 1, kMaxCloneRadius);
  const double r2 = radius * radius;
  const QPoint offset = sourceAnchor - destAnchor;
  for (int dy = -n; dy <= n; ++dy) {
    for (int dx = -n; dx <= n; ++dx) {
      const QPoint d = centre + QPoint(dx, dy);
      const double d2 = double(dx) * dx + double(dy) * dy;
      if (d.x() < 0 || d.y() < 0 || d.x() >= width || d.y() >= height || d2 > r2) continue;
      const QPoint s = d + offset;
      if (s.x() < 0 || s.y() < 0 || s.x() >= width || s.y() >= height) continue;
      const double w = smoothstepFalloff(1 - d2 / r2) * 0.9;
      std::uint8_t* dst = pixelAt(rgba, width, d.x(), d.y());
      const std::uint8_t* src = pixelAt(rgba, width, s.x(), s.y());
      for (int c = 0; c < 4; ++c) {
        dst[c] = static_cast<std::uint8_t>(std::clamp(std::round(src[c] * w + dst[c] * (1 - w)), 0.0, 255.0));
      }
    }
  }
}

void cloneStampLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height,
                               QPointF previous, QPointF current, double radius, QPoint destAnchor,
                               QPoint sourceAnchor) {
  const auto a = scenePointToImageBitmapPixel(element, previous);
  const auto b = scenePointToImageBitmapPixel(element, current);
  if (!a || !b) return;
  const double dx = b->x() - a->x();
  const double dy = b->y() - a->y();
  const int count = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / kCloneStep)));
  cloneStampDiskOnRgba(rgba, width, height, *a, radius, destAnchor, sourceAnchor);
  for (int i = 1; i <= count; ++i) {
    const double f = static_cast<double>(i) / count;
    cloneStampDiskOnRgba(rgba, width, height, roundedPoint(a->x() + dx * f, a->y() + dy * f), radius,
                         destAnchor, sourceAnchor);
  }
}

}  // namespace orv
