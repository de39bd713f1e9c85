// The grey-gradient tool's two heavy steps. The grey mapping of a 4096 x 4096 layer, timed
// side by side with OpenCV's cv::LUT mapping the same pixels through a four-channel table
// (ours also weighs each pixel's grey level and its alpha). And the bake of a gradient at
// the export size, with its peak memory reported beside the picture's own w x h x 4 bytes.
// Every iteration checks its output; without OpenCV the mapping runs alone.

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/state/stato_sfumature.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/colore/sfumature.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int kSide = 4096;

// A layer of grey shading: every grey level, with transparent and half-covered pixels.
const std::vector<std::uint8_t>& greyLayer() {
  static const std::vector<std::uint8_t> px = [] {
    std::vector<std::uint8_t> out(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        std::uint8_t* p = &out[(std::size_t(y) * kSide + x) * 4];
        const auto g = std::uint8_t((x + y / 3) & 0xFF);
        p[0] = g;
        p[1] = std::uint8_t(g ^ (y & 7));
        p[2] = std::uint8_t(255 - g);
        p[3] = (x & 63) == 0 ? 0 : std::uint8_t(128 + (y & 127));
      }
    return out;
  }();
  return px;
}

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return orv::bench::secondsSince(start);
}

const std::vector<quint32> kSunset = {0xFF1E1036, 0xFF6B2A5E, 0xFFE0705A, 0xFFF6D6A8};

void BM_GreyMapping(benchmark::State& state) {
  const std::vector<std::uint8_t>& layer = greyLayer();
#ifdef ORV_HAVE_OPENCV
  cv::Mat lut(1, 256, CV_8UC4);
  for (int i = 0; i < 256; ++i) {
    const quint32 c = orv::coloreNellaScala(kSunset, i / 255.0);
    lut.at<cv::Vec4b>(0, i) = cv::Vec4b(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255);
  }
  const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<std::uint8_t*>(layer.data()));
  // Ours runs on one worker, so OpenCV runs on one thread too.
  cv::setNumThreads(1);
#endif
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    const double ours = secondsOf([&] { out = orv::coloriAlPostoDeiGrigi(layer, kSunset); });
    if (!orv::bench::didWork(state, out.size() == layer.size() && orv::bench::anyCoveredPixel(out),
                             "the mapping gave no pixels"))
      break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    cv::Mat mapped;
    peer = secondsOf([&] { cv::LUT(src, lut, mapped); });
    if (!orv::bench::didWork(state, mapped.total() == std::size_t(kSide) * kSide, "OpenCV gave nothing"))
      break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "ours", "cv_lut");
}
BENCHMARK(BM_GreyMapping)->UseManualTime()->Unit(benchmark::kMillisecond);

// The process's resident and peak resident bytes.
std::pair<std::int64_t, std::int64_t> residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::int64_t rss = 0, hwm = 0;
  while (status >> key) {
    std::int64_t kb = 0;
    if (key == "VmRSS:" && status >> kb) rss = kb * 1024;
    if (key == "VmHWM:" && status >> kb) hwm = kb * 1024;
  }
  return {rss, hwm};
}

// The peak is counted from now on (Linux keeps it per process); false where it cannot be.
bool restartPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  return clear && (clear << "5").good();
}

void BM_BakeAtExportSize(benchmark::State& state) {
  // A4 portrait at the export long side of 4096 pixels.
  const QSize px = orv::computeExportSizeForDocMm(4096, 297, 210);
  const QSizeF sheet(840, 1188);
  const std::int64_t pictureBytes = std::int64_t(px.width()) * px.height() * 4;
  std::int64_t peak = 0;
  for (auto _ : state) {
    const bool measured = restartPeak();
    const std::int64_t before = residentBytes().first;
    QImage image;
    {
      const orv::CanvasPicture picture =
          orv::ui::disegnoSfumatura(QPointF(100, 100), QPointF(700, 1000), 0xFF000000, 0x00000000, sheet,
                                    px.width(), px.height(), false, std::nullopt);
      image = picture.toImage(px);
    }
    if (!orv::bench::didWork(state, image.size() == px && qAlpha(image.pixel(0, 0)) > 0,
                             "the bake drew nothing"))
      break;
    if (measured) peak = std::max(peak, residentBytes().second - before);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["picture_w_h_4_mb"] = double(pictureBytes) / (1 << 20);
  state.counters["peak_mb"] = double(peak) / (1 << 20);
  state.counters["peak_over_picture"] = double(peak) / double(pictureBytes);
}
BENCHMARK(BM_BakeAtExportSize)->Unit(benchmark::kMillisecond);

}  // namespace
