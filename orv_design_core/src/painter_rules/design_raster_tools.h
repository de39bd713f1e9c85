#pragma once

// Pixel tools on placed images: PNG and raw RGBA conversions, scene-to-bitmap mapping,
// eraser scratch pads and stamp masks, the selection alpha mask and the clone stamp.
// Free functions without state; the editor gesture that drives them owns every buffer.
//
// RGBA buffers here are width × height × 4 bytes, row by row, R, G, B, A with alpha
// premultiplied, as an image's raw pixels read. Erasing and cloning change all four
// bytes of a pixel alike, which keeps premultiplied data consistent.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

using RgbaBytes = std::vector<std::uint8_t>;

// --- Conversions ---

// PNG bytes of a picture rendered at the given pixel size; nothing below 1 × 1.
std::optional<QByteArray> pictureToPngBytes(const CanvasPicture& picture, int width, int height);
// PNG bytes of an image; nothing for an empty image or when encoding fails.
std::optional<QByteArray> uiImageToPngBytes(const QImage& image);
// As above with the encoder given; an answer of 8 bytes or fewer (not even a PNG
// signature) falls back to re-encoding the image rebuilt from its raw RGBA.
std::optional<QByteArray> uiImageToPngBytes(const QImage& image,
                                            const std::function<QByteArray(const QImage&)>& encode);
// An image over a copy of premultiplied RGBA bytes; nothing unless the length is
// exactly width × height × 4.
std::optional<QImage> imageFromRgba8888(const RgbaBytes& rgba, int width, int height);
// The raw premultiplied RGBA bytes of an image; nothing for an empty image.
std::optional<RgbaBytes> uiImageToRgbaBytes(const QImage& image);
// The image with every pixel whose mask byte is 0 cleared to transparent (all four
// premultiplied bytes); nothing when the mask is not width × height bytes or the image
// is not width × height pixels.
std::optional<QImage> applyAlphaMaskToImage(const QImage& image, const std::vector<std::uint8_t>& mask,
                                            int width, int height);

// --- Geometry ---

// The bitmap pixel (column, row) under a scene point, rotation and flips applied;
// nothing without a bitmap or when the point lies outside (edges count as inside).
std::optional<QPoint> scenePointToImageBitmapPixel(const ImageElement& element, QPointF scenePoint);
// A radius in scene units converted to bitmap pixels.
double sceneEraserRadiusToBitmapPx(const ImageElement& element, double radius);

// --- Eraser scratch pads ---

// The alpha of an eraser tip image, used as the stamp shape.
struct EraserStampMask {
  std::vector<std::uint8_t> alpha;
  int width = 0;
  int height = 0;

  bool isUsable() const;
  // The nearest mask byte at (u, v) in 0..1 of the tip; 0 outside.
  std::uint8_t sampleAt(double u, double v) const;
};

// A CPU copy of one placed image's pixels, erased in place during a gesture.
struct EraserImageScratchPad {
  RgbaBytes rgba;
  int width = 0;
  int height = 0;
};

using EraserScratchPads = std::map<QString, EraserImageScratchPad>;
// Image id → the bitmap the image showed before the gesture first replaced it.
using RetiredBitmaps = std::map<QString, QImage>;

// Nothing for an empty tip or one of more than 1,048,576 pixels.
std::optional<EraserStampMask> loadEraserStampMask(const QImage& tip);
// Nothing without a bitmap, for a locked element, or beyond 12,582,912 pixels.
std::optional<EraserImageScratchPad> loadEraserImageScratchPad(const ImageElement& element);

// Each erases at one pixel of the buffer; true when a byte changed.
bool eraseDiskOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, bool soft, double radius,
                     double strength);
bool eraseStampOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, const EraserStampMask& mask,
                      double radius, double strength, bool soft);
// Along the segment from scene point a to b on an element's buffer; true when a byte changed.
bool eraseLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height, QPointF a,
                          QPointF b, bool soft, double radius, double strength);
bool eraseStampLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height, QPointF a,
                               QPointF b, const EraserStampMask& mask, double radius, double strength,
                               bool soft, double spacing);

// Erases the stroke's segments from firstSegment on over the pads of the unlocked
// elements; the stamp mask is used when given and usable. Returns the ids of the pads
// whose pixels changed.
std::set<QString> eraseStrokeOnEraserScratchPads(const std::vector<ImageElementPtr>& images,
                                                 EraserScratchPads& pads, const DrawStroke& stroke,
                                                 int firstSegment, const EraserStampMask* mask,
                                                 double spacing);
// Writes each changed pad back as its element's bitmap, retiring the old bitmap; true
// when at least one element was replaced.
bool flushEraserScratchPadsToImages(const std::vector<ImageElementPtr>& images, const EraserScratchPads& pads,
                                    const std::set<QString>& changedIds, RetiredBitmaps& retired);
// Keeps the element's bitmap from before the gesture's first change in `retired`.
void _retireErasedImage(const ImageElement& element, RetiredBitmaps& retired);

// --- Erasing through a picture (an image without a pad) ---

// Redraws the element's bitmap with erase disks along the stroke from firstSegment on
// and makes the result its bitmap, retiring the old one; true when replaced.
bool eraseStrokeOnImageCanvas(ImageElement& element, const DrawStroke& stroke, int firstSegment,
                              RetiredBitmaps& retired);
// eraseStrokeOnImageCanvas on each element in order; true when any image was replaced.
bool eraseStrokeOnImagesCanvas(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
                               int firstSegment, RetiredBitmaps& retired);
// One erase disk centred on a bitmap pixel, drawn onto the recording of the bitmap.
void _eraseBitmapDisk(Canvas& canvas, QPoint centre, double radius, double strength, bool soft);

// --- Clone stamp ---

// Copies pixels from source anchor to destination anchor offsets, softly, in place.
void cloneStampDiskOnRgba(RgbaBytes& rgba, int width, int height, QPoint centre, double radius,
                          QPoint destAnchor, QPoint sourceAnchor);
// Disks along the segment between two scene points; nothing when either lies outside.
void cloneStampLineOnImageRgba(const ImageElement& element, RgbaBytes& rgba, int width, int height,
                               QPointF previous, QPointF current, double radius, QPoint destAnchor,
                               QPoint sourceAnchor);

}  // namespace orv
