#include "orv_canvas_ui/src/theme/app_theme.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

TEST(AppThemeTest, ColoursFollowTheThemeInForceAtTheWidget) {
  QWidget app;
  AppTheme::apply(&app, AppTheme::lightTheme());
  auto* social = new QWidget(&app);  // the social photo workspace runs dark
  AppTheme::apply(social, AppTheme::darkTheme());
  auto* deep = new QWidget(social);
  QWidget loose;  // no theme applied: light

  EXPECT_EQ(OrvColors::orvTextPrimary(&app), QColor("#1A1A24"));
  EXPECT_EQ(OrvColors::orvTextPrimary(deep), QColor("#E8E8E8"));
  EXPECT_EQ(OrvColors::orvSurface(deep), QColor("#111111"));
  EXPECT_EQ(OrvColors::orvBackground(&loose), QColor("#F5F5F7"));
  EXPECT_TRUE(OrvColors::_isDark(deep));
  EXPECT_FALSE(OrvColors::_isDark(&app));
}

TEST(AppThemeTest, ButtonsCardsAndSwitchesPerBrightness) {
  const AppThemeData light = AppTheme::lightTheme();
  const AppThemeData dark = AppTheme::darkTheme();
  EXPECT_EQ(light.raisedButton.background, QColor("#2563EB"));
  EXPECT_EQ(light.raisedButton.foreground, QColor("#FFFFFF"));
  EXPECT_EQ(dark.raisedButton.background, QColor("#E8E8E8"));
  EXPECT_EQ(dark.raisedButton.foreground, QColor("#050505"));
  EXPECT_EQ(light.cardElevation, 1);
  EXPECT_EQ(dark.cardElevation, 0);
  EXPECT_EQ(dark.colorScheme.background, QColor("#121212"));
  EXPECT_EQ(light.colorScheme.onError, QColor("#FFFFFF"));
  EXPECT_EQ(dark.colorScheme.onError, QColor("#000000"));

  QColor halfBorder("#E0E0E4");
  halfBorder.setAlphaF(0.5);
  EXPECT_EQ(light.switchTrack(true, false), halfBorder);  // disabled: on or off alike
  EXPECT_EQ(light.switchTrack(false, false), halfBorder);
  EXPECT_EQ(light.switchTrack(true, true), QColor("#34C759"));
  EXPECT_EQ(dark.switchTrack(true, true), QColor("#30D158"));
  EXPECT_EQ(light.switchTrack(false, true), QColor("#E0E0E4"));
}

}  // namespace
}  // namespace orv::ui
