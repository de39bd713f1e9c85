#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/library_revision.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/entry_name.h"
#include "platform/src/files/path_text.h"
#include "platform/src/files/rename_no_replace.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// Items moved between two journal writes when none of them took another name: a crash in
// between leaves them out of the journal, and the resume finds them at the destination
// under their own names. An item that took another name is written at once, since only
// its record says where it went.
constexpr int kItemsPerWrite = 512;

struct MigrationStore {
  std::shared_ptr<Preferences> prefs;
  NamespaceMigration::PossessionProof proof;
};

MigrationStore& migrationStore() {
  static MigrationStore instance;
  return instance;
}

// One run at a time: a caller that finds the turn taken waits in line.
struct MigrationTurn {
  bool taken = false;
  std::deque<std::coroutine_handle<>> waiting;
};

MigrationTurn& migrationTurn() {
  static MigrationTurn instance;
  return instance;
}

struct WaitForMigrationTurn {
  bool await_ready() {
    if (migrationTurn().taken) return false;
    migrationTurn().taken = true;
    return true;
  }
  void await_suspend(std::coroutine_handle<> waiter) { migrationTurn().waiting.push_back(waiter); }
  void await_resume() const {}
};

// Hands the turn to the next caller in line, still taken, or frees it.
void passMigrationTurn() {
  MigrationTurn& t = migrationTurn();
  if (t.waiting.empty()) {
    t.taken = false;
    return;
  }
  const std::coroutine_handle<> next = t.waiting.front();
  t.waiting.pop_front();
  next.resume();
}

QCoro::Task<NamespaceMigrationEsito> eseguiDaSolo(QString from, QString to) {
  std::optional<NamespaceMigrationJournal> journal = NamespaceMigration::giornale();
  if (journal && (journal->from != from || journal->to != to)) {
    if (journal->state != NamespaceMigrationState::done) {
      throw NamespaceMigrationError(
          QStringLiteral("ns_migration_in_corso: c'è già una migrazione a metà (") + journal->from +
          QStringLiteral(" → ") + journal->to + QStringLiteral(", stato ") +
          namespaceMigrationStateWire(journal->state) +
          QStringLiteral(
              "). Finiscila — NamespaceMigration.esegui con quella coppia riprende da lì — oppure "
              "annullala con NamespaceMigration.inverti. Sovrascriverla lascerebbe le sue cartelle "
              "senza nessuno che sappia dove sono."));
    }
    NamespaceMigration::_cancellaGiornale();
    journal.reset();
  }
  if (!journal && PortfolioNamespace::sigilloDi(from)) {
    co_return NamespaceMigrationEsito::saltato(from, to, QStringLiteral("gia_sigillata"));
  }
  if (!journal) journal = NamespaceMigration::_plan(from, to);
  auto advance = NamespaceMigration::_avanza(*journal);
  const NamespaceMigrationJournal finished = co_await std::move(advance);
  NamespaceMigration::_done(finished);
  NamespaceMigrationEsito result;
  result.from = from;
  result.to = to;
  result.cartelle = finished.cartelleSpostate();
  result.collisioni = static_cast<int>(finished.collisioni().size());
  co_return result;
}

}  // namespace

NamespaceMigrationEsito NamespaceMigrationEsito::saltato(QString from, QString to, QString motivo) {
  NamespaceMigrationEsito result;
  result.from = std::move(from);
  result.to = std::move(to);
  result.saltata = true;
  result.motivo = std::move(motivo);
  return result;
}

QString NamespaceMigrationEsito::text() const {
  if (saltata) return QStringLiteral("NamespaceMigrationEsito(saltata: ") + motivo.value_or(QString()) + ")";
  return QStringLiteral("NamespaceMigrationEsito(") + from + QStringLiteral(" → ") + to +
         QStringLiteral(", ") + QString::number(cartelle) + QStringLiteral(" cartelle, ") +
         QString::number(collisioni) + QStringLiteral(" collisioni)");
}

void NamespaceMigration::usaPreferenze(std::shared_ptr<Preferences> prefs) {
  migrationStore().prefs = std::move(prefs);
}

Preferences& NamespaceMigration::preferenze() {
  if (!migrationStore().prefs) throw std::logic_error("NamespaceMigration: nessuna preferenza collegata");
  return *migrationStore().prefs;
}

