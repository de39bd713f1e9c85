#pragma once

// Small fixtures of tests: JSON from text, plain images and their PNG or JPEG.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>

#include "platform/src/json/json.h"

namespace orv::ui::testing {

inline Json parse(const std::string& text) {
  return *parseJson(text);
}

inline QImage filled(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// The picture encoded as PNG, or as JPEG at quality 90.
inline QByteArray encodedAs(const QImage& image, const char* format, int quality = -1) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return out;
}

inline QByteArray pngOf(const QImage& image) {
  return encodedAs(image, "PNG");
}

inline QByteArray jpegOf(const QImage& image) {
  return encodedAs(image, "JPEG", 90);
}

}  // namespace orv::ui::testing
