// One repaint of the proposal's skin view (1200 x 800, a 2048-px design multiplied onto the
// painted limb inside its dashed frame, labels and handle), still and during a pinch, beside
// QPainter drawing the same design, already scaled to its frame, alone onto an image of the
// view's size. Each iteration checks that the design's colour reached the frame's centre.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench/bench_work_check.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_pelle.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using orv::ui::DatiPelle;

const QSize kView(1200, 800);

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "skin_view_bench";
  static char* argv[] = {name, nullptr};
  static auto* application = new QGuiApplication(argc, argv);
  return *application;
}

QImage design2048() {
  QImage image(2048, 1448, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 24));
  painter.drawEllipse(QRect(200, 200, 1648, 1048));
  painter.fillRect(QRect(924, 624, 200, 200), QColor(0x10, 0x20, 0x80));
  return image;
}

DatiPelle dati() {
  return {design2048(), {}, {0.5, 0.5, 1, 0}, orv::ui::MisuraCm{12, 8}};
}

bool centreIsInked(const QImage& view) {
  const QColor centre = QColor::fromRgba(view.pixel(kView.width() / 2, kView.height() / 2));
  return centre.blue() > centre.red() && centre.alpha() == 255;
}

void BM_SkinViewRepaint(benchmark::State& state) {
  app();
  const DatiPelle shown = dati();
  orv::ui::DisegnoScalato cache;
  QImage target(kView, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    {
      orv::QPainterCanvas canvas(target);
      orv::ui::_dipingiPelle(canvas, kView, shown, &cache);
    }
    if (!orv::bench::didWork(state, centreIsInked(target), "the design did not reach the view")) break;
    benchmark::DoNotOptimize(target.constBits());
  }
}

// The same repaint while a pinch changes the scale a little on every step.
void BM_SkinViewRepaintDuringPinch(benchmark::State& state) {
  app();
  DatiPelle shown = dati();
  orv::ui::DisegnoScalato cache;
  QImage target(kView, QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  for (auto _ : state) {
    shown.posizione.scala = 0.9 + 0.004 * (step++ % 50);
    target.fill(Qt::transparent);
    {
      orv::QPainterCanvas canvas(target);
      orv::ui::_dipingiPelle(canvas, kView, shown, &cache);
    }
    if (!orv::bench::didWork(state, centreIsInked(target), "the design did not reach the view")) break;
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_QPainterScaledDesignAlone(benchmark::State& state) {
  app();
  const DatiPelle shown = dati();
  const QRectF frame = orv::ui::corniceDisegno(kView, shown.disegno.size(), shown.posizione);
  const QImage scaled =
      shown.disegno.scaled(frame.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage target(kView, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    {
      QPainter painter(&target);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(frame, scaled);
    }
    if (!orv::bench::didWork(state, centreIsInked(target), "the design did not reach the view")) break;
    benchmark::DoNotOptimize(target.constBits());
  }
}

BENCHMARK(BM_SkinViewRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinViewRepaintDuringPinch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterScaledDesignAlone)->Unit(benchmark::kMillisecond);

}  // namespace
