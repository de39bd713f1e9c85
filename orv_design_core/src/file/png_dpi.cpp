#include "orv_design_core/src/file/png_dpi.h"

namespace orv {
namespace {

constexpr qsizetype kSignature = 8;
constexpr qsizetype kAfterHeader = 33;
constexpr qsizetype kChunkFrame = 12;

std::uint32_t readU32(QByteArrayView bytes, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void appendU32(QByteArray& out, std::uint32_t value) {
  out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// Calls `visit(offset, type)` on each chunk from the signature on until it answers false,
// the next chunk's header would pass the end, or a length points past the end.
template <typename Visit>
void walkChunks(QByteArrayView png, Visit visit) {
  qsizetype at = kSignature;
  while (at + kChunkFrame <= png.size()) {
    const QByteArrayView type = png.sliced(at + 4, 4);
    if (!visit(at, type)) return;
    const qsizetype next = at + qsizetype(readU32(png, at)) + kChunkFrame;
    if (next <= at || next > png.size()) return;
    at = next;
  }
}

}  // namespace

std::uint32_t _pngCrc32(QByteArrayView bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

std::optional<QByteArray> injectPngDpi(QByteArrayView png, std::int64_t pixelsPerMetre) {
  const auto perMetre = static_cast<std::uint32_t>(static_cast<std::uint64_t>(pixelsPerMetre));
  QByteArray body("pHYs");
  appendU32(body, perMetre);
  appendU32(body, perMetre);
  body.append(char(1));
  QByteArray chunk;
  chunk.reserve(21);
  appendU32(chunk, 9);
  chunk.append(body);
  appendU32(chunk, _pngCrc32(body));

  qsizetype insertAt = -1;
  walkChunks(png, [&](qsizetype at, QByteArrayView type) {
    if (type != QByteArrayView("IDAT")) return true;
    insertAt = at;
    return false;
  });
  if (insertAt < 0) {
    if (png.size() < kAfterHeader) return std::nullopt;
    insertAt = kAfterHeader;
  }
  QByteArray out;
  out.reserve(png.size() + chunk.size());
  out.append(png.first(insertAt)).append(chunk).append(png.sliced(insertAt));
  return out;
}

QByteArray withoutPngChunk(QByteArrayView png, QByteArrayView type) {
  QByteArray out;
  qsizetype copied = 0;
  walkChunks(png, [&](qsizetype at, QByteArrayView found) {
    if (found == QByteArrayView("IDAT")) return false;
    if (found != type) return true;
    const qsizetype end = at + qsizetype(readU32(png, at)) + kChunkFrame;
    if (end > png.size()) return false;
    out.append(png.sliced(copied, at - copied));
    copied = end;
    return true;
  });
  if (copied == 0) return png.toByteArray();
  out.append(png.sliced(copied));
  return out;
}

}  // namespace orv
