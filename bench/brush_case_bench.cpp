// The brush case's sample strokes: the first paint of forty cards' previews against the same
// stamps drawn straight with QPainter, and a case built again with nothing changed, which
// must draw no preview anew, against its first build. And one slider move of the brush card,
// set and written to the preferences, against a plain QSettings write of the same text.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
using orv::StampBrush;
using orv::ui::DesignBrushStrokePreview;

constexpr int kCards = 40;
const QSize kPreview(126, 34);

QImage roundTip() {
  QImage tip(64, 64, QImage::Format_ARGB32_Premultiplied);
  tip.fill(Qt::transparent);
  QPainter p(&tip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(4, 4, 56, 56));
  return tip;
}

// Half soft dabs, half tipped, each with its own id, spacing and jitter.
std::vector<StampBrush> caseBrushes() {
  static const QImage tip = roundTip();
  std::vector<StampBrush> brushes;
  for (int i = 0; i < kCards; ++i) {
    StampBrush b;
    b.id = QStringLiteral("stamp.bench.%1").arg(i);
    b.name = QStringLiteral("Brush %1").arg(i);
    b.spacing = 0.05 + 0.01 * (i % 10);
    b.scatter = 0.1 * (i % 3);
    b.sizeJitter = 0.1 * (i % 4);
    b.angleJitter = 0.3 * (i % 2);
    b.flow = 0.5 + 0.01 * i;
    b.hardness = 0.2 * (i % 5);
    b.streamline = 0.35;
    if (i % 2) b.tipImage = tip;
    brushes.push_back(b);
  }
  return brushes;
}

// The previews as the case paints them, cache emptied first.
double paintPreviews(const std::vector<StampBrush>& brushes, int& painted) {
  DesignBrushStrokePreview::_svuotaCache();
  const std::uint64_t before = DesignBrushStrokePreview::renderCount();
  const auto started = Clock::now();
  QImage target(kPreview, QImage::Format_ARGB32_Premultiplied);
  for (const StampBrush& b : brushes) {
    DesignBrushStrokePreview preview(b, Qt::black, kPreview.height());
    preview.resize(kPreview);
    target.fill(Qt::transparent);
    preview.render(&target);
  }
  const double took = orv::bench::secondsSince(started);
  painted = int(DesignBrushStrokePreview::renderCount() - before);
  return took;
}

