#pragma once

// Builds small zip archives in tests: entries stored uncompressed, in the order given.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv::testing {

inline std::uint32_t zipCrc32(const QByteArray& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Each entry is a path ("a/b.png", a folder ends with "/") and its bytes.
inline QByteArray storedZip(const std::vector<std::pair<QString, QByteArray>>& entries) {
  const auto le = [](QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  QByteArray out;
  QByteArray central;
  for (const auto& [path, data] : entries) {
    const QByteArray name = path.toUtf8();
    const std::uint32_t crc = zipCrc32(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto offset = static_cast<std::uint32_t>(out.size());
    le(out, 0x04034b50u, 4);
    le(out, 20, 2);
    le(out, 0x0800, 2);  // names in UTF-8
    le(out, 0, 2);
    le(out, 0, 2);
    le(out, 0x21, 2);
    le(out, crc, 4);
    le(out, size, 4);
    le(out, size, 4);
    le(out, static_cast<std::uint32_t>(name.size()), 2);
    le(out, 0, 2);
    out += name + data;
    le(central, 0x02014b50u, 4);
    le(central, 20, 2);
    le(central, 20, 2);
    le(central, 0x0800, 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0x21, 2);
    le(central, crc, 4);
    le(central, size, 4);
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

}  // namespace orv::testing
