#pragma once

// Large new buffers (a layer's canvas, a fill's mask) are megabytes of fresh memory whose
// first write costs the system one fault a page: where it can, it is asked for large pages
// before that write. Only a hint; the bytes are the same either way.

#include <cstddef>

namespace orv {

// Asks for large pages over the whole pages within [data, data + bytes), when the buffer
// is at least 4 MB and the system takes such hints (Linux); otherwise does nothing.
void chiediPagineGrandi(void* data, std::size_t bytes);

// Clears [data, data + bytes) of a buffer the caller owns. A buffer of at least 4 MB on a
// system that can (Linux) has its whole pages handed back, to come again as zero pages where
// they are next touched: a part never written costs no fault and no clearing, and a new
// page is cleared once, by the system, instead of twice. The partial pages at its ends are
// cleared here. Elsewhere, or for a smaller buffer, every byte is set to zero.
void azzeraPagine(void* data, std::size_t bytes);

}  // namespace orv
