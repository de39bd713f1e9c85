#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

PezzoZona rett(QPointF a, QPointF b, bool togli = false) {
  return PezzoZona{FormaZona::rettangolo, {a, b}, togli};
}

DesignCanvasSheetPtr sheetWith(std::vector<QString> saved) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  for (int i = 0; i < static_cast<int>(saved.size()); ++i) {
    const double x = 10.0 * i;
    sheet->zoneSalvate->push_back(ZonaSalvata{saved[size_t(i)], ZonaScelta({rett({x, 0}, {x + 5, 5})})});
  }
  return sheet;
}

// An editor in the select tool with two sheets, its canvas chrome over a 900 × 700 host.
struct ZoneEditor {
  AppContainer app;
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{[this] {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    return services;
  }()};
  CanvasStateAccessors a{state};
  ZonaDellaSelezione& zona = state._zonaDellaSelezione;
  QWidget host;
  std::unique_ptr<CanvasStackChrome> chrome;

  explicit ZoneEditor(std::vector<QString> saved = {}) {
    a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(
        std::vector<DesignCanvasSheetPtr>{sheetWith(std::move(saved)), sheetWith({})}));
    a._activeCanvasSheetIdx(0);
    a._tool(DrawTool::select);
    host.resize(900, 700);
    chrome = std::make_unique<CanvasStackChrome>(state, &host);
    chrome->place(host.size(), 100);
    host.show();
  }
  ~ZoneEditor() { chrome.reset(); }

  template <typename W>
  W* find(const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return host.findChild<W*>(name);
  }
  QToolButton* button(const QString& name) { return find<QToolButton>(name); }
  bool shown(const QString& name) {
    QWidget* w = find<QWidget>(name);
    return w && w->isVisibleTo(&host);
  }
};

void tap(QWidget* widget) {
  ASSERT_TRUE(widget);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

TEST(DesignZonaPannello, WithThePanelFlagOffTheSelectToolShowsOnlyTheBar) {
  ZoneEditor e;
  ASSERT_TRUE(e.chrome->zoneBar());
  ASSERT_TRUE(e.chrome->zonePanel());
  EXPECT_TRUE(e.shown(QStringLiteral("zona_pannello")));
  EXPECT_FALSE(e.shown(QStringLiteral("zona_bordo")));
  EXPECT_EQ(e.chrome->zonePanel()->sizeHint(), QSize(0, 0));

  // The bar's card sits centred 24 above the bottom, the shadow around it outside.
  const QRect bar = e.chrome->zoneBar()->geometry();
  EXPECT_NEAR(bar.center().x(), 450, 1);
  EXPECT_EQ(bar.bottom() + 1 - PillolaZona::kOmbra, 700 - 24);

  tap(e.button(QStringLiteral("zona_pannello")));
  EXPECT_TRUE(e.zona.pannelloAperto());
  EXPECT_TRUE(e.shown(QStringLiteral("zona_bordo")));
  const QRect panel = e.chrome->zonePanel()->geometry();
  EXPECT_EQ(panel.left() + PillolaZona::kOmbra, 76);
  EXPECT_EQ(panel.bottom() + 1 - PillolaZona::kOmbra, 700 - 100);
}

TEST(DesignZonaPannello, AnEmptyZoneShowsTheEdgeRowWithInvertAndSaveDisabled) {
  ZoneEditor e;
  e.zona.apriChiudiPannello();
  EXPECT_FALSE(e.shown(QStringLiteral("zona_pulisci")));
  EXPECT_TRUE(e.shown(QStringLiteral("zona_bordo")));
  EXPECT_FALSE(e.button(QStringLiteral("zona_inverti"))->isEnabled());
  EXPECT_FALSE(e.button(QStringLiteral("zona_salva"))->isEnabled());
  EXPECT_FALSE(e.shown(QStringLiteral("zona_salvata_0")));

  e.zona.aggiungiPezzo(rett({0, 0}, {40, 40}));
  EXPECT_TRUE(e.shown(QStringLiteral("zona_pulisci")));
  EXPECT_TRUE(e.button(QStringLiteral("zona_inverti"))->isEnabled());
  EXPECT_TRUE(e.button(QStringLiteral("zona_salva"))->isEnabled());

  tap(e.button(QStringLiteral("zona_inverti")));
  EXPECT_TRUE(e.zona.zona().inv());
  tap(e.button(QStringLiteral("zona_pulisci")));
  EXPECT_FALSE(e.zona.haZona());
  EXPECT_FALSE(e.shown(QStringLiteral("zona_pulisci")));
}

TEST(DesignZonaPannello, TheEdgeShowsRoundedAndTheSliderAndSwitchDriveTheZone) {
  ZoneEditor e;
  e.zona.apriChiudiPannello();
  e.zona.impostaBordo(12.6);
  auto* value = e.find<QLabel>(QStringLiteral("zona_bordo_valore"));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->text(), QStringLiteral("13 px"));

  auto* slider = e.find<QSlider>(QStringLiteral("zona_bordo"));
  EXPECT_EQ(slider->value(), 13);
  EXPECT_EQ(slider->maximum(), 60);
  // Showing a value does not write it back: the zone keeps 12.6.
  EXPECT_DOUBLE_EQ(e.zona.zona().bordo(), 12.6);
  slider->setValue(40);
  EXPECT_DOUBLE_EQ(e.zona.zona().bordo(), 40);
  EXPECT_EQ(value->text(), QStringLiteral("40 px"));

  auto* inside = e.find<QCheckBox>(QStringLiteral("zona_resta_dentro"));
  ASSERT_TRUE(inside);
  inside->click();
  EXPECT_TRUE(e.zona.restaDentro());
  e.zona.impostaRestaDentro(false);
  EXPECT_FALSE(inside->isChecked());
}

