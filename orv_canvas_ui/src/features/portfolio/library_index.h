#pragma once

// One library's place on disk and its index rows: a JSON array of row objects in a
// namespaced preference ("key::namespace"), live rows and tombstones alike.

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/src/json_fwd.h"
#include "platform/src/preferences.h"
#include "platform/src/status.h"

namespace orv::ui {

class ProjectBundleStore;

// Where a library keeps its folders and index rows: the data root, the namespace, the
// preference store, and the project writers.
struct LibraryPlace {
  std::filesystem::path dataRoot;
  QString ns;
  Preferences* prefs = nullptr;
  ProjectBundleStore* bundles = nullptr;

  // "<data root>/<kind>/namespaces/<namespace>".
  std::filesystem::path namespaceDir(const QString& kind) const;
};

// The current time as index rows stamp it: UTC ISO-8601 with milliseconds and "Z".
QString adessoIso();

class LibraryIndex {
 public:
  LibraryIndex(LibraryPlace place, QString key) : place_(std::move(place)), key_(std::move(key)) {}

  // Every stored row; an unreadable value reads as none.
  std::vector<Json> allRows() const;
  // Rows without "deletedAt", in stored order.
  std::vector<Json> liveRows() const;
  // Replaces the live rows, keeping the stored tombstones after them.
  Status saveLiveRows(const std::vector<Json>& live);
  QString scopedKey() const { return key_ + QStringLiteral("::") + place_.ns; }

 private:
  LibraryPlace place_;
  QString key_;
};

}  // namespace orv::ui
