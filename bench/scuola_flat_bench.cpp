// The learning section's flat work against a 16.7 ms frame: saving a full notebook (its text
// and the write, beside the plain atomic write of the same bytes), fitting a long text to a
// narrow box (with the cache beside one plain Qt layout of it), and painting the ageing
// body plate (beside QPainter filling the same zone paths).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <chrono>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace {

using orv::bench::secondsSince;

std::vector<orv::ui::FoglioQuaderno> notebook() {
  std::vector<orv::ui::FoglioQuaderno> sheets;
  for (int f = 0; f < 100; ++f) {
    orv::ui::FoglioQuaderno sheet{.id = QStringLiteral("f1700000000000-%1").arg(f),
                                  .creato = 1700000000000 + f};
    sheet.pagina = QStringLiteral("1.%1").arg(f % 12 + 1);
    for (int s = 0; s < 50; ++s) {
      orv::ui::TrattoFoglio stroke;
      for (int p = 0; p < 20; ++p) stroke.emplace_back(0.01 * p + 0.001 * s, 0.5 + 0.003 * p * (s % 3));
      sheet.tratti.push_back(std::move(stroke));
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

// 100 sheets of 50 strokes: the notebook's whole text and its write by temporary file and
// rename in turn on the queue, beside writeFileAtomic of the same bytes. As in the studio,
// where a save follows a stroke, one stroke of one sheet is new before each save (outside
// the timing, as is the peer's text of it, made afresh). The two sides take
// turns going first, so neither always meets the disk just after the other's flush; the
// medians and minima are reported beside the means, as the disk's flush swings widely.
void BM_QuadernoCentoFogli(benchmark::State& state) {
  QTemporaryDir dir;
  orv::AtomicWriteQueue queue;
  auto ambiente = std::make_shared<orv::ui::AmbienteArchivioScuola>();
  ambiente->cartellaDocumenti = [&dir]() -> std::optional<std::filesystem::path> {
    return orv::fsPath(dir.path());
  };
  ambiente->preferenze = std::make_shared<orv::MemoryPreferences>();
  ambiente->coda = &queue;
  const orv::ui::ArchivioQuadernoFile archive(ambiente);
  std::vector<orv::ui::FoglioQuaderno> sheets = notebook();
  const std::filesystem::path peerFile = orv::fsPath(dir.path()) / "peer.json";
  QByteArray peerBytes;
  orv::AtomicWriteOptions options;
  options.keepBackup = false;
  // What the UI thread spends making the text before the write goes to the queue.
  double encoding = 0;
  const auto saveNotebook = [&] {
    const auto start = std::chrono::steady_clock::now();
    QFuture<void> write = archive.scrivi(sheets);
    encoding += secondsSince(start);
    while (!write.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QCoreApplication::processEvents();
    return secondsSince(start);
  };
  const auto writePeer = [&]() -> std::optional<double> {
    const auto start = std::chrono::steady_clock::now();
    if (!orv::writeFileAtomic(peerFile, peerBytes, options).ok()) return std::nullopt;
    return secondsSince(start);
  };
  orv::bench::SideBySide timing;
  qint64 bytes = 0;
  bool notebookFirst = true;
  int saves = 0;
  for (auto _ : state) {
    // The stroke drawn again a little further on, and the text the peer writes of it.
    orv::ui::TrattoFoglio& stroke = sheets[size_t(saves % 100)].tratti[size_t(saves / 100 % 50)];
    for (QPointF& p : stroke) p += QPointF(0.0001, 0.0001 * (saves % 7 - 3));
    ++saves;
    peerBytes = orv::ui::quadernoInJson(sheets).toUtf8();
    std::optional<double> peer;
    double subject = 0;
    if (notebookFirst) {
      subject = saveNotebook();
      peer = writePeer();
    } else {
      peer = writePeer();
      subject = saveNotebook();
    }
    notebookFirst = !notebookFirst;
    const std::optional<QByteArray> written = orv::readWholeFile(*archive.file().percorso());
    if (!orv::bench::didWork(state,
                             written && *written == peerBytes &&
                                 orv::ui::quadernoDaJson(QString::fromUtf8(*written)).size() == 100,
                             "the notebook was not written whole"))
      break;
    if (!orv::bench::didWork(state, peer.has_value(), "the peer write failed")) break;
    bytes = written->size();
    timing.add(state, subject, *peer);
  }
  timing.reportSpread(state, "salva_quaderno", "write_file_atomic");
  state.counters["encode_ms"] = encoding / static_cast<double>(state.iterations()) * 1e3;
  state.counters["kB"] = double(bytes) / 1024;
  state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_QuadernoCentoFogli)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 60-word text at base 40 in a 50 px box: fitted through the cache of sizes, beside
// one plain QTextLayout of the whole text.
void BM_AdattaSessantaParole(benchmark::State& state) {
  QStringList words;
  for (int i = 0; i < 60; ++i) words << QStringLiteral("parola%1").arg(i * 37 % 100);
  const QString text = words.join(QLatin1Char(' '));
  orv::TextStyle style;
  style.fontSize = 40;
  orv::ui::GrandezzeSenzaParoleSpezzate cache;
  const double first = orv::ui::grandezzaSenzaParoleSpezzate(text, style, 1, 50);
  orv::bench::SideBySide timing;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const double size = cache.grandezza(text, style, 1, 50);
    const double subject = secondsSince(start);
    if (!orv::bench::didWork(state, size == first && size < 40, "the cache answered another size")) break;
    start = std::chrono::steady_clock::now();
    QTextLayout layout(text, style.font());
    layout.beginLayout();
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(50);
    }
    layout.endLayout();
    benchmark::DoNotOptimize(layout.lineCount());
    timing.add(state, subject, secondsSince(start));
  }
  timing.report(state, "adatta_con_cache", "un_qtextlayout");
  state.counters["senza_cache_ms"] = [&] {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(orv::ui::grandezzaSenzaParoleSpezzate(text, style, 1, 50));
    return secondsSince(start) * 1e3;
  }();
}
BENCHMARK(BM_AdattaSessantaParole)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The ageing plate at 1200 x 900 through the canvas, beside QPainter filling the same
// zone polygons of both figures.
void BM_TavolaInvecchia1200x900(benchmark::State& state) {
  const QSize size(1200, 900);
  auto lit = std::make_shared<orv::ui::OsservaZona>();
  const orv::ui::CorpoPainter painter(0xFF2563EB, QStringLiteral("Davanti"), QStringLiteral("Dietro"),
                                      orv::ui::ModoCorpo::invecchia, lit);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QImage peerImage(size, QImage::Format_ARGB32_Premultiplied);
  orv::bench::SideBySideWithCpu timing;
  for (auto _ : state) {
    image.fill(Qt::white);
    const orv::bench::WallAndProcess tavola = orv::bench::wallAndProcessOf([&] {
      orv::QPainterCanvas canvas(image);
      painter.paint(canvas, QSizeF(size));
    });
    const QPoint ankle = (orv::ui::origineFigura(orv::ui::VistaCorpo::davanti, 1200, 900) +
                          QPointF(0.055, 0.93) * orv::ui::scalaFigura(900))
                             .toPoint();
    if (!orv::bench::didWork(state, image.pixel(ankle) != 0xFFFFFFFFu, "the plate painted no zone")) break;
    peerImage.fill(Qt::white);
    const orv::bench::WallAndProcess poligoni = orv::bench::wallAndProcessOf([&] {
      QPainter qp(&peerImage);
      qp.setRenderHint(QPainter::Antialiasing);
      qp.setPen(Qt::NoPen);
      qp.setBrush(QColor(37, 99, 235, 128));
      for (const orv::ui::VistaCorpo vista : {orv::ui::VistaCorpo::davanti, orv::ui::VistaCorpo::dietro}) {
        const QPointF origin = orv::ui::origineFigura(vista, 1200, 900);
        const double scale = orv::ui::scalaFigura(900);
        for (const auto& [zona, polygons] : orv::ui::zoneDi(vista)) {
          for (const orv::ui::Poligono& polygon : polygons) {
            QPolygonF shape;
            for (const QPointF& p : polygon) shape << origin + p * scale;
            qp.drawPolygon(shape);
          }
        }
      }
    });
    timing.add(state, tavola, poligoni);
  }
  timing.report(state, "tavola_invecchia", "qpainter_poligoni");
  state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_TavolaInvecchia1200x900)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
