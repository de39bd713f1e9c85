// The time-lapse export: one frame's NeuQuant palette and mapping beside giflib's median-cut
// GifQuantizeBuffer (undithered, and both dithered by the same Floyd–Steinberg pass), 150
// frames encoded as a GIF beside ImageMagick's convert of the same PNGs, and 400 story frames
// composed on workers beside one decode and one encode of each.

#include <gif_lib.h>

#include <qcoro/qcorotask.h>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtConcurrent>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/portfolio/replay_gif_encoder.h"
#include "orv_canvas_ui/src/features/portfolio/replay_video_composer.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A drawing in progress: white paper, dark strokes, a few coloured fills.
QImage drawing(int w, int h, int step) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i <= step % 40 + 10; ++i) {
    p.setPen(QPen(QColor(20 + i * 3, 20, 30), 3 + i % 5));
    p.drawEllipse(QPointF(w * (0.2 + 0.015 * i), h * (0.3 + 0.01 * i)), w * 0.15, h * 0.08);
    p.fillRect(QRectF(w * 0.1 + i * 9, h * 0.7, 40, 30), QColor::fromHsv((i * 37 + step) % 360, 160, 230));
  }
  return image;
}

QByteArray pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// One frame as giflib's quantiser takes it: a plane per channel.
struct Planes {
  int width = 0;
  int height = 0;
  std::vector<GifByteType> r, g, b;
  explicit Planes(const QImage& frame) {
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    width = rgb.width();
    height = rgb.height();
    const std::size_t n = static_cast<std::size_t>(width) * height;
    r.resize(n);
    g.resize(n);
    b.resize(n);
    for (int y = 0; y < height; ++y) {
      const uchar* line = rgb.constScanLine(y);
      for (int x = 0; x < width; ++x) {
        r[y * width + x] = line[3 * x];
        g[y * width + x] = line[3 * x + 1];
        b[y * width + x] = line[3 * x + 2];
      }
    }
  }
  // giflib's median cut: a palette and every pixel's index on it, undithered.
  std::optional<std::vector<quint32>> quantise(std::vector<GifByteType>& out) {
    GifColorType map[256];
    int size = 256;
    out.resize(r.size());
    if (GifQuantizeBuffer(width, height, &size, r.data(), g.data(), b.data(), out.data(), map) != GIF_OK)
      return std::nullopt;
    std::vector<quint32> palette;
    for (int i = 0; i < size; ++i)
      palette.push_back(quint32(map[i].Red) << 16 | quint32(map[i].Green) << 8 | map[i].Blue);
    return palette;
  }
};

// One 720 x 1280 frame quantised by both sides in turn; each side answers its indices.
template <typename Ours, typename Peer>
void quantiseBeside(benchmark::State& state, Ours ours, Peer peer, const char* oursName,
                    const char* peerName) {
  const QImage frame = drawing(720, 1280, 7).convertToFormat(QImage::Format_RGB888);
  Planes planes(frame);
  const std::size_t n = planes.r.size();
  bench::SideBySide sides;
  for (auto _ : state) {
    const auto start = Clock::now();
    const GifFrame mine = ours(frame);
    const double oursSeconds = bench::secondsSince(start);
    const auto peerStart = Clock::now();
    const std::size_t theirs = peer(frame, planes);
    const double peerSeconds = bench::secondsSince(peerStart);
    if (!bench::didWork(state, mine.indices.size() == n && mine.palette.size() == 256, "no palette")) break;
    if (!bench::didWork(state, theirs == n, "giflib failed")) break;
    sides.add(state, oursSeconds, peerSeconds);
  }
  sides.report(state, oursName, peerName);
}

