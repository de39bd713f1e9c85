#pragma once

// A GPU image: an immutable premultiplied RGBA8 texture with a unique serial. Clones and
// snapshots share one texture through the pointer; the texture goes back to the engine's
// pool when the last holder lets go.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class GpuTexture {
 public:
  GpuTexture(unsigned id, int width, int height);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t serial() const { return serial_; }

 private:
  unsigned id_;
  int width_;
  int height_;
  std::uint64_t serial_;
};

using GpuImage = std::shared_ptr<const GpuTexture>;

// A new image of premultiplied RGBA bytes (rows top first, w × h × 4 of them).
GpuImage immagineDaRgbaPremoltiplicato(const std::uint8_t* rgba, int width, int height);
// Straight RGBA bytes, premultiplied on the way in.
GpuImage immagineDaRgbaDiretto(const std::uint8_t* rgba, int width, int height);
GpuImage immagineDaQImage(const QImage& image);
// The image's premultiplied RGBA bytes, rows top first.
std::vector<std::uint8_t> leggiRgba(const GpuImage& image);
QImage comeQImage(const GpuImage& image);
// The pixels of a part (all by default) as a Format_RGBA8888_Premultiplied image, read and
// handed back without reordering bytes.
QImage comeQImageRgba(const GpuImage& image, std::optional<QRect> parte = std::nullopt);

}  // namespace orv