void NamespaceMigration::setPossessionProof(PossessionProof hook) {
  migrationStore().proof = std::move(hook);
}

bool NamespaceMigration::hasPossessionProof() {
  return static_cast<bool>(migrationStore().proof);
}

QCoro::Task<bool> NamespaceMigration::_proponibile(QString name, const std::set<QString>& admitted) {
  if (name == QLatin1String(kLegacyNamespace) || admitted.contains(name)) co_return true;
  if (!name.startsWith(QLatin1String("dev."))) co_return false;
  const PossessionProof proof = migrationStore().proof;
  if (!proof) co_return false;
  try {
    auto asked = proof(name);
    co_return co_await std::move(asked);
  } catch (const std::exception& error) {
    logLine(u"[ns_migration] ", QStringLiteral("prova di possesso fallita per ") + name +
                                    QStringLiteral(": ") + QString::fromUtf8(error.what()));
  }
  co_return false;
}

fs::path NamespaceMigration::destinazionePer(const fs::path& root, const QString& cartella,
                                             const QString& ns) {
  return root / namespacePath(cartella) / "namespaces" / namespacePath(ns);
}

fs::path NamespaceMigration::sorgentePer(const fs::path& root, const QString& cartella, const QString& ns) {
  if (ns == QLatin1String(kLegacyNamespace)) return root / namespacePath(cartella);
  return destinazionePer(root, cartella, ns);
}

QCoro::Task<NamespaceMigrationEsito> NamespaceMigration::esegui(QString from, QString to) {
  if (from == to) co_return NamespaceMigrationEsito::saltato(from, to, QStringLiteral("stessa_destinazione"));
  for (const QString& name : {from, to}) {
    if (!isPlainEntryName(name)) {
      throw NamespaceMigrationError(QStringLiteral("ns_migration_nome_rifiutato: «") + name +
                                    QStringLiteral("» non è il nome di uno spazio della libreria."));
    }
  }
  WaitForMigrationTurn wait;
  co_await wait;
  std::optional<NamespaceMigrationEsito> result;
  std::exception_ptr failure;
  try {
    auto run = eseguiDaSolo(from, to);
    result = co_await std::move(run);
  } catch (...) {
    failure = std::current_exception();
  }
  passMigrationTurn();
  if (failure) std::rethrow_exception(failure);
  co_return *result;
}

NamespaceMigrationJournal NamespaceMigration::_plan(const QString& from, const QString& to) {
  const fs::path root = Cloud::instance().dataRoot();
  const bool legacy = from == QLatin1String(kLegacyNamespace);
  NamespaceMigrationJournal journal;
  journal.from = from;
  journal.to = to;
  journal.root = qPath(root);
  for (const QString& kind : namespaceKindFolders()) {
    const fs::path source = sorgentePer(root, kind, from);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(source, error))) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      const QString name = qPath(entry.path().filename());
      if (isIgnoredNamespaceEntry(name)) continue;
      if (legacy && name == QLatin1String("namespaces")) continue;
      if (!isPlainEntryName(name)) {
        // No such folder can be made here, nor moved on every platform: it stays where it is.
        logLine(u"[ns_migration] ",
                QStringLiteral("voce lasciata al suo posto, nome non semplice: ") + qPath(entry.path()));
        continue;
      }
      journal.plan.voci.push_back({kind, name});
    }
  }
  if (!legacy) {
    for (const QString& folder : namespaceOutboxFolders()) {
      if (namespaceEntryExists(destinazionePer(root, folder, from))) {
        journal.plan.outbox = true;
        break;
      }
    }
  }
  for (const QString& key : namespaceIndexKeys()) journal.plan.indici.push_back(key);
  if (!legacy) {
    const QString suffix = QStringLiteral("::") + from;
    for (const QString& key : preferenze().keys()) {
      if (!key.endsWith(suffix)) continue;
      const QString base = key.left(key.size() - suffix.size());
      if (std::find(namespaceIndexKeys().begin(), namespaceIndexKeys().end(), base) !=
          namespaceIndexKeys().end()) {
        continue;
      }
      journal.plan.prefs.push_back(key);
    }
  }
  journal.startedAt = CloudIndexMerge::adessoIso();
  _scrivi(journal);
  return journal;
}

