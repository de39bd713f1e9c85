// Opening a project of 50 layers on the CPU road: the project's file read and parsed, beside
// the drawing ready to show (the same read and parse, then every layer's first bitmap baked
// side by side on workers, as the editor bakes them after an open). Every iteration checks
// that 50 layers came back with their strokes and that each bitmap holds the same pixels as
// the same layer baked on this thread, one after another (timed too, as a third figure).
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"

namespace {

constexpr int kLayers = 50;
constexpr int kStrokes = 6;
// An A4 sheet as a 1080-line screen shows it, baked at the editor's scale for a ratio of 1.
constexpr QSizeF kSheet(620, 877);
constexpr double kBakeScale = 1.75;

// Six zigzag lines over the top of the sheet with the editor's first pen (the RL 7 needle at
// 2.5), the same on every layer (a layer duplicated), as tools/live_pointer_cost --open draws.
orv::ui::OrvCanvasProjectLoad makeProject() {
  std::vector<orv::DesignLayerPtr> layers;
  for (int l = 0; l < kLayers; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    for (int row = 0; row < kStrokes; ++row) {
      auto s = std::make_shared<orv::DrawStroke>();
      s->brushId = QStringLiteral("pen.tip.rl7");
      s->width = 2.5;
      s->color = 0xFF1A1A1A;
      std::vector<orv::StrokePoint> points;
      for (int i = 0; i < 120; ++i) {
        const double zig = i % 20 < 10 ? i % 10 : 10 - i % 10;
        points.emplace_back(QPointF(130 + i * 3, 40 + row * 40 + zig * 12), 0.6);
      }
      s->points = std::move(points);
      layer->strokes.push_back(std::move(s));
    }
    layers.push_back(std::move(layer));
  }
  auto sheet = std::make_shared<orv::DesignCanvasSheet>();
  sheet->layers = orv::DesignLayerList::plain(std::move(layers));
  orv::ui::OrvCanvasProjectLoad project;
  project.sheets = {sheet};
  return project;
}

std::optional<orv::ui::OrvCanvasProjectLoad> readAndParse(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = f.readAll();
  return orv::ui::OrvCanvasProjectCodec::decodeDocument(
      std::string_view(text.constData(), size_t(text.size())));
}

orv::LayerRasterBakeRequest requestFor(const orv::DesignLayerPtr& layer) {
  return {layer,
          kSheet,
          QRectF(QPointF(), kSheet),
          kBakeScale,
          orv::pxPerCmForDocWidth(kSheet.width(), 210),
          {0, static_cast<int>(layer->strokes.size()), 0}};
}

const std::vector<orv::DesignLayerPtr>& layersOf(const orv::ui::OrvCanvasProjectLoad& project) {
  return project.sheets[0]->layers->items();
}

// Every layer's first bitmap, the bakes handed to workers all at once, as the editor does;
// the processor seconds each bake spent on its worker are added to `bakeSeconds`.
std::vector<QImage> bakedSideBySide(const orv::ui::OrvCanvasProjectLoad& project, double& bakeSeconds) {
  const orv::LayerRasterBakeShared shared = orv::layerRasterBakeSharedNow();
  struct Baked {
    QImage image;
    double seconds = 0;
  };
  std::vector<QFuture<Baked>> running;
  for (const orv::DesignLayerPtr& layer : layersOf(project)) {
    auto job = [request = orv::layerRasterBakeRequestToHandOver(requestFor(layer)), shared] {
      Baked out;
      out.seconds = orv::bench::wallAndThreadOf([&] {
                      out.image = orv::bakeLayerRasterOffThread(request, shared);
                    }).thread;
      if (!orv::LayerRasterBakeGuard::shouldCommitBake(out.image, *request.layer)) out.image = QImage();
      return out;
    };
    running.push_back(QtConcurrent::run(std::move(job)));
  }
  std::vector<QImage> out;
  for (QFuture<Baked>& f : running) {
    Baked baked = f.takeResult();
    bakeSeconds += baked.seconds;
    out.push_back(std::move(baked.image));
  }
  return out;
}

// What the bakes' bitmaps cost before any ink: as many transparent bitmaps of their size made
// and written side by side on the same workers (wall seconds; their processor seconds summed
// into `cpuSeconds`).
double blankBitmapsSideBySide(QSize pixels, double& cpuSeconds) {
  std::vector<QFuture<double>> running;
  for (int l = 0; l < kLayers; ++l) {
    running.push_back(QtConcurrent::run([pixels] {
      return orv::bench::wallAndThreadOf([&] {
               QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
               image.fill(Qt::transparent);
               benchmark::DoNotOptimize(image.constBits());
             })
          .thread;
    }));
  }
  return orv::bench::wallAndThreadOf([&] {
           for (QFuture<double>& f : running) cpuSeconds += f.result();
         })
      .wall;
}

// The part of the bitmap its ink reaches (its bounding box of pixels that are not clear).
double inkedShare(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return 0;
  return double(right - left + 1) * double(bottom - top + 1) / (double(image.width()) * image.height());
}

void BM_OpenDrawingShownVsReadAndParse(benchmark::State& state) {
  QCoro::waitFor(orv::DesignBrushFactory::ensureDefaultsLoaded());
  QCoro::waitFor(orv::DesignBrushFactory::ensurePenTipBrush(orv::TattooNeedlePreset::rl7));
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("project.json"));
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(orv::ui::OrvCanvasProjectCodec::encodeDocument(makeProject()).json) <= 0) {
      state.SkipWithError("the project could not be written");
      return;
    }
  }
  orv::bench::SideBySideWithCpu times;
  double oneAfterAnother = 0;
  double bakeCpu = 0, readParseWall = 0, blankWall = 0, blankCpu = 0, inked = 0;
  bool readFirst = true;
  for (auto _ : state) {
    std::optional<orv::ui::OrvCanvasProjectLoad> parsed;
    std::optional<orv::ui::OrvCanvasProjectLoad> shownProject;
    std::vector<QImage> shown;
    const auto readParseSide = [&] {
      return orv::bench::wallAndProcessOf([&] { parsed = readAndParse(file); });
    };
    const auto drawingSide = [&] {
      return orv::bench::wallAndProcessOf([&] {
        shownProject = readAndParse(file);
        if (shownProject) shown = bakedSideBySide(*shownProject, bakeCpu);
      });
    };
    // The sides take turns at going first, so neither always finds the file in a warmer cache.
    orv::bench::WallAndProcess readParse, drawing;
    if (readFirst) {
      readParse = readParseSide();
      drawing = drawingSide();
    } else {
      drawing = drawingSide();
      readParse = readParseSide();
    }
    readFirst = !readFirst;
    times.add(state, drawing, readParse);
    readParseWall += readParse.wall;
    bool same = parsed && shownProject && layersOf(*parsed).size() == size_t(kLayers) &&
                shown.size() == size_t(kLayers);
    std::vector<QImage> alone;
    const double sequential = orv::bench::wallAndThreadOf([&] {
                                if (!same) return;
                                for (const orv::DesignLayerPtr& layer : layersOf(*parsed))
                                  alone.push_back(orv::bakeLayerRaster(requestFor(layer)));
                              }).wall;
    oneAfterAnother += sequential;
    for (int l = 0; same && l < kLayers; ++l) {
      same = layersOf(*parsed)[size_t(l)]->strokes.size() == size_t(kStrokes) && !shown[size_t(l)].isNull() &&
             shown[size_t(l)] == alone[size_t(l)];
    }
    if (!orv::bench::didWork(state, same, "the layers were not read, or not baked alike")) break;
    blankWall += blankBitmapsSideBySide(shown[0].size(), blankCpu);
    inked += inkedShare(shown[0]);
  }
  times.report(state, "drawing_shown", "read_and_parse");
  const double n = double(state.iterations());
  state.counters["bakes_one_after_another_us"] = oneAfterAnother / n * 1e6;
  // The least the drawing can take here: reading and parsing, then the bakes' own processor
  // time spread over every worker with nothing lost; and of the bakes, what their blank
  // bitmaps cost alone.
  const int workers = QThreadPool::globalInstance()->maxThreadCount();
  state.counters["workers"] = workers;
  state.counters["bakes_cpu_summed_us"] = bakeCpu / n * 1e6;
  state.counters["floor_us"] = (readParseWall + bakeCpu / workers) / n * 1e6;
  state.counters["floor_ratio"] = readParseWall > 0 ? (readParseWall + bakeCpu / workers) / readParseWall : 0;
  state.counters["blank_bitmaps_us"] = blankWall / n * 1e6;
  state.counters["blank_bitmaps_cpu_summed_us"] = blankCpu / n * 1e6;
  state.counters["inked_share_of_bitmap"] = inked / n;
}
BENCHMARK(BM_OpenDrawingShownVsReadAndParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
