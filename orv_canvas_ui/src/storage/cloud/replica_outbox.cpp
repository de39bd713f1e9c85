#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kTag = u"[replica_outbox] ";

}  // namespace

ReplicaOutbox ReplicaOutbox::perCartella(const QString& name) {
  return ReplicaOutbox(PortfolioNamespace::namespaceSubdir(Cloud::instance().dataRoot(), name));
}

ReplicaOutbox ReplicaOutbox::perNamespace() {
  return perCartella(QStringLiteral("_outbox"));
}

QString ReplicaOutbox::_sanifica(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '.' || u == '_' || u == '-';
    if (!keep) c = '_';
  }
  // A name made only of dots would step out of the outbox folder.
  if (!out.isEmpty() && out.count('.') == out.size()) out.fill('_');
  return out;
}

fs::path ReplicaOutbox::cartellaDi(const QString& kind) const {
  return folder_ / _sanifica(kind).toStdU16String();
}

fs::path ReplicaOutbox::fileDi(const QString& kind, const QString& id) const {
  return cartellaDi(kind) / (_sanifica(id) + QStringLiteral(".json")).toStdU16String();
}

std::optional<ReplicaOutboxEntry> ReplicaOutbox::leggi(const QString& kind, const QString& id) const {
  const fs::path file = fileDi(kind, id);
  try {
    const std::optional<QByteArray> text = AtomicFileWriter::readJsonWithBackup(file);
    if (!text) return std::nullopt;
    const std::optional<Json> map = parseJson(std::string_view(text->constData(), size_t(text->size())));
    if (!map || !map->is_object()) return std::nullopt;
    return ReplicaOutboxEntry::fromJson(*map);
  } catch (const std::exception& e) {
    logLine(kTag, QStringLiteral("riga illeggibile ") + qPath(file) + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

QCoro::Task<void> ReplicaOutbox::scrivi(ReplicaOutboxEntry entry) const {
  const fs::path file = fileDi(entry.kind, entry.projectId);
  fs::create_directories(file.parent_path());
  QFuture<Status> writing =
      AtomicFileWriter::writeString(file, QString::fromStdString(dumpJson(entry.toJson())), false);
  const Status written = co_await writing;
  if (!written.ok()) throw std::runtime_error(written.error().toStdString());
}

void ReplicaOutbox::rimuovi(const QString& kind, const QString& id) const {
  const fs::path file = fileDi(kind, id);
  std::error_code error;
  fs::remove(file, error);
  if (!error) fs::remove(fs::path(file).concat(".bak"), error);
  if (error) {
    logLine(kTag, QStringLiteral("rimozione fallita ") + kind + QStringLiteral("/") + id +
                      QStringLiteral(": ") + QString::fromStdString(error.message()));
  }
}

QCoro::Task<ReplicaOutboxEntry> ReplicaOutbox::accoda(QString kind, QString id) const {
  const std::optional<ReplicaOutboxEntry> existing = leggi(kind, id);
  ReplicaOutboxEntry entry;
  if (!existing) {
    entry.projectId = id;
    entry.kind = kind;
    entry.dirtySince = CloudIndexMerge::adessoIso();
  } else {
    const bool conflict = existing->state == ReplicaOutboxState::conflict;
    entry =
        existing->copyWith({.op = ReplicaOutboxOp::upload,
                            .state = conflict ? ReplicaOutboxState::conflict : ReplicaOutboxState::pending});
  }
  co_await scrivi(entry);
  co_return entry;
}

QCoro::Task<ReplicaOutboxEntry> ReplicaOutbox::accodaCancellazione(QString kind, QString id) const {
  const std::optional<ReplicaOutboxEntry> existing = leggi(kind, id);
  ReplicaOutboxEntry entry;
  entry.projectId = id;
  entry.kind = kind;
  entry.baseRev = existing ? existing->baseRev : 0;
  entry.dirtySince = existing ? existing->dirtySince : CloudIndexMerge::adessoIso();
  entry.op = ReplicaOutboxOp::delete_;
  co_await scrivi(entry);
  co_return entry;
}

QCoro::Task<ReplicaOutboxEntry> ReplicaOutbox::chiudiInvio(ReplicaOutboxEntry sent, qint64 baseRev) const {
  const std::optional<ReplicaOutboxEntry> stored = leggi(sent.kind, sent.projectId);
  ReplicaOutboxEntry next;
  if (stored && stored->state == ReplicaOutboxState::pending) {
    next = stored->copyWith({.attempts = 0, .azzeraErrore = true, .baseRev = baseRev});
  } else {
    next = sent.copyWith({.attempts = 0,
                          .azzeraErrore = true,
                          .azzeraFork = true,
                          .baseRev = baseRev,
                          .state = ReplicaOutboxState::done});
  }
  co_await scrivi(next);
  co_return next;
}

std::vector<ReplicaOutboxEntry> ReplicaOutbox::scandisci() const {
  std::vector<ReplicaOutboxEntry> entries;
  std::error_code error;
  if (!fs::is_directory(folder_, error)) return entries;
  try {
    for (const fs::directory_entry& kindDir : fs::directory_iterator(folder_)) {
      if (kindDir.is_symlink() || !kindDir.is_directory()) continue;
      const QString kind = qPath(kindDir.path().filename());
      for (const fs::directory_entry& file : fs::directory_iterator(kindDir.path())) {
        if (file.is_symlink() || !file.is_regular_file()) continue;
        const QString name = qPath(file.path().filename());
        if (!name.endsWith(QLatin1String(".json")) || name.startsWith('.') ||
            name.contains(QLatin1String(".tmp-")))
          continue;
        if (std::optional<ReplicaOutboxEntry> entry = leggi(kind, name.chopped(5))) entries.push_back(*entry);
      }
    }
  } catch (const std::exception& e) {
    logLine(kTag, QStringLiteral("scansione fallita: ") + QString::fromUtf8(e.what()));
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ReplicaOutboxEntry& a, const ReplicaOutboxEntry& b) { return a.dirtySince < b.dirtySince; });
  return entries;
}

std::vector<ReplicaOutboxEntry> ReplicaOutbox::daMandare() const {
  std::vector<ReplicaOutboxEntry> due = scandisci();
  std::erase_if(due, [](const ReplicaOutboxEntry& e) {
    return e.state != ReplicaOutboxState::pending && e.state != ReplicaOutboxState::uploading;
  });
  return due;
}

}  // namespace orv::ui
