#include "orv_canvas_ui/src/features/design/selection/misura_nuova.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv::ui {
namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct SizeCase {
  const char* what;
  QSizeF current;
  std::optional<double> height;
  std::optional<double> width;
  bool proportions;
  double limit;
  QSizeF expected;
};

TEST(MisuraNuova, TypedSidesGiveTheSizeTheTransformCardShows) {
  // 40 px/cm: a 10 x 20 cm object is 400 x 800 px.
  const SizeCase cases[] = {
      {"a height alone decides with proportions", {400, 800}, 200, {}, true, 4096, {100, 200}},
      {"a width alone decides with proportions", {400, 800}, {}, 200, true, 4096, {200, 400}},
      {"with both only the width counts", {400, 800}, 100, 200, true, 4096, {200, 400}},
      {"nothing typed keeps the size", {400, 800}, {}, {}, true, 4096, {400, 800}},
      {"the longest side stops at the image limit", {1000, 500}, {}, 10000, true, 4096, {4096, 2048}},
      {"the shortest side never goes under 20", {400, 100}, {}, 4, true, 4096, {80, 20}},
      {"layers have no upper limit", {1000, 500}, {}, 10000, true, kNoLimit, {10000, 5000}},
      {"an object above the limit may still shrink", {8000, 4000}, {}, 6000, true, 4096, {4096, 2048}},
      {"free sides change on their own", {400, 800}, 300, 200, false, 4096, {200, 300}},
      {"free, 0.1 cm at 40 px/cm is 20 px, not 4", {400, 800}, {}, 4, false, 4096, {20, 800}},
      {"free sides stop at the limit", {400, 800}, 9000, {}, false, 4096, {400, 4096}},
      {"free under a limit below 20 still allows 20", {400, 800}, 5, 5, false, 10, {20, 20}},
  };
  for (const SizeCase& c : cases) {
    const QSizeF got = _misuraNuova(c.current, c.height, c.width, c.proportions, c.limit);
    EXPECT_NEAR(got.width(), c.expected.width(), 1e-9) << c.what;
    EXPECT_NEAR(got.height(), c.expected.height(), 1e-9) << c.what;
  }
}

TEST(MisuraNuova, DegreesAreBroughtIntoTheHalfOpenTurnUpTo180) {
  const std::pair<double, double> cases[] = {{0, 0},     {180, 180},  {-180, 180}, {350, -10}, {-350, 10},
                                             {540, 180}, {-190, 170}, {720, 0},    {181, -179}};
  for (const auto& [in, out] : cases) EXPECT_NEAR(_gradiNormali(in), out, 1e-9) << in;
}

}  // namespace
}  // namespace orv::ui
