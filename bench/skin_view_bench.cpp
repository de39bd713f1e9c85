// One repaint of the proposal's skin view (1200 x 800, a 2048-px design multiplied onto the
// painted limb inside its dashed frame, labels and handle), still and during a pinch, beside
// QPainter drawing the same design, already scaled to its frame, alone onto an image of the
// view's size, in the same iterations. Each iteration checks that the design's colour reached
// the frame's centre in both.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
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

// The peer: the design, scaled once to its frame, drawn alone onto a cleared image of the
// view's size.
struct DesignAlone {
  QRectF frame;
  QImage scaled;
  QImage target{kView, QImage::Format_ARGB32_Premultiplied};
  explicit DesignAlone(const DatiPelle& shown)
      : frame(orv::ui::corniceDisegno(kView, shown.disegno.size(), shown.posizione)),
        scaled(shown.disegno.scaled(frame.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) {
  }
  // Seconds taken; false in `inked` when the design did not reach the centre.
  double draw(bool& inked) {
    const auto start = std::chrono::steady_clock::now();
    target.fill(Qt::transparent);
    {
      QPainter painter(&target);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(frame, scaled);
    }
    const double took = orv::bench::secondsSince(start);
    inked = centreIsInked(target);
    benchmark::DoNotOptimize(target.constBits());
    return took;
  }
};

// One repaint of the view into a cleared image of its size, while `vary` changes the shown
// placement before each one, beside the peer in the same iterations.
template <typename Vary>
void repaintBesidePeer(benchmark::State& state, Vary vary) {
  app();
  DatiPelle shown = dati();
  orv::ui::DisegnoScalato cache;
  DesignAlone peer(shown);
  QImage target(kView, QImage::Format_ARGB32_Premultiplied);
  orv::bench::SideBySide sides;
  int step = 0;
  for (auto _ : state) {
    vary(shown, step++);
    const auto start = std::chrono::steady_clock::now();
    target.fill(Qt::transparent);
    {
      orv::QPainterCanvas canvas(target);
      orv::ui::_dipingiPelle(canvas, kView, shown, &cache);
    }
    const double ours = orv::bench::secondsSince(start);
    benchmark::DoNotOptimize(target.constBits());
    bool peerInked = false;
    const double alone = peer.draw(peerInked);
    if (!orv::bench::didWork(state, centreIsInked(target) && peerInked, "the design did not reach the view"))
      break;
    sides.add(state, ours, alone);
  }
  sides.report(state, "skin_view", "draw_image_alone");
}

// A still repaint: nothing the view shows changed since the last one.
void BM_SkinViewRepaint(benchmark::State& state) {
  repaintBesidePeer(state, [](DatiPelle&, int) {});
}

// The same repaint while a pinch changes the scale a little on every step.
void BM_SkinViewRepaintDuringPinch(benchmark::State& state) {
  repaintBesidePeer(state,
                    [](DatiPelle& shown, int step) { shown.posizione.scala = 0.9 + 0.004 * (step % 50); });
}

BENCHMARK(BM_SkinViewRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinViewRepaintDuringPinch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
