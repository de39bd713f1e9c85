#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_eraser_popup.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/eraser_slider_row.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/screen/panels/popup_icons.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(EraserSliderRow, PositionsAndValuesOnBothScales) {
  EXPECT_DOUBLE_EQ(eraserSliderValue(1, 0.5, 120, true), 120);
  EXPECT_DOUBLE_EQ(eraserSliderValue(0, 0.5, 120, true), 0.5);
  EXPECT_NEAR(eraserSliderValue(0.5, 0.5, 120, true), std::sqrt(0.5 * 120), 1e-9);
  EXPECT_NEAR(eraserSliderValue(0.5, 0.5, 120, true), 7.75, 0.01);
  EXPECT_DOUBLE_EQ(eraserSliderValue(0.5, 0.05, 1, false), 0.525);
  // Outside values sit at the ends, both ways.
  EXPECT_DOUBLE_EQ(eraserSliderPosition(500, 0.5, 120, true), 1);
  EXPECT_DOUBLE_EQ(eraserSliderPosition(0.1, 0.5, 120, true), 0);
  EXPECT_DOUBLE_EQ(eraserSliderValue(1.5, 0.05, 1, false), 1);
  EXPECT_DOUBLE_EQ(eraserSliderValue(-1, 0.05, 1, false), 0.05);
  for (const double v : {0.5, 3.0, 7.75, 60.0, 120.0})
    EXPECT_NEAR(eraserSliderValue(eraserSliderPosition(v, 0.5, 120, true), 0.5, 120, true), v, 1e-9);
  EXPECT_EQ(eraserDiameterText(120), QStringLiteral("240 px"));
  EXPECT_EQ(eraserDiameterText(0.5), QStringLiteral("1 px"));
  EXPECT_EQ(eraserStrengthText(0.05), QStringLiteral("5%"));
}

struct EraserPopupTest : ::testing::Test {
  BrushRegistryRestore restore;
  ShippedFontsLoaded fonts;
  Studio studio;
  void SetUp() override {
    TavolozzeMemoria::_azzera();
    ASSERT_TRUE(studio.openNewProject());
    ASSERT_TRUE(studio.settle([&] { return DesignScreenSettingsBrushes(s())._brushRegistryReady(); }));
  }
  void TearDown() override { TavolozzeMemoria::_azzera(); }
  DesignScreenState& s() { return studio.editor()->state(); }
  CanvasStateAccessors tools() { return CanvasStateAccessors(s()); }
  void toggle() { studio.container->read(designScreenBridgeProvider)->toggleEraserPopup(); }
  template <typename W>
  W* shown(const QString& name) {
    for (W* w : studio.workspace->window()->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  CartaPopup* card() { return shown<CartaPopup>(QStringLiteral("carta_popup")); }
  // The stored value of one eraser preference, whatever the namespace's suffix.
  std::optional<Preferences::Value> stored(const char* name) {
    const QString prefix = QStringLiteral("orv_canvas_%1::").arg(QLatin1String(name));
    for (const QString& key : studio.preferences->keys())
      if (key.startsWith(prefix)) return studio.preferences->read(key);
    return std::nullopt;
  }
  // Drags the thumb of the named slider from its place to the track's end.
  void dragToEnd(const QString& slider, bool right, const std::function<void()>& midway = {}) {
    auto* row = shown<QWidget>(slider);
    ASSERT_TRUE(row);
    auto* track = row->findChild<QWidget*>(QStringLiteral("eraser-slider-track"));
    ASSERT_TRUE(track);
    const int y = track->height() / 2;
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() / 2, y));
    QTest::mouseMove(track, QPoint(right ? track->width() - 1 : 1, y));
    if (midway) midway();
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(right ? track->width() - 1 : 1, y));
  }
};

TEST_F(EraserPopupTest, TheButtonOpensTheFixedCardBesideItAndASecondTapClosesIt) {
  ASSERT_TRUE(fonts.failed().isEmpty()) << fonts.failed().join(' ').toStdString();
  toggle();
  DesignScreenEraserPopup popup(s());
  ASSERT_TRUE(popup._eraserPopupOpen());
  ASSERT_TRUE(card());
  EXPECT_EQ(card()->size(), QSize(260, 600));
  EXPECT_GT(titleIconInk(card()), 0);
  QWidget* button = studio.container->read(designScreenBridgeProvider)->eraserButtonKey->widget();
  ASSERT_TRUE(button);
  const QPoint buttonRight = button->mapTo(button->window(), QPoint(button->width(), 0));
  EXPECT_GE(card()->mapTo(card()->window(), QPoint(0, 0)).x(), buttonRight.x());
  // The column fits the card, with a long text beside the switch: the size's text and
  // the pressure switch are not cut off.
  const std::shared_ptr<const S> strings = S::current();
  S::makeCurrent(std::make_shared<S>(
      QStringLiteral("it"),
      Json{{"design",
            {{"eraser_pressure_size", "La pressione della penna cambia la dimensione della gomma"}}}},
      std::vector<Json>{}));
  toggle();
  toggle();
  S::makeCurrent(strings);
  for (const char* name : {"eraser-slider-value", "eraser-pressure-switch"}) {
    QWidget* w = shown<QWidget>(QString::fromLatin1(name));
    ASSERT_TRUE(w) << name;
    EXPECT_LE(w->mapTo(card(), QPoint(w->width(), 0)).x(), card()->width()) << name;
  }
  // Its header does not drag it.
  const QPoint before = card()->mapTo(card()->window(), QPoint(0, 0));
  QWidget* header = card()->findChild<QWidget*>(QStringLiteral("popup_spostabile_testata"));
  ASSERT_TRUE(header);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 10));
  QTest::mouseMove(header, QPoint(140, 110));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(140, 110));
  EXPECT_EQ(card()->mapTo(card()->window(), QPoint(0, 0)), before);
  toggle();
  EXPECT_FALSE(popup._eraserPopupOpen());
}

