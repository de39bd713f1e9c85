#pragma once

// Reads a zip archive held in memory: its entry names in archive order and an entry's
// uncompressed bytes on demand.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace orv {

class ZipArchive {
 public:
  // Nothing when the bytes are not a readable zip archive.
  static std::optional<ZipArchive> open(QByteArray bytes);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  int count() const;
  // The entry's path inside the archive, "/" between folders; a folder's ends with "/".
  QString name(int index) const;
  // Nothing when the entry cannot be read or inflated.
  std::optional<QByteArray> read(int index) const;

 private:
  struct State;
  explicit ZipArchive(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace orv
