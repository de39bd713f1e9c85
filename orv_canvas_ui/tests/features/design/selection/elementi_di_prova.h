#pragma once

// Small images and texts placed where a selection test wants them.

#include <QImage>
#include <QRectF>
#include <memory>

#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui::testing {

// With `pixels`, filled red at its own size.
inline ImageElementPtr immagineIn(QRectF rect, bool pixels = false) {
  auto image = std::make_shared<ImageElement>();
  image->position = rect.topLeft();
  image->size = rect.size();
  if (pixels) {
    image->image = QImage(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image->image->fill(Qt::red);
  }
  return image;
}

inline TextElementPtr testoIn(QPointF position) {
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Ink");
  text->position = position;
  return text;
}

}  // namespace orv::ui::testing
