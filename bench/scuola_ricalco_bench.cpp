// A tracing judged as the exercise judges every stroke end: 3,000 guide samples against
// 5,000 ink samples at a tolerance of 13.6 px, beside the plain loop over every pair of
// samples that gives the same two shares and, where OpenCV is installed, its FLANN k-d tree
// asked for the nearest point within the tolerance (the tree built each iteration, as a
// stroke end has new ink). And the sheet the coach is sent, 20 strokes of 200 points drawn
// and encoded on a worker, beside encoding the same picture alone.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <cmath>

#if defined(ORV_HAVE_OPENCV)
#include <opencv2/flann.hpp>
#endif

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_conti.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_esito.h"

namespace {

using orv::bench::secondsSince;
using orv::ui::TrattoPx;

// Ten guide lines 1,200 px long, 40 apart: 300 samples each.
std::vector<TrattoPx> guide() {
  std::vector<TrattoPx> linee;
  for (int i = 0; i < 10; ++i) linee.push_back({{0, 20.0 + 40 * i}, {1196, 20.0 + 40 * i}});
  return linee;
}

// Sixteen strokes wandering about the lines, each some 315 samples long.
std::vector<TrattoPx> inchiostro() {
  std::vector<TrattoPx> tratti;
  for (int i = 0; i < 16; ++i) {
    TrattoPx tratto;
    for (int k = 0; k < 505; ++k)
      tratto.emplace_back(2.4 * k, 20.0 + 40 * (i % 10) + 18 * std::sin(k * 0.05 + i));
    tratti.push_back(std::move(tratto));
  }
  return tratti;
}

double quotaACoppie(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double t) {
  if (a.empty() || b.empty()) return 0;
  int vicini = 0;
  for (const QPointF& p : a) {
    for (const QPointF& q : b) {
      const double dx = p.x() - q.x();
      const double dy = p.y() - q.y();
      if (dx * dx + dy * dy <= t * t) {
        ++vicini;
        break;
      }
    }
  }
  return double(vicini) / double(a.size());
}

using Quota = double (*)(const std::vector<QPointF>&, const std::vector<QPointF>&, double);

// The tracing judged beside the same two shares counted by `quota`, which must agree with
// ours to within `scarto`.
void valutaAccanto(benchmark::State& state, Quota quota, double scarto, const char* peer) {
  const std::vector<TrattoPx> linee = guide();
  const std::vector<TrattoPx> tratti = inchiostro();
  const double lato = 400;  // a tolerance of 13.6 px
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const orv::ui::EsitoRicalco esito = orv::ui::valutaRicalco(linee, tratti, lato);
    const double subject = secondsSince(start);
    start = std::chrono::steady_clock::now();
    const std::vector<QPointF> suGuide = orv::ui::campiona(linee);
    const std::vector<QPointF> suInchiostro = orv::ui::campiona(tratti);
    const double copertura = quota(suGuide, suInchiostro, 13.6);
    const double precisione = quota(suInchiostro, suGuide, 13.6);
    const double altro = secondsSince(start);
    if (!orv::bench::didWork(state,
                             suGuide.size() >= 3000 && suInchiostro.size() >= 5000 &&
                                 std::abs(esito.copertura - copertura) <= scarto &&
                                 std::abs(esito.precisione - precisione) <= scarto && copertura > 0.2 &&
                                 copertura < 1 && precisione > 0.2 && precisione < 1,
                             "the shares differ from the peer's or the samples are short"))
      break;
    timing.add(state, subject, altro);
  }
  timing.report(state, "valuta_ricalco", peer);
}

void BM_ValutaRicalco(benchmark::State& state) {
  valutaAccanto(state, quotaACoppie, 0, "pair_loop");
}
BENCHMARK(BM_ValutaRicalco)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

#if defined(ORV_HAVE_OPENCV)
// The share of `a` with a point of `b` within `t`: each point of `a` asks FLANN's k-d trees
// of `b` for its nearest point. Four trees with a budget of checks past the points' number
// find every neighbour here; FLANN's one-tree exact mode misses some among the guides'
// many equal coordinates.
double quotaFlann(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double t) {
  if (a.empty() || b.empty()) return 0;
  const auto matrice = [](const std::vector<QPointF>& punti) {
    cv::Mat m(int(punti.size()), 2, CV_32F);
    for (int i = 0; i < m.rows; ++i) {
      m.at<float>(i, 0) = float(punti[size_t(i)].x());
      m.at<float>(i, 1) = float(punti[size_t(i)].y());
    }
    return m;
  };
  const cv::Mat base = matrice(b);
  cv::flann::Index albero(base, cv::flann::KDTreeIndexParams(4), cvflann::FLANN_DIST_L2);
  cv::Mat indici;
  cv::Mat distanze;
  albero.knnSearch(matrice(a), indici, distanze, 1, cv::flann::SearchParams(1 << 20));
  int vicini = 0;
  // L2 here is the squared distance.
  for (int i = 0; i < distanze.rows; ++i) vicini += distanze.at<float>(i, 0) <= t * t ? 1 : 0;
  return double(vicini) / double(a.size());
}

void BM_ValutaRicalcoFlann(benchmark::State& state) {
  // The tree compares single-precision distances: a point right at the tolerance may fall
  // either way, so the shares need only agree to a few points in a thousand.
  valutaAccanto(state, quotaFlann, 0.002, "flann_kdtree");
}
BENCHMARK(BM_ValutaRicalcoFlann)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

// Twenty strokes of 200 points across the unit sheet.
std::vector<orv::ui::TrattoFoglio> foglio() {
  std::vector<orv::ui::TrattoFoglio> tratti;
  for (int i = 0; i < 20; ++i) {
    orv::ui::TrattoFoglio tratto;
    for (int k = 0; k < 200; ++k)
      tratto.emplace_back(0.05 + 0.9 * k / 199.0, 0.05 + 0.045 * i + 0.02 * std::sin(k * 0.1 + i));
    tratti.push_back(std::move(tratto));
  }
  return tratti;
}

void BM_PngFoglio(benchmark::State& state) {
  const std::vector<orv::ui::TrattoFoglio> tratti = foglio();
  const QImage disegnato = QImage::fromData(orv::ui::pngFoglio(tratti, 768), "PNG");
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const QByteArray png = QtConcurrent::run([&tratti] { return orv::ui::pngFoglio(tratti, 768); }).result();
    const double subject = secondsSince(start);
    start = std::chrono::steady_clock::now();
    const QByteArray soloPng = QtConcurrent::run([&disegnato] {
                                 QByteArray bytes;
                                 QBuffer buffer(&bytes);
                                 buffer.open(QIODevice::WriteOnly);
                                 disegnato.save(&buffer, "PNG");
                                 return bytes;
                               }).result();
    const double peer = secondsSince(start);
    const QImage letto = QImage::fromData(png, "PNG");
    if (!orv::bench::didWork(state,
                             letto.size() == QSize(768, 768) && !soloPng.isEmpty() &&
                                 letto.convertToFormat(disegnato.format()) == disegnato &&
                                 letto.pixel(10, 10) == 0xFFFFFFFFu,
                             "the sheet is not the 768 picture of the strokes"))
      break;
    timing.add(state, subject, peer);
  }
  state.counters["png_bytes"] = double(orv::ui::pngFoglio(tratti, 768).size());
  timing.report(state, "png_foglio", "qimage_save_png");
}
BENCHMARK(BM_PngFoglio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
