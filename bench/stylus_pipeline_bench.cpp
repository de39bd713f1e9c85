// Pen samples per second through the stylus profile, the palm check, the pen-segment fill
// and line correction; and symmetry copies per second of a long stroke in a mandala.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_work_check.h"
#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"
#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

namespace {

std::vector<orv::PointerEvent> penTrack(int count) {
  std::vector<orv::PointerEvent> events;
  events.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    orv::PointerEvent e;
    e.kind = orv::PointerDeviceKind::stylus;
    e.position = QPointF(200 + 150 * std::cos(i * 0.01), 200 + 90 * std::sin(i * 0.013));
    e.timeStampUs = i * 4000;
    e.pressure = 1500 + 1200 * std::sin(i * 0.05);
    e.pressureMax = 4096;
    e.tilt = 0.4 + 0.3 * std::sin(i * 0.02);
    e.orientation = 0.8 + 0.2 * std::cos(i * 0.03);
    events.push_back(e);
  }
  return events;
}

void BM_StylusPipeline(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::vector<orv::PointerEvent> events = penTrack(4096);
  const orv::PalmRejectionPolicy policy{true, true};
  orv::ui::CorrezioneLinea correction;
  size_t i = 0;
  QPointF previous = events.front().position;
  double previousPressure = 0.5, previousTilt = 0, previousAzimuth = 0;
  size_t samples = 0;
  for (auto _ : state) {
    const orv::PointerEvent& e = events[i++ & 4095];
    const bool penLike = orv::ui::canvasPointerIsPenLike(e);
    benchmark::DoNotOptimize(policy.onDown(e.kind, penLike, true, false, e.radiusMajor));
    const double pressure = orv::strokePressure01(e.kind, orv::StylusInputProfile::microsoftSurface, 2.0,
                                                  e.pressureMax, e.pressure);
    const double tilt = orv::strokeTilt01(e.kind, orv::StylusInputProfile::microsoftSurface, 1.0, e.tilt);
    const double azimuth = orv::stylusAzimuthFromPointer(e);
    const double step = std::max(0.72 * orv::zoomAwareMinDistance(1.5, 1.0), 0.45);
    for (const auto& s :
         orv::ui::canvasPointerInterpolatePenSegment(previous, e.position, previousAzimuth, azimuth,
                                                     previousPressure, pressure, step, previousTilt, tilt)) {
      benchmark::DoNotOptimize(correction.avanza(s.pos, 4.0, mode, 0.6, 1.0));
      ++samples;
    }
    previous = e.position;
    previousPressure = pressure;
    previousTilt = tilt;
    previousAzimuth = azimuth;
  }
  // Checked once: a check per event would weigh on a loop this short. Every event is a
  // few pixels from the last, so each fills its segment with at least one sample.
  orv::bench::didWork(state, samples >= size_t(state.iterations()), "the pen segments made no samples");
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("samples = pointer events");
}
BENCHMARK(BM_StylusPipeline)->Arg(0)->Arg(1)->Arg(2);

void BM_MandalaCopies(benchmark::State& state) {
  auto stroke = std::make_shared<orv::DrawStroke>();
  for (int i = 0; i < 2000; ++i) {
    stroke->points.emplace_back(QPointF(300 + i * 0.1, 300 + 40 * std::sin(i * 0.02)), 0.6, 0.2, 0.5);
  }
  const orv::CanvasSymmetryConfig config{QPointF(400, 400), false, false, 8, 0.3, true};
  for (auto _ : state) {
    if (!orv::bench::didWork(state, orv::symmetryStrokeVariants(stroke, config).size() == 16,
                             "no copies were made"))
      break;
  }
  state.SetItemsProcessed(state.iterations() * 16);
  state.SetLabel("items = stroke copies (8-fold mandala, 2000 points)");
}
BENCHMARK(BM_MandalaCopies);

}  // namespace
