#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QPushButton>
#include <QTest>
#include <cmath>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_settings_panel.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_secchiello.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

DesignBrushSettingsPanel::Props panelOf(const StampBrush& brush, bool advancedOnly, bool spacing = true,
                                        std::function<void(const StampBrush&)> onChanged = {}) {
  DesignBrushSettingsPanel::Props props;
  props.brush = brush;
  props.advancedOnly = advancedOnly;
  props.spaziaturaAgisce = spacing;
  props.onChanged = std::move(onChanged);
  return props;
}

TEST(DesignScreenPennelloSchedaTest, PixelsPerMillimetreComeFromTheCanvasOverTheSheet) {
  testing::Canvas c;
  c.state._sheetPaintSize = QSizeF(840, 1188);
  c.state._docWidthMm = 210;
  EXPECT_DOUBLE_EQ(*DesignScreenPennelloScheda(c.state)._pxPerMmDelFoglio(), 4);
  // A sheet of no width counts 40 px per centimetre.
  c.state._docWidthMm = 0;
  EXPECT_DOUBLE_EQ(*DesignScreenPennelloScheda(c.state)._pxPerMmDelFoglio(), 4);
  c.state._docWidthMm = 210;
  c.state._docHeightMm = 297;
  c.a._penWidth(10);
  const BollaMisura::Valori bubble = DesignScreenPennelloScheda(c.state)._bollaDelCursore();
  EXPECT_DOUBLE_EQ(bubble.mm, 2.5);
  EXPECT_EQ(bubble.foglio, QStringLiteral("A4"));
  EXPECT_DOUBLE_EQ(bubble.diametro, 10 * c.state._viewport().scale());
  c.state._sheetPaintSize = QSizeF(0, 1188);
  EXPECT_FALSE(DesignScreenPennelloScheda(c.state)._pxPerMmDelFoglio());
  EXPECT_DOUBLE_EQ(DesignScreenPennelloScheda(c.state)._bollaDelCursore().mm, 10)
      << "1 px per mm without a scale";
  EXPECT_FALSE(DesignScreenPennelloScheda(c.state)._mmDelCursore());
}

TEST(DesignScreenPennelloSchedaTest, TheCardsCallbacksClampThePenAndANeedleShowsNoSizeNorDuplicate) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl3));
  testing::Canvas c;
  DesignScreenPennelloScheda card(c.state);
  const PennelloScheda::Input inker = card._inputDellaScheda(QStringLiteral("stamp.inker"));
  ASSERT_TRUE(inker.brush);
  EXPECT_TRUE(inker.showSize);
  EXPECT_TRUE(inker.onDuplicate);
  EXPECT_FALSE(inker.taraturaFissa);
  inker.onPenWidth(300);
  EXPECT_DOUBLE_EQ(c.a._penWidth(), 200);
  inker.onPenWidth(0.2);
  EXPECT_DOUBLE_EQ(c.a._penWidth(), 0.5);
  inker.onOpacity(1.4);
  EXPECT_DOUBLE_EQ(c.a._penOpacity(), 1);
  inker.onOpacity(-1);
  EXPECT_DOUBLE_EQ(c.a._penOpacity(), 0);

  const PennelloScheda::Input needle = card._inputDellaScheda(QStringLiteral("pen.tip.rl3"));
  EXPECT_FALSE(needle.showSize);
  EXPECT_FALSE(needle.onDuplicate);
  EXPECT_TRUE(needle.taraturaFissa);
  // Its card: no size row, no duplicate, and only the fixed-tuning note in its advanced group.
  PennelloScheda shown(needle);
  shown.resize(276, 560);
  EXPECT_TRUE(shown.findChild<QWidget*>(QStringLiteral("pennello-dimensione"))->isHidden());
  EXPECT_TRUE(shown.findChild<QWidget*>(QStringLiteral("pennello-duplica"))->isHidden());
  shown.setAvanzate(true);
  EXPECT_TRUE(shown.findChild<QWidget*>(QStringLiteral("avanzate-taratura-fissa")));
  for (const char* slider :
       {"avanzate-spaziatura", "avanzate-flusso", "avanzate-rotazione", "pennello-correzione-modi"})
    EXPECT_FALSE(shown.findChild<QWidget*>(QString::fromLatin1(slider))) << slider;

  // An id the registry does not hold: only the base tab, and the correction goes to the base
  // settings.
  PennelloScheda unknown(card._inputDellaScheda(QStringLiteral("stamp.nobody")));
  EXPECT_FALSE(unknown.findChild<QWidget*>(QStringLiteral("pennello-avanzate")));
  EXPECT_DOUBLE_EQ(unknown._correzione(), 0.35);
  unknown._correggi(0.6);
  EXPECT_DOUBLE_EQ(*ImpostazioniBasePennello::instance().correzione(QStringLiteral("stamp.nobody")), 0.6);
  ImpostazioniBasePennello::instance().ripristina(QStringLiteral("stamp.nobody"));
}

