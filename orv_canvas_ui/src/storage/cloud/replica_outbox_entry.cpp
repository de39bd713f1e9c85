#include "orv_canvas_ui/src/storage/cloud/replica_outbox_entry.h"

#include <QRegularExpression>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr ReplicaOutboxState kStates[] = {ReplicaOutboxState::pending, ReplicaOutboxState::uploading,
                                          ReplicaOutboxState::done, ReplicaOutboxState::conflict};

QString textOf(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return {};
  return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

std::optional<QString> optionalTextOf(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  return textOf(map, key);
}

qint64 integerOf(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end()) return 0;
  if (it->is_number_integer()) return it->get<qint64>();
  bool ok = false;
  const qint64 value = textOf(map, key).trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

}  // namespace

QString replicaOutboxStateName(ReplicaOutboxState state) {
  switch (state) {
    case ReplicaOutboxState::uploading:
      return QStringLiteral("uploading");
    case ReplicaOutboxState::done:
      return QStringLiteral("done");
    case ReplicaOutboxState::conflict:
      return QStringLiteral("conflict");
    case ReplicaOutboxState::pending:
      break;
  }
  return QStringLiteral("pending");
}

QString replicaOutboxOpName(ReplicaOutboxOp op) {
  return op == ReplicaOutboxOp::delete_ ? QStringLiteral("delete") : QStringLiteral("upload");
}

Json ReplicaOutboxEntry::toJson() const {
  Json out = Json::object();
  out["project_id"] = projectId.toStdString();
  out["kind"] = kind.toStdString();
  out["base_rev"] = baseRev;
  out["dirty_since"] = dirtySince.toStdString();
  out["state"] = replicaOutboxStateName(state).toStdString();
  out["attempts"] = attempts;
  if (op == ReplicaOutboxOp::delete_) out["op"] = "delete";
  if (forkInto) out["fork_into"] = forkInto->toStdString();
  if (lastError) out["last_error"] = lastError->toStdString();
  if (lastTryAt) out["last_try_at"] = lastTryAt->toStdString();
  return out;
}

ReplicaOutboxEntry ReplicaOutboxEntry::fromJson(const Json& map) {
  ReplicaOutboxEntry entry;
  entry.projectId = textOf(map, "project_id");
  entry.kind = textOf(map, "kind");
  entry.baseRev = integerOf(map, "base_rev");
  entry.dirtySince = textOf(map, "dirty_since");
  const QString state = textOf(map, "state");
  for (const ReplicaOutboxState s : kStates) {
    if (replicaOutboxStateName(s) == state) entry.state = s;
  }
  entry.attempts = integerOf(map, "attempts");
  entry.op =
      textOf(map, "op") == QLatin1String("delete") ? ReplicaOutboxOp::delete_ : ReplicaOutboxOp::upload;
  entry.forkInto = optionalTextOf(map, "fork_into");
  entry.lastError = optionalTextOf(map, "last_error");
  entry.lastTryAt = optionalTextOf(map, "last_try_at");
  return entry;
}

ReplicaOutboxEntry ReplicaOutboxEntry::copyWith(const Changes& c) const {
  ReplicaOutboxEntry next = *this;
  if (c.attempts) next.attempts = *c.attempts;
  if (c.baseRev) next.baseRev = *c.baseRev;
  if (c.forkInto) next.forkInto = c.forkInto;
  if (c.lastError) next.lastError = c.lastError;
  if (c.lastTryAt) next.lastTryAt = c.lastTryAt;
  if (c.op) next.op = *c.op;
  if (c.state) next.state = *c.state;
  if (c.azzeraErrore) next.lastError.reset();
  if (c.azzeraFork) next.forkInto.reset();
  return next;
}

std::optional<std::int64_t> ReplicaOutboxEntry::prontaDa() const {
  if (!lastTryAt) return std::nullopt;
  const std::chrono::seconds wait = attesaDopo(attempts, lastError);
  if (wait.count() == 0) return std::nullopt;
  const std::optional<std::int64_t> tried = CloudIndexMerge::istante(*lastTryAt);
  if (!tried) return std::nullopt;
  return *tried + std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
}

std::chrono::seconds ReplicaOutboxEntry::attesaDopo(qint64 attempts,
                                                    const std::optional<QString>& lastError) {
  if (attempts <= 0 || !lastError || ritentabileSubito(*lastError)) return std::chrono::seconds(0);
  const qint64 wait = 30LL << (std::min<qint64>(attempts, 12) - 1);
  return std::chrono::seconds(std::min<qint64>(wait, eErroreDiLimite(*lastError) ? 3600 : 300));
}

bool ReplicaOutboxEntry::eErroreDiLimite(const QString& error) {
  return error == QLatin1String("library_quota_exceeded") || error == QLatin1String("blob_too_large");
}

bool ReplicaOutboxEntry::ritentabileSubito(const QString& error) {
  if (error == QLatin1String("transport") || error == QLatin1String("federation_unavailable")) return true;
  static const QRegularExpression server(QStringLiteral("^http_(\\d+)$"));
  const QRegularExpressionMatch match = server.match(error);
  return match.hasMatch() && match.captured(1).toLongLong() >= 500;
}

}  // namespace orv::ui
