#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/dipingi_zona_sezione.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_componi_side_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_modifica_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString tr_(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

struct PannelliAi : ::testing::Test {
  ManualFrameScheduler frames;
  Json listino = Json::object();
  ProviderContainer container{std::vector<ProviderOverride>{
      frameSchedulerProvider.overrideWithValue(&frames),
      canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
      listinoAiProvider.overrideWith([this](ProviderRef&) {
        return std::make_shared<ListinoAiNotifier>([this]() -> QCoro::Task<Json> { co_return listino; });
      })}};
  template <typename T = QWidget>
  static T* key(const QWidget& w, const QString& name) {
    // Rebuilt parts go after the event loop turns; the lookup sees only what is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.findChild<T*>(name);
  }
};

TEST_F(PannelliAi, ADashedOutlineDrawsFiveEveryTenAndCutsTheLastAtItsEnd) {
  const std::vector<std::pair<double, double>> expected{{0, 5}, {10, 15}, {20, 24}};
  EXPECT_EQ(Tratteggio::tratti(24), expected);
  EXPECT_TRUE(Tratteggio::tratti(0).empty());
}

TEST_F(PannelliAi, TheComposePanelShowsItsSlotsRunningStateAndFailure) {
  ComponiPanelInputs in;
  int composed = 0;
  in.onComponi = [&] { ++composed; };
  in.controllerPrompt = std::make_shared<TextEditController>();
  UnifiedComponiSidePanel panel(container, in);
  EXPECT_FALSE(panel.aperto()) << "closed at first outside a popup";
  panel.apriChiudi();
  ASSERT_TRUE(panel.aperto());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(key(panel, QStringLiteral("componi-casella-%1").arg(i))) << i;
  auto componi = container.notifier(componiProvider);
  componi->riempiSlot(1, QByteArray("not a picture"));
  EXPECT_TRUE(key(panel, QStringLiteral("componi-nome-1"))) << "a filled slot shows its name";
  // Typing a name keeps the field; a blank one stores the default and the field keeps showing it blank.
  auto* name = key<QLineEdit>(panel, QStringLiteral("componi-nome-1"));
  name->setText(QStringLiteral("   "));
  EXPECT_EQ(componi->state().caselle[1]->name, "Ref 2");
  EXPECT_EQ(key<QLineEdit>(panel, QStringLiteral("componi-nome-1")), name);
  EXPECT_EQ(name->text(), "   ");

  QTest::mouseClick(key(panel, QStringLiteral("componi-tasto")), Qt::LeftButton);
  EXPECT_EQ(composed, 1);
  componi->avviaTurno();
  auto* button = key<QPushButton>(panel, QStringLiteral("componi-tasto"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), tr_("design.componi_running"));
  container.notifier(componiApertoProvider)->setState(false);
  EXPECT_TRUE(panel.aperto()) << "a running turn keeps the panel open";
  componi->turnoFallito(QStringLiteral("x"), QStringLiteral("input"));
  EXPECT_FALSE(panel.aperto());
  panel.apriChiudi();
  EXPECT_EQ(key<QLabel>(panel, QStringLiteral("errore-ai"))->text(), tr_("design.componi_err_input"));

  // The waiting slot says so.
  container.notifier(attesaImmagineProvider)->setState({DestinatarioImmagine::componi, 0});
  EXPECT_FALSE(key(panel, QStringLiteral("componi-dal-foglio-0")));
  EXPECT_TRUE(key(panel, QStringLiteral("componi-dal-foglio-2")));
}