TEST(DesignScreenPennelloSchedaTest, AnAngleJitterShowsInDegreesAndASpacingThatDoesNotActHasNoSlider) {
  StampBrush b;
  b.id = QStringLiteral("stamp.prova");
  b.angleJitter = M_PI / 2;
  DesignBrushSettingsPanel panel(panelOf(b, true, false));
  auto* angle = panel.findChild<CursoreAvanzato*>(QStringLiteral("avanzate-rotazione"));
  ASSERT_TRUE(angle);
  EXPECT_DOUBLE_EQ(angle->cursore()->posizione(), 0.5);
  EXPECT_EQ(angle->testoValore(), QStringLiteral("90°"));
  EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("avanzate-spaziatura")));
  b.angleJitter = 5;
  panel.setProps(panelOf(b, true, false));
  EXPECT_DOUBLE_EQ(angle->cursore()->posizione(), 1);
}

TEST(DesignScreenPennelloSchedaTest, ThePanelTakesTheSameBrushAgainWhenItsValuesChangedElsewhere) {
  StampBrush b;
  b.id = QStringLiteral("stamp.prova");
  b.flow = 0.5;
  std::vector<StampBrush> written;
  const auto props = [&](const StampBrush& brush) {
    return panelOf(brush, true, true, [&](const StampBrush& s) { written.push_back(s); });
  };
  DesignBrushSettingsPanel panel(props(b));
  panel.resize(260, 600);
  StampBrush reset = b;
  reset.flow = 1;
  panel.setProps(props(reset));
  EXPECT_DOUBLE_EQ(panel.brush().flow, 1) << "a reset brush is taken again";
  // The next move writes the reset values beside its own, never the old flow.
  panel.findChild<CursoreAvanzato*>(QStringLiteral("avanzate-dispersione"))->cursore()->setValore(0);
  StampBrush scattered = panel.brush();
  scattered.scatter = 0.3;
  panel._patch(scattered);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_DOUBLE_EQ(written[0].flow, 1);
  // Another brush closes the advanced group of the full panel.
  DesignBrushSettingsPanel full(panelOf(b, false));
  full.setAvanzateAperte(true);
  StampBrush other = b;
  other.id = QStringLiteral("stamp.altra");
  full.setProps(panelOf(other, false));
  EXPECT_FALSE(full.avanzateAperte());
  EXPECT_EQ(full.brush().id, other.id);
}

TEST(DesignScreenPennelloSchedaTest, TheFoldChevronAndTheTabsEndOnTheLookOfTheirNewState) {
  StampBrush b;
  b.id = QStringLiteral("stamp.prova");
  DesignBrushSettingsPanel full(panelOf(b, false));
  EXPECT_EQ(full.giroDelChevron(), 0.0);
  full.setAvanzateAperte(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return full.giroDelChevron() == 180.0; }, 30000)) << "half a turn open";
  full.setAvanzateAperte(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return full.giroDelChevron() == 0.0; }, 30000));

  PennelloScheda::Input in;
  in.brushId = b.id;
  in.brush = b;
  PennelloScheda card(in);
  card.resize(276, 560);
  auto* tabs = card.findChild<_Schede*>();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->aspetto(false), 1.0) << "the base tab is shown selected from the start";
  EXPECT_EQ(tabs->aspetto(true), 0.0);
  QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("pennello-avanzate")), Qt::LeftButton);
  ASSERT_TRUE(card.avanzate());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return tabs->aspetto(true) == 1.0 && tabs->aspetto(false) == 0.0; }, 30000));
  EXPECT_TRUE(card.findChild<QPushButton*>(QStringLiteral("pennello-avanzate"))->isChecked());
  // A tap on the tab already selected keeps it selected.
  QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("pennello-avanzate")), Qt::LeftButton);
  EXPECT_TRUE(card.findChild<QPushButton*>(QStringLiteral("pennello-avanzate"))->isChecked());
  EXPECT_FALSE(card.findChild<QPushButton*>(QStringLiteral("pennello-base"))->isChecked());
}

