// Stamps per second of the CPU stamp renderer: a 64 px soft round stamp (hardness 0.5)
// along a 4,000 px stroke on a 4096 x 4096 layer. In the same run libmypaint, when it is
// installed, draws the same dabs (count, centres, size and hardness) on a fixed tiled
// surface of the same size; the counters give both rates and their ratio. libmypaint uses
// OpenMP across tiles: set OMP_NUM_THREADS=1 to compare one thread with one thread.

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/soft_round_stroke.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

#ifdef ORV_HAVE_LIBMYPAINT
extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}
#endif

namespace {

using namespace orv::bench;

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SoftRoundStampsAlong4000Px(benchmark::State& state) {
  const orv::StampBrush brush = softRoundBrush();
  const orv::DrawStroke stroke = straightStroke();
  const std::vector<orv::StampSite> sites = orv::stampSites(stroke, brush);
  const double stamps = static_cast<double>(sites.size());
  const orv::DesignCanvasPainter painter(0, 0, {}, 37.8);
  const orv::CanvasRenderStamps renderer(painter);
  QImage layer(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  double ours = 0;
#ifdef ORV_HAVE_LIBMYPAINT
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  double theirs = 0;
  int pass = 0;
#endif
  for (auto _ : state) {
    // Every pass starts on a cleared layer with a canvas of its own, so every pass paints.
    layer.fill(0);
    const double s = secondsOf([&] {
      orv::QPainterCanvas canvas(layer);
      renderer._drawStampStroke(canvas, stroke, brush);
    });
    state.SetIterationTime(s);
    ours += s;
    if (!orv::bench::didWork(state, qAlpha(layer.pixel(kSide / 2, int(kRow))) == 255,
                             "our pass left the middle of the stroke unpainted"))
      break;
#ifdef ORV_HAVE_LIBMYPAINT
    // Alternate black and white passes: the centre shows that this pass painted.
    const float grey = float(pass++ % 2);
    theirs += secondsOf([&] {
      mypaint_surface_begin_atomic(surface);
      for (const orv::StampSite& site : sites) {
        mypaint_surface_draw_dab(surface, float(site.position.x()), float(site.position.y()),
                                 float(kDiameter / 2), grey, grey, grey, 1, float(kHardness), 1, 1, 0, 0, 0);
      }
      MyPaintRectangle roi;
      mypaint_surface_end_atomic(surface, &roi);
    });
    float r = 0, g = 0, b = 0, a = 0;
    mypaint_surface_get_color(surface, kSide / 2.0f, float(kRow), 1, &r, &g, &b, &a);
    if (!orv::bench::didWork(state, a > 0.99f && std::fabs(r - grey) < 0.01f,
                             "libmypaint's pass left the middle of the stroke unpainted"))
      break;
#endif
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["stamps"] = stamps;
  state.counters["ours_stamps_per_s"] = ours > 0 ? stamps * runs / ours : 0;
#ifdef ORV_HAVE_LIBMYPAINT
  state.counters["libmypaint_stamps_per_s"] = theirs > 0 ? stamps * runs / theirs : 0;
  // Above 1 our renderer is faster; the label prints after the counters, so the ratio comes last.
  state.SetLabel("ours_over_libmypaint=" + std::to_string(ours > 0 ? theirs / ours : 0));
  mypaint_surface_unref(surface);
#else
  state.SetLabel("libmypaint absent: comparison skipped, ours only");
#endif
}
BENCHMARK(BM_SoftRoundStampsAlong4000Px)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
