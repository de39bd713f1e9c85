#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"

#include <system_error>

#include "platform/src/base/logger.h"

namespace orv::ui {

namespace fs = std::filesystem;

CloudUsage CloudUsageWalk::dellaCartella(const fs::path& folder, bool enabled) {
  CloudUsage usage;
  usage.enabled = enabled;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return usage;
  try {
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none);
         it != fs::recursive_directory_iterator(); ++it) {
      std::error_code ignored;
      if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
      const std::uintmax_t size = it->file_size(ignored);
      usage.usedBytes += ignored ? 0 : static_cast<qint64>(size);
      ++usage.fileCount;
    }
  } catch (const std::exception& e) {
    logLine(u"ZR Design: ", QStringLiteral("giro occupazione fallito: ") + QString::fromUtf8(e.what()));
  }
  return usage;
}

}  // namespace orv::ui