TEST_F(EraserPopupTest, TheSizeSliderReachesBothEndsAndSavesOnlyWhenTheDragEnds) {
  tools()._eraserWidth(6);
  toggle();
  bool savedMidway = true;
  dragToEnd(QStringLiteral("eraser-size"), true, [&] {
    EXPECT_DOUBLE_EQ(tools()._eraserWidth(), 120);
    savedMidway = stored("eraser_width").has_value();
  });
  EXPECT_FALSE(savedMidway);
  auto* size = shown<EraserSliderRow>(QStringLiteral("eraser-size"));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->valueText(), QStringLiteral("240 px"));
  EXPECT_EQ(stored("eraser_width"), Preferences::Value(120.0));
  dragToEnd(QStringLiteral("eraser-size"), false);
  EXPECT_DOUBLE_EQ(tools()._eraserWidth(), 0.5);
  EXPECT_EQ(size->valueText(), QStringLiteral("1 px"));
  EXPECT_EQ(stored("eraser_width"), Preferences::Value(0.5));
  dragToEnd(QStringLiteral("eraser-strength"), false);
  EXPECT_DOUBLE_EQ(tools()._eraserStrength(), 0.05);
  EXPECT_EQ(stored("eraser_strength"), Preferences::Value(0.05));
  // A width changed elsewhere moves the open slider.
  DesignScreenEraserPopup(s())._setEraserWidth(30);
  EXPECT_EQ(size->valueText(), QStringLiteral("60 px"));
}

TEST_F(EraserPopupTest, EdgeSwitchAndShapeSaveAtOnceAndTheShapeListMarksOnlyTheEraserShape) {
  toggle();
  QTest::mouseClick(shown<QWidget>(QStringLiteral("eraser-soft")), Qt::LeftButton);
  EXPECT_FALSE(tools()._eraserHard());
  EXPECT_EQ(stored("eraser_hard"), Preferences::Value(false));
  ASSERT_TRUE(studio.settle([&] {
    auto* soft = shown<DesignBrushChip>(QStringLiteral("eraser-soft"));
    auto* hard = shown<DesignBrushChip>(QStringLiteral("eraser-hard"));
    return soft && hard && soft->selected() && !hard->selected();
  }));
  const bool pressure = tools()._eraserPressureSize();
  QTest::mouseClick(shown<QWidget>(QStringLiteral("eraser-pressure-switch")), Qt::LeftButton);
  EXPECT_EQ(tools()._eraserPressureSize(), !pressure);
  EXPECT_EQ(stored("eraser_pressure_size"), Preferences::Value(!pressure));

  const auto selectedTiles = [&] {
    QStringList ids;
    for (auto* tile : card()->findChildren<DesignBrushTile*>())
      if (tile->isVisible() && tile->tile().selected) ids << tile->tile().id;
    return ids;
  };
  ASSERT_TRUE(
      studio.settle([&] { return shown<DesignBrushTile>(QStringLiteral("brush-tile-stamp.inker")); }));
  QTest::mouseClick(shown<DesignBrushTile>(QStringLiteral("brush-tile-stamp.inker")), Qt::LeftButton, {},
                    QPoint(60, 20));
  EXPECT_EQ(tools()._eraserBrushId(), QStringLiteral("stamp.inker"));
  EXPECT_EQ(stored("eraser_brush_id"), Preferences::Value(QStringLiteral("stamp.inker")));
  // The pen's brush is not the eraser's.
  EXPECT_NE(tools()._brushId(), QStringLiteral("stamp.inker"));
  ASSERT_TRUE(studio.settle([&] { return selectedTiles() == QStringList{QStringLiteral("stamp.inker")}; }));
  DesignScreenEraserPopup(s())._setEraserBrushId(QStringLiteral("no.such.brush"));
  ASSERT_TRUE(studio.settle([&] { return card() && selectedTiles().isEmpty(); }));
}

TEST_F(EraserPopupTest, OpeningItClosesTheColourPopupWhichRecordsItsColour) {
  studio.container->read(designScreenBridgeProvider)->openColorDisc();
  DesignScreenColorPopup colour(s());
  ASSERT_TRUE(colour._colorPopupOpen());
  tools()._penColor(0xFF336699);
  toggle();
  EXPECT_FALSE(colour._colorPopupOpen());
  EXPECT_TRUE(DesignScreenEraserPopup(s())._eraserPopupOpen());
  ASSERT_FALSE(TavolozzeMemoria::ultimi().value().empty());
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().front(), 0xFF336699u);
  DesignScreenEraserPopup(s())._hideEraserPopup();
  EXPECT_FALSE(DesignScreenEraserPopup(s())._eraserPopupOpen());
}

}  // namespace
}  // namespace orv::ui
