// Any bytes read as a binary property list and resolved as a keyed archive: never a fault.
#include <cstddef>
#include <cstdint>

#include "orv_canvas_ui/src/features/design/brushes/plist_binaria.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)orv::ui::apriArchivioAChiavi(orv::ui::leggiPlistBinaria(bytes));
  return 0;
}
