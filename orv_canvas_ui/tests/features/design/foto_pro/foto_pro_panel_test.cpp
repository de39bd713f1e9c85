#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_curva_grafico.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_piu_controlli.h"
#include "orv_design_core/src/photo/foto_pronti.h"

namespace orv::ui {
namespace {

struct Panel {
  FotoProSession session;
  AliveFlag alive;
  int done = 0;
  std::unique_ptr<FotoProPanel> panel;

  int fills = 0;

  explicit Panel(bool onImage = true, bool withFill = false) {
    apri(session, onImage, {}, QStringLiteral("L1"));
    FotoProPanelProps props;
    props.sessione = &session;
    props.vivo = alive.token();
    props.alFatto = [this] { ++done; };
    if (withFill) props.alRiempiBuco = [this] { ++fills; };
    panel = std::make_unique<FotoProPanel>(std::move(props));
  }
  template <typename W>
  W* find(const char* name) {
    return panel->findChild<W*>(QString::fromLatin1(name));
  }
};

TEST(FotoProPanel, TheLightSliderSetsTheExposureAndShowsAWholeNumber) {
  Panel p;
  auto* light = p.find<FotoSlider>("edita_luce");
  ASSERT_TRUE(light);
  auto* done = p.find<QPushButton>("edita_fatto");
  ASSERT_TRUE(done);
  EXPECT_FALSE(done->isEnabled()) << "nothing to apply yet";
  light->slider()->setValue(FotoSlider::kPassi * 3 / 4);
  EXPECT_DOUBLE_EQ(p.session.adjustments.params.exposure, 0.5);
  EXPECT_EQ(light->testoDelValore(), QStringLiteral("50"));
  EXPECT_TRUE(done->isEnabled());
  done->click();
  EXPECT_EQ(p.done, 1);
  PhotoAdjustments darker = PhotoAdjustments::identity();
  darker.params.exposure = -0.35;
  setAdjustments(p.session, darker);
  EXPECT_EQ(light->testoDelValore(), QStringLiteral("-35"));
  setBusy(p.session, true);
  EXPECT_FALSE(light->slider()->isEnabled());
  EXPECT_FALSE(done->isEnabled());
}

TEST(FotoProPanel, AutomaticLevelsPressedTwiceGiveTheDefaultLevelsBack) {
  Panel p;
  auto* automatic = p.find<QPushButton>("edita_auto");
  ASSERT_TRUE(automatic);
  EXPECT_FALSE(automatic->isEnabled()) << "until the histogram arrives";
  QImage photo(32, 32, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) photo.setPixel(x, y, qRgb(80 + x * 2, 80 + x * 2, 80 + y * 2));
  setIstogramma(p.session, ImageHistogram::of(photo));
  ASSERT_TRUE(automatic->isEnabled());
  automatic->click();
  EXPECT_TRUE(eAuto(p.session.adjustments, p.session.istogramma));
  automatic->click();
  EXPECT_EQ(p.session.adjustments.levels, ToneLevels{});
}

// Once on, the button is dark: its label must turn light to stay readable.
TEST(FotoProPanel, TheAutomaticLevelsButtonOnKeepsItsLabelReadable) {
  Panel p;
  auto* automatic = p.find<QPushButton>("edita_auto");
  ASSERT_TRUE(automatic);
  QImage photo(32, 32, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) photo.setPixel(x, y, qRgb(80 + x * 2, 80 + x * 2, 80 + y * 2));
  setIstogramma(p.session, ImageHistogram::of(photo));
  automatic->click();
  ASSERT_TRUE(eAuto(p.session.adjustments, p.session.istogramma));
  automatic->resize(300, 44);
  const QImage drawn = automatic->grab().toImage();
  int darkest = 255, lightest = 0;
  for (int y = 12; y < 32; ++y) {
    for (int x = 40; x < 260; ++x) {
      const int grey = qGray(drawn.pixel(x, y));
      darkest = std::min(darkest, grey);
      lightest = std::max(lightest, grey);
    }
  }
  EXPECT_LT(darkest, 110) << "the background is dark";
  EXPECT_GT(lightest - darkest, 120) << "the label stands out from it";
}

TEST(FotoProPanel, WithoutAnImageThereAreNoTabsAndNoHoldHint) {
  Panel onLayer(false);
  EXPECT_FALSE(onLayer.find<QPushButton>("edita_scheda_ritocca"));
  EXPECT_FALSE(onLayer.find<QLabel>("edita_tieni_premuto"));
  Panel onImage(true);
  EXPECT_TRUE(onImage.find<QPushButton>("edita_scheda_ritocca"));
  EXPECT_TRUE(onImage.find<QLabel>("edita_tieni_premuto"));
  auto* save = onImage.find<QPushButton>("edita_mio_salva");
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled()) << "identity cannot be saved";
}

TEST(FotoProPanel, TheDraggedOffsetStaysOnTheScreenEvenOnATinyOne) {
  struct Case {
    QPointF offset;
    QSizeF screen;
    QPointF kept;
  };
  const Case cases[] = {
      {{-900, 0}, {1000, 800}, {-440, 0}},
      {{900, 0}, {1000, 800}, {440, 0}},
      {{0, -2000}, {1000, 800}, {0, -580}},
      {{0, 500}, {1000, 800}, {0, 60}},
      {{30, -20}, {1000, 800}, {30, -20}},
      // Narrower than 120 px and lower than 160: the ranges are empty, the middle of their
      // ends holds.
      {{50, 50}, {100, 100}, {0, 90}},
  };
  for (const Case& c : cases) EXPECT_EQ(offsetPannelloFoto(c.offset, c.screen), c.kept) << c.offset.x();
}

TEST(FotoProPanel, TheOnePartSectionTurnsTheZoneAndItsToolsOnAndOff) {
  Panel p;
  setPiuControlli(p.session, true);
  auto* onePart = p.find<QCheckBox>("edita_solo_parte");
  ASSERT_TRUE(onePart);
  auto* brush = p.find<QPushButton>("foto_zona_pennello");
  ASSERT_TRUE(brush);
  onePart->click();
  ASSERT_TRUE(p.session.zona);
  EXPECT_TRUE(brush->isChecked());
  p.find<QPushButton>("foto_zona_gomma")->click();
  EXPECT_EQ(p.session.strumento, ZonaStrumento::gomma);
  p.find<QPushButton>("foto_zona_gomma")->click();
  EXPECT_EQ(p.session.strumento, ZonaStrumento::nessuno) << "the chosen chip again turns the tool off";
  EXPECT_TRUE(p.session.zona) << "the zone stays";
  p.find<QPushButton>("foto_zona_svuota")->click();
  ASSERT_TRUE(p.session.zona);
  EXPECT_TRUE(p.session.zona->tratti.empty());
  auto* radius = p.find<FotoSlider>("foto_zona_raggio");
  ASSERT_TRUE(radius);
  EXPECT_EQ(radius->testoDelValore(), QStringLiteral("4%"));
  onePart->click();
  EXPECT_FALSE(p.session.zona);
  Panel onLayer(false);
  setPiuControlli(onLayer.session, true);
  EXPECT_FALSE(onLayer.find<QCheckBox>("edita_solo_parte")) << "no zone tools without an image";
}

// Turning the wheel over the panel scrolls it: the sliders under the pointer keep their
// values.
TEST(FotoProPanel, TheWheelOverASliderLeavesItsValue) {
  Panel p;
  setPiuControlli(p.session, true);
  for (const char* key : {"edita_luce", "foto_tonalita"}) {
    QSlider* slider = p.find<FotoSlider>(key)->slider();
    const int before = slider->value();
    QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &wheel);
    EXPECT_EQ(slider->value(), before) << key;
  }
  EXPECT_TRUE(p.session.adjustments.isIdentity());
}

