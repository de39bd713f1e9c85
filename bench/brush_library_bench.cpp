// The brush library's two costs that grow with use: the pressure mapping every stroke
// sample passes, against the one std::pow a plain hand curve costs; and the start-up
// reload of the brushes imported earlier, against decoding their tips alone.

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
using orv::ui::CanvasPrincipalKind;
using orv::ui::PennelliImportatiSalvati;
using orv::ui::PennelloNellArchivio;
using orv::ui::PortfolioNamespace;

constexpr int kSamples = 4096;

// A general curve and the brush's own: the heaviest mapping a sample can meet.
void BM_PressureOfASampleBesidePow(benchmark::State& state) {
  orv::ImpostazioniBasePennello& base = orv::ImpostazioniBasePennello::instance();
  base.installaSalvataggio({});
  const QString brush = QStringLiteral("stamp.inker");
  base.impostaCurvaGenerale(orv::CurvaMano{0.3, 0.6, 0.6, 0.9});
  base.impostaCurva(brush, orv::CurvaMano{0.2, 0.1, 0.7, 0.5});
  const std::optional<QString> id = brush;
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    const auto mapped = Clock::now();
    double sum = 0;
    for (int i = 0; i < kSamples; ++i) sum += base.pressioneDelPennello(id, i / double(kSamples));
    const double mapping = orv::bench::secondsSince(mapped);
    const auto powed = Clock::now();
    double peer = 0;
    for (int i = 0; i < kSamples; ++i) peer += std::pow(i / double(kSamples), 1.6);
    const double pow = orv::bench::secondsSince(powed);
    if (!orv::bench::didWork(state, sum > 0 && peer > 0, "no pressure mapped")) break;
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(peer);
    sides.add(state, mapping, pow);
  }
  sides.report(state, "pressione", "pow");
  base.daJson(orv::Json::object());
}
BENCHMARK(BM_PressureOfASampleBesidePow)->UseManualTime()->Unit(benchmark::kMicrosecond);

QByteArray tipPng(int seed) {
  QImage tip(128, 128, QImage::Format_ARGB32);
  for (int y = 0; y < tip.height(); ++y)
    for (int x = 0; x < tip.width(); ++x) tip.setPixel(x, y, qRgba(0, 0, 0, (x * y + seed) % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  tip.save(&buffer, "PNG");
  return bytes;
}

// Fifty brushes imported in an earlier run, registered again as a new process does.
void BM_ReloadOfFiftyImportedBrushesBesideDecodingTheirTips(benchmark::State& state) {
  QTemporaryDir dir;
  const std::filesystem::path root(dir.path().toStdString());
  PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
  const std::optional<PennelliImportatiSalvati> store = PennelliImportatiSalvati::delloStudio(root);
  std::vector<QString> ids;
  std::vector<QByteArray> tips;
  for (int i = 0; i < 50; ++i) {
    ids.push_back(QStringLiteral("brush.import.%1").arg(i, 4, 16, QLatin1Char('0')));
    tips.push_back(tipPng(i));
    store->salva(ids.back(), PennelloNellArchivio{QStringLiteral("Ink %1").arg(i), tips.back(), std::nullopt,
                                                  QByteArray(R"({"spacing":0.2})")});
  }
  orv::BrushRegistry& registry = orv::BrushRegistry::instance();
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    for (const QString& id : ids) registry.removeById(id);
    const auto reloaded = Clock::now();
    const int count = QCoro::waitFor(orv::ui::ricaricaPennelliImportati(root));
    const double reload = orv::bench::secondsSince(reloaded);
    const auto decoded = Clock::now();
    int images = 0;
    for (const QByteArray& tip : tips) images += QImage::fromData(tip).isNull() ? 0 : 1;
    const double decode = orv::bench::secondsSince(decoded);
    if (!orv::bench::didWork(state, count == 50 && images == 50, "not every brush came back")) break;
    sides.add(state, reload, decode);
  }
  sides.report(state, "reload", "decode_tips");
  for (const QString& id : ids) registry.removeById(id);
  PortfolioNamespace::clear();
}
BENCHMARK(BM_ReloadOfFiftyImportedBrushesBesideDecodingTheirTips)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
