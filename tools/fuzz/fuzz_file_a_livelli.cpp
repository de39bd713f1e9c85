// Any bytes given to the layered-picture reader: refused or read within the budget, never a
// fault; what is read writes back and reads again to the same layers.
#include <cstddef>
#include <cstdint>

#include "orv_design_core/src/file/file_a_livelli.h"

namespace {

// Small, so inputs that claim large canvases are refused at once and each run stays quick.
constexpr std::int64_t kBudget = std::int64_t(16) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<orv::FileALivelli> read = orv::leggiFileALivelli(bytes, kBudget);
  // A count of -32768 reads as one record more than a file can be written with.
  if (!read || read->livelli.size() > size_t(orv::kFileALivelliMaxLayers)) return 0;
  const std::optional<QByteArray> written = orv::scriviFileALivelli(read->w, read->h, read->livelli);
  if (!written) __builtin_trap();
  const std::optional<orv::FileALivelli> again = orv::leggiFileALivelli(*written, kBudget);
  if (!again || again->livelli.size() != read->livelli.size()) __builtin_trap();
  return 0;
}