TEST(FotoProPanel, TheInvertButtonTwiceGivesBackTheIdentityMasterCurve) {
  EXPECT_TRUE(sameKnots(masterInvertito(identityToneCurve()), kCurvaInvertita));
  EXPECT_TRUE(sameKnots(masterInvertito(kCurvaInvertita), identityToneCurve()));
  EXPECT_TRUE(sameKnots(masterInvertito({{0, 255}, {128, 100}, {255, 0}}), kCurvaInvertita))
      << "three knots are not the inverted line";
  Panel p;
  setPiuControlli(p.session, true);
  auto* invert = p.find<QPushButton>("edita_inverti");
  ASSERT_TRUE(invert);
  PhotoAdjustments reds = PhotoAdjustments::identity().withCurve(ToneChannel::red, kCurvaS);
  setAdjustments(p.session, reds);
  invert->click();
  EXPECT_TRUE(sameKnots(p.session.adjustments.master, kCurvaInvertita));
  invert->click();
  EXPECT_TRUE(sameKnots(p.session.adjustments.master, identityToneCurve()));
  EXPECT_TRUE(sameKnots(p.session.adjustments.red, kCurvaS)) << "the other curves are left";
}

TEST(FotoProPanel, ColouriseOnPutsInAHueOnlyWhenThereIsNone) {
  struct Case {
    double hue;
    double kept;
  };
  for (const Case c : {Case{0.4, 30}, Case{-0.4, 30}, Case{-90, -90}, Case{0.5, 0.5}}) {
    PhotoFilters filters;
    filters.tonalita = c.hue;
    EXPECT_EQ(conColora(filters, true).tonalita, c.kept) << c.hue;
    EXPECT_TRUE(conColora(filters, true).colora);
  }
  PhotoFilters on;
  on.colora = true;
  on.tonalita = 0.2;
  EXPECT_EQ(conColora(on, false).tonalita, 0.2) << "switching off keeps the hue";
  Panel p;
  setPiuControlli(p.session, true);
  auto* colourise = p.find<QCheckBox>("foto_colora");
  ASSERT_TRUE(colourise);
  EXPECT_FALSE(p.find<FotoSlider>("foto_colora_forza")->isVisibleTo(p.panel.get()));
  colourise->click();
  EXPECT_EQ(p.session.adjustments.filters.tonalita, 30);
  EXPECT_TRUE(p.find<FotoSlider>("foto_colora_forza")->isVisibleTo(p.panel.get()));
}

