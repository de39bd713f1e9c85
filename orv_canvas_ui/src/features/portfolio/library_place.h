#pragma once

// Where one library keeps its folders and index rows: the data root, the storage
// namespace, the preference store and the project writers.

#include <QString>
#include <filesystem>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "platform/src/json_fwd.h"
#include "platform/src/preferences.h"
#include "platform/src/status.h"

namespace orv::ui {

class ProjectBundleStore;

struct LibraryPlace {
  std::filesystem::path dataRoot;
  QString ns;
  Preferences* prefs = nullptr;
  ProjectBundleStore* bundles = nullptr;

  // "<data root>/<kind>/namespaces/<namespace>".
  std::filesystem::path namespaceDir(const QString& kind) const;
  // The library's index lists, in its namespace.
  CloudIndexPrefs index() const;
};

// Saves the rows of an index key and mirrors the stored text to the chosen provider
// without waiting for it.
Status saveAndMirror(CloudIndexPrefs& index, const QString& key, const std::vector<Json>& rows);

}  // namespace orv::ui
