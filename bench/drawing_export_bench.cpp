// The drawing export's per-pixel and per-byte steps, each timed side by side with a peer
// that does the same work: a 2480 x 3508 print tile turned black and white beside OpenCV's
// cvtColor + threshold on the same pixels (without OpenCV ours runs alone and the label
// says so), and the print resolution written into a PNG beside copying its bytes.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"
#include "orv_design_core/src/design_raster_tools.h"
#include "orv_design_core/src/file/png_dpi.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kTileW = 2480;
constexpr int kTileH = 3508;

// An opaque tile of grey bands and dark strokes, as a drawing on white looks.
const QImage& tile() {
  static const QImage image = [] {
    // The tile's own format: 32-bit words, blue in the lowest byte.
    QImage out(kTileW, kTileH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kTileH; ++y) {
      auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < kTileW; ++x) {
        const bool stroke = (x / 7 + y / 11) % 13 == 0;
        const int v = stroke ? 30 : 90 + (x + 3 * y) % 160;
        row[x] = qRgb(v, v * 9 / 10, v * 8 / 10);
      }
    }
    return out;
  }();
  return image;
}

int blackPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) count += qRed(row[x]) == 0;
  }
  return count;
}

void BM_StencilTileThreshold(benchmark::State& state) {
  const QImage& source = tile();
  orv::bench::SideBySide timing;
#ifdef ORV_HAVE_OPENCV
  const cv::Mat bgra(kTileH, kTileW, CV_8UC4, const_cast<uchar*>(source.constBits()), source.bytesPerLine());
  cv::Mat grey;
  cv::Mat bw;
#endif
  // Each side writes into buffers made before its timing: the tile export turns its tile in
  // place, and OpenCV keeps its grey and black-and-white matrices between calls.
  QImage work = source.copy();
  for (auto _ : state) {
    std::memcpy(work.bits(), source.constBits(), static_cast<std::size_t>(source.sizeInBytes()));
    auto start = std::chrono::steady_clock::now();
    const bool turned = orv::ui::stencilRasterInPlace(work, 0.45);
    const double oursSeconds = orv::bench::secondsSince(start);
    const QImage* ours = &work;
    if (!orv::bench::didWork(state, turned && blackPixels(work) > 0, "no stencil raster")) break;
    double peerSeconds = oursSeconds;
#ifdef ORV_HAVE_OPENCV
    start = std::chrono::steady_clock::now();
    cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
    cv::threshold(grey, bw, 114.5, 255, cv::THRESH_BINARY);
    peerSeconds = orv::bench::secondsSince(start);
    // Both split the same pixels: their black counts agree within the rounding of the weights.
    const int theirs = kTileW * kTileH - cv::countNonZero(bw);
    const int mine = blackPixels(*ours);
    if (!orv::bench::didWork(state, std::abs(theirs - mine) < kTileW * kTileH / 100,
                             "the two rasters differ"))
      break;
#endif
    timing.add(state, oursSeconds, peerSeconds);
  }
#ifdef ORV_HAVE_OPENCV
  timing.report(state, "stencil_raster", "opencv_cvtcolor_threshold");
#else
  state.SetLabel("OpenCV not installed: the comparison was skipped");
#endif
}
BENCHMARK(BM_StencilTileThreshold)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InjectPngDpi(benchmark::State& state) {
  const QByteArray png = *orv::uiImageToPngBytes(tile().scaled(kTileW / 2, kTileH / 2));
  std::vector<char> copy(static_cast<std::size_t>(png.size()) + 64);
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::optional<QByteArray> marked = orv::injectPngDpi(png, 11811);
    const double oursSeconds = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, marked && marked->size() == png.size() + 21, "no pHYs chunk added"))
      break;
    start = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), png.constData(), static_cast<std::size_t>(png.size()));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    const double peerSeconds = orv::bench::secondsSince(start);
    timing.add(state, oursSeconds, peerSeconds);
  }
  timing.report(state, "inject_png_dpi", "memcpy");
}
BENCHMARK(BM_InjectPngDpi)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