TEST(FotoProPanel, TheFillButtonWaitsForAPaintedZoneAndEveryChangeApplied) {
  Panel p(true, true);
  setPiuControlli(p.session, true);
  usaZona(p.session, true);
  auto* fill = p.find<QPushButton>("foto_riempi");
  ASSERT_TRUE(fill);
  EXPECT_FALSE(fill->isEnabled()) << "an empty zone";
  ZonaTratto stroke;
  stroke.punti = {QPointF(0.5, 0.5)};
  setZona(p.session, p.session.zona->conTratto(stroke));
  EXPECT_TRUE(fill->isEnabled());
  fill->click();
  EXPECT_EQ(p.fills, 1);
  setBusy(p.session, true);
  EXPECT_FALSE(fill->isEnabled()) << "busy";
  setBusy(p.session, false);
  PhotoAdjustments brighter = p.session.adjustments;
  brighter.params.exposure = 0.3;
  setAdjustments(p.session, brighter);
  EXPECT_FALSE(fill->isEnabled()) << "a change not applied";
  usaZona(p.session, false);
  EXPECT_FALSE(p.find<QWidget>("foto_riempi_buco")->isVisibleTo(p.panel.get())) << "no zone, no fill box";

  Panel onLayer(false, true);
  setPiuControlli(onLayer.session, true);
  EXPECT_FALSE(onLayer.find<QWidget>("foto_riempi_buco"));
  EXPECT_FALSE(onLayer.find<QCheckBox>("foto_mappa_colori"));
}

TEST(FotoProPanel, CurvePresetsAndTheGraphChangeOnlyTheChosenChannel) {
  Panel p;
  setPiuControlli(p.session, true);
  p.find<QPushButton>("foto_canale_verde")->click();
  ASSERT_EQ(p.session.canale, ToneChannel::green);
  p.find<QPushButton>("curves_preset_fade")->click();
  EXPECT_TRUE(sameKnots(p.session.adjustments.green, kCurvaSbiadita));
  EXPECT_TRUE(sameKnots(p.session.adjustments.master, identityToneCurve()));
  auto* graph = p.find<FotoCurvaGrafico>("foto_curva_grafico");
  ASSERT_TRUE(graph);
  EXPECT_TRUE(sameKnots(graph->props().punti, kCurvaSbiadita)) << "the graph shows the chosen channel";
  EXPECT_EQ(graph->props().canale, ToneChannel::green);
  graph->_togli(1);
  EXPECT_EQ(p.session.adjustments.green.size(), 2u);
  p.find<QPushButton>("foto_curva_reimposta_canale")->click();
  EXPECT_TRUE(sameKnots(p.session.adjustments.green, identityToneCurve()));
}

