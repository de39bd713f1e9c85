#include "zr_design/src/core/api/secure_token_storage.h"

#include "platform/src/base/logger.h"
#include "platform/src/preferences_provider.h"

namespace zr {

SecureTokenStorage::SecureTokenStorage(std::shared_ptr<orv::SecureStore> secure,
                                       std::shared_ptr<orv::Preferences> plain)
    : secure_(std::move(secure)), plain_(std::move(plain)) {}

// Only the failure's text is logged: values never reach the log.
void SecureTokenStorage::failed(const QString& prefix, const std::exception& error) {
  secureOk_ = false;
  orv::Logger::instance().print(prefix + QString::fromUtf8(error.what()));
}

QCoro::Task<std::optional<QString>> SecureTokenStorage::read(QString key) {
  if (secureOk_) {
    try {
      const std::optional<QString> value = co_await secure_->read(key);
      if (value && !value->isEmpty()) co_return value;
    } catch (const std::exception& error) {
      failed(QStringLiteral("SecureTokenStorage: secure read failed, fallback: "), error);
    }
  }
  const std::optional<QString> plain = plain_->getString(key);
  if (!plain || plain->isEmpty()) co_return std::nullopt;
  if (secureOk_) {
    try {
      co_await secure_->write(key, *plain);
      if (!plain_->remove(key)) secureOk_ = false;
    } catch (const std::exception& error) {
      failed(QStringLiteral("SecureTokenStorage: secure write failed: "), error);
    }
  }
  co_return plain;
}

QCoro::Task<> SecureTokenStorage::write(QString key, QString value) {
  if (secureOk_) {
    try {
      co_await secure_->write(key, value);
    } catch (const std::exception& error) {
      failed(QStringLiteral("SecureTokenStorage: secure write failed: "), error);
    }
  }
  // Whether stored or not, an older plain copy must not come back at the next start.
  (void)plain_->remove(key);
}

QCoro::Task<> SecureTokenStorage::remove(QString key) {
  if (secureOk_) {
    try {
      co_await secure_->remove(key);
    } catch (const std::exception& error) {
      failed(QStringLiteral("SecureTokenStorage: secure delete failed: "), error);
    }
  }
  (void)plain_->remove(key);
}

const orv::Provider<std::shared_ptr<SecureTokenStorage>> secureTokenStorageProvider(
    [](orv::ProviderRef& ref) {
      return std::make_shared<SecureTokenStorage>(ref.read(orv::secureStoreProvider),
                                                  ref.read(orv::preferencesProvider));
    });

}  // namespace zr
