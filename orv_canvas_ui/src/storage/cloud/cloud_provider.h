#pragma once

// One place the library lives: the data root every library folder is under, whether a
// file is there and how to make it local, the remote copies of the index texts, the
// status of its sync and its storage figures. A provider may replicate the library
// elsewhere; replication is switched on or off apart from the provider being chosen.
// "local" is this computer alone; "icloud" is inert on this platform.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/base/change_notifier.h"
#include "platform/src/base/status.h"

namespace orv::ui {

enum class CloudSyncStatus { idle, syncing, success, error };

// The storage figures the portfolio's storage bar shows.
struct CloudUsage {
  qint64 usedBytes = 0;
  qint64 fileCount = 0;
  qint64 pendingUploads = 0;
  qint64 pendingPlatform = 0;
  bool enabled = false;

  bool operator==(const CloudUsage&) const = default;
};

class CloudProvider : public std::enable_shared_from_this<CloudProvider> {
 public:
  virtual ~CloudProvider() = default;

  virtual QString id() const = 0;
  virtual QCoro::Task<bool> isEnabled() = 0;
  virtual QCoro::Task<bool> isAvailable() = 0;
  // A provider that cannot be switched on throws a state error whose message begins with
  // a code ("local_has_no_replica: …").
  virtual QCoro::Task<void> setEnabled(bool on) = 0;
  virtual bool conservaCronologia() const = 0;
  virtual bool replica() const { return true; }
  // Whether the provider can be offered on this platform at all.
  virtual bool isPlatformSupported() const { return true; }
  // Lets a provider switch itself on; none of this platform does.
  virtual QCoro::Task<void> autoEnableIfAvailable() { co_return; }

  // The folder every library folder of this provider lives under.
  virtual std::filesystem::path dataRoot() const { return cartellaDocumenti(); }
  // These four may be called from a worker that runs a project folder's writes.
  // Whether the file exists locally or, for a remote-backed provider, remotely.
  virtual bool exists(const std::filesystem::path& file);
  // Makes the file local when the provider can; reports nothing.
  virtual void ensureLocal(const std::filesystem::path& file);
  // True when the file is local on return (fetched first when only the copy has it).
  virtual bool ensureLocalAndWait(const std::filesystem::path& file,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));
  // Starts making the files local in the background and returns at once.
  virtual void prefetchFiles(const std::vector<std::filesystem::path>& files);
  // Replaces a local project document with the copy's newer version when this computer
  // has no change of it still to send; true when it did. May come from a worker as the
  // four above; a provider that keeps no copy does nothing.
  virtual bool refreshIfNewer(const std::filesystem::path&, std::chrono::milliseconds) { return false; }

  // The remote copy of an index key's JSON text in the namespace `ns`; none when off,
  // absent or unreadable.
  virtual QCoro::Task<std::optional<QString>> readIndex(QString key, QString ns);
  // Stores the remote copy of an index key of the namespace `ns` (the one the text was
  // saved under, which may no longer be the current one); nothing when off.
  virtual QCoro::Task<void> writeIndex(QString key, QString text, QString ns);
  // Brings the remote index texts into the local preferences.
  virtual QCoro::Task<void> pullIndexes(QStringList keys);
  // The storage figures of the data root.
  virtual QCoro::Task<CloudUsage> usage();

  // What a replica does after a project folder was saved or deleted: queue its change
  // when switched on. Nothing for a provider that replicates nothing.
  virtual QCoro::Task<void> alSalvataggio(std::filesystem::path folder);
  virtual QCoro::Task<void> allaCancellazione(std::filesystem::path folder);

  // While switched on: syncing, then success when the work completes, or error when it
  // fails (a failed status or a throw, which is thrown on). Off, the work just runs.
  QFuture<Status> track(QFuture<Status> work);
  QCoro::Task<void> track(std::function<QCoro::Task<void>()> work);
  ValueNotifier<CloudSyncStatus>& status() { return status_; }

  // The application documents folder, the data root of every provider on this platform.
  static std::filesystem::path cartellaDocumenti();
  // Another documents folder (tests, a portable install); empty restores the default.
  static void setCartellaDocumenti(std::filesystem::path folder);

 private:
  ValueNotifier<CloudSyncStatus> status_{CloudSyncStatus::idle};
};

// The library on this computer only: never switched on, always there, nothing copied.
class LocalCloudProvider final : public CloudProvider {
 public:
  QString id() const override { return QStringLiteral("local"); }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<bool> isAvailable() override { co_return true; }
  // Off succeeds silently; on throws "local_has_no_replica: …".
  QCoro::Task<void> setEnabled(bool on) override;
  bool conservaCronologia() const override { return true; }
  bool replica() const override { return false; }
};

// iCloud Documents, which this platform has no container for: never on, never offered,
// files only on this disk.
class IcloudCloudProvider final : public CloudProvider {
 public:
  QString id() const override { return QStringLiteral("icloud"); }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<bool> isAvailable() override { co_return false; }
  // Always throws "iCloud Documents is only available on iOS/macOS".
  QCoro::Task<void> setEnabled(bool on) override;
  bool conservaCronologia() const override { return false; }
  bool replica() const override { return false; }
  bool isPlatformSupported() const override { return false; }
  // The backup root: none here.
  std::optional<std::filesystem::path> radiceCopia() const { return std::nullopt; }
};

}  // namespace orv::ui
