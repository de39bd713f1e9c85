// The social photo workspace's image operations on a 4000 x 3000 photo, each timed side
// by side with a peer doing the same work: fitting to 1280 px against OpenCV's resize
// (area), the JPEG at quality 95 (the read-back and the encoding the worker runs) against
// cv::imencode of the same pixels, and the 1080 x 1080 PNG square against Qt's PNG save
// of the same square. Every iteration checks its output; without OpenCV the first two
// run alone.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 4000;
constexpr int kH = 3000;

const QImage& photo() {
  static const QImage image = [] {
    QImage out(kW, kH, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t s = 11;
    for (int y = 0; y < kH; ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < kW; ++x) {
        s = s * 1664525u + 1013904223u;
        const int grain = int(s >> 28) - 8;
        line[x] = qRgb(std::clamp(x * 255 / kW + grain, 0, 255), std::clamp(y * 255 / kH + grain, 0, 255),
                       std::clamp((x + y) % 256 + grain, 0, 255));
      }
    }
    return out;
  }();
  return image;
}

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#ifdef ORV_HAVE_OPENCV
cv::Mat asMat(const QImage& image) {
  return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                 std::size_t(image.bytesPerLine()));
}
#endif

void BM_FitTo1280(benchmark::State& state) {
  orv::bench::SideBySide times;
  for (auto _ : state) {
    QImage fitted;
    const double ours = secondsOf([&] { fitted = orv::fitImage(photo(), 1280); });
    if (!orv::bench::didWork(state, fitted.size() == QSize(1280, 960), "the fit gave another size")) break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    cv::Mat resized;
    peer = secondsOf([&] { cv::resize(asMat(photo()), resized, cv::Size(1280, 960), 0, 0, cv::INTER_AREA); });
    if (!orv::bench::didWork(state, resized.cols == 1280, "OpenCV gave nothing")) break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "fit", "cv_resize_area");
}
BENCHMARK(BM_FitTo1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JpegAt95(benchmark::State& state) {
  orv::bench::SideBySide times;
  for (auto _ : state) {
    QByteArray jpeg;
    const double ours = secondsOf([&] { jpeg = orv::_encodeJpgJob(orv::jpgJobOf(photo(), 95)); });
    if (!orv::bench::didWork(state, jpeg.startsWith("\xFF\xD8"), "no JPEG")) break;
    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    std::vector<uchar> out;
    peer = secondsOf([&] {
      cv::Mat bgr;
      cv::cvtColor(asMat(photo()), bgr, cv::COLOR_BGRA2BGR);
      cv::imencode(".jpg", bgr, out, {cv::IMWRITE_JPEG_QUALITY, 95});
    });
    if (!orv::bench::didWork(state, out.size() > 2, "OpenCV gave nothing")) break;
#endif
    times.add(state, ours, peer);
  }
  times.report(state, "jpeg", "cv_imencode");
}
BENCHMARK(BM_JpegAt95)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SquarePng(benchmark::State& state) {
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::optional<QByteArray> png;
    const double ours = secondsOf([&] { png = orv::renderSquarePng(photo()); });
    if (!orv::bench::didWork(state, png && png->startsWith("\x89PNG"), "no square")) break;
    QImage square(1080, 1080, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    {
      QPainter p(&square);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(-180, 0, 1440, 1080), photo());
    }
    QByteArray saved;
    const double peer = secondsOf([&] {
      QBuffer buffer(&saved);
      buffer.open(QIODevice::WriteOnly);
      square.save(&buffer, "PNG");
    });
    if (!orv::bench::didWork(state, saved.startsWith("\x89PNG"), "Qt saved nothing")) break;
    times.add(state, ours, peer);
  }
  times.report(state, "square_png", "qt_png_save");
}
BENCHMARK(BM_SquarePng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
