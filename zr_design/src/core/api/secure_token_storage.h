#pragma once

// Keeps the back-end credentials in the system's secure store, and moves a value an
// earlier version left in the plain preferences into it on first read. After the first
// failure of the secure store it stays off for the run: writes then store nothing
// anywhere (the caller keeps the value in memory), reads see only old plain copies.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <optional>

#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"
#include "platform/src/secure_store.h"

namespace zr {

class SecureTokenStorage {
 public:
  SecureTokenStorage(std::shared_ptr<orv::SecureStore> secure, std::shared_ptr<orv::Preferences> plain);

  QCoro::Task<std::optional<QString>> read(QString key);
  // Never fails.
  QCoro::Task<> write(QString key, QString value);
  // Never fails because of the secure store.
  QCoro::Task<> remove(QString key);

  bool _secureOk() const { return secureOk_; }

 private:
  void failed(const QString& prefix, const std::exception& error);

  std::shared_ptr<orv::SecureStore> secure_;
  std::shared_ptr<orv::Preferences> plain_;
  bool secureOk_ = true;
};

// The application's one token store.
extern const orv::Provider<std::shared_ptr<SecureTokenStorage>> secureTokenStorageProvider;

}  // namespace zr
