#pragma once

// Single palette colours for the brightness of the theme in force at a widget.

#include <QColor>

#include "orv_canvas_ui/src/theme/app_theme.h"

class QWidget;

namespace orv::ui {

class OrvColors {
 public:
  static QColor orvBackground(const QWidget* context) { return at(context).background; }
  static QColor orvSurface(const QWidget* context) { return at(context).surface; }
  static QColor orvSurfaceVariant(const QWidget* context) { return at(context).surfaceVariant; }
  static QColor orvBorder(const QWidget* context) { return at(context).border; }
  static QColor orvCard(const QWidget* context) { return at(context).card; }
  static QColor orvTextPrimary(const QWidget* context) { return at(context).textPrimary; }
  static QColor orvTextSecondary(const QWidget* context) { return at(context).textSecondary; }
  static QColor orvTextMuted(const QWidget* context) { return at(context).textMuted; }

  static bool _isDark(const QWidget* context) {
    return AppTheme::brightnessAt(context) == ThemeBrightness::dark;
  }

 private:
  static const OrvPalette& at(const QWidget* context) {
    return orvPalette(_isDark(context) ? ThemeBrightness::dark : ThemeBrightness::light);
  }
};

}  // namespace orv::ui