// The same stamps, tip tinted the same way, drawn straight onto one image per card.
double paintStraight(const std::vector<StampBrush>& brushes, int& painted) {
  const auto started = Clock::now();
  painted = 0;
  for (const StampBrush& b : brushes) {
    QImage image(kPreview, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    const orv::ui::PassoDellAnteprima step = orv::ui::passoDellAnteprima(b, kPreview.height());
    QImage tinted;
    if (b.tipImage) {
      const int side = int(std::ceil(2 * step.lato));
      QImage scaled = b.tipImage->scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      tinted = QImage(scaled.size(), QImage::Format_ARGB32_Premultiplied);
      tinted.fill(Qt::black);
      QPainter t(&tinted);
      t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      t.drawImage(0, 0, scaled);
    }
    for (const orv::ui::TimbroDellAnteprima& s : orv::ui::timbriDellAnteprima(b, kPreview)) {
      if (tinted.isNull()) {
        QRadialGradient g(s.centro, s.raggio);
        g.setStops(orv::ui::stopsDelTimbroMorbido(Qt::black, b.hardness, step.alfa));
        p.setBrush(g);
        p.drawEllipse(s.centro, s.raggio, s.raggio);
      } else {
        p.save();
        p.translate(s.centro);
        if (s.angolo != 0) p.rotate(s.angolo * 57.29577951308232);
        p.setOpacity(step.alfa);
        p.drawImage(QRectF(-s.raggio, -s.raggio, 2 * s.raggio, 2 * s.raggio), tinted);
        p.restore();
      }
    }
    p.end();
    if (orv::bench::anyCoveredPixel(
            std::vector<std::uint8_t>(image.constBits(), image.constBits() + image.sizeInBytes())))
      ++painted;
  }
  return orv::bench::secondsSince(started);
}

void BM_FirstPaintOfFortyCardPreviewsBesideStraightQPainterStamps(benchmark::State& state) {
  const std::vector<StampBrush> brushes = caseBrushes();
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    int previews = 0, straight = 0;
    const double subject = paintPreviews(brushes, previews);
    const double peer = paintStraight(brushes, straight);
    if (!orv::bench::didWork(state, previews == kCards && straight == kCards, "a card was not painted"))
      break;
    sides.add(state, subject, peer);
  }
  sides.report(state, "previews", "qpainter_stamps");
}
BENCHMARK(BM_FirstPaintOfFortyCardPreviewsBesideStraightQPainterStamps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The case of forty registered brushes on one group, built and painted once.
double buildCase(int& cards) {
  std::vector<orv::ui::DesignBrushTileData> tiles;
  for (int i = 0; i < kCards; ++i) {
    orv::ui::DesignBrushTileData t;
    t.id = QStringLiteral("stamp.bench.%1").arg(i);
    t.label = QStringLiteral("Brush %1").arg(i);
    t.description = QStringLiteral("What brush %1 is for").arg(i);
    t.group = orv::ui::AstuccioGruppo::linee;
    t.hasSettings = true;
    t.onTap = [] {};
    tiles.push_back(std::move(t));
  }
  const auto started = Clock::now();
  orv::ui::AstuccioView::Props props;
  props.tiles = std::move(tiles);
  orv::ui::AstuccioView view(std::move(props));
  view.resize(276, view.sizeHint().height());
  const QPixmap painted = view.grab();
  const double took = orv::bench::secondsSince(started);
  cards = painted.isNull() ? 0 : int(view.findChildren<orv::ui::AstuccioScheda*>().size());
  return took;
}

void BM_UnchangedCaseRebuildDrawsNoPreviewBesideTheFirstBuild(benchmark::State& state) {
  for (const StampBrush& b : caseBrushes())
    orv::BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(b));
  orv::ui::AstuccioMemoria::_azzera();
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    DesignBrushStrokePreview::_svuotaCache();
    int first = 0, again = 0;
    const std::uint64_t before = DesignBrushStrokePreview::renderCount();
    const double cold = buildCase(first);
    const std::uint64_t drawn = DesignBrushStrokePreview::renderCount();
    const double warm = buildCase(again);
    const bool none = DesignBrushStrokePreview::renderCount() == drawn;
    if (!orv::bench::didWork(state, first == kCards && again == kCards && drawn - before == kCards && none,
                             "the case was not built whole, or its rebuild drew a preview again"))
      break;
    sides.add(state, warm, cold);
  }
  sides.report(state, "rebuild", "first_build");
}
BENCHMARK(BM_UnchangedCaseRebuildDrawsNoPreviewBesideTheFirstBuild)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One move of the speed slider of the brush card: the base settings set and written whole
// into the library's INI preferences, as the card does on every move event, against a
// QSettings write of the same JSON text into an INI file of its own.
void BM_OneBaseSettingSliderMoveSetAndWrittenBesideAQSettingsWrite(benchmark::State& state) {
  QTemporaryDir dir;
  orv::SettingsPreferences store(dir.filePath(QStringLiteral("prefs.ini")));
  orv::ui::TenantPrefs prefs(store, [] { return std::optional<QString>(QStringLiteral("bench")); });
  orv::ImpostazioniBasePennello& settings = orv::ImpostazioniBasePennello::instance();
  settings.daJson(orv::Json::object());
  orv::ui::caricaImpostazioniBasePennelli(settings, prefs);
  orv::ui::installaSalvataggioImpostazioniBase([&prefs] { return &prefs; });
  // A library with a few tuned brushes, as an artist's is.
  for (int i = 0; i < 12; ++i) {
    const QString id = QStringLiteral("stamp.bench.%1").arg(i);
    settings.impostaCorrezione(id, 0.3 + 0.01 * i);
    settings.salvaMisura(id, 0.5 + 0.1 * i);
  }
  QSettings peer(dir.filePath(QStringLiteral("peer.ini")), QSettings::IniFormat);
  const QString key = QStringLiteral("zr_design_impostazioni_base_pennelli::bench");
  orv::bench::SideBySide sides;
  int move = 0;
  for (auto _ : state) {
    const double weight = (move++ % 2) ? 0.4 : -0.4;
    const auto started = Clock::now();
    settings.impostaVelocitaSpessore(QStringLiteral("stamp.inker"), orv::ui::_aZero(weight));
    const double subject = orv::bench::secondsSince(started);
    const QString written =
        prefs.getString(QString::fromLatin1(orv::ui::kImpostazioniBasePennelliKey)).value.value_or(QString());
    const QString text = QString::fromStdString(settings.comeJson().dump());
    const auto peerStarted = Clock::now();
    peer.setValue(key, text);
    peer.sync();
    const double peerSeconds = orv::bench::secondsSince(peerStarted);
    if (!orv::bench::didWork(state, written == text && peer.status() == QSettings::NoError,
                             "the move was not written whole"))
      break;
    sides.add(state, subject, peerSeconds);
  }
  sides.report(state, "slider_move", "qsettings_write");
  settings.installaSalvataggio({});
  settings.daJson(orv::Json::object());
}
BENCHMARK(BM_OneBaseSettingSliderMoveSetAndWrittenBesideAQSettingsWrite)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
