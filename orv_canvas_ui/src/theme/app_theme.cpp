#include "orv_canvas_ui/src/theme/app_theme.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include "orv_canvas_ui/src/theme/chrome_fonts.h"

namespace orv::ui {
namespace {

const char* const kBrightnessProperty = "orvThemeBrightness";

QColor rgb(QRgb value) {
  return QColor::fromRgb(value);
}

AppColorScheme schemeFor(ThemeBrightness brightness) {
  const bool dark = brightness == ThemeBrightness::dark;
  AppColorScheme s;
  s.brightness = brightness;
  s.primary = rgb(dark ? 0xE8E8E8 : 0x2563EB);
  s.onPrimary = rgb(dark ? 0x050505 : 0xFFFFFF);
  s.secondary = rgb(dark ? 0x999999 : 0x5A5A70);
  s.onSecondary = rgb(0x000000);
  s.error = rgb(0xEF4444);
  s.onError = rgb(dark ? 0x000000 : 0xFFFFFF);
  s.surface = rgb(dark ? 0x111111 : 0xFFFFFF);
  s.onSurface = rgb(dark ? 0xE8E8E8 : 0x1A1A24);
  s.background = rgb(dark ? 0x121212 : 0xFFFFFF);
  s.onBackground = rgb(dark ? 0xFFFFFF : 0x000000);
  return s;
}

void setButtons(AppThemeData& t, const OrvPalette& p) {
  t.raisedButton = {p.accent, p.onAccent, Qt::transparent, 24, 14};
  t.filledButton = {p.accent, p.onAccent, Qt::transparent, 0, 0};
  t.textButton = {Qt::transparent, p.accent, Qt::transparent, 0, 0};
  t.outlinedButton = {Qt::transparent, p.textPrimary, p.border, 24, 14};
}

}  // namespace

const OrvPalette& orvPalette(ThemeBrightness brightness) {
  static const OrvPalette light{rgb(0xF5F5F7), rgb(0xFFFFFF), rgb(0xF0F0F2), rgb(0xE0E0E4),
                                rgb(0xFFFFFF), rgb(0x1A1A24), rgb(0x5A5A70), rgb(0x8A8AA0),
                                rgb(0x2563EB), rgb(0xFFFFFF), rgb(0x34C759)};
  static const OrvPalette dark{rgb(0x050505), rgb(0x111111), rgb(0x1A1A1A), rgb(0x222222),
                               rgb(0x0D0D0D), rgb(0xE8E8E8), rgb(0x999999), rgb(0x666666),
                               rgb(0xE8E8E8), rgb(0x050505), rgb(0x30D158)};
  return brightness == ThemeBrightness::dark ? dark : light;
}

QColor AppThemeData::switchTrack(bool selected, bool enabled) const {
  const OrvPalette& p = orvPalette(brightness);
  if (!enabled) {
    QColor faded = p.border;
    faded.setAlphaF(0.5);
    return faded;
  }
  return selected ? p.switchOn : p.border;
}

AppThemeData AppTheme::_buildTheme(ThemeBrightness brightness) {
  const OrvPalette& p = orvPalette(brightness);
  AppThemeData t;
  t.brightness = brightness;
  t.fontFamily = QStringLiteral("Inter");
  t.pageBackground = p.background;
  t.colorScheme = schemeFor(brightness);
  t.cardColor = p.card;
  t.cardOutline = p.border;
  t.cardElevation = brightness == ThemeBrightness::light ? 1 : 0;
  t.topBarBackground = p.background;
  t.topBarForeground = p.textPrimary;
  t.railBackground = t.bottomBarBackground = p.surface;
  t.railSelected = t.bottomBarSelected = p.textPrimary;
  t.railUnselected = t.bottomBarUnselected = p.textMuted;
  t.inputFill = p.surfaceVariant;
  t.inputLabel = p.textSecondary;
  t.inputHint = p.textMuted;
  t.inputFocusedLine = p.accent;
  setButtons(t, p);
  t.switchThumb = rgb(0xFFFFFF);
  t.sliderActive = t.sliderThumb = p.accent;
  t.sliderInactive = p.border;
  t.checkboxSelectedFill = p.accent;
  t.checkboxCheck = p.onAccent;
  t.checkboxOutline = p.textMuted;
  t.progress = p.accent;
  t.divider = p.border;
  t.dialogBackground = p.surface;
  t.snackBackground = p.surfaceVariant;
  t.snackText = p.textPrimary;
  t.tabIndicator = t.tabLabel = p.textPrimary;
  t.tabUnselectedLabel = p.textMuted;
  return t;
}

QPalette AppThemeData::palette() const {
  const OrvPalette& p = orvPalette(brightness);
  QPalette palette;
  palette.setColor(QPalette::Window, pageBackground);
  palette.setColor(QPalette::WindowText, p.textPrimary);
  palette.setColor(QPalette::Base, p.surface);
  palette.setColor(QPalette::AlternateBase, p.surfaceVariant);
  palette.setColor(QPalette::Text, p.textPrimary);
  palette.setColor(QPalette::PlaceholderText, p.textMuted);
  palette.setColor(QPalette::Button, raisedButton.background);
  palette.setColor(QPalette::ButtonText, raisedButton.foreground);
  palette.setColor(QPalette::Highlight, p.accent);
  palette.setColor(QPalette::HighlightedText, p.onAccent);
  palette.setColor(QPalette::Mid, p.border);
  return palette;
}

void AppTheme::apply(QWidget* widget, const AppThemeData& theme) {
  widget->setProperty(kBrightnessProperty, theme.brightness == ThemeBrightness::dark ? 1 : 0);
  widget->setPalette(theme.palette());
  QFont font = widget->font();
  font.setFamilies(chromeFamilies(theme.fontFamily));
  widget->setFont(font);
}

ThemeBrightness AppTheme::brightnessAt(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant value = w->property(kBrightnessProperty);
    if (value.isValid()) return value.toInt() == 1 ? ThemeBrightness::dark : ThemeBrightness::light;
  }
  return ThemeBrightness::light;
}

}  // namespace orv::ui
