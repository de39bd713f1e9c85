#pragma once

// The recovery of project folders that an index lost (a save that wrote the files but not
// the row, an overlapping index write, a folder written again after its row became a
// tombstone): every readable folder without a live row gets a fresh row, unless a deletion
// newer than the folder stands. Nothing is deleted and no live row is changed.

#include <QString>
#include <filesystem>
#include <functional>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// Scans the direct folders of `root` (made when missing) against the rows of `key` and
// answers how many rows it added; `completa` adds the store's own keys to a restored row.
// A listing or save error is thrown, and nothing is saved when nothing was found.
int rescanDiskIntoIndex(CloudIndexPrefs index, const QString& key, const std::filesystem::path& root,
                        const std::function<void(Json&)>& completa = {});

}  // namespace orv::ui
