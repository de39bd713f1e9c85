#include "orv_design_core/src/photo/image_pixel_preview.h"

namespace orv {

void ImagePixelPreview::show(const QString& id, const QImage& image) {
  targetId_ = id;
  image_ = image;
  notifyListeners();
}

void ImagePixelPreview::showOriginal(bool on) {
  if (showingOriginal_ == on) return;
  showingOriginal_ = on;
  notifyListeners();
}

void ImagePixelPreview::clear() {
  if (!targetId_ && !image_ && !showingOriginal_) return;
  targetId_.reset();
  image_.reset();
  showingOriginal_ = false;
  notifyListeners();
}

std::optional<QImage> ImagePixelPreview::imageFor(const QString& id) const {
  if (showingOriginal_ || !targetId_ || *targetId_ != id) return std::nullopt;
  return image_;
}

}  // namespace orv
