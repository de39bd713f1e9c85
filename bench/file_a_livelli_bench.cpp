// Layered picture file: writing and reading canvas-sized layers at export size. The write
// of 10 A4 layers is timed side by side with ImageMagick's convert writing the same layers
// (and their composite over white) as a run-length coded PSD, when convert is ImageMagick;
// its time includes starting and reading the raw layers from a memory-backed folder. Both
// use every core: ImageMagick through OpenMP, ours through the worker pool.
// Without it only ours runs and the label says so.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/file/file_a_livelli.h"

namespace {

// A layer with a soft blob of ink in its middle and noise along one edge, so rows mix
// runs and literals as drawn layers do.
orv::LivelloFile drawnLayer(int w, int h, int seed) {
  QByteArray rgba(qint64(w) * h * 4, '\0');
  QRandomGenerator random(seed);
  for (int y = h / 4; y < h * 3 / 4; ++y) {
    for (int x = w / 4; x < w * 3 / 4; ++x) {
      char* p = rgba.data() + (qint64(y) * w + x) * 4;
      p[0] = char(seed * 40);
      p[1] = char((x / 64) * 8);
      p[2] = char((y / 64) * 8);
      p[3] = char(x % 97 < 60 ? 255 : random.bounded(256));
    }
  }
  return {QStringLiteral("Livello %1").arg(seed), rgba, 1.0, true, orv::ImageBlendMode::normal};
}

std::vector<orv::LivelloFile> layers(int count, int w, int h) {
  std::vector<orv::LivelloFile> out;
  for (int i = 0; i < count; ++i) out.push_back(drawnLayer(w, h, i + 1));
  return out;
}

void BM_WriteLayers(benchmark::State& state) {
  const int w = int(state.range(1)), h = int(state.range(2));
  const auto input = layers(int(state.range(0)), w, h);
  for (auto _ : state) {
    const std::optional<QByteArray> file = orv::scriviFileALivelli(w, h, input);
    if (!orv::bench::didWork(state, file && file->size() > qint64(w) * h / 8, "no file was written")) break;
  }
  state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4 * state.range(0));
}
BENCHMARK(BM_WriteLayers)->Args({3, 3840, 2160})->Args({10, 3508, 2480})->Unit(benchmark::kMillisecond);

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// convert, when it is ImageMagick's.
QString imageMagickConvert() {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty()) return {};
  QProcess probe;
  probe.start(convert, {QStringLiteral("-version")});
  if (!probe.waitForFinished(20000)) return {};
  return probe.readAllStandardOutput().contains("ImageMagick") ? convert : QString();
}

void BM_WriteTenA4LayersAgainstImageMagick(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  constexpr int kW = 3508, kH = 2480, kLayers = 10;
  const auto input = layers(kLayers, kW, kH);
  const QString convert = imageMagickConvert();
  const QString base =
      QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  QTemporaryDir folder(base + QStringLiteral("/file_a_livelli_bench_XXXXXX"));
  QStringList arguments = {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(kW).arg(kH),
                           QStringLiteral("-depth"), QStringLiteral("8")};
  for (int i = 0; !convert.isEmpty() && i < kLayers; ++i) {
    QFile raw(folder.filePath(QStringLiteral("%1.rgba").arg(i)));
    if (!raw.open(QIODevice::WriteOnly) || raw.write(input[size_t(i)].rgba) != input[size_t(i)].rgba.size()) {
      state.SkipWithError("the raw layers could not be written for ImageMagick");
      return;
    }
    arguments << QStringLiteral("rgba:") + raw.fileName();
  }
  // The stock policy caps ImageMagick's pixel cache below ten layers of this size; a
  // policy of the run's own raises the caps for this one process.
  QFile policy(folder.filePath(QStringLiteral("policy.xml")));
  if (!convert.isEmpty() && (!policy.open(QIODevice::WriteOnly) ||
                             policy.write("<policymap>\n"
                                          "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                                          "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                                          "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                                          "</policymap>\n") < 0)) {
    state.SkipWithError("ImageMagick's policy could not be written");
    return;
  }
  policy.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), folder.path());
  const QString out = folder.filePath(QStringLiteral("out.psd"));
  arguments << QStringLiteral("(") << QStringLiteral("-clone") << QStringLiteral("0--1")
            << QStringLiteral("-background") << QStringLiteral("white") << QStringLiteral("-flatten")
            << QStringLiteral(")") << QStringLiteral("-insert") << QStringLiteral("0")
            << QStringLiteral("-compress") << QStringLiteral("RLE") << out;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    std::optional<QByteArray> file;
    const double s = secondsOf([&] { file = orv::scriviFileALivelli(kW, kH, input); });
    state.SetIterationTime(s);
    ours += s;
    if (!orv::bench::didWork(state, file && file->size() > qint64(kW) * kH / 8, "no file was written")) break;
    if (convert.isEmpty()) continue;
    QFile::remove(out);
    bool finished = false;
    theirs += secondsOf([&] {
      QProcess process;
      process.setProcessEnvironment(environment);
      process.start(convert, arguments);
      finished = process.waitForFinished(600000) && process.exitCode() == 0;
    });
    if (!orv::bench::didWork(state, finished && QFile(out).size() > qint64(kW) * kH / 8,
                             "ImageMagick wrote no file"))
      break;
  }
  const double runs = double(state.iterations());
  state.counters["ours_ms"] = ours * 1000 / runs;
  if (convert.isEmpty()) {
    state.SetLabel("ImageMagick absent: comparison skipped, ours only");
    return;
  }
  state.counters["imagemagick_ms"] = theirs * 1000 / runs;
  // Above 1 ours is faster; the label prints after the counters.
  state.SetLabel("ours_over_imagemagick=" + std::to_string(ours > 0 ? theirs / ours : 0));
}
BENCHMARK(BM_WriteTenA4LayersAgainstImageMagick)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ReadLayers(benchmark::State& state) {
  const int w = int(state.range(1)), h = int(state.range(2));
  const QByteArray file = *orv::scriviFileALivelli(w, h, layers(int(state.range(0)), w, h));
  for (auto _ : state) {
    const std::optional<orv::FileALivelli> read = orv::leggiFileALivelli(file);
    if (!orv::bench::didWork(state, read.has_value(), "the file was not read")) break;
  }
  state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4 * state.range(0));
}
BENCHMARK(BM_ReadLayers)->Args({3, 3840, 2160})->Args({10, 3508, 2480})->Unit(benchmark::kMillisecond);

}  // namespace
