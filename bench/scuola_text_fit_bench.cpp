// Ten plate labels fitted into their boxes by the plates' size search (each attempt a
// layout that only measures), beside as many plain QTextLayout layouts: the same labels at
// the same sizes, letter spacings and width as the search lays them out, so the ratio is the
// cost of the search's layouts and its bookkeeping over Qt's own. For the record, the search
// is also timed beside one plain layout per label at the largest size ("ratio_one_per_label"),
// which no search that must try a smaller size can match.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextLayout>
#include <chrono>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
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

// The lines of a plain QTextLayout of the label, wrapped at the width.
int plainLayoutLines(const QString& label, double size, double spacing, double width) {
  orv::TextStyle style;
  style.fontSize = size;
  style.fontWeight = 700;
  style.letterSpacing = spacing;
  QTextLayout layout(label, style.font());
  layout.beginLayout();
  int lines = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

void BM_DieciEtichetteNelRiquadro(benchmark::State& state) {
  orv::ui::loadChromeFonts();
  const QRectF box(0, 0, 120, 40);
  constexpr double kLargest = 18;
  constexpr double kSpacing = 0;
  // The layouts the search makes, label by label: what the peer lays out.
  struct Layout {
    QString label;
    double size;
  };
  std::vector<Layout> searched;
  for (const QString& label : labels())
    for (const double size : orv::ui::grandezzeProvate(label, box, kLargest, 700, 2, kSpacing))
      searched.push_back({label, size});
  orv::bench::SideBySide timing;
  double onePerLabel = 0;
  bool searchFirst = true;
  for (auto _ : state) {
    double subject = 0;
    double smallest = 1e9;
    const auto search = [&] {
      const auto start = std::chrono::steady_clock::now();
      for (const QString& label : labels())
        smallest = std::min(smallest, orv::ui::grandezzaNelRiquadro(label, box, kLargest, 700, 2, kSpacing));
      subject = secondsSince(start);
    };
    int lines = 0;
    double peer = 0;
    const auto sameLayouts = [&] {
      const auto start = std::chrono::steady_clock::now();
      for (const Layout& layout : searched)
        lines += plainLayoutLines(layout.label, layout.size, kSpacing * layout.size / kLargest, box.width());
      peer = secondsSince(start);
    };
    if (searchFirst) {
      search();
      sameLayouts();
    } else {
      sameLayouts();
      search();
    }
    searchFirst = !searchFirst;
    auto start = std::chrono::steady_clock::now();
    for (const QString& label : labels()) lines += plainLayoutLines(label, kLargest, kSpacing, box.width());
    onePerLabel += secondsSince(start);
    if (!orv::bench::didWork(state, smallest > 0 && smallest < kLargest, "no label was shrunk")) break;
    if (!orv::bench::didWork(state, lines >= int(searched.size() + labels().size()), "a layout made no line"))
      break;
    benchmark::DoNotOptimize(lines);
    timing.add(state, subject, peer);
  }
  timing.reportSpread(state, "grandezza_nel_riquadro", "qtextlayout_same_layouts");
  const double n = static_cast<double>(state.iterations());
  state.counters["layouts"] = static_cast<double>(searched.size());
  state.counters["peer_one_per_label_us"] = onePerLabel / n * 1e6;
  state.counters["ratio_one_per_label"] =
      onePerLabel > 0 ? state.counters["grandezza_nel_riquadro_us"] / (onePerLabel / n * 1e6) : 0;
}
BENCHMARK(BM_DieciEtichetteNelRiquadro)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
