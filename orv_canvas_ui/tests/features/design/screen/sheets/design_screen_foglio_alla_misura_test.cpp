#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_foglio_alla_misura.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_design_core/src/model/foglio_alla_misura.h"

namespace orv::ui {
namespace {

void addStroke(DesignScreenState& state, QPointF a, QPointF b, double width) {
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(a), StrokePoint(b)};
  stroke->width = width;
  CanvasStateAccessors(state)._activeLayer()->strokes.push_back(stroke);
}

TEST(DesignScreenFoglioAllaMisura, EmptySheetsFollowTheWindowAndFreezeAfterTheFirstStroke) {
  DesignScreenState state{DesignScreenServices{}};
  DesignScreenFoglioAllaMisura fit(state);
  EXPECT_EQ(fit._spazioPerIFogli({800, 600}), QSizeF(800, 600));
  EXPECT_EQ(fit._spazioPerIFogli({900, 700}), QSizeF(900, 700));
  addStroke(state, {1, 1}, {5, 5}, 2);
  // The first layout that sees the drawing keeps the space of the layout before it.
  EXPECT_EQ(fit._spazioPerIFogli({1000, 800}), QSizeF(900, 700));
  EXPECT_EQ(fit._spazioPerIFogli({1200, 900}), QSizeF(900, 700));
  CanvasStateAccessors(state)._activeLayer()->strokes.clear();
  EXPECT_EQ(fit._spazioPerIFogli({1200, 900}), QSizeF(1200, 900));
}

TEST(DesignScreenFoglioAllaMisura, AProjectFromAnotherScreenIsScaledToThisOne) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(state)._activeCanvasSheet();
  ASSERT_TRUE(sheet);
  // 600 x 848 was the sheet on the screen it was saved on; this one gives 900 x 1272.
  state._docWidthMm = 600;
  state._docHeightMm = 848;
  sheet->logicalPaintSize = QSizeF(600, 848);
  addStroke(state, {100, 200}, {300, 400}, 4);
  auto text = std::make_shared<TextElement>();
  text->position = QPointF(10, 20);
  text->fontSize = 20;
  CanvasStateAccessors(state)._activeLayer()->texts.push_back(text);
  state._symmetryCenter = QPointF(3200 + 100, 3200 + 100);
  state._historyLogCount = 3;
  DesignScreenFoglioAllaMisura fit(state);
  fit._portaIlProgettoAQuestoSchermo();  // no layout yet: the fit waits for it
  EXPECT_TRUE(fit._misuraFoglio().daPortare);
  fit._spazioPerIFogli({900, 1272});
  const DesignCanvasSheetPtr after = CanvasStateAccessors(state)._activeCanvasSheet();
  EXPECT_EQ(after->logicalPaintSize, QSizeF(900, 1272));
  ASSERT_TRUE(fit._misuraFoglio().fattore.has_value());
  EXPECT_DOUBLE_EQ(*fit._misuraFoglio().fattore, 1.5);
  const DrawStroke& stroke = *CanvasStateAccessors(state)._activeLayer()->strokes.front();
  EXPECT_EQ(stroke.points[1].position(), QPointF(450, 600));
  EXPECT_DOUBLE_EQ(stroke.width, 6);
  EXPECT_EQ(text->position, QPointF(15, 30));
  EXPECT_DOUBLE_EQ(text->fontSize, 30);
  EXPECT_EQ(*state._symmetryCenter, QPointF(3200 + 150, 3200 + 150));
  EXPECT_EQ(state._historyLogCount, 0);
}

