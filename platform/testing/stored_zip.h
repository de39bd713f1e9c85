#pragma once

// Builds small zip archives in tests: entries stored uncompressed or deflated, in the
// order given.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orv::testing {

inline std::uint32_t zipCrc32(const QByteArray& bytes) {
  // A byte at a time through a table: entries of many megabytes stay quick to build.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) crc = (crc >> 8) ^ table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFFu];
  return ~crc;
}

struct ZipEntryBytes {
  QString path;  // "a/b.png"; a folder ends with "/"
  QByteArray data;
  bool deflated = false;
  // The uncompressed size the archive claims, when it is not the real one.
  std::optional<std::uint32_t> statedSize = std::nullopt;
};

// Deflate without the zlib wrapper, as zip entries hold it.
inline QByteArray rawDeflate(const QByteArray& data) {
  const QByteArray wrapped = qCompress(data, 9);  // 4-byte length, 2-byte header, ..., 4-byte sum
  return wrapped.mid(6, wrapped.size() - 10);
}

inline QByteArray zipOf(const std::vector<ZipEntryBytes>& entries) {
  const auto le = [](QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  QByteArray out;
  QByteArray central;
  for (const ZipEntryBytes& entry : entries) {
    const QByteArray name = entry.path.toUtf8();
    const std::uint32_t crc = zipCrc32(entry.data);
    const QByteArray body = entry.deflated ? rawDeflate(entry.data) : entry.data;
    const int method = entry.deflated ? 8 : 0;
    const auto size = entry.statedSize.value_or(static_cast<std::uint32_t>(entry.data.size()));
    const auto packed = static_cast<std::uint32_t>(body.size());
    const auto offset = static_cast<std::uint32_t>(out.size());
    le(out, 0x04034b50u, 4);
    le(out, 20, 2);
    le(out, 0x0800, 2);  // names in UTF-8
    le(out, method, 2);
    le(out, 0, 2);
    le(out, 0x21, 2);
    le(out, crc, 4);
    le(out, packed, 4);
    le(out, size, 4);
    le(out, static_cast<std::uint32_t>(name.size()), 2);
    le(out, 0, 2);
    out += name + body;
    le(central, 0x02014b50u, 4);
    le(central, 20, 2);
    le(central, 20, 2);
    le(central, 0x0800, 2);
    le(central, method, 2);
    le(central, 0, 2);
    le(central, 0x21, 2);
    le(central, crc, 4);
    le(central, packed, 4);
    le(central, size, 4);
    le(central, static_cast<std::uint32_t>(name.size()), 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 4);
    le(central, offset, 4);
    central += name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  le(out, 0x06054b50u, 4);
  le(out, 0, 2);
  le(out, 0, 2);
  le(out, static_cast<std::uint32_t>(entries.size()), 2);
  le(out, static_cast<std::uint32_t>(entries.size()), 2);
  le(out, static_cast<std::uint32_t>(central.size()), 4);
  le(out, centralOffset, 4);
  le(out, 0, 2);
  return out;
}

// Each entry is a path ("a/b.png", a folder ends with "/") and its bytes, stored.
inline QByteArray storedZip(const std::vector<std::pair<QString, QByteArray>>& entries) {
  std::vector<ZipEntryBytes> stored;
  for (const auto& [path, data] : entries) stored.push_back({path, data});
  return zipOf(stored);
}

}  // namespace orv::testing
