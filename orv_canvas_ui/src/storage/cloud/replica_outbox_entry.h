#pragma once

// One change that must reach a replica, kept as a small JSON file until it is sent: the
// project, its kind, the last revision the server acknowledged, when it first changed,
// its state and how many sends were tried, and when the next may start.

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

enum class ReplicaOutboxState { pending, uploading, done, conflict };
enum class ReplicaOutboxOp { upload, delete_ };

QString replicaOutboxStateName(ReplicaOutboxState state);
QString replicaOutboxOpName(ReplicaOutboxOp op);

struct ReplicaOutboxEntry {
  QString projectId{};  // for "_index", the index key
  QString kind{};       // "portfolio", "draft" or "_index"
  qint64 baseRev = 0;
  QString dirtySince{};  // orders the scan; set once
  ReplicaOutboxState state = ReplicaOutboxState::pending;
  qint64 attempts = 0;
  ReplicaOutboxOp op = ReplicaOutboxOp::upload;
  std::optional<QString> forkInto{};
  std::optional<QString> lastError{};
  std::optional<QString> lastTryAt{};

  // "project_id", "kind", "base_rev", "dirty_since", "state", "attempts", then "op" only
  // for a deletion and the last three only when set.
  Json toJson() const;
  // Lenient: numbers may be texts, an unknown state reads pending and an unknown op upload.
  static ReplicaOutboxEntry fromJson(const Json& map);

  // What copyWith changes: each value given replaces, an absent one keeps; the two
  // clearing flags win over a given value.
  struct Changes {
    std::optional<qint64> attempts{};
    bool azzeraErrore = false;
    bool azzeraFork = false;
    std::optional<qint64> baseRev{};
    std::optional<QString> forkInto{};
    std::optional<QString> lastError{};
    std::optional<QString> lastTryAt{};
    std::optional<ReplicaOutboxOp> op{};
    std::optional<ReplicaOutboxState> state{};
  };
  ReplicaOutboxEntry copyWith(const Changes& changes) const;

  // The instant (microseconds, UTC) from which it may be sent again; none: now.
  std::optional<std::int64_t> prontaDa() const;
  // 30 s doubling per attempt up to 300 s (3600 s for a quota or size error); none after a
  // transport, federation or server error, or without an error or attempt.
  static std::chrono::seconds attesaDopo(qint64 attempts, const std::optional<QString>& lastError);
  static bool eErroreDiLimite(const QString& error);
  static bool ritentabileSubito(const QString& error);

  bool operator==(const ReplicaOutboxEntry&) const = default;
};

}  // namespace orv::ui