TEST(FoglioAllaMisura, FactorOnlyForMatchingAspectsAndRealChanges) {
  const struct {
    std::optional<QSizeF> old;
    QSizeF next;
    std::optional<double> factor;
  } cases[] = {
      {QSizeF(600, 848), {900, 1272}, 1.5},
      {std::nullopt, {900, 1272}, std::nullopt},
      {QSizeF(7, 848), {900, 1272}, std::nullopt},
      {QSizeF(600, 848), {900, 1400}, std::nullopt},  // aspect off by more than 1 %
      {QSizeF(600, 848), {600, 848}, std::nullopt},
      {QSizeF(600, 848), {NAN, 1272}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FoglioAllaMisura::fattore(c.old, c.next), c.factor);
}

TEST(FoglioAllaMisura, ATextWithoutWrapWidthKeepsTheWidthItWrappedAtOnTheOldSheet) {
  // 1000 x 800 to 1500 x 1200: a text at x 900 wrapped at clamp(1000 - 900, 120, 560) = 120,
  // 180 on the new sheet; one with its own wrap width keeps it, scaled; 1500 x 1000 carries nothing.
  const std::optional<double> f = FoglioAllaMisura::fattore(QSizeF(1000, 800), {1500, 1200});
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(*f, 1.5);
  EXPECT_FALSE(FoglioAllaMisura::fattore(QSizeF(1000, 800), {1500, 1000}));
  auto layer = std::make_shared<DesignLayer>();
  auto lontano = std::make_shared<TextElement>();
  lontano->position = QPointF(900, 10);
  auto proprio = std::make_shared<TextElement>();
  proprio->position = QPointF(100, 10);
  proprio->wrapWidth = 300;
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(10, 20);
  image->size = QSizeF(100, 50);
  image->rotation = 0.3;
  image->opacity = 0.5;
  layer->texts = {lontano, proprio};
  layer->images = {image};
  FoglioAllaMisura::porta({layer}, QSizeF(1000, 800), *f);
  EXPECT_DOUBLE_EQ(*lontano->wrapWidth, 180);
  EXPECT_EQ(lontano->position, QPointF(1350, 15));
  EXPECT_DOUBLE_EQ(*proprio->wrapWidth, 450);
  EXPECT_EQ(image->position, QPointF(15, 30));
  EXPECT_EQ(image->size, QSizeF(150, 75));
  EXPECT_DOUBLE_EQ(image->rotation, 0.3);
  EXPECT_DOUBLE_EQ(image->opacity, 0.5);
}

TEST(DesignScreenTelaGrande, LayerCapFollowsTheSheetPixelsAndTheTier) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignScreenTelaGrande tela(state);
  EXPECT_EQ(tela._livelliPossibili(300, 210, 297), 17);  // 2480 x 3508 on a tablet
  EXPECT_EQ(tela._livelliPossibili(30, 40, 40), 84);     // a tiny sheet: 3 x 28
  EXPECT_EQ(tela._livelliPossibili(1200, 2000, 2000), 4);
  state._deviceExportTier = DeviceExportTier::phone;
  EXPECT_LT(tela._livelliPossibili(300, 210, 297), 17);
}

TEST(DesignScreenTelaGrande, OneLayerTooManyIsRefusedAndTheCardClampsItsSizes) {
  DesignScreenState state{DesignScreenServices{}};
  QStringList notices;
  DesignScreenTelaGrande tela(state, [&notices](const QString& key, const StringParams&) { notices << key; });
  const int index = CanvasStateAccessors(state)._activeCanvasSheetIdx();
  EXPECT_TRUE(tela._cePostoNelFoglio(index));
  EXPECT_TRUE(tela._cePostoNelFoglio(99));
  tela._applicaFoglio(1200, 5000, 10);  // kept at 2000 x 40 mm
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(state)._activeCanvasSheet();
  EXPECT_EQ(sheet->docWidthMm, 2000.0);
  EXPECT_EQ(sheet->docHeightMm, 40.0);
  EXPECT_EQ(tela._latoLungoScelto(), 8192);
  const int cap = tela._livelliPossibiliAdesso();
  DesignLayerList::Lista layers = std::make_shared<std::vector<DesignLayerPtr>>();
  for (int i = 0; i < cap; ++i) layers->push_back(std::make_shared<DesignLayer>());
  CanvasStateAccessors(state)._layers(layers);
  EXPECT_FALSE(tela._cePostoNelFoglio(index));
  EXPECT_EQ(notices, QStringList{QStringLiteral("design.layer_cap_export_quality")});
}

TEST(DesignScreenTelaGrande, ASizeThatLeavesTheSheetOverItsCapKeepsItsLayersAndWarnsWithBothCounts) {
  DesignScreenState state{DesignScreenServices{}};
  std::vector<std::pair<QString, StringParams>> notices;
  DesignScreenTelaGrande tela(state, [&notices](const QString& key, const StringParams& params) {
    notices.emplace_back(key, params);
  });
  DesignLayerList::Lista layers = std::make_shared<std::vector<DesignLayerPtr>>();
  for (int i = 0; i < 10; ++i) layers->push_back(std::make_shared<DesignLayer>());
  CanvasStateAccessors(state)._layers(layers);
  tela._applicaFoglio(1200, 2000, 2000);  // room for 4 layers
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, "design.foglio_troppi_livelli");
  EXPECT_EQ(notices[0].second, (StringParams{{"n", "4"}, {"m", "10"}}));
  EXPECT_EQ(CanvasStateAccessors(state)._layers()->length(), 10u) << "nothing is removed";
}

}  // namespace
}  // namespace orv::ui
