#pragma once

// Source-over of premultiplied ARGB32 rows with the bytes QPainter gives an image drawn at
// its own size on whole pixels, sixteen pixels a step, the source's next bytes asked for
// ahead of the blend, where the processor has the vector units for it.

#include <cstdint>

namespace orv {

// Whether sourceOverRow runs on this processor (AVX-512BW); where not, the caller draws
// with QPainter.
bool sourceOverRowAvailable();

// dst = src + dst * (255 - src alpha) / 255 on each byte of n pixels, rounded as QPainter
// rounds. As QPainter does, eight pixels of dst from a 32-byte boundary (the whole row when
// it is shorter than eight) are left as they are where their sources' alphas are all 0,
// whatever colour those sources hold. Only where sourceOverRowAvailable().
void sourceOverRow(const std::uint32_t* src, std::uint32_t* dst, int n);

}  // namespace orv
