// The course plates' costs. One consent plate painted at 1600 × 900 (its twelve labels
// fitted to one common size, check boxes, crosses), beside QPainter::drawText of the same
// labels at their fitted sizes: a frame is 16.7 ms, and the ratio says what the fitting and
// the drawing add to bare text. Then a 2400 × 1600 WebP page illustration decoded straight
// at its 600 × 400 box as the carousel reads it (readImageScaled: the lossy picture's Y′CbCr
// planes decoded without the deblocking filter, shrunk by 4 × 4 and 2 × 2 boxes, and only the
// result turned into RGB), beside a full decode followed by QImage::scaled;
// QImageReader::setScaledSize is timed too, since Qt's WebP handler decodes whole before it
// scales. The VP8 decode of every pixel stays, one thread long, whatever follows it: with
// libwebp at hand its planes decoded alone (no filter, no colour) are timed too, the least
// any read of the whole picture costs, and their share of the peer is the lowest ratio the
// scaled read could reach.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <chrono>
#include <cstdlib>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_mestiere.h"
#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/scaled_image.h"

#ifdef ORV_HAVE_LIBWEBP
#include <webp/decode.h>
#endif

namespace {

using orv::bench::secondsSince;

orv::ui::ConsensoPainter piattoConsenso() {
  return orv::ui::ConsensoPainter(
      0xFFBE123C, QStringLiteral("Consenso firmato"), QStringLiteral("Quando fermarsi"),
      {QStringLiteral("Documento e maggiore età verificati"), QStringLiteral("Allergie e farmaci chiesti"),
       QStringLiteral("Disegno, misura e zona approvati"), QStringLiteral("Cura e rischi spiegati"),
       QStringLiteral("Firma e data sul foglio")},
      {QStringLiteral("Cliente ubriaco o alterato"), QStringLiteral("Pelle irritata o ferita nella zona"),
       QStringLiteral("Malessere, svenimento, febbre"), QStringLiteral("Cliente che cambia idea"),
       QStringLiteral("Minorenne senza consenso valido")});
}

void BM_PiattoConsenso(benchmark::State& state) {
  orv::ui::loadChromeFonts();
  const QSizeF taglia(1600, 900);
  const orv::ui::ConsensoPainter pittore = piattoConsenso();
  const double comune = pittore.grandezzaComune(taglia);
  QImage piatto(1600, 900, QImage::Format_ARGB32_Premultiplied);
  QImage testi(1600, 900, QImage::Format_ARGB32_Premultiplied);
  const QStringList righe = {QStringLiteral("Documento e maggiore età verificati"),
                             QStringLiteral("Allergie e farmaci chiesti"),
                             QStringLiteral("Disegno, misura e zona approvati"),
                             QStringLiteral("Cura e rischi spiegati"),
                             QStringLiteral("Firma e data sul foglio"),
                             QStringLiteral("Cliente ubriaco o alterato"),
                             QStringLiteral("Pelle irritata o ferita nella zona"),
                             QStringLiteral("Malessere, svenimento, febbre"),
                             QStringLiteral("Cliente che cambia idea"),
                             QStringLiteral("Minorenne senza consenso valido")};
  orv::bench::SideBySideWithCpu timing;
  double peggiore = 0;
  for (auto _ : state) {
    piatto.fill(Qt::white);
    const orv::bench::WallAndProcess consenso = orv::bench::wallAndProcessOf([&] {
      orv::QPainterCanvas canvas(piatto);
      pittore.paint(canvas, taglia);
    });
    peggiore = std::max(peggiore, consenso.wall);
    // The first check box sits at 10 % of the sheet's width (x 144), on the first row.
    const int y = int(orv::ui::ConsensoPainter::rigaVoce(taglia, 0, 5).center().y());
    bool casella = false;
    for (int x = 110; x < 180 && !casella; ++x) casella = piatto.pixel(x, y) != 0xFFFFFFFF;
    if (!orv::bench::didWork(state, casella, "the plate drew no check box")) break;
    testi.fill(Qt::white);
    const orv::bench::WallAndProcess drawText = orv::bench::wallAndProcessOf([&] {
      QPainter painter(&testi);
      QFont font;
      font.setPixelSize(std::max(1, int(comune)));
      font.setWeight(QFont::Bold);
      painter.setFont(font);
      for (int i = 0; i < righe.size(); ++i) {
        const QRectF riga = i < 5 ? orv::ui::ConsensoPainter::rigaVoce(taglia, i, 5)
                                  : orv::ui::ConsensoPainter::rigaStop(taglia, i - 5, 5);
        painter.drawText(riga, Qt::TextWordWrap, righe[i]);
      }
      QFont titolo = font;
      titolo.setPixelSize(int(0.065 * 900));
      titolo.setWeight(QFont::ExtraBold);
      painter.setFont(titolo);
      painter.drawText(QRectF(80, 9, 640, 121), Qt::AlignCenter, QStringLiteral("CONSENSO FIRMATO"));
      painter.drawText(QRectF(848, 9, 672, 121), Qt::AlignCenter, QStringLiteral("QUANDO FERMARSI"));
    });
    timing.add(state, consenso, drawText);
  }
  timing.report(state, "consenso", "qpainter_drawtext");
  state.counters["worst_ms"] = peggiore * 1e3;
  state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_PiattoConsenso)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

QByteArray illustrazioneGrande() {
  QImage grande(2400, 1600, QImage::Format_RGB32);
  grande.fill(QColor(0xF8, 0xFA, 0xFC));
  {
    orv::QPainterCanvas canvas(grande);
    canvas.scale(1.5, 1.5);
    piattoConsenso().paint(canvas, QSizeF(1600, 1067));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter scrittore(&buffer, "webp");
  scrittore.setQuality(82);
  scrittore.write(grande);
  return bytes;
}

#ifdef ORV_HAVE_LIBWEBP
// The picture's Y′CbCr planes decoded whole without the deblocking filter: false when it
// does not decode or the planes are not the picture's size.
bool soloIPiani(const QByteArray& bytes) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const auto length = static_cast<size_t>(bytes.size());
  config.options.bypass_filtering = 1;
  config.output.colorspace = MODE_YUV;
  const bool letto = WebPDecode(data, length, &config) == VP8_STATUS_OK && config.output.width == 2400 &&
                     config.output.height == 1600 && config.output.u.YUVA.y != nullptr;
  WebPFreeDecBuffer(&config.output);
  return letto;
}
#endif

void BM_WebpNelRiquadro(benchmark::State& state) {
  orv::ui::loadChromeFonts();
  QByteArray bytes = illustrazioneGrande();
  if (!orv::bench::didWork(state, !bytes.isEmpty(), "no WebP writer")) return;
  orv::bench::SideBySide timing;
  double lettoreQt = 0;
  double piani = 0;
  double pari = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const QImage scalata = orv::readImageScaled(bytes, QSize(600, 400));
    const double subject = secondsSince(start);
    if (!orv::bench::didWork(state, scalata.size() == QSize(600, 400), "the scaled decode failed")) break;
    // The picture's top left is the paper it was drawn on.
    if (!orv::bench::didWork(state, std::abs(qBlue(scalata.pixel(2, 2)) - 0xFC) <= 6,
                             "not the picture's paper"))
      break;
    start = std::chrono::steady_clock::now();
    QBuffer intero(&bytes);
    QImageReader tutto(&intero, "webp");
    const QImage ridotta = tutto.read().scaled(600, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!orv::bench::didWork(state, ridotta.size() == QSize(600, 400), "the full decode failed")) break;
    const double peer = secondsSince(start);
    timing.add(state, subject, peer);
    pari += peer;
    // Qt's own scaled read, for the record: its WebP handler decodes every pixel, then scales.
    start = std::chrono::steady_clock::now();
    QBuffer piccolo(&bytes);
    QImageReader lettore(&piccolo, "webp");
    lettore.setScaledSize(QSize(600, 400));
    if (!orv::bench::didWork(state, lettore.read().size() == QSize(600, 400), "Qt's scaled read failed"))
      break;
    lettoreQt += secondsSince(start);
#ifdef ORV_HAVE_LIBWEBP
    start = std::chrono::steady_clock::now();
    if (!orv::bench::didWork(state, soloIPiani(bytes), "the planes did not decode")) break;
    piani += secondsSince(start);
#endif
  }
  timing.report(state, "scaled_decode", "full_decode_and_scaled");
  state.counters["qimagereader_scaled_us"] = lettoreQt / double(state.iterations()) * 1e6;
#ifdef ORV_HAVE_LIBWEBP
  state.counters["planes_alone_us"] = piani / double(state.iterations()) * 1e6;
  state.counters["planes_alone_ratio"] = pari > 0 ? piani / pari : 0;
#endif
}
BENCHMARK(BM_WebpNelRiquadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QGuiApplication>(argc, argv);
}
