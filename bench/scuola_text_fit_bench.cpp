// Ten plate labels fitted into their boxes by the plates' size search (each attempt a
// layout that only measures), beside as many plain QTextLayout layouts of the same labels.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextLayout>
#include <chrono>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace {

using orv::bench::secondsSince;

const QStringList& labels() {
  static const QStringList all = {
      QStringLiteral("Linea sicura"),
      QStringLiteral("Sì"),
      QStringLiteral("No"),
      QStringLiteral("Cubo"),
      QStringLiteral("Cilindro"),
      QStringLiteral("Dalla foto al disegno semplice"),
      QStringLiteral("Giorno 1: pellicola"),
      QStringLiteral("Prezzo della seduta intera"),
      QStringLiteral("Acconto"),
      QStringLiteral("Consenso firmato prima di iniziare"),
  };
  return all;
}

void BM_DieciEtichetteNelRiquadro(benchmark::State& state) {
  orv::ui::loadChromeFonts();
  const QRectF box(0, 0, 120, 40);
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double smallest = 1e9;
    for (const QString& label : labels())
      smallest = std::min(smallest, orv::ui::grandezzaNelRiquadro(label, box, 18));
    const double subject = secondsSince(start);
    if (!orv::bench::didWork(state, smallest > 0 && smallest < 18, "no label was shrunk")) break;
    start = std::chrono::steady_clock::now();
    int lines = 0;
    for (const QString& label : labels()) {
      orv::TextStyle style;
      style.fontSize = 18;
      style.fontWeight = 700;
      QTextLayout layout(label, style.font());
      layout.beginLayout();
      while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        ++lines;
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(lines);
    timing.add(state, subject, secondsSince(start));
  }
  timing.report(state, "grandezza_nel_riquadro", "qtextlayout");
}
BENCHMARK(BM_DieciEtichetteNelRiquadro)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
