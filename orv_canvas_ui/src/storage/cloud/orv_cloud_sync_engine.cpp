#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/json.h"

namespace orv::ui {

const std::array<ReplicaKind, 3>& OrvCloudSyncEngine::generi() {
  static const std::array<ReplicaKind, 3> kinds = {{
      {"portfolio", "orv_canvas_portfolio", "orv_canvas_portfolio_entries_v1", true},
      {"draft", "orv_canvas_drafts", "orv_canvas_drafts_entries_v1", true},
      {"reference", "orv_canvas_references", "orv_canvas_reference_library_v1", false},
  }};
  return kinds;
}

const ReplicaKind* OrvCloudSyncEngine::genere(const QString& kind) {
  for (const ReplicaKind& k : generi()) {
    if (kind == QLatin1String(k.kind)) return &k;
  }
  return nullptr;
}

std::filesystem::path OrvCloudSyncEngine::cartellaProgetto(const QString& kind, const QString& id) {
  const ReplicaKind* k = genere(kind);
  if (!k) throw std::invalid_argument("kind: genere sconosciuto");
  return PortfolioNamespace::namespaceSubdir(Cloud::instance().dataRoot(), QString::fromLatin1(k->folder)) /
         id.toStdU16String();
}

std::optional<ReplicaProject> OrvCloudSyncEngine::classifica(const QString& path) {
  const QStringList segments = QString(path).replace('\\', '/').split('/', Qt::SkipEmptyParts);
  const qsizetype n = segments.size();
  if (n < 4 || segments[n - 3] != QLatin1String("namespaces")) return std::nullopt;
  for (const ReplicaKind& k : generi()) {
    if (segments[n - 4] == QLatin1String(k.folder))
      return ReplicaProject{QString::fromLatin1(k.kind), segments[n - 1]};
  }
  return std::nullopt;
}

Json OrvCloudSyncEngine::rigaRemota(const QString& id, const std::optional<Json>& localRow,
                                    const QString& title, const QString& updatedAt) {
  Json row = localRow && localRow->is_object() ? *localRow : Json::object();
  row["id"] = id.toStdString();
  if (!title.isEmpty()) row["title"] = title.toStdString();
  row["updatedAt"] = (updatedAt.isEmpty() ? CloudIndexMerge::adessoIso() : updatedAt).toStdString();
  row["hasProject"] = true;
  row.erase("deletedAt");
  return row;
}

namespace {

QString trimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

}  // namespace

QString OrvCloudSyncEngine::titoloFork(const QString& title) {
  const QString trimmed = trimmedRight(title);
  static const QRegularExpression numbered(QStringLiteral("^(.*)\\((\\+)(\\d*)\\)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = numbered.match(trimmed);
  if (match.hasMatch()) {
    const QString digits = match.captured(3);
    const qint64 next = (digits.isEmpty() ? 1 : digits.toLongLong()) + 1;
    return trimmedRight(match.captured(1)) + QStringLiteral(" (+") + QString::number(next) + ')';
  }
  if (trimmed.isEmpty()) return QStringLiteral("(+)");
  return trimmed + QStringLiteral(" (+)");
}

QString OrvCloudSyncEngine::_nuovoIdFork(const QString& id, int n) {
  QString candidate = id + QStringLiteral("-fork-") + QString::number(CloudIndexMerge::nowMicros());
  if (n != 0) candidate += '-' + QString::number(n);
  for (QChar& c : candidate) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '.' || u == '_' || u == '-';
    if (!keep) c = '-';
  }
  return candidate.size() > 100 ? candidate.right(100) : candidate;
}

QString OrvCloudSyncEngine::_idForkLibero(const QString& kind, const QString& id) {
  for (int n = 0; n < 8; ++n) {
    const QString candidate = _nuovoIdFork(id, n);
    std::error_code error;
    if (!std::filesystem::exists(cartellaProgetto(kind, candidate), error)) return candidate;
  }
  return _nuovoIdFork(id, static_cast<int>(CloudIndexMerge::nowMicros() % 1000));
}

}  // namespace orv::ui
