#include "tools/backend_standin/standin_png.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace standin {
namespace {

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, std::uint32_t(data.size()));
  std::string typed(type, 4);
  typed += data;
  out += typed;
  putBigEndian(out,
               std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

namespace {

// A PNG of RGB pixels, each given by `pixel` as 0xRRGGBB.
template <typename Pixel>
std::string rgbPng(int width, int height, const Pixel& pixel) {
  std::vector<unsigned char> raw;
  raw.reserve(std::size_t(height) * (std::size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, y);
      raw.push_back((rgb >> 16) & 0xFF);
      raw.push_back((rgb >> 8) & 0xFF);
      raw.push_back(rgb & 0xFF);
    }
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), uLong(raw.size()), 6);
  packed.resize(packedSize);
  std::string header;
  putBigEndian(header, std::uint32_t(width));
  putBigEndian(header, std::uint32_t(height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string drawnPng(int width, int height, std::uint32_t rgb) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  const unsigned char r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const double cx = width / 2.0, cy = height / 2.0, radius = std::min(width, height) * 0.3;
  const std::uint32_t lighter = (std::uint32_t((r + 255) / 2) << 16) | (std::uint32_t((g + 255) / 2) << 8) |
                                std::uint32_t((b + 255) / 2);
  return rgbPng(width, height, [&](int x, int y) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= radius * radius ? lighter : (rgb & 0xFFFFFF);
  });
}

std::string guidesPng(int width, int height) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  const int left = width / 2 - 3;
  return rgbPng(width, height, [&](int x, int y) {
    const bool line = x >= left && x < left + 6 && y >= height / 10 && y < height - height / 10;
    return line ? 0x28DC3Cu : 0x000000u;
  });
}

void sizeFromText(const std::string& text, int& width, int& height) {
  width = height = 1024;
  const auto x = text.find('x');
  if (x == std::string::npos) return;
  // A side that is no number keeps the default size.
  int w = 0;
  int h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (std::from_chars(begin, begin + x, w).ec != std::errc() ||
      std::from_chars(begin + x + 1, end, h).ec != std::errc())
    return;
  if (w > 0 && h > 0) {
    width = w;
    height = h;
  }
}

}  // namespace standin
