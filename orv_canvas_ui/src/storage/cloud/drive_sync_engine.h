#pragma once

// Mirrors the library of the current namespace onto the user's Google Drive, below one
// folder "ZR Design" in the top level of My Drive, whose paths equal the paths below the
// local data root. Two outboxes feed it: "_outbox_drive" (projects and drafts, uploads and
// deletions) and "_outbox_drive_indici" (the eight index files). A pass sends each due
// project (blobs, up to four at once, each acknowledged before the thumbnail and the
// preview go, those before the manifest, which goes last), deletes what was
// deleted here, forks a project another device changed meanwhile, then merges and sends
// each due index file. Passes are single-flight; `interrompi` stops running work at its
// next check.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/drive_client.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

struct DriveSyncReport {
  int caricati = 0;
  int cancellati = 0;
  int biforcati = 0;
  // Entries not done in this pass: not yet due, failed, or a deletion dropped on a conflict.
  int rimandati = 0;
  int indici = 0;
  // Of those, the ones that failed in this pass.
  int falliti = 0;
  std::optional<QString> avviso{};

  bool pulito() const { return rimandati == 0 && !avviso; }
};

class DriveRevConflict : public std::runtime_error {
 public:
  explicit DriveRevConflict(qint64 remota)
      : std::runtime_error("DriveRevConflict(" + std::to_string(remota) + ")"), remota_(remota) {}
  qint64 remota() const { return remota_; }

 private:
  qint64 remota_;
};

class DriveInterrotto : public std::runtime_error {
 public:
  DriveInterrotto() : std::runtime_error("DriveInterrotto()") {}
};

struct DriveFileDaMandare {
  std::filesystem::path file;
  QString nome;
  QString cartella;  // relative to the project; empty for the project folder itself
  bool immutabile = false;
};

// A file of a snapshot that goes up in a pass.
struct DriveCaricamento {
  std::filesystem::path file;
  QString nome;
  QString parentId;
  std::optional<QString> existingId;
  qint64 byte = 0;
};

struct DriveIstantanea {
  QByteArray manifest;
  std::vector<DriveFileDaMandare> files;
};

using DriveAvviso = ValueNotifier<std::optional<QString>>;

class DriveSyncEngine : public std::enable_shared_from_this<DriveSyncEngine> {
 public:
  using Rinnova = std::function<QCoro::Task<DriveEsitoRinnovo>()>;

  static constexpr const char* kRootKey = "orv_canvas_drive_folder_id_v1";
  static constexpr const char* kRootName = "ZR Design";

  DriveSyncEngine(std::shared_ptr<DriveClient> client, Rinnova rinnova, std::shared_ptr<DriveAvviso> avviso,
                  std::shared_ptr<Preferences> prefs);

  // One pass; a second call while one runs answers that pass.
  QCoro::Task<DriveSyncReport> flush();

  QCoro::Task<void> segnalaSalvataggio(std::filesystem::path folder);
  QCoro::Task<void> segnalaCancellazione(std::filesystem::path folder);
  // A project folder whose manifest was just fetched at that Drive version: its entry
  // becomes done at that revision, so the next save uploads over it and forks nothing.
  // An entry with a change still to send, or already at that revision, is left alone.
  QCoro::Task<void> segnalaScaricato(std::filesystem::path folder, qint64 version);
  // Queues an upload of every portfolio project and draft of the namespace (an entry keeps
  // its base revision, so one already synced forks nothing); answers how many.
  QCoro::Task<int> segnalaTuttiIProgetti();
  QCoro::Task<void> segnalaIndiciDaRicaricare();
  // Never throws; with `errore` the entry counts one failed attempt with that error.
  QCoro::Task<void> segnalaIndiceDaRimandare(QString key, std::optional<QString> errore = std::nullopt);

