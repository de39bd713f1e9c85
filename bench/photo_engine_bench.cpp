// The photo engine on a 2560 x 1920 photo, the size photo-pro previews render at, each
// timed side by side with a peer doing the same work: the CPU noise reduction against
// OpenCV's bilateral filter (d 5), the CPU Gaussians of sigma 2 and 20 against OpenCV's
// GaussianBlur, the channel table against cv::LUT, and a whole adjustment set on the GPU
// against one copy pass through the same context (both upload the photo and read it
// back). Our CPU filters run on one worker, so OpenCV runs on one thread too. Every
// iteration checks its output; without OpenCV the CPU benchmarks run alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/photo_gpu_bench.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/photo/photo_adjustments_cpu.h"
#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/src/photo/photo_gpu.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 2560;
constexpr int kH = 1920;

// An opaque photo-like picture: smooth gradients with a grain, so every filter has work.
const std::vector<std::uint8_t>& photo() {
  static const std::vector<std::uint8_t> px = [] {
    std::vector<std::uint8_t> out(std::size_t(kW) * kH * 4);
    std::uint32_t s = 7;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        s = s * 1664525u + 1013904223u;
        std::uint8_t* p = &out[(std::size_t(y) * kW + std::size_t(x)) * 4];
        const int grain = int(s >> 28) - 8;
        p[0] = std::uint8_t(std::clamp(x * 255 / kW + grain, 0, 255));
        p[1] = std::uint8_t(std::clamp(y * 255 / kH + grain, 0, 255));
        p[2] = std::uint8_t(std::clamp((x + y) % 256 + grain, 0, 255));
        p[3] = 255;
      }
    return out;
  }();
  return px;
}

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool changed(const std::vector<std::uint8_t>& out) {
  return out.size() == photo().size() && orv::bench::largestByteDifference(out, photo()) > 0;
}

#ifdef ORV_HAVE_OPENCV
cv::Mat asMat(const std::vector<std::uint8_t>& px) {
  return cv::Mat(kH, kW, CV_8UC4, const_cast<std::uint8_t*>(px.data()));
}
#endif

void BM_NoiseReduction(benchmark::State& state) {
  orv::bench::SideBySide times;
#ifdef ORV_HAVE_OPENCV
  cv::setNumThreads(1);
  cv::Mat rgb;
  cv::cvtColor(asMat(photo()), rgb, cv::COLOR_RGBA2RGB);  // the bilateral filter takes 3 channels
#endif
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    const double ours = secondsOf([&] { out = orv::PhotoFiltersCpu::rumore(photo(), kW, kH, 0.5); });
    if (!orv::bench::didWork(state, changed(out), "the noise reduction changed nothing")) break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    cv::Mat filtered;
    peer = secondsOf([&] { cv::bilateralFilter(rgb, filtered, 5, 0.03 + 0.17 * 0.5 * 255, 1.6); });
    if (!orv::bench::didWork(state, !filtered.empty(), "OpenCV gave nothing")) break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "ours", "cv_bilateral");
}
BENCHMARK(BM_NoiseReduction)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Gaussian(benchmark::State& state) {
  const double sigma = double(state.range(0));
  orv::bench::SideBySide times;
#ifdef ORV_HAVE_OPENCV
  cv::setNumThreads(1);
#endif
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    const double ours = secondsOf([&] { out = orv::PhotoFiltersCpu::gaussian(photo(), kW, kH, sigma); });
    if (!orv::bench::didWork(state, changed(out), "the blur changed nothing")) break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    cv::Mat blurred;
    const int side = 2 * int(std::ceil(3 * sigma)) + 1;
    peer = secondsOf([&] {
      cv::GaussianBlur(asMat(photo()), blurred, cv::Size(side, side), sigma, sigma, cv::BORDER_REPLICATE);
    });
    if (!orv::bench::didWork(state, !blurred.empty(), "OpenCV gave nothing")) break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "ours", "cv_gaussian");
}
BENCHMARK(BM_Gaussian)->Arg(2)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChannelTable(benchmark::State& state) {
  orv::PhotoAdjustments a = orv::PhotoAdjustments::identity().withCurve(
      orv::ToneChannel::master, {QPointF(0, 0), QPointF(64, 46), QPointF(192, 212), QPointF(255, 255)});
  orv::PhotoAdjustmentsCpu::_Job job;
  job.width = kW;
  job.height = kH;
  job.applyTable = true;
  job.table = a.buildChannelLuts();
  orv::bench::SideBySide times;
#ifdef ORV_HAVE_OPENCV
  cv::setNumThreads(1);
  cv::Mat lut(1, 256, CV_8UC4);
  for (int i = 0; i < 256; ++i)
    lut.at<cv::Vec4b>(0, i) = cv::Vec4b(job.table[std::size_t(i)], job.table[256 + std::size_t(i)],
                                        job.table[512 + std::size_t(i)], std::uint8_t(i));
#endif
  for (auto _ : state) {
    std::vector<std::uint8_t> px = photo();
    const double ours = secondsOf([&] { orv::PhotoAdjustmentsCpu::_applyLuts(job, px); });
    if (!orv::bench::didWork(state, changed(px), "the table changed nothing")) break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    cv::Mat mapped;
    peer = secondsOf([&] { cv::LUT(asMat(photo()), lut, mapped); });
    if (!orv::bench::didWork(state, !mapped.empty(), "OpenCV gave nothing")) break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "ours", "cv_lut");
}
BENCHMARK(BM_ChannelTable)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GpuAdjust(benchmark::State& state) {
  if (!orv::bench::photoGpuPerBenchmark(state)) return;
  const QImage image(photo().data(), kW, kH, kW * 4, QImage::Format_RGBA8888);
  orv::PhotoAdjustments a;
  a.params = orv::PhotoEditParams{0.2, 0.3, 0.4, -0.2, -0.5, 0.6, 0.3, -0.3, 0.5, 0.1};
  a = a.withCurve(orv::ToneChannel::master,
                  {QPointF(0, 0), QPointF(64, 46), QPointF(192, 212), QPointF(255, 255)});
  a.filters.rumore = 0.3;
  a.filters.tonalita = 20;
  a.filters.posterizza = 6;
  a.filters.nitidezza = 1;
  std::array<double, 20> identity{};
  identity[0] = identity[6] = identity[12] = identity[18] = 1;
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::optional<QImage> out;
    const double ours = secondsOf([&] { out = orv::PhotoGpu::adjust(image, a); });
    if (!orv::bench::didWork(state, out && out->size() == image.size(), "the GPU gave no image")) break;
    QImage copy;
    const double peer =
        secondsOf([&] { copy = orv::PhotoGpu::filtered(image, orv::FiltroImmagine::colori(identity)); });
    if (!orv::bench::didWork(state, copy.size() == image.size(), "the copy pass gave no image")) break;
    times.add(state, ours, peer);
  }
  times.report(state, "adjust", "copy_pass");
}
BENCHMARK(BM_GpuAdjust)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
