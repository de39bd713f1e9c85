#include "orv_canvas_ui/src/storage/cloud/cloud.h"

#include <exception>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "platform/src/logger.h"

namespace orv::ui {

bool Cloud::exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

bool Cloud::ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds) {
  return exists(file);
}

void Cloud::prefetchFiles(const std::vector<std::filesystem::path>&) {}

QFuture<Status> Cloud::track(QFuture<Status> action) {
  return action;
}

Cloud& Cloud::local() {
  static Cloud cloud;
  return cloud;
}

QCoro::Task<void> Cloud::autoEnableIfAvailable(const Preferences& store) {
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  try {
    const std::shared_ptr<CloudProvider> provider = registry.resolve(store);
    if (!provider || !provider->replica()) co_return;
    if (co_await provider->isEnabled()) co_return;
    if (!co_await provider->isAvailable()) co_return;
    co_await registry.accendiSolo(provider);
  } catch (const std::exception& e) {
    logLine(u"[Cloud] ", QStringLiteral("accensione automatica fallita: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace orv::ui
