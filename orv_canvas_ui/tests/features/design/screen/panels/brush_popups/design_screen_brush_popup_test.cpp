#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/popup_trascinabile.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/screen/panels/popup_icons.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/json/json.h"
#include "platform/testing/stored_zip.h"

namespace orv::ui {
namespace {

TEST(BrushCatalogTextsTest, NeedleLabelsAndPercentages) {
  EXPECT_EQ(needleTileLabel(7, NeedleFamily::rl, QStringLiteral("it"), 0.35),
            QStringLiteral("RL 7 · 0,35 mm"));
  EXPECT_EQ(needleTileLabel(7, NeedleFamily::rl, QStringLiteral("en"), 0.35),
            QStringLiteral("RL 7 · 0.35 mm"));
  EXPECT_TRUE(
      needleTileLabel(5, NeedleFamily::fl, QStringLiteral("en"), 0.35).startsWith(QStringLiteral("F 5 ")));
  EXPECT_EQ(formatNeedleMm(QStringLiteral("de"), 0.3), QStringLiteral("0,30 mm"));
  EXPECT_EQ(formatNeedleMm(QStringLiteral("en-GB"), 0.3), QStringLiteral("0.30 mm"));
  EXPECT_EQ(formatNeedleMm(QStringLiteral("en_US"), 0.3), QStringLiteral("0.30 mm"));
  EXPECT_EQ(lineCorrectionPercent(0.95), QStringLiteral("95%"));
  EXPECT_EQ(lineCorrectionPercent(0.333), QStringLiteral("33%"));
  for (const NeedleFamily f : {NeedleFamily::rl, NeedleFamily::mg}) {
    const std::vector<int> counts = availableCounts(f);
    EXPECT_EQ(needleTileCount(f, false), counts.front());
    EXPECT_EQ(needleTileCount(f, true), counts[counts.size() / 2]);
  }
}

struct BrushPopupTest : ::testing::Test {
  BrushRegistryRestore restore;
  ShippedFontsLoaded fonts;
  Studio studio;
  void SetUp() override {
    AstuccioMemoria::_azzera();
    ASSERT_TRUE(studio.openNewProject());
    // The editor loads its brushes after it starts; the catalogue is read once they are in.
    ASSERT_TRUE(studio.settle([&] { return DesignScreenSettingsBrushes(s())._brushRegistryReady(); }));
  }
  void TearDown() override {
    PennelliMiei::_azzera();
    AstuccioMemoria::_azzera();
  }
  DesignScreenState& s() { return studio.editor()->state(); }
  // The shown card: a closed one is deleted only once the event loop turns.
  PopupTrascinabile* card() {
    for (auto* popup :
         studio.workspace->window()->findChildren<PopupTrascinabile*>("popup-trascinabile-pennelli"))
      if (popup->isVisible()) return popup;
    return nullptr;
  }
  void toggle() { studio.container->read(designScreenBridgeProvider)->toggleBrushPopup(); }
  static StampBrushPtr copyOf(const QString& from, const QString& id) {
    auto brush = std::make_shared<StampBrush>(*BrushRegistry::instance().byId(from));
    brush->id = id;
    brush->name = id;
    return brush;
  }
};

TEST_F(BrushPopupTest, CatalogueSectionsAndWhereOwnCopiesOfImportsGo) {
  BrushRegistry& registry = BrushRegistry::instance();
  ASSERT_TRUE(registry.byId(QStringLiteral("stamp.airbrush")));
  registry.registerBrush(copyOf(QStringLiteral("stamp.airbrush"), QStringLiteral("brush.import.1a")));
  registry.registerBrush(copyOf(QStringLiteral("stamp.airbrush"), QStringLiteral("brush.import.1a#mio7")));
  PennelliMiei::copie().setValue({{QStringLiteral("brush.import.1a#mio7"), QStringLiteral("Mine")},
                                  {QStringLiteral("stamp.inker#mio8"), QStringLiteral("Not registered")}});
  const std::vector<DesignBrushSection> sections = DesignScreenBrushCatalog(s())._brushCatalogSections(false);
  ASSERT_EQ(sections.size(), 7u);
  // Without the in-process engine the styles end with the pattern brush.
  EXPECT_EQ(sections[3].tiles.back().id, QStringLiteral("stamp.motivo"));
  ASSERT_EQ(sections[5].tiles.size(), 1u);
  EXPECT_EQ(sections[5].tiles[0].id, QStringLiteral("brush.import.1a"));
  ASSERT_EQ(sections[6].tiles.size(), 1u);
  EXPECT_EQ(sections[6].tiles[0].id, QStringLiteral("brush.import.1a#mio7"));
  EXPECT_EQ(sections[6].tiles[0].label, QStringLiteral("Mine"));
  // In simulation only the needles, the unselected ones at their middle count.
  CanvasStateAccessors(s())._brushId(QStringLiteral("vector.classic"));
  const std::vector<DesignBrushSection> simulated = DesignScreenBrushCatalog(s())._brushCatalogSections(true);
  ASSERT_EQ(simulated.size(), 1u);
  const std::vector<int> liners = availableCounts(NeedleFamily::rl);
  EXPECT_TRUE(
      simulated[0].tiles[0].label.startsWith(QStringLiteral("RL %1 ").arg(liners[liners.size() / 2])));
  // The technical line is selected for the classic vector brush.
  const std::vector<DesignBrushSection> plain = DesignScreenBrushCatalog(s())._brushCatalogSections(false);
  EXPECT_TRUE(plain[2].tiles[0].selected);
  EXPECT_EQ(plain[2].tiles[0].id, QStringLiteral("vector.classic"));
}

TEST_F(BrushPopupTest, OpensBesideTheButtonTogglesAndReopensOnTheChooser) {
  toggle();
  ASSERT_TRUE(card());
  EXPECT_EQ(card()->size(), QSize(300, 480));
  DesignScreenBrushPopup popup(s());
  popup._openBrushSettings(QStringLiteral("stamp.airbrush"));
  ASSERT_TRUE(studio.settle([&] { return card() && card()->height() == 600; }));
  EXPECT_EQ(popup._brushSettingsId(), QStringLiteral("stamp.airbrush"));
  toggle();
  EXPECT_FALSE(popup._brushPopupOpen());
  toggle();
  EXPECT_TRUE(popup._brushPopupOpen());
  EXPECT_EQ(popup._brushSettingsId(), std::nullopt);
  ASSERT_TRUE(studio.settle([&] { return card() && card()->height() == 480; }));
  // Beside the left toolbar's button, opening to its right.
  QWidget* button = studio.container->read(designScreenBridgeProvider)->brushButtonKey->widget();
  ASSERT_TRUE(button);
  const QPoint buttonRight = button->mapTo(button->window(), QPoint(button->width(), 0));
  EXPECT_GE(card()->mapTo(card()->window(), QPoint(0, 0)).x(), buttonRight.x());
  // A card of the case makes its brush current, records it and the popup stays open.
  // The pen starts on a needle, so the case opens on the needles.
  EXPECT_TRUE(card()->findChild<AstuccioScheda*>(QStringLiteral("astuccio-scheda-") +
                                                 CanvasStateAccessors(s())._brushId()));
  QTest::mouseClick(card()->findChild<QWidget*>("astuccio-gruppo-linee"), Qt::LeftButton);
  auto* inker = card()->findChild<AstuccioScheda*>("astuccio-scheda-stamp.inker");
  ASSERT_TRUE(inker);
  QTest::mouseClick(inker, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(CanvasStateAccessors(s())._brushId(), QStringLiteral("stamp.inker"));
  EXPECT_EQ(AstuccioMemoria::recenti().value().value(0), QStringLiteral("stamp.inker"));
  EXPECT_TRUE(popup._brushPopupOpen());
  ASSERT_TRUE(studio.settle([&] {
    auto* tile = card() ? card()->findChild<AstuccioScheda*>("astuccio-scheda-stamp.inker") : nullptr;
    return tile && tile->tile().selected;
  }));
  // The settings wheel of a card opens that brush's settings.
  QTest::mouseClick(card()->findChild<QWidget*>("astuccio-gruppo-ombre"), Qt::LeftButton);
  auto* wheel = card()->findChild<QToolButton*>("astuccio-rotella-stamp.airbrush");
  ASSERT_TRUE(wheel);
  QTest::mouseClick(wheel, Qt::LeftButton);
  EXPECT_EQ(popup._brushSettingsId(), QStringLiteral("stamp.airbrush"));
  EXPECT_EQ(CanvasStateAccessors(s())._brushId(), QStringLiteral("stamp.inker"));
}

TEST_F(BrushPopupTest, TheChooserAndASettingsCardShowTheirIconsAndEveryTileItsGlyph) {
  ASSERT_TRUE(fonts.failed().isEmpty()) << fonts.failed().join(' ').toStdString();
  toggle();
  ASSERT_TRUE(card());
  EXPECT_GT(titleIconInk(card()), 0) << "the chooser's title has no icon";
  const QList<AstuccioScheda*> tiles = card()->findChildren<AstuccioScheda*>();
  ASSERT_FALSE(tiles.isEmpty());
  for (const AstuccioScheda* tile : tiles) {
    EXPECT_TRUE(hasEveryGlyph(tile->tile().icon, tile->font()))
        << tile->tile().id.toStdString() << " " << tile->tile().icon.toStdString();
    // The favourite star, the settings wheel and the folder are drawn as text too.
    for (const QString& mark : {QStringLiteral("★"), QStringLiteral("⚙"), QStringLiteral("📁")})
      EXPECT_TRUE(hasEveryGlyph(mark, tile->font())) << mark.toStdString();
  }
  DesignScreenBrushPopup(s())._openBrushSettings(QStringLiteral("stamp.airbrush"));
  ASSERT_TRUE(studio.settle([&] { return card() && card()->height() == 600; }));
  EXPECT_GT(titleIconInk(card()), 0) << "the settings card's title has no icon";
}

TEST_F(BrushPopupTest, SettingsOfAnUnregisteredPenTipApplyTheNeedleFirst) {
  toggle();
  const QString id = penBrushId(TattooNeedlePreset::rl14);
  BrushRegistry::instance().removeById(id);
  ASSERT_FALSE(BrushRegistry::instance().byId(id));
  DesignScreenBrushPopup popup(s());
  popup._openBrushSettings(id);
  ASSERT_TRUE(studio.settle([&] { return popup._brushSettingsId() == id; }));
  EXPECT_EQ(s()._penNeedlePreset, TattooNeedlePreset::rl14);
  EXPECT_TRUE(BrushRegistry::instance().byId(id));
}

TEST_F(BrushPopupTest, OwnCopiesActivateThroughTheirOriginAndPresetsTuneTheNewBrush) {
  BrushRegistry& registry = BrushRegistry::instance();
  const QString own = QStringLiteral("vector.classic#mio42");
  registry.registerBrush(copyOf(QStringLiteral("vector.classic"), own));
  double stabilization = -1, width = -1;
  applyBrushPresetToPenState(
      [&](double st, double, bool, double w, bool) {
        stabilization = st;
        width = w;
      },
      [](double) {}, DesignBrushPreset::classicPen);
  CanvasStateAccessors a(s());
  DesignScreenAstuccio(s())._attivaPennelloMio(own);
  EXPECT_EQ(a._brushId(), own);
  EXPECT_DOUBLE_EQ(a._penWidth(), width);
  EXPECT_NEAR(a._penStabilization(), stabilization, 1e-9);
  EXPECT_NEAR(registry.byId(own)->streamline, stabilization, 1e-9);
  // A preset's stabilisation reaches its own brush, not the one current before it.
  const double ownBefore = registry.byId(own)->streamline;
  DesignScreenBrushPopup(s())._activateClassicBrush(DesignBrushPreset::airbrush);
  EXPECT_EQ(a._brushId(), QStringLiteral("stamp.airbrush"));
  EXPECT_DOUBLE_EQ(registry.byId(own)->streamline, ownBefore);
  EXPECT_NEAR(registry.byId(QStringLiteral("stamp.airbrush"))->streamline, a._penStabilization(), 1e-9);
}

TEST_F(BrushPopupTest, ImportingTwoBrushesMakesTheFirstCurrentAndCountsThem) {
  PortaAvvisi notices;
  notices.setChild(studio.workspace.get());
  notices.show();
  const std::shared_ptr<const S> strings = S::current();
  S::makeCurrent(std::make_shared<S>(QStringLiteral("en"),
                                     Json{{"design", {{"brush_imported_ok", "Brushes imported: {n}"}}}},
                                     std::vector<Json>{}));
  QImage tip(4, 4, QImage::Format_ARGB32);
  tip.fill(Qt::white);
  QByteArray shape;
  QBuffer buffer(&shape);
  buffer.open(QIODevice::WriteOnly);
  tip.save(&buffer, "PNG");
  const QByteArray one = orv::testing::storedZip({{QStringLiteral("shape.png"), shape}});
  studio.picker.answers.push_back(PickedFile{
      QStringLiteral("Mine.brushset"), std::nullopt,
      orv::testing::storedZip({{QStringLiteral("Liner.brush"), one}, {QStringLiteral("Air.brush"), one}})});
  toggle();
  const int before = BrushRegistry::instance().size();
  bool done = false;
  QCoro::Task<void> importing = [](DesignScreenState& s, bool* finished) -> QCoro::Task<void> {
    co_await DesignScreenAstuccio(s)._importaNellAstuccio();
    *finished = true;
  }(s(), &done);
  const bool finished = studio.settle([&] { return done; });
  S::makeCurrent(strings);
  ASSERT_TRUE(finished);
  EXPECT_EQ(BrushRegistry::instance().size(), before + 2);
  EXPECT_TRUE(ePennelloImportato(CanvasStateAccessors(s())._brushId()));
  EXPECT_EQ(notices.testo(), QStringLiteral("Brushes imported: 2"));
  // The new brushes are listed as imported, the current one selected.
  ASSERT_TRUE(studio.settle([&] {
    auto* tile = card() ? card()->findChild<AstuccioScheda*>(QStringLiteral("astuccio-scheda-") +
                                                             CanvasStateAccessors(s())._brushId())
                        : nullptr;
    return tile && tile->tile().selected;
  }));
  studio.workspace->setParent(nullptr);
}

TEST_F(BrushPopupTest, TheCardFollowsASliderDragInPlaceAndResetBringsTheFactoryFlowBack) {
  toggle();
  DesignScreenBrushPopup popup(s());
  popup._openBrushSettings(QStringLiteral("stamp.inker"));
  ASSERT_TRUE(studio.settle([&] { return card() && card()->findChild<PennelloScheda*>(); }));
  QPointer<PennelloScheda> scheda = card()->findChild<PennelloScheda*>();
  EXPECT_TRUE(card()->findChild<QWidget*>(QStringLiteral("scheda-stamp.inker")));
  QTest::mouseClick(scheda->findChild<QWidget*>(QStringLiteral("pennello-avanzate")), Qt::LeftButton);
  auto* flow = scheda->findChild<CursoreAvanzato*>(QStringLiteral("avanzate-flusso"));
  ASSERT_TRUE(flow);
  QPointer<CursoreContinuo> slider = flow->cursore();
  ASSERT_TRUE(studio.settle([&] { return slider && slider->isVisible() && slider->width() > 40; }));
  const double factory = BrushRegistry::instance().byId(QStringLiteral("stamp.inker"))->flow;
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(0, 14));
  QTest::mouseMove(slider, QPoint(slider->width() / 2, 14));
  QTest::mouseMove(slider, QPoint(slider->width(), 14));
  ASSERT_TRUE(slider) << "the drag's slider stays while the popup follows it";
  EXPECT_EQ(card()->findChild<PennelloScheda*>(), scheda.data());
  EXPECT_DOUBLE_EQ(BrushRegistry::instance().byId(QStringLiteral("stamp.inker"))->flow, 1);
  QTest::mouseMove(slider, QPoint(0, 14));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, 14));
  EXPECT_DOUBLE_EQ(BrushRegistry::instance().byId(QStringLiteral("stamp.inker"))->flow, 0.05);
  // Reset: the factory flow comes back, and the panel shows it rather than its old copy.
  QTest::mouseClick(scheda->findChild<QWidget*>(QStringLiteral("pennello-ripristina")), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(BrushRegistry::instance().byId(QStringLiteral("stamp.inker"))->flow, factory);
  ASSERT_TRUE(slider);
  EXPECT_NEAR(slider->valore(), factory, 1e-12);
  // The way back shows the case again.
  QTest::mouseClick(scheda->findChild<QWidget*>(QStringLiteral("pennello-indietro")), Qt::LeftButton);
  EXPECT_EQ(popup._brushSettingsId(), std::nullopt);
}

TEST_F(BrushPopupTest, DuplicatingFromTheCardMakesTheCopyCurrentAndOpensItsCard) {
  ASSERT_TRUE(s()._tenantPrefs);
  toggle();
  DesignScreenBrushPopup popup(s());
  popup._openBrushSettings(QStringLiteral("stamp.inker"));
  ASSERT_TRUE(studio.settle([&] { return card() && card()->findChild<PennelloScheda*>(); }));
  QTest::mouseClick(card()->findChild<QWidget*>(QStringLiteral("pennello-duplica")), Qt::LeftButton);
  ASSERT_EQ(PennelliMiei::copie().value().size(), 1u);
  const QString copy = PennelliMiei::copie().value()[0].id;
  EXPECT_TRUE(copy.startsWith(QStringLiteral("stamp.inker#mio")));
  EXPECT_EQ(CanvasStateAccessors(s())._brushId(), copy);
  EXPECT_EQ(popup._brushSettingsId(), copy);
  ASSERT_TRUE(studio.settle([&] {
    auto* shown = card() ? card()->findChild<PennelloScheda*>() : nullptr;
    return shown && shown->brushId() == copy;
  }));
}

TEST_F(BrushPopupTest, TheBucketPanelHeadsTheChooserOnlyForTheBucket) {
  toggle();
  ASSERT_TRUE(card());
  EXPECT_FALSE(card()->findChild<QWidget*>(QStringLiteral("pannello_secchiello")));
  DesignScreenBrushPopup(s())._activateClassicBrush(DesignBrushPreset::secchiello);
  DesignScreenBrushPopup(s())._rebuildBrushPopup();
  ASSERT_TRUE(studio.settle(
      [&] { return card() && card()->findChild<QWidget*>(QStringLiteral("pannello_secchiello")); }));
  QTest::mouseClick(card()->findChild<QWidget*>(QStringLiteral("secchiello_chiudi_buchi")), Qt::LeftButton);
  EXPECT_TRUE(s()._statoSecchiello.chiudiBuchi);
}

}  // namespace
}  // namespace orv::ui
