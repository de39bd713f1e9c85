#pragma once

// Large new buffers (a layer's canvas, a fill's mask) are megabytes of fresh memory whose
// first write costs the system one fault a page: where it can, it is asked for large pages
// before that write. Only a hint; the bytes are the same either way.

#include <cstddef>

namespace orv {

// Asks for large pages over the whole pages within [data, data + bytes), when the buffer
// is at least 4 MB and the system takes such hints (Linux); otherwise does nothing.
void chiediPagineGrandi(void* data, std::size_t bytes);

}  // namespace orv
