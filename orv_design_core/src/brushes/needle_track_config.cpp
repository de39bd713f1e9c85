#include "orv_design_core/src/brushes/needle_track_config.h"

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Position in -1..1 of the i-th of n needles spread evenly along a row.
double rowX(int i, int n) {
  return n < 2 ? 0.0 : 2.0 * i / (n - 1) - 1.0;
}

void ring(std::vector<NeedleTrackConfig>& out, int count, double radius, double phase, double sizeMul,
          double opacityMul) {
  for (int k = 0; k < count; ++k) {
    const double theta = k * 2 * std::numbers::pi / count + phase;
    out.push_back({std::cos(theta) * radius, 0, std::sin(theta) * radius, sizeMul, opacityMul});
  }
}

}  // namespace

const std::vector<NeedleTrackConfig>& singleNeedleLayout() {
  static const std::vector<NeedleTrackConfig> layout = {{0, 0, 0, 1, 1}};
  return layout;
}

std::vector<NeedleTrackConfig> rlCircleBundle(int n) {
  if (n <= 1) return singleNeedleLayout();
  std::vector<NeedleTrackConfig> out;
  if (n == 2) return {{-0.5, 0, 0, 1, 1}, {0.5, 0, 0, 1, 1}};
  if (n == 3) {
    ring(out, 3, 1, std::numbers::pi / 6, 1, 1);
  } else if (n % 2 == 1) {
    out.push_back({0, 0, 0, 1, 1});
    ring(out, n - 1, 1, 0, 1, 0.98);
  } else if (n == 14) {
    out.push_back({0, 0, 0, 1, 1});
    ring(out, 6, 0.5, 0, 1, 0.98);
    ring(out, 7, 1, std::numbers::pi / 14, 1, 0.96);
  } else {
    ring(out, n, 1, std::numbers::pi / n, 1, 0.98);
  }
  return out;
}

std::vector<NeedleTrackConfig> rsShaderCircleBundle(int n) {
  if (n <= 1) return singleNeedleLayout();
  std::vector<NeedleTrackConfig> out;
  if (n % 2 == 0) {
    ring(out, n, 1, std::numbers::pi / n, 0.92, 0.88);
  } else {
    out.push_back({0, 0, 0, 1.06, 1.0});
    ring(out, n - 1, 1, std::numbers::pi / (2.0 * (n - 1)), 0.92, 0.88);
  }
  return out;
}

std::vector<NeedleTrackConfig> rmCurvedBundle(int n) {
  if (n < 1) return singleNeedleLayout();
  std::vector<NeedleTrackConfig> out;
  for (int i = 0; i < n; ++i) {
    const double x = rowX(i, n);
    out.push_back({x, i % 2 == 1 ? 0.4 : 0.0, 0, 1 - 0.18 * std::abs(x), 1 - 0.16 * std::abs(x)});
  }
  return out;
}

std::vector<NeedleTrackConfig> fmFlatBundle(int n) {
  if (n < 1) return singleNeedleLayout();
  std::vector<NeedleTrackConfig> out;
  const int a = (n + 1) / 2;
  const int b = n / 2;
  for (int i = 0; i < a; ++i) out.push_back({rowX(i, a), 0, 0, 0.94, 0.92});
  for (int i = 0; i < b; ++i) out.push_back({rowX(i, b), 0.5, 0, 0.94, 0.9});
  return out;
}

std::vector<NeedleTrackConfig> flSingleRowBundle(int n) {
  if (n < 1) return singleNeedleLayout();
  std::vector<NeedleTrackConfig> out;
  for (int i = 0; i < n; ++i) out.push_back({rowX(i, n), 0, 0, 0.94, 0.92});
  return out;
}

}  // namespace orv