void NamespaceMigration::_scrivi(const NamespaceMigrationJournal& journal) {
  // One text for the whole run: each write serializes only what the run added since the last.
  static NamespaceJournalText text;
  const Status written = preferenze().setString(QString::fromLatin1(kNamespaceJournalKey),
                                                QString::fromStdString(text.of(journal)));
  if (!written) throw std::runtime_error(written.error().toStdString());
  if (dopoOgniScrittura()) dopoOgniScrittura()();
}

std::function<void()>& NamespaceMigration::dopoOgniScrittura() {
  static std::function<void()> hook;
  return hook;
}

std::optional<NamespaceMigrationJournal> NamespaceMigration::giornale() {
  const std::optional<QString> text = preferenze().getString(QString::fromLatin1(kNamespaceJournalKey));
  if (!text || text->isEmpty()) return std::nullopt;
  const std::optional<Json> parsed = parseJson(text->toStdString());
  if (!parsed || !parsed->is_object()) return std::nullopt;
  std::optional<NamespaceMigrationJournal> journal;
  try {
    journal = NamespaceMigrationJournal::fromJson(*parsed);
  } catch (const std::exception& error) {
    logLine(u"[ns_migration] ", QStringLiteral("giornale illeggibile: ") + QString::fromUtf8(error.what()));
    return std::nullopt;
  }
  const std::optional<QString> refused = _rifiutoDelGiornale(*journal);
  if (!refused) return journal;
  // Kept for whoever looks into it, never resumed.
  logLine(u"[ns_migration] ", QStringLiteral("giornale messo da parte, non si riprende: ") + *refused);
  const Status kept = preferenze().setString(QString::fromLatin1(kNamespaceJournalSetAsideKey), *text);
  if (!kept) throw std::runtime_error(kept.error().toStdString());
  _cancellaGiornale();
  return std::nullopt;
}

std::optional<QString> NamespaceMigration::_rifiutoDelGiornale(const NamespaceMigrationJournal& journal) {
  const auto named = [](const char* field, const QString& value) {
    return QStringLiteral("%1 «%2» non è un nome semplice").arg(QLatin1String(field), value);
  };
  if (!isPlainEntryName(journal.from)) return named("from", journal.from);
  if (!isPlainEntryName(journal.to)) return named("to", journal.to);
  if (journal.from == journal.to) return QStringLiteral("from e to coincidono");
  const auto isKind = [](const QString& folder) {
    return std::find(namespaceKindFolders().begin(), namespaceKindFolders().end(), folder) !=
           namespaceKindFolders().end();
  };
  for (const NamespacePlanVoce& item : journal.plan.voci) {
    if (!isKind(item.cartella)) return QStringLiteral("cartella «%1» sconosciuta").arg(item.cartella);
    if (!isPlainEntryName(item.id)) return named("id", item.id);
  }
  for (const QString& key : journal.plan.indici) {
    if (std::find(namespaceIndexKeys().begin(), namespaceIndexKeys().end(), key) ==
        namespaceIndexKeys().end())
      return QStringLiteral("indice «%1» sconosciuto").arg(key);
  }
  const QString suffix = QStringLiteral("::") + journal.from;
  for (const QString& key : journal.plan.prefs) {
    if (!key.endsWith(suffix) || key.size() == suffix.size())
      return QStringLiteral("preferenza «%1» non di %2").arg(key, journal.from);
  }
  for (const NamespaceRename& record : journal.rinomine) {
    if (record.cartella && !isKind(*record.cartella) && !isNamespaceOutboxFolder(*record.cartella))
      return QStringLiteral("cartella «%1» sconosciuta").arg(*record.cartella);
    if (record.idVecchio && !isPlainEntryName(*record.idVecchio))
      return named("idVecchio", *record.idVecchio);
    if (record.idNuovo && !isPlainEntryName(*record.idNuovo)) return named("idNuovo", *record.idNuovo);
  }
  return std::nullopt;
}

void NamespaceMigration::_cancellaGiornale() {
  const Status removed = preferenze().remove(QString::fromLatin1(kNamespaceJournalKey));
  if (!removed) throw std::runtime_error(removed.error().toStdString());
}

