#pragma once

// The maker's cloud sync engine, and the rules every replica applies to projects alike.
//
// The rules (static, no state of an engine): the kinds of project folder and the index key
// that lists each, how a folder path reads as a kind and an id, where the folder of a kind
// and id lies, the index row of a project received from a replica, the title and id of a
// conflict copy, which files of a project folder a replica carries, and the copy of a
// folder into a fork.
//
// The engine keeps the portfolio and the drafts of the current namespace in step with
// the maker's cloud library: a run pulls the server's index from a stored cursor and
// applies the rows that collide with nothing local (orv_cloud_discesa.cpp), then sends the
// due entries of the outbox, forking a project whose revision the server moved on
// (orv_cloud_salita.cpp, orv_cloud_biforcazione.cpp). A claimed-into reply seals it for
// good. Everything runs on the user-interface thread.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/orv_cloud_client.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/single_flight.h"
#include "platform/src/base/status.h"
#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CanvasApi;
class TenantPrefs;

// A notice for the user: its code, and the project or the principal it concerns.
struct OrvCloudAvviso {
  QString code;
  std::optional<QString> projectId{};
  std::optional<QString> principal{};

  // "portfolio.orvcloud_claimed_into_ignoto" for a claim into no known principal, else
  // "portfolio.orvcloud_" + code.
  QString chiaveMessaggio() const;
  // {"principal": principal} when there is one.
  std::optional<QMap<QString, QString>> argomentiMessaggio() const;
  bool operator==(const OrvCloudAvviso&) const = default;
};

using OrvCloudAvvisoNotifier = ValueNotifier<std::optional<OrvCloudAvviso>>;

// The counts of a pull, an upload pass or a run, and at most one notice.
struct OrvCloudSyncReport {
  int caricati = 0;    // uploads completed (a folder without bundle closed too)
  int scaricati = 0;   // remote rows applied
  int biforcati = 0;   // conflict forks completed
  int rimandati = 0;   // put off: not yet due, failed, or a deletion dropped after a conflict
  int cancellati = 0;  // deletions sent
  std::optional<OrvCloudAvviso> avviso{};

  // The counts added, the notice replaced when the other has one.
  OrvCloudSyncReport piu(const OrvCloudSyncReport& other) const;
  bool operator==(const OrvCloudSyncReport&) const = default;
};

// What an engine reaches of the library's stores above it: filled by the portfolio's stores
// (installaPorteReplica), empty in a test that fills its own.
struct ReplicaPorte {
  // Deletes the project's folder through its store, leaving its tombstone row.
  static inline std::function<QCoro::Task<Status>(Preferences& prefs, QString kind, QString id)>
      cancellaProgetto;
  // Counts a change of the library, so screens reload.
  static inline std::function<void()> libreriaCambiata;
};

// One row of the kind table.
struct ReplicaKind {
  const char* kind;      // "portfolio", "draft", "reference"
  const char* folder;    // "orv_canvas_portfolio", "orv_canvas_drafts", "orv_canvas_references"
  const char* indexKey;  // the index key listing the kind
  bool replicated;       // references are classified but never replicated
};

struct ReplicaProject {
  QString kind;
  QString id;
  bool operator==(const ReplicaProject&) const = default;
};

class OrvCloudSyncEngine {
 public:
  // The engine of one back-end client; the notices go into the shared notifier.
  OrvCloudSyncEngine(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs,
                     std::shared_ptr<OrvCloudAvvisoNotifier> avviso);
  OrvCloudSyncEngine(const OrvCloudSyncEngine&) = delete;
  OrvCloudSyncEngine& operator=(const OrvCloudSyncEngine&) = delete;
  ~OrvCloudSyncEngine();

  // A run: pull (when `completo`) and push, at most three passes while more runs are asked
  // for; a call during a run joins it.
  QCoro::Task<OrvCloudSyncReport> sincronizza(bool completo);
  // After a project folder was written, or deleted: queue its upload, or its deletion
  // (not while the engine deletes a project itself). Other kinds are not replicated.
  QCoro::Task<void> segnalaSalvataggio(std::filesystem::path folder);
  QCoro::Task<void> segnalaCancellazione(std::filesystem::path folder);

  // Download: the index from the cursor, rows applied in order; the cursor is stored only
  // at the end of a complete pull.
  QCoro::Task<OrvCloudSyncReport> pull();
  // Upload: one pass over the outbox.
  QCoro::Task<OrvCloudSyncReport> flush();

  bool sigillato() const { return sigillo_.has_value(); }
  OrvCloudClient& client() { return client_; }
  OrvCloudAvvisoNotifier& avviso() { return *avviso_; }
  // The earliest instant (microseconds, UTC) at which an entry the last pass put off may be
  // sent again; none when nothing was put off.
  const std::optional<std::int64_t>& prossimoTentativo() const { return prossimoTentativo_; }

  // SHA-256 of a file as 64 lower-case hex digits through the process's cache (trusted
  // while modification time and size stay); none when it is no readable regular file.
  static std::optional<QString> _hashDiFile(const std::filesystem::path& file);
  static void _svuotaCacheHash();
  static std::size_t _voceCacheHash();

  // The rules follow.
  static const std::array<ReplicaKind, 3>& generi();
  // The kind's row, or none.
  static const ReplicaKind* genere(const QString& kind);

