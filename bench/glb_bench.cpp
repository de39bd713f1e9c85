// The body mesh GLB reader and writer on a scan-like mesh of about 40 MB (a 780 x 780 grid of
// vertices with normals and texture coordinates, two triangles a cell, a 4 MB image), side
// by side with assimp's import of the same bytes without post-processing and with a plain
// copy of the file's BIN chunk (the least any reader does), and the writer beside assimp's
// "glb2" export of that import. Each iteration checks the vertex and triangle counts.

#include <benchmark/benchmark.h>

#include <assimp/scene.h>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/corpo/glb_maglia.h"

namespace {

constexpr int kLato = 780;

const orv::MagliaGlbPtr& scansione() {
  static const orv::MagliaGlbPtr m = [] {
    std::vector<float> p, n, uv;
    std::vector<std::int32_t> idx;
    for (int y = 0; y < kLato; ++y) {
      for (int x = 0; x < kLato; ++x) {
        const double a = 6.283185 * x / (kLato - 1);
        p.insert(p.end(), {float(0.2 * std::cos(a)), float(1.7 * y / (kLato - 1)), float(0.2 * std::sin(a))});
        n.insert(n.end(), {float(std::cos(a)), 0.0f, float(std::sin(a))});
        uv.insert(uv.end(), {float(x) / (kLato - 1), float(y) / (kLato - 1)});
        if (x + 1 < kLato && y + 1 < kLato) {
          const std::int32_t i = y * kLato + x;
          idx.insert(idx.end(), {i, i + kLato, i + 1, i + 1, i + kLato, i + kLato + 1});
        }
      }
    }
    QByteArray immagine(4 << 20, '\0');
    std::mt19937 rng(7);
    for (char& c : immagine) c = char(rng());
    return orv::MagliaGlb::crea(std::move(p), std::move(n), std::move(uv), std::move(idx), immagine,
                                QStringLiteral("image/png"), true);
  }();
  return m;
}

const QByteArray& file() {
  static const QByteArray f = orv::scriviMagliaGlb(*scansione());
  return f;
}

void BM_LeggiMagliaGlb(benchmark::State& state) {
  const QByteArray& f = file();
  std::uint32_t lunghezzaJson;
  std::memcpy(&lunghezzaJson, f.constData() + 12, 4);
  const char* bin = f.constData() + 28 + lunghezzaJson;
  const std::size_t lunghezzaBin = std::size_t(f.size()) - 28 - lunghezzaJson;
  orv::bench::SideBySide assimp;
  double copiaTotale = 0, nostroTotale = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const orv::MagliaGlbPtr m = orv::leggiMagliaGlb(f);
    const double nostro = orv::bench::secondsSince(t);
    t = std::chrono::steady_clock::now();
    Assimp::Importer importer;
    const aiScene* scena = importer.ReadFileFromMemory(f.constData(), std::size_t(f.size()), 0, "glb");
    const double loro = orv::bench::secondsSince(t);
    t = std::chrono::steady_clock::now();
    std::vector<char> copiato(bin, bin + lunghezzaBin);
    const double copiare = orv::bench::secondsSince(t);
    benchmark::DoNotOptimize(copiato.data());
    if (!orv::bench::didWork(state,
                             m->vertexCount() == std::size_t(kLato) * kLato && scena &&
                                 scena->mNumMeshes == 1 &&
                                 scena->mMeshes[0]->mNumVertices == m->vertexCount() &&
                                 scena->mMeshes[0]->mNumFaces == m->triangleCount(),
                             "the readers read another mesh")) {
      break;
    }
    assimp.add(state, nostro, loro);
    nostroTotale += nostro;
    copiaTotale += copiare;
  }
  assimp.report(state, "leggiMagliaGlb", "assimp");
  state.counters["peer_copy_bin_us"] = copiaTotale / double(state.iterations()) * 1e6;
  state.counters["ratio_copy_bin"] = nostroTotale / copiaTotale;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * f.size());
}
BENCHMARK(BM_LeggiMagliaGlb)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ScriviMagliaGlb(benchmark::State& state) {
  Assimp::Importer importer;
  const aiScene* scena =
      importer.ReadFileFromMemory(file().constData(), std::size_t(file().size()), 0, "glb");
  if (!orv::bench::didWork(state, scena != nullptr, "assimp read nothing")) return;
  orv::bench::SideBySide assimp;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const QByteArray nostro = orv::scriviMagliaGlb(*scansione());
    const double noi = orv::bench::secondsSince(t);
    t = std::chrono::steady_clock::now();
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(scena, "glb2");
    const double loro = orv::bench::secondsSince(t);
    if (!orv::bench::didWork(state, nostro.size() == file().size() && blob && blob->size > 0,
                             "a writer wrote another file")) {
      break;
    }
    assimp.add(state, noi, loro);
  }
  assimp.report(state, "scriviMagliaGlb", "assimp");
}
BENCHMARK(BM_ScriviMagliaGlb)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
