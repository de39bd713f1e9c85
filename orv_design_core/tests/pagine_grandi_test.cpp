#include "orv_design_core/src/pagine_grandi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orv {
namespace {

// Memory already written, as a reused buffer is: a part of it cleared, from a byte past a
// page's start to a byte short of one's end, so both partial ends and the whole pages
// between them are cleared and not a byte around them.
TEST(PagineGrandi, ClearingAPartOfAWrittenBufferClearsThatPartOnly) {
  struct Case {
    std::size_t bytes, from, to;
  };
  for (const Case& c : {Case{std::size_t(9) << 20, 3, (std::size_t(9) << 20) - 5},
                        Case{std::size_t(6) << 20, 4096, (std::size_t(6) << 20) - 4096},
                        Case{std::size_t(1) << 20, 1, (std::size_t(1) << 20) - 1}}) {
    std::vector<unsigned char> buffer(c.bytes, 0xAB);
    azzeraPagine(buffer.data() + c.from, c.to - c.from);
    EXPECT_TRUE(std::all_of(buffer.begin() + std::ptrdiff_t(c.from), buffer.begin() + std::ptrdiff_t(c.to),
                            [](unsigned char b) { return b == 0; }))
        << c.bytes;
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + std::ptrdiff_t(c.from), [](unsigned char b) {
      return b == 0xAB;
    })) << c.bytes;
    EXPECT_TRUE(std::all_of(buffer.begin() + std::ptrdiff_t(c.to), buffer.end(), [](unsigned char b) {
      return b == 0xAB;
    })) << c.bytes;
  }
}

}  // namespace
}  // namespace orv
