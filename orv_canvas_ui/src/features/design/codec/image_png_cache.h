#pragma once

// What the project codec remembers of one decoded image's pixels: its PNG bytes and its
// blob information, so an unchanged image is neither encoded, hashed nor written twice.
// Keyed by the pixels (QImage::cacheKey changes with every edit), so an edited image
// starts empty; an entry is dropped once the element that showed its pixels is gone.

#include <QByteArray>
#include <QImage>
#include <memory>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_design_core/src/model/image_element.h"

namespace orv::ui {

struct ImagePngCache {
  std::weak_ptr<const ImageElement> owner;
  QByteArray png;
  _PngBlobInfo info;

  // The entry of `image`, made empty on first use. `owner` (the element showing the
  // pixels, when known) bounds the entry's life; an entry without one lasts until the
  // next sweep unless an element adopts it.
  static ImagePngCache& of(const ImageElementPtr& owner, const QImage& image);
  // Nothing when the codec knows nothing of these pixels.
  static const ImagePngCache* find(const QImage& image);
};

}  // namespace orv::ui
