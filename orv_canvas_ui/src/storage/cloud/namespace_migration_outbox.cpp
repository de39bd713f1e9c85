// The outbox folders of a namespace move with its library; pending entries of projects
// that took another id at the destination are rewritten to the new id.

#include <QRegularExpression>

#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox_entry.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

std::optional<QString> outboxKindFolder(const QString& kind) {
  if (kind == QLatin1String("portfolio")) return QStringLiteral("orv_canvas_portfolio");
  if (kind == QLatin1String("draft")) return QStringLiteral("orv_canvas_drafts");
  if (kind == QLatin1String("reference")) return QStringLiteral("orv_canvas_references");
  return std::nullopt;
}

std::optional<Json> leggiRiga(const fs::path& path) {
  if (!namespaceEntryExists(path)) return std::nullopt;
  const std::optional<QByteArray> bytes = readWholeFile(path);
  if (!bytes) {
    logLine(u"[ns_outbox] ",
            QStringLiteral("riga illeggibile ") + qPath(path) + QStringLiteral(": lettura fallita"));
    return std::nullopt;
  }
  std::optional<Json> entry = parseJson(bytes->toStdString());
  if (!entry || !entry->is_object()) return std::nullopt;
  return entry;
}

bool scriviRiga(const fs::path& path, const Json& entry) {
  AtomicWriteOptions plain;
  plain.keepBackup = false;
  const Status written = writeFileAtomic(path, QByteArray::fromStdString(dumpJson(entry)), plain);
  if (!written) {
    logLine(u"[ns_outbox] ",
            QStringLiteral("riga non riscritta ") + qPath(path) + QStringLiteral(": ") + written.error());
  }
  return written.ok();
}

QString outboxFileName(const QString& id) {
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
  QString out = id;
  out.replace(unsafe, QStringLiteral("_"));
  return out + QStringLiteral(".json");
}

}  // namespace

// The source's own entries are re-keyed where they lie, before the folder moves: a re-key
// finds nothing left to do when repeated, and a move repeated after a crash finds nothing
// left to move, so a resume from any journal write ends as an uninterrupted run does.
NamespaceMigrationJournal NamespaceMigration::_outbox(NamespaceMigrationJournal journal, const fs::path& root,
                                                      const QString& folder) {
  const fs::path source = destinazionePer(root, folder, journal.from);
  if (folder == QLatin1String("_outbox_drive")) _daRimandareSuDrive(_fileSotto(source));
  const std::vector<NamespaceRename> rekeys =
      NamespaceOutboxRiChiave::applica(_fileSotto(source), journal.collisioni(), journal.from);
  const std::vector<NamespaceRename> records =
      _fondiCartella(source, destinazionePer(root, folder, journal.to), journal.from, folder);
  journal.done.push_back(folder + QLatin1Char('/'));
  journal.rinomine.insert(journal.rinomine.end(), rekeys.begin(), rekeys.end());
  journal.rinomine.insert(journal.rinomine.end(), records.begin(), records.end());
  _scrivi(journal);
  return journal;
}

std::vector<NamespaceRename> NamespaceMigration::_fondiCartella(const fs::path& source,
                                                                const fs::path& destination,
                                                                const QString& from, const QString& folder) {
  if (!namespaceEntryExists(source)) return {};
  if (!namespaceEntryExists(destination)) {
    fs::create_directories(destination.parent_path());
    std::error_code error;
    fs::rename(source, destination, error);
    if (!error) return {NamespaceRename{qPath(source), qPath(destination), folder, {}, {}, false}};
    fs::create_directories(destination);
  }
  std::vector<NamespaceRename> records;
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
    const QString name = qPath(entry.path().filename());
    if (isIgnoredNamespaceEntry(name)) continue;
    if (entry.is_directory() && !entry.is_symlink()) {
      const std::vector<NamespaceRename> inner =
          _fondiCartella(entry.path(), destination / namespacePath(name), from, folder);
      records.insert(records.end(), inner.begin(), inner.end());
      continue;
    }
    const fs::path target = NamespaceOutboxRiChiave::nomeLiberoFile(destination, name, from);
    std::error_code error;
    fs::rename(entry.path(), target, error);
    if (error) {
      throw NamespaceMigrationRenameError(qPath(entry.path()), qPath(target),
                                          QString::fromStdString(error.message()));
    }
    records.push_back(NamespaceRename{qPath(entry.path()), qPath(target), folder, {}, {}, false});
  }
  return records;
}

