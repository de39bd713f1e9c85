// The brush popup's chooser: opening it and building it again after a tile tap, with the
// five needle families, the twenty preset tiles and fifty imported brushes, against a
// QListWidget filled with the same rows and headings. Each pass lays the list out and
// paints it once, as a shown popup does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

namespace {

using Clock = std::chrono::steady_clock;
using orv::ui::DesignBrushCatalogView;
using orv::ui::DesignBrushSection;
using orv::ui::DesignBrushTile;
using orv::ui::DesignBrushTileData;

std::vector<DesignBrushSection> chooserSections(int selected) {
  std::vector<DesignBrushSection> sections;
  int n = 0;
  const auto section = [&](const QString& title, int count, bool described) {
    DesignBrushSection s{title, {}};
    for (int i = 0; i < count; ++i, ++n) {
      DesignBrushTileData tile;
      tile.id = QStringLiteral("brush.%1").arg(n);
      tile.label = QStringLiteral("Brush %1").arg(n);
      if (described) tile.description = QStringLiteral("What brush %1 is for").arg(n);
      tile.icon = QStringLiteral("◌");
      tile.selected = n == selected;
      tile.hasSettings = true;
      tile.onTap = [] {};
      s.tiles.push_back(std::move(tile));
    }
    sections.push_back(std::move(s));
  };
  section(QStringLiteral("Needles"), 5, true);
  for (const char* title : {"Brushes", "Pencils", "Styles", "Dots"})
    section(QString::fromLatin1(title), 5, true);
  section(QStringLiteral("Imported"), 50, false);
  return sections;
}

int tilesShown(const QWidget& view) {
  return int(view.findChildren<DesignBrushTile*>().size());
}

// Built, laid out at the popup's width and painted once.
double buildChooser(int selected, int& tiles) {
  const auto started = Clock::now();
  auto view = std::make_unique<DesignBrushCatalogView>(
      DesignBrushCatalogView::Props{.sections = chooserSections(selected),
                                    .onOpenSettings = [](const QString&) {},
                                    .settingsTooltip = QStringLiteral("Settings"),
                                    .lightCard = true});
  view->resize(276, view->sizeHint().height());
  const QPixmap painted = view->grab();
  const double took = orv::bench::secondsSince(started);
  tiles = painted.isNull() ? 0 : tilesShown(*view);
  return took;
}

double buildList(int selected, int& rows) {
  const auto started = Clock::now();
  auto list = std::make_unique<QListWidget>();
  for (const DesignBrushSection& section : chooserSections(selected)) {
    list->addItem(section.title.toUpper());
    for (const DesignBrushTileData& tile : section.tiles) {
      auto* item =
          new QListWidgetItem(tile.icon + QLatin1Char(' ') + tile.label +
                              (tile.description ? QLatin1Char('\n') + *tile.description : QString()));
      item->setSizeHint(QSize(240, tile.description ? 52 : 44));
      list->addItem(item);
      if (tile.selected) item->setSelected(true);
    }
  }
  list->resize(276, list->sizeHintForRow(0) * list->count());
  const QPixmap painted = list->grab();
  const double took = orv::bench::secondsSince(started);
  rows = painted.isNull() ? 0 : list->count();
  return took;
}

void BM_OpenTheChooserAndRebuildItAfterATapBesideAListWidget(benchmark::State& state) {
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    int tiles = 0, again = 0, rows = 0, rowsAgain = 0;
    const double chooser = buildChooser(0, tiles) + buildChooser(7, again);
    const double list = buildList(0, rows) + buildList(7, rowsAgain);
    if (!orv::bench::didWork(state, tiles == 75 && again == 75 && rows == 81 && rowsAgain == 81,
                             "a chooser or a list was not built whole"))
      break;
    sides.add(state, chooser, list);
  }
  sides.report(state, "chooser", "list_widget");
}
BENCHMARK(BM_OpenTheChooserAndRebuildItAfterATapBesideAListWidget)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
