#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "orv_design_core/src/photo/foto_pronti.h"

namespace orv::ui {
namespace {

struct Panel {
  FotoProSession session;
  AliveFlag alive;
  int done = 0;
  std::unique_ptr<FotoProPanel> panel;

  explicit Panel(bool onImage = true) {
    apri(session, onImage, {}, QStringLiteral("L1"));
    FotoProPanelProps props;
    props.sessione = &session;
    props.vivo = alive.token();
    props.alFatto = [this] { ++done; };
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

}  // namespace
}  // namespace orv::ui
