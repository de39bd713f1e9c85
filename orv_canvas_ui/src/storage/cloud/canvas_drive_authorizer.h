#pragma once

// The Google Drive authorisation's stored secret. Only forgetting it is needed here: the
// sign-out clean-up runs it.

#include <qcoro/qcorotask.h>

#include <QString>

#include "platform/src/secure_store.h"

namespace orv::ui {

class CanvasDriveAuthorizer {
 public:
  // "zr_cloud_refresh_" + "drive".
  static QString refreshKey();
  // Never fails: a store that cannot write is logged.
  static QCoro::Task<> dimenticaTutto(SecureStore& store);
};

}  // namespace orv::ui
