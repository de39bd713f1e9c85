// The background blur's heavy step: the ten box blurs one composition of a 3072 x 2304 final
// runs at strength 1 (radius 103.68: the two background masks at 83 and 33 px and the two
// subject masks at 50 and 9 px, then each colour channel at 83 and 33 px; three passes
// each, two for the 9 px edge softening).
//
//   BM_TenBoxBlurs: the ten blurs, beside as many plain sweeps (every value read and written
//                   once per row or column sweep of every pass, nothing summed: the least a
//                   blur of that many sweeps does; target: at most 3 times), and beside
//                   OpenCV's blur with the same window and repeated edges, one call per
//                   pass, on one thread as ours runs on one worker (when OpenCV is
//                   installed; target: at most 1.5 times). "largest_difference_from_cv" is
//                   the largest gap between our wide background blur and OpenCV's.
//
//   BM_GalleryRebuild40: the camera gallery sheet rebuilt for a list of 40 camera photos
//                   (2000 x 1500 JPEGs), its thumbnails decoded small once per photo with
//                   QImageReader::setScaledSize, beside decoding the 40 photos whole and
//                   scaling them down as a rebuild without that cache would (target: a
//                   rebuild under 16 ms). "first_build_us" is the build that decodes them.
//
// Each iteration checks that every blur spread its mask or channel, and that the sheet
// shows a cell for every photo.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh_compositor.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_ai_gallery_sheet.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

#ifdef ORV_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 3072;
constexpr int kH = 2304;
constexpr std::size_t kN = std::size_t(kW) * kH;

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return orv::bench::secondsSince(start);
}

struct Blur {
  const std::vector<float>* values;
  int radius;
  int passes;
};

// The composition's inputs: subject and background masks and three channels of a photo
// with bright spots, weighted by the background.
struct Inputs {
  std::vector<float> subject = orv::ui::_resolveSubject(kW, kH);
  std::vector<float> background;
  std::vector<float> channel[3];

  Inputs() {
    background.resize(kN);
    for (std::size_t i = 0; i < kN; ++i) background[i] = 1 - subject[i];
    for (int c = 0; c < 3; ++c) {
      channel[c].resize(kN);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const std::size_t i = std::size_t(y) * kW + x;
          const bool spot = (x / 97 + y / 89 + c) % 11 == 0;
          const float value = spot ? 1.19f : float((x * (c + 1) + y * 3) % 256) / 255.0f;
          channel[c][i] = value * background[i];
        }
    }
  }

  std::vector<Blur> blurs() const {
    const double radius = 0.045 * std::min(kW, kH);
    const int r1 = std::max(1, int(std::lround(0.8 * radius)));
    const int r2 = std::max(1, int(std::lround(0.4 * r1)));
    const int r3 = std::max(1, int(std::lround(0.6 * r1)));
    const int r4 = std::max(1, int(std::lround(0.004 * std::min(kW, kH))));
    std::vector<Blur> out = {
        {&background, r1, 3}, {&background, r2, 3}, {&subject, r3, 3}, {&subject, r4, 2}};
    for (const auto& c : channel) {
      out.push_back({&c, r1, 3});
      out.push_back({&c, r2, 3});
    }
    return out;
  }
};

const Inputs& inputs() {
  static const Inputs made;
  return made;
}

// True when the blur moved some value across the subject's edge, where every one of the
// inputs changes.
bool spread(const std::vector<float>& in, const std::vector<float>& out) {
  if (out.size() != in.size()) return false;
  // On the middle row, at the sharp zone's edge (55 % of the way to the side).
  const std::size_t row = std::size_t(kH / 2) * kW;
  for (int x = int(kW * 0.2); x < int(kW * 0.3); ++x)
    if (std::abs(out[row + x] - in[row + x]) > 1e-4f) return true;
  return false;
}

// One row or column sweep with nothing summed: every value read once and written once.
void plainSweep(const std::vector<float>& from, std::vector<float>& to, float scale) {
  const float* in = from.data();
  float* out = to.data();
  for (std::size_t i = 0; i < kN; ++i) out[i] = in[i] * scale;
}

