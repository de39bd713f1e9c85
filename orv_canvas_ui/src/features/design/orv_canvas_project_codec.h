#pragma once

// Encodes and decodes the project document and the element forms that command
// payloads reuse. Stateless, apart from caches attached weakly to the objects they
// describe.

#include <QByteArray>
#include <QString>
#include <optional>

namespace orv::ui {

class OrvCanvasProjectCodec {
 public:
  // Twelve lower-case hexadecimal digits: the low 24 bits of FNV-1a over the bytes,
  // then of the same walk started from 0xdacd7450. Names content-addressed blobs; not a
  // cryptographic hash.
  static QString contentHash12(const QByteArray& bytes);

  // The pixel size in a PNG's header, or nothing when the bytes have no IHDR there.
  static std::optional<quint32> _pngHeaderWidth(const QByteArray& png);
  static std::optional<quint32> _pngHeaderHeight(const QByteArray& png);
};

}  // namespace orv::ui
