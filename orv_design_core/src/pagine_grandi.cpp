#include "orv_design_core/src/pagine_grandi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace orv {

namespace {

constexpr std::size_t kLargeBuffer = std::size_t(4) << 20;

#ifdef __linux__
// The whole pages within [data, data + bytes), as [from, to).
struct WholePages {
  WholePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t page = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    from = (start + page - 1) & ~(page - 1);
    to = std::max(from, (start + bytes) & ~(page - 1));
  }
  std::uintptr_t from = 0, to = 0;
};
#endif

}  // namespace

void chiediPagineGrandi(void* data, std::size_t bytes) {
#ifdef __linux__
  const WholePages pages(data, bytes);
  if (bytes >= kLargeBuffer && pages.to > pages.from)
    madvise(reinterpret_cast<void*>(pages.from), pages.to - pages.from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void azzeraPagine(void* data, std::size_t bytes) {
#ifdef __linux__
  const WholePages pages(data, bytes);
  // Private memory handed back reads as zeros from then on; should the system refuse, the
  // pages are cleared by hand.
  if (bytes >= kLargeBuffer && pages.to > pages.from &&
      madvise(reinterpret_cast<void*>(pages.from), pages.to - pages.from, MADV_DONTNEED) == 0) {
    auto* const start = static_cast<unsigned char*>(data);
    auto* const from = reinterpret_cast<unsigned char*>(pages.from);
    auto* const to = reinterpret_cast<unsigned char*>(pages.to);
    std::memset(start, 0, std::size_t(from - start));
    std::memset(to, 0, std::size_t(start + bytes - to));
    return;
  }
#endif
  std::memset(data, 0, bytes);
}

}  // namespace orv
