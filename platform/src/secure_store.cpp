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

const Provider<std::shared_ptr<SecureStore>> secureStoreProvider(
    [](ProviderRef&) -> std::shared_ptr<SecureStore> {
      return std::make_shared<KeychainSecureStore>(QStringLiteral("zr_design"));
    });

}  // namespace orv
