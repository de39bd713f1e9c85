#pragma once

// Reads a zip archive held in memory: its entry names in archive order and an entry's
// uncompressed bytes on demand, within limits on what the reads inflate.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace orv {

// The most an archive's reads may inflate to: a few kilobytes of deflated zeros can claim
// gigabytes, so every caller states what its entries can really need. An entry's stated
// size is only what the archive claims: reads count the bytes really inflated.
struct ZipLimits {
  std::int64_t entryBytes = 0;    // one entry
  std::int64_t archiveBytes = 0;  // every read of the archive together
};

class ZipArchive {
 public:
  // Nothing when the bytes are not a readable zip archive.
  static std::optional<ZipArchive> open(QByteArray bytes, ZipLimits limits);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  int count() const;
  // The entry's path inside the archive, "/" between folders; a folder's ends with "/".
  QString name(int index) const;
  // Nothing when the entry cannot be read or inflated, or would pass a limit.
  std::optional<QByteArray> read(int index) const;
  // A read was refused because it would have passed a limit.
  bool limitReached() const;
  // The bytes every read so far inflated.
  std::int64_t inflatedBytes() const;

 private:
  struct State;
  explicit ZipArchive(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace orv
