#pragma once

// Moves the local library of one namespace (or the "legacy" layout before namespaces)
// into another and seals the source, driven by the journal so that a run interrupted at
// any point resumes where it stopped. Folders and outbox files move by renames, never by
// copies; index preferences are merged into the destination's, other preferences copied
// only where the destination has none. Also: which other namespaces on this machine hold
// a library that may be offered (candidates), the seal records that survive the loss of
// either of them, and the registry of the device namespaces this installation owned.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/namespace_migration_journal.h"
#include "platform/src/preferences.h"

namespace orv::ui {

struct NamespaceMigrationEsito {
  QString from;
  QString to;
  int cartelle = 0;
  int collisioni = 0;
  bool saltata = false;
  std::optional<QString> motivo;

  static NamespaceMigrationEsito saltato(QString from, QString to, QString motivo);
  QString text() const;
  bool operator==(const NamespaceMigrationEsito&) const = default;
};

class NamespaceMigration {
 public:
  NamespaceMigration() = delete;

  // The plain preference store of the journal, the seal mirror and the possessions; the
  // storage start-up hands in the application's.
  static void usaPreferenze(std::shared_ptr<Preferences> store);
  static Preferences& preferenze();

  // Whether this installation may offer a "dev." namespace; unset until start-up sets it.
  using PossessionProof = std::function<QCoro::Task<bool>(QString ns)>;
  static void setPossessionProof(PossessionProof hook);
  static bool hasPossessionProof();

  // The run. One at a time: a call while another runs waits for it, then resumes or
  // reports the stored journal.
  static QCoro::Task<NamespaceMigrationEsito> esegui(QString from, QString to);
  static std::filesystem::path destinazionePer(const std::filesystem::path& root, const QString& cartella,
                                               const QString& ns);
  // {root}/{kind} for "legacy", else {root}/{kind}/namespaces/{ns}.
  static std::filesystem::path sorgentePer(const std::filesystem::path& root, const QString& cartella,
                                           const QString& ns);

  // The journal.
  static NamespaceMigrationJournal _plan(const QString& from, const QString& to);
  static void _scrivi(const NamespaceMigrationJournal& journal);
  // The stored journal; one that fails _rifiutoDelGiornale is set aside under
  // kNamespaceJournalSetAsideKey with a log line, and none is answered.
  static std::optional<NamespaceMigrationJournal> giornale();
  // Why the journal cannot be run, none when it can. Its names become paths, and it comes
  // from the preferences: a namespace, kind folder or id that is no plain entry name
  // (isPlainEntryName), a folder the library does not have, an index key or a preference
  // the plan cannot hold, or from equal to to.
  static std::optional<QString> _rifiutoDelGiornale(const NamespaceMigrationJournal& journal);
  static void _cancellaGiornale();
  static std::filesystem::path _radiceVerificata(const NamespaceMigrationJournal& journal);
  // Called after every journal write, when set: where a test stops a run as a crash would.
  static std::function<void()>& dopoOgniScrittura();

  // The steps of a run.
  static QCoro::Task<NamespaceMigrationJournal> _avanza(NamespaceMigrationJournal journal);
  static QCoro::Task<NamespaceMigrationJournal> _moveDirs(NamespaceMigrationJournal journal);
  static std::optional<NamespaceRename> _spostaVoce(const std::filesystem::path& source,
                                                    const std::filesystem::path& destinationFolder,
                                                    const QString& id, const QString& from,
                                                    const QString& cartella);
  static std::filesystem::path _nomeLibero(const std::filesystem::path& folder, const QString& id,
                                           const QString& from);
  static bool _esiste(const std::filesystem::path& path);
  static NamespaceMigrationJournal _seal(NamespaceMigrationJournal journal);
  static void _pretendiCompleta(const NamespaceMigrationJournal& journal, const std::filesystem::path& root);
  static bool _aDestinazione(const std::filesystem::path& root, const NamespaceMigrationJournal& journal,
                             const NamespacePlanVoce& item);
  static void _done(const NamespaceMigrationJournal& journal);

  // The outbox folders.
  static NamespaceMigrationJournal _outbox(NamespaceMigrationJournal journal,
                                           const std::filesystem::path& root, const QString& folder);
  static std::vector<NamespaceRename> _fondiCartella(const std::filesystem::path& source,
                                                     const std::filesystem::path& destination,
                                                     const QString& from, const QString& folder);
  // Every file under the folder, links not followed; none when it is missing.
  static std::vector<std::filesystem::path> _fileSotto(const std::filesystem::path& folder);
  // The Drive project entries among the files made due again as never sent: a Drive copy
  // lies under its namespace's folder, so what went up from the source is not on Drive for
  // the destination. Uploads only; deletions and conflicts are left as they are.
  static void _daRimandareSuDrive(const std::vector<std::filesystem::path>& paths);

  // The preferences.
  static NamespaceMigrationJournal _mergePrefs(NamespaceMigrationJournal journal);
  static std::optional<QString> _riChiave(const std::optional<QString>& text, const QString& indexKey,
                                          const std::map<QString, QString>& collisioni, const QString& from);
  static std::optional<QString> _cartellaPerIndice(const QString& indexKey);
  static void _copiaValore(Preferences& store, const QString& key, const Preferences::Value& value);

  // Sources, seals and possessions.
  static std::map<QString, QString> caricaSigilli();
  static void _specchiaSigilli(const std::map<QString, QString>& extra);
  static QCoro::Task<QStringList> candidati(std::set<QString> admitted, QString current);
  static QCoro::Task<bool> _proponibile(QString name, const std::set<QString>& admitted);
  static bool _haContenuto(const std::filesystem::path& folder);
  static void registraPossesso(const QString& ns);
  static bool possessoRegistrato(const QString& ns);
};

inline constexpr const char* kNamespaceJournalSetAsideKey = "orv_canvas_ns_migration_v2_scartato";
inline constexpr const char* kNamespaceSealsKey = "orv_canvas_ns_sealed_v1";
inline constexpr const char* kNamespacePossessionsKey = "orv_canvas_ns_possessi_v1";

// Renames re-key the pending cloud entries of projects that took another id.
class NamespaceOutboxRiChiave {
 public:
  NamespaceOutboxRiChiave() = delete;
  static std::vector<NamespaceRename> applica(const std::vector<std::filesystem::path>& paths,
                                              const std::map<QString, QString>& collisioni,
                                              const QString& from);
  static std::filesystem::path nomeLiberoFile(const std::filesystem::path& folder, const QString& name,
                                              const QString& from, const std::filesystem::path& escluso = {});
};

}  // namespace orv::ui
