// Layered picture file: writing and reading canvas-sized layers at export size. The write
// of 10 A4 layers is timed side by side with ImageMagick writing the same layers (and their
// composite over white) as a run-length coded PSD, in this process through Magick++ when
// it is installed; without it only ours runs and the label says so. The read of the same
// file is timed beside psd-tools reading it in a python3 process (its clock inside the
// process, after its start and imports); without python3 and psd-tools only ours runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/file/file_a_livelli.h"
#include "orv_design_core/src/file/file_a_livelli_corse.h"

#ifdef ORV_HAVE_MAGICKPP
#include <Magick++.h>
#endif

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

// The canvas size and layer count a layered picture file's header and layer section
// state; nothing when the bytes are not such a file.
struct PsdShape {
  int w = 0;
  int h = 0;
  int layers = 0;
};
std::optional<PsdShape> psdShape(const char* bytes, qint64 size) {
  const auto u32 = [&](qint64 at) {
    return at + 4 <= size ? (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
                                (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]))
                          : 0u;
  };
  if (size < 26 || QByteArray(bytes, 4) != "8BPS") return std::nullopt;
  PsdShape shape{int(u32(18)), int(u32(14)), 0};
  qint64 at = 26;
  at += 4 + u32(at);  // colour mode data
  at += 4 + u32(at);  // image resources
  at += 8;            // layer and mask section length, layer info length
  if (at + 2 > size) return std::nullopt;
  shape.layers = std::abs(qint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1])));
  return shape;
}

