// The drawing export, each part timed side by side with a peer that does the same work: a
// whole A4 sheet exported at 3508 px beside painting it and saving the PNG with Qt alone; a
// 2480 x 3508 print tile turned black and white beside OpenCV's cvtColor + threshold on the
// same pixels (without OpenCV ours runs alone and the label says so); and the print
// resolution written into a PNG beside copying its bytes; and an A2 stencil's four A4 tiles
// as one PDF beside ImageMagick cutting and thresholding the same picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/file/png_dpi.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"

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

// An A4 sheet painted at 794 x 1123 with 20 inked layers, exported at a long side of 3508 px
// (bakes, the painter, PNG with its print resolution), beside the CPU painter drawing the same
// layers into a QImage of the same size and QImage::save writing it as PNG. The aim is a
// ratio of 1.3 or less.
std::vector<orv::DesignLayerPtr> inkedLayers(int count) {
  std::vector<orv::DesignLayerPtr> out;
  for (int l = 0; l < count; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    layer->name = QStringLiteral("L%1").arg(l);
    for (int s = 0; s < 20; ++s) {
      auto stroke = std::make_shared<orv::DrawStroke>();
      for (int i = 0; i <= 40; ++i)
        stroke->points.emplace_back(QPointF(40 + 18 * i, 40 + 50 * l + s * 2 + 20 * std::sin(i * 0.3 + l)),
                                    0.6);
      stroke->width = 6;
      layer->strokes.push_back(stroke);
    }
    out.push_back(layer);
  }
  return out;
}

void BM_ExportA4At3508With20Layers(benchmark::State& state) {
  orv::ManualTimerService timers{1'000'000'000};
  orv::ui::DesignScreenState editor{orv::ui::DesignScreenServices{.timers = &timers}};
  editor._docWidthMm = 210;
  editor._docHeightMm = 297;
  (*editor._doc().sheets())[0]->frameSize = QSizeF(794, 1123);
  orv::ui::CanvasStateAccessors a(editor);
  a._docLayers()->clear();
  a._docLayers()->addAll(inkedLayers(20));
  const std::vector<orv::DesignLayerPtr> layers = a._docLayers()->items();
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    orv::ui::ExportCanvasOptions options;
    options.maxSide = 3508;
    options.sheetIdx = 0;
    const std::optional<QByteArray> png =
        orv::waitForTask(orv::ui::DesignScreenExport(editor)._exportCanvas(options));
    const double oursSeconds = orv::bench::secondsSince(start);
    QImage back;
    if (!orv::bench::didWork(state, png && back.loadFromData(*png, "PNG") && back.height() == 3508,
                             "no 3508 px picture"))
      break;
    start = std::chrono::steady_clock::now();
    QImage image(2480, 3508, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      orv::QPainterCanvas canvas(image);
      canvas.scale(3508.0 / 1123, 3508.0 / 1123);
      orv::DesignCanvasPainter(0, 0xFFFFFFFFu, layers, 2480.0 / 21, orv::flatExportPainterInputs())
          .paint(canvas, QSizeF(794, 1123));
      canvas.flush();
    }
    QByteArray peer;
    QBuffer buffer(&peer);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const double peerSeconds = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, !peer.isEmpty(), "the peer wrote nothing")) break;
    timing.add(state, oursSeconds, peerSeconds);
  }
  timing.report(state, "export_canvas", "painter_and_qimage_save");
}
BENCHMARK(BM_ExportA4At3508With20Layers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// An A2 stencil's picture (2896 x 4096) cut into its four A4 tiles, each turned black and
// white and marked, and put on four A4 pages of one PDF, beside ImageMagick's convert cutting
// the same picture file into four thresholded tile PNGs (Debian's ImageMagick may not write
// PDF; run as a program, so its start is part of its time). The aim is under 3 s for ours.
void BM_A2StencilPdf(benchmark::State& state) {
  QImage picture(2896, 4096, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 40, 40), 18));
    for (int i = 0; i < 40; ++i) painter.drawEllipse(QPointF(1448, 2048), 60.0 * i, 45.0 * i);
  }
  const QByteArray png = *orv::uiImageToPngBytes(picture);
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("a2.png"));
  {
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(png);
  }
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::optional<std::vector<orv::ui::StencilTilePng>> tiles =
        orv::ui::splitPngIntoA4TileGrid(png, true, 2, 2, 0.45);
    std::vector<QByteArray> pages;
    if (tiles)
      for (const orv::ui::StencilTilePng& tile : *tiles) pages.push_back(tile.bytes);
    const std::optional<QByteArray> pdf = orv::waitForTask(orv::ui::DesignScreenShare::_pngsToA4Pdf(pages));
    const double oursSeconds = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, pages.size() == 4 && pdf && pdf->startsWith("%PDF"), "no four-page PDF"))
      break;
    double peerSeconds = oursSeconds;
    if (!convert.isEmpty()) {
      start = std::chrono::steady_clock::now();
      QProcess run;
      run.start(convert, {source, QStringLiteral("-crop"), QStringLiteral("2x2@"), QStringLiteral("+repage"),
                          QStringLiteral("-threshold"), QStringLiteral("45%"),
                          dir.filePath(QStringLiteral("tile_%d.png"))});
      const bool ran = run.waitForFinished(120000) && run.exitCode() == 0 &&
                       QFile::exists(dir.filePath(QStringLiteral("tile_3.png")));
      peerSeconds = orv::bench::secondsSince(start);
      if (!orv::bench::didWork(state, ran, "convert failed")) break;
    }
    timing.add(state, oursSeconds, peerSeconds);
  }
  if (convert.isEmpty())
    state.SetLabel("ImageMagick not installed: the comparison was skipped");
  else
    timing.report(state, "a2_stencil_pdf", "imagemagick_convert");
}
BENCHMARK(BM_A2StencilPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
