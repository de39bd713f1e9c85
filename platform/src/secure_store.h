#pragma once

// The operating system's store for secrets, by text key. Each operation throws
// SecureStoreError when the store cannot do it; a missing key reads as nothing.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/src/provider_container.h"

namespace orv {

class SecureStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecureStore {
 public:
  virtual ~SecureStore() = default;
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString value) = 0;
  virtual QCoro::Task<> remove(QString key) = 0;
};

// Secrets held in memory: tests and runs that must not touch the system's store.
class MemorySecureStore final : public SecureStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

  // While set, every operation fails with this text.
  void setFailure(std::optional<QString> error) { failure_ = std::move(error); }
  const QHash<QString, QString>& values() const { return values_; }

 private:
  void failIfSet() const;
  QHash<QString, QString> values_;
  std::optional<QString> failure_;
};

// The system's secret service through qtkeychain under one service name; never falls
// back to a plain file.
class KeychainSecureStore final : public SecureStore {
 public:
  explicit KeychainSecureStore(QString service);
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

 private:
  QString service_;
};

// A store whose reads of some keys start at once, before anyone asks for them: the system's
// store answers its first question slowly (it opens its connection then), and a start has
// other work to do meanwhile. A read of such a key takes the answer (or the failure) read
// ahead, once; a write or removal of the key first drops it, so nothing older comes back.
// Everything else goes straight to the store.
class ReadAheadSecureStore final : public SecureStore {
 public:
  ReadAheadSecureStore(std::shared_ptr<SecureStore> store, const QStringList& keys);
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

 private:
  std::shared_ptr<SecureStore> store_;
  std::map<QString, QCoro::Task<std::optional<QString>>> ahead_;
};

// The system's secret service under the studio's service name.
std::shared_ptr<SecureStore> systemSecureStore();

// The application's secure store: the system's one; tests override it.
extern const Provider<std::shared_ptr<SecureStore>> secureStoreProvider;

}  // namespace orv
