// The AI edit's raster work: the paste of a fill's result into a feathered zone of a
// 4000 x 3000 photo, beside one plain draw of that result stretched over the photo; and a
// repaint of the zone overlay holding 200 strokes after one drag move (its painter keeping
// the strokes already painted), beside the same strokes painted as one plain translucent pass.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <chrono>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/dipingi_zona_sezione.h"
#include "orv_design_core/src/photo/riempi_buco.h"

namespace {

using orv::bench::secondsSince;

QImage tinta(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(c);
  return image;
}

// A spot of three strokes a tenth of the photo wide, with the default softness.
orv::ZonaMaschera macchia() {
  orv::ZonaMaschera zona;
  for (int i = 0; i < 3; ++i) {
    orv::ZonaTratto tratto;
    tratto.raggio = 0.02;
    for (int k = 0; k < 20; ++k) tratto.punti.emplace_back(0.45 + k * 0.005, 0.45 + i * 0.03);
    zona.tratti.push_back(tratto);
  }
  return zona;
}

void BM_IncollaNelBuco4000x3000(benchmark::State& state) {
  const QImage foto = tinta(4000, 3000, QColor(200, 160, 140));
  const QImage filler = tinta(2048, 1536, QColor(190, 150, 130));
  const orv::ZonaMaschera zona = macchia();
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const QImage pasted = orv::incollaNelBuco(foto, filler, zona);
    const double subject = secondsSince(start);
    start = std::chrono::steady_clock::now();
    QImage plain = foto.copy();
    {
      QPainter painter(&plain);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRectF(0, 0, 4000, 3000), filler);
    }
    const double peer = secondsSince(start);
    if (!orv::bench::didWork(state,
                             pasted.pixel(2000, 1400) != foto.pixel(2000, 1400) &&
                                 pasted.pixel(10, 10) == foto.pixel(10, 10) &&
                                 plain.pixel(10, 10) != foto.pixel(10, 10),
                             "the paste missed its zone"))
      break;
    timing.add(state, subject, peer);
  }
  timing.report(state, "incolla", "disegno_semplice");
}
BENCHMARK(BM_IncollaNelBuco4000x3000)->UseManualTime()->Unit(benchmark::kMillisecond);

// 200 strokes of 24 points over an 800 x 600 overlay; each iteration is one drag move.
void BM_ZonaSulFoglio200Tratti(benchmark::State& state) {
  const QSizeF size(800, 600);
  orv::ZonaMaschera zona;
  for (int i = 0; i < 200; ++i) {
    orv::ZonaTratto tratto;
    tratto.raggio = 0.02;
    for (int k = 0; k < 24; ++k)
      tratto.punti.emplace_back((i % 20) * 0.05 + k * 0.002, (i / 20) * 0.1 + (k % 4) * 0.01);
    zona.tratti.push_back(tratto);
  }
  QImage target(size.toSize(), QImage::Format_ARGB32_Premultiplied);
  // The overlay's painter lives as long as the overlay: the strokes before the drag are kept.
  orv::ui::PittoreZona pittore;
  {
    QPainter painter(&target);
    pittore.paint(painter, size, zona);
  }
  orv::bench::SideBySide timing;
  int move = 0;
  for (auto _ : state) {
    // The finger goes on to the right along the bottom row, a new place each move.
    const QPointF next(0.3 + (++move % 300) * 0.002, 0.95);
    zona = zona.conUltimo(zona.tratti.back().conPunto(next));
    target.fill(Qt::transparent);
    auto start = std::chrono::steady_clock::now();
    {
      QPainter painter(&target);
      pittore.paint(painter, size, zona);
    }
    const double subject = secondsSince(start);
    const QPoint reached(int(next.x() * size.width()), int(next.y() * size.height()));
    if (!orv::bench::didWork(state, qAlpha(target.pixel(20, 20)) > 0 && qAlpha(target.pixel(reached)) > 0,
                             "the overlay missed an old stroke or the new segment"))
      break;
    target.fill(Qt::transparent);
    start = std::chrono::steady_clock::now();
    {
      QPainter painter(&target);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(
          QPen(QColor(229, 83, 61, 77), 2 * 0.02 * size.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      for (const orv::ZonaTratto& tratto : zona.tratti) {
        QPainterPath line(QPointF(tratto.punti[0].x() * size.width(), tratto.punti[0].y() * size.height()));
        for (const QPointF& p : tratto.punti) line.lineTo(p.x() * size.width(), p.y() * size.height());
        painter.drawPath(line);
      }
    }
    timing.add(state, subject, secondsSince(start));
  }
  timing.report(state, "ridisegno", "passata_semplice");
}
BENCHMARK(BM_ZonaSulFoglio200Tratti)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