void BM_TenBoxBlurs(benchmark::State& state) {
  const Inputs& made = inputs();
  const std::vector<Blur> blurs = made.blurs();
  std::vector<float> sweepA(kN);
  std::vector<float> sweepB(kN);
#ifdef ORV_HAVE_OPENCV
  cv::setNumThreads(1);
  cv::Mat cvA;
  cv::Mat cvB;
  double largestFromCv = -1;
#endif
  orv::bench::SideBySide plain;
  double oursSeconds = 0;
  double cvSeconds = 0;
  for (auto _ : state) {
    double ours = 0;
    bool done = true;
    std::vector<float> wideBackground;
    for (const Blur& b : blurs) {
      std::vector<float> out;
      ours += secondsOf([&] { out = orv::ui::_boxBlur(*b.values, kW, kH, b.radius, b.passes); });
      done = done && spread(*b.values, out);
      if (wideBackground.empty()) wideBackground = std::move(out);
    }
    if (!orv::bench::didWork(state, done, "a box blur left its values as they were")) break;

    const double sweeps = secondsOf([&] {
      for (const Blur& b : blurs) {
        plainSweep(*b.values, sweepA, 1.0f);
        for (int pass = 0; pass < b.passes; ++pass) {
          plainSweep(sweepA, sweepB, 0.5f);
          plainSweep(sweepB, sweepA, 2.0f);
        }
      }
    });
    benchmark::DoNotOptimize(sweepA.data());
    if (!orv::bench::didWork(state, sweepA[kN / 2 + kW / 4] == made.channel[2][kN / 2 + kW / 4],
                             "the plain sweeps wrote nothing"))
      break;
    plain.add(state, ours, sweeps);

    double peer = ours;
#ifdef ORV_HAVE_OPENCV
    bool cvDone = true;
    peer = 0;
    for (const Blur& b : blurs) {
      peer += secondsOf([&] {
        const cv::Mat src(kH, kW, CV_32F, const_cast<float*>(b.values->data()));
        const cv::Size window(2 * b.radius + 1, 2 * b.radius + 1);
        cv::blur(src, cvA, window, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        for (int pass = 1; pass < b.passes; ++pass) {
          cv::blur(cvA, cvB, window, cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::swap(cvA, cvB);
        }
      });
      cvDone = cvDone && cvA.rows == kH && cvA.cols == kW && cvA.isContinuous();
      if (cvDone && &b == &blurs.front() && largestFromCv < 0) {
        double gap = 0;
        const float* theirs = cvA.ptr<float>(0);
        for (std::size_t i = 0; i < kN; ++i)
          gap = std::max(gap, double(std::abs(theirs[i] - wideBackground[i])));
        largestFromCv = gap;
      }
    }
    if (!orv::bench::didWork(state, cvDone, "OpenCV gave nothing")) break;
#endif
    oursSeconds += ours;
    cvSeconds += peer;
  }
  plain.report(state, "ours", "plain_sweeps");
  state.counters["ratio_to_plain_sweeps"] = state.counters["ratio"];
  state.counters["peer_cv_blur_us"] = cvSeconds / double(state.iterations()) * 1e6;
  state.counters["ratio"] = oursSeconds / cvSeconds;
#ifdef ORV_HAVE_OPENCV
  state.counters["largest_difference_from_cv"] = largestFromCv;
#endif
}
BENCHMARK(BM_TenBoxBlurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

QByteArray cameraPhoto(int number) {
  QImage image(2000, 1500, QImage::Format_RGB32);
  image.fill(QColor(40, 48, 64));
  QPainter painter(&image);
  painter.setBrush(QColor(222, 170, 138));
  painter.drawRoundedRect(QRectF(200, 500, 1600, 480), 240, 240);
  painter.drawText(QRectF(0, 1200, 2000, 100), Qt::AlignCenter, QString::number(number));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

void BM_GalleryRebuild40(benchmark::State& state) {
  using namespace orv::ui;
  constexpr int kItems = 40;
  std::vector<StencilPhotoAiItem> items;
  for (int i = 0; i < kItems; ++i) {
    StencilPhotoAiItem item;
    item.id = QStringLiteral("photo_%1").arg(i);
    item.kind = StencilPhotoAiKind::finalPhoto;
    item.originalBytes = cameraPhoto(i);
    items.push_back(std::move(item));
  }
  orv::ManualTimerService timers;
  orv::NoHaptics haptics;
  orv::ProviderContainer container(
      {canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
       stencilPhotoAiServicesProvider.overrideWithValue(StencilPhotoAiServices{})});
  const auto gallery = container.notifier(stencilPhotoAiGalleryProvider);
  StencilPhotoAiGallerySheet sheet(container, timers, haptics);
  sheet.resize(440, 800);
  const auto cells = [&] {
    int n = 0;
    for (QToolButton* cell : sheet.findChildren<QToolButton*>())
      n += cell->objectName().startsWith(QStringLiteral("fotocamera-galleria-cella-")) &&
           !cell->icon().isNull();
    return n;
  };
  const double first = secondsOf([&] { gallery->setState(items); });
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    const double ours = secondsOf([&] { gallery->setState(items); });
    if (!orv::bench::didWork(state, cells() >= kItems, "the sheet shows fewer cells than photos")) break;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int decoded = 0;
    const double whole = secondsOf([&] {
      for (const StencilPhotoAiItem& item : items) {
        QImage image;
        image.loadFromData(item.originalBytes);
        decoded += !image.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).isNull();
      }
    });
    if (!orv::bench::didWork(state, decoded == kItems, "a photo did not decode")) break;
    sides.add(state, ours, whole);
  }
  sides.report(state, "rebuild", "whole_decodes");
  state.counters["first_build_us"] = first * 1e6;
}
BENCHMARK(BM_GalleryRebuild40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
