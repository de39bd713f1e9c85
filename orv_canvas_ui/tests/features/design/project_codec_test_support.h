#pragma once

// Small fixtures of the project codec tests: JSON from text, plain images and their PNG.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>

#include "platform/src/json.h"

namespace orv::ui::testing {

inline Json parse(const std::string& text) {
  return *parseJson(text);
}

inline QImage filled(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

inline QByteArray pngOf(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

}  // namespace orv::ui::testing
