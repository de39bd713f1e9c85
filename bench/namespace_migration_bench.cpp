// A namespace migration of 2,000 draft folders and 5,000 index rows beside its bare work:
// renaming the same folders and merging each index once.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using orv::ui::NamespaceMigration;

constexpr int kDrafts = 2'000;
constexpr int kWorks = 3'000;

QString rows(const char* prefix, int count, int first = 0) {
  // The same in both fixtures of a run, so both merges keep every row alike.
  static const std::string stamp =
      QDateTime::currentDateTimeUtc().addDays(-5).toString(Qt::ISODateWithMs).toStdString();
  orv::Json list = orv::Json::array();
  for (int i = first; i < first + count; ++i) {
    list.push_back({{"id", prefix + std::to_string(i)},
                    {"title", "Progetto " + std::to_string(i)},
                    {"updatedAt", stamp},
                    {"hasProject", true}});
  }
  return QString::fromStdString(list.dump());
}

// The source's draft folders and both sides' index rows.
bool fixture(const fs::path& root, orv::Preferences& store) {
  const fs::path drafts = root / "orv_canvas_drafts" / "namespaces" / "dev.a";
  for (int i = 0; i < kDrafts; ++i) {
    const fs::path folder = drafts / ("d" + std::to_string(i));
    fs::create_directories(folder);
    QFile file(QString::fromStdU16String((folder / "p.json").u16string()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("{}");
  }
  return store.setString("orv_canvas_drafts_entries_v1::dev.a", rows("d", kDrafts)).ok() &&
         store.setString("orv_canvas_portfolio_entries_v1::dev.a", rows("w", kWorks)).ok() &&
         store.setString("orv_canvas_drafts_entries_v1::usr.b", rows("b", 500)).ok();
}

void BM_MigrationBesideBareRenamesAndMerges(benchmark::State& state) {
  orv::bench::SideBySide pair;
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir subjectDir, peerDir;
    const fs::path subjectRoot = subjectDir.path().toStdU16String(),
                   peerRoot = peerDir.path().toStdU16String();
    auto prefs = std::make_shared<orv::MemoryPreferences>();
    orv::MemoryPreferences peerPrefs;
    const bool ready = fixture(subjectRoot, *prefs) && fixture(peerRoot, peerPrefs);
    if (!orv::bench::didWork(state, ready, "no fixture")) break;
    orv::ui::CloudProvider::setCartellaDocumenti(subjectRoot);
    NamespaceMigration::usaPreferenze(prefs);
    orv::ui::PortfolioNamespace::forgetSeals();
    state.ResumeTiming();

    // The two run in turns, first one and then the other, so that neither always finds the
    // file system's caches as the other left them.
    orv::ui::NamespaceMigrationEsito result;
    double subject = 0;
    const auto migrate = [&] {
      const Clock::time_point start = Clock::now();
      result = orv::waitForTask(NamespaceMigration::esegui("dev.a", "usr.b"));
      subject = orv::bench::secondsSince(start);
    };
    int renamed = 0, merged = 0;
    double peer = 0;
    const auto bare = [&] {
      const Clock::time_point start = Clock::now();
      const fs::path from = peerRoot / "orv_canvas_drafts" / "namespaces" / "dev.a";
      const fs::path to = peerRoot / "orv_canvas_drafts" / "namespaces" / "usr.b";
      fs::create_directories(to);
      for (int i = 0; i < kDrafts; ++i) {
        const std::string name = "d" + std::to_string(i);
        std::error_code error;
        fs::rename(from / name, to / name, error);
        if (!error) ++renamed;
      }
      for (const QString& key : orv::ui::namespaceIndexKeys()) {
        const std::optional<QString> text = orv::ui::CloudIndexMerge::mergeJson(
            peerPrefs.getString(key + "::usr.b"), peerPrefs.getString(key + "::dev.a"));
        if (text && peerPrefs.setString(key + "::usr.b", *text).ok()) ++merged;
      }
      peer = orv::bench::secondsSince(start);
    };
    if (turn++ % 2 == 0) {
      migrate();
      bare();
    } else {
      bare();
      migrate();
    }

    const bool done = result.cartelle == kDrafts && renamed == kDrafts && merged == 2 &&
                      prefs->getString("orv_canvas_drafts_entries_v1::usr.b") ==
                          peerPrefs.getString("orv_canvas_drafts_entries_v1::usr.b");
    if (!orv::bench::didWork(state, done, "the migration or the bare work did not move everything")) break;
    pair.add(state, subject, peer);
    state.PauseTiming();
    NamespaceMigration::usaPreferenze(nullptr);
    orv::ui::CloudProvider::setCartellaDocumenti({});
    state.ResumeTiming();
  }
  pair.report(state, "esegui", "renames_and_merges");
}
BENCHMARK(BM_MigrationBesideBareRenamesAndMerges)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}