// The same work on both sides: a palette learnt from the frame and every pixel mapped onto
// it without dithering (NeuQuant and the nearest entry beside giflib's median cut).
void BM_QuantiseOneFrame(benchmark::State& state) {
  std::vector<GifByteType> out;
  quantiseBeside(
      state, [](const QImage& frame) { return mapOnto(frame, neuQuant(frame), 10); },
      [&out](const QImage&, Planes& planes) { return planes.quantise(out) ? out.size() : 0; }, "neuquant_map",
      "GifQuantizeBuffer");
}
BENCHMARK(BM_QuantiseOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// What the export does to each frame, palette and Floyd-Steinberg dithering, beside giflib's
// palette dithered by the same pass.
void BM_QuantiseAndDitherOneFrame(benchmark::State& state) {
  std::vector<GifByteType> out;
  quantiseBeside(
      state, [](const QImage& frame) { return ditherOnto(frame, neuQuant(frame), 10); },
      [&out](const QImage& frame, Planes& planes) {
        const std::optional<std::vector<quint32>> palette = planes.quantise(out);
        return palette ? ditherOnto(frame, *palette, 10).indices.size() : 0;
      },
      "neuquant_dither", "GifQuantizeBuffer_dither");
}
BENCHMARK(BM_QuantiseAndDitherOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Encode150Frames(benchmark::State& state) {
  const fs::path dir = fs::path(QDir::tempPath().toStdU16String()) / "timelapse_bench_frames";
  fs::create_directories(dir);
  _GifJob job;
  QStringList files;
  for (int i = 0; i < 150; ++i) {
    job.frames.push_back(pngOf(drawing(720, 1280, i)));
    job.delays.push_back(20);
    const fs::path file = dir / QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0')).toStdU16String();
    (void)writeFileAtomic(file, job.frames.back());
    files << qPath(file);
  }
  const QString peerOut = qPath(dir / "peer.gif");
  // A distribution's ImageMagick policy may cap its memory and disk below what 150 frames of
  // 720 x 1280 need (Debian's: 256 MiB and 1 GiB), and convert then fails: the peer gets
  // limits of its own from a policy in the frames' folder.
  (void)writeFileAtomic(dir / "policy.xml",
                        QByteArrayLiteral("<policymap>\n"
                                          "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                                          "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                                          "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                                          "  <policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
                                          "</policymap>\n"));
  QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
  peerEnvironment.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), qPath(dir));
  bench::SideBySide sides;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::optional<QByteArray> gif = _encodeGif(job);
    const double oursSeconds = bench::secondsSince(start);
    const auto peerStart = Clock::now();
    QProcess convert;
    convert.setProcessEnvironment(peerEnvironment);
    convert.start(QStringLiteral("convert"),
                  QStringList{QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"),
                              QStringLiteral("-loop"), QStringLiteral("0")}
                      << files << peerOut);
    const bool peerOk = convert.waitForFinished(600000) && convert.exitCode() == 0;
    const double peerSeconds = bench::secondsSince(peerStart);
    if (!bench::didWork(state, gif && gif->size() > 1000, "no GIF written")) break;
    if (!bench::didWork(state, peerOk, "convert failed")) break;
    sides.add(state, oursSeconds, peerSeconds);
  }
  sides.report(state, "encode_gif", "convert");
  fs::remove_all(dir);
}
BENCHMARK(BM_Encode150Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Compose400Frames(benchmark::State& state) {
  const fs::path dir = fs::path(QDir::tempPath().toStdU16String()) / "timelapse_bench_compose";
  fs::create_directories(dir / "in");
  std::vector<ReplayFrame> frames;
  for (int i = 0; i < 400; ++i) {
    const fs::path file = dir / "in" / ("f" + std::to_string(i) + ".png");
    (void)writeFileAtomic(file, pngOf(drawing(1072, 1904, i)));
    frames.push_back({file, i});
  }
  const PianoVideo plan = pianoVideo(400, 30);
  bench::SideBySide sides;
  for (auto _ : state) {
    fs::remove_all(dir / "work");
    fs::create_directories(dir / "work");
    const auto start = Clock::now();
    const VideoComposto composed = QCoro::waitFor(
        componiTutti(frames, plan, {FormatoVideo::storia, 30, QStringLiteral("Studio")}, dir / "work", {}));
    const double oursSeconds = bench::secondsSince(start);
    const auto peerStart = Clock::now();
    const QList<int> sizes = QtConcurrent::blockingMapped(QList<ReplayFrame>(frames.begin(), frames.end()),
                                                          [](const ReplayFrame& f) {
                                                            const QImage image(qPath(f.path));
                                                            return static_cast<int>(pngOf(image).size());
                                                          });
    const double peerSeconds = bench::secondsSince(peerStart);
    if (!bench::didWork(state, composed.paths.size() == plan.indici.size() && sizes.size() == 400,
                        "not composed")) {
      break;
    }
    sides.add(state, oursSeconds, peerSeconds);
  }
  sides.report(state, "compose", "decode_encode");
  fs::remove_all(dir);
}
BENCHMARK(BM_Compose400Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv::ui

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
