#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"

#include <QStandardPaths>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// Set once at start (or by a test) before any store asks.
std::filesystem::path gDocuments;

QCoro::Task<> showSyncing(std::weak_ptr<CloudProvider> self) {
  std::shared_ptr<CloudProvider> provider = self.lock();
  if (provider && co_await provider->isEnabled()) provider->status().setValue(CloudSyncStatus::syncing);
}

}  // namespace

std::filesystem::path CloudProvider::cartellaDocumenti() {
  if (!gDocuments.empty()) return gDocuments;
  return std::filesystem::path(
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String());
}

void CloudProvider::setCartellaDocumenti(std::filesystem::path folder) {
  gDocuments = std::move(folder);
}

bool CloudProvider::exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

void CloudProvider::ensureLocal(const std::filesystem::path&) {}

bool CloudProvider::ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds) {
  return exists(file);
}

void CloudProvider::prefetchFiles(const std::vector<std::filesystem::path>&) {}

QCoro::Task<std::optional<QString>> CloudProvider::readIndex(QString, QString) {
  co_return std::nullopt;
}

QCoro::Task<void> CloudProvider::writeIndex(QString, QString, QString) {
  co_return;
}

QCoro::Task<void> CloudProvider::pullIndexes(QStringList) {
  co_return;
}

QCoro::Task<CloudUsage> CloudProvider::usage() {
  const bool on = co_await isEnabled();
  auto walk = [root = dataRoot(), on] { return CloudUsageWalk::dellaCartella(root, on); };
  QCoro::Task<CloudUsage> counted = runOnWorker(std::move(walk));
  co_return co_await std::move(counted);
}

QCoro::Task<void> CloudProvider::alSalvataggio(std::filesystem::path) {
  co_return;
}

QCoro::Task<void> CloudProvider::allaCancellazione(std::filesystem::path) {
  co_return;
}

QFuture<Status> CloudProvider::track(QFuture<Status> work) {
  // The provider may be replaced while the work runs: a gone one shows nothing.
  const std::weak_ptr<CloudProvider> self = weak_from_this();
  showSyncing(self);
  return thenAwait(std::move(work), [self](std::optional<Status> result) -> QCoro::Task<void> {
    std::shared_ptr<CloudProvider> provider = self.lock();
    if (!provider || !co_await provider->isEnabled()) co_return;
    provider->status().setValue(result && result->ok() ? CloudSyncStatus::success : CloudSyncStatus::error);
  });
}

QCoro::Task<void> CloudProvider::track(std::function<QCoro::Task<void>()> work) {
  const bool on = co_await isEnabled();
  if (on) status_.setValue(CloudSyncStatus::syncing);
  try {
    QCoro::Task<void> running = work();
    co_await std::move(running);
  } catch (...) {
    if (on) status_.setValue(CloudSyncStatus::error);
    throw;
  }
  if (on) status_.setValue(CloudSyncStatus::success);
}

QCoro::Task<void> LocalCloudProvider::setEnabled(bool on) {
  if (on) {
    throw std::logic_error(
        "local_has_no_replica: «questo dispositivo» non ha niente da accendere. Per replicare la libreria si "
        "sceglie un altro provider (CloudProviderRegistry.select).");
  }
  co_return;
}

QCoro::Task<void> IcloudCloudProvider::setEnabled(bool) {
  throw std::logic_error("iCloud Documents is only available on iOS/macOS");
  co_return;
}

}  // namespace orv::ui
