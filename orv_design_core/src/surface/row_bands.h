#pragma once

// A pass over rows of pixels, each row done on its own, shared among workers by bands of rows
// when it is large enough to be worth it.

#include <QtGlobal>
#include <functional>

namespace orv {

// Calls band(first, last) for bands of bandRows rows covering top..bottom: on workers when
// there are at least two bands and the pass covers at least 512 × 512 pixels, else once for
// all the rows on the calling thread.
void inBandsOfRows(int top, int bottom, int bandRows, qint64 pixels,
                   const std::function<void(int, int)>& band);

}  // namespace orv
