#pragma once

// The one door through which the stores reach the chosen provider: where the library
// lives, whether a file is there and how to make it local, the sync status while a write
// runs, the remote copies of the index texts and the storage figures. Every call asks
// the registry for the chosen provider first ("local" until one is chosen).
//
// The file questions (exists, ensureLocalAndWait, prefetchFiles, track) are virtual so a
// test can stand in a provider's copy for one store; they may come from a background
// worker that runs a project folder's writes.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "platform/src/base/status.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class Cloud {
 public:
  virtual ~Cloud() = default;

  // The process's door.
  static Cloud& instance();

  // True when the file exists locally or, for a replicating provider, in its copy.
  virtual bool exists(const std::filesystem::path& file);
  // True when the file is local on return (fetched first when only the copy has it).
  virtual bool ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds timeout);
  // Starts fetching the missing files in the background and returns at once.
  virtual void prefetchFiles(const std::vector<std::filesystem::path>& files);
  // The chosen provider's newer version of a local project document, when nothing of it
  // waits to be sent from here; true when the file was replaced.
  virtual bool refreshIfNewer(const std::filesystem::path& file, std::chrono::milliseconds timeout);
  // Shows the provider's sync status while the work runs; answers its result.
  virtual QFuture<Status> track(QFuture<Status> work);

  std::filesystem::path dataRoot();
  QCoro::Task<bool> isAvailable();
  QCoro::Task<bool> isEnabled();
  QCoro::Task<void> setEnabled(bool on);
  void ensureLocal(const std::filesystem::path& file);
  QCoro::Task<void> track(std::function<QCoro::Task<void>()> work);
  QCoro::Task<void> writeIndex(QString key, QString text, QString ns);
  // The eight index keys, in their order.
  QCoro::Task<void> pullIndexes();
  QCoro::Task<CloudUsage> usage();
  // Mirrors an index text saved under the namespace `ns` to the chosen provider, tracked,
  // without waiting for it; a failure is logged. The write may start after the library's
  // owner changed: it still goes to `ns`, never over the new owner's index.
  void mirrorIndex(const QString& key, const QString& text, const QString& ns);

  // Switches the chosen provider on when it replicates, is off and can be reached now.
  // Never fails: a provider that refuses is logged.
  static QCoro::Task<void> autoEnableIfAvailable(const Preferences& store);

 private:
  static std::shared_ptr<CloudProvider> provider();
};

}  // namespace orv::ui
