#pragma once

// Layer thumbnails: a small picture of each layer baked off the canvas by the CPU painter,
// kept with a signature of the content it shows, baked again only when that changes, and
// released only after the frames that may still show it.

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "platform/src/async.h"

namespace orv::ui {

class DesignScreenLayerThumb {
 public:
  static constexpr int kLarghezzaMassima = 160;
  static constexpr int kAltezzaMassima = 256;

  explicit DesignScreenLayerThumb(DesignScreenState& state) : s_(state) {}

  // Fits the paint area's aspect into 160 x 256, each side within 1..256; empty when the
  // area is unknown or below 2 on a side.
  static QSize _misuraMiniatura(QSizeF area);
  // The signature kept beside a thumbnail.
  static int _firmaMiniatura(const DesignLayer& layer);

  // Starts a bake unless the layer is empty, a pointer draws, or (unforced) the picture
  // shows the layer's content already.
  void _scheduleLayerThumbnail(int index, bool force = false);
  QCoro::Task<void> _bakeLayerThumbnail(int index, int signature);
  // Pixels read back small for the layer's images that are not in memory, by element.
  QCoro::Task<std::vector<std::pair<ImageElementPtr, QImage>>> _pixelScaricatiPerLaMiniatura(
      DesignLayerPtr layer);
  // The layer's whole-sheet raster from the raster cache; none when partial or absent.
  std::optional<QImage> _bitmapInteraDelFoglioPerId(const QString& layerId) const;
  // Lets the image go two frames later, when no frame built with it can still show it.
  void _retireLayerPreviewImage(std::optional<QImage> image);
  void _invalidateLayerThumb(const QString& layerId);
  void _invalidateAllLayerThumbs();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