TEST(DesignZonaPannello, SavedZonesOfTheActiveSheetAreChipsInListOrder) {
  ZoneEditor e({QStringLiteral("Zone 1"), QStringLiteral("Zone 2"), QStringLiteral("Zone 3")});
  e.zona.apriChiudiPannello();
  for (int i = 0; i < 3; ++i) {
    QToolButton* chip = e.button(QStringLiteral("zona_salvata_") + QString::number(i));
    ASSERT_TRUE(chip) << i;
    EXPECT_EQ(chip->text(), QStringLiteral("Zone ") + QString::number(i + 1));
  }
  EXPECT_FALSE(e.button(QStringLiteral("zona_salvata_3")));

  tap(e.button(QStringLiteral("zona_salvata_1")));
  EXPECT_EQ(e.zona.zona(), (*e.a._activeCanvasSheet()->zoneSalvate)[1].zona);

  // The second sheet has none: its panel shows no saved-zones row.
  e.a._activeCanvasSheetIdx(1);
  e.state._canvasStackTick->setValue(e.state._canvasStackTick->value() + 1);
  EXPECT_FALSE(e.shown(QStringLiteral("zona_salvata_0")));
}

TEST(DesignZonaPannello, SavingNamesTheZoneAfterTheSheetsOwnCountAndShowsItsChip) {
  ZoneEditor e({QStringLiteral("Zone 1"), QStringLiteral("Zone 2")});
  e.zona.apriChiudiPannello();
  e.zona.aggiungiPezzo(rett({0, 0}, {40, 40}));
  e.state._thumbnailStale = false;
  tap(e.button(QStringLiteral("zona_salva")));
  const ZoneSalvateList saved = e.a._activeCanvasSheet()->zoneSalvate;
  ASSERT_EQ(saved->size(), 3u);
  EXPECT_EQ(saved->back().nome,
            S::current()->t(QStringLiteral("design.zona_nome"), {{QStringLiteral("n"), "3"}}));
  EXPECT_EQ(saved->back().zona, e.zona.zona());
  EXPECT_TRUE(e.state._thumbnailStale);
  ASSERT_TRUE(e.button(QStringLiteral("zona_salvata_2")));

  // Another sheet counts its own zones; an empty zone is not saved.
  e.a._activeCanvasSheetIdx(1);
  DesignScreenZonaSelezione(e.state)._salvaZona();
  ASSERT_EQ(e.a._activeCanvasSheet()->zoneSalvate->size(), 1u);
  EXPECT_EQ(e.a._activeCanvasSheet()->zoneSalvate->front().nome,
            S::current()->t(QStringLiteral("design.zona_nome"), {{QStringLiteral("n"), "1"}}));
  e.zona.aggiungiPezzo(rett({0, 0}, {40, 40}, true));
  e.zona.pulisci();
  DesignScreenZonaSelezione(e.state)._salvaZona();
  EXPECT_EQ(e.a._activeCanvasSheet()->zoneSalvate->size(), 1u);
}

