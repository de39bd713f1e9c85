#include "orv_design_core/src/pagine_grandi.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace orv {

void chiediPagineGrandi(void* data, std::size_t bytes) {
#ifdef __linux__
  constexpr std::uintptr_t page = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = (start + page - 1) & ~(page - 1), to = (start + bytes) & ~(page - 1);
  if (bytes >= (std::size_t(4) << 20) && to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace orv
