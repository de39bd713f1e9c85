#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_layer_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_pagina_ferma.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// A zone's sheets shown in a panel, every change counted and the panel read again, as
// the section does.
struct Panel {
  ManualTimerService timers{1'000'000};
  RecordingHaptics haptics;
  ManichinoZoneSheets sheets;
  int changes = 0;
  std::unique_ptr<ManichinoLayerPanel> panel;

  Panel() {
    panel = std::make_unique<ManichinoLayerPanel>(
        0xFF2563EB, manichinoLayerPanelTitle(QStringLiteral("workspace.manichino_zone_rig")), &sheets,
        [this] {
          ++changes;
          panel->refresh();
        },
        timers, haptics);
    panel->show();
  }
  _ManichinoLayerCard* card(int fromTop) const { return panel->cards().at(std::size_t(fromTop)); }
  template <typename W>
  W* part(int fromTop, const char* name) const {
    return card(fromTop)->findChild<W*>(QString::fromLatin1(name));
  }
  QString nameOf(int fromTop) const { return part<QLabel>(fromTop, "manichino-livello-nome")->text(); }
  QString lineOf(int fromTop) const { return part<QLabel>(fromTop, "manichino-livello-riga")->text(); }
  void tap(QWidget* w) const {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
  }
};

TEST(ManichinoLayerPanel, ANewZoneShowsOneActiveCardWithItsOpacityBlendAndDuplicateButNoDelete) {
  Panel p;
  EXPECT_EQ(p.panel->accessibleName(),
            t("design.layers") + QStringLiteral(" · ") + t("workspace.manichino_zone_rig"));
  ASSERT_EQ(p.panel->cards().size(), 1u);
  EXPECT_EQ(p.nameOf(0), t("design.layer_word") + QStringLiteral(" 1"));
  EXPECT_EQ(p.lineOf(0), t("design.layer_blend_normal") + QStringLiteral(" · 100%"));
  EXPECT_TRUE(p.card(0)->inputs().info.isActive);
  EXPECT_NE(p.part<QSlider>(0, "manichino-livello-opacita"), nullptr);
  EXPECT_NE(p.part<QPushButton>(0, "manichino-livello-fusione"), nullptr);
  EXPECT_NE(p.part<_Tondo>(0, "manichino-livello-duplica"), nullptr);
  EXPECT_EQ(p.part<_Tondo>(0, "manichino-livello-elimina"), nullptr);
  EXPECT_EQ(p.panel->findChild<_Tondo*>(QStringLiteral("manichino_livelli_aggiungi")), p.panel->addButton());
}

// Every control edits the zone's sheets by the layer's id and reports the change once.
TEST(ManichinoLayerPanel, EachControlEditsItsLayerAndReportsTheChange) {
  Panel p;
  p.sheets.addLayer();
  p.sheets.addLayer();
  p.panel->refresh();
  // Adding to three: "Layer 4", listed first and active, with a light tick.
  p.tap(p.panel->addButton());
  EXPECT_EQ(p.changes, 1);
  ASSERT_EQ(p.panel->cards().size(), 4u);
  EXPECT_EQ(p.nameOf(0), t("design.layer_word") + QStringLiteral(" 4"));
  EXPECT_EQ(p.sheets.activeIndex(), 3);
  for (const _ManichinoLayerCard* card : p.panel->cards()) EXPECT_TRUE(card->isVisible());
  EXPECT_GE(p.panel->height(), p.card(3)->geometry().bottom()) << "the panel holds all its cards";
  EXPECT_EQ(p.haptics.impacts, std::vector<HapticImpact>{HapticImpact::light});
  EXPECT_NE(p.part<_Tondo>(0, "manichino-livello-elimina"), nullptr);
  EXPECT_EQ(p.part<QSlider>(1, "manichino-livello-opacita"), nullptr)
      << "only the active card has the slider";

  // The slider at its low end stores 0.05 and shows 5 %; the card is not built again
  // under a drag.
  _ManichinoLayerCard* active = p.card(0);
  QSlider* slider = p.part<QSlider>(0, "manichino-livello-opacita");
  slider->setValue(slider->minimum());
  EXPECT_EQ(p.changes, 2);
  EXPECT_DOUBLE_EQ(p.sheets.activeLayer()->opacity, 0.05);
  EXPECT_EQ(p.card(0), active);
  EXPECT_EQ(p.lineOf(0), t("design.layer_blend_normal") + QStringLiteral(" · 5%"));

  // The eye hides (it sets the opposite of what the card shows).
  _Tondo* eye = p.part<_Tondo>(0, "manichino-livello-occhio");
  EXPECT_EQ(eye->accessibleName(), t("design.layer_hide"));
  p.tap(eye);
  EXPECT_FALSE(p.sheets.activeLayer()->visible);
  EXPECT_EQ(p.lineOf(0), t("design.layer_hidden"));
  EXPECT_EQ(eye->accessibleName(), t("design.layer_show"));

  // A blend the panel does not offer shows as normal; one tap on the pill gives multiply.
  p.sheets.setBlendMode(p.sheets.activeLayer()->id, ImageBlendMode::screen);
  p.sheets.toggleVisibility(p.sheets.activeLayer()->id, true);
  p.panel->refresh();
  QPushButton* pill = p.part<QPushButton>(0, "manichino-livello-fusione");
  EXPECT_EQ(pill->text(), t("design.layer_blend_normal"));
  p.tap(pill);
  EXPECT_EQ(p.sheets.activeLayer()->blendMode, ImageBlendMode::multiply);
  EXPECT_EQ(pill->text(), t("design.layer_blend_multiply"));

  // A tap on another card selects its layer; duplicating the bottom puts the copy at 1, named as it is.
  p.tap(p.part<QLabel>(3, "manichino-livello-nome"));
  EXPECT_EQ(p.sheets.activeIndex(), 0);
  p.tap(p.part<_Tondo>(3, "manichino-livello-duplica"));
  EXPECT_EQ(p.sheets.activeIndex(), 1);
  EXPECT_EQ(p.nameOf(3), QStringLiteral("Layer 1 copy"));

  // Deleting the active layer keeps the rest; down to one layer there is no delete button.
  const int before = p.changes;
  p.tap(p.part<_Tondo>(3, "manichino-livello-elimina"));
  EXPECT_EQ(p.changes, before + 1);
  EXPECT_EQ(p.panel->cards().size(), 4u);
  while (p.sheets.layers().size() > 1) p.sheets.deleteLayer(p.sheets.layers().back()->id);
  p.panel->refresh();
  EXPECT_EQ(p.part<_Tondo>(0, "manichino-livello-elimina"), nullptr);
}

