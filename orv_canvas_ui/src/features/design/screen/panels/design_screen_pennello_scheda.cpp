#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_pennello_scheda.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

QString millimetriDelCursore(double mm, bool english) {
  QString text;
  if (mm >= 1) {
    text = QString::number(mm, 'f', 1);
  } else {
    text = QString::number(mm, 'f', 2);
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  }
  if (!english) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text + QStringLiteral(" mm");
}

std::optional<double> DesignScreenPennelloScheda::_pxPerMmDelFoglio() const {
  const double width = DesignScreenCanvasArea(s_)._activeSheetContentSize().width();
  const double mm = DesignScreenFloatingSheets(s_)._activeDocWidthMm();
  if (!std::isfinite(width) || !std::isfinite(mm) || width <= 0 || mm <= 0) return std::nullopt;
  return width / mm;
}

std::optional<QString> DesignScreenPennelloScheda::_mmDelCursore() const {
  const std::optional<double> perMm = _pxPerMmDelFoglio();
  const double width = CanvasStateAccessors(s_)._penWidth();
  if (!perMm || !std::isfinite(width)) return std::nullopt;
  const std::shared_ptr<const S> strings = S::current();
  const bool english = strings && strings->lang() == QLatin1String("en");
  return millimetriDelCursore(std::max(0.0, width) / *perMm, english);
}

}  // namespace orv::ui