#ifdef ORV_HAVE_MAGICKPP
// ImageMagick's pixel cache caps, raised for this process before ImageMagick starts: the
// stock policy holds less than ten A4 layers in memory and would page them to disk.
bool startImageMagick(const QString& policyFolder) {
  static const bool started = [&] {
    QFile policy(policyFolder + QStringLiteral("/policy.xml"));
    if (!policy.open(QIODevice::WriteOnly) ||
        policy.write("<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                     "</policymap>\n") < 0)
      return false;
    policy.close();
    qputenv("MAGICK_CONFIGURE_PATH", policyFolder.toLocal8Bit());
    Magick::InitializeMagick(nullptr);
    return Magick::ResourceLimits::memory() >= (MagickCore::MagickSizeType(1) << 31);
  }();
  return started;
}

// One layer as ImageMagick holds it once decoded: the pixels of the layer's visible box,
// placed at the box's offset on the canvas.
Magick::Image croppedLayer(const orv::LivelloFile& layer, int w, int h) {
  const orv::RiquadroLivello box = orv::riquadroVisibile(layer.rgba, w, h);
  QByteArray pixels;
  pixels.reserve(qint64(box.larghezza()) * box.altezza() * 4);
  for (int y = box.top; y < box.bottom; ++y)
    pixels.append(layer.rgba.constData() + (qint64(y) * w + box.left) * 4, qint64(box.larghezza()) * 4);
  Magick::Image image(size_t(box.larghezza()), size_t(box.altezza()), "RGBA", Magick::CharPixel,
                      pixels.constData());
  image.depth(8);
  image.page(Magick::Geometry(size_t(w), size_t(h), box.left, box.top));
  image.label(layer.nome.toStdString());
  return image;
}
#endif

// Ours writes the file of 10 A4 layers from their canvas-sized pixels; ImageMagick,
// through its C++ interface in this process, from the same layers already decoded and
// cut to the boxes ours finds: it flattens them over white and writes the composite and
// the layers as a run-length coded PSD into memory. Both use every core (ImageMagick
// through OpenMP, ours through the worker pool) and no file or process is involved.
// Each iteration reads both files' headers back: canvas size and ten layers.
void BM_WriteTenA4LayersAgainstImageMagick(benchmark::State& state) {
  constexpr int kW = 3508, kH = 2480, kLayers = 10;
  const auto input = layers(kLayers, kW, kH);
  const auto wroteTheLayers = [&](const char* bytes, qint64 size) {
    const std::optional<PsdShape> shape = psdShape(bytes, size);
    return shape && shape->w == kW && shape->h == kH && shape->layers == kLayers &&
           size > qint64(kW) * kH / 8;
  };
#ifdef ORV_HAVE_MAGICKPP
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  static QTemporaryDir policyFolder;
  if (!startImageMagick(policyFolder.path())) {
    state.SkipWithError("ImageMagick's pixel cache could not be raised above 2 GiB");
    return;
  }
  std::vector<Magick::Image> theirLayers;
  for (const orv::LivelloFile& layer : input) theirLayers.push_back(croppedLayer(layer, kW, kH));
  theirLayers.front().backgroundColor(Magick::Color("white"));
  const auto theirWrite = [&](Magick::Blob& blob) {
    Magick::Image composite;
    Magick::flattenImages(&composite, theirLayers.begin(), theirLayers.end());
    composite.matte(false);
    std::vector<Magick::Image> list{composite};
    list.insert(list.end(), theirLayers.begin(), theirLayers.end());
    list.front().magick("PSD");
    list.front().compressType(Magick::RLECompression);
    Magick::writeImages(list.begin(), list.end(), &blob);
  };
  // Each side writes once before the timing, so neither's first run (its threads started,
  // its first pages taken) is timed, and the two take turns going first.
  Magick::Blob warm;
  theirWrite(warm);
  orv::bench::SideBySide times;
  bool oursFirst = true;
#endif
  benchmark::DoNotOptimize(orv::scriviFileALivelli(kW, kH, input));
  for (auto _ : state) {
    std::optional<QByteArray> file;
    const auto ourWrite = [&] { return secondsOf([&] { file = orv::scriviFileALivelli(kW, kH, input); }); };
#ifdef ORV_HAVE_MAGICKPP
    Magick::Blob blob;
    double s = 0, theirs = 0;
    if (oursFirst) {
      s = ourWrite();
      theirs = secondsOf([&] { theirWrite(blob); });
    } else {
      theirs = secondsOf([&] { theirWrite(blob); });
      s = ourWrite();
    }
    oursFirst = !oursFirst;
#else
    const double s = ourWrite();
#endif
    if (!orv::bench::didWork(state, file && wroteTheLayers(file->constData(), file->size()),
                             "our file does not hold the ten layers"))
      break;
#ifdef ORV_HAVE_MAGICKPP
    if (!orv::bench::didWork(state,
                             wroteTheLayers(static_cast<const char*>(blob.data()), qint64(blob.length())),
                             "ImageMagick's file does not hold the ten layers"))
      break;
    times.add(state, s, theirs);
#else
    state.SetIterationTime(s);
#endif
  }
#ifdef ORV_HAVE_MAGICKPP
  times.report(state, "ours", "imagemagick");
  // Above 1 ours is faster; the label prints after the counters.
  const double ratio = state.counters["ratio"];
  state.SetLabel("imagemagick_over_ours=" + std::to_string(ratio > 0 ? 1 / ratio : 0));
#else
  state.SetLabel("ImageMagick's C++ interface absent: comparison skipped, ours only");
#endif
}
BENCHMARK(BM_WriteTenA4LayersAgainstImageMagick)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// psd-tools opens the file from memory and decodes every layer's pixels (its box, as a
// picture); it prints its seconds, the layers it decoded and the canvas size.
constexpr const char* kPsdToolsRead = R"(import io, sys, time
from psd_tools import PSDImage
data = open(sys.argv[1], 'rb').read()
start = time.perf_counter()
psd = PSDImage.open(io.BytesIO(data))
decoded = [layer.topil() for layer in psd]
seconds = time.perf_counter() - start
print(seconds, sum(1 for d in decoded if d is not None and d.size[0] > 0), psd.width, psd.height)
)";

// Ours reads the file of 10 A4 layers back into canvas-sized pixels, each layer placed on
// its canvas; psd-tools decodes the same file's layers to pictures of their boxes. Each
// iteration checks that both read ten layers of the canvas, ours with the written pixels.
void BM_ReadTenA4LayersAgainstPsdTools(benchmark::State& state) {
  constexpr int kW = 3508, kH = 2480, kLayers = 10;
  const auto input = layers(kLayers, kW, kH);
  const QByteArray file = *orv::scriviFileALivelli(kW, kH, input);
  const QString python =
      QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("dieci_livelli.psd"));
  QFile out(path);
  const bool written = out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
  out.close();
  const auto psdTools = [&]() -> std::optional<double> {
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromLatin1(kPsdToolsRead), path});
    if (!process.waitForFinished(300000) || process.exitCode() != 0) return std::nullopt;
    const QList<QByteArray> said = process.readAllStandardOutput().trimmed().split(' ');
    if (said.size() != 4 || said[1].toInt() != kLayers || said[2].toInt() != kW || said[3].toInt() != kH)
      return std::nullopt;
    return said[0].toDouble();
  };
  // psd-tools' first run is the check that it is there; ours reads once before the timing
  // too, so neither side's first run (its threads started, its first pages taken) is timed.
  const bool withPeer = written && !python.isEmpty() && psdTools().has_value();
  benchmark::DoNotOptimize(orv::leggiFileALivelli(file));
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::optional<orv::FileALivelli> read;
    const double s = secondsOf([&] { read = orv::leggiFileALivelli(file); });
    const bool same =
        read && read->livelli.size() == size_t(kLayers) &&
        std::equal(input.begin(), input.end(), read->livelli.begin(),
                   [](const orv::LivelloFile& a, const orv::LivelloFile& b) { return a.rgba == b.rgba; });
    if (!orv::bench::didWork(state, same, "our read did not give back the ten layers")) break;
    if (!withPeer) {
      state.SetIterationTime(s);
      continue;
    }
    const std::optional<double> theirs = psdTools();
    if (!orv::bench::didWork(state, theirs.has_value(), "psd-tools did not read the ten layers")) break;
    times.add(state, s, *theirs);
  }
  if (!withPeer) {
    state.SetLabel("python3 with psd-tools absent: comparison skipped, ours only");
    return;
  }
  times.report(state, "ours", "psd_tools");
  // Above 1 ours is faster; the label prints after the counters.
  const double ratio = state.counters["ratio"];
  state.SetLabel("psd_tools_over_ours=" + std::to_string(ratio > 0 ? 1 / ratio : 0));
}
BENCHMARK(BM_ReadTenA4LayersAgainstPsdTools)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
