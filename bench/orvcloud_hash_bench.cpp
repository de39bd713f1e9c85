// The maker's cloud engine hashes every blob of a project before each upload through its
// cache: cold (the cache emptied, so every file is read and hashed) and warm (modification
// time and size unchanged, so the hash is taken from the cache), each beside
// QCryptographicHash over the same bytes already in memory, in MB/s. Cold should be about
// as fast as the bare hash; warm at least a hundred times faster.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// 40 blobs of 1 MiB, as the images of a large project.
struct Blobs {
  QTemporaryDir dir;
  std::vector<fs::path> files;
  std::vector<QByteArray> bytes;
  qint64 total = 0;

  bool make() {
    for (int i = 0; i < 40; ++i) {
      QByteArray data(1 << 20, '\0');
      for (qsizetype b = 0; b < data.size(); ++b) data[b] = char((b * 31 + i * 7) & 0xFF);
      const fs::path file = fs::path(dir.path().toStdU16String()) / ("blob" + std::to_string(i) + ".png");
      QFile out(QString::fromStdU16String(file.u16string()));
      if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) return false;
      files.push_back(file);
      total += data.size();
      bytes.push_back(std::move(data));
    }
    return true;
  }
};

// Hashes every file through the engine and the same bytes bare, and checks both agree.
void hashBesideBare(benchmark::State& state, bool warm) {
  Blobs blobs;
  if (!blobs.make()) return state.SkipWithError("no fixture");
  orv::ui::OrvCloudSyncEngine::_svuotaCacheHash();
  for (const fs::path& file : blobs.files) orv::ui::OrvCloudSyncEngine::_hashDiFile(file);
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    if (!warm) orv::ui::OrvCloudSyncEngine::_svuotaCacheHash();
    std::vector<QString> engine;
    Clock::time_point start = Clock::now();
    for (const fs::path& file : blobs.files)
      engine.push_back(orv::ui::OrvCloudSyncEngine::_hashDiFile(file).value_or(QString()));
    const double subject = orv::bench::secondsSince(start);
    std::vector<QString> bare;
    start = Clock::now();
    for (const QByteArray& data : blobs.bytes)
      bare.push_back(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
    const double peer = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, engine == bare && engine.front().size() == 64, "the hashes differ"))
      break;
    pair.add(state, subject, peer);
  }
  pair.report(state, warm ? "cache_warm" : "cache_cold", "qcryptographichash");
  state.SetBytesProcessed(state.iterations() * blobs.total);
  state.counters["MB_per_s"] =
      benchmark::Counter(double(blobs.total) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HashCold(benchmark::State& state) {
  hashBesideBare(state, false);
}
BENCHMARK(BM_HashCold)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HashWarm(benchmark::State& state) {
  hashBesideBare(state, true);
}
// The bare hash beside it takes a thousand times longer than a warm pass: a fixed count of
// iterations keeps the run short.
BENCHMARK(BM_HashWarm)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
