#pragma once

// Sizes of a sheet on screen, in exports and at a print resolution, and how an imported
// image is sized and placed.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <stdexcept>
#include <string>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/device_export_tier.h"

namespace orv {

// The drawn sheet: its width on screen in logical pixels and its width in millimetres.
struct A4CanvasMetrics {
  double canvasWidthPx = 0;
  double sheetWidthMm = 0;
  // Canvas pixels per centimetre of the sheet; 40 when either width is not positive.
  double pxPerCm() const;
};

enum class CanvasFormFactor { compatto, esteso };

// The largest size with the sheet's aspect that fits the available space.
QSizeF computeCanvasSizeForDocMm(QSizeF available, double sheetHeightMm, double sheetWidthMm);

// Export pixels for a long side; the other side is rounded to the nearest pixel.
QSize computeExportSizeForDocMm(int longSidePx, double sheetHeightMm, double sheetWidthMm);

double pxPerCmForDocWidth(double canvasWidthPx, double sheetWidthMm);

inline constexpr double kMaxSheetSidePx = 8192;

struct PixelDelFoglio {
  int height = 1;
  int width = 1;
  // The sheet was scaled down so its longer side is kMaxSheetSidePx.
  bool capped = false;
  friend bool operator==(const PixelDelFoglio&, const PixelDelFoglio&) = default;
};

// A sheet's pixels at a print resolution, its longer side never above 8192.
PixelDelFoglio pixelDelFoglio(double dpi, double sheetHeightMm, double sheetWidthMm);
int latoLungoPx(double dpi, double sheetHeightMm, double sheetWidthMm);

// How many layers a sheet of this pixel size may hold within the tier (4 .. 3 × cap).
int livelliPossibili(double widthPx, double heightPx, double memoryBudgetBytes, DeviceExportTier tier);

// The layout class of the window; the compact layout is never chosen.
CanvasFormFactor risolviClasseDispositivo(QSizeF windowSize);

// Bytes that do not decode as an image; the text is the reader's reason.
class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the first frame no larger than the tier allows (never enlarged); throws
// ImageDecodeError when the bytes are not an image, so a caller can log why.
QImage decodeImageForTier(const QByteArray& encoded, DeviceExportTier tier);

// The size of a newly imported image: at most 72 % of the canvas each way, never enlarged.
QSizeF fitImageSizeOnCanvas(QSizeF image, QSizeF canvas);
QPointF centerImageOnCanvas(QSizeF canvas, QSizeF image);

}  // namespace orv
