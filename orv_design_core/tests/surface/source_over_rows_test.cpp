#include "orv_design_core/src/surface/source_over_rows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orv {
namespace {

// A source row mixing what layers hold and what they should not: premultiplied pixels, runs
// of clear and of opaque ones, and clear alphas over colour (which QPainter skips or adds
// depending on its groups of eight).
std::vector<std::uint32_t> mixedRow(QRandomGenerator& random, int n) {
  std::vector<std::uint32_t> row;
  while (int(row.size()) < n) {
    const int kind = int(random.bounded(5));
    const int run = 1 + int(random.bounded(kind < 3 ? 20 : 3));
    for (int i = 0; i < run; ++i) {
      const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random.bounded(256);
      const auto below = [&] { return a == 0 ? 0u : random.bounded(a + 1); };
      switch (kind) {
        case 3:  // clear alpha over colour
          row.push_back(random.generate() & 0x00ffffffu);
          break;
        case 4:  // any bytes
          row.push_back(random.generate());
          break;
        default:
          row.push_back((a << 24) | (below() << 16) | (below() << 8) | below());
      }
    }
  }
  row.resize(size_t(n));
  return row;
}

// Pixels from a 64-byte boundary.
struct Rows {
  explicit Rows(int pixels) : storage(size_t(pixels) + 16) {
    at = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(storage.data()) + 63) &
                                          ~std::uintptr_t(63));
  }
  std::vector<std::uint32_t> storage;
  std::uint32_t* at = nullptr;
};

// Rows of every length QPainter splits differently (shorter than eight, around its groups
// of eight and our blocks of sixteen, long) starting at every pixel of a 64-byte line of
// the destination: the same bytes as QPainter laying the image at its own size, and not a
// byte outside the rows.
TEST(SourceOverRows, TheSameBytesAsQPainterLayingAnImageAtItsOwnSize) {
  if (!sourceOverRowAvailable()) GTEST_SKIP() << "the processor lacks the vector units";
  QRandomGenerator random(7);
  constexpr int kRows = 3, kStride = 400;
  for (const int n : {1, 2, 5, 7, 8, 9, 15, 16, 17, 24, 31, 33, 100, 333}) {
    for (int offset = 0; offset < 16; ++offset) {
      // Both destinations start on a 64-byte boundary, with pixels around every row.
      Rows theirs(kRows * kStride), ours(kRows * kStride);
      for (int i = 0; i < kRows * kStride; ++i) theirs.at[i] = ours.at[i] = random.generate();
      QImage source(n, kRows, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < kRows; ++y) {
        const std::vector<std::uint32_t> row = mixedRow(random, n);
        std::memcpy(source.scanLine(y), row.data(), size_t(n) * 4);
      }
      {
        QImage rows(reinterpret_cast<uchar*>(theirs.at), kStride, kRows, kStride * 4,
                    QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&rows);
        painter.drawImage(QRectF(offset, 0, n, kRows), source, QRectF(0, 0, n, kRows));
      }
      for (int y = 0; y < kRows; ++y) {
        sourceOverRow(reinterpret_cast<const std::uint32_t*>(source.constScanLine(y)),
                      ours.at + y * kStride + offset, n);
      }
      EXPECT_TRUE(std::equal(ours.at, ours.at + kRows * kStride, theirs.at)) << n << " pixels at " << offset;
    }
  }
}

}  // namespace
}  // namespace orv
