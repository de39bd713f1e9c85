// Photos entering a drawing and curves on a layer, each timed side by side with its peer.
// Import: five 6000 x 4000 JPEGs decoded for the tablet tier as a gallery import decodes
// them (capped to the tier's long side while decoding, then made premultiplied for the
// layer), against QImageReader decoding the same bytes at the same scaled size. Curves: a
// 2600 x 1820 layer drawn on the CPU and passed through a tone curve, against the same
// drawing plus OpenCV's table lookup on its pixels (without OpenCV: ours alone).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/device_export_tier.h"
#include "orv_design_core/src/photo/photo_adjustments_cpu.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like JPEG: gradients and shapes, so the decoder has real work.
QByteArray photoJpeg(int seed) {
  QImage image(6000, 4000, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 6000, 4000);
  g.setColorAt(0, QColor::fromHsv((seed * 40) % 360, 160, 220));
  g.setColorAt(1, QColor::fromHsv((seed * 40 + 120) % 360, 200, 90));
  p.fillRect(image.rect(), g);
  for (int i = 0; i < 60; ++i) {
    p.setBrush(QColor::fromHsv((i * 23 + seed) % 360, 200, 200));
    p.drawEllipse(QPointF((i * 977 + seed * 131) % 6000, (i * 613) % 4000), 300, 180);
  }
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

const std::vector<QByteArray>& photos() {
  static const std::vector<QByteArray> out = [] {
    std::vector<QByteArray> v;
    for (int i = 0; i < 5; ++i) v.push_back(photoJpeg(i));
    return v;
  }();
  return out;
}

void BM_GalleryImportFivePhotos(benchmark::State& state) {
  const std::vector<QByteArray>& bytes = photos();
  const int longSide = orv::deviceTierLimits(orv::DeviceExportTier::tablet).longSidePx;
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    std::vector<QImage> ours, peers;
    const double mine = secondsOf([&] {
      for (const QByteArray& photo : bytes)
        ours.push_back(orv::decodeImageForTier(photo, orv::DeviceExportTier::tablet)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    });
    const double peer = secondsOf([&] {
      for (const QByteArray& photo : bytes) {
        QBuffer buffer;
        buffer.setData(photo);
        QImageReader reader(&buffer);
        reader.setScaledSize(QSize(longSide, static_cast<int>(std::lround(4000.0 * longSide / 6000))));
        peers.push_back(reader.read());
      }
    });
    timing.add(state, mine, peer);
    bool same = ours.size() == 5 && peers.size() == 5;
    for (std::size_t i = 0; same && i < ours.size(); ++i)
      same = ours[i].size() == peers[i].size() && ours[i].width() == longSide;
    if (!orv::bench::didWork(state, same, "the imports did not decode five photos at the tier's size")) break;
  }
  timing.report(state, "import", "qimagereader");
}
BENCHMARK(BM_GalleryImportFivePhotos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

orv::DesignLayer strokedLayer() {
  orv::DesignLayer layer;
  for (int s = 0; s < 40; ++s) {
    auto stroke = std::make_shared<orv::DrawStroke>();
    stroke->width = 18;
    stroke->color = 0xFF000000u | static_cast<quint32>(s * 0x050301);
    for (int i = 0; i < 200; ++i)
      stroke->points.emplace_back(QPointF(60 + i * 12.5, 60 + s * 42 + 30 * std::sin(i * 0.1 + s)), 0.7);
    layer.strokes.push_back(stroke);
  }
  return layer;
}

void BM_CurvesOnALayer(benchmark::State& state) {
  const orv::DesignLayer layer = strokedLayer();
  const QSizeF size(2600, 1820);
  orv::PhotoAdjustments adjustments = orv::PhotoAdjustments::identity();
  adjustments.master = {QPointF(0, 0), QPointF(128, 190), QPointF(255, 255)};
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    QImage ours;
    const double mine = secondsOf([&] {
      const std::optional<QImage> drawn = orv::ui::layerPicture(layer, size, 40);
      if (!drawn) return;
      // The photo engine's CPU pass of the channel table, as the curves apply it.
      using Cpu = orv::PhotoAdjustmentsCpu;
      if (std::optional<Cpu::_Job> job = Cpu::_job(*drawn, adjustments, Cpu::_Fase::dopo))
        ours = Cpu::_decode(Cpu::_run(std::move(*job)), drawn->width(), drawn->height());
    });
    double peer = mine;
#ifdef ORV_HAVE_OPENCV
    const std::array<std::uint8_t, 768> tables = adjustments.buildChannelLuts();
    cv::Mat lut(1, 256, CV_8UC4);
    for (int v = 0; v < 256; ++v)
      lut.at<cv::Vec4b>(0, v) = cv::Vec4b(tables[512 + v], tables[256 + v], tables[v], std::uint8_t(v));
    QImage theirs;
    peer = secondsOf([&] {
      const std::optional<QImage> drawn = orv::ui::layerPicture(layer, size, 40);
      if (!drawn) return;
      theirs = drawn->convertToFormat(QImage::Format_ARGB32);
      cv::Mat pixels(theirs.height(), theirs.width(), CV_8UC4, theirs.bits(), theirs.bytesPerLine());
      cv::LUT(pixels, lut, pixels);
    });
#endif
    timing.add(state, mine, peer);
    if (!orv::bench::didWork(state, ours.size() == QSize(2600, 1820), "the curves made no picture")) break;
  }
#ifdef ORV_HAVE_OPENCV
  timing.report(state, "curves", "cpu_render_cv_lut");
#else
  timing.report(state, "curves", "ours_again");
  state.SetLabel("OpenCV absent: comparison skipped, ours only");
#endif
}
BENCHMARK(BM_CurvesOnALayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
