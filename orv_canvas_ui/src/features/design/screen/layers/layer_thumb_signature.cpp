#include "orv_canvas_ui/src/features/design/screen/layers/layer_thumb_signature.h"

#include <QHashFunctions>

namespace orv::ui {

namespace {

struct Combiner {
  std::size_t h = 0;
  template <typename T>
  Combiner& operator<<(const T& value) {
    h = QtPrivate::QHashCombine{}(h, value);
    return *this;
  }
  Combiner& operator<<(QPointF p) { return *this << p.x() << p.y(); }
  Combiner& operator<<(QSizeF s) { return *this << s.width() << s.height(); }
};

}  // namespace

std::uint64_t layerThumbContentSignature(const DesignLayer& layer) {
  Combiner texts;
  for (const auto& text : layer.texts) {
    if (!text) continue;
    texts << text->text << text->fontSize << text->fontFamily << static_cast<int>(text->mode)
          << text->position << text->color;
  }
  Combiner images;
  for (const auto& image : layer.images) {
    if (!image) continue;
    images << image->id << image->position << image->size << image->rotation << image->opacity << image->flipX
           << image->flipY << static_cast<int>(image->blendMode)
           << (image->image ? static_cast<qint64>(image->image->cacheKey()) : qint64(0));
  }
  Combiner all;
  all << layer.id << layer.strokes.size() << layer.machineStrokes.size() << layer.texts.size()
      << layer.images.size() << layer.opacity << layer.visible << static_cast<int>(layer.blendMode) << texts.h
      << images.h;
  return all.h;
}

}  // namespace orv::ui
