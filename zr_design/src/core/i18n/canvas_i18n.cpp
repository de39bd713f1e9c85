#include "zr_design/src/core/i18n/canvas_i18n.h"

#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace zr {

CanvasI18n& CanvasI18n::instance() {
  static CanvasI18n shared;
  return shared;
}

QCoro::Task<orv::Json> CanvasI18n::tryLoad(QString code) {
  auto job = [code] { return orv::readBundleOrItalian(QStringLiteral("i18n/canvas_"), code); };
  co_return co_await orv::runOnWorker(std::move(job));
}

QCoro::Task<> CanvasI18n::load(QString code) {
  orv::Json table = co_await tryLoad(std::move(code));
  instance().install(std::move(table));
}

}  // namespace zr