  // Writes the text into the index folder of `ns`, the namespace whose index it is: a
  // text saved before the library's owner changed still reaches its own folder.
  QCoro::Task<void> scriviIndice(QString key, QString text, QString ns);
  // Reads from the current namespace's index folder, or from that of `ns`.
  QCoro::Task<std::optional<QString>> leggiIndice(QString key, std::optional<QString> ns = std::nullopt);

  QCoro::Task<QString> radice(std::optional<int> giro = std::nullopt);
  QCoro::Task<QString> cartellaPer(QStringList segments, std::optional<int> giro = std::nullopt,
                                   std::function<void()> seCreata = {});
  QCoro::Task<std::optional<QString>> cartellaSeEsiste(QStringList segments);

  static ReplicaOutbox outbox();
  static ReplicaOutbox outboxIndici();
  static QStringList segmentiProgetto(const QString& kind, const QString& ns, const QString& id);

  // Writes the notice a failure raises ("drive_quota_exceeded", "drive_unauthorized").
  std::optional<QString> segnalaAvviso(const DriveException& error);
  static QString nomeErrore(const DriveException& error);

  void interrompi() { ++giro_; }
  void dimenticaAlbero();
  int giro() const { return giro_; }

  // Downloads the project's Drive copy over its local folder (through a temporary folder,
  // blobs then the manifest put in place under the folder's turn); the Drive version of
  // its manifest, 0 when nothing came down.
  QCoro::Task<qint64> scaricaProgetto(QString kind, QString id, std::filesystem::path folder);

  DriveClient& client() { return *client_; }
  const std::shared_ptr<DriveClient>& clientCondiviso() const { return client_; }

  // Runs between a project's snapshot and its first upload (tests put a save there).
  std::function<QCoro::Task<void>(QString kind, QString id)> _dopoIstantanea;

  // The fork of a conflicting project: true when it completed, false when postponed.
  QCoro::Task<bool> _completaBiforcazione(ReplicaOutbox box, ReplicaOutboxEntry entry, bool riprendi);
  static QString _idForkLibero(const QString& kind, const QString& id);
  static void _rigaForkDrive(Preferences& prefs, const QString& kind, const QString& id,
                             const QString& forkId);
  static void _aggiornaRigaDaManifest(Preferences& prefs, const QString& kind, const QString& id,
                                      const std::filesystem::path& folder);
  static void _copiaBundleDrive(const std::filesystem::path& source,
                                const std::filesystem::path& destination);

 private:
  struct Cercata {
    QFuture<QString> future;
    std::uint64_t serie = 0;
  };

  QCoro::Task<DriveSyncReport> _flush();
  QCoro::Task<void> _manda(ReplicaOutboxEntry entry, int g);
  // Sends the uploads in their order, at most `inVolo` in flight; all are acknowledged
  // when it ends. After a failure none starts, and the first failure is rethrown once
  // those in flight ended.
  QCoro::Task<void> _carica(std::vector<DriveCaricamento> uploads, std::size_t inVolo, int g);
  QCoro::Task<void> _mandaCancellazione(ReplicaOutboxEntry entry, int g);
  QCoro::Task<void> _mandaIndici(DriveSyncReport& report, std::int64_t now, int g);
  QCoro::Task<QString> _risolviRadice(std::optional<int> giro);
  QCoro::Task<QString> _cartellaIndici(std::optional<int> giro, QString ns);
  QCoro::Task<std::optional<DriveIstantanea>> _istantanea(std::filesystem::path folder);
  QCoro::Task<void> _scaricaIn(QString folderId, std::filesystem::path local,
                               std::optional<qint64>* manifest);
  void _fermaSeCambiato(int g) const;

  std::shared_ptr<DriveClient> client_;
  Rinnova rinnova_;
  std::shared_ptr<DriveAvviso> avviso_;
  std::shared_ptr<Preferences> prefs_;
  std::optional<Cercata> radiceInCorso_;
  std::map<QString, Cercata> cartelle_;
  std::uint64_t serie_ = 0;
  int giro_ = 0;
  std::optional<QFuture<DriveSyncReport>> flushInCorso_;
};

}  // namespace orv::ui
