// Any bytes opened as a zip archive, every entry read within small limits: never a fault,
// never more inflated than the limits allow.
#include <cstddef>
#include <cstdint>

#include "platform/src/files/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr orv::ZipLimits limits{1 << 20, 4 << 20};
  std::optional<orv::ZipArchive> zip =
      orv::ZipArchive::open(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), limits);
  if (!zip) return 0;
  for (int i = 0; i < zip->count(); ++i) {
    (void)zip->name(i);
    const std::optional<QByteArray> entry = zip->read(i);
    if (entry && entry->size() > limits.entryBytes) __builtin_trap();
  }
  if (zip->inflatedBytes() > limits.archiveBytes) __builtin_trap();
  return 0;
}
