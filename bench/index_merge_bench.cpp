// The index merge and the storage walk beside their bare costs: merging two 10,000-row
// index texts against parsing and writing both once, and walking a data root of 20,000
// files against a bare recursive directory listing of it.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"
#include "platform/src/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A UTC stamp `days` before now: the merge prunes tombstones by their age, so the rows
// must stay young whenever the benchmark runs.
std::string daysAgo(int days) {
  return QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODateWithMs).toStdString();
}

// Rows "r<i>" with titles; every third row of the second device is newer, every seventh a
// tombstone, and a tenth of the ids exist on one side only.
QString indexText(int rows, int device) {
  const std::string created = daysAgo(30), older = daysAgo(20), newer = daysAgo(10), deleted = daysAgo(9);
  orv::Json list = orv::Json::array();
  for (int i = 0; i < rows; ++i) {
    const int id = device == 0 ? i : i + rows / 10;
    const bool isNewer = device == 1 && i % 3 == 0;
    orv::Json row = {{"id", "r" + std::to_string(id)},
                     {"title", "Progetto " + std::to_string(id)},
                     {"createdAt", created},
                     {"updatedAt", isNewer ? newer : older},
                     {"hasProject", true}};
    if (device == 1 && i % 7 == 0) row["deletedAt"] = deleted;
    list.push_back(std::move(row));
  }
  return QString::fromStdString(list.dump());
}

void BM_MergeJsonBesideParseAndDump(benchmark::State& state) {
  const QString local = indexText(10'000, 0), remote = indexText(10'000, 1);
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const std::optional<QString> merged = orv::ui::CloudIndexMerge::mergeJson(local, remote);
    const double subject = orv::bench::secondsSince(start);
    start = Clock::now();
    const std::string a = orv::Json::parse(local.toStdString()).dump();
    const std::string b = orv::Json::parse(remote.toStdString()).dump();
    const double peer = orv::bench::secondsSince(start);
    const bool done = merged && merged->size() > local.size() && !a.empty() && !b.empty();
    if (!orv::bench::didWork(state, done, "the merge answered no larger text")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "mergeJson", "parse_dump");
}
BENCHMARK(BM_MergeJsonBesideParseAndDump)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UsageWalkBesideBareListing(benchmark::State& state) {
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdU16String();
  constexpr int kFiles = 20'000;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path folder = root / ("d" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(folder);
    QFile file(QString::fromStdU16String((folder / ("f" + std::to_string(i))).u16string()));
    if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no fixture");
    file.write("x");
  }
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const orv::ui::CloudUsage usage = orv::ui::CloudUsageWalk::dellaCartella(root, false);
    const double subject = orv::bench::secondsSince(start);
    start = Clock::now();
    std::uintmax_t bytes = 0;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      bytes += entry.file_size();
      ++files;
    }
    const double peer = orv::bench::secondsSince(start);
    const bool done = usage.fileCount == kFiles && files == kFiles && usage.usedBytes == qint64(bytes);
    if (!orv::bench::didWork(state, done, "the walk did not count every file")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "walk", "recursive_directory_iterator");
}
BENCHMARK(BM_UsageWalkBesideBareListing)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