fs::path NamespaceMigration::_radiceVerificata(const NamespaceMigrationJournal& journal) {
  const fs::path current = Cloud::instance().dataRoot();
  if (!journal.root.isEmpty() && journal.root != qPath(current)) {
    throw NamespaceMigrationRootDrift(journal.from, journal.to, journal.root, qPath(current));
  }
  return current;
}

QCoro::Task<NamespaceMigrationJournal> NamespaceMigration::_avanza(NamespaceMigrationJournal journal) {
  if (const std::optional<QString> refused = _rifiutoDelGiornale(journal))
    throw NamespaceMigrationError(QStringLiteral("ns_migration_giornale_rifiutato: ") + *refused);
  while (journal.state != NamespaceMigrationState::done) {
    switch (journal.state) {
      case NamespaceMigrationState::plan:
        journal.state = NamespaceMigrationState::moveDirs;
        _scrivi(journal);
        break;
      case NamespaceMigrationState::moveDirs: {
        auto moving = _moveDirs(std::move(journal));
        journal = co_await std::move(moving);
        break;
      }
      case NamespaceMigrationState::mergePrefs:
        journal = _mergePrefs(std::move(journal));
        break;
      case NamespaceMigrationState::seal:
        journal = _seal(std::move(journal));
        break;
      case NamespaceMigrationState::done:
        break;
    }
  }
  co_return journal;
}

QCoro::Task<NamespaceMigrationJournal> NamespaceMigration::_moveDirs(NamespaceMigrationJournal journal) {
  const fs::path root = _radiceVerificata(journal);
  const std::set<QString> finished(journal.done.begin(), journal.done.end());
  int unwritten = 0;
  // Each kind's source and destination folders, worked out once for all of its items.
  std::map<QString, std::pair<fs::path, fs::path>> folders;
  for (const NamespacePlanVoce& item : journal.plan.voci) {
    const QString key = item.chiave();
    if (finished.contains(key)) continue;
    auto kind = folders.find(item.cartella);
    if (kind == folders.end()) {
      kind = folders
                 .emplace(item.cartella, std::pair(sorgentePer(root, item.cartella, journal.from),
                                                   destinazionePer(root, item.cartella, journal.to)))
                 .first;
    }
    const fs::path source = kind->second.first / namespacePath(item.id);
    const std::optional<NamespaceRename> record =
        _spostaVoce(source, kind->second.second, item.id, journal.from, item.cartella);
    journal.done.push_back(key);
    if (record) {
      journal.rinomine.push_back(*record);
    } else {
      journal.gia.push_back(key);
    }
    ++unwritten;
    if ((record && record->idNuovo != record->idVecchio) || unwritten >= kItemsPerWrite) {
      _scrivi(journal);
      unwritten = 0;
      // Lets the screens draw between batches of a long move.
      auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
      co_await std::move(pause);
    }
  }
  if (journal.plan.outbox) {
    for (const QString& folder : namespaceOutboxFolders()) {
      if (finished.contains(folder + QLatin1Char('/'))) continue;
      journal = _outbox(std::move(journal), root, folder);
    }
  }
  journal.state = NamespaceMigrationState::mergePrefs;
  _scrivi(journal);
  co_return journal;
}

std::optional<NamespaceRename> NamespaceMigration::_spostaVoce(const fs::path& source,
                                                               const fs::path& destinationFolder,
                                                               const QString& id, const QString& from,
                                                               const QString& cartella) {
  // The rename itself refuses a taken name and says whether the entry is still there and
  // the folder exists: no question is asked of the file system for an item that moves
  // under its own name.
  fs::path target = destinationFolder / namespacePath(id);
  std::error_code error = renameNoReplace(source, target);
  if (error == std::errc::no_such_file_or_directory && namespaceEntryExists(source)) {
    fs::create_directories(destinationFolder);
    error = renameNoReplace(source, target);
  }
  if (error == std::errc::file_exists) {
    target = _nomeLibero(destinationFolder, id, from);
    error = renameNoReplace(source, target);
  }
  if (error) {
    if (namespaceEntryExists(source)) {
      throw NamespaceMigrationRenameError(qPath(source), qPath(target),
                                          QString::fromStdString(error.message()));
    }
    return std::nullopt;
  }
  return NamespaceRename{qPath(source), qPath(target), cartella, id, qPath(target.filename()), false};
}

