#include "platform/src/base/guarded_call.h"

#include <exception>

#include "platform/src/base/logger.h"

namespace orv {

bool runGuarded(QStringView areaPrefix, const std::function<void()>& fn) {
  if (!fn) return true;
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Logger::instance().print(areaPrefix,
                             QStringLiteral("callback failed: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    Logger::instance().print(areaPrefix, QStringLiteral("callback failed with an unknown error"));
  }
  return false;
}

}  // namespace orv
