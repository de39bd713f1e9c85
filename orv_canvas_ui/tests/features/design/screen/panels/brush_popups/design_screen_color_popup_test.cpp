#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/codice_colore_campo.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/tests/features/design/screen/panels/popup_icons.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

struct ColorPopupTest : ::testing::Test {
  ShippedFontsLoaded fonts;
  Studio studio;
  void SetUp() override {
    TavolozzeMemoria::_azzera();
    ASSERT_TRUE(studio.openNewProject());
  }
  void TearDown() override { TavolozzeMemoria::_azzera(); }
  DesignScreenState& s() { return studio.editor()->state(); }
  quint32 pen() { return CanvasStateAccessors(s())._toolState().penColor; }
  template <typename W>
  W* shown(const QString& name) {
    for (W* w : studio.workspace->window()->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  CodiceColoreCampo* code() { return shown<CodiceColoreCampo>(QStringLiteral("tavolozza_codice")); }
  void type(const QString& text) {
    CodiceColoreCampo* field = code();
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
};

TEST_F(ColorPopupTest, TheButtonOpensItBesideItAndASecondTapClosesItRecordingThePenColour) {
  studio.container->read(designScreenBridgeProvider)->openColorDisc();
  DesignScreenColorPopup popup(s());
  ASSERT_TRUE(popup._colorPopupOpen());
  auto* card = shown<CartaPopup>(QStringLiteral("carta_popup"));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->size(), QSize(300, 640));
  EXPECT_TRUE(shown<DesignColorDiscPanel>(QStringLiteral("color_pen")));
  CanvasStateAccessors(s())._penColor(0xFF204060);
  studio.container->read(designScreenBridgeProvider)->openColorDisc();
  EXPECT_FALSE(popup._colorPopupOpen());
  ASSERT_FALSE(TavolozzeMemoria::ultimi().value().empty());
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().front(), 0xFF204060u);
}

TEST_F(ColorPopupTest, TheTitleShowsItsPaletteIcon) {
  ASSERT_TRUE(fonts.failed().isEmpty()) << fonts.failed().join(' ').toStdString();
  studio.container->read(designScreenBridgeProvider)->openColorDisc();
  auto* card = shown<CartaPopup>(QStringLiteral("carta_popup"));
  ASSERT_TRUE(card);
  EXPECT_GT(titleIconInk(card), 0);
}

TEST_F(ColorPopupTest, OpeningForAnotherPuckReopensForItAndTheDiscRecoloursPuckAndPen) {
  s()._colorPucks = {{QStringLiteral("a"), 0xFF110000, QPointF(10, 10)},
                     {QStringLiteral("b"), 0xFF002200, QPointF(90, 90)}};
  int recorded = 0;
  const ListenerSubscription counting(TavolozzeMemoria::ultimi(), [&] { ++recorded; });
  DesignScreenColorPopup popup(s());
  popup._openColorDiscForPuck(QStringLiteral("a"));
  popup._openColorDiscForPuck(QStringLiteral("b"));
  EXPECT_EQ(popup._colorPopupPuckId(), QStringLiteral("b"));
  EXPECT_EQ(recorded, 1);
  auto* disc = shown<DesignColorDiscPanel>(QStringLiteral("color_b"));
  ASSERT_TRUE(disc);
  EXPECT_FALSE(shown<DesignColorDiscPanel>(QStringLiteral("color_a")));
  disc->_emit(0xFF3366CC);
  EXPECT_EQ(s()._colorPucks[1].color, 0xFF3366CCu);
  EXPECT_EQ(s()._colorPucks[0].color, 0xFF110000u);
  EXPECT_EQ(pen(), 0xFF3366CCu);
  EXPECT_EQ(code()->value(), 0xFF3366CCu);
}

TEST_F(ColorPopupTest, TypedCodesApplyOnlyWhenTheyRead) {
  DesignScreenColorPopup popup(s());
  popup._openColorDisc();
  struct Case {
    QString typed;
    std::optional<quint32> applied;
  };
  const Case cases[] = {
      {QStringLiteral("#abc"), 0xFFAABBCC},       {QStringLiteral("abc"), 0xFFAABBCC},
      {QStringLiteral(" #12ab9F "), 0xFF12AB9F},  {QStringLiteral("1234"), std::nullopt},
      {QStringLiteral("12345"), std::nullopt},    {QStringLiteral("1234567"), std::nullopt},
      {QStringLiteral("12345678"), std::nullopt}, {QStringLiteral("#ggg"), std::nullopt},
  };
  for (const Case& c : cases) {
    CanvasStateAccessors(s())._penColor(0xFF000001);
    type(c.typed);
    EXPECT_EQ(pen(), c.applied.value_or(0xFF000001)) << c.typed.toStdString();
  }
  // The disc follows a typed code.
  auto* disc = shown<DesignColorDiscPanel>(QStringLiteral("color_pen"));
  ASSERT_TRUE(disc);
  const QRgb onDisc = disc->hsv().toArgb();
  EXPECT_NEAR(qRed(onDisc), 0x12, 2);
  EXPECT_NEAR(qGreen(onDisc), 0xAB, 2);
  EXPECT_NEAR(qBlue(onDisc), 0x9F, 2);
  // A typed code counts as used at once.
  ASSERT_FALSE(TavolozzeMemoria::ultimi().value().empty());
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().front(), 0xFF12AB9Fu);
  // An outside change rewrites the field unless it shows that code in any case.
  CodiceColoreCampo field(0xFFAABBCC, nullptr);
  field.setText(QStringLiteral("#aabbcc"));
  field.setValue(0xFFAABBCC);
  EXPECT_EQ(field.text(), QStringLiteral("#aabbcc"));
  field.setValue(0xFF010203);
  EXPECT_EQ(field.text(), QStringLiteral("#010203"));
}

TEST_F(ColorPopupTest, ClosingWithNoChangeMovesThePenColourToTheFront) {
  TavolozzeMemoria::usato(s()._tenantPrefs, 0xFF0000FF);
  TavolozzeMemoria::usato(s()._tenantPrefs, 0xFFFF0000);
  CanvasStateAccessors(s())._penColor(0xFF0000FF);
  DesignScreenColorPopup popup(s());
  popup._openColorDisc();
  popup._hideColorPopup();
  EXPECT_EQ(TavolozzeMemoria::ultimi().value(), (std::vector<quint32>{0xFF0000FF, 0xFFFF0000}));
}

}  // namespace
}  // namespace orv::ui
