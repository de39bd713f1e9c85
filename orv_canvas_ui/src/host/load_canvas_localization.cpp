#include "orv_canvas_ui/src/host/load_canvas_localization.h"

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"

namespace orv::ui {

QCoro::Task<> loadCanvasLocalization(QString code) {
  co_await S::load(code);
  co_await CanvasI18n::load(code);
}

}  // namespace orv::ui
