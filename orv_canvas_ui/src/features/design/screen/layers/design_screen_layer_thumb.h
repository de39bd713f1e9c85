#pragma once

// Layer thumbnails: a small picture of each layer baked off the canvas by the CPU painter,
// kept with a signature of the content it shows, baked again only when that changes, and
// released only after the frames that may still show it.

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/async.h"

class QWidget;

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
  std::optional<QImage> _bitmapInteraDelFoglio(const DesignLayer& layer) const;
  // What a layer row shows for the layer: its whole-sheet raster, else its thumbnail, else
  // the pixels of its first image that has them.
  std::optional<QImage> _layerPreviewUiImage(const DesignLayer& layer) const;
  // Rebakes the layer's thumbnail, forced, 250 ms after the last such request; requests
  // within that time are served by one pass.
  void _scheduleLayerThumbRefresh(const QString& layerId);
  // An unforced bake of every layer of the current canvas.
  void _scheduleAllLayerThumbnails();
  // A layer row's 36 x 36 picture; without a picture it asks for a bake after the frame.
  QWidget* _buildLayerThumbnail(const DesignLayerPtr& layer, bool selected, QWidget* parent = nullptr);
  // Lets the image go two frames later, when no frame built with it can still show it.
  void _retireLayerPreviewImage(std::optional<QImage> image);
  void _invalidateLayerThumb(const QString& layerId);
  void _invalidateAllLayerThumbs();

  static constexpr std::int64_t kThumbRefreshMicros = 250'000;

 private:
  void refreshWaitingThumbnails();

  DesignScreenState& s_;
};

}  // namespace orv::ui
