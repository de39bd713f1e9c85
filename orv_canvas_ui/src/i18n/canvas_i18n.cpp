#include "orv_canvas_ui/src/i18n/canvas_i18n.h"

#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {

CanvasI18n& CanvasI18n::instance() {
  static CanvasI18n shared;
  return shared;
}

QCoro::Task<Json> CanvasI18n::read(QString code) {
  auto job = [code] {
    return readBundleOrItalian(QStringLiteral("packages/orv_canvas_ui/assets/i18n/canvas_"), code);
  };
  co_return co_await runOnWorker(std::move(job));
}

QCoro::Task<> CanvasI18n::load(QString code) {
  Json table = co_await read(std::move(code));
  instance().install(std::move(table));
}

}  // namespace orv::ui