TEST_F(PannelliAi, AClosedEditStateShowsNothingAndAnOpenOneItsChoices) {
  ModificaPanelInputs in;
  in.controllerPrompt = std::make_shared<TextEditController>();
  in.onBytes = [this](const QByteArray& bytes) { container.notifier(modificaProvider)->riempiSlot(bytes); };
  UnifiedModificaPanel panel(container, in);
  EXPECT_EQ(panel.size(), QSize(0, 0));
  EXPECT_FALSE(key(panel, QStringLiteral("modifica-tasto")));
  auto modifica = container.notifier(modificaProvider);
  const std::vector<AiComposeRef> refs{{"A", "subject", "Prima", {}}};
  modifica->apri(std::nullopt, "img", "img", "", refs, std::nullopt, ImageGenTier::finalDrawing);
  EXPECT_TRUE(key(panel, QStringLiteral("modifica-tasto")));
  EXPECT_FALSE(key(panel, QStringLiteral("modifica-ref-A"))) << "an expired session shows no references";
  EXPECT_TRUE(key<QPushButton>(panel, QStringLiteral("modifica-tier-final"))->isChecked());
  EXPECT_TRUE(key<QPushButton>(panel, QStringLiteral("modifica-esito-sostituisci"))->isChecked());
  QTest::mouseClick(key(panel, QStringLiteral("modifica-esito-accanto")), Qt::LeftButton);
  EXPECT_EQ(modifica->state().esito, EsitoModifica::accanto);

  // Drops on the extra slot: an empty one is refused, bytes fill it as a detail named "Ref".
  const auto drop = [&](const QByteArray& bytes) {
    auto* box = key(panel, QStringLiteral("modifica-slot-nuovo"));
    QMimeData mime;
    mime.setData(QStringLiteral("application/octet-stream"), bytes);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    return true;
  };
  EXPECT_FALSE(drop(QByteArray()));
  EXPECT_TRUE(drop(QByteArray("picture")));
  ASSERT_TRUE(modifica->state().slotNuovo);
  EXPECT_EQ(modifica->state().slotNuovo->role, AiComposeRole::dettaglio);
  EXPECT_EQ(modifica->state().slotNuovo->name, "Ref");
  QTest::mouseClick(key(panel, QStringLiteral("modifica-slot-togli")), Qt::LeftButton);
  EXPECT_FALSE(modifica->state().slotNuovo);
  EXPECT_TRUE(key(panel, QStringLiteral("modifica-dal-foglio"))) << "the drop box again";

  modifica->avviaTurno();
  auto* button = key<QPushButton>(panel, QStringLiteral("modifica-tasto"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), tr_("design.modifica_running"));
  modifica->chiudi();
  EXPECT_EQ(panel.size(), QSize(0, 0));
}

TEST_F(PannelliAi, TheZoneOverlayPaintsWhereTheFingerGoesOnlyWhilePaintingIsOn) {
  auto bridge = container.read(designScreenBridgeProvider);
  {
    DipingiZonaSezione section(container);
    frames.pumpFrame();
    ASSERT_TRUE(bridge->vistaSopraSelezione->value());
    EXPECT_FALSE(bridge->vistaSopraSelezioneAttiva->value());
    std::unique_ptr<QWidget> overlay((*bridge->vistaSopraSelezione->value())(QSizeF(200, 100)));
    overlay->show();
    auto zona = container.notifier(zonaModificaProvider);
    QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(zona->state().tratti.empty()) << "painting off: the canvas has the pointer";

    QTest::mouseClick(key(section, QStringLiteral("zona-modifica-accendi")), Qt::LeftButton);
    EXPECT_TRUE(bridge->vistaSopraSelezioneAttiva->value());
    QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(zona->state().tratti.size(), 1u);
    EXPECT_EQ(zona->state().tratti[0].punti, std::vector<QPointF>{QPointF(0.25, 0.5)});
    EXPECT_DOUBLE_EQ(zona->state().tratti[0].raggio, 30.0 / 2 / 200);
    // A drag beyond the image keeps its point on the edge.
    QTest::mousePress(overlay.get(), Qt::LeftButton, {}, QPoint(100, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, -30), QPointF(400, -30), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(overlay.get(), &move);
    QTest::mouseRelease(overlay.get(), Qt::LeftButton, {}, QPoint(400, 0));
    ASSERT_EQ(zona->state().tratti.size(), 2u);
    EXPECT_EQ(zona->state().tratti[1].punti.back(), QPointF(1, 0));
    EXPECT_TRUE(key(section, QStringLiteral("zona-modifica-annulla")));
    QTest::mouseClick(key(section, QStringLiteral("zona-modifica-cancella")), Qt::LeftButton);
    EXPECT_TRUE(zona->state().tratti.empty());
    EXPECT_FALSE(key(section, QStringLiteral("zona-modifica-annulla")));
  }
  frames.pumpFrame();
  EXPECT_FALSE(bridge->vistaSopraSelezione->value()) << "the section's overlay goes with it";

  // Another panel's overlay put there meanwhile stays.
  {
    DipingiZonaSezione section(container);
    frames.pumpFrame();
    const auto other = std::make_shared<const DesignScreenBridge::VistaSopraSelezione>(
        [](QSizeF) -> QWidget* { return nullptr; });
    bridge->vistaSopraSelezione->setValue(other);
  }
  frames.pumpFrame();
  EXPECT_TRUE(bridge->vistaSopraSelezione->value());
}

// The zone painter keeps its picture and adds only what the zone gained; whatever the zone
// became, it shows what a painter meeting the zone for the first time shows.
TEST_F(PannelliAi, TheZonePaintersKeptPictureFollowsEveryChangeOfTheZone) {
  const auto stroke = [](std::vector<QPointF> points, double radius) {
    ZonaTratto t;
    t.punti = std::move(points);
    t.raggio = radius;
    return t;
  };
  ZonaMaschera zona;
  struct Step {
    const char* what;
    std::function<ZonaMaschera(const ZonaMaschera&)> change;
    QSizeF size = QSizeF(300, 200);
  };
  const std::vector<Step> steps{
      {"a dot",
       [&](const ZonaMaschera& z) {
         return z.conTratto(stroke({{0.2, 0.3}}, 0.05));
       }},
      {"the dot dragged",
       [](const ZonaMaschera& z) {
         return z.conUltimo(z.tratti.back().conPunto({0.5, 0.35}));
       }},
      {"dragged on over itself",
       [](const ZonaMaschera& z) {
         return z.conUltimo(z.tratti.back().conPunto({0.25, 0.32}));
       }},
      {"a second stroke across the first",
       [&](const ZonaMaschera& z) {
         return z.conTratto(stroke({{0.3, 0.1}, {0.35, 0.8}}, 0.03));
       }},
      {"a stroke thinner than the outline",
       [&](const ZonaMaschera& z) {
         return z.conTratto(stroke({{0.8, 0.8}, {0.9, 0.7}}, 0.001));
       }},
      {"the same zone again", [](const ZonaMaschera& z) { return z; }},
      {"undo of the last stroke",
       [](const ZonaMaschera& z) {
         std::vector<ZonaTratto> t = z.tratti;
         t.pop_back();
         return z.copyWith(std::move(t));
       }},
      {"the first stroke's end moved",
       [](const ZonaMaschera& z) {
         std::vector<ZonaTratto> t = z.tratti;
         t.front().punti.back() = QPointF(0.6, 0.6);
         return z.copyWith(std::move(t));
       }},
      {"the overlay resized", [](const ZonaMaschera& z) { return z; }, QSizeF(150, 100)},
      {"cleared", [](const ZonaMaschera&) { return ZonaMaschera{}; }, QSizeF(150, 100)},
      {"a dot after the clear",
       [&](const ZonaMaschera& z) {
         return z.conTratto(stroke({{0.7, 0.2}}, 0.05));
       },
       QSizeF(150, 100)},
  };
  const auto picture = [](PittoreZona& painter, QSizeF size, const ZonaMaschera& z) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, size, z);
    return image;
  };
  PittoreZona kept;
  for (const Step& step : steps) {
    zona = step.change(zona);
    const QImage shown = picture(kept, step.size, zona);
    PittoreZona fresh;
    const QImage expected = picture(fresh, step.size, zona);
    // Segments drawn one by one overlap their antialiased edges where they meet: those edge
    // pixels are a little denser than the one line's.
    int worst = 0, apart = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        worst = std::max(worst, d);
        apart += d > 8;
      }
    }
    // A piece missed or painted twice over the inside shows as whole levels over its area.
    EXPECT_LE(worst, 80) << step.what;
    EXPECT_LE(apart, expected.width() * expected.height() / 200) << step.what;
    int painted = 0;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x) painted += qAlpha(expected.pixel(x, y)) > 0;
    EXPECT_EQ(painted > 0, !zona.tratti.empty()) << step.what;
  }
}

