#include "orv_canvas_ui/src/storage/cloud/cloud.h"

#include <exception>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QCoro::Task<void> mirrored(QString key, QString text, QString ns) {
  try {
    auto write = [key, text, ns]() { return Cloud::instance().writeIndex(key, text, ns); };
    QCoro::Task<void> tracked = Cloud::instance().track(std::move(write));
    co_await std::move(tracked);
  } catch (const std::exception& e) {
    logLine(u"[Cloud] ", QStringLiteral("indice non replicato ") + key + QStringLiteral(": ") +
                             QString::fromUtf8(e.what()));
  }
}

}  // namespace

Cloud& Cloud::instance() {
  static Cloud cloud;
  return cloud;
}

std::shared_ptr<CloudProvider> Cloud::provider() {
  return CloudProviderRegistry::instance().resolve();
}

bool Cloud::exists(const std::filesystem::path& file) {
  // From a worker: the chosen provider as it stands, never a preference read.
  return CloudProviderRegistry::instance().current()->exists(file);
}

bool Cloud::ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
  return CloudProviderRegistry::instance().current()->ensureLocalAndWait(file, timeout);
}

bool Cloud::refreshIfNewer(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
  return CloudProviderRegistry::instance().current()->refreshIfNewer(file, timeout);
}

void Cloud::prefetchFiles(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return;
  CloudProviderRegistry::instance().current()->prefetchFiles(files);
}

QFuture<Status> Cloud::track(QFuture<Status> work) {
  return provider()->track(std::move(work));
}

std::filesystem::path Cloud::dataRoot() {
  return provider()->dataRoot();
}

QCoro::Task<bool> Cloud::isAvailable() {
  co_return co_await provider()->isAvailable();
}

QCoro::Task<bool> Cloud::isEnabled() {
  co_return co_await provider()->isEnabled();
}

QCoro::Task<void> Cloud::setEnabled(bool on) {
  co_await provider()->setEnabled(on);
}

void Cloud::ensureLocal(const std::filesystem::path& file) {
  provider()->ensureLocal(file);
}

QCoro::Task<void> Cloud::track(std::function<QCoro::Task<void>()> work) {
  const std::shared_ptr<CloudProvider> chosen = provider();
  QCoro::Task<void> tracked = chosen->track(std::move(work));
  co_await std::move(tracked);
}

QCoro::Task<void> Cloud::writeIndex(QString key, QString text, QString ns) {
  const std::shared_ptr<CloudProvider> chosen = provider();
  co_await chosen->writeIndex(std::move(key), std::move(text), std::move(ns));
}

QCoro::Task<void> Cloud::pullIndexes() {
  QStringList keys;
  for (const QString& key : CloudIndexPrefs::chiavi()) keys << key;
  const std::shared_ptr<CloudProvider> chosen = provider();
  co_await chosen->pullIndexes(keys);
}

QCoro::Task<CloudUsage> Cloud::usage() {
  const std::shared_ptr<CloudProvider> chosen = provider();
  co_return co_await chosen->usage();
}

void Cloud::mirrorIndex(const QString& key, const QString& text, const QString& ns) {
  mirrored(key, text, ns);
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
