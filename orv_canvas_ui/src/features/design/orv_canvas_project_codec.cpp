#include "orv_canvas_ui/src/features/design/orv_canvas_project_codec.h"

namespace orv::ui {

namespace {

quint32 fnv1a(const QByteArray& bytes, quint32 value) {
  for (const char byte : bytes) {
    value ^= static_cast<unsigned char>(byte);
    value *= 16777619u;
  }
  return value;
}

std::optional<quint32> headerWord(const QByteArray& png, int offset) {
  if (png.size() < 24 || png.mid(12, 4) != "IHDR") return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + offset);
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

}  // namespace

QString OrvCanvasProjectCodec::contentHash12(const QByteArray& bytes) {
  const quint32 first = fnv1a(bytes, 0x811c9dc5u) & 0xffffffu;
  const quint32 second = fnv1a(bytes, 0xdacd7450u) & 0xffffffu;
  return QStringLiteral("%1%2").arg(first, 6, 16, QChar('0')).arg(second, 6, 16, QChar('0'));
}

std::optional<quint32> OrvCanvasProjectCodec::_pngHeaderWidth(const QByteArray& png) {
  return headerWord(png, 16);
}

std::optional<quint32> OrvCanvasProjectCodec::_pngHeaderHeight(const QByteArray& png) {
  return headerWord(png, 20);
}

}  // namespace orv::ui
