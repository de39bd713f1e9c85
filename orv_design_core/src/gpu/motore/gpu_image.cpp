#include "orv_design_core/src/gpu/motore/gpu_image.h"

#include <QSysInfo>
#include <atomic>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv {

namespace {
std::uint64_t prossimoSeriale() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

GpuTexture::GpuTexture(unsigned id, int width, int height)
    : id_(id), width_(width), height_(height), serial_(prossimoSeriale()) {}

GpuTexture::~GpuTexture() {
  if (ContestoGpu* c = ContestoGpu::instance()) c->rendiTexture(id_, width_, height_);
}

GpuImage immagineDaRgbaPremoltiplicato(const std::uint8_t* rgba, int w, int h) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) return nullptr;
  const GLuint id = c->prendiTexture(w, h);
  auto& gl = c->gl();
  gl.glBindTexture(GL_TEXTURE_2D, id);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return std::make_shared<GpuTexture>(id, w, h);
}

GpuImage immagineDaRgbaDiretto(const std::uint8_t* rgba, int w, int h) {
  std::vector<std::uint8_t> pre(rgba, rgba + std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < pre.size(); i += 4) {
    const unsigned a = pre[i + 3];
    for (int k = 0; k < 3; ++k) pre[i + k] = std::uint8_t((pre[i + k] * a + 127) / 255);
  }
  return immagineDaRgbaPremoltiplicato(pre.data(), w, h);
}

namespace {

// The image's rows handed over as they lie in memory, in the given GL pixel order.
GpuImage daRighe(const QImage& image, GLenum ordine) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) return nullptr;
  const int w = image.width(), h = image.height();
  const GLuint id = c->prendiTexture(w, h);
  auto& gl = c->gl();
  gl.glBindTexture(GL_TEXTURE_2D, id);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(image.bytesPerLine() / 4));
  gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, ordine, GL_UNSIGNED_BYTE, image.constBits());
  gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return std::make_shared<GpuTexture>(id, w, h);
}

}  // namespace

GpuImage immagineDaQImage(const QImage& image) {
  // Premultiplied ARGB words lie in memory as B, G, R, A: handed over as they are, rows and
  // all, instead of converted and copied first; premultiplied RGBA bytes likewise.
  if (image.format() == QImage::Format_ARGB32_Premultiplied &&
      QSysInfo::ByteOrder == QSysInfo::LittleEndian && !image.isNull())
    return daRighe(image, GL_BGRA);
  if (image.format() == QImage::Format_RGBA8888_Premultiplied && !image.isNull())
    return daRighe(image, GL_RGBA);
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  std::vector<std::uint8_t> bytes(std::size_t(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y)
    std::memcpy(bytes.data() + std::size_t(y) * rgba.width() * 4, rgba.constScanLine(y),
                std::size_t(rgba.width()) * 4);
  return immagineDaRgbaPremoltiplicato(bytes.data(), rgba.width(), rgba.height());
}

std::vector<std::uint8_t> leggiRgba(const GpuImage& image) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c || !image) return {};
  auto& gl = c->gl();
  std::vector<std::uint8_t> out(std::size_t(image->width()) * std::size_t(image->height()) * 4);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c->fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image->id(), 0);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, image->width(), image->height(), GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

QImage comeQImage(const GpuImage& image) {
  if (!image) return {};
  const std::vector<std::uint8_t> bytes = leggiRgba(image);
  QImage out(image->width(), image->height(), QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < out.height(); ++y)
    std::memcpy(out.scanLine(y), bytes.data() + std::size_t(y) * out.width() * 4,
                std::size_t(out.width()) * 4);
  return out;
}

QImage comeQImageRgba(const GpuImage& image, std::optional<QRect> parte) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c || !image) return {};
  const QRect r = parte.value_or(QRect(0, 0, image->width(), image->height()));
  QImage out(r.width(), r.height(), QImage::Format_RGBA8888_Premultiplied);
  auto& gl = c->gl();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c->fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image->id(), 0);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, int(out.bytesPerLine() / 4));
  gl.glReadPixels(r.left(), r.top(), out.width(), out.height(), GL_RGBA, GL_UNSIGNED_BYTE, out.bits());
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  return out;
}

}  // namespace orv
