// The library's stores and pictures beside their bare costs: 50 drafts moved into a group in
// a 5,000-row index against 50 plain parses and writes of that index; the 48-px blank test
// of a 2048-px preview against a full decode of it; and the 2048 → 512 thumbnail against
// libvips' thumbnail and PNG save of the same picture (when libvips is installed).

// glib's headers name a member "signals", which Qt defines as a word: libvips comes first.
#ifdef ORV_HAVE_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/portfolio/downscale_png_bytes.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

const QString kKey = QStringLiteral("orv_canvas_drafts_entries_v1::ns");

// 5,000 live draft rows, stamped yesterday so no merge prunes them.
QString draftsIndex() {
  const std::string stamp =
      QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODateWithMs).toStdString();
  orv::Json rows = orv::Json::array();
  for (int i = 0; i < 5'000; ++i) {
    rows.push_back({{"id", std::to_string(1'700'000'000'000'000LL + i)},
                    {"title", "Progetto " + std::to_string(i)},
                    {"createdAt", stamp},
                    {"updatedAt", stamp},
                    {"hasProject", true}});
  }
  return QString::fromStdString(rows.dump());
}

// A 2048-px preview: white paper with a drawing in its middle, as the blank test meets it.
QByteArray preview2048() {
  QImage image(2048, 1448, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 6));
  for (int i = 0; i < 40; ++i) painter.drawLine(600 + i * 20, 300, 900 + i * 10, 1100);
  painter.end();
  return orv::uiImageToPngBytes(image).value_or(QByteArray());
}

void BM_GroupFiftyDraftsBesideParseAndDump(benchmark::State& state) {
  QTemporaryDir dir;
  orv::MemoryPreferences prefs;
  orv::ui::TenantPrefs tenant(prefs, [] { return std::optional<QString>("ns"); });
  orv::ui::ProjectBundleStore bundles(orv::AtomicWriteQueue::instance(), orv::ui::Cloud::instance(), &tenant);
  orv::ui::DraftsStore drafts({dir.path().toStdU16String(), QStringLiteral("ns"), &prefs, &bundles});
  const QString index = draftsIndex();
  orv::bench::SideBySide pair;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (void)prefs.setString(kKey, index);
    const QString pile = QStringLiteral("pile_%1").arg(++round);
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    bool moved = true;
    for (int i = 0; i < 50; ++i)
      moved = moved && drafts.setPile(QString::number(1'700'000'000'000'000LL + i * 97), pile).ok();
    const double subject = orv::bench::secondsSince(start);
    start = Clock::now();
    std::size_t written = 0;
    for (int i = 0; i < 50; ++i) written += orv::Json::parse(index.toStdString()).dump().size();
    const double peer = orv::bench::secondsSince(start);
    const std::vector<orv::Json> rows = drafts.loadEntries();
    const bool done = moved && written > 0 && rows.size() == 5'000u &&
                      std::count_if(rows.begin(), rows.end(), [&](const orv::Json& row) {
                        return row.value("pileId", "") == pile.toStdString();
                      }) == 50;
    if (!orv::bench::didWork(state, done, "the drafts did not all join the group")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "setPile_x50", "parse_dump_x50");
}
BENCHMARK(BM_GroupFiftyDraftsBesideParseAndDump)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlankTestBesideFullDecode(benchmark::State& state) {
  const QByteArray png = preview2048();
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const bool blank = orv::ui::PortfolioPreviewLoader::_isMostlyBlank(png);
    const double subject = orv::bench::secondsSince(start);
    start = Clock::now();
    const QImage full = QImage::fromData(png, "PNG");
    const double peer = orv::bench::secondsSince(start);
    // The drawing covers well over 0.5 % of the picture: not blank.
    if (!orv::bench::didWork(state, !blank && full.width() == 2048,
                             "the preview read as blank or did not decode"))
      break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "blank_test_48px", "full_decode");
}
BENCHMARK(BM_BlankTestBesideFullDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DownscaleBesideVips(benchmark::State& state) {
  const QByteArray png = preview2048();
  orv::bench::SideBySide pair;
#ifdef ORV_HAVE_VIPS
  static const bool started = VIPS_INIT("portfolio_store_bench") == 0;
  if (!orv::bench::didWork(state, started, "libvips did not start")) return;
#endif
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const QByteArray thumb = orv::ui::downscalePngBytes(png, 512);
    const double subject = orv::bench::secondsSince(start);
    const QImage decoded = QImage::fromData(thumb, "PNG");
    double peer = subject;
#ifdef ORV_HAVE_VIPS
    start = Clock::now();
    VipsImage* out = nullptr;
    void* saved = nullptr;
    size_t savedSize = 0;
    const bool vipsDone =
        vips_thumbnail_buffer(const_cast<char*>(png.constData()), png.size(), &out, 512, nullptr) == 0 &&
        vips_pngsave_buffer(out, &saved, &savedSize, nullptr) == 0;
    peer = orv::bench::secondsSince(start);
    if (out) g_object_unref(out);
    g_free(saved);
    if (!orv::bench::didWork(state, vipsDone && savedSize > 0, "libvips made no thumbnail")) break;
#endif
    if (!orv::bench::didWork(state, std::max(decoded.width(), decoded.height()) == 512,
                             "no 512-px thumbnail"))
      break;
    pair.add(state, subject, peer);
  }
#ifdef ORV_HAVE_VIPS
  pair.report(state, "downscalePngBytes", "vips_thumbnail_pngsave");
#else
  pair.report(state, "downscalePngBytes", "itself_no_libvips");
#endif
}
BENCHMARK(BM_DownscaleBesideVips)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
