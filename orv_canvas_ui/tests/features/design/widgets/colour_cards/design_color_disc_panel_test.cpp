#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

TEST(HueSatWheelPainter, DrawsSeventyTwoSectorsOfTwentyFourRingsAndTheValueDot) {
  RecordingCanvas canvas;
  HueSatWheelPainter(0.5).paint(canvas, QSizeF(200, 100));
  const std::vector<CanvasOp>& ops = canvas.commands();
  ASSERT_EQ(ops.size(), 72u * 24u + 1u);
  const double radius = 0.92 * 50;
  // Sector 0, ring 0 starts at the centre and is the faintest red at this value.
  EXPECT_EQ(ops[0].kind, CanvasOp::Kind::drawPath);
  EXPECT_EQ(ops[0].paint.color, (HsvColor{1, 0, 1.0 / 24, 0.5}.toArgb()));
  EXPECT_EQ(QPointF(ops[0].path.elementAt(0)), QPointF(100, 50));
  // The outermost ring of the sector at 90° reaches the radius below the centre.
  const CanvasOp& outer = ops[18 * 24 + 23];
  EXPECT_EQ(outer.paint.color, (HsvColor{1, 90, 1, 0.5}.toArgb()));
  EXPECT_NEAR(outer.path.boundingRect().bottom(), 50 + radius, 1e-6);
  const CanvasOp& dot = ops.back();
  EXPECT_EQ(dot.kind, CanvasOp::Kind::drawCircle);
  EXPECT_EQ(dot.p0, QPointF(100, 50));
  EXPECT_NEAR(dot.radius, 0.12 * radius, 1e-9);
  EXPECT_EQ(dot.paint.color, 0xFF808080u);
  EXPECT_TRUE(HueSatWheelPainter(0.4).shouldRepaint(HueSatWheelPainter(0.5)));
  EXPECT_FALSE(HueSatWheelPainter(0.5).shouldRepaint(HueSatWheelPainter(0.5)));
}

TEST(HsvColor, ConvertsBothWaysOnTheSixtyDegreeSectors) {
  struct Case {
    std::uint32_t argb;
    HsvColor hsv;
  } const cases[] = {{0xFFFF0000, {1, 0, 1, 1}},           {0xFF00FF00, {1, 120, 1, 1}},
                     {0xFF0000FF, {1, 240, 1, 1}},         {0xFFFFFF00, {1, 60, 1, 1}},
                     {0xFF808080, {1, 0, 0, 128 / 255.0}}, {0x80FF00FF, {128 / 255.0, 300, 1, 1}}};
  for (const Case& c : cases) {
    const HsvColor hsv = HsvColor::fromArgb(c.argb);
    EXPECT_NEAR(hsv.hue, c.hsv.hue, 1e-9) << std::hex << c.argb;
    EXPECT_NEAR(hsv.saturation, c.hsv.saturation, 1e-9) << std::hex << c.argb;
    EXPECT_NEAR(hsv.value, c.hsv.value, 1e-9) << std::hex << c.argb;
    EXPECT_NEAR(hsv.alpha, c.hsv.alpha, 1e-9) << std::hex << c.argb;
    EXPECT_EQ(hsv.toArgb(), c.argb);
  }
}

