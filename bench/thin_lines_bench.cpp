// The stencil line check: the thin-line finder on a design as large as the check measures
// (2400 x 1800 pixels at 12 pixels a millimetre).
//
//   BM_ChamferPasses:     the finder's two-pass chamfer distance map of an ink mask, beside
//                         OpenCV's distanceTransform with its 3 x 3 mask on the same mask
//                         (when OpenCV is installed; ratio: subject over peer).
//   BM_WholeFinder:       the whole finder, beside four plain passes over the same pixels
//                         (the least any finder reading each pixel four times does).
//   BM_UiThreadDuringCheck: the line check run as the print tab runs it, on the event loop;
//                         "longest_ui_ms" is the longest the UI thread went without turning
//                         the loop while the check ran (a frame is 16 ms), beside
//                         "longest_idle_ms", the same loop as long with nothing to do.
//
// Each iteration checks that it did its work: thin lines found, distances written, the
// check ended with a verdict.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/stencil/linee_sottili.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_controllo_linee.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 2400;
constexpr int kH = 1800;

// A design on white: rings and strokes of many widths, some below 0.3 mm at 12 px/mm.
QImage design() {
  QImage image(kW, kH, QImage::Format_RGBA8888_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 24; ++i) {
    painter.setPen(QPen(Qt::black, 1 + i % 8));
    painter.drawEllipse(QPointF(kW / 2.0, kH / 2.0), 60.0 + i * 34, 40.0 + i * 30);
    painter.drawLine(QPointF(50 + i * 95, 60), QPointF(120 + i * 90, kH - 60));
  }
  painter.setBrush(Qt::black);
  painter.drawRect(QRectF(900, 700, 600, 400));
  return image;
}

QByteArray bytesOf(const QImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

const QByteArray& pixels() {
  static const QByteArray bytes = bytesOf(design());
  return bytes;
}

std::vector<std::uint8_t> inkMask() {
  const auto* p = reinterpret_cast<const std::uint8_t*>(pixels().constData());
  std::vector<std::uint8_t> mask(std::size_t(kW) * kH);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = p[i * 4] < 128 ? 1 : 0;
  return mask;
}

void BM_ChamferPasses(benchmark::State& state) {
  const std::vector<std::uint8_t> mask = inkMask();
#ifdef ORV_HAVE_OPENCV
  cv::Mat cvMask(kH, kW, CV_8UC1);
  for (std::size_t i = 0; i < mask.size(); ++i) cvMask.data[i] = mask[i] ? 255 : 0;
#endif
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::int32_t> ours = orv::ui::distanzeChamfer(mask, kW, kH);
    const double oursSeconds = orv::bench::secondsSince(start);
    double peerSeconds = oursSeconds;
#ifdef ORV_HAVE_OPENCV
    cv::Mat theirs;
    const auto peerStart = std::chrono::steady_clock::now();
    cv::distanceTransform(cvMask, theirs, cv::DIST_L2, cv::DIST_MASK_3);
    peerSeconds = orv::bench::secondsSince(peerStart);
    if (!orv::bench::didWork(state, theirs.at<float>(900, 1200) > 0, "OpenCV measured nothing")) break;
#endif
    // The middle of the filled block lies far from the paper.
    if (!orv::bench::didWork(state, ours[std::size_t(900) * kW + 1200] > 3 * 100, "no distances")) break;
    benchmark::DoNotOptimize(ours.data());
    timing.add(state, oursSeconds, peerSeconds);
  }
  timing.report(state, "chamfer", "cv_distance_transform");
}
BENCHMARK(BM_ChamferPasses)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WholeFinder(benchmark::State& state) {
  const QByteArray& bytes = pixels();
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<orv::ui::LineeSottili> found = orv::ui::trovaLineeSottili(bytes, kW, kH, 12);
    const double oursSeconds = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, found && found->numeroLinee > 0, "no thin lines found")) break;
    const auto peerStart = std::chrono::steady_clock::now();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::uint64_t sum = 0;
    for (int pass = 0; pass < 4; ++pass)
      for (qsizetype i = pass; i < bytes.size(); i += 4) sum += p[i];
    benchmark::DoNotOptimize(sum);
    timing.add(state, oursSeconds, orv::bench::secondsSince(peerStart));
  }
  timing.report(state, "finder", "four_passes");
}
BENCHMARK(BM_WholeFinder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UiThreadDuringCheck(benchmark::State& state) {
  // 20 cm long, so the check measures at 2400 pixels.
  const QImage source = design().scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  auto bridge = std::make_shared<orv::ui::DesignScreenBridge>();
  bridge->stencilToSizeSource = [source](bool) {
    return QtFuture::makeReadyFuture(std::optional(orv::ui::StencilToSizeSource{QSizeF(20, 15), source}));
  };
  double longest = 0;
  double idle = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer gap;
    gap.start();
    double worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worst = std::max(worst, double(gap.nsecsElapsed()) / 1e6);
      gap.restart();
    });
    tick.start();
    auto check = std::make_unique<orv::ui::StencilControlloLinee>(bridge);
    while (check->lavora() && clock.elapsed() < 60'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    if (!orv::bench::didWork(state, !check->lavora() && check->esito() && check->esito()->linee,
                             "the check gave no verdict"))
      break;
    longest = std::max(longest, worst);
    const qint64 ran = clock.elapsed();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    // The same loop as long again with nothing to do: what the machine itself costs.
    worst = 0;
    clock.restart();
    gap.restart();
    tick.start();
    while (clock.elapsed() < ran) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    idle = std::max(idle, worst);
  }
  state.counters["longest_ui_ms"] = longest;
  state.counters["longest_idle_ms"] = idle;
}
BENCHMARK(BM_UiThreadDuringCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
