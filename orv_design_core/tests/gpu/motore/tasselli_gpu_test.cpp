#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TasselliGpu, TileForAStampRectangle) {
  struct Caso {
    QRectF stamp;
    int w, h;
    std::optional<QRectF> tile;
  };
  const Caso casi[] = {
      {{-50, -50, 10, 10}, 1000, 1000, std::nullopt},
      {{-5, -5, 6, 6}, 1000, 1000, QRectF(0, 0, 64, 64)},
      {{10, 10, 20, 20}, 40, 30, QRectF(0, 0, 40, 30)},
      {{200, 200, 100, 10}, 1000, 1000, QRectF(196, 196, 128, 64)},
      {{200, 200, 60, 10}, 1000, 1000, QRectF(196, 196, 128, 64)},
      {{990, 100, 8, 8}, 1000, 1000, QRectF(936, 96, 64, 64)},
  };
  for (const Caso& c : casi) EXPECT_EQ(TasselliGpu::tasselloPer(c.stamp, c.w, c.h), c.tile) << c.stamp.x();
}

TEST(TasselliGpu, CoveredRectangleKeepsTheCanvasEdge) {
  EXPECT_EQ(TasselliGpu::_copre(QRectF(936, 96, 64, 64), 1000, 1000), QRectF(937, 97, 63, 62));
  EXPECT_EQ(TasselliGpu::_copre(QRectF(0, 0, 40, 30), 40, 30), QRectF(0, 0, 40, 30));
}

}  // namespace
}  // namespace orv
