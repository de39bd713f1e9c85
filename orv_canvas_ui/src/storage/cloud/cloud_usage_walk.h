#pragma once

// How much a data root holds: every plain file under it, links not followed.

#include <filesystem>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"

namespace orv::ui {

class CloudUsageWalk {
 public:
  CloudUsageWalk() = delete;

  // All zeros for a missing folder; a file whose size cannot be read counts with 0 bytes;
  // a failure of the walk is logged and answers what was counted until then.
  static CloudUsage dellaCartella(const std::filesystem::path& folder, bool enabled);
};

}  // namespace orv::ui