TEST(DesignColorDiscPanel, DiscPicksAreOpaqueTheCentreIsIgnoredAndTheSliderKeepsAlpha) {
  std::vector<std::uint32_t> changes;
  DesignColorDiscPanel panel(
      {.color = 0x80336699, .onChanged = [&](std::uint32_t c) { changes.push_back(c); }});
  const double side = 200;
  panel._onDisc(QPointF(100, 100), side);  // the centre
  EXPECT_TRUE(changes.empty());
  EXPECT_NEAR(panel.hsv().alpha, 128 / 255.0, 1e-9);

  // Straight down from the centre, far outside the drawn disc: hue 90, saturation 1.
  panel._onDisc(QPointF(100, 199), side);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(panel.hsv().hue, 90, 1e-9);
  EXPECT_DOUBLE_EQ(panel.hsv().saturation, 1);
  EXPECT_EQ(changes.back() >> 24, 0xFFu);
  // Halfway to the disc's edge on the left: hue 180, saturation 0.5.
  panel._onDisc(QPointF(100 - 0.23 * side, 100), side);
  EXPECT_NEAR(panel.hsv().hue, 180, 1e-9);
  EXPECT_NEAR(panel.hsv().saturation, 0.5, 1e-9);

  // The value slider keeps hue, saturation and alpha.
  DesignColorDiscPanel translucent(
      {.color = 0x80FF0000, .onChanged = [&](std::uint32_t c) { changes.push_back(c); }});
  auto* slider = translucent.findChild<QSlider*>(QStringLiteral("color_disc_value"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->value(), slider->maximum());
  slider->setValue(slider->maximum() / 2);
  EXPECT_EQ(changes.back(), 0x80800000u);
  EXPECT_NEAR(translucent.hsv().hue, 0, 1e-9);
  // A swatch is opaque as given.
  QWidget* swatch = translucent.findChild<QWidget*>(QStringLiteral("color_swatch_FF2563EB"));
  ASSERT_TRUE(swatch);
  QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
  EXPECT_EQ(changes.back(), 0xFF2563EBu);

  // The same starting colour keeps the choice; another replaces it.
  translucent.present({.color = 0x80FF0000});
  EXPECT_EQ(translucent.hsv().toArgb(), 0xFF2563EBu);
  translucent.present({.color = 0xFF00FF00});
  EXPECT_EQ(translucent.hsv().toArgb(), 0xFF00FF00u);
}

TEST(DesignColorDiscPanel, OkGivesTheColourCancelNothingAndCompactHasNoTitle) {
  std::vector<std::optional<std::uint32_t>> closed;
  DesignColorDiscPanel sheet({.color = 0xFF112233,
                              .showButtons = true,
                              .onClose = [&](std::optional<std::uint32_t> c) { closed.push_back(c); }});
  EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("color_disc_title")));
  sheet.findChild<QPushButton*>(QStringLiteral("color_disc_cancel"))->click();
  sheet._onDisc(QPointF(10, 100), 200);
  sheet.findChild<QPushButton*>(QStringLiteral("color_disc_ok"))->click();
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_FALSE(closed[0]);
  EXPECT_EQ(closed[1], sheet.hsv().toArgb());

  DesignColorDiscPanel compact({.compact = true});
  // Seven swatches, in their fixed order.
  QStringList swatches;
  for (const QWidget* w : compact.findChildren<QWidget*>())
    if (w->objectName().startsWith(QLatin1String("color_swatch_"))) swatches << w->objectName().mid(13);
  EXPECT_EQ(swatches, (QStringList{"FF111827", "FF2563EB", "FF059669", "FFD97706", "FFDC2626", "FF9333EA",
                                   "FFE5E7EB"}));
  EXPECT_FALSE(compact.findChild<QWidget*>(QStringLiteral("color_disc_title")));
  EXPECT_FALSE(compact.findChild<QPushButton*>(QStringLiteral("color_disc_ok")));
}

TEST(DesignScreenColorPopup, TheColourButtonOpensTheDiscAndEveryChangeIsThePenColour) {
  AppContainer app;
  ManualTimerService timers{1'000'000};
  DesignScreenState state{DesignScreenServices{.container = &app.container, .timers = &timers}};
  QWidget window;
  window.resize(900, 700);
  state._screenWidget = &window;
  window.show();
  DesignScreenColorPopup(state)._openColorDisc();
  EXPECT_TRUE(DesignScreenColorPopup(state)._colorPopupOpen());
  auto* panel = window.findChild<DesignColorDiscPanel*>(QStringLiteral("color_pen"));
  ASSERT_TRUE(panel);
  panel->_onDisc(QPointF(100, 190), 200);
  EXPECT_EQ(CanvasStateAccessors(state)._toolState().penColor, panel->hsv().toArgb());
  DesignScreenColorPopup(state)._openColorDisc();
  EXPECT_FALSE(DesignScreenColorPopup(state)._colorPopupOpen());
}

}  // namespace
}  // namespace orv::ui