TEST(DesignZonaPannello, OtherToolsRemoveThePiecesAndThePanelFlagWaitsForTheNextSelect) {
  ZoneEditor e;
  tap(e.button(QStringLiteral("zona_pannello")));
  e.a._tool(DrawTool::pen);
  EXPECT_FALSE(e.chrome->zoneBar());
  EXPECT_FALSE(e.chrome->zonePanel());
  EXPECT_FALSE(e.find<QWidget>(QStringLiteral("zona_pannello")));
  EXPECT_TRUE(e.zona.pannelloAperto());

  e.a._tool(DrawTool::select);
  ASSERT_TRUE(e.chrome->zonePanel());
  EXPECT_TRUE(e.shown(QStringLiteral("zona_bordo")));
}

TEST(DesignBarraZona, ModeChipsToggleAndThePanelChipOpensAndCloses) {
  ZoneEditor e;
  tap(e.button(QStringLiteral("zona_aggiungi")));
  EXPECT_EQ(e.zona.modo(), ModoZona::aggiungi);
  tap(e.button(QStringLiteral("zona_aggiungi")));
  EXPECT_EQ(e.zona.modo(), ModoZona::nuova);
  tap(e.button(QStringLiteral("zona_togli")));
  EXPECT_EQ(e.zona.modo(), ModoZona::togli);
  tap(e.button(QStringLiteral("zona_pannello")));
  tap(e.button(QStringLiteral("zona_pannello")));
  EXPECT_FALSE(e.zona.pannelloAperto());
}

TEST(DesignScreenZonaSelezione, RectanglesOvalsAndOutlinesBecomePiecesAndATapClearsInNewMode) {
  ZoneEditor e;
  DesignScreenZonaSelezione z(e.state);
  z._zonaDaRettangolo(QRectF(10, 10, 0.5, 30));
  z._zonaDalContorno({{0, 0}, {5, 5}});
  EXPECT_FALSE(e.zona.haZona());

  e.zona.scegliForma(FormaSelezione::ovale);
  z._zonaDaRettangolo(QRectF(10, 20, 30, 40));
  ASSERT_EQ(e.zona.zona().pezzi().size(), 1u);
  EXPECT_EQ(e.zona.zona().pezzi()[0], (PezzoZona{FormaZona::ovale, {{10, 20}, {40, 60}}, false}));

  e.zona.scegliModo(ModoZona::aggiungi);
  z._zonaDalContorno({{0, 0}, {50, 0}, {50, 50}});
  EXPECT_EQ(e.zona.zona().pezzi().size(), 2u);
  z._zonaToccoAVuoto();
  EXPECT_TRUE(e.zona.haZona());
  e.zona.scegliModo(ModoZona::aggiungi);
  z._zonaToccoAVuoto();
  EXPECT_FALSE(e.zona.haZona());
}

// The same chrome shows the editor's HUD label while it is set.
TEST(CanvasStackChrome, AHudLabelShowsCentredOnAPillAtTheBottomForOneAndAHalfSeconds) {
  ZoneEditor e;
  DesignScreenRaster(e.state)._showHud(QStringLiteral("Ago saturo"));
  QLabel* hud = e.find<QLabel>(QStringLiteral("canvas_hud_label"));
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->isVisibleTo(&e.host));
  EXPECT_EQ(hud->text(), QStringLiteral("Ago saturo"));
  EXPECT_EQ(hud->geometry().bottom() + 1, 700 - 28);
  EXPECT_NEAR(hud->geometry().center().x(), 450, 1);
  e.timers.advance(1'400'000);
  EXPECT_TRUE(hud->isVisibleTo(&e.host));
  e.timers.advance(200'000);
  EXPECT_FALSE(hud->isVisibleTo(&e.host));
}

}  // namespace
}  // namespace orv::ui
