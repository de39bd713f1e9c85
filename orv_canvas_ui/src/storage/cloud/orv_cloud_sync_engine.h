#pragma once

// The rules every replica applies to projects alike: the kinds of project folder and the
// index key that lists each, how a folder path reads as a kind and an id, where the folder
// of a kind and id lies, the index row of a project received from a replica, and the title
// and id of a conflict copy. They need no state of an engine.

#include <QString>
#include <array>
#include <filesystem>
#include <optional>

#include "platform/src/json_fwd.h"

namespace orv::ui {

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
  static const std::array<ReplicaKind, 3>& generi();
  // The kind's row, or none.
  static const ReplicaKind* genere(const QString& kind);

  // "<data root>/<kind folder>/namespaces/<namespace>/<id>"; an unknown kind throws
  // std::invalid_argument "genere sconosciuto".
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
};

}  // namespace orv::ui
