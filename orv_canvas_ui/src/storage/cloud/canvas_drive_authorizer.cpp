#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"

#include "platform/src/logger.h"

namespace orv::ui {

QString CanvasDriveAuthorizer::refreshKey() {
  return QStringLiteral("zr_cloud_refresh_") + QStringLiteral("drive");
}

QCoro::Task<> CanvasDriveAuthorizer::dimenticaTutto(SecureStore& store) {
  try {
    co_await store.remove(refreshKey());
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("CanvasDriveAuthorizer: archivio sicuro non scrivibile: ") +
                             QString::fromUtf8(error.what()));
  }
}

}  // namespace orv::ui
