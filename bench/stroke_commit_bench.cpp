// Committing a 4200-point pen stroke with 8 radial symmetry copies through the editor (copies,
// layer append, typed history step), side by side with copying the same points 8 times;
// and recognising a 1000-point held stroke, side by side with resampling it to 128 points.
// Each iteration checks it did its work; the ratio is the last counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_design_core/src/forma_rapida/riconosci.h"
#include "orv_design_core/src/forma_rapida/tratto_pulito.h"
#include "platform/src/base/timer_service.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

orv::DrawStrokePtr wavyStroke(int points) {
  auto s = std::make_shared<orv::DrawStroke>();
  for (int i = 0; i < points; ++i) {
    const double t = i * 0.01;
    s->points.emplace_back(QPointF(100 + 80 * std::cos(t), 100 + 60 * std::sin(3 * t)), 0.5);
  }
  return s;
}

void BM_CommitRadialStroke(benchmark::State& state) {
  orv::ManualTimerService timers;
  orv::ui::DesignScreenState editor{orv::ui::DesignScreenServices{.timers = &timers}};
  editor._activeCanvasSize = QSizeF(400, 400);
  editor._typedHistoryOn = true;
  orv::ui::CanvasStateAccessors a(editor);
  a._tool(orv::ui::DrawTool::pen);
  a._symmetryAxes(8);
  const orv::DrawStrokePtr stroke = wavyStroke(4200);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const auto start = Clock::now();
    orv::ui::CanvasPointerStrokeCommit(editor)._commitPenStrokeFromGesture(stroke, false);
    const double commit = secondsSince(start);
    if (a._activeLayer()->strokes.size() != 8) throw std::runtime_error("commit made no 8 copies");
    orv::ui::DesignScreenLayersMgmt(editor)._undoLast();

    const auto copyStart = Clock::now();
    std::vector<std::vector<orv::StrokePoint>> copies(8);
    for (auto& copy : copies) copy = stroke->points;
    benchmark::DoNotOptimize(copies.data());
    const double copy = secondsSince(copyStart);
    if (copies.back().size() != 4200) throw std::runtime_error("copy made no points");
    times.add(state, commit, copy);
  }
  times.report(state, "commit", "copy");
}
BENCHMARK(BM_CommitRadialStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RecogniseHeldStroke(benchmark::State& state) {
  std::vector<QPointF> held;
  for (int i = 0; i < 1000; ++i) {
    const double t = 2 * std::numbers::pi * i / 999;
    held.push_back({200 + 90 * std::cos(t) + std::sin(17 * t), 200 + 60 * std::sin(t)});
  }
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const auto start = Clock::now();
    const orv::QuickShapeGeometry g = orv::riconosciFormaRapida(held, 8, 0.5, 2.5);
    const double recognise = secondsSince(start);
    if (g.controlPoints.empty()) throw std::runtime_error("nothing recognised");
    const auto resampleStart = Clock::now();
    const std::vector<QPointF> resampled = orv::ricampiona(held, 128);
    const double resample = secondsSince(resampleStart);
    if (resampled.size() != 128) throw std::runtime_error("resampling lost points");
    benchmark::DoNotOptimize(resampled.data());
    times.add(state, recognise, resample);
  }
  times.report(state, "held_recognise", "resample");
}
BENCHMARK(BM_RecogniseHeldStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