TEST(DesignScreenPennelloSchedaTest, ResettingAnOwnBrushBringsTheFactoryBrushBackUnderTheOwnIdAndName) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  PennelliDiFabbrica::ricorda();
  testing::Canvas c;
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>(QStringLiteral("ns")); });
  c.state._tenantPrefs = &prefs;
  PennelliMiei::_azzera();
  const std::optional<QString> own =
      PennelliMiei::duplica(prefs, QStringLiteral("stamp.inker"), QStringLiteral("Mio"));
  ASSERT_TRUE(own);
  const StampBrushPtr factory = BrushRegistry::instance().byId(QStringLiteral("stamp.inker"));
  StampBrush changed = *BrushRegistry::instance().byId(*own);
  changed.flow = factory->flow / 2;
  BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(changed));
  ImpostazioniBasePennello::instance().impostaMano(*own, ManoPennello::pesante);
  DesignScreenPennelloScheda(c.state)._inputDellaScheda(*own).onReset();
  const StampBrushPtr back = BrushRegistry::instance().byId(*own);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->flow, factory->flow);
  EXPECT_EQ(back->name, QStringLiteral("Mio"));
  EXPECT_EQ(ImpostazioniBasePennello::instance().mano(*own), ManoPennello::normale);
  PennelliMiei::_azzera();
  c.state._tenantPrefs = nullptr;
}

TEST(DesignScreenPennelloSchedaTest, TheBucketListsEveryOtherLayerTopmostFirst) {
  testing::Canvas c;
  DesignScreenPennelloScheda card(c.state);
  PannelloSecchiello::Props single = card._propsDelSecchiello();
  EXPECT_TRUE(single.livelli.empty());
  EXPECT_FALSE(single.guida);
  PannelloSecchiello lone(single);
  EXPECT_TRUE(lone.findChild<QPushButton*>(QStringLiteral("secchiello_guida_questo"))->isChecked());
  EXPECT_EQ(lone.findChildren<QPushButton*>().size(), 1);

  std::vector<DesignLayerPtr> three;
  for (const char* name : {"Bottom", "Middle", "Top"}) {
    auto layer = std::make_shared<DesignLayer>();
    layer->id = QString::fromLatin1(name).toLower();
    layer->name = QString::fromLatin1(name);
    three.push_back(layer);
  }
  c.a._layers(std::make_shared<std::vector<DesignLayerPtr>>(three));
  c.a._docActiveLayerIdx(1);
  PannelloSecchiello::Props props = card._propsDelSecchiello();
  ASSERT_EQ(props.livelli.size(), 2u);
  EXPECT_EQ(props.livelli[0].id, QStringLiteral("top"));
  EXPECT_EQ(props.livelli[1].id, QStringLiteral("bottom"));
  props.onGuida(QStringLiteral("top"));
  EXPECT_EQ(c.state._statoSecchiello.livelloLineeId, QStringLiteral("top"));
  EXPECT_EQ(card._propsDelSecchiello().guida, QStringLiteral("top"));
  props.onChiudiBuchi(true);
  EXPECT_TRUE(c.state._statoSecchiello.chiudiBuchi);
  // A guide that became the active layer reads as the active layer itself.
  c.a._docActiveLayerIdx(2);
  EXPECT_FALSE(card._propsDelSecchiello().guida);
}

}  // namespace
}  // namespace orv::ui
