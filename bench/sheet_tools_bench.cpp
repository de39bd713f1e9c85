// The sheet tools' costs. One eyedropper pick on an 8192 x 8192 layer, timed beside copying
// that layer's RGBA bytes (what reading the layer back whole would cost): the ratio must
// stay far below 1. A contour cut of a 4096 x 4096 layer, its peak resident bytes beside
// the 64 MiB of the largest piece it may make. The technique recorder's cost per sample in a stroke of
// 100,000 samples beside one of 1,000, with recording on: running sums keep the ratio near 1.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainterPath>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"
#include "orv_canvas_ui/src/features/design/selection/contour_piece.h"
#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"
#include "platform/src/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const QImage& layer8192() {
  static const QImage image = [] {
    QImage out(8192, 8192, QImage::Format_ARGB32_Premultiplied);
    out.fill(qRgba(40, 0, 0, 128));
    return out;
  }();
  return image;
}

void BM_EyedropperPickBesideLayerCopy(benchmark::State& state) {
  const QImage& image = layer8192();
  const size_t bytes = static_cast<size_t>(image.sizeInBytes());
  std::vector<unsigned char> copy(bytes);
  orv::bench::SideBySide timing;
  int x = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const std::optional<QColor> picked = orv::ui::eyedropperPixel(image, x, 8191 - x);
    const double pick = secondsSince(start);
    start = Clock::now();
    std::memcpy(copy.data(), image.constBits(), bytes);
    benchmark::DoNotOptimize(copy.data());
    const double whole = secondsSince(start);
    if (!orv::bench::didWork(state, picked && picked->red() == 80 && copy[bytes - 1] == 128,
                             "no colour picked"))
      break;
    timing.add(state, pick, whole);
    x = (x + 97) % 8192;
  }
  timing.report(state, "pick", "copy_rgba");
}
// A pick takes nanoseconds: a fixed count keeps the copies from running for ever.
BENCHMARK(BM_EyedropperPickBesideLayerCopy)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
double statusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024;
  }
  return -1;
}

// Starts the kernel's resident peak again from what is resident now.
bool resetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

void BM_ContourCut4096PeakBeside64MiB(benchmark::State& state) {
  constexpr int kSide = orv::ui::kContourPieceMaxSide;
  QImage layer(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  layer.fill(qRgba(0, 0, 90, 180));
  QPainterPath contour;
  contour.addEllipse(QRectF(0, 0, kSide, kSide));
  const double bound = double(kSide) * kSide * 4;
  // The first cut of a process also pays once for what then stays (the painter's code and
  // tables, the allocator's arenas): the cuts measured come after it.
  if (orv::ui::renderContourPiece(contour, layer, 1, {}).isNull()) state.SkipWithError("no warm-up piece");
  double peakSum = 0;
  for (auto _ : state) {
    if (!orv::bench::didWork(state, resetResidentPeak(), "resident peak cannot be reset")) break;
    const double before = statusBytes("VmRSS");
    const auto start = Clock::now();
    QImage piece = orv::ui::renderContourPiece(contour, layer, 1, {});
    const double seconds = secondsSince(start);
    const double peak = statusBytes("VmHWM") - before;
    const bool cut = piece.width() == kSide && qAlpha(piece.pixel(kSide / 2, kSide / 2)) == 180 &&
                     qAlpha(piece.pixel(2, 2)) == 0;
    if (!orv::bench::didWork(state, cut && before > 0, "the contour cut left no piece")) break;
    state.SetIterationTime(seconds);
    peakSum += peak;
    piece = QImage();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["peak_MiB"] = peakSum / n / (1024 * 1024);
  state.counters["bound_MiB"] = bound / (1024 * 1024);
  state.counters["ratio"] = peakSum / n / bound;
}
BENCHMARK(BM_ContourCut4096PeakBeside64MiB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Seconds per sample of a recorded stroke of n samples.
double perSample(int n) {
  orv::ui::TechniqueRecorder recorder;
  recorder.recording = true;
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i)
    recorder.sample(std::int64_t{i} * 4000, i * 0.5, 10, 0.5, 1.2, 300 + i % 7, 0.2);
  const double seconds = secondsSince(start) / n;
  benchmark::DoNotOptimize(recorder.samples.data());
  return recorder.pressureCount == n && static_cast<int>(recorder.samples.size()) == n ? seconds : -1;
}

void BM_RecorderPerSample100kBeside1k(benchmark::State& state) {
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    const double large = perSample(100'000);
    const double small = perSample(1'000);
    if (!orv::bench::didWork(state, large > 0 && small > 0, "samples not all kept")) break;
    timing.add(state, large, small);
  }
  timing.report(state, "per_sample_at_100k", "per_sample_at_1k");
}
BENCHMARK(BM_RecorderPerSample100kBeside1k)->UseManualTime()->Iterations(5)->Unit(benchmark::kNanosecond);

}  // namespace