TEST(ManichinoLayerPanel, ALongPressDuplicatesWithAMediumImpactAndSelectsNothing) {
  Panel p;
  QWidget* name = p.part<QLabel>(0, "manichino-livello-nome");
  const QPoint at(name->mapTo(p.card(0), QPoint(4, 4)));
  QTest::mousePress(p.card(0), Qt::LeftButton, {}, at);
  p.timers.advance(_ManichinoLayerCard::kLongPressMicros - 1);
  EXPECT_EQ(p.sheets.layers().size(), 1u);
  p.timers.advance(1);
  EXPECT_EQ(p.sheets.layers().size(), 2u);
  EXPECT_EQ(p.haptics.impacts, std::vector<HapticImpact>{HapticImpact::medium});
  const int changes = p.changes;
  QTest::mouseRelease(p.card(0), Qt::LeftButton, {}, at);
  EXPECT_EQ(p.changes, changes) << "the release after a long press is no tap";
}

TEST(ManichinoPaginaFerma, ANarrowPageShowsItsLayerColumnOnlyAfterTheLayersButtonAWideOneAlways) {
  ManualTimerService timers{1'000'000};
  NoHaptics haptics;
  ManichinoZoneSheets sheets;
  ManichinoPaginaFerma page(0xFF2563EB);
  page.setLayerPanel(new ManichinoLayerPanel(0xFF2563EB, QStringLiteral("x"), &sheets, {}, timers, haptics));
  page.resize(1000, 800);
  page.show();
  EXPECT_FALSE(page.layersButton()->isVisible());
  ASSERT_TRUE(page.layerColumn()->isVisible());
  EXPECT_EQ(page.layerColumn()->geometry(), QRect(800, 52, 196, 664));
  EXPECT_NEAR(page.segmento()->geometry().center().x(), 522, 1) << "centred in the top row";

  page.resize(600, 500);
  EXPECT_TRUE(page.layersButton()->isVisible());
  EXPECT_FALSE(page.layerColumn()->isVisible());
  QTest::mouseClick(page.layersButton(), Qt::LeftButton);
  EXPECT_TRUE(page.layersOpen());
  EXPECT_TRUE(page.layersButton()->shown());
  ASSERT_TRUE(page.layerColumn()->isVisible());
  EXPECT_EQ(page.layerColumn()->geometry(), QRect(400, 52, 196, 440));
  QTest::mouseClick(page.layersButton(), Qt::LeftButton);
  EXPECT_FALSE(page.layerColumn()->isVisible());
}

TEST(ManichinoPaginaFerma, TheZoneSwitchOffersTheListedZonesAndSelectsOnlyAnother) {
  ManichinoPaginaFerma page(0xFF2563EB);
  std::vector<ManichinoMotherZone> asked;
  page.setZone(ManichinoMotherZone::mesh, [&](ManichinoMotherZone z) { asked.push_back(z); });
  page.segmento()->tap(ManichinoMotherZone::rig);
  page.setZone(ManichinoMotherZone::rig, [&](ManichinoMotherZone z) { asked.push_back(z); });
  page.segmento()->tap(ManichinoMotherZone::rig);
  EXPECT_EQ(asked, std::vector<ManichinoMotherZone>{ManichinoMotherZone::rig});
  EXPECT_EQ(manichinoPageZones(), std::vector<ManichinoMotherZone>{ManichinoMotherZone::rig});
}

}  // namespace
}  // namespace orv::ui
