#include "platform/src/secure_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace orv {
namespace {

// Runs a keychain job to its end; a failure other than a missing entry throws.
template <typename JobType>
QCoro::Task<bool> runJob(JobType* job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
  const QKeychain::Error error = job->error();
  const QString text = job->errorString();
  if (error == QKeychain::NoError) co_return true;
  if (error == QKeychain::EntryNotFound) co_return false;
  throw SecureStoreError(text.toStdString());
}

}  // namespace

void MemorySecureStore::failIfSet() const {
  if (failure_) throw SecureStoreError(failure_->toStdString());
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
  failIfSet();
  const auto found = values_.constFind(key);
  co_return found == values_.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
  failIfSet();
  values_.insert(key, value);
  co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
  failIfSet();
  values_.remove(key);
  co_return;
}

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
  std::unique_ptr<QKeychain::ReadPasswordJob> job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
  job->setKey(key);
  const bool found = co_await runJob(job.get());
  if (!found) co_return std::nullopt;
  co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
  std::unique_ptr<QKeychain::WritePasswordJob> job = std::make_unique<QKeychain::WritePasswordJob>(service_);
  job->setKey(key);
  job->setTextData(value);
  co_await runJob(job.get());
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
  std::unique_ptr<QKeychain::DeletePasswordJob> job =
      std::make_unique<QKeychain::DeletePasswordJob>(service_);
  job->setKey(key);
  co_await runJob(job.get());
}

ReadAheadSecureStore::ReadAheadSecureStore(std::shared_ptr<SecureStore> store, const QStringList& keys)
    : store_(std::move(store)) {
  for (const QString& key : keys) ahead_.emplace(key, store_->read(key));
}

QCoro::Task<std::optional<QString>> ReadAheadSecureStore::read(QString key) {
  if (const auto found = ahead_.find(key); found != ahead_.end()) {
    QCoro::Task<std::optional<QString>> early = std::move(found->second);
    ahead_.erase(found);
    co_return co_await std::move(early);
  }
  co_return co_await store_->read(std::move(key));
}

QCoro::Task<> ReadAheadSecureStore::write(QString key, QString value) {
  ahead_.erase(key);
  co_await store_->write(std::move(key), std::move(value));
}

QCoro::Task<> ReadAheadSecureStore::remove(QString key) {
  ahead_.erase(key);
  co_await store_->remove(std::move(key));
}

std::shared_ptr<SecureStore> systemSecureStore() {
  return std::make_shared<KeychainSecureStore>(QStringLiteral("zr_design"));
}

const Provider<std::shared_ptr<SecureStore>> secureStoreProvider(
    [](ProviderRef&) -> std::shared_ptr<SecureStore> { return systemSecureStore(); });

}  // namespace orv
