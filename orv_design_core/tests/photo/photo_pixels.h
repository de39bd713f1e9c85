#pragma once

// Small photo fixtures for the photo engine's tests: flat images and straight pixel reads.

#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

namespace orv::testing {

// A w x h image of one straight RGBA colour.
inline QImage flat(int w, int h, int r, int g, int b, int a = 255) {
  QImage image(w, h, QImage::Format_RGBA8888);
  image.fill(QColor(r, g, b, a));
  return image;
}

inline QImage grey(int w, int h, int level) {
  return flat(w, h, level, level, level);
}

// Straight red, green, blue, alpha of one pixel.
inline std::array<int, 4> rgba(const QImage& image, int x, int y) {
  const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
  const std::uint8_t* p = straight.constScanLine(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline std::array<int, 3> rgb(const QImage& image, int x, int y) {
  const auto p = rgba(image, x, y);
  return {p[0], p[1], p[2]};
}

// The bytes of one straight pixel.
inline std::vector<std::uint8_t> pixelBytes(int r, int g, int b, int a = 255) {
  return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

}  // namespace orv::testing
