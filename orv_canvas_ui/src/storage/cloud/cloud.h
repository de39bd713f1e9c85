#pragma once

// The facade over the current cloud provider that project storage asks about files:
// whether the provider knows a file, making a cloud-only file local, fetching a batch
// in the background, and showing the sync status while a write runs. The base class is
// the local provider, which only looks at the local disk. Its calls may come from a
// background worker that runs a project folder's writes.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/src/status.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class Cloud {
 public:
  virtual ~Cloud() = default;

  // True when the file exists locally or, for a replicating provider, in the cloud copy.
  virtual bool exists(const std::filesystem::path& file);
  // True when the file is local on return (fetched first when only the cloud has it).
  virtual bool ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds timeout);
  // Starts fetching the missing files in the background and returns at once.
  virtual void prefetchFiles(const std::vector<std::filesystem::path>& files);
  // Shows the provider's sync status while the action runs; answers its result.
  virtual QFuture<Status> track(QFuture<Status> action);

  // The local provider.
  static Cloud& local();

  // Switches the installed provider on when it replicates, is off and can be reached now.
  // Never fails: a provider that refuses is logged.
  static QCoro::Task<void> autoEnableIfAvailable(const Preferences& store);
};

}  // namespace orv::ui
