#pragma once

// The outbox of one replica in one namespace: a folder per kind, one JSON file per project
// (its id made safe for a file name), written before anything is sent so that no change
// is lost when the studio stops or the network fails. Engines scan it oldest change first.
//
//   "_outbox"               the maker's cloud's projects (perNamespace)
//   "_outbox_drive"         Drive's projects
//   "_outbox_drive_indici"  Drive's index files (kind "_index", the id is the index key)
//   "_outbox_copia"         the backup copy

#include <qcoro/qcorotask.h>

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/replica_outbox_entry.h"

namespace orv::ui {

class ReplicaOutbox {
 public:
  explicit ReplicaOutbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The outbox of that name in the current namespace, made when missing; throws while no
  // tenancy is installed.
  static ReplicaOutbox perCartella(const QString& name);
  // "_outbox" of the current namespace.
  static ReplicaOutbox perNamespace();

  const std::filesystem::path& cartella() const { return folder_; }
  std::filesystem::path cartellaDi(const QString& kind) const;
  std::filesystem::path fileDi(const QString& kind, const QString& id) const;

  // Nothing for a missing or unreadable file (the latter logged).
  std::optional<ReplicaOutboxEntry> leggi(const QString& kind, const QString& id) const;
  // Throws when the file cannot be written.
  QCoro::Task<void> scrivi(ReplicaOutboxEntry entry) const;
  // Deletes the file and its ".bak"; a failure is logged.
  void rimuovi(const QString& kind, const QString& id) const;
  // A pending upload; an existing entry keeps its revision, first change, attempts and
  // errors, and a conflict stays a conflict.
  QCoro::Task<ReplicaOutboxEntry> accoda(QString kind, QString id) const;
  // A pending deletion keeping the revision and first change; attempts, fork, error and
  // last try cleared.
  QCoro::Task<ReplicaOutboxEntry> accodaCancellazione(QString kind, QString id) const;
  // Records the server's acknowledgement of a send that began by writing `sent` (state
  // uploading): the entry done at `baseRev`, unless a save or a deletion queued it again
  // while it was being sent (it reads pending now): that entry then stays pending with the
  // new base revision, so the change goes in a later pass. Answers the entry written.
  QCoro::Task<ReplicaOutboxEntry> chiudiInvio(ReplicaOutboxEntry sent, qint64 baseRev) const;
  // Every readable entry, oldest "dirty_since" first. Dot files, temporary files and
  // files not ending in ".json" are skipped.
  std::vector<ReplicaOutboxEntry> scandisci() const;
  // The entries of the scan that are pending or uploading.
  std::vector<ReplicaOutboxEntry> daMandare() const;

  // Every character outside A-Z, a-z, 0-9, ".", "_" and "-" becomes "_".
  static QString _sanifica(const QString& text);

 private:
  std::filesystem::path folder_;
};

}  // namespace orv::ui