// Where they lie, before the folder moves, as the re-key: repeated after a crash it finds
// them due already and writes nothing.
void NamespaceMigration::_daRimandareSuDrive(const std::vector<fs::path>& paths) {
  for (const fs::path& path : paths) {
    if (!qPath(path).endsWith(QLatin1String(".json"))) continue;
    const std::optional<Json> row = leggiRiga(path);
    if (!row) continue;
    const ReplicaOutboxEntry entry = ReplicaOutboxEntry::fromJson(*row);
    if (entry.op != ReplicaOutboxOp::upload || entry.state == ReplicaOutboxState::conflict) continue;
    // No revision is known at the new place: a copy already there forks, never is overwritten.
    ReplicaOutboxEntry due = entry.copyWith(
        {.attempts = 0, .azzeraErrore = true, .baseRev = 0, .state = ReplicaOutboxState::pending});
    due.lastTryAt.reset();
    if (due != entry) scriviRiga(path, due.toJson());
  }
}

std::vector<fs::path> NamespaceMigration::_fileSotto(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder, error))) return out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) out.push_back(entry.path());
  }
  return out;
}

std::vector<NamespaceRename> NamespaceOutboxRiChiave::applica(const std::vector<fs::path>& paths,
                                                              const std::map<QString, QString>& collisioni,
                                                              const QString& from) {
  std::vector<NamespaceRename> records;
  if (collisioni.empty() || paths.empty()) return records;
  for (const fs::path& path : paths) {
    const QString text = qPath(path);
    if (!text.endsWith(QLatin1String(".json"))) continue;
    std::optional<Json> entry = leggiRiga(path);
    if (!entry) continue;
    const QString pid = namespaceJsonText(entry->value("project_id", Json()));
    const std::optional<QString> folder = outboxKindFolder(namespaceJsonText(entry->value("kind", Json())));
    if (pid.isEmpty() || !folder) continue;
    const auto collision = collisioni.find(*folder + QLatin1Char('/') + pid);
    if (collision == collisioni.end()) continue;
    const QString newId = collision->second;
    (*entry)["project_id"] = newId.toStdString();
    if (!scriviRiga(path, *entry)) continue;
    const fs::path target = nomeLiberoFile(path.parent_path(), outboxFileName(newId), from, path);
    fs::path landed = target;
    if (target != path) {
      std::error_code error;
      fs::rename(path, target, error);
      if (error) {
        logLine(u"[ns_outbox] ", QStringLiteral("rinomina non riuscita ") + text + QStringLiteral(" → ") +
                                     qPath(target) + QStringLiteral(": ") +
                                     QString::fromStdString(error.message()));
        landed = path;
      }
    }
    records.push_back(NamespaceRename{text, qPath(landed), QStringLiteral("_outbox"), pid, newId, true});
  }
  return records;
}

fs::path NamespaceOutboxRiChiave::nomeLiberoFile(const fs::path& folder, const QString& name,
                                                 const QString& from, const fs::path& escluso) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  const auto free = [&escluso](const fs::path& candidate) {
    return (!escluso.empty() && candidate == escluso) || !namespaceEntryExists(candidate);
  };
  const fs::path plain = folder / namespacePath(name);
  if (free(plain)) return plain;
  const QString stem = base + QStringLiteral("--dal-") + from;
  for (int n = 1; n <= 999; ++n) {
    const fs::path candidate =
        folder / namespacePath((n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n)) + extension);
    if (free(candidate)) return candidate;
  }
  throw NamespaceMigrationError(
      QStringLiteral("ns_outbox_nomi_esauriti: mille collisioni per «") + name + QStringLiteral("» in ") +
      qPath(folder) +
      QStringLiteral(". Non è un caso reale: è il segnale che qualcosa sta rigenerando "
                     "nomi."));
}

}  // namespace orv::ui
