// The magic wand's flood fill on a 4096 x 4096 layer, timed side by side with OpenCV's
// floodFill on the same picture, seed and tolerance (4-connected, within 22 of the seed on
// every channel). Like for like: our plain fill makes a fresh 16 MB mask inside its call,
// so OpenCV's time with making its mask is its peer, and that ratio prints last. Where first
// touching new memory is slow (some virtual machines) that weighs on both. The reused fill
// keeps one mask for the layer, as the wand does between fills of one layer, and clears
// only what the previous fill marked; its peer is OpenCV filling a mask made before its
// call. Without OpenCV only our fills run and the label says the comparison was skipped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/painter_rules/flood_fill_mask.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kSide = 4096;

// An opaque light sheet with a dark ring and crossing lines inside it: the region inside
// the ring (about 10 million pixels, under the fill's cap) is the fill's, its edge ragged
// by the lines. A gentle gradient keeps every pixel within the tolerance of the seed.
const std::vector<std::uint8_t>& layer() {
  static const std::vector<std::uint8_t> px = [] {
    std::vector<std::uint8_t> out(static_cast<size_t>(kSide) * kSide * 4);
    const double c = kSide / 2.0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        std::uint8_t* p = &out[(static_cast<size_t>(y) * kSide + x) * 4];
        const double d = std::hypot(x - c, y - c);
        const bool line =
            (d > 1800 && d < 1812) || (x % 257 == 0 && y % 3 != 0) || (y % 311 == 0 && x % 5 != 0);
        const std::uint8_t v = line ? 20 : static_cast<std::uint8_t>(230 + (x + y) % 16);
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    }
    return out;
  }();
  return px;
}

double millisecondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FloodFill4096(benchmark::State& state) {
  const auto& px = layer();
#ifdef ORV_HAVE_OPENCV
  cv::Mat rgb(kSide, kSide, CV_8UC3);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const std::uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
      rgb.at<cv::Vec3b>(y, x) = cv::Vec3b(p[0], p[1], p[2]);
    }
  }
  double oursTotal = 0;
  double theirsTotal = 0;
  double theirsWithMaskTotal = 0;
#endif
  std::size_t ourCount = 0;
  orv::FloodFillMaskBuffer reusable;
  reusable.fill(px, kSide, kSide, kSide / 2 + 3, kSide / 2 + 7);  // the layer's first fill makes the mask
  double reusedTotal = 0;
  for (auto _ : state) {
    std::optional<std::vector<std::uint8_t>> mask;
    const double ours =
        millisecondsOf([&] { mask = orv::floodFillMask(px, kSide, kSide, kSide / 2 + 3, kSide / 2 + 7); });
    state.SetIterationTime(ours / 1000);
    ourCount = mask ? static_cast<std::size_t>(std::count(mask->begin(), mask->end(), std::uint8_t{1})) : 0;
    if (!orv::bench::didWork(state, ourCount > 1000000, "our fill filled nothing")) break;
    const std::vector<std::uint8_t>* reused = nullptr;
    reusedTotal +=
        millisecondsOf([&] { reused = reusable.fill(px, kSide, kSide, kSide / 2 + 3, kSide / 2 + 7); });
    if (!orv::bench::didWork(state, reused && *reused == *mask, "the reused fill differs from the plain one"))
      break;
#ifdef ORV_HAVE_OPENCV
    cv::Mat cvMask;
    double theirs = 0;
    const double theirsWithMask = millisecondsOf([&] {
      cvMask = cv::Mat::zeros(kSide + 2, kSide + 2, CV_8UC1);
      theirs = millisecondsOf([&] {
        cv::floodFill(rgb, cvMask, cv::Point(kSide / 2 + 3, kSide / 2 + 7), cv::Scalar(), nullptr,
                      cv::Scalar(22, 22, 22), cv::Scalar(22, 22, 22),
                      4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (1 << 8));
      });
    });
    oursTotal += ours;
    theirsTotal += theirs;
    theirsWithMaskTotal += theirsWithMask;
    // OpenCV marks the one-pixel border of its mask too; count only the picture area.
    const int theirCount = cv::countNonZero(cvMask(cv::Rect(1, 1, kSide, kSide)));
    state.counters["opencv_pixels"] = static_cast<double>(theirCount);
    if (!orv::bench::didWork(state, theirCount > 1000000, "OpenCV's fill filled nothing")) break;
#endif
  }
  state.counters["pixels"] = static_cast<double>(ourCount);
  state.counters["ours_reused_ms"] = reusedTotal / state.iterations();
#ifdef ORV_HAVE_OPENCV
  state.counters["ours_ms"] = oursTotal / state.iterations();
  state.counters["opencv_ms"] = theirsTotal / state.iterations();
  state.counters["opencv_with_mask_ms"] = theirsWithMaskTotal / state.iterations();
  state.counters["ours_over_opencv_without_mask"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
  state.counters["ours_reused_over_opencv_without_mask"] = theirsTotal > 0 ? reusedTotal / theirsTotal : 0;
  // Both making a fresh mask; below 1 ours is faster. The label prints after the counters.
  state.SetLabel("ours_over_opencv_with_mask=" +
                 std::to_string(theirsWithMaskTotal > 0 ? oursTotal / theirsWithMaskTotal : 0));
#else
  state.SetLabel("OpenCV absent: comparison skipped, ours only");
#endif
}
BENCHMARK(BM_FloodFill4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