TEST(FotoProPanel, TheCurveGraphFitsThePanelWithoutScrollingSideways) {
  Panel p;  // on an image, so the one-part zone tools show too
  p.panel->resize(p.panel->width(), 900);
  p.panel->show();
  setPiuControlli(p.session, true);
  QCoreApplication::processEvents();
  auto* graph = p.find<FotoCurvaGrafico>("foto_curva_grafico");
  ASSERT_TRUE(graph);
  auto* scroll = graph->parentWidget();
  while (scroll && !qobject_cast<QScrollArea*>(scroll)) scroll = scroll->parentWidget();
  ASSERT_TRUE(scroll);
  auto* area = static_cast<QScrollArea*>(scroll);
  EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the content is wider than the panel";
  const QRect inViewport(graph->mapTo(area->viewport(), QPoint(0, 0)), graph->size());
  EXPECT_LE(inViewport.right(), area->viewport()->rect().right());
  EXPECT_GE(inViewport.left(), 0);
  EXPECT_EQ(graph->height(), static_cast<int>(std::ceil(graph->quadrato().width())))
      << "the plot stays square";
  // Without string tables the chips show their keys, longer than any name: the rows wrap.
  for (const char* name : {"curves_preset_s_curve", "foto_curva_reimposta_canale", "foto_canale_blu",
                           "edita_pronto_schizzo", "foto_zona_svuota"}) {
    auto* chip = p.find<QPushButton>(name);
    ASSERT_TRUE(chip) << name;
    const int right = chip->mapTo(area->viewport(), QPoint(chip->width() - 1, 0)).x();
    EXPECT_LE(right, area->viewport()->rect().right()) << name;
  }
}

TEST(FotoProPanel, BlackAndWhiteSetsTheNeutralMixAndItsPresets) {
  Panel p;
  setPiuControlli(p.session, true);
  auto* mono = p.find<QCheckBox>("edita_bn");
  ASSERT_TRUE(mono);
  EXPECT_FALSE(p.find<QPushButton>("foto_bn_pelle")->isVisibleTo(p.panel.get()));
  mono->click();
  EXPECT_EQ(p.session.adjustments.mono, kMonoNeutro);
  p.find<QPushButton>("foto_bn_pelle")->click();
  EXPECT_EQ(p.session.adjustments.mono, kMonoPelle);
  mono->click();
  EXPECT_FALSE(p.session.adjustments.mono);
}

TEST(FotoProPanel, TheFinerSlidersWriteTheirValuesAndWaitWhileBusy) {
  Panel p;
  setPiuControlli(p.session, true);
  auto* shadows = p.find<FotoSlider>("edita_ombre");
  ASSERT_TRUE(shadows);
  shadows->slider()->setValue(FotoSlider::kPassi / 4);
  EXPECT_DOUBLE_EQ(p.session.adjustments.params.shadows, -0.5);
  EXPECT_EQ(shadows->testoDelValore(), QStringLiteral("-0.50"));
  p.find<FotoSlider>("edita_rumore")->slider()->setValue(FotoSlider::kPassi);
  EXPECT_DOUBLE_EQ(p.session.adjustments.filters.rumore, 1);
  p.find<QPushButton>("foto_selettivo_gialli")->click();
  p.find<FotoSlider>("foto_selettivo_saturazione")->slider()->setValue(FotoSlider::kPassi);
  EXPECT_DOUBLE_EQ(p.session.adjustments.filters.tinte[std::size_t(HueRange::giallo)].sat, 1);
  p.find<QPushButton>("foto_selettivo_neutri")->click();
  EXPECT_FALSE(p.find<FotoSlider>("foto_selettivo_saturazione")->isVisibleTo(p.panel.get()));
  p.find<FotoSlider>("foto_selettivo_calore")->slider()->setValue(0);
  EXPECT_DOUBLE_EQ(p.session.adjustments.filters.neutri.hue, -1);
  setBusy(p.session, true);
  EXPECT_FALSE(shadows->slider()->isEnabled());
}

}  // namespace
}  // namespace orv::ui