// A tap's dot: the zone itself translucent red, a solid red band of the outline width just
// outside its border (0.4 % of the sheet's width, from 1.5 to 6 pixels), nothing beyond.
TEST_F(PannelliAi, AZoneDotIsTranslucentInsideWithItsOutlineJustOutside) {
  const struct {
    double width;
    double outline;
  } sheets[] = {{1000, 4}, {200, 1.5}, {3000, 6}};
  for (const auto& sheet : sheets) {
    const double radius = 20;
    ZonaTratto dot;
    dot.punti = {QPointF(0.5, 0.5)};
    dot.raggio = radius / sheet.width;
    const QSizeF size(sheet.width, 100);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PittoreZona painter;
    painter.paint(p, size, ZonaMaschera{}.conTratto(dot));
    p.end();
    // Along the row through the dot's centre, right of it.
    const auto at = [&](double d) { return image.pixelColor(int(sheet.width / 2 + d), 50); };
    for (const double d : {0.0, radius * 0.5, radius - 1.5}) {
      EXPECT_NEAR(at(d).alpha(), 77, 3) << sheet.width << " inside at " << d;
      EXPECT_NEAR(at(d).red(), 0xE5, 4) << sheet.width << " at " << d;
    }
    EXPECT_EQ(at(radius + sheet.outline / 2).alpha(), 255) << sheet.width << " on the outline";
    EXPECT_EQ(at(radius + sheet.outline / 2).rgb() & 0xFFFFFF, 0xE5533Du) << sheet.width;
    EXPECT_EQ(at(radius + sheet.outline + 1.5).alpha(), 0) << sheet.width << " past the outline";
  }
}

}  // namespace
}  // namespace orv::ui
