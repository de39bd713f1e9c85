#include "orv_canvas_ui/src/host/load_canvas_localization.h"

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "platform/src/json/json.h"

namespace orv::ui {

QCoro::Task<> loadCanvasLocalization(QString code) {
  CanvasLocalizationRead read(std::move(code));
  auto install = read.install();
  co_await std::move(install);
}

CanvasLocalizationRead::CanvasLocalizationRead(QString code)
    : strings_(S::read(code)), canvas_(CanvasI18n::read(code)) {}

CanvasLocalizationRead::~CanvasLocalizationRead() = default;

QCoro::Task<> CanvasLocalizationRead::install() {
  std::shared_ptr<const S> strings = co_await std::move(strings_);
  Json canvas = co_await std::move(canvas_);
  S::makeCurrent(std::move(strings));
  CanvasI18n::instance().install(std::move(canvas));
}

}  // namespace orv::ui
