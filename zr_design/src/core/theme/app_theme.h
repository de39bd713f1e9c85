#pragma once

// The application screens take the editor's theme and palette lookups: one palette for
// the whole system.

#include "orv_canvas_ui/src/theme/app_theme.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace zr {

using orv::ui::AppTheme;
using orv::ui::AppThemeData;
using orv::ui::OrvColors;
using orv::ui::ThemeBrightness;

}  // namespace zr