  // "<data root>/<kind folder>/namespaces/<namespace>/<id>", with ".refused-id" in place of
  // an id that is no plain entry name; an unknown kind throws std::invalid_argument
  // "genere sconosciuto".
  static std::filesystem::path cartellaProgetto(const QString& kind, const QString& id);
  // The kind and id of a folder ".../<kind folder>/namespaces/<ns>/<id>" with either
  // separator; none for any other path.
  static std::optional<ReplicaProject> classifica(const QString& path);
  // A copy of the local row (or an empty one) with "id", "title" when given, "updatedAt"
  // (now when empty), "hasProject" true, and no "deletedAt".
  static Json rigaRemota(const QString& id, const std::optional<Json>& localRow, const QString& title,
                         const QString& updatedAt);
  // "T" → "T (+)", "T (+)" → "T (+2)", "T (+9)" → "T (+10)", "" → "(+)".
  static QString titoloFork(const QString& title);
  // The id, "-fork-", the time in microseconds and "-n" when n is not 0, made safe, at
  // most the last 100 characters.
  static QString _nuovoIdFork(const QString& id, int n);
  // The first candidate whose folder does not exist.
  static QString _idForkLibero(const QString& kind, const QString& id);

  // The folders of a bundle whose files a replica carries ("images", "captures", "ai",
  // "refs"; never "history").
  static const QStringList& cartelleReplicate();

  // The parts of the engine, open to its tests.
  struct Istantanea {
    JsonBox manifest;
    std::vector<OrvCloudBlobRef> blobs;
    std::map<QString, std::filesystem::path> fileDiHash;
  };
  // The upload form of a project folder, taken in the folder's turn; none without a folder
  // or a manifest object.
  static QCoro::Task<std::optional<Istantanea>> _istantanea(std::filesystem::path folder);
  // Whether the folder holds a manifest that reads as a JSON object.
  static bool _cartellaConDocumento(const std::filesystem::path& folder);
  // Writes a remote project into the folder in its turn: every blob whose local copy differs
  // (checked against its hash), then the manifest.
  QCoro::Task<void> _scrivi(std::filesystem::path folder, OrvCloudProject project);
  QCoro::Task<bool> _applica(OrvCloudIndexRow row, ReplicaOutbox outbox);
  QCoro::Task<bool> _completaBiforcazione(ReplicaOutbox outbox, ReplicaOutboxEntry entry, bool resume);
  std::optional<OrvCloudAvviso> _avvisoDa(const OrvCloudException& error,
                                          const std::optional<QString>& projectId) const;
  std::optional<OrvCloudAvviso> _segnalaAvviso(const OrvCloudException& error,
                                               const std::optional<QString>& projectId);
  QCoro::Task<OrvCloudAvviso> _sigilloDelServer(OrvCloudClaimedInto error);
  void _dimentica(const std::optional<QString>& projectId);
  std::optional<Json> _rigaIndice(const QString& kind, const QString& id);
  void _aggiornaRigaIndice(const QString& kind, const QString& id, const QString& title,
                           const QString& updatedAt);
  qint64 _cursore();
  void _salvaCursore(qint64 cursor);

  // Trimmed, at most its first 512 characters.
  static QString titoloPerIlServer(const QString& title);
  // The instant of the text again as UTC ISO-8601, or now when it is empty or unreadable.
  static QString dataPerIlServer(const QString& text);
  // Runs the work in the key's turn of the write queue; what it throws is thrown here.
  static QCoro::Task<void> _nelTurno(QString key, std::function<QCoro::Task<void>()> work);
  static ReplicaOutboxEntry _rigaDopoIlTentativo(const ReplicaOutbox& outbox,
                                                 const ReplicaOutboxEntry& entry);

  static constexpr const char* kCursorKey = "orvcloud_index_cursor_v1";
  static constexpr int kMaxPages = 200;
  static constexpr int kMaxPasses = 3;
  static constexpr std::size_t kHashCacheLimit = 4000;

 private:
  TenantPrefs tenant() const;
  QCoro::Task<OrvCloudSyncReport> _giro(bool completo);
  QCoro::Task<void> _manda(const ReplicaOutbox& outbox, ReplicaOutboxEntry entry);
  QCoro::Task<void> _mandaCancellazione(const ReplicaOutbox& outbox, ReplicaOutboxEntry entry);
  QCoro::Task<OrvCloudPutResult> _putProgetto(const ReplicaOutboxEntry& entry, const Istantanea& snapshot,
                                              const std::optional<Json>& row);
  QCoro::Task<void> _caricaBlob(const Istantanea& snapshot, QStringList hashes);
  QCoro::Task<Status> _cancellaLocale(QString kind, QString id);
  void _rigaFork(const QString& kind, const QString& sourceId, const QString& forkId);
  QCoro::Task<void> _scriviInPasso(const ReplicaOutbox& outbox, const QString& kind, const QString& id,
                                   qint64 baseRev);
  // Notes when an entry put off may be tried again (now when it may at once).
  void _rimanda(const ReplicaOutboxEntry& entry, std::int64_t now);

  OrvCloudClient client_;
  std::shared_ptr<Preferences> prefs_;
  std::shared_ptr<OrvCloudAvvisoNotifier> avviso_;
  SingleFlight<OrvCloudSyncReport> giro_;
  bool ancora_ = false;
  std::optional<QString> sigillo_;
  std::optional<std::int64_t> prossimoTentativo_;
};

}  // namespace orv::ui
