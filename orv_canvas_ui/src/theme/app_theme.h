#pragma once

// The system's look: one palette of neutral greys with a blue accent, built into a light
// and a dark theme. A theme applied to a widget holds for its whole subtree.

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace orv::ui {

enum class ThemeBrightness { light, dark };

// The palette roles, opaque colours.
struct OrvPalette {
  QColor background, surface, surfaceVariant, border, card;
  QColor textPrimary, textSecondary, textMuted;
  QColor accent, onAccent, switchOn;
};

const OrvPalette& orvPalette(ThemeBrightness brightness);

struct AppColorScheme {
  ThemeBrightness brightness = ThemeBrightness::light;
  QColor primary, onPrimary, secondary, onSecondary, error, onError;
  QColor surface, onSurface, background, onBackground;
};

struct ThemeButtonStyle {
  QColor background;  // transparent for text and outlined buttons
  QColor foreground;
  QColor outline;  // transparent when the button has none
  int horizontalPadding = 0;
  int verticalPadding = 0;
};

// The properties the theme fixes; everything else stays at the toolkit's default.
struct AppThemeData {
  ThemeBrightness brightness = ThemeBrightness::light;
  QString fontFamily;
  QColor pageBackground;
  AppColorScheme colorScheme;

  QColor cardColor, cardOutline;
  int cardElevation = 0;
  double cardRadius = 10;

  QColor topBarBackground, topBarForeground;
  QColor railBackground, railSelected, railUnselected;
  QColor bottomBarBackground, bottomBarSelected, bottomBarUnselected;

  QColor inputFill, inputLabel, inputHint, inputFocusedLine;
  double inputRadius = 12, inputFocusedLineWidth = 1.5;

  ThemeButtonStyle raisedButton, filledButton, textButton, outlinedButton;

  QColor switchThumb;
  QColor sliderActive, sliderInactive, sliderThumb;
  QColor checkboxSelectedFill, checkboxCheck, checkboxOutline;
  double checkboxRadius = 5, checkboxOutlineWidth = 1.4;
  QColor progress, divider;
  double dividerThickness = 1;
  QColor dialogBackground;
  double dialogRadius = 20;
  QColor snackBackground, snackText;
  double snackRadius = 8;
  QColor tabIndicator, tabLabel, tabUnselectedLabel;

  // The switch track: border colour at half opacity when disabled (on or off), the
  // switch-on colour when selected, else the border colour.
  QColor switchTrack(bool selected, bool enabled) const;
  // The widget palette the theme gives a subtree.
  QPalette palette() const;
};

class AppTheme {
 public:
  static AppThemeData lightTheme() { return _buildTheme(ThemeBrightness::light); }
  static AppThemeData darkTheme() { return _buildTheme(ThemeBrightness::dark); }
  static AppThemeData _buildTheme(ThemeBrightness brightness);

  // Puts the theme in force for the widget and everything below it.
  static void apply(QWidget* widget, const AppThemeData& theme);
  // The brightness of the theme in force at the widget: the nearest applied one, else light.
  static ThemeBrightness brightnessAt(const QWidget* widget);
};

}  // namespace orv::ui
