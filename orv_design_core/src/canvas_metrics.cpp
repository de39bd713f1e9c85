#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/lettura_dritta.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace orv {

double A4CanvasMetrics::pxPerCm() const {
  return pxPerCmForDocWidth(canvasWidthPx, sheetWidthMm);
}

QSizeF computeCanvasSizeForDocMm(QSizeF available, double sheetHeightMm, double sheetWidthMm) {
  if (available.width() <= 0 || available.height() <= 0 || sheetHeightMm <= 0 || sheetWidthMm <= 0) {
    return QSizeF(std::clamp(sheetWidthMm, 1.0, 9999.0), std::clamp(sheetHeightMm, 1.0, 9999.0));
  }
  const double r = sheetWidthMm / sheetHeightMm;
  if (available.width() < available.height() * r) return QSizeF(available.width(), available.width() / r);
  return QSizeF(available.height() * r, available.height());
}

QSize computeExportSizeForDocMm(int longSidePx, double sheetHeightMm, double sheetWidthMm) {
  if (sheetHeightMm <= 0 || sheetWidthMm <= 0) return QSize(longSidePx, longSidePx);
  const double aspect = sheetWidthMm / sheetHeightMm;
  if (sheetWidthMm >= sheetHeightMm) {
    return QSize(longSidePx, static_cast<int>(std::round(longSidePx / aspect)));
  }
  return QSize(static_cast<int>(std::round(aspect * longSidePx)), longSidePx);
}

double pxPerCmForDocWidth(double canvasWidthPx, double sheetWidthMm) {
  if (!(canvasWidthPx > 0) || !(sheetWidthMm > 0)) return 40;
  return canvasWidthPx / (sheetWidthMm / 10.0);
}

namespace {

int roundedSide(double side) {
  if (!std::isfinite(side)) return 1;
  return std::max(1, static_cast<int>(std::round(std::min(side, kMaxSheetSidePx))));
}

}  // namespace

PixelDelFoglio pixelDelFoglio(double dpi, double sheetHeightMm, double sheetWidthMm) {
  double height = sheetHeightMm / 25.4 * dpi;
  double width = sheetWidthMm / 25.4 * dpi;
  bool capped = false;
  const double longer = std::max(height, width);
  if (longer > kMaxSheetSidePx) {
    const double scale = kMaxSheetSidePx / longer;
    height *= scale;
    width *= scale;
    capped = true;
  }
  return {roundedSide(height), roundedSide(width), capped};
}

int latoLungoPx(double dpi, double sheetHeightMm, double sheetWidthMm) {
  const PixelDelFoglio px = pixelDelFoglio(dpi, sheetHeightMm, sheetWidthMm);
  return std::max(px.height, px.width);
}

int livelliPossibili(double widthPx, double heightPx, double memoryBudgetBytes, DeviceExportTier tier) {
  const int cap = DeviceExportPolicy::maxLayersForTier(tier);
  const double longSide = deviceTierLimits(tier).longSidePx;
  const double tierBytes = static_cast<double>(CanvasMemoryBudget::forTier(tier).bytes);
  const double factor = memoryBudgetBytes > 0 ? std::clamp(memoryBudgetBytes / tierBytes, 0.25, 1.0) : 1.0;
  const double referenceArea = longSide * longSide / 1.4142135623730951;
  const double area = std::max(widthPx * heightPx, 1.0);
  const double n = std::floor(cap * factor * referenceArea / area);
  if (!std::isfinite(n)) return 4;
  return static_cast<int>(std::clamp(n, 4.0, 3.0 * cap));
}

CanvasFormFactor risolviClasseDispositivo(QSizeF) {
  return CanvasFormFactor::esteso;
}

QImage decodeImageForTier(const QByteArray& encoded, DeviceExportTier tier) {
  QBuffer buffer;
  buffer.setData(encoded);
  QImageReader reader(&buffer);
  const QSize intrinsic = reader.size();
  if (const auto target =
          DeviceImageBudgetPolicy::decodeTarget(intrinsic.width(), intrinsic.height(), tier)) {
    // Only one side is fixed; the other follows the image's aspect ratio.
    if (target->width) {
      reader.setScaledSize(QSize(
          *target->width, std::max(1, static_cast<int>(std::round(double(intrinsic.height()) *
                                                                  *target->width / intrinsic.width())))));
    } else {
      reader.setScaledSize(QSize(
          std::max(1, static_cast<int>(
                          std::round(double(intrinsic.width()) * *target->height / intrinsic.height()))),
          *target->height));
    }
  }
  QImage image = leggiDritta(reader);
  if (image.isNull()) {
    const QString reason = reader.errorString();
    throw ImageDecodeError(reason.isEmpty() ? std::string("not an image") : reason.toStdString());
  }
  return image;
}

QImage leggiDritta(QImageReader& reader) {
  reader.setAutoTransform(true);
  return reader.read();
}

QSizeF fitImageSizeOnCanvas(QSizeF image, QSizeF canvas) {
  if (canvas.width() < 8 || canvas.height() < 8) return image;
  const double k = std::min({canvas.width() * 0.72 / std::max(image.width(), 1.0),
                             canvas.height() * 0.72 / std::max(image.height(), 1.0), 1.0});
  return QSizeF(image.width() * k, image.height() * k);
}

QPointF centerImageOnCanvas(QSizeF canvas, QSizeF image) {
  return QPointF((canvas.width() - image.width()) / 2, (canvas.height() - image.height()) / 2);
}

}  // namespace orv
