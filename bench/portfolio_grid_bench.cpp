// The portfolio's grid and its load. Scrolling a section of 5,000 draft cards one step at a
// time, counting the card widgets each step builds (about the tiles that come into view)
// and timing the step's frame, beside a bare QListView in icon mode over the same 5,000
// items; and a full load of 5,000 drafts and 500 works beside parsing the four index texts,
// once with the indexes as the last load read them and once after each change of the drafts'.

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_lista.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
using orv::Json;
using orv::ui::PortfolioLista;
using orv::ui::PortfolioScheda;

constexpr int kCards = 5000;
constexpr int kStep = 120;
const QSize kView(1000, 700);

Json draft(int i) {
  const QString at = QDateTime::currentDateTimeUtc().addSecs(-i * 60).toString(Qt::ISODateWithMs);
  return Json{{"id", QString::number(1700000000000000LL + i).toStdString()},
              {"title", "Progetto " + std::to_string(i)},
              {"createdAt", at.toStdString()},
              {"updatedAt", at.toStdString()},
              {"hasProject", true}};
}

void BM_ScrollFiveThousandDraftCardsBesideAnIconListView(benchmark::State& state) {
  std::vector<Json> rows;
  for (int i = 0; i < kCards; ++i) rows.push_back(draft(i));
  PortfolioLista list;
  list.resize(kView);
  list.addGrid({.count = kCards,
                .wide = true,
                .ratio = 4.0 / 3.0,
                .footer = 38,
                .build = [&rows](int index, QWidget* parent) -> QWidget* {
                  return new PortfolioScheda(rows[index], true, {}, nullptr, 38, parent);
                }});
  list.relayout();
  QListView peer;
  QStandardItemModel model;
  for (int i = 0; i < kCards; ++i)
    model.appendRow(new QStandardItem(QString::fromStdString(rows[i]["title"])));
  peer.setViewMode(QListView::IconMode);
  peer.setGridSize(QSize(190, 291));
  peer.setUniformItemSizes(true);
  peer.setModel(&model);
  peer.resize(kView);
  list.show();
  peer.show();
  QCoreApplication::processEvents();
  orv::bench::SideBySide sides;
  int step = 0;
  double built = 0;
  for (auto _ : state) {
    ++step;
    const int before = list.tilesBuiltEver();
    auto started = Clock::now();
    list.verticalScrollBar()->setValue(step * kStep % (list.verticalScrollBar()->maximum() + 1));
    const QPixmap frame = list.viewport()->grab();
    const double ours = orv::bench::secondsSince(started);
    started = Clock::now();
    peer.verticalScrollBar()->setValue(step * kStep % (peer.verticalScrollBar()->maximum() + 1));
    const QPixmap peerFrame = peer.viewport()->grab();
    const double theirs = orv::bench::secondsSince(started);
    const int newTiles = list.tilesBuiltEver() - before;
    if (!orv::bench::didWork(
            state, !frame.isNull() && !peerFrame.isNull() && list.builtTiles() > 0 && list.builtTiles() < 200,
            "a frame was not drawn or the grid built more than the tiles near the view"))
      break;
    built += newTiles;
    sides.add(state, ours, theirs);
  }
  sides.report(state, "grid", "icon_list_view");
  state.counters["cards_built_per_step"] = built / static_cast<double>(state.iterations());
  state.counters["cards_alive"] = list.builtTiles();
}
BENCHMARK(BM_ScrollFiveThousandDraftCardsBesideAnIconListView)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The library's index texts in memory: 5,000 drafts and 500 works, and no references.
struct Biblioteca {
  QTemporaryDir dir;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  const QString draftsKey = QStringLiteral("orv_canvas_drafts_entries_v1::ns");
  const QString worksKey = QStringLiteral("orv_canvas_portfolio_entries_v1::ns");
  const QString referencesKey = QStringLiteral("orv_canvas_reference_library_v1::ns");
  // The drafts' text, and the same with one title changed, as after an edit.
  QString draftsText, draftsTextEdited;
  std::shared_ptr<orv::ui::LibraryStores> stores;

  Biblioteca() {
    Json drafts = Json::array(), works = Json::array();
    for (int i = 0; i < kCards; ++i) drafts.push_back(draft(i));
    for (int i = 0; i < 500; ++i) {
      Json work = draft(kCards + i);
      work["category"] = "portfolio";
      work["galleryCategory"] = "general";
      works.push_back(work);
    }
    draftsText = QString::fromStdString(drafts.dump());
    drafts[0]["title"] = "Progetto rinominato";
    draftsTextEdited = QString::fromStdString(drafts.dump());
    (void)prefs->setString(draftsKey, draftsText);
    (void)prefs->setString(worksKey, QString::fromStdString(works.dump()));
    (void)prefs->setString(referencesKey, QStringLiteral("[]"));
    stores = std::make_shared<orv::ui::LibraryStores>(prefs, dir.path().toStdString(), QStringLiteral("ns"));
  }

  std::size_t parseTheFourTexts() const {
    std::size_t parsed = 0;
    for (const QString& key :
         {draftsKey, worksKey, referencesKey, QStringLiteral("orv_canvas_draft_piles_v1::ns")}) {
      parsed += orv::ui::CloudIndexMerge::righeDaJson(prefs->getString(key)).size();
    }
    return parsed;
  }
};

// `edited`: the drafts' index changes before every load, as after each save, so the load
// decodes it afresh; otherwise every load reads the texts the one before read.
void loadBesideParsing(benchmark::State& state, bool edited) {
  Biblioteca library;
  orv::ManualTimerService timers;
  orv::ui::_PortfolioWorkspaceState screen({.stores = library.stores, .timers = &timers}, nullptr);
  QCoro::waitFor(screen._load());
  orv::bench::SideBySide sides;
  int step = 0;
  for (auto _ : state) {
    if (edited) {
      (void)library.prefs->setString(library.draftsKey,
                                     ++step % 2 ? library.draftsTextEdited : library.draftsText);
    }
    auto started = Clock::now();
    QCoro::waitFor(screen._load());
    const double ours = orv::bench::secondsSince(started);
    started = Clock::now();
    const std::size_t parsed = library.parseTheFourTexts();
    const double theirs = orv::bench::secondsSince(started);
    const bool renamed = orv::ui::testoDiRiga(screen._drafts.front(), "title") == "Progetto rinominato";
    if (!orv::bench::didWork(state,
                             screen._drafts.size() == kCards && screen._gallery.size() == 500 &&
                                 parsed == 5500 && (!edited || renamed == (step % 2 == 1)),
                             "the load or the parse did not read every row, or missed the edit"))
      break;
    sides.add(state, ours, theirs);
  }
  sides.report(state, "load", "parse");
}

void BM_LoadFiveThousandDraftsAndFiveHundredWorksBesideParsingTheIndexes(benchmark::State& state) {
  loadBesideParsing(state, false);
}
BENCHMARK(BM_LoadFiveThousandDraftsAndFiveHundredWorksBesideParsingTheIndexes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LoadAfterEachDraftsIndexChangeBesideParsingTheIndexes(benchmark::State& state) {
  loadBesideParsing(state, true);
}
BENCHMARK(BM_LoadAfterEachDraftsIndexChangeBesideParsingTheIndexes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