fs::path NamespaceMigration::_nomeLibero(const fs::path& folder, const QString& id, const QString& from) {
  const fs::path plain = folder / namespacePath(id);
  if (!_esiste(plain)) return plain;
  const QString base = id + QStringLiteral("--dal-") + from;
  for (int n = 1; n <= 999; ++n) {
    const fs::path candidate =
        folder / namespacePath(n == 1 ? base : base + QLatin1Char('-') + QString::number(n));
    if (!_esiste(candidate)) return candidate;
  }
  throw NamespaceMigrationError(
      QStringLiteral("ns_migration_nomi_esauriti: mille collisioni per «") + id + QStringLiteral("» in ") +
      qPath(folder) +
      QStringLiteral(". Non è un caso reale: è il segnale che qualcosa sta rigenerando "
                     "nomi."));
}

bool NamespaceMigration::_esiste(const fs::path& path) {
  return namespaceEntryExists(path);
}

NamespaceMigrationJournal NamespaceMigration::_seal(NamespaceMigrationJournal journal) {
  const fs::path root = _radiceVerificata(journal);
  _pretendiCompleta(journal, root);
  const fs::path folder = root / "_migrations";
  fs::create_directories(folder);
  const Json seal{{"from", journal.from.toStdString()},
                  {"to", journal.to.toStdString()},
                  {"startedAt", journal.startedAt.toStdString()},
                  {"sealedAt", CloudIndexMerge::adessoIso().toStdString()},
                  {"cartelle", journal.rinomine.size()}};
  AtomicWriteOptions plain;
  plain.keepBackup = false;
  const Status sealed =
      writeFileAtomic(folder / namespacePath(journal.from + QStringLiteral("--") + journal.to + ".done"),
                      QByteArray::fromStdString(dumpJson(seal)), plain);
  if (!sealed) throw std::runtime_error(sealed.error().toStdString());
  for (const QString& kind : namespaceKindFolders()) {
    const fs::path source = sorgentePer(root, kind, journal.from);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(source, error))) continue;
    const Status marked = writeFileAtomic(source / kMigratedMarker, journal.to.toUtf8(), plain);
    if (!marked) {
      logLine(u"[ns_migration] ", QStringLiteral("marcatore non scritto in ") + qPath(source) +
                                      QStringLiteral(": ") + marked.error());
    }
  }
  PortfolioNamespace::registraSigillo(journal.from, journal.to);
  _specchiaSigilli({{journal.from, journal.to}});
  journal.state = NamespaceMigrationState::done;
  _scrivi(journal);
  return journal;
}

void NamespaceMigration::_pretendiCompleta(const NamespaceMigrationJournal& journal, const fs::path& root) {
  if (journal.plan.voci.empty()) return;
  std::set<QString> moved;
  for (const NamespaceRename& record : journal.rinomine) {
    if (!record.cartella || isNamespaceOutboxFolder(*record.cartella) || !record.idVecchio) continue;
    moved.insert(*record.cartella + QLatin1Char('/') + *record.idVecchio);
  }
  int found = 0;
  for (const NamespacePlanVoce& item : journal.plan.voci) {
    if (moved.contains(item.chiave()) || _aDestinazione(root, journal, item)) ++found;
  }
  const int planned = static_cast<int>(journal.plan.voci.size());
  if (found < planned) throw NamespaceMigrationIncompleta(journal.from, journal.to, planned, found);
}

bool NamespaceMigration::_aDestinazione(const fs::path& root, const NamespaceMigrationJournal& journal,
                                        const NamespacePlanVoce& item) {
  const fs::path destination = destinazionePer(root, item.cartella, journal.to);
  return _esiste(destination / namespacePath(item.id)) ||
         _esiste(destination / namespacePath(item.id + QStringLiteral("--dal-") + journal.from));
}

void NamespaceMigration::_done(const NamespaceMigrationJournal& journal) {
  PortfolioNamespace::registraSigillo(journal.from, journal.to);
  ValueNotifier<int>& revision = libraryRevision();
  revision.setValue(revision.value() + 1);
  // The projects that arrived are due on Drive under the destination: they go now.
  CloudProviderRegistry::instance().pianificaGiroDrive();
}

}  // namespace orv::ui
